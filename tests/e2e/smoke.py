"""Smoke tests of the real executable: it opens a window, quits on Escape,
saves screenshots while F12 is held, and without any display says so and
leaves the saved record alone."""
import os
import sys
import time

from harness import Bmp, ScenarioFailed, main, wait_for, with_game, with_xvfb


@with_xvfb
def escape_quits_and_saves_state(out_dir, display):
    def body(game):
        game.start()
        game.wait_drawn()
        game.press("Escape", 0.05)
        status = game.wait_exit(5)
        if status != 0:
            raise ScenarioFailed("exit status %d: %s" % (status, game.stderr_text()))
        state = game.read_state()
        if len(state) != 5:
            raise ScenarioFailed("state.dat holds %d bytes" % len(state))
        if state != bytes([0, 1, 0, 0, 0]):
            raise ScenarioFailed("state.dat is %s, expected a 640x480 window and record 1" % state.hex())
    with_game(out_dir, display, body)


@with_xvfb
def held_f12_saves_numbered_shots(out_dir, display):
    def body(game):
        game.start()
        game.xdo("keydown", "F12")
        wait_for(lambda: len(game.shots()) >= 3, 5, "three screenshots")
        game.xdo("keyup", "F12")
        shots = game.shots()
        if shots[:3] != ["shot0000.bmp", "shot0001.bmp", "shot0002.bmp"]:
            raise ScenarioFailed("screenshots named %s" % shots)
        for name in shots[:3]:
            path = os.path.join(game.dir, name)
            wait_for(lambda: Bmp.complete(path), 5, name)
            bmp = Bmp(path)
            if (bmp.width, bmp.height, bmp.bits) != (640, 480, 8):
                raise ScenarioFailed("%s is %s" % (name, bmp.describe()))
            red, green, blue = bmp.palette[64 + 63], bmp.palette[128 + 63], bmp.palette[192 + 32]
            if red[0] < 240 or red[1:] != (0, 0) or green != (0, green[1], 0) or green[1] < 240 \
                    or blue[:2] != (0, 0) or not 120 < blue[2] < 140 or bmp.palette[0] != (0, 0, 0):
                raise ScenarioFailed("%s has not the game's palette: %s" % (name, bmp.palette[::32]))
        game.press("Escape")
        if game.wait_exit(5) != 0:
            raise ScenarioFailed("bad exit status")
    with_game(out_dir, display, body)


def no_display_says_so_and_keeps_the_record(out_dir):
    record = [0x03, 0x07, 0, 0, 0]

    def body(game):
        game.start(find_window=False)
        status = game.wait_exit(10)
        if status == 0:
            raise ScenarioFailed("a start that failed reported success (exit status 0)")
        message = game.stderr_text().strip().splitlines()
        if not any("quarvex" in line and "display" in line.lower() for line in message):
            raise ScenarioFailed("no clear message on stderr: %r" % game.stderr_text())
        if game.read_state() != bytes(record):
            raise ScenarioFailed("state.dat changed to %s" % game.read_state().hex())
    with_game(out_dir, None, body, state=record)


if __name__ == "__main__":
    sys.exit(main([escape_quits_and_saves_state, held_f12_saves_numbered_shots,
                  no_display_says_so_and_keeps_the_record]))
