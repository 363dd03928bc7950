#!/usr/bin/env bash
# Builds the benchmarks in a Release tree and runs each one (or those named), each in
# a temporary folder of its own that it removes again. Prints the machine's load
# before and after each run: the figures mean little on a busy machine.
#   scripts/bench.sh [bench_name ...]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH_DIR=${BENCH_BUILD_DIR:-$ROOT/build-release}
JOBS=${BENCH_JOBS:-4}
cmake -S "$ROOT" -B "$BENCH_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOST_TESTS=OFF -DHOST_BENCH=ON >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for src in "$ROOT"/bench/bench_*.cpp; do
        names+=("$(basename "$src" .cpp)")
    done
fi
cmake --build "$BENCH_DIR" --parallel "$JOBS" --target "${names[@]}"
export QT_QPA_PLATFORM=offscreen
# Chromium's sandbox cannot start for root (the web view benchmark).
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
# Not the caller's folders: TMPDIR only decides where each benchmark makes its own.
export TMPDIR=${BENCH_TMPDIR:-${TMPDIR:-/tmp}}
status=0
for name in "${names[@]}"; do
    echo "== $name (load before: $(cut -d' ' -f1-3 /proc/loadavg))"
    # Shown web views paint through OpenGL, which the offscreen platform lacks (the start
    # benchmarks' files at the bounds show web views too).
    case "$name" in
        bench_webview | bench_layoutbuild | bench_loginstart | bench_restorebudget | bench_pagevisit) shows_web=1 ;;
        *) shows_web=0 ;;
    esac
    if [ $shows_web = 1 ] && [ -z "${DISPLAY:-}" ]; then
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$BENCH_DIR/bench/$name" || status=1
    elif [ $shows_web = 1 ]; then
        QT_QPA_PLATFORM=xcb "$BENCH_DIR/bench/$name" || status=1
    else
        "$BENCH_DIR/bench/$name" || status=1
    fi
    echo "   (load after: $(cut -d' ' -f1-3 /proc/loadavg))"
done
exit $status
