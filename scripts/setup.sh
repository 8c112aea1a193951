#!/usr/bin/env bash
# Installs the Debian packages Trilane needs (only those missing), then configures and builds.
#   scripts/setup.sh            -> build/           (RelWithDebInfo)
#   scripts/setup.sh --sanitize -> build-sanitize/  (ASan + UBSan)
#   scripts/setup.sh --tsan     -> build-tsan/      (ThreadSanitizer)
# With CI set in the environment, warnings are errors (TRILANE_WERROR); a developer's build only
# warns, so that a newer compiler's new warnings do not stop it.
# Idempotent: a second run installs nothing and rebuilds only what changed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

build_dir="$root/build"
cmake_args=()
for arg in "$@"; do
  case "$arg" in
    --sanitize) build_dir="$root/build-sanitize"; cmake_args+=(-DTRILANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
    --tsan) build_dir="$root/build-tsan"; cmake_args+=(-DTRILANE_TSAN=ON) ;;
    *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake pkg-config git
  ninja-build lld                  # the build runner and the linker: both much faster than make and ld
  ccache                           # compiler cache: a fresh clone rebuilds from the cache
  libsdl2-dev libsdl2-ttf-dev      # window, drawing, input, audio device, text
  libsndfile1-dev                  # audio decoding, MP3 writing for songgen
  libsqlite3-dev                   # preference store
  sqlite3                          # its shell, for scripts/kill-torture.sh
  nlohmann-json3-dev               # JSON reader
  libkissfft-dev                   # spectrum
  libstb-dev                       # PNG read and write
  librsvg2-bin                     # rsvg-convert: rasterizes the SVG art at build time
  fonts-dejavu-core                # the UI font
  xvfb                             # xvfb-run: scripts/measure-offsets.sh opens the window without a screen
  libgtest-dev libgmock-dev libbenchmark-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

jobs=$(nproc 2>/dev/null || echo 2)
# ccache keys on paths relative to the source root, so a clone in another folder (CI) reuses what
# an earlier build of the same sources compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# Room for the three configurations (normal, ASan + UBSan, ThreadSanitizer) at once, so that one
# does not push another's objects out of the cache (ccache's own default is 5 GB).
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-15G}"
# The precompiled headers (cmake/Pch.cmake) are cached too: ccache needs to be told that their
# timestamps and __DATE__ do not matter.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake_args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
werror=OFF
case "${CI:-}" in ""|0|false) ;; *) werror=ON ;; esac
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja "${cmake_args[@]}" -DTRILANE_WERROR=$werror >&2
elif [ "$werror" = ON ] && ! grep -q '^TRILANE_WERROR:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
  cmake -S "$root" -B "$build_dir" -DTRILANE_WERROR=ON >&2
fi
cmake --build "$build_dir" -j "$jobs" >&2
