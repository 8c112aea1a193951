#!/usr/bin/env bash
# Builds what is missing and runs every test through CTest.
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  a separate ASan + UBSan build in build-sanitize/
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir="$root/build"
setup_args=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir="$root/build-sanitize"; setup_args+=(--sanitize); shift
fi
"$root/scripts/setup.sh" "${setup_args[@]}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build_dir"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600 "$@"
