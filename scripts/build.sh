#!/bin/sh
# Configures and builds into build/ (or $VALDRIX_BUILD_DIR). Under CI (CI
# set), every compiler warning is an error.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR="${VALDRIX_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDRIX_WERROR="${CI:+ON}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
