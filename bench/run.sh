#!/usr/bin/env bash
# Builds and runs every benchmark program, printing each one's table and ratios.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cmake --build "$root/build" -j "$(nproc)" >/dev/null
for b in $(find "$root/build/bench" -maxdepth 2 -type f -name '*_bench' -perm -u+x | sort); do
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 "$@"
done
