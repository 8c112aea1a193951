#!/usr/bin/env bash
# Builds what is missing and runs every test through CTest.
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  a separate ASan + UBSan build in build-sanitize/
#   ./test.sh --tsan      a separate ThreadSanitizer build in build-tsan/
# Further arguments go to ctest (./test.sh --tsan -R audio).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir="$root/build"
setup_args=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir="$root/build-sanitize"; setup_args+=(--sanitize); shift
elif [ "${1:-}" = "--tsan" ]; then
  build_dir="$root/build-tsan"; setup_args+=(--tsan); shift
fi
"$root/scripts/setup.sh" "${setup_args[@]}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A race fails its test; tests/tsan.supp lists the reports we leave alone, each with its reason.
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp}"
cd "$build_dir"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600 "$@"
