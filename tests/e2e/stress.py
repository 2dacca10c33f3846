"""The real binary under stress: fifty starts and quits in a row keep the
saved record every time, and a game killed at random moments, including
while it writes its state on the way out, always leaves either the old or
the new complete five-byte file."""
import os
import random
import signal
import sys
import time

from harness import ScenarioFailed, main, with_game, with_xvfb

RECORD = bytes([0x00, 0x2A, 0, 0, 0])  # a window, city 42


@with_xvfb
def fifty_starts_keep_the_record(out_dir, display):
    def body(game):
        for run_number in range(50):
            game.start()
            game.wait_drawn()
            game.press("Escape", 0.06)
            status = game.wait_exit(10)
            if status != 0:
                raise ScenarioFailed("run %d: exit status %d: %s" % (run_number, status, game.stderr_text()))
            if game.read_state() != RECORD:
                raise ScenarioFailed("run %d: state.dat became %s" % (run_number, game.read_state().hex()))
    with_game(out_dir, display, body, state=RECORD)


@with_xvfb
def killed_at_random_moments(out_dir, display):
    rng = random.Random(20261215)

    def body(game):
        for run_number in range(20):
            game.start()
            if rng.random() < 0.5:
                time.sleep(rng.uniform(0.0, 1.0))  # somewhere in play
            else:
                game.xdo("keydown", "Escape")  # on the way out, while the file may be written
                time.sleep(rng.uniform(0.0, 0.08))
            game.proc.send_signal(signal.SIGKILL)
            game.proc.wait()
            game.xdo("keyup", "Escape")
            state = game.read_state()
            # Every run keeps the same record and flags, so "old" and "new" are
            # the same five bytes: anything else is a torn or lost file.
            if state != RECORD:
                raise ScenarioFailed("run %d: state.dat is %s after SIGKILL" % (run_number, state.hex()))
        # A kill during the save can leave a private temporary file; the next
        # save removes it. Then nothing but the game's own files is there.
        game.start()
        game.wait_drawn()
        game.press("Escape", 0.06)
        if game.wait_exit(10) != 0:
            raise ScenarioFailed("the run after the kills failed: %s" % game.stderr_text())
        expected = {"quarvex", "sound", "state.dat", ".quarvex-state.lock", "stderr.txt", "hall.txt"}  # hall.txt: the harness's
        extra = sorted(set(os.listdir(game.dir)) - expected)
        if extra:
            raise ScenarioFailed("files left in the folder after the kills and a clean run: %s" % extra)
    with_game(out_dir, display, body, state=RECORD)


if __name__ == "__main__":
    sys.exit(main([fifty_starts_keep_the_record, killed_at_random_moments]))
