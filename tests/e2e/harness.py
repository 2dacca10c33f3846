"""Drives the real game under Xvfb the way a player would.

Each scenario gets a fresh copy of the output folder (the executable and
sound/), its own Xvfb on a free display, and the game started there with that
copy as its working folder. Keys are pressed with xdotool (keydown, a hold,
keyup); pictures are taken with the game's own screenshot key and read back
from the BMP files it writes. Every wait is a poll with a deadline.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time


class ScenarioFailed(Exception):
    pass


class ScenarioSkipped(Exception):
    """The case cannot run on this machine (a tool or a right is missing)."""


def wait_for(predicate, timeout, what, interval=0.02):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise ScenarioFailed("timed out after %.1fs waiting for %s" % (timeout, what))


def hold_for_shot(xdo, shots, what):
    """Holds F12 until a picture the game wrote appears in shots(), at least
    about 60 ms, and returns the new names. A fixed press can fall between
    two of the game's looks at the keys when a busy machine slows it down.
    Held, the game writes one picture per frame: one or a few."""
    before = set(shots())
    xdo("keydown", "F12")
    try:
        time.sleep(0.06)
        return wait_for(lambda: sorted(set(shots()) - before), 5, what)
    finally:
        xdo("keyup", "F12")
        time.sleep(0.06)  # up for a frame's time before the next press


class Xvfb:
    """An X server of our own; it picks a free display number itself and
    reports it (-displayfd) once it accepts connections. -noreset keeps it
    from resetting, and refusing new clients meanwhile, each time the last
    client (a game that just quit) disconnects."""

    def __init__(self, size="1024x768x24"):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", size,
                                      "-nolisten", "tcp"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.close()
            raise ScenarioFailed("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()


# The smallest window the game lets a window manager make (its size hints).
MIN_WINDOW = (320, 240)


class Desktop:
    """An X server of the given size with a window manager (Debian's openbox)
    and, when given, monitors declared with xrandr --setmonitor: a list of
    (name, x, y, width, height), the first taking the server's one output."""

    def __init__(self, size, monitors=(), manager=True):
        if manager and shutil.which("openbox") is None:
            raise ScenarioSkipped("openbox is not installed")
        if monitors and shutil.which("xrandr") is None:
            raise ScenarioSkipped("xrandr is not installed (Debian package x11-xserver-utils)")
        self.x = Xvfb(size="%dx%dx24" % tuple(size))
        self.display = self.x.display
        self.wm = None
        self.ready_dir = None
        try:
            env = dict(os.environ, DISPLAY=self.display)
            for i, (name, x, y, w, h) in enumerate(monitors):
                subprocess.run(["xrandr", "--setmonitor", name, "%d/%dx%d/%d+%d+%d" % (w, w // 4, h, h // 4, x, y),
                                "screen" if i == 0 else "none"], env=env, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if manager:
                # openbox names itself on the root early in its start-up, before
                # it handles a map request; a window mapped in that gap waits
                # for some later event to be managed. Its --startup command runs
                # once it is ready, as its own session script relies on.
                self.ready_dir = tempfile.mkdtemp(prefix="quarvex-wm-")
                ready = os.path.join(self.ready_dir, "ready")
                self.wm = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + ready], env=env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                wait_for(lambda: os.path.exists(ready) or self.wm.poll() is not None, 10, "openbox ready")
                if self.wm.poll() is not None:
                    raise ScenarioFailed("openbox exited with status %d" % self.wm.returncode)
        except BaseException:
            self.close()
            raise

    def close(self):
        if self.wm and self.wm.poll() is None:
            self.wm.terminate()
            self.wm.wait(10)
        if self.ready_dir:
            shutil.rmtree(self.ready_dir, ignore_errors=True)
        self.x.close()


CLOSE = """
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
protocols, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
w.send_event(event, event_mask=X.NoEventMask)
d.flush()
"""

# Ten games of city 99: no game a test plays makes this table.
FULL_HALL = "Quarvex hall of fame\t1\n" + "".join(
    "BEST%d\t99\t9\t1\t2026-01-%02dT12:00:00Z\t\n" % (i, i + 1) for i in range(10))


class Game:
    """The game in a fresh copy of the output folder."""

    def __init__(self, out_dir, state=None, sound=True, display=None, keep=False, user=None, hall=FULL_HALL):
        """hall: the text of hall.txt, or None for none. By default it is full
        of better games than any a test plays, so that a game ends as it
        always has, straight back to the title; the hall's own cases start
        with an empty one."""
        self.dir = tempfile.mkdtemp(prefix="quarvex-e2e-")
        shutil.copy2(os.path.join(out_dir, "quarvex"), self.dir)
        if sound and os.path.isdir(os.path.join(out_dir, "sound")):
            shutil.copytree(os.path.join(out_dir, "sound"), os.path.join(self.dir, "sound"))
        if state is not None:
            with open(self.state_path, "wb") as f:
                f.write(bytes(state))
        if hall is not None:
            with open(os.path.join(self.dir, "hall.txt"), "w") as f:
                f.write(hall)
        self.display = display
        self.keep = keep
        self.user = user  # a uid to run as (root can run the game as somebody else)
        self.other_windows = []  # windows of other copies already running on the display
        if user is not None:
            os.chmod(self.dir, 0o777)
        self.proc = None
        self.window = None
        self.stderr_path = os.path.join(self.dir, "stderr.txt")

    @property
    def state_path(self):
        return os.path.join(self.dir, "state.dat")

    def env(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        if self.display:
            env["DISPLAY"] = self.display
        return env

    def start(self, find_window=True, command=None, stderr=None, env=None):
        """Starts the game; stderr, when given, is a descriptor to use instead
        of the file stderr.txt; env adds variables (or, as None, takes them away)."""
        self.stderr = open(self.stderr_path, "wb")
        self.started = time.monotonic()
        command = command or ["./quarvex"]
        if self.user is not None:
            command = ["setpriv", "--reuid=%d" % self.user, "--regid=%d" % self.user, "--clear-groups"] + command
        environment = self.env()
        for name, value in (env or {}).items():  # None takes a variable away
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.proc = subprocess.Popen(command, cwd=self.dir, env=environment,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=self.stderr if stderr is None else stderr)
        if find_window:
            self.window = wait_for(self._find_window, 15, "the game's window")
            self.focus()
        return self

    def wait_drawn(self, timeout=5):
        """Until the window shows the game's picture: the game runs and reads
        its keys. Under a window manager the window can be found, and even
        have the focus, a moment before all of it is viewable, when X refuses
        to read it (BadMatch): that is no picture yet."""
        from Xlib.error import BadMatch
        seen = []  # what each look found, kept for the message should it never come

        def drawn():
            try:
                picture = self.window_picture()
                # The game's picture is mostly black; a window manager can
                # fill the window with its frame's colour before that.
                state = "black" if not picture.lit() else "lit" if picture.mostly_black() else "filled"
                look = "%dx%d %s" % (picture.width, picture.height, state)
            except BadMatch:
                look = "not viewable"
            if not seen or seen[-1][1] != look:
                seen.append((time.monotonic() - self.started, look))
            return look.endswith(" lit")
        try:
            wait_for(drawn, timeout, "the first picture in the window", interval=0.05)
        except ScenarioFailed as failure:
            running = "running" if self.proc.poll() is None else "exited with status %s" % self.proc.returncode
            raise ScenarioFailed("%s; the window, by seconds since the start: %s; the game %s; its stderr: %r"
                                 % (failure, ", ".join("%.2f %s" % s for s in seen), running,
                                    self.stderr_text()[-2000:])) from None

    def wait_title_page(self, timeout=15):
        """Until the window shows the title's page whole: its prompts at the
        top and its emblem at the bottom (the name rises in from below at
        first, one line of light)."""
        def spanning():
            p = self.window_picture()
            b = p.bounds()
            return b and b[2] - b[0] > p.width * 0.45 and b[3] - b[1] > p.height * 0.6
        wait_for(spanning, timeout, "the title's page", interval=0.1)

    def hold_until(self, name, predicate, timeout, what):
        """Holds a key down until the window shows what predicate(picture)
        accepts: the game has surely taken the key, however slow it runs."""
        self.xdo("keydown", name)
        try:
            wait_for(lambda: predicate(self.window_picture()), timeout, what, interval=0.03)
        finally:
            self.xdo("keyup", name)

    def window_picture(self):
        """What the window shows right now, read from the X server; no file is written."""
        return WindowPicture(self.display, self.window)

    def after_mode_change(self, full_screen, what):
        """Waits for a mode change to take effect: in full screen the game
        holds the keyboard, in a window it does not; then the window (made
        anew, perhaps under the same id) gets the keys."""
        wait_for(lambda: self.full_screen() == full_screen, 5, what, interval=0.05)
        self.window = wait_for(self._find_window, 5, "the window after the mode change")
        self.focus()

    def _find_window(self):
        if self.proc.poll() is not None:
            raise ScenarioFailed("the game exited early with status %s: %s"
                                 % (self.proc.returncode, self.stderr_text()))
        r = subprocess.run(["xdotool", "search", "--name", "^Quarvex$"], env=self.env(),
                           capture_output=True, text=True)
        ids = [i for i in r.stdout.split() if i not in self.other_windows]
        return ids[0] if ids else None

    def xdo(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env(), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def focus(self):
        """Gives the window the keyboard, and fails the case when it cannot: a
        window can be found a moment before it is mapped, so this tries for a
        while, until the server reports the focus on it."""
        def focused():
            self.try_xdo("windowraise", self.window)  # as a window manager would: its picture can be read
            self.try_xdo("windowfocus", self.window)
            r = subprocess.run(["xdotool", "getwindowfocus"], env=self.env(), capture_output=True, text=True)
            return r.stdout.strip() == str(self.window) or self.full_screen()
        wait_for(focused, 3, "the keyboard focus on the game's window %s" % self.window, interval=0.05)

    def full_screen(self):
        """Whether the game shows its full-screen window: the library maps a
        window of its own over everything (override-redirect, no name), and
        holds the keyboard while it does. Looked at without touching the
        keyboard, which a grab of ours would take from the game."""
        from Xlib import X, display
        d = display.Display(self.display)
        try:
            for child in d.screen().root.query_tree().children:
                try:
                    a = child.get_attributes()
                except Exception:  # gone meanwhile
                    continue
                if a.map_state != X.IsViewable or not a.override_redirect:
                    continue
                # A window manager keeps small override windows of its own
                # (openbox's 1 x 1 check window): only one of the game's
                # smallest size or more can be its full screen.
                g = child.get_geometry()
                if g.width >= MIN_WINDOW[0] and g.height >= MIN_WINDOW[1]:
                    return True
            return False
        finally:
            d.close()

    def try_xdo(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def press(self, name, hold=0.07):
        """A key as a person presses it: down, held at least 60 ms, up, and
        not pressed again for as long (the game reads the keys once a frame,
        and a key released and pressed within one frame is never seen up)."""
        self.xdo("keydown", name)
        time.sleep(hold)
        self.xdo("keyup", name)
        time.sleep(0.06)

    def close_window(self):
        """The window manager's close button: WM_DELETE_WINDOW sent to the window."""
        subprocess.run([sys.executable, "-c", CLOSE, self.window], env=self.env(), check=True)

    def kill_client(self):
        """What xkill does: the X server drops the game's connection."""
        self.xdo("windowkill", self.window)

    def shots(self):
        return sorted(f for f in os.listdir(self.dir) if f.startswith("shot") and f.endswith(".bmp"))

    def screenshot(self):
        """Returns the newest picture the game wrote for F12 (see hold_for_shot)."""
        new = hold_for_shot(self.xdo, self.shots, "a screenshot")
        path = os.path.join(self.dir, new[-1])
        wait_for(lambda: Bmp.complete(path), 5, "the screenshot to be written")
        return Bmp(path)

    def window_lit(self):
        """What the window itself shows (not the game's screenshot): a set of
        (x, y) of every pixel that is not black, read from the X server."""
        from Xlib import X, display  # Debian's python3-xlib
        d = display.Display(self.display)
        try:
            w = d.create_resource_object("window", int(self.window))
            g = w.get_geometry()
            raw = w.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
        finally:
            d.close()
        bpp = len(raw) // (g.width * g.height)
        lit = set()
        for i in range(0, len(raw), bpp):
            if raw[i] or raw[i + 1] or raw[i + 2]:
                p = i // bpp
                lit.add((p % g.width, p // g.width))
        return lit

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise ScenarioFailed("the game did not exit within %ss" % timeout)

    def stderr_text(self):
        try:
            with open(self.stderr_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def read_state(self):
        with open(self.state_path, "rb") as f:
            return f.read()

    def close(self, passed):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        if passed and not self.keep:
            shutil.rmtree(self.dir, ignore_errors=True)
        else:
            print("    pictures and files kept in %s" % self.dir)


class WindowPicture:
    """A window's pixels as the X server holds them, classed by the game's
    four colour ramps (white is grey, the others pure red, green or blue)."""

    def __init__(self, display_name, window):
        from Xlib import X, display  # Debian's python3-xlib
        d = display.Display(display_name)
        try:
            w = d.create_resource_object("window", int(window))
            g = w.get_geometry()
            self.width, self.height = g.width, g.height
            # Read in strips: python-xlib assembles one large reply so slowly
            # (a 3840 x 1080 screen took 10 to 28 s on a busy machine) that a
            # wait would see the picture of long ago.
            rows = max(1, (1 << 20) // (4 * g.width))
            raw = b"".join(w.get_image(0, y, g.width, min(rows, g.height - y), X.ZPixmap, 0xFFFFFFFF).data
                           for y in range(0, g.height, rows))
        finally:
            d.close()
        self.bpp = len(raw) // (self.width * self.height)
        self.raw = raw

    def _class(self, i):
        b, g, r = self.raw[i], self.raw[i + 1], self.raw[i + 2]
        if not (r or g or b):
            return None
        if r == g == b:
            return 0
        if g == 0 and b == 0:
            return 64
        if r == 0 and b == 0:
            return 128
        if r == 0 and g == 0:
            return 192
        return -1

    def count(self, colour, x0=0, y0=0, x1=None, y1=None):
        x1 = self.width - 1 if x1 is None else min(x1, self.width - 1)
        y1 = self.height - 1 if y1 is None else min(y1, self.height - 1)
        n = 0
        for y in range(max(0, y0), y1 + 1):
            base = y * self.width * self.bpp
            for x in range(max(0, x0), x1 + 1):
                if self._class(base + x * self.bpp) == colour:
                    n += 1
        return n

    def bounds(self):
        """(x0, y0, x1, y1) of the lit pixels, or None when the window is black."""
        stride = self.width * self.bpp
        x0 = y0 = None
        x1 = y1 = -1
        for y in range(self.height):
            row = self.raw[y * stride:(y + 1) * stride]
            for c in range(3):
                channel = row[c::self.bpp][:self.width]
                rest = channel.lstrip(b"\0")
                if not rest:
                    continue
                first = len(channel) - len(rest)
                last = len(channel.rstrip(b"\0")) - 1
                x0 = first if x0 is None else min(x0, first)
                x1 = max(x1, last)
                y0 = y if y0 is None else y0
                y1 = y
        return None if x0 is None else (x0, y0, x1, y1)

    def mostly_black(self):
        """Whether most of the window is black, as the game's pictures are."""
        return self.raw.count(0) > len(self.raw) * 0.6

    def lit(self):
        """Whether any pixel is lit: a non-zero byte that is not padding."""
        nonzero = len(self.raw) - self.raw.count(0)
        padding = self.raw[3::4] if self.bpp == 4 else b""
        return nonzero > len(padding) - padding.count(0)


class Bmp:
    """An 8-bit BMP as the game saves it: size, palette and pixel bytes."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] != b"BM":
            raise ScenarioFailed("%s is not a BMP" % path)
        offset, = struct.unpack_from("<I", data, 10)
        self.width, height, _, self.bits = struct.unpack_from("<iiHH", data, 18)
        self.height = abs(height)
        palette_at = 14 + struct.unpack_from("<I", data, 14)[0]
        self.palette = [tuple(data[palette_at + 4 * i + 2 - k] for k in range(3)) for i in range(256)]
        stride = (self.width + 3) & ~3
        self.rows = []
        for y in range(self.height):
            row_index = self.height - 1 - y if height > 0 else y
            start = offset + row_index * stride
            self.rows.append(data[start:start + self.width])

    @staticmethod
    def complete(path):
        try:
            with open(path, "rb") as f:
                head = f.read(6)
            return len(head) == 6 and os.path.getsize(path) >= struct.unpack_from("<I", head, 2)[0]
        except OSError:
            return False

    def count(self, colour, x0=0, y0=0, x1=None, y1=None):
        """Lit pixels of one colour ramp (0 white, 64 red, 128 green, 192 blue) in a box."""
        x1 = self.width - 1 if x1 is None else x1
        y1 = self.height - 1 if y1 is None else y1
        n = 0
        for y in range(max(0, y0), min(self.height - 1, y1) + 1):
            row = self.rows[y]
            for x in range(max(0, x0), min(self.width - 1, x1) + 1):
                p = row[x]
                if p & 63 and (p & 0xC0) == colour:
                    n += 1
        return n

    def lit(self):
        return sum(1 for row in self.rows for p in row if p & 63)

    def describe(self):
        names = {0: "white", 64: "red", 128: "green", 192: "blue"}
        parts = []
        for c, name in names.items():
            parts.append("%s %d" % (name, self.count(c)))
        return "%dx%d %d-bit, lit: %s" % (self.width, self.height, self.bits, ", ".join(parts))


WHITE, RED, GREEN, BLUE = 0, 64, 128, 192


def city_banner(picture, scale=1.0):
    """The banner that opens a city: white text, small, in the middle, and
    nothing else on the screen (scale: the picture's size over 640 x 480)."""
    b = picture.bounds()
    return (b is not None and 200 * scale <= b[0] and b[2] <= 440 * scale and 180 * scale <= b[1]
            and b[3] <= 300 * scale and picture.count(WHITE, *b) > 30)


def into_a_game(game):
    """Space on the title, held until city 1 has begun."""
    game.wait_drawn()
    game.hold_until("space", city_banner, 5, "the banner of city 1")


def with_game(out_dir, display, body, **kw):
    """Runs body(game) on a fresh copy of the game; its files are kept when it fails."""
    game = Game(out_dir, display=display, **kw)
    ok = False
    try:
        body(game)
        ok = True
    finally:
        game.close(ok)


def with_xvfb(fn):
    """Makes fn(out_dir, display) a scenario run on an X server of its own."""
    def scenario(out_dir):
        x = Xvfb()
        try:
            fn(out_dir, x.display)
        finally:
            x.close()
    scenario.__name__ = fn.__name__
    return scenario


def run(scenarios, out_dir, only=None):
    """Runs each scenario function(out_dir), or only the one named, and prints
    a CTest-friendly summary. Exit status: 1 when any failed, 77 (CTest's
    skip code here) when every one run was skipped, else 0."""
    if only is not None:
        scenarios = [s for s in scenarios if s.__name__ == only]
        if not scenarios:
            print("no case named %s" % only)
            return 1
    failed = skipped = 0
    for scenario in scenarios:
        name = scenario.__name__
        started = time.monotonic()
        try:
            scenario(out_dir)
            print("PASS %s (%.1fs)" % (name, time.monotonic() - started))
        except ScenarioSkipped as e:
            skipped += 1
            print("SKIP %s: %s" % (name, e))
        except Exception as e:  # a failed scenario says what it saw and goes on
            failed += 1
            print("FAIL %s: %s" % (name, e))
        sys.stdout.flush()
    print("%d passed, %d failed, %d skipped" % (len(scenarios) - failed - skipped, failed, skipped))
    if failed:
        return 1
    return 77 if skipped == len(scenarios) else 0


def main(scenarios):
    """The command line of every end-to-end script: 'SCRIPT --list' names its
    cases, one a line (CTest makes a test of each); 'SCRIPT ARG [CASE]' runs
    them all, or the one named."""
    if sys.argv[1:] == ["--list"]:
        for scenario in scenarios:
            print(scenario.__name__)
        return 0
    return run(scenarios, sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
