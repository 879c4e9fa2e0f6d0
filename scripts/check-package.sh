#!/bin/sh
# Builds the Debian package, installs it on this machine with apt-get, tries
# the installed program (its help, its files, a real window against the
# installed simulator, and the command-line mode where it exists), removes
# it, and checks that nothing of it is left. Needs root, or sudo.
# The package build goes to build-package/ (or $VALDRIX_PACKAGE_BUILD_DIR).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
BUILD_DIR="${VALDRIX_PACKAGE_BUILD_DIR:-build-package}"
SAMPLES=/usr/share/valdrix/samples

say() { printf 'check-package: %s\n' "$*"; }
fail() {
    say "FAILED: $*"
    exit 1
}
installed() { dpkg-query -W -f='${Status}' valdrix 2>/dev/null | grep -q "install ok installed"; }

# The manual pages in English in man1 and in French and German as their
# translations:
# in the package, found by man for each language, in that language, and
# rendered without a warning from groff (which man prints and still succeeds).
check_manual_pages() {
    for page in valdrix valdrix-sim; do
        for lang in en fr de; do
            case $lang in
            en) dir=/usr/share/man/man1 heading=NAME ;;
            fr) dir=/usr/share/man/fr/man1 heading=NOM ;;
            de) dir=/usr/share/man/de/man1 heading=NAME ;;
            esac
            file="$dir/$page.1.gz"
            grep -qx "$file" "$work/files" || fail "the package has no $file"
            found="$(man -L "$lang" -w "$page")" || fail "man -L $lang finds no page for $page"
            [ "$found" = "$file" ] || fail "man -L $lang -w $page gives $found, not $file"
            LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >"$work/page" 2>"$work/warnings" ||
                fail "man -l $file exited with $?"
            [ ! -s "$work/warnings" ] || fail "man -l $file warns: $(head -3 "$work/warnings")"
            grep -q "^$heading\$" "$work/page" || fail "$file has no $heading section"
        done
    done
}

if installed && [ "${CI:-}" != true ]; then
    fail "valdrix is already installed here; remove it first (sudo apt-get remove valdrix)"
fi

# Build: a release build for /usr, without the tests, with Debian's flags.
VALDRIX_PACKAGE_BUILD_DIR="$BUILD_DIR" scripts/build-package.sh
set -- "$BUILD_DIR"/package/valdrix_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one valdrix_*.deb in $BUILD_DIR/package"
deb="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
say "built $deb"
dpkg-deb -f "$deb" Package Version Depends

# Debian's own checks: no error and no warning; what lintian only notes
# (information, overridden tags) is shown. Its remark that it runs as root
# says nothing of the package.
status=0
lintian --fail-on error,warning --display-info --show-overrides "$deb" \
    >"$BUILD_DIR/lintian.txt" 2>&1 || status=$?
grep -v "^running with root privileges is not recommended" "$BUILD_DIR/lintian.txt" || true
[ $status -eq 0 ] || fail "lintian finds errors or warnings in the package (exit $status)"
# What the package build sees to, lintian only notes: the hardening of the
# programs (RELRO, immediate binding, PIE) and the .comment sections taken
# out. (Its note that no fortified function is called
# can be right of a program whose every buffer size is known when compiled.)
if grep -E "^I: valdrix: (hardening-no-(relro|bindnow|stackprotector|pie)|binary-has-unneeded-section) " \
    "$BUILD_DIR/lintian.txt"; then
    fail "the programs are not built or stripped as Debian builds its packages"
fi
# lintian has no tag for the stack protector: the programs call its check.
unpacked="$BUILD_DIR/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
for program in valdrix valdrix-sim; do
    readelf -W --dyn-syms "$unpacked/usr/bin/$program" | grep -q " __stack_chk_fail@" ||
        fail "$program is built without the stack protector"
done
say "lintian: no error, no warning"

work="$(mktemp -d "${TMPDIR:-/tmp}/valdrix-package.XXXXXX")"
sim=""
cleanup() {
    [ -n "$sim" ] && kill "$sim" 2>/dev/null && wait "$sim" 2>/dev/null
    # A failed check leaves nothing installed behind it.
    if installed; then
        $SUDO apt-get remove -y valdrix >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Install.
$SUDO apt-get install -y "$deb"
installed || fail "apt-get did not install valdrix"
dpkg -L valdrix >"$work/files"

# The program answers, in French under a locale that asks for no language it
# has (LANGUAGE would come first), and in English, from the translation it
# carries, when asked.
LANGUAGE= LC_ALL=C.UTF-8 valdrix --help >"$work/help" || fail "valdrix --help exited with $?"
grep -q "^Utilisation" "$work/help" || fail "valdrix --help is not in French: $(head -1 "$work/help")"
LANGUAGE= LC_ALL=C.UTF-8 valdrix --lang en --help | grep -q "^Usage:" ||
    fail "valdrix --lang en --help is not in English"
if grep -q -- "--version" "$work/help"; then
    version="$(dpkg-deb -f "$deb" Version)"
    valdrix --version | grep -q "$version" || fail "valdrix --version does not give $version"
fi
valdrix-sim --help >/dev/null || fail "valdrix-sim --help exited with $?"

# Its files, where desktops and man look for them.
for page in valdrix valdrix-sim; do
    man -w "$page" >/dev/null || fail "no manual page for $page"
done
check_manual_pages
desktop-file-validate /usr/share/applications/org.example.valdrix.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.example.valdrix.metainfo.xml
grep -q "text/x-ihex=.*org.example.valdrix.desktop" /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database does not offer Valdrix for .hex files"
grep -q "text/x-ihex:\*\.hex" /usr/share/mime/globs2 || fail "the MIME database has no .hex type"
for size in 48x48 256x256 scalable; do
    ls /usr/share/icons/hicolor/$size/apps/org.example.valdrix.* >/dev/null ||
        fail "no $size icon"
done
[ -f "$SAMPLES/blink.hex" ] || fail "no samples in $SAMPLES"
# The open programmer: its firmware, a HEX file avrdude takes, and its wiring.
firmware=/usr/share/valdrix/firmware/valdrix-programmer.hex
[ -f "$firmware" ] || fail "no programmer firmware at $firmware"
head -c 1 "$firmware" | grep -q ":" || fail "$firmware is not an Intel HEX file"
tail -n 1 "$firmware" | grep -q "^:00000001FF" || fail "$firmware has no end record"
[ -f /usr/share/doc/valdrix/programmer-hardware.md ] || fail "no programmer wiring document"
# The documents' links lead to installed files: the README, the documents
# of docs/ it links to and the pictures they show are all beside each other,
# as the wiring document and its schematic are.
docs=/usr/share/doc/valdrix
for page in README user-guide simulators contributing architecture; do
    [ -f "$docs/$page.md" ] || fail "no $page.md in $docs"
done
for page in "$docs"/*.md; do
    grep -o '](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/' >"$work/links" || true
    while IFS= read -r target; do
        case $target in
        '#'* | *://*) continue ;;
        esac
        [ -e "$docs/${target%%#*}" ] || fail "$page links to $target, which is not installed"
    done <"$work/links"
done

# The installed program in a real window against the installed simulator:
# the open dialog starts in the installed samples.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
status=0
"$python" tests/gui/window_test.py --program /usr/bin/valdrix --simulator /usr/bin/valdrix-sim \
    --sample "$SAMPLES/breathe.hex" --artifacts "$BUILD_DIR/artifacts" || status=$?
case $status in
0) ;;
77) say "no Xvfb here: the installed program was not tried in a window" ;;
*) fail "the installed program failed in a real window" ;;
esac

# The command-line mode, when the program has it: programs and verifies.
if grep -q -- "--program" "$work/help"; then
    valdrix-sim --link "$work/programmer" >"$work/sim.log" 2>&1 &
    sim=$!
    i=0
    while [ ! -e "$work/programmer" ] && [ $i -lt 300 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    valdrix --port "$work/programmer" --program "$SAMPLES/blink.hex" ||
        fail "valdrix --program exited with $?"
    kill "$sim" && wait "$sim" 2>/dev/null || true
    sim=""
fi

# Remove: nothing of it is left.
$SUDO apt-get remove -y valdrix
if dpkg-query -W -f='${Status}' valdrix 2>/dev/null | grep -qv "not-installed"; then
    fail "valdrix is still known to dpkg: $(dpkg-query -W -f='${Status}' valdrix)"
fi
left=""
while IFS= read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        left="$left $path"
    fi
done <"$work/files"
[ -d /usr/share/valdrix ] && left="$left /usr/share/valdrix"
[ -z "$left" ] || fail "left after removal:$left"
if grep -q "org.example.valdrix" /usr/share/applications/mimeinfo.cache 2>/dev/null; then
    fail "the desktop database still lists Valdrix"
fi
if grep -q "text/x-ihex" /usr/share/mime/globs2 2>/dev/null; then
    fail "the MIME database still has the .hex type"
fi
say "the package builds, installs, runs and removes cleanly"
