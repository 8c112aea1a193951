#!/usr/bin/env bash
# Builds and runs every benchmark program, printing each one's table and ratios, and at the end
# every goal line the programs printed (bench/BenchRatios.h), all from this one run. Without a
# display the run goes under xvfb-run, so that the window cases have a screen (and no sound card).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${TRILANE_BENCH_NO_XVFB:-}" ] &&
   command -v xvfb-run >/dev/null; then
  exec env TRILANE_BENCH_NO_XVFB=1 xvfb-run -a "$0" "$@"
fi
"$root/scripts/setup.sh"
cmake --build "$root/build" -j "$(nproc)" >/dev/null
goals=$(mktemp)
trap 'rm -f "$goals"' EXIT
for b in $(find "$root/build/bench" -maxdepth 2 -type f -name '*_bench' -perm -u+x | sort); do
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 "$@" | tee -a "$goals"
done
echo "== goals"
grep '^goal ' "$goals" || echo "(no goal was measured)"
