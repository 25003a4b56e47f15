#!/usr/bin/env bash
# Set-up, build and every test. With --sanitize the tests run on an
# ASan+UBSan build in build-asan/ instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
if [ "${1:-}" = "--sanitize" ]; then
  shift
  export QUENVIA_BUILD_DIR=$here/build-asan QUENVIA_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$here/scripts/lsan.supp:print_suppressions=0
  "$here/scripts/build.sh" -DQUENVIA_SANITIZE=ON
else
  "$here/scripts/build.sh"
fi
build=${QUENVIA_BUILD_DIR:-$here/build}
ctest --test-dir "$build" --output-on-failure --parallel "${QUENVIA_JOBS:-$(nproc)}" "$@"
