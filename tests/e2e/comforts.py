"""Pause, mute and focus loss on the real game under Xvfb: P freezes a flight
with the "Paused" overlay and resumes it, the window losing the keyboard
pauses it until P, and M silences the game with a short notice. Pictures
come from the game's own screenshot key, which works while paused."""
import sys
import time

from harness import ScenarioFailed, run, wait_for, with_game, with_xvfb
from play import BLUE, GREEN, RED, WHITE, aiming, check, picture_until

PAUSED_BOX = (230, 110, 410, 155)  # "Paused", white, above the middle
HINT_BOX = (170, 180, 470, 204)    # "Press P to resume", red
NOTICE_BOX = (470, 450, 639, 479)  # "Sound off" / "Sound on", green, bottom right


def overlay(p):
    return p.count(WHITE, *PAUSED_BOX) > 60 and p.count(RED, *HINT_BOX) > 60


def into_a_flight(game):
    game.start()
    time.sleep(0.3)
    game.press("space")
    picture_until(game, lambda p: p.count(BLUE) > 50, 5, "the fly-over")
    game.press("space")
    picture_until(game, aiming, 3, "the aiming screen")
    game.press("Down", 1.2)          # nose up
    game.press("space", 0.5)         # a charge and the launch
    time.sleep(0.3)


def same(a, b):
    return a.rows == b.rows


def still_paused_then_p_resumes(game, paused):
    """The paused picture stands still, pulse and all, until P; then the game runs again."""
    time.sleep(0.4)
    later = game.screenshot()
    check(same(paused, later), "the paused picture stands still", later)
    game.press("p")
    time.sleep(0.3)
    resumed = [game.screenshot() for _ in range(2)]
    check(not overlay(resumed[1]) and not same(*resumed), "running again without the overlay", resumed[1])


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
            time.sleep(0.3)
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
        time.sleep(0.3)
        game.press("space")
        for _ in range(2):
            game.press("Return")
            time.sleep(0.8)
            game.window = wait_for(game._find_window, 5, "the window after the mode change")
            game.focus()
            pictures = [game.screenshot() for _ in range(2)]
            check(not same(*pictures), "paused by a mode change: the picture stands still", pictures[1])
        back_and_quit(game)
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
        game.press("space")  # a game starts silently
        time.sleep(0.3)
        game.press("m")
        picture_until(game, lambda p: p.count(GREEN, *NOTICE_BOX) > 40, 2, "\"Sound on\"")
        back_and_quit(game)
    with_game(out_dir, display, body)


if __name__ == "__main__":
    sys.exit(run([p_pauses_a_flight_and_resumes_it, losing_focus_pauses_until_p, a_mode_change_does_not_pause,
                  m_silences_the_game], sys.argv[1]))
