#!/bin/sh
# Installs what Valdrix needs to build, run and test on Debian 12 or Ubuntu,
# and the packages named as arguments (scripts/fuzz.sh asks for clang).
# Does nothing when everything is already there.
set -eu

# The real-window test: Xvfb, xdotool, AT-SPI from Python, screenshots.
# The package check: dpkg-dev (dpkg-shlibdeps, dpkg-buildflags), lintian, the desktop entry and
# AppStream validators, man.
# The programmer firmware: the AVR cross compiler and C library; its
# end-to-end tests: simavr and its libraries (libsimavr-dev brings
# libsimavr2 and libsimavrparts1; its pkg-config file asks for libelf-dev's).
# The source checks (scripts/check-format.sh, scripts/check-tidy.sh):
# clang-format and clang-tidy.
# The translations: Qt's Linguist tools (lupdate, lrelease) and their CMake
# functions (qt_add_translations), and Qt's own translations (qtbase_fr.qm).
PACKAGES="build-essential cmake pkg-config libgtest-dev \
qt6-base-dev qt6-serialport-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libgl-dev fonts-dejavu-core \
gputils srecord xvfb xauth \
xdotool imagemagick dbus at-spi2-core python3-gi gir1.2-atspi-2.0 \
dpkg-dev desktop-file-utils appstream man-db lintian \
gcc-avr avr-libc binutils-avr simavr libsimavr-dev libelf-dev \
clang-format clang-tidy $*"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
$SUDO apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
