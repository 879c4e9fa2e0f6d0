#!/usr/bin/python3
"""Valdrix in a real window, driven as a person would.

Starts an X server of its own (Xvfb), a session bus with the accessibility
bus behind it, the programmer simulator on a pseudo-terminal and Valdrix on
it. Then it clicks through the menus with xdotool, types the sample's name
into the open dialog, and reads what the window shows through Qt's
accessibility bridge (AT-SPI): which widgets are on show, the table cells,
the message boxes. It checks:

  - at start-up only the menu is on show;
  - the open dialog starts in the samples folder, and after "Ouvrir" of a
    sample the program-memory table holds the sample's words;
  - after "Tout", the message "Programmation réussie", and the simulated
    chip's memory equal to the file;
  - after "Lire", the same words in the tables;
  - Alt+F opens Fichier, and the enlarged window gives the table more room;
  - at its end, no process it started is left, the services of its bus
    included.

Screenshots of each step go to the artifacts folder. Exits 0 on success, 1
on a failure, 77 (skipped) when Xvfb is not installed.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SKIPPED = 77

# Generous limits: the test runs beside other test programs under load.
START_LIMIT = 60.0
WINDOW_LIMIT = 30.0
COMMAND_LIMIT = 180.0
# How long a click or a key press may take to show its effect before it is
# given again.
RETRY_LIMIT = 15.0

PROGRAM_WORDS = 4096
CONFIG_BASE = 0x2000
CONFIG_WORDS = 16
# The configuration words that programming writes and reading gives back:
# the ID locations and the two configuration words.
CONFIG_CHECKED = [0x2000, 0x2001, 0x2002, 0x2003, 0x2007, 0x2008]
BLANK = 0x3FFF


class Failure(Exception):
    pass


def persist(what, action, done, tries=3):
    """Does the action until done() says it was taken, as a person clicks
    again when a click went nowhere (a window not yet mapped, say)."""
    for attempt in range(tries):
        try:
            action()
            wait_for(f"{what} to be taken", done, RETRY_LIMIT)
            return
        except Failure as failure:
            if attempt == tries - 1:
                raise
            log(f"{failure}; again")


def log(text):
    print(text, flush=True)


def wait_for(what, condition, limit):
    """Polls condition() until it returns something true; fails after limit s."""
    deadline = time.monotonic() + limit
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"waited {limit:.0f} s for {what}")
        time.sleep(0.1)


# --- The sample, read independently of the program --------------------------


def hex_words(path):
    """Word address -> value of an Intel HEX file, byte by byte address.

    A word of which the file gives one byte only takes the other from the
    blank word 3FFF."""
    data = {}
    base = 0
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        line = line.strip()
        if not line:
            continue
        record = bytes.fromhex(line[1:])
        count, address, kind = record[0], int.from_bytes(record[1:3], "big"), record[3]
        if sum(record) & 0xFF:
            raise Failure(f"{path}:{number}: bad checksum")
        payload = record[4 : 4 + count]
        if kind == 0:
            for offset, byte in enumerate(payload):
                data[base + address + offset] = byte
        elif kind == 1:
            break
        elif kind == 2:
            base = int.from_bytes(payload, "big") << 4
        elif kind == 4:
            base = int.from_bytes(payload, "big") << 16
    words = {}
    for byte_address, byte in data.items():
        word_address, high = divmod(byte_address, 2)
        word = words.get(word_address, BLANK)
        if high:
            word = (word & 0x00FF) | (byte << 8)
        else:
            word = (word & 0xFF00) | byte
        words[word_address] = word
    return words


def expected_rows(words, base, count):
    """The rows of a table as the window shows them: label, then 8 words."""
    rows = []
    for row in range(count // 8):
        start = base + 8 * row
        cells = [f"{start:04X}"] + [f"{words.get(start + j, BLANK):04X}" for j in range(8)]
        rows.append(cells)
    return rows


def first_difference(shown, expected, name):
    for row, (got, want) in enumerate(zip(shown, expected)):
        if got != want:
            return f"{name} row {row}: shown {got}, expected {want}"
    if len(shown) != len(expected):
        return f"{name}: {len(shown)} rows shown, {len(expected)} expected"
    return None


def read_dump(path):
    """Word address -> value of the simulator's memory dump."""
    words = {}
    try:
        text = Path(path).read_text()
    except FileNotFoundError:
        return words
    for line in text.splitlines():
        if not line or line.startswith("#"):
            continue
        label, _, cells = line.partition(":")
        start = int(label, 16)
        for j, cell in enumerate(cells.split()):
            words[start + j] = int(cell, 16)
    return words


# --- Processes ---------------------------------------------------------------


PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    """Makes this process the parent of every orphan among its descendants.

    The session bus starts its services (the accessibility bus launcher, its
    own dbus-daemon, the registry) as daemons that leave their parent and
    their process group; as our orphans they stay where the test finds
    them, and it ends them."""
    import ctypes

    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise Failure(f"prctl(PR_SET_CHILD_SUBREAPER): {os.strerror(ctypes.get_errno())}")


def running_processes():
    """pid -> (parent pid, state) of every process, from /proc."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            stat = Path("/proc", entry, "stat").read_text()
        except OSError:
            continue  # ended meanwhile
        fields = stat[stat.rindex(")") + 2 :].split()
        table[int(entry)] = (int(fields[1]), fields[0])
    return table


def descendants(root):
    table = running_processes()
    found, parents = [], {root}
    while parents:
        children = [pid for pid, (parent, _) in table.items() if parent in parents]
        found += children
        parents = set(children)
    return found


def end_descendants(limit=10.0):
    """Ends whatever this process still has below it (the orphans the
    subreaper took in): SIGTERM, then SIGKILL after limit seconds."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        pids = descendants(os.getpid())
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + limit
        while pids and time.monotonic() < deadline:
            for pid in list(pids):
                try:
                    done, _ = os.waitpid(pid, os.WNOHANG)
                except ChildProcessError:  # not ours: gone with its parent
                    done = pid if not Path("/proc", str(pid)).exists() else 0
                if done:
                    pids.remove(pid)
            time.sleep(0.05)
        if not pids:
            return


def processes_of(work):
    """The running processes started for this test: their command line or
    their environment (HOME, XDG_RUNTIME_DIR) names its folder."""
    mark = str(work).encode()
    found = []
    for pid, (_, state) in running_processes().items():
        if pid == os.getpid() or state == "Z":
            continue
        try:
            command = Path("/proc", str(pid), "cmdline").read_bytes()
            environment = Path("/proc", str(pid), "environ").read_bytes()
        except OSError:
            continue  # ended meanwhile, or not ours to read
        if mark in command or mark in environment:
            words = command.replace(b"\0", b" ").decode(errors="replace").strip()
            found.append(f"{pid} {words}")
    return found


class Session:
    """The X server, the buses, the simulator and the program, and their end."""

    def __init__(self, work, artifacts):
        self.work = work
        self.artifacts = artifacts
        self.processes = []
        self.env = dict(os.environ)
        home = work / "home"
        runtime = work / "runtime"
        home.mkdir()
        runtime.mkdir(mode=0o700)
        # Nothing of the user's: no settings, no recent files, no bus.
        self.env.update(
            HOME=str(home),
            XDG_CONFIG_HOME=str(home / ".config"),
            XDG_CACHE_HOME=str(home / ".cache"),
            XDG_RUNTIME_DIR=str(runtime),
            LC_ALL="C.UTF-8",
        )
        # The program's own language, French, whatever the user's: LANGUAGE
        # would come before LC_ALL.
        for name in ("LANGUAGE", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM",
                     "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)

    def start(self, args, log_name, **options):
        output = open(self.work / log_name, "wb")
        process = subprocess.Popen(args, env=self.env, stdout=options.pop("stdout", output),
                                   stderr=output, stdin=subprocess.DEVNULL, **options)
        process.log_path = self.work / log_name
        self.processes.append(process)
        return process

    def start_x(self):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp", "-noreset"], "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = wait_for("Xvfb to give its display", display.readline, START_LIMIT).strip()
        self.env["DISPLAY"] = ":" + number
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        log(f"Xvfb on display :{number}")

    def start_bus(self):
        # Its own process group, ended as one; the services it starts (the
        # accessibility bus and registry) may leave it, and stop() ends them
        # as the orphans of this process.
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         "dbus.log", stdout=subprocess.PIPE, start_new_session=True)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise Failure("dbus-daemon gave no address")
        bus.group = True
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        for name in ("DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
                     "XDG_CACHE_HOME"):
            os.environ[name] = self.env[name]

    def start_simulator(self, simulator):
        port = self.work / "programmer"
        self.chip = self.work / "chip.txt"
        self.start([simulator, "--link", str(port), "--dump", str(self.chip)], "sim.log")
        wait_for("the simulator's pseudo-terminal", port.exists, START_LIMIT)
        return port

    def start_program(self, program, port):
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        saved, self.env = self.env, env
        try:
            self.program = self.start([program, "--port", str(port)], "valdrix.log")
        finally:
            self.env = saved
        return self.program

    def screenshot(self, name, region=None):
        """Saves the screen, or the region (x, y, width, height) of it."""
        path = self.artifacts / name
        crop = ["-crop", "{2}x{3}+{0}+{1}".format(*region)] if region else []
        subprocess.run(["import", "-window", "root", *crop, str(path)], env=self.env,
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60)
        log(f"screenshot {path}")

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    if getattr(process, "group", False):
                        os.killpg(process.pid, signal.SIGTERM)
                    else:
                        process.terminate()
                    process.wait(timeout=10)
                except (subprocess.TimeoutExpired, ProcessLookupError):
                    process.kill()
                    process.wait()
        # What they started and left behind.
        end_descendants()


# --- The window, seen through AT-SPI and driven with xdotool -----------------


class Window:
    def __init__(self, session):
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib

        self.Atspi = Atspi
        self.GLib = GLib
        self.session = session
        # Asking for the desktop starts the accessibility bus; the program,
        # started after, finds it and registers.
        Atspi.get_desktop(0)
        self.app = None

    def find_program(self):
        desktop = self.Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_process_id() == self.session.program.pid:
                return app
        return None

    def attach(self):
        def registered():
            if self.session.program.poll() is not None:
                raise Failure(f"Valdrix ended at start-up ({self.session.program.returncode})")
            return self.find_program()

        self.app = wait_for("Valdrix on the accessibility bus", registered, START_LIMIT)
        # Read every property afresh: the window changes under the test.
        self.app.set_cache_mask(self.Atspi.Cache.NONE)
        self.frame = wait_for("the main window", lambda: self.top_level("frame", "Valdrix"),
                              START_LIMIT)

    # Accessible objects.

    def showing(self, accessible):
        states = accessible.get_state_set()
        return states.contains(self.Atspi.StateType.SHOWING)

    def children(self, accessible):
        return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]

    def top_levels(self):
        return [w for w in self.children(self.app) if w is not None and self.showing(w)]

    def top_level(self, role, name=None):
        for window in self.top_levels():
            if window.get_role_name() == role and (name is None or window.get_name() == name):
                return window
        return None

    def find(self, root, role, name=None, depth=8):
        if root.get_role_name() == role and (name is None or root.get_name() == name):
            return root
        if depth == 0 or root.get_child_count() > 64:
            return None
        for child in self.children(root):
            found = child and self.find(child, role, name, depth - 1)
            if found:
                return found
        return None

    def central(self):
        """The original form's area, which the central widget centres."""
        outer = self.find(self.frame, "filler", depth=1)
        return next(w for w in self.children(outer) if w.get_role_name() == "filler")

    def shown_in_central(self):
        """(role, name) of what is on show in the window's client area."""
        return [(w.get_role_name(), w.get_name()) for w in self.children(self.central())
                if self.showing(w)]

    def screenshot(self, name):
        """Saves the part of the screen that the program's windows cover."""
        boxes = [w.get_extents(self.Atspi.CoordType.SCREEN) for w in self.top_levels()]
        boxes = [b for b in boxes if b.width > 0 and b.height > 0]
        if not boxes:
            self.session.screenshot(name)
            return
        left = max(0, min(b.x for b in boxes))
        top = max(0, min(b.y for b in boxes))
        right = max(b.x + b.width for b in boxes)
        bottom = max(b.y + b.height for b in boxes)
        self.session.screenshot(name, (left, top, right - left, bottom - top))

    def describe(self, root=None, depth=0, out=None):
        """The tree of accessible objects, for a failure report."""
        out = [] if out is None else out
        root = root or self.app
        mark = "shown" if self.showing(root) else "hidden"
        out.append(f"{'  ' * depth}{root.get_role_name()} {root.get_name()!r} ({mark})")
        if depth < 6 and root.get_child_count() <= 64:
            for child in self.children(root):
                if child is not None:
                    self.describe(child, depth + 1, out)
        return out

    # Input, as a person gives it.

    def click(self, accessible):
        extents = accessible.get_extents(self.Atspi.CoordType.SCREEN)
        if extents.width <= 0 or extents.height <= 0:
            raise Failure(f"{accessible.get_name()!r} has no place on the screen")
        x = extents.x + extents.width // 2
        y = extents.y + extents.height // 2
        self.xdotool("mousemove", "--sync", str(x), str(y), "click", "1")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.session.env, check=True, timeout=60)

    def choose(self, menu_name, item_name):
        """Clicks a menu of the menu bar, then one of its items."""
        bar = self.find(self.frame, "menu bar", depth=1)
        menu = self.find(bar, "menu item", menu_name, depth=1)

        def item():
            try:
                popup = self.children(menu)[0]
                return next((i for i in self.children(popup)
                             if i.get_name() == item_name and self.showing(i)), None)
            except (IndexError, self.GLib.Error):
                return None  # the program has ended (Quitter)

        def open_and_click():
            box = self.open_message_box()
            if box is not None:
                caption, texts, _ = self.read_message_box(box)
                raise Failure(f"a message box is in the way of {menu_name} > {item_name}: "
                              f"{caption!r} {texts}")
            if not item():
                self.click(menu)
            self.click(wait_for(f"the item {item_name!r} of {menu_name!r}", item, RETRY_LIMIT))

        # Taken when the menu closes.
        persist(f"{menu_name} > {item_name}", open_and_click, lambda: not item())

    def open_message_box(self):
        """The message box on show, if any: a dialog with an OK button."""
        for window in self.top_levels():
            if window.get_role_name() in ("alert", "dialog"):
                if self.find(window, "push button", "OK", depth=3) is not None:
                    return window
        return None

    def message_box(self, limit):
        """Waits for a message box; returns (caption, its texts, its OK button)."""
        window = wait_for("a message box", self.open_message_box, limit)
        return self.read_message_box(window)

    def read_message_box(self, window):
        texts = [w.get_name() for w in self.children(window)
                 if w.get_role_name() == "label" and w.get_name()]
        return window.get_name(), texts, self.find(window, "push button", "OK", depth=3)

    def close_message_box(self, ok):
        persist("OK", lambda: self.click(ok),
                lambda: not any(w.get_role_name() in ("alert", "dialog")
                                for w in self.top_levels()))

    def table_rows(self, table):
        """Every row of a table of the window, as the texts of its cells."""
        rows = []
        for row in range(table.get_n_rows()):
            rows.append([table.get_accessible_at(row, column).get_name()
                         for column in range(table.get_n_columns())])
        return rows

    def tables(self):
        """The program, configuration and EEPROM tables, in the window's order."""
        return [w for w in self.children(self.central()) if w.get_role_name() == "table"]


# --- The test ----------------------------------------------------------------


def check_start(window):
    shown = window.shown_in_central()
    if shown:
        raise Failure(f"at start-up only the menu should be on show, not {shown}")
    windows = [(w.get_role_name(), w.get_name()) for w in window.top_levels()]
    if len(windows) != 1:
        raise Failure(f"at start-up one window should be on show, not {windows}")
    bar = window.find(window.frame, "menu bar", depth=1)
    menus = [m.get_name() for m in window.children(bar)]
    if menus != ["Fichier", "Programmer", "Voir", "Aide"]:
        raise Failure(f"the menu bar holds {menus}")
    log("start-up: only the menu")


def open_sample(window, sample, samples_folder):
    window.choose("Fichier", "Ouvrir")
    dialog = wait_for("the open dialog", lambda: window.top_level("dialog", "Ouvrir"),
                      WINDOW_LIMIT)
    folder = window.find(dialog, "combo box", depth=1).get_name()
    if Path(folder).resolve() != Path(samples_folder).resolve():
        raise Failure(f"the open dialog starts in {folder}, not in the samples "
                      f"({samples_folder})")
    name_field = window.find(dialog, "text", depth=1)

    def type_name():
        window.click(name_field)
        window.xdotool("key", "ctrl+a", "BackSpace")
        # The bare name: the dialog is in the samples folder.
        window.xdotool("type", "--delay", "20", sample.name)

    persist("the typed name", type_name, lambda: name_field.get_text(0, -1) == sample.name)
    window.screenshot("1-open-dialog.png")
    persist("Return in the open dialog", lambda: window.xdotool("key", "Return"),
            lambda: window.top_level("dialog", "Ouvrir") is None)


def check_tables(window, words, what, labels):
    program, config, _ = window.tables()
    wait_for("the program-memory table", lambda: window.showing(program), WINDOW_LIMIT)
    started = time.monotonic()
    shown_program = window.table_rows(program)
    shown_config = window.table_rows(config)
    log(f"{what}: read {len(shown_program) + len(shown_config)} rows of the tables in "
        f"{time.monotonic() - started:.1f} s")
    problem = first_difference(shown_program, expected_rows(words, 0, PROGRAM_WORDS),
                               "program memory")
    if problem:
        raise Failure(f"{what}: {problem}")
    for address in CONFIG_CHECKED:
        row, column = divmod(address - CONFIG_BASE, 8)
        cell = shown_config[row][column + 1]
        if cell != f"{words.get(address, BLANK):04X}":
            raise Failure(f"{what}: configuration word {address:04X} shown {cell}, expected "
                          f"{words.get(address, BLANK):04X}")
    shown = window.shown_in_central()
    for label in labels:
        if ("label", label) not in shown:
            raise Failure(f"{what}: no label {label!r} on show ({shown})")
    log(f"{what}: the tables hold the sample's words")


def run_command(window, item, expected_text, screenshot):
    window.choose("Programmer", item)
    caption, texts, ok = window.message_box(COMMAND_LIMIT)
    window.screenshot(screenshot)
    # The first line: a second one may tell more (the data EEPROM that
    # "Tout" does not write).
    if expected_text not in [text.split("\n")[0] for text in texts]:
        raise Failure(f"after {item!r}: message box {caption!r} says {texts}, "
                      f"not {expected_text!r}")
    log(f"{item}: {caption} \"{expected_text}\"")
    window.close_message_box(ok)


def check_keys_and_enlarging(window):
    """Alt+F opens Fichier, through the X server's keys; the enlarged window
    gives the table more room."""
    bar = window.find(window.frame, "menu bar", depth=1)
    menu = window.find(bar, "menu item", "Fichier", depth=1)

    def fichier_open():
        try:
            popup = window.children(menu)[0]
            return any(window.showing(item) for item in window.children(popup))
        except (IndexError, window.GLib.Error):
            return False

    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Valdrix"],
                         env=window.session.env, capture_output=True, text=True,
                         timeout=60).stdout.split()
    if not ids:
        raise Failure("no X window named Valdrix")

    def press_alt_f():
        # No window manager gives the window the keyboard: it is given here.
        window.xdotool("windowfocus", "--sync", ids[-1])
        window.xdotool("key", "alt+f")

    persist("Alt+F", press_alt_f, fichier_open)
    window.screenshot("5-alt-f.png")
    persist("Escape", lambda: window.xdotool("key", "Escape", "Escape"),
            lambda: not fichier_open())
    log("keys: Alt+F opens Fichier")

    table = next(t for t in window.tables() if window.showing(t))
    coords = window.Atspi.CoordType.SCREEN
    before = table.get_extents(coords).height
    persist("the window enlarged",
            lambda: window.xdotool("windowsize", ids[-1], "479", "640"),
            lambda: table.get_extents(coords).height >= before + 150)
    window.screenshot("6-enlarged.png")
    log(f"enlarged: the table is {table.get_extents(coords).height} pixels high, "
        f"{before} at start")


def check_chip(session, words):
    def programmed():
        chip = read_dump(session.chip)
        wrong = [a for a in list(range(PROGRAM_WORDS)) + CONFIG_CHECKED
                 if chip.get(a) != words.get(a, BLANK)]
        return chip if not wrong else None

    try:
        wait_for("the simulated chip to hold the file", programmed, WINDOW_LIMIT)
    except Failure:
        chip = read_dump(session.chip)
        wrong = [a for a in list(range(PROGRAM_WORDS)) + CONFIG_CHECKED
                 if chip.get(a) != words.get(a, BLANK)]
        first = wrong[0]
        raise Failure(f"the simulated chip differs from the file at {len(wrong)} words, first "
                      f"{first:04X}: {chip.get(first, 0):04X} instead of "
                      f"{words.get(first, BLANK):04X}")
    log("the simulated chip holds the file")


def quit_program(window):
    window.choose("Fichier", "Quitter")
    program = window.session.program
    code = wait_for("Valdrix to end", lambda: program.poll() is not None, WINDOW_LIMIT)
    if program.returncode != 0:
        raise Failure(f"Valdrix ended with {program.returncode}")
    log("Fichier > Quitter: the program ended")
    return code


def run(args, work):
    session = Session(work, args.artifacts)
    try:
        session.start_x()
        session.start_bus()
        window = Window(session)
        port = session.start_simulator(args.simulator)
        session.start_program(args.program, port)
        try:
            window.attach()
            words = hex_words(args.sample)
            window.screenshot("0-start.png")
            check_start(window)
            open_sample(window, args.sample, args.sample.parent)
            check_tables(window, words, "Ouvrir", [f"Fichier {args.sample.name}"])
            window.screenshot("2-opened.png")
            run_command(window, "Tout", "Programmation réussie", "3-programmed.png")
            check_chip(session, words)
            run_command(window, "Lire", "Lecture complète", "4-read.png")
            check_tables(window, words, "Lire", ["RESULTAT DE LA LECTURE"])
            window.screenshot("valdrix.png")
            check_keys_and_enlarging(window)
            quit_program(window)
        except Exception:
            session.screenshot("failure.png")
            if window.app is not None:
                try:
                    log("\n".join(window.describe()))
                except Exception as error:  # the program may be gone
                    log(f"(no accessibility tree: {error})")
            raise
    finally:
        session.stop()
        for process in session.processes:
            text = process.log_path.read_text(errors="replace").strip()
            if text and process.returncode not in (0, None, -signal.SIGTERM):
                log(f"--- {process.log_path.name} (exit {process.returncode}):\n{text}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the valdrix program")
    parser.add_argument("--simulator", required=True, help="the valdrix-sim program")
    parser.add_argument("--sample", required=True, type=Path,
                        help="a sample HEX file, in the folder where the open dialog starts")
    parser.add_argument("--artifacts", required=True, type=Path,
                        help="folder for the screenshots")
    args = parser.parse_args()

    if shutil.which("Xvfb") is None:
        print("SKIPPED: Xvfb is not installed (Debian package xvfb): no real window to test.")
        return SKIPPED
    missing = [f"{tool} (package {package})" for tool, package in
               [("xdotool", "xdotool"), ("dbus-daemon", "dbus-daemon"),
                ("import", "imagemagick")] if shutil.which(tool) is None]
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi  # noqa: F401
    except (ImportError, ValueError):
        missing.append("AT-SPI for Python (packages python3-gi, gir1.2-atspi-2.0)")
    if missing:
        print("FAILED: missing " + ", ".join(missing) + "; scripts/install-deps.sh installs them.")
        return 1

    args.artifacts.mkdir(parents=True, exist_ok=True)
    become_subreaper()
    # Stopped by ctest or a CI cancel: end what was started all the same.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    with tempfile.TemporaryDirectory(prefix="valdrix-window-") as work:
        failure = None
        try:
            run(args, Path(work))
        except Failure as error:
            failure = error
        # Nothing of the test may outlive it: not one process started with
        # its folder for home and runtime directory.
        left = processes_of(work)
        if left:
            print("FAILED: processes of the test still running: " + "; ".join(left))
            return 1
        if failure is not None:
            print(f"FAILED: {failure}")
            return 1
    print(f"PASSED: Valdrix in a real window; screenshots in {args.artifacts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
