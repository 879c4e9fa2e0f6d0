#!/bin/sh
# Builds the Debian package, build-package/package/valdrix_VERSION_ARCH.deb
# (or under $VALDRIX_PACKAGE_BUILD_DIR): a release build for /usr without the
# tests, compiled and linked with the flags Debian builds its packages with
# (dpkg-buildflags: _FORTIFY_SOURCE, the stack protector, full RELRO and
# immediate binding), then made into a package by CPack.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR="${VALDRIX_PACKAGE_BUILD_DIR:-build-package}"

# dpkg-buildflags gives relro by default; bindnow makes it full RELRO.
DEB_BUILD_MAINT_OPTIONS="hardening=+bindnow${DEB_BUILD_MAINT_OPTIONS:+ $DEB_BUILD_MAINT_OPTIONS}"
export DEB_BUILD_MAINT_OPTIONS
# CMake reads no CPPFLAGS: the preprocessor's flags go with the compiler's.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVALDRIX_BUILD_TESTS=OFF "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
rm -rf "$BUILD_DIR/package"
(cd "$BUILD_DIR" && cpack -G DEB)
