"""The real binary where things go wrong around it: a record it cannot read,
the X server dying or dropping it, two copies in one folder, stderr closed,
signals at any moment, FIFOs and huge files where files should be, links that
lead elsewhere, awkward screenshot names and folders, the window closed in
the middle of a game, and a library configuration naming a driver that does
not exist. Each case keeps the record, does not hang and does not crash; the
intermittent ones run several times. When the game is built with the
sanitizers, any report in its stderr fails the case."""
import contextlib
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

from harness import (Game, ScenarioFailed, ScenarioSkipped, Xvfb, city_banner, into_a_game, main, wait_for, with_game,
                     with_xvfb)

ZERO = bytes([0, 0, 0, 0, 0])      # record 0: the first city of a game raises it
AFTER_CITY_1 = bytes([0, 1, 0, 0, 0])
RECORD_5 = bytes([0, 5, 0, 0, 0])
NOBODY = 65534


def check(condition, what):
    if not condition:
        raise ScenarioFailed(what)


def clean_stderr(game):
    text = game.stderr_text()
    for report in ("AddressSanitizer", "LeakSanitizer", "runtime error:", "Segmentation fault"):
        check(report not in text, "a sanitizer or crash report: %s" % text[-2000:])


def finish(game, expected_status=0, timeout=10):
    status = game.wait_exit(timeout)
    check(status == expected_status, "exit status %s, not %s: %s" % (status, expected_status, game.stderr_text()))
    clean_stderr(game)


def quit_with_escape(game):
    game.press("Escape")
    finish(game)


def state_is(game, expected, what):
    state = game.read_state()
    check(state == expected, "%s: state.dat is %s, not %s" % (what, state.hex(), expected.hex()))


@with_xvfb
def an_unreadable_record_is_kept(out_dir, display):
    # Root reads anything, so root plays as nobody; others take the right away from themselves.
    user = NOBODY if os.geteuid() == 0 else None

    def body(game):
        os.chmod(game.state_path, 0o200)
        game.start()
        into_a_game(game)
        game.press("Escape")
        quit_with_escape(game)
        os.chmod(game.state_path, 0o600)
        state_is(game, RECORD_5, "after a run that could not read it")
        check("not saved" in game.stderr_text(), "no word on stderr: %r" % game.stderr_text())
    with_game(out_dir, display, body, state=RECORD_5, user=user)


def the_display_lost(out_dir):
    """The server killed, or the game's connection dropped as xkill does, in the
    middle of a game: the city reached is saved and the game ends with status 1."""
    for attempt in range(6):
        server = Xvfb()
        try:
            def body(game):
                game.start()
                into_a_game(game)
                if attempt % 2:
                    game.kill_client()
                else:
                    server.proc.kill()
                finish(game, expected_status=1)
                check("connection to the display was lost" in game.stderr_text(), "no message")
                state_is(game, AFTER_CITY_1, "attempt %d" % attempt)
            with_game(out_dir, server.display, body, state=ZERO)
        finally:
            server.close()


def the_settings_survive_a_lost_display(out_dir):
    """The window made bigger with F3, then the display lost in the middle of
    a game: the settings are saved with the record, as on every way out."""
    server = Xvfb("1920x1080x24")
    try:
        def body(game):
            game.start()
            game.wait_drawn()
            game.press("F3")
            def bigger():
                from Xlib import display as xdisplay
                d = xdisplay.Display(server.display)
                try:
                    game.window = game._find_window()
                    if not game.window:
                        return False
                    g = d.create_resource_object("window", int(game.window)).get_geometry()
                    return (g.width, g.height) == (960, 720)
                finally:
                    d.close()
            wait_for(bigger, 5, "the window at 960 x 720")
            game.focus()
            game.wait_drawn()
            game.hold_until("space", lambda picture: city_banner(picture, 1.5), 5, "the banner of city 1")
            server.proc.kill()
            finish(game, expected_status=1)
            state_is(game, AFTER_CITY_1, "the record")
            with open(os.path.join(game.dir, "quarvex.cfg")) as f:
                text = f.read()
            check("window_step = 1" in text, "quarvex.cfg is %r" % text)
        with_game(out_dir, server.display, body, state=ZERO)
    finally:
        server.close()


def a_window_destroyed_by_another_program(out_dir):
    """Another program destroys the game's window after F3 made it bigger:
    the X server refuses the library's next request on it, and the game
    saves the settings and ends with status 1 and a message, as a lost
    display does (Xlib's own handler would end it unsaved)."""
    from Xlib import display as xdisplay
    server = Xvfb("1920x1080x24")
    try:
        def body(game):
            game.start()
            game.wait_drawn()
            game.press("F3")
            game.after_mode_change(False, "the window again after F3")
            game.wait_drawn()
            d = xdisplay.Display(server.display)
            try:
                d.create_resource_object("window", int(game.window)).destroy()
                d.sync()
            finally:
                d.close()
            status = game.wait_exit(10)
            check(status == 1, "exit status %s, not 1: %s" % (status, game.stderr_text()))
            check("the X server refused request" in game.stderr_text() and "saving and quitting" in
                  game.stderr_text(), "no message: %r" % game.stderr_text())
            with open(os.path.join(game.dir, "quarvex.cfg")) as f:
                text = f.read()
            check("window_step = 1" in text, "quarvex.cfg is %r" % text)
        with_game(out_dir, server.display, body, state=ZERO)
    finally:
        server.close()


@with_xvfb
def two_copies_never_lower_the_record(out_dir, display):
    def body(first):
        for attempt in range(3):
            with open(first.state_path, "wb") as f:
                f.write(ZERO)
            first.other_windows = []  # window numbers of quit copies are given out again
            first.start()
            second = Game(out_dir, display=display)
            second.dir, second.stderr_path = first.dir, os.path.join(first.dir, "stderr2.txt")
            second.other_windows = [first.window]
            second.start()
            first.other_windows = [second.window]
            first.focus()
            into_a_game(first)                  # city 1 in the first copy
            first.press("Escape")               # back to its title: the record is 1
            quit_with_escape(first)
            second.focus()
            quit_with_escape(second)            # the second copy quits later, with its older record
            state_is(first, AFTER_CITY_1, "attempt %d" % attempt)
    with_game(out_dir, display, body)


@with_xvfb
def stderr_closed(out_dir, display):
    def body(game):
        game.start(command=["sh", "-c", "exec ./quarvex 2>&-"])
        wait_for(lambda: game.screenshot().lit() > 0, 5, "the title to be drawn", interval=0.1)
        quit_with_escape(game)
    with_game(out_dir, display, body)


QUIT_SIGNAL_BITS = ((1 << (signal.SIGHUP - 1)) | (1 << (signal.SIGINT - 1)) | (1 << (signal.SIGTERM - 1))
                    | (1 << (signal.SIGQUIT - 1)))


def guarding_quit_signals(pid):
    """Whether the main thread holds TERM, INT and HUP back or catches them."""
    try:
        with open("/proc/%d/status" % pid) as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
    except OSError:
        return False
    return any(int(fields.get(k, "0").strip(), 16) & QUIT_SIGNAL_BITS == QUIT_SIGNAL_BITS
               for k in ("SigBlk", "SigCgt"))


@with_xvfb
def signals_end_it_like_the_close_button(out_dir, display):
    def body(game):
        for attempt, sig in enumerate([signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT] * 2):
            with open(game.state_path, "wb") as f:
                f.write(ZERO)
            game.start()
            into_a_game(game)
            game.proc.send_signal(sig)
            finish(game)
            state_is(game, AFTER_CITY_1, "after %s" % signal.Signals(sig).name)
        rng = random.Random(1216)
        for attempt in range(8):  # during start-up
            with open(game.state_path, "wb") as f:
                f.write(RECORD_5)
            game.start(find_window=False)
            # From the moment the program guards them (before that, as for any
            # program, the signals' default action applies), at random.
            wait_for(lambda: guarding_quit_signals(game.proc.pid), 10, "the game to guard its signals", 0.001)
            time.sleep(rng.uniform(0.0, 0.3))
            game.proc.send_signal([signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT][attempt % 4])
            finish(game)
            state_is(game, RECORD_5, "a signal during start-up, attempt %d" % attempt)
    with_game(out_dir, display, body)


@with_xvfb
def fifos_do_not_hang_it(out_dir, display):
    for name in ("state.dat", "sound/start.wav"):
        def body(game):
            if os.path.exists(os.path.join(game.dir, name)):
                os.remove(os.path.join(game.dir, name))
            os.mkfifo(os.path.join(game.dir, name))
            game.start()
            quit_with_escape(game)
            check(not os.path.isfile(os.path.join(game.dir, name)), "%s was replaced" % name)
        with_game(out_dir, display, body)


@with_xvfb
def a_huge_sample_is_skipped(out_dir, display):
    def body(game):
        with open(os.path.join(game.dir, "sound", "bonus.wav"), "r+b") as f:
            f.truncate(2 << 30)  # 2 GiB, sparse
        started = time.monotonic()
        game.start()
        wait_for(lambda: game.screenshot().lit() > 0, 5, "the title to be drawn", interval=0.1)
        check(time.monotonic() - started < 6, "start-up took %.1fs" % (time.monotonic() - started))
        into_a_game(game)
        game.press("Escape")
        quit_with_escape(game)
    with_game(out_dir, display, body)


@contextlib.contextmanager
def a_file_elsewhere(name, data):
    """A folder outside the game's holding one file: (folder, file). Removed afterwards."""
    elsewhere = tempfile.mkdtemp(prefix="quarvex-elsewhere-")
    try:
        path = os.path.join(elsewhere, name)
        with open(path, "wb") as f:
            f.write(data)
        yield elsewhere, path
    finally:
        shutil.rmtree(elsewhere, ignore_errors=True)


def link_the_record_to(game, target):
    os.remove(game.state_path)
    os.symlink(target, game.state_path)


@with_xvfb
def links_lead_no_write_astray(out_dir, display):
    with a_file_elsewhere("record.dat", ZERO) as (elsewhere, record):
        def body(game):
            link_the_record_to(game, record)
            os.symlink(os.path.join(elsewhere, "victim"), game.state_path + ".tmp")
            os.symlink(os.path.join(elsewhere, "stolen.bmp"), os.path.join(game.dir, "shot0000.bmp"))
            game.start()
            game.screenshot()
            check(os.path.isfile(os.path.join(game.dir, "shot0001.bmp")), "the shot took the next free name")
            into_a_game(game)
            game.press("Escape")
            quit_with_escape(game)
            check(os.path.islink(game.state_path), "state.dat is still a link")
            with open(record, "rb") as f:
                check(f.read() == AFTER_CITY_1, "the record it links to was updated")
            for name in ("victim", "stolen.bmp"):
                check(not os.path.exists(os.path.join(elsewhere, name)), "%s was written elsewhere" % name)
        with_game(out_dir, display, body, state=ZERO)


@with_xvfb
def awkward_screenshot_folders(out_dir, display):
    def directory_in_the_way(game):
        os.mkdir(os.path.join(game.dir, "shot0000.bmp"))
        game.start()
        game.screenshot()
        check(os.path.isfile(os.path.join(game.dir, "shot0001.bmp")), "the shot went to shot0001.bmp")
        quit_with_escape(game)
    with_game(out_dir, display, directory_in_the_way)

    def a_long_folder_path(game):
        deep = game.dir
        while len(deep) < 600:
            deep = os.path.join(deep, "a-rather-long-folder-name-for-a-game")
        os.makedirs(deep)
        for name in ("quarvex", "sound"):
            shutil.move(os.path.join(game.dir, name), os.path.join(deep, name))
        top = game.dir
        game.dir, game.stderr_path = deep, os.path.join(top, "stderr.txt")
        try:
            game.start()
            game.screenshot()
            check(os.path.isfile(os.path.join(deep, "shot0000.bmp")), "the shot is beside the game")
            check(not [f for f in os.listdir(os.path.dirname(deep)) if f.startswith("shot")], "a shot in the parent")
            quit_with_escape(game)
        finally:
            game.dir = top
    with_game(out_dir, display, a_long_folder_path)


@with_xvfb
def a_full_disk(out_dir, display):
    """Screenshots and the save on a disk with no room left: one message for
    a held F12, no partial files, Escape still answered at once, and the old
    record kept. Needs a small file system of its own (tmpfs, as root)."""
    def body(game):
        full = os.path.join(game.dir, "full")
        os.mkdir(full)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=32m", "tmpfs", full],
                          stderr=subprocess.DEVNULL).returncode != 0:
            raise ScenarioSkipped("cannot mount a small file system here (needs root)")
        try:
            for name in ("quarvex", "sound", "state.dat"):
                source = os.path.join(game.dir, name)
                (shutil.copytree if os.path.isdir(source) else shutil.copy2)(source, os.path.join(full, name))
            # Every byte left taken; unbuffered, so that nothing is left to
            # flush (and fail) when the file is closed.
            with open(os.path.join(full, "filler"), "wb", buffering=0) as f:
                try:
                    while f.write(b"\0" * 65536):
                        pass
                except OSError:
                    pass
            top = game.dir
            game.dir, game.stderr_path = full, os.path.join(top, "stderr.txt")
            try:
                game.start()
                game.xdo("keydown", "F12")
                time.sleep(1.0)
                game.xdo("keyup", "F12")
                game.press("Escape")
                finish(game, timeout=5)
                text = game.stderr_text()
                check(text.count("could not save the screenshot") == 1, "one message for the held key: %r" % text)
                left = [f for f in os.listdir(full)
                        if f.startswith(("shot", ".quarvex")) and f != ".quarvex-state.lock"]
                check(not left, "partial files left: %s" % left)
                state_is(game, RECORD_5, "the old record")
            finally:
                game.dir = top
        finally:
            subprocess.run(["umount", "-l", full])
    with_game(out_dir, display, body, state=RECORD_5)


@with_xvfb
def closing_the_window_in_a_game_keeps_the_city(out_dir, display):
    def body(game):
        game.start()
        into_a_game(game)
        game.close_window()
        finish(game)
        state_is(game, AFTER_CITY_1, "after the close button during city 1")
    with_game(out_dir, display, body, state=ZERO)


@with_xvfb
def a_record_is_kept_the_moment_it_is_reached(out_dir, display):
    """City 1 raises a record of 0 to 1, and state.dat says so while the
    game goes on; killed outright after that (SIGKILL: no shut-down, no
    save), the game has lost nothing."""
    def body(game):
        game.start()
        into_a_game(game)
        wait_for(lambda: game.read_state() == AFTER_CITY_1, 10, "state.dat to hold the record of city 1")
        game.proc.send_signal(signal.SIGKILL)
        game.wait_exit(10)
        state_is(game, AFTER_CITY_1, "after SIGKILL in city 1")
    with_game(out_dir, display, body, state=ZERO)


@with_xvfb
def the_assists_are_kept_the_moment_they_are_chosen(out_dir, display):
    """A on the title turns the assists on, and quarvex.cfg says so while
    the game goes on, as every option does; killed outright after that,
    the choice is not lost."""
    def body(game):
        game.start()
        game.wait_drawn()
        cfg = os.path.join(game.dir, "quarvex.cfg")
        def saved():
            try:
                with open(cfg) as f:
                    return "assists = 1" in f.read()
            except OSError:
                return False
        game.press("a")
        wait_for(saved, 10, "quarvex.cfg to hold the assists")
        game.proc.send_signal(signal.SIGKILL)
        game.wait_exit(10)
        check(saved(), "the assists after SIGKILL")
    with_game(out_dir, display, body)


@with_xvfb
def a_bad_system_driver_is_named_as_such(out_dir, display):
    for driver in ("BOGU", "NONE"):  # one the library does not know; its own driver without a display
        def body(game):
            with open(os.path.join(game.dir, "allegro.cfg"), "w") as f:
                f.write("[system]\nsystem = %s\n" % driver)
            game.start(find_window=False)
            finish(game, expected_status=1)  # it could not start: a failure, after its message
            text = game.stderr_text()
            check("cannot start" in text and "allegro.cfg" in text, "%s: no such message: %r" % (driver, text))
            check("no X display" not in text, "%s: blamed the display, which is fine: %r" % (driver, text))
            state_is(game, RECORD_5, "nothing changed")
        with_game(out_dir, display, body, state=RECORD_5)


@with_xvfb
def no_bus_daemon_outlives_the_game(out_dir, display):
    """With no session bus at all, the pads' library would launch one (with
    dbus-launch) that outlives the game: none is started."""
    if not shutil.which("dbus-launch"):
        raise ScenarioSkipped("no dbus-launch here, so nothing could start a bus (Debian's dbus-x11)")
    runtime = tempfile.mkdtemp(prefix="quarvex-runtime-")
    before = dbus_daemons()

    def body(game):
        game.start(env={"DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": runtime})
        game.wait_drawn(timeout=5)
        quit_with_escape(game)
        time.sleep(0.5)
        started = dbus_daemons() - before
        for pid in started:
            with contextlib.suppress(OSError):
                os.kill(pid, signal.SIGTERM)
        check(not started, "%d bus daemons outlived the game" % len(started))
    try:
        with_game(out_dir, display, body)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


@with_xvfb
def no_display_mode_at_all_is_a_failed_run(out_dir, display):
    """A display is there, but the library can set no mode on it at all: the
    game says so and ends with status 1, and the record is kept."""
    shim = os.environ.get("QUARVEX_FAIL_MODE")
    if not shim or not os.path.isfile(shim):
        raise ScenarioSkipped("the mode-failing library was not built (QUARVEX_FAIL_MODE)")

    def body(game):
        # Without xmessage on the path the library's message goes to stderr,
        # instead of a box that waits for a click.
        game.start(find_window=False, env={"LD_PRELOAD": shim, "PATH": os.path.join(game.dir, "no-such-folder")})
        finish(game, expected_status=1)  # the library's own message went to its standard output
        state_is(game, RECORD_5, "the record")
    with_game(out_dir, display, body, state=RECORD_5)


@with_xvfb
def a_broken_pipe_on_stderr_is_not_fatal(out_dir, display):
    """stderr a pipe whose reader has gone: every message the game (or the
    sound library) writes fails, and the game plays on and saves. A record
    that is a folder makes it say something at start and at exit."""
    def body(game):
        os.mkdir(game.state_path)
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            game.start(stderr=write_end)
        finally:
            os.close(write_end)
        into_a_game(game)
        game.press("Escape")
        quit_with_escape(game)
        check(os.path.isdir(game.state_path), "the folder named state.dat is left alone")
    with_game(out_dir, display, body)


@with_xvfb
def a_linked_file_larger_than_a_record_is_left_alone(out_dir, display):
    """state.dat a link to somebody's notes: they are never replaced by a record."""
    text = (b"Shopping: bread, milk, eggs. " * 64)[:1800]
    with a_file_elsewhere("notes.txt", text) as (_, notes):
        def body(game):
            link_the_record_to(game, notes)
            game.start()
            into_a_game(game)
            game.press("Escape")
            quit_with_escape(game)
            with open(notes, "rb") as f:
                check(f.read() == text, "the notes were changed")
            check(os.path.islink(game.state_path), "state.dat is still the link")
            check("1800 bytes" in game.stderr_text(), "no word why it was not saved: %r" % game.stderr_text())
        with_game(out_dir, display, body, state=ZERO)


@with_xvfb
def a_held_lock_delays_the_exit_briefly(out_dir, display):
    """Another copy stopped in the middle of its save holds the lock: this
    one waits about two seconds, says so, and saves all the same."""
    import fcntl

    def body(game):
        lock = open(os.path.join(os.path.dirname(game.state_path), ".quarvex-state.lock"), "wb")
        try:
            fcntl.lockf(lock, fcntl.LOCK_EX)  # a lock of this process, as another copy's would be
            game.start()
            into_a_game(game)
            game.press("Escape")
            started = time.monotonic()
            quit_with_escape(game)
            waited = time.monotonic() - started
        finally:
            lock.close()
        check(waited < 6, "the exit took %.1fs" % waited)
        check("without the lock" in game.stderr_text(), "no word of the lock: %r" % game.stderr_text())
        state_is(game, AFTER_CITY_1, "saved without the lock")
    with_game(out_dir, display, body, state=ZERO)


@with_xvfb
def a_failing_lock_never_lowers_the_record(out_dir, display):
    """Every lock fails (ENOLCK, as on some NFS mounts): two copies quitting
    together still leave the higher record. The copy that had a record to
    save says it saved without the lock; the other, which changed nothing,
    needs no lock, takes none and says nothing of one."""
    shim = os.environ.get("QUARVEX_FAIL_LOCK")
    if not shim or not os.path.isfile(shim):
        raise ScenarioSkipped("the lock-failing library was not built (QUARVEX_FAIL_LOCK)")
    preload = {"LD_PRELOAD": shim}

    def body(first):
        for attempt in range(3):
            with open(first.state_path, "wb") as f:
                f.write(ZERO)
            first.other_windows = []
            first.start(env=preload)
            second = Game(out_dir, display=display)
            second.dir, second.stderr_path = first.dir, os.path.join(first.dir, "stderr2.txt")
            second.other_windows = [first.window]
            second.start(env=preload)
            first.other_windows = [second.window]
            first.focus()
            into_a_game(first)                  # city 1 in the first copy
            first.press("Escape")               # back to its title: its record is 1
            for game in (first, second):        # both told to quit at the same moment
                game.proc.send_signal(signal.SIGTERM)
            for game in (first, second):
                finish(game)
            check("No locks available" in first.stderr_text(), "no word of the lock: %r" % first.stderr_text())
            check("lock" not in second.stderr_text(), "a lock for nothing to save: %r" % second.stderr_text())
            state_is(first, AFTER_CITY_1, "attempt %d" % attempt)
    with_game(out_dir, display, body)


@with_xvfb
def screenshots_are_not_flushed_to_disk(out_dir, display):
    """Held F12 saves a shot each frame; forcing each to the disk would stall
    the loop on a slow one. Only the record is flushed, once, at the end."""
    strace = shutil.which("strace")
    if not strace:
        raise ScenarioSkipped("strace is not installed (Debian package strace)")

    def body(game):
        trace = os.path.join(game.dir, "trace.txt")
        game.start(command=[strace, "-f", "-qq", "-e", "trace=fsync,fdatasync", "-o", trace, "./quarvex"])
        game.wait_drawn()
        game.xdo("keydown", "F12")
        wait_for(lambda: len(game.shots()) >= 5, 10, "five screenshots")
        game.xdo("keyup", "F12")
        quit_with_escape(game)
        with open(trace) as f:
            syncs = [l for l in f.read().splitlines() if "sync(" in l]
        check(len(syncs) == 1, "%d flushes for %d shots and one record: %s" % (len(syncs), len(game.shots()), syncs))
    with_game(out_dir, display, body)  # no record yet: the one at the end is new, so it is written


@with_xvfb
def plays_where_no_pad_can_be_opened(out_dir, display):
    """The pads' library present, but no input device it may open (another
    user's /dev/input, or none at all in a container): the game plays as
    ever and says nothing about it."""
    user = NOBODY if os.geteuid() == 0 else None

    def body(game):
        game.start()
        into_a_game(game)
        game.press("Escape")
        quit_with_escape(game)
        state_is(game, AFTER_CITY_1, "a game played")
        check("SDL" not in game.stderr_text() and "joystick" not in game.stderr_text().lower(),
              "something said about pads: %r" % game.stderr_text())
    with_game(out_dir, display, body, state=ZERO, user=user)


@with_xvfb
def windows_that_take_the_focus_and_vanish(out_dir, display):
    """Another client gives a window of its own the focus and destroys it a
    moment later, again and again, in the middle of a game: the game asks the
    server about windows that are gone by the time the question arrives, and
    plays on as if they had never been there."""
    from Xlib import X, display as xdisplay  # Debian's python3-xlib

    def body(game):
        game.start()
        into_a_game(game)
        other = xdisplay.Display(display)
        root = other.screen().root
        rng = random.Random(20261216)
        end = time.time() + 3
        other.set_error_handler(lambda *error: None)  # a window of ours gone already: as intended
        rounds = 0
        while time.time() < end and game.proc.poll() is None:
            game.try_xdo("windowfocus", game.window)  # back to the game, to be lost again
            time.sleep(rng.uniform(0.02, 0.05))
            # A stream of windows, each focused and gone a moment later: the
            # focus is nearly always on a window about to vanish.
            for _ in range(40):
                window = root.create_window(0, 0, 40, 40, 0, other.screen().root_depth)
                window.map()
                window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
                other.sync()
                time.sleep(rng.uniform(0, 0.002))
                window.destroy()
                other.flush()
                rounds += 1
        other.close()
        time.sleep(0.5)  # the last questions answered, or the game gone
        check(game.proc.poll() is None, "the game ended after %d windows (status %s): %s"
              % (rounds, game.proc.poll(), game.stderr_text()))
        game.focus()
        game.press("Escape")
        quit_with_escape(game)
        state_is(game, AFTER_CITY_1, "the city reached")
    with_game(out_dir, display, body, state=ZERO)


def dbus_daemons():
    """The process ids of every dbus-daemon running now."""
    found = set()
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open("/proc/%s/comm" % pid) as f:
                    if f.read().strip() == "dbus-daemon":
                        found.add(int(pid))
            except OSError:
                pass
    return found


@with_xvfb
def the_pads_never_hold_up_the_game(out_dir, display):
    """The pads' library reaches for the session bus, and for files that
    variables of its own name: a bus that takes connections and never
    answers, or a FIFO where a pad or a mapping file should be, must not
    keep the title from being drawn or the game from ending."""
    socket_path = os.path.join(tempfile.mkdtemp(prefix="quarvex-bus-"), "bus")
    wedged = socket.socket(socket.AF_UNIX)
    wedged.bind(socket_path)
    wedged.listen(64)  # connections complete in the kernel; nothing is ever said on them
    fifo_dir = tempfile.mkdtemp(prefix="quarvex-fifo-")
    fifo = os.path.join(fifo_dir, "pad")
    os.mkfifo(fifo)
    cases = [
        ("a wedged session bus", {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + socket_path}),
        ("a wedged system bus", {"DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + socket_path}),
        ("a FIFO for the pad", {"SDL_JOYSTICK_DEVICE": fifo}),
        ("a FIFO for the mappings", {"SDL_GAMECONTROLLERCONFIG_FILE": fifo}),
    ]
    try:
        for what, env in cases:
            def body(game):
                game.start(env=env)
                try:
                    game.wait_drawn(timeout=5)
                except ScenarioFailed:
                    raise ScenarioFailed("%s: the title was not drawn" % what)
                quit_with_escape(game)
            with_game(out_dir, display, body)
    finally:
        wedged.close()
        shutil.rmtree(os.path.dirname(socket_path), ignore_errors=True)
        shutil.rmtree(fifo_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main([an_unreadable_record_is_kept, the_display_lost, two_copies_never_lower_the_record, stderr_closed,
                  signals_end_it_like_the_close_button, fifos_do_not_hang_it, a_huge_sample_is_skipped,
                  links_lead_no_write_astray, awkward_screenshot_folders, a_full_disk,
                  closing_the_window_in_a_game_keeps_the_city, a_record_is_kept_the_moment_it_is_reached,
                  the_assists_are_kept_the_moment_they_are_chosen,
                  a_bad_system_driver_is_named_as_such,
                  a_broken_pipe_on_stderr_is_not_fatal, a_linked_file_larger_than_a_record_is_left_alone,
                  a_held_lock_delays_the_exit_briefly, a_failing_lock_never_lowers_the_record,
                  screenshots_are_not_flushed_to_disk, plays_where_no_pad_can_be_opened,
                  windows_that_take_the_focus_and_vanish, the_pads_never_hold_up_the_game,
                  no_bus_daemon_outlives_the_game,
                  no_display_mode_at_all_is_a_failed_run, the_settings_survive_a_lost_display,
                  a_window_destroyed_by_another_program]))
