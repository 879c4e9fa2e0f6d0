#!/bin/sh
# Configures and builds into build/ (or $VALDRIX_BUILD_DIR).
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR="${VALDRIX_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
