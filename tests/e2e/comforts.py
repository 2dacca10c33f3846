"""Pause, mute and focus loss on the real game under Xvfb: P freezes a flight
with the "Paused" overlay and resumes it, so does the Pause key (which the
library reports as a latch), the window losing the keyboard pauses it until
P, the controls screen is not paused, a paused game idles, held display keys
switch once, and M silences the game with a short notice. Pictures come from
the game's own screenshot key, which works while paused."""
import array
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from harness import ScenarioFailed, ScenarioSkipped, city_banner, main, wait_for, with_game, with_xvfb
from play import BLUE, GREEN, RED, WHITE, aiming, check, picture_until

PAUSED_BOX = (230, 110, 410, 155)  # "Paused", white, above the middle
HINT_BOX = (170, 180, 470, 204)    # "Press P to resume", red
NOTICE_BOX = (470, 450, 639, 479)  # "Sound off" / "Sound on", green, bottom right


def overlay(p):
    return p.count(WHITE, *PAUSED_BOX) > 60 and p.count(RED, *HINT_BOX) > 60


def into_a_flight(game):
    game.start()
    game.wait_drawn()
    game.press("space")
    picture_until(game, lambda p: p.count(BLUE) > 50, 5, "the fly-over")
    game.press("space")
    picture_until(game, aiming, 3, "the aiming screen")
    game.press("Down", 1.2)          # nose up
    game.press("space", 0.5)         # a charge and the launch
    wait_for(lambda: not aiming(game.window_picture()), 3, "the flight", 0.02)


def same(a, b):
    return a.rows == b.rows


def still_paused_then_p_resumes(game, paused):
    """The paused picture stands still, pulse and all, until P; then the game runs again."""
    time.sleep(0.4)
    later = game.screenshot()
    check(same(paused, later), "the paused picture stands still", later)
    game.press("p")
    running_again(game)


def running_again(game):
    first = picture_until(game, lambda p: not overlay(p), 3, "the overlay gone")
    picture_until(game, lambda p: not overlay(p) and not same(first, p), 3, "the game moving again")


def back_and_quit(game):
    game.press("Escape")  # to the title
    game.press("Escape")  # and out
    check(game.wait_exit(10) == 0, "quits")


@with_xvfb
def p_pauses_a_flight_and_resumes_it(out_dir, display):
    def body(game):
        into_a_flight(game)
        flying = [game.screenshot() for _ in range(2)]
        check(not same(*flying) and not overlay(flying[1]), "the flight moves, no overlay", flying[1])
        game.press("p")
        paused = picture_until(game, overlay, 3, "the pause overlay")
        still_paused_then_p_resumes(game, paused)
        back_and_quit(game)
    with_game(out_dir, display, body)


@with_xvfb
def losing_focus_pauses_until_p(out_dir, display):
    from Xlib import X, display as xdisplay

    def body(game):
        into_a_flight(game)
        d = xdisplay.Display(display)
        try:
            other = d.screen().root.create_window(0, 0, 50, 50, 0, d.screen().root_depth)
            other.map()
            d.sync()
            wait_for(lambda: other.get_attributes().map_state == X.IsViewable, 3, "another window")
            game.xdo("windowfocus", other.id)  # the keyboard goes to the other window
            wait_for(lambda: str(other.id) in subprocess.run(
                ["xdotool", "getwindowfocus"], env=game.env(), capture_output=True, text=True).stdout,
                3, "the focus on the other window")
            # Read from the window itself: the screenshot key would go to the other window.
            wait_for(lambda: overlay(game.window_picture()), 3, "the pause overlay while the focus is away")
        finally:
            d.close()
        game.focus()  # focus back: the game stays paused until P
        paused = picture_until(game, overlay, 3, "the pause overlay after the focus loss")
        still_paused_then_p_resumes(game, paused)
    with_game(out_dir, display, body)


@with_xvfb
def a_mode_change_does_not_pause(out_dir, display):
    """Enter makes the window anew, which moves the focus for a moment: the
    game's own doing, so it does not pause."""
    def body(game):
        game.start()
        game.wait_drawn()
        game.hold_until("space", city_banner, 5, "the banner of city 1")
        for full_screen in (True, False):
            game.press("Return")
            game.after_mode_change(full_screen, "full screen" if full_screen else "the window")
            pictures = [game.screenshot() for _ in range(2)]
            check(not same(*pictures), "paused by a mode change: the picture stands still", pictures[1])
        back_and_quit(game)
    with_game(out_dir, display, body)


@with_xvfb
def a_crash_while_paused_closes_the_library_down(out_dir, display):
    """A crash while paused in Enter's full screen: the library's crash
    handler still closes it down, which puts back the monitor's mode, as it
    does when the game is not paused. The library says so as it does. It
    rightly refuses (and aborts) when the crash comes while the X lock is
    held, for the moment the paused loop reads its events: so up to three
    crashes, one of which must close it down; held back by the pause, as
    before the mend, all three abort."""
    outcomes = []

    def body(game):
        game.start()
        game.wait_drawn()
        game.hold_until("space", city_banner, 5, "the banner of city 1")
        game.press("Return")
        game.after_mode_change(True, "full screen")
        game.press("p")
        picture_until(game, overlay, 3, "the pause overlay")
        os.kill(game.proc.pid, signal.SIGSEGV)
        status = game.wait_exit(10)
        outcomes.append(status)
        check(status in (-signal.SIGSEGV, -signal.SIGABRT), "ended by a signal, not %s" % status)
        if status == -signal.SIGSEGV:
            check("Shutting down Allegro due to signal #11" in game.stderr_text(),
                  "the library was not closed down: %r" % game.stderr_text())
    for attempt in range(3):
        with_game(out_dir, display, body)
        if outcomes[-1] == -signal.SIGSEGV:
            return
    check(False, "the library never closed down: every crash aborted (%s)" % outcomes)


@with_xvfb
def the_shortest_tap_is_taken(out_dir, display):
    """A key pressed and let go at once, both in one go to the server (a
    quick tap on a busy machine, or one while a mode change holds the game):
    the key array never shows it down, and the game takes it all the same.
    Escape on the title quits."""
    def body(game):
        game.start()
        game.wait_drawn()
        game.xdo("keydown", "--delay", "0", "Escape", "keyup", "--delay", "0", "Escape")
        status = game.wait_exit(10)
        check(status == 0, "the tap was lost: exit status %s" % status)
    with_game(out_dir, display, body)


@with_xvfb
def m_silences_the_game(out_dir, display):
    def body(game):
        game.start()
        picture_until(game, lambda p: p.lit() > 0, 3, "the title")
        check(game.screenshot().count(GREEN, *NOTICE_BOX) == 0, "no notice before M")
        game.press("m")
        picture_until(game, lambda p: p.count(GREEN, *NOTICE_BOX) > 40, 2, "\"Sound off\"")
        picture_until(game, lambda p: p.count(GREEN, *NOTICE_BOX) == 0, 3, "the notice gone after a second")
        game.hold_until("space", city_banner, 5, "the banner of city 1")  # a game starts silently
        game.press("m")
        picture_until(game, lambda p: p.count(GREEN, *NOTICE_BOX) > 40, 2, "\"Sound on\"")
        back_and_quit(game)
    with_game(out_dir, display, body)


# ALSA's own file plugin as the sound card: what the library's driver plays
# is written to a file, as fast as the driver gives it.
ALSA_TO_A_FILE = """pcm.!default {
  type file
  slave.pcm "null"
  file "%s"
  format "raw"
}
"""


def loud_samples(stream, start):
    """How many samples after byte start are more than faint: the library
    mixes unsigned 16-bit samples, silence being 32768."""
    with open(stream, "rb") as f:
        f.seek(start)
        data = f.read()
    samples = array.array("H", data[:len(data) // 2 * 2])
    return sum(1 for v in samples if abs(v - 32768) > 256)


@with_xvfb
def the_sound_reaches_the_sound_card(out_dir, display):
    """The library's sound driver mixes on the background thread: a new
    game's sounds arrive at the sound card while the title is shown, and
    none once M has silenced the game, though the stream goes on."""
    home = tempfile.mkdtemp(prefix="quarvex-alsa-")
    stream = os.path.join(home, "card.raw")
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write(ALSA_TO_A_FILE % stream)

    def written():
        return os.path.getsize(stream) if os.path.exists(stream) else 0

    def body(game):
        game.start(env={"HOME": home})
        picture_until(game, lambda p: p.lit() > 0, 3, "the title")
        try:
            wait_for(lambda: os.path.exists(stream), 3, "the stream opened")
        except ScenarioFailed:
            raise ScenarioSkipped("no sound through ALSA's file plugin here (the library's ALSA driver, alsa-lib): %s"
                                  % game.stderr_text()[-500:])
        wait_for(lambda: written() > 0, 3, "sound in the stream, silent or not")
        start = written()
        game.hold_until("space", city_banner, 5, "the banner of city 1")
        wait_for(lambda: loud_samples(stream, start) > 1000, 5, "a new game's sounds at the sound card")
        game.press("Escape")  # back to the title
        game.press("m")
        picture_until(game, lambda p: p.count(GREEN, *NOTICE_BOX) > 40, 2, "\"Sound off\"")
        time.sleep(0.2)  # what was mixed before M is played out
        silent = written()
        game.hold_until("space", city_banner, 5, "the banner of city 1, silently")
        wait_for(lambda: written() > silent + 44100, 5, "the stream going on, silent")
        check(loud_samples(stream, silent) == 0, "%d loud samples after M" % loud_samples(stream, silent))
        back_and_quit(game)
    try:
        with_game(out_dir, display, body)
    finally:
        shutil.rmtree(home, ignore_errors=True)


@with_xvfb
def the_pause_key_pauses_and_p_resumes(out_dir, display):
    """The library reports Pause as a latch with no release: each press of it
    is a press, and P works between them."""
    def body(game):
        into_a_flight(game)
        for name, paused in (("Pause", True), ("p", False), ("p", True), ("Pause", False), ("Pause", True)):
            game.press(name)
            if paused:
                picture_until(game, overlay, 3, "the pause overlay after %s" % name)
            else:
                running_again(game)
        back_and_quit(game)
    with_game(out_dir, display, body)


@with_xvfb
def the_controls_screen_is_not_a_game(out_dir, display):
    """P, Pause and a focus loss do nothing on the controls screen: it is not
    paused, and Space leaves it."""
    def body(game):
        game.start()
        game.wait_drawn()
        game.press("k")
        picture_until(game, lambda p: p.count(RED) > 30, 3, "the controls")
        for name in ("p", "Pause"):
            game.press(name)
            pictures = [game.screenshot() for _ in range(3)]
            check(not same(pictures[0], pictures[1]) and not same(pictures[1], pictures[2]),
                  "after %s the controls screen stands still: paused" % name, pictures[2])
        game.press("space")
        picture_until(game, lambda p: p.count(RED) == 0 and p.count(WHITE) > 0, 3, "the title again")
        back_and_quit_from_title(game)
    with_game(out_dir, display, body)


def back_and_quit_from_title(game):
    game.press("Escape")
    check(game.wait_exit(10) == 0, "quits")


def cpu_seconds(pid):
    """User and system time of the whole process so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


@with_xvfb
def a_paused_game_idles(out_dir, display):
    """Paused, the game draws nothing new and sleeps: well under 1% of a core."""
    def body(game):
        into_a_flight(game)
        game.press("p")
        picture_until(game, overlay, 3, "the pause overlay")
        # The overlay's screenshots are done, and so is the notice naming
        # the last of them, which is redrawn while it shows (50 frames).
        time.sleep(1.5)
        wall, used = time.monotonic(), cpu_seconds(game.proc.pid)
        time.sleep(5)
        share = (cpu_seconds(game.proc.pid) - used) / (time.monotonic() - wall)
        check(share < 0.01, "paused, the game used %.1f%% of a core" % (share * 100))
        game.press("p")
        running_again(game)
        back_and_quit(game)
    with_game(out_dir, display, body)


@with_xvfb
def held_display_keys_switch_once(out_dir, display):
    """Enter held for a second and a half switches to full screen once; F2
    held in full screen switches to 1024 x 768 once."""
    def body(game):
        game.start()
        game.wait_drawn()
        for name, size in (("Return", (640, 480)), ("F2", (1024, 768))):
            # The full-screen window, seen every 10 ms while the key is held: a
            # mode change takes it away for a moment.
            seen = [game.full_screen()]
            game.xdo("keydown", name)
            deadline = time.monotonic() + 1.5
            while time.monotonic() < deadline:
                now = game.full_screen()
                if now != seen[-1]:
                    seen.append(now)
                time.sleep(0.01)
            game.xdo("keyup", name)
            check(seen[-1] and seen.count(False) <= 1,
                  "%s held: full screen went %s, more than one mode change" % (name, seen))
            game.after_mode_change(True, "full screen after %s" % name)
            picture_until(game, lambda p: (p.width, p.height) == size, 5, "a %dx%d picture" % size)
        shots = game.shots()
        back_and_quit_from_title(game)
        check(game.read_state()[0] == 0x03, "full screen at 1024 x 768 saved: %s (shots %s)"
              % (game.read_state().hex(), shots))
    with_game(out_dir, display, body)


if __name__ == "__main__":
    sys.exit(main([p_pauses_a_flight_and_resumes_it, the_pause_key_pauses_and_p_resumes,
                   the_controls_screen_is_not_a_game, a_paused_game_idles, held_display_keys_switch_once,
                   losing_focus_pauses_until_p, a_mode_change_does_not_pause,
                   a_crash_while_paused_closes_the_library_down, the_shortest_tap_is_taken,
                  m_silences_the_game, the_sound_reaches_the_sound_card]))
