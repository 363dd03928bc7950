#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs (only when something is missing),
# then configures and builds into ./build. Sourced by ./run and ./test.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PACKAGES=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
    qtbase5-dev qttools5-dev qttools5-dev-tools qtwebengine5-dev libqt5webchannel5-dev qtmultimedia5-dev
    qttranslations5-l10n libtinyxml-dev libsqlite3-dev libspdlog-dev libfmt-dev zlib1g-dev
    xvfb xauth libx11-dev libxcb1-dev libqt5x11extras5-dev x11proto-dev fonts-noto-cjk xdotool
)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
# HOST_CMAKE_OPTIONS: extra configure options (the test command turns warnings into errors).
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${HOST_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
