#!/usr/bin/env bash
# Runs the suite with ctest in the current build folder (arguments go to ctest). The web
# engine itself (Chromium under Xvfb) now and then dies in a test: when every failed test is
# one of the "webengine" tests, those tests run once more and decide. A failure of any other
# test, or an engine test failing twice, fails the run.
set -euo pipefail
status=0
ctest --output-on-failure "$@" || status=$?
[ "$status" -eq 0 ] && exit 0

failed_log=Testing/Temporary/LastTestsFailed.log
[ -s "$failed_log" ] || exit "$status"
mapfile -t failed < <(cut -d: -f2 "$failed_log")
mapfile -t engine < <(ctest -N -L webengine | sed -n 's/^ *Test *#[0-9]*: *//p')
for name in "${failed[@]}"; do
    if ! printf '%s\n' "${engine[@]}" | grep -qx -- "$name"; then
        exit "$status"
    fi
done
echo "run-suite: engine tests failed once (${failed[*]}); running them again"
ctest --output-on-failure --rerun-failed "$@"
