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
#   KEEP=DIR scripts/measure-offsets.sh            also keeps the judgment logs and the per-note
#                                                   hit sounds (LABEL.hits) in DIR
#   scripts/measure-offsets.sh --summarize LOG...   only the figures of judgment logs at hand
#
# A pacing is SDL_DISKAUDIODELAY: the milliseconds the disk driver sleeps after each buffer. Its
# buffer lasts 256 / 48000 s = 5.3 ms, so 5 runs the device about 7 % fast against the monotonic
# clock and 6 about 11 % slow. The audio goes to a temporary file (SDL_DISKAUDIOFILE), is measured
# (below) and thrown away. A window run plays in real time: expect the song's length per pacing.
#
# Minutes are counted from the first hit, in the run's own frames turned into seconds by the
# run's measured frame time (the whole run's wall time over its frame count).
#
# The judged offsets come from the game's own clock, and auto-play taps when that clock says a
# note is due, so they cannot show the clock being wrong. The outside reference is the sound
# itself: each run's output (the disk driver's file; headless, --audio-out) goes through
# tools/hitcheck, which finds the song's samples in it, subtracts them, and times every hit
# sound left against its note in the chart (the sound's onset less the note's time, in song time,
# to a fraction of a millisecond). It prints, per run: the notes with a sound, median, p5..p95,
# min..max, the means of the first and the last minute of notes and their drift; for a window
# run also the note-for-note difference from the headless run (worst, and how many beyond
# +-2 ms). A hit sound starts in the frame that handles the touch and enters the mix with the
# next buffer, so each offset is the clock's error plus up to one frame and up to one buffer; in
# a window run also plus the output latency the clock allows for (one buffer, 5.3 ms: a card plays
# a buffer after the one being filled), because the file holds the mix, not what a speaker played.
# With an exact clock no sound comes before its note plus that latency, the earliest sounds (min,
# and the earliest of the first and the last minute) come within about a millisecond of it, and a
# sound before it shows the clock running early by at least that much. A clock that drifts moves
# the minutes' means apart. Without a built hitcheck (cmake --build build --target hitcheck) that
# part is skipped.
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

hitcheck="$build_dir/tools/hitcheck/hitcheck"
song_audio="$build_dir/content/Assets/_Resources/MusicClip/$song.mp3"
song_chart="$build_dir/content/Assets/_Resources/Level/$song.asset"
if [ ! -x "$hitcheck" ]; then
  echo "measure-offsets: no $hitcheck; the hit sounds are not measured" >&2
  hitcheck=""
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

# Times the hit sounds of one run's output: sounds LABEL FILE [hitcheck arguments...]. The
# headless run's hits are the reference of the window runs.
sounds() {
  [ -n "$hitcheck" ] || return 0
  local label=$1 file=$2
  shift 2
  if ! "$hitcheck" --label "$label" --output "$file" --song "$song_audio" --chart "$song_chart" \
      --hits-out "$work/$label.hits" "$@" >> "$work/sounds" 2> "$work/$label.hitcheck"; then
    echo "measure-offsets: the hit sounds of the $label run could not be measured:" >&2
    cat "$work/$label.hitcheck" >&2
  fi
}

echo "measure-offsets: $song headless" >&2
run headless "$program" --headless --audio-out "$work/headless.wav"
sounds headless "$work/headless.wav"
rm -f "$work/headless.wav"
display=()
[ -z "${DISPLAY:-}" ] && display=(xvfb-run -a -s "-screen 0 1280x1024x24")
for pacing in $pacings; do
  echo "measure-offsets: $song in the window, disk audio paced at $pacing ms a buffer" >&2
  run "disk-$pacing" "${display[@]}" env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio-$pacing.raw" \
    SDL_DISKAUDIODELAY="$pacing" "$program"
  # The disk driver writes the device's format: float stereo at the rate the device line names.
  rate=$(sed -n 's/.*Audio device: [^,]*, \([0-9]*\) Hz, float stereo.*/\1/p' "$work/disk-$pacing.out" | head -1)
  reference=()
  [ -s "$work/headless.hits" ] && reference=(--reference "$work/headless.hits")
  if [ -n "$rate" ]; then
    sounds "disk-$pacing" "$work/audio-$pacing.raw" --raw-rate "$rate" "${reference[@]}"
  else
    echo "measure-offsets: the disk-$pacing run named no float stereo device; its sound is not measured" >&2
  fi
  rm -f "$work/audio-$pacing.raw"
done
reference=$(median_only=1 summarize headless "$work/headless.log" 0)
while read -r label log spf; do
  [ "$label" = headless ] && spf=$(awk 'BEGIN { printf "%.6f", 1 / 60 }')
  summarize "$label" "$log" "$spf" "$reference"
  [ "$label" = headless ] || awk -v s="$spf" 'BEGIN { printf "             frame time %.2f ms (the run'"'"'s wall time over its frames)\n", 1000 * s }'
done < "$work/runs"
if [ -s "$work/sounds" ]; then
  echo "hit sounds in the output (onset less the note's time, ms):"
  cat "$work/sounds"
fi
if [ -n "${KEEP:-}" ]; then
  mkdir -p "$KEEP"
  cp "$work"/*.log "$KEEP"/
  [ -n "$(ls "$work"/*.hits 2> /dev/null)" ] && cp "$work"/*.hits "$KEEP"/
  echo "measure-offsets: judgment logs and per-note hit sounds (<note s> <offset ms>) kept in $KEEP" >&2
fi
