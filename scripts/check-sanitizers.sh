#!/bin/sh
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ (or $VALDRIX_ASAN_BUILD_DIR) and runs every test there, the
# fault tests and the soak included. Qt itself is not instrumented: the checks
# cover Valdrix's own code and what it hands to Qt. A memory error, undefined
# behaviour or a leak fails the test that meets it. Extra arguments go to
# ctest (for example -LE soak to leave the soak out).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang libclang-rt-dev
BUILD_DIR="${VALDRIX_ASAN_BUILD_DIR:-build-asan}"
# A folder configured otherwise (another compiler, no sanitizers) is
# configured afresh: CMake would drop the options given here.
if [ -f "$BUILD_DIR/CMakeCache.txt" ] && { ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$BUILD_DIR/CMakeCache.txt" ||
        ! grep -q '^VALDRIX_SANITIZERS:BOOL=ON$' "$BUILD_DIR/CMakeCache.txt"; }; then
    rm -rf "$BUILD_DIR"
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVALDRIX_SANITIZERS=ON -DVALDRIX_WERROR="${CI:+ON}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS UBSAN_OPTIONS
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
