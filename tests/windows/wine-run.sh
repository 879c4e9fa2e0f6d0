#!/bin/sh
# Runs a Windows program of the build under wine, as CTest's emulator:
#   wine-run.sh prefix-start | prefix-stop     the private prefix and its server
#   wine-run.sh PROGRAM.exe [ARG]...           one run, under a time-out
#
# The prefix is private ($VALDRIX_WINEPREFIX), reports Windows 10, and maps
# COM1 to $VALDRIX_WINEPREFIX/com1, a link the end-to-end tests point at
# valdrix-sim's pseudo-terminal: a link made in dosdevices itself is
# rewritten by wine to the host's /dev/ttyS0, and no test may reach a real
# port. A persistent wineserver, started and warmed before CTest, spares
# every test wine's start of its services.
set -eu
: "${VALDRIX_WINEPREFIX:?the private wine prefix}"
export WINEPREFIX="$VALDRIX_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hides QT_* from Windows programs and hands them WINEQT_* instead;
# QtTest's output is lost unless it goes to the standard error.
for variable in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$variable=\"\$$variable\""
done
export WINEQT_FORCE_STDERR_LOGGING=1
[ -d /usr/share/fonts/truetype/dejavu ] && export WINEQT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu

case "$1" in
prefix-start)
    mkdir -p "$WINEPREFIX"
    if [ ! -f "$WINEPREFIX/.valdrix-ready" ]; then
        wineboot --init >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
        wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$WINEPREFIX/com1" /f >/dev/null 2>&1
        wineserver -k || true
        touch "$WINEPREFIX/.valdrix-ready"
    fi
    wineserver -p >"$WINEPREFIX/wineserver.log" 2>&1 &
    wine cmd /c exit >/dev/null 2>&1
    # Only COM1, and only to the link: wine gives the machine's own serial
    # ports (/dev/ttyS0) the next COM numbers as it starts; those go.
    find "$WINEPREFIX/dosdevices" -name 'com*' ! -name com1 -exec rm -f {} +
    exit 0
    ;;
prefix-stop)
    wineserver -k 2>/dev/null || true
    exit 0
    ;;
esac

exec timeout -k 10 "${VALDRIX_WINE_TIMEOUT:-300}" wine "$@"
