#!/usr/bin/env bash
# How well the picture follows the sound: auto-plays a whole song in the real window (under a
# virtual X display when there is no screen) with SDL's disk audio driver standing in for a sound
# card, once per device pacing, and once headless, and prints the judged offsets of the hits
# (the judgment log's offsetMs: the music clock at the hit less the note's time) for each run:
# count, median, spread (5th to 95th percentile, and the extremes), the median of each minute of
# the song, the drift from the first minute to the last, and the largest distance of any hit from
# the headless median.
#
#   scripts/measure-offsets.sh                      build/, the song AutumnLetters, pacings 5 6
#   SONG=NAME PACINGS="5 6 7" BUILD_DIR=DIR scripts/measure-offsets.sh
#   scripts/measure-offsets.sh --summarize LOG...   only the figures of judgment logs at hand
#
# A pacing is SDL_DISKAUDIODELAY: the milliseconds the disk driver sleeps after each buffer. Its
# buffer lasts 256 / 48000 s = 5.3 ms, so 5 runs the device about 7 % fast against the monotonic
# clock and 6 about 11 % slow. The audio goes to a temporary file (SDL_DISKAUDIOFILE) and is thrown
# away. A window run plays in real time: expect the song's length per pacing.
#
# Minutes are counted from the first hit, in the run's own frames turned into seconds by the
# run's measured frame time (the whole run's wall time over its frame count).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
song=${SONG:-AutumnLetters}
pacings=${PACINGS:-5 6}

# The figures of one judgment log: summarize LABEL LOG SECONDS_PER_FRAME [REFERENCE_MEDIAN_MS].
summarize() {
  awk -v label="$1" -v spf="$3" -v ref="${4:-}" '
    function sortn(a, n,   i, j, t) { for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
    function pct(a, n, p,   k) { k = int(p * (n - 1) + 0.5) + 1; return a[k] }
    function median(a, n,   b, i) { for (i = 1; i <= n; i++) b[i] = a[i]; sortn(b, n); return n % 2 ? b[(n + 1) / 2] : (b[n / 2] + b[n / 2 + 1]) / 2 }
    {
      off = ""; fr = -1
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^offsetMs=/) off = substr($i, 10) + 0
        if ($i ~ /^frame=/) fr = substr($i, 7) + 0
      }
      if (off == "") next
      n++; v[n] = off; f[n] = fr
    }
    END {
      if (n == 0) { printf "%-12s no hits with an offset\n", label; exit }
      if (median_only) { print median(v, n); exit }
      for (i = 1; i <= n; i++) x[i] = v[i]
      med = median(x, n); sortn(x, n)
      printf "%-12s hits %d  median %+.1f ms  p5..p95 %+.1f..%+.1f  min..max %+.1f..%+.1f", label, n, med, pct(x, n, 0.05), pct(x, n, 0.95), x[1], x[n]
      if (ref != "") {
        worst = 0; for (i = 1; i <= n; i++) { d = v[i] - ref; if (d < 0) d = -d; if (d > worst) worst = d }
        printf "  worst from headless %.1f ms", worst
      }
      printf "\n"
      s = spf > 0 ? spf : 1.0 / 60; last = 0
      for (i = 1; i <= n; i++) { mi = int((f[i] - f[1]) * s / 60); mc[mi]++; m[mi, mc[mi]] = v[i]; if (mi > last) last = mi }
      line = "             per minute:"
      for (mi = 0; mi <= last; mi++) {
        if (!mc[mi]) continue
        delete y; for (i = 1; i <= mc[mi]; i++) y[i] = m[mi, i]
        mm[mi] = median(y, mc[mi]); line = line sprintf(" %d: %+.1f (%d)", mi + 1, mm[mi], mc[mi])
      }
      printf "%s  drift %+.1f ms\n", line, mm[last] - mm[0]
    }' median_only="${median_only:-}" "$2"
}

if [ "${1:-}" = "--summarize" ]; then
  shift
  for log in "$@"; do summarize "$(basename "$log")" "$log" "$(awk 'BEGIN { printf "%.6f", 1 / 60 }')"; done
  exit 0
fi

program="$build_dir/trilane"
if [ ! -x "$program" ]; then
  echo "measure-offsets: no $program; build first (cmake --build build)" >&2
  exit 1
fi
if ! command -v xvfb-run > /dev/null && [ -z "${DISPLAY:-}" ]; then
  echo "measure-offsets: no display and no xvfb-run (apt-get install xvfb)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: label, then the program's arguments; the judgment log goes to $work/label.log.
run() {
  local label=$1
  shift
  local start end frames
  start=$(date +%s.%N)
  if ! "$@" --data-dir "$work/$label.data" --judgment-log "$work/$label.log" --song "$song" --autoplay \
      --until result > "$work/$label.out" 2>&1; then
    echo "measure-offsets: the $label run failed; its last lines:" >&2
    tail -5 "$work/$label.out" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  frames=$(sed -n 's/.*Run ended after \([0-9]*\) frames.*/\1/p' "$work/$label.out" | tail -1)
  local spf
  spf=$(awk -v a="$start" -v b="$end" -v n="${frames:-0}" 'BEGIN { printf "%.6f", (n > 0 ? (b - a) / n : 1 / 60) }')
  echo "$label $work/$label.log $spf" >> "$work/runs"
  grep -m1 'Audio device:' "$work/$label.out" | sed "s/^/$label: /" >&2 || true
}

echo "measure-offsets: $song headless" >&2
run headless "$program" --headless
display=()
[ -z "${DISPLAY:-}" ] && display=(xvfb-run -a -s "-screen 0 1280x1024x24")
for pacing in $pacings; do
  echo "measure-offsets: $song in the window, disk audio paced at $pacing ms a buffer" >&2
  run "disk-$pacing" "${display[@]}" env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio-$pacing.raw" \
    SDL_DISKAUDIODELAY="$pacing" "$program"
  rm -f "$work/audio-$pacing.raw"
done
reference=$(median_only=1 summarize headless "$work/headless.log" 0)
while read -r label log spf; do
  [ "$label" = headless ] && spf=$(awk 'BEGIN { printf "%.6f", 1 / 60 }')
  summarize "$label" "$log" "$spf" "$reference"
done < "$work/runs"
