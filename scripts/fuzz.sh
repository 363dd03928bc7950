#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one: "smoke" for a short
# run in CI, or a number of seconds per target for a longer hunt.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MODE=${1:-smoke}
SECONDS_EACH=15
[ "$MODE" != smoke ] && SECONDS_EACH=$MODE
FUZZ_DIR=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
if ! ls "$ROOT"/tests/fuzz/fuzz_*.cpp >/dev/null 2>&1; then
    echo "no fuzz targets"
    exit 0
fi
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DHOST_FUZZ=ON -DHOST_LINE_TABLES_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$FUZZ_DIR" --target fuzzers --parallel "$(nproc)"
# Full and long stacks of every allocation: a leak inside Qt's JSON parser is told apart by
# name only in them (scripts/lsan.supp); frame pointers end at Qt's first frame, and the
# parser spends two frames on every level of nesting (tests/fuzz/QtJsonLeak.h).
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:fast_unwind_on_malloc=0:malloc_context_size=255
# The same leaks of the system's own libraries as the sanitizer pass, each with its reason.
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
# Undefined behaviour ends the run like a crash instead of scrolling past in the log.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
# One target: its regression inputs, then new inputs for SECONDS_EACH; its log on failure.
fuzz_one() {
    local target=$1 name corpus generated work
    name=$(basename "$target")
    corpus="$ROOT/tests/fuzz/corpus/$name"
    # Regression inputs the build makes (too large for the tree); they are run, not mutated.
    generated="$FUZZ_DIR/fuzz/corpus/$name"
    local options=()
    # The loaders read whole user files: a nest deep enough to matter is far larger
    # than libFuzzer's default of 4096 bytes.
    [ "$name" = fuzz_loaders ] && options+=(-max_len=524288)
    work=$(mktemp -d)
    echo "fuzzing $name for ${SECONDS_EACH}s"
    local regress=()
    [ -d "$corpus" ] && regress+=("$corpus")
    [ -d "$generated" ] && regress+=("$generated")
    if [ ${#regress[@]} -gt 0 ]; then
        # Regression inputs first, then new inputs in a scratch corpus seeded from the committed ones.
        "$target" "${options[@]}" -runs=0 "${regress[@]}" >/dev/null 2>"$work/regress.log" \
            || { echo "$name: regression inputs failed"; cat "$work/regress.log"; return 1; }
    fi
    local seeds=()
    [ -d "$corpus" ] && seeds+=("$corpus")
    "$target" "${options[@]}" -max_total_time="$SECONDS_EACH" -print_final_stats=0 "$work" "${seeds[@]}" >"$work/log" 2>&1 \
        || { echo "$name: failed"; tail -50 "$work/log"; return 1; }
    rm -rf "$work"
}

# Each run takes one core: as many run at once as there are cores, each target's output kept
# together.
JOBS=${JOBS:-$(nproc)}
OUT=$(mktemp -d)
failed=0
running=0
for target in "$FUZZ_DIR"/fuzz/fuzz_*; do
    if [ "$running" -ge "$JOBS" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzz_one "$target" >"$OUT/$(basename "$target").log" 2>&1 &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
cat "$OUT"/*.log
rm -rf "$OUT"
[ "$failed" -eq 0 ] || { echo "fuzzing: a target failed (above)"; exit 1; }
echo "fuzzing: all targets ran clean"
