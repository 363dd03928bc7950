#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# a folder of their own and runs the whole suite there. Any report fails the run: a
# memory error or undefined behaviour ends its process, and every report of any process
# (test programs and the programs they start) is also written to a folder that must stay
# empty. Arguments go to ctest (for example: scripts/sanitize.sh -R tst_xmlparse).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${SANITIZE_BUILD_DIR:-$ROOT/build-asan}
JOBS=${JOBS:-$(nproc)}

# Debug with line tables only: quick to build, and the reports still name files and lines. The
# benchmarks and the headers compiled on their own are the plain build's to check.
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" "-DCMAKE_C_FLAGS_DEBUG=-g1" \
    -DHOST_SANITIZE=ON -DHOST_BENCH=OFF -DHOST_HEADER_CHECKS=OFF ${HOST_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$BUILD" --parallel "$JOBS"

REPORTS="$BUILD/sanitizer-reports"
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
export ASAN_OPTIONS="log_path=$REPORTS/asan:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$REPORTS/ubsan:halt_on_error=1:print_stacktrace=1"
# Mesa's software OpenGL driver (Xvfb has no other) is unloaded before the leak check, so
# its leaks cannot be told apart by name; the web engine composes in software without it.
export QT_XCB_GL_INTEGRATION=none

status=0
# Twice as many tests as jobs: many of them wait (for windows, timers, child programs) more than
# they compute.
(cd "$BUILD" && ctest --output-on-failure --parallel "$((2 * JOBS))" --timeout 600 "$@") || status=$?
if compgen -G "$REPORTS/*" >/dev/null; then
    for report in "$REPORTS"/*; do
        echo "=== $report"
        cat "$report"
    done
    echo "sanitizers: reports above"
    exit 1
fi
[ "$status" -eq 0 ] && echo "sanitizers: the suite ran clean"
exit "$status"
