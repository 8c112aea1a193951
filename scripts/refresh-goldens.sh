#!/usr/bin/env bash
# Rewrites the golden screen pictures (tests/e2e/golden/) from the current code: builds, takes
# every screen of the golden test afresh, and only when every screen was taken replaces the whole
# folder with them (a picture no row takes any more goes). Look at what changed before committing
# (git status tests/e2e/golden/, and each picture). See docs/golden-screens.md.
#   scripts/refresh-goldens.sh        build/ (configured with ccache when missing)
#   BUILD_DIR=DIR JOBS=N scripts/refresh-goldens.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
golden_dir="$root/tests/e2e/golden"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >&2
fi
# The whole build: the screens need the program, its content and the test.
cmake --build "$build_dir" -j "$jobs" >&2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! (cd "$build_dir" && TRILANE_GOLDEN_OUT="$out" ctest -R '^EveryScreen/GoldenScreen\.' -j "$jobs" \
        --output-on-failure >&2); then
  echo "refresh-goldens: a screen could not be taken; tests/e2e/golden/ is left as it was" >&2
  exit 1
fi
listed=$(cd "$build_dir" && ctest -N -R '^EveryScreen/GoldenScreen\.' | grep -c 'GoldenScreen\.' || true)
taken=$(find "$out" -name '*.png' | wc -l)
if [ "$taken" -eq 0 ] || [ "$taken" -ne "$listed" ]; then
  echo "refresh-goldens: $taken pictures for $listed screens; tests/e2e/golden/ is left as it was" >&2
  exit 1
fi

mkdir -p "$golden_dir"
find "$golden_dir" -maxdepth 1 -name '*.png' -delete
cp "$out"/*.png "$golden_dir"/
echo "refresh-goldens: wrote $taken pictures to tests/e2e/golden/" >&2
if compgen -G "$out/*.overlaps" >/dev/null; then
  echo "refresh-goldens: texts or buttons overlap on these screens (the golden test fails until they are mended):" >&2
  cat "$out"/*.overlaps >&2
fi
git -C "$root" status --short -- tests/e2e/golden/ >&2 || true
