#!/bin/sh
# Builds Valdrix for Windows on Debian: mingw-w64 against a static Qt
# cross-built from Debian's own qtbase source, then the program, its tests,
# the installer (NSIS) and a zip into build-windows/.
#
#   scripts/build-windows.sh            everything, then the tests under wine
#   scripts/build-windows.sh --no-tests the same without the tests
#   scripts/build-windows.sh --qt       the Qt cache only
#   scripts/build-windows.sh --ci       as .ci/run does: everything, unless a
#                                       cold Qt build would not fit in CI's time
#   scripts/build-windows.sh --qt-dir   prints where the Qt for this machine
#                                       is (or would be) kept, builds nothing
#
# The Qt is kept outside the clone, in $VALDRIX_QT_CACHE
# (/var/cache/valdrix-qt unless told otherwise), one folder per key: the
# Debian version of qt6-base, the mingw gcc version and the options below.
# It is installed to KEY.tmp and renamed when complete, so a half-built Qt
# is never used; a later run finds it and builds only Valdrix.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
QT_CACHE="${VALDRIX_QT_CACHE:-/var/cache/valdrix-qt}"
BUILD_DIR="${VALDRIX_WINDOWS_BUILD_DIR:-build-windows}"
JOBS="${VALDRIX_JOBS:-$(nproc)}"
[ "$JOBS" -gt 6 ] && JOBS=6
MINGW_CXX=x86_64-w64-mingw32-g++-posix

# Only what the program uses: Core, Gui, Widgets, Test, the windows and
# offscreen platforms. The dfsg tarball has no wintab, hence no tablet
# events; OpenGL is off only with INPUT_opengl=no as well.
QT_OPTIONS="-DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
-DQT_BUILD_BENCHMARKS=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
-DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DINPUT_opengl=no -DFEATURE_printsupport=OFF \
-DFEATURE_tabletevent=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF -DFEATURE_freetype=ON"

PACKAGES="g++-mingw-w64-x86-64-posix wine wine64 nsis googletest zip dpkg-dev cmake ninja-build \
xvfb xdotool imagemagick \
qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    missing=""
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    as_root apt-get update
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y --no-install-recommends $missing
}

qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev; }
mingw_version() { $MINGW_CXX -dumpfullversion 2>/dev/null || $MINGW_CXX -dumpversion; }

qt_dir() {
    options_sum=$(printf '%s' "$QT_OPTIONS" | sha256sum | cut -c1-12)
    echo "$QT_CACHE/qt6-base-$(qt_version | tr '~:+' '___')-mingw-$(mingw_version)-$options_sum"
}

# A deb-src entry for the suites the machine already takes its packages from,
# when it has none (apt-get source needs one).
ensure_deb_src() {
    if grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    echo "No deb-src entry: adding /etc/apt/sources.list.d/valdrix-deb-src.sources for the same suites"
    sed -n 's/^Types: *deb$/Types: deb-src/p; /^\(URIs\|Suites\|Components\|Signed-By\):/p; /^$/p' \
        /etc/apt/sources.list.d/debian.sources |
        as_root tee /etc/apt/sources.list.d/valdrix-deb-src.sources >/dev/null
    as_root apt-get update
}

build_qt() {
    target=$(qt_dir)
    [ -d "$target" ] && return 0
    ensure_deb_src
    as_root mkdir -p "$QT_CACHE"
    work=$(mktemp -d "${TMPDIR:-/tmp}/valdrix-qt-src.XXXXXX")
    chmod 755 "$work" # apt-get source downloads as _apt
    echo "Building a static Qt for Windows into $target (about 10 min on 4 processors, 20 on 2)"
    start=$(date +%s)
    (cd "$work" && apt-get source --download-only -q "qt6-base=$(qt_version)" >/dev/null &&
        dpkg-source -x ./*.dsc qtbase >/dev/null)
    rm -rf "$target.tmp"
    # Debian's host tools are in a multiarch folder: QT_HOST_PATH_CMAKE_DIR
    # tells the cross build where their CMake files are.
    # shellcheck disable=SC2086
    cmake -S "$work/qtbase" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$target.tmp" $QT_OPTIONS >"$work/configure.log" 2>&1 ||
        { tail -40 "$work/configure.log"; exit 1; }
    cmake --build "$work/build" -j "$JOBS" >"$work/build.log" 2>&1 ||
        { tail -40 "$work/build.log"; exit 1; }
    cmake --install "$work/build" >/dev/null
    mv "$target.tmp" "$target"
    rm -rf "$work"
    echo "Qt for Windows built in $(($(date +%s) - start)) s"
}

# Under CI (.ci/run gives VALDRIX_CI_START, its start in seconds since the
# epoch, and VALDRIX_CI_BUDGET, its time in seconds): a cold Qt cache is
# built only when it fits in the time left, about 40 processor-minutes (20
# min on 2 processors, 10 on 4) and the rest of this step after it, with a
# quarter more as a margin (a machine slower than the one measured must not
# push CI past its time); else one line says so and the step ends without
# failing.
qt_fits_in_ci() {
    [ -n "${VALDRIX_CI_START:-}" ] || return 0
    [ -d "$(qt_dir)" ] && return 0
    processors=$(nproc)
    [ "$processors" -gt 4 ] && processors=4 # a shared machine gains little above 4
    cold_qt=$((40 * 60 / processors))
    rest=$((10 * 60)) # Valdrix for Windows, its packages and its tests, with a margin
    left=$((${VALDRIX_CI_BUDGET:-5400} - ($(date +%s) - VALDRIX_CI_START)))
    needed=$((cold_qt + rest))
    [ $((needed + needed / 4)) -le "$left" ] && return 0
    echo "build-windows: Windows step skipped: no Qt in $QT_CACHE and a cold build (about $((cold_qt / 60)) min on $processors processors) would not fit in the $((left / 60)) min left"
    return 1
}

case "${1:-}" in
--ci)
    qt_fits_in_ci || exit 0
    shift
    ;;
--qt-dir)
    qt_dir
    exit 0
    ;;
--qt)
    install_packages
    build_qt
    exit 0
    ;;
esac

# The Linux build: valdrix-sim and the Linux program for the tests under
# wine, and the programmer's firmware (avr-gcc) for the installer.
build_linux() {
    scripts/build.sh
}

build_valdrix() {
    qt=$(qt_dir)
    # shellcheck disable=SC2086
    # RelWithDebInfo (-O2), as on Linux: GCC 12 at -O3 warns falsely (-Wrestrict)
    # inside std::string.
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$ROOT/tests/windows/wine-run.sh" \
        -DVALDRIX_LINUX_BUILD="$ROOT/${VALDRIX_BUILD_DIR:-build}" \
        -DVALDRIX_P16F88_INC=/usr/share/gputils/header/p16f88.inc \
        -DVALDRIX_WERROR="${CI:+ON}" >/dev/null
    cmake --build "$BUILD_DIR" -j "$JOBS"
    cmake --build "$BUILD_DIR" --target windows_packages
}

# The tests under wine, in a private prefix whose server runs for the whole
# CTest run.
test_valdrix() {
    VALDRIX_WINEPREFIX="$(cd "$BUILD_DIR" && pwd)/wineprefix"
    export VALDRIX_WINEPREFIX
    tests/windows/wine-run.sh prefix-start
    status=0
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${VALDRIX_CTEST_JOBS:-4}" \
        --timeout 300 || status=$?
    tests/windows/wine-run.sh prefix-stop
    return $status
}

install_packages
build_qt
build_linux
build_valdrix
[ "${1:-}" = --no-tests ] || test_valdrix
