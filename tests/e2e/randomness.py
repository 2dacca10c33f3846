"""The game's own random sequence, on the real game under Xvfb: other code
in the process that uses the C library's rand() (a preloaded library that
reseeds it at start-up and calls it all the time from a thread, as a sound
server's client, a font library or a pad driver might) moves none of the
game's cities. A game recorded beside it plays as recorded, and so do the
games the tests keep, in the window and with no window. Without
XDG_RUNTIME_DIR (the game started from su, ssh -X or startx), PulseAudio's
client calls rand() as sound starts; the same must hold there."""
import os
import subprocess
import sys

from harness import ScenarioFailed, ScenarioSkipped, main, with_game, with_xvfb
from play import check, game_over, picture_until, quit_cleanly, three_missiles_into_the_ground, RED, GREEN, WHITE

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = os.path.join(HERE, "..", "data", "replays")
KEPT = [os.path.join(REPLAYS, "five-cities.qvr"), os.path.join(REPLAYS, "first-format", "five-cities.qvr")]
SHORT = os.path.join(REPLAYS, "assists-then-escape.qvr")  # 20 seconds in the window


def rand_caller():
    lib = os.environ.get("QUARVEX_RAND_CALLER")
    if not lib or not os.path.exists(lib):
        raise ScenarioFailed("the library that calls rand() was not built (QUARVEX_RAND_CALLER=%s)" % lib)
    return lib


def timedemo(game, replay, env):
    """--timedemo of a replay, with env added; says whether it played as recorded."""
    environment = game.env()
    for name, value in env.items():  # None takes a variable away
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value
    run = subprocess.run(["./quarvex", "--timedemo", replay], cwd=game.dir, env=environment,
                         capture_output=True, text=True, timeout=120)
    check(run.returncode == 0 and "played as recorded" in run.stdout,
          "--timedemo %s: status %d, %s %s" % (os.path.basename(replay), run.returncode, run.stdout, run.stderr))


def recorded_and_played_back(game, env):
    """A short game played with env, R on the title, and the same game over
    again; then --timedemo of it and of the kept games, and --replay of a
    kept one in the window, all with env."""
    three_missiles_into_the_ground(game, env)
    game.press("space")
    picture_until(game, lambda p: p.count(RED) == 0 and p.count(GREEN) == 0 and p.count(WHITE) > 0,
                  3, "the title again")
    game.press("r")
    # A departure would stop it at once, its message alone on the screen in red.
    picture_until(game, game_over, 40, "the same game over, played again")
    check("departs" not in game.stderr_text(), "the replay departed: %s" % game.stderr_text())
    game.press("space")
    quit_cleanly(game)
    saved = os.listdir(os.path.join(game.dir, "replays"))
    check(len(saved) == 1, "one replay: %s" % saved)
    for replay in [os.path.join(game.dir, "replays", saved[0])] + KEPT:
        timedemo(game, replay, env)
    game.start(command=["./quarvex", "--replay", SHORT], env=env)
    status = game.wait_exit(90)
    check(status == 0 and "departs" not in game.stderr_text(),
          "--replay of a kept game: status %s, %s" % (status, game.stderr_text()))


@with_xvfb
def beside_a_library_calling_rand(out_dir, display):
    calls = os.path.join(out_dir, "rand-calls.txt")

    def body(game):
        env = {"LD_PRELOAD": rand_caller(), "QUARVEX_RAND_CALLS": calls}
        if os.path.exists(calls):
            os.remove(calls)
        recorded_and_played_back(game, env)
        with open(calls) as f:
            made = int(f.read())
        check(made > 100, "the preloaded library called rand() only %d times" % made)
    with_game(out_dir, display, body)


def pulseaudio_client():
    found = subprocess.run(["/sbin/ldconfig", "-p"], capture_output=True, text=True).stdout
    return "libpulse.so.0" in found


@with_xvfb
def without_xdg_runtime_dir(out_dir, display):
    if not pulseaudio_client():
        raise ScenarioSkipped("PulseAudio's client library is not installed")

    def body(game):
        recorded_and_played_back(game, {"XDG_RUNTIME_DIR": None})
    with_game(out_dir, display, body)


def resealed(data):
    """The bytes with their last four made the FNV-1a of the rest again."""
    h = 2166136261
    for b in data[:-4]:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return data[:-4] + h.to_bytes(4, "little")


@with_xvfb
def a_departing_replay_says_so_at_once(out_dir, display):
    """A kept game whose random sequence was changed in the file (and its
    check made good): --replay stops before the first flight, shows the
    message alone on the screen, and exits with status 1; --timedemo says
    where it departs and exits with status 1 too."""
    def body(game):
        with open(KEPT[0], "rb") as f:
            data = bytearray(f.read())
        state = 4 + 2 + 1 + data[6] + 8  # magic, format, version text, date
        data[state] ^= 1
        changed = os.path.join(game.dir, "changed.qvr")
        with open(changed, "wb") as f:
            f.write(resealed(bytes(data)))
        game.start(command=["./quarvex", "--replay", changed])
        picture_until(game, lambda p: p.count(RED) > 300 and p.lit() == p.count(RED), 5,
                      "the message alone, in red")
        status = game.wait_exit(30)
        check(status == 1, "exit status %s" % status)
        check("departs in city 1: it is damaged" in game.stderr_text(), "stderr: %s" % game.stderr_text())
        run = subprocess.run(["./quarvex", "--timedemo", changed], cwd=game.dir, env=game.env(), capture_output=True,
                             text=True, timeout=60)
        check(run.returncode == 1 and "departs in city 1" in run.stdout,
              "--timedemo: status %d, %s %s" % (run.returncode, run.stdout, run.stderr))
    with_game(out_dir, display, body)


@with_xvfb
def a_huge_count_of_draws_takes_a_moment(out_dir, display):
    """A replay of the first format that claims the largest count of draws a
    file can hold (and whose check was made good): reading it is a jump, not
    a loop, so --timedemo, --export and --replay in the window each say at
    once that it departs, instead of hanging."""
    def body(game):
        with open(KEPT[1], "rb") as f:
            data = bytearray(f.read())
        draws = 4 + 2 + 1 + data[6] + 8 + 4  # magic, format, version text, date, seed
        data[draws:draws + 8] = b"\xff" * 8
        huge = os.path.join(game.dir, "huge.qvr")
        with open(huge, "wb") as f:
            f.write(resealed(bytes(data)))
        for args in (["--timedemo", huge], ["--export", huge, os.path.join(game.dir, "huge.gif")]):
            run = subprocess.run(["./quarvex"] + args, cwd=game.dir, env=game.env(), capture_output=True, text=True,
                                 timeout=60)
            check(run.returncode == 1 and "departs in city 1" in run.stdout + run.stderr,
                  "%s: status %d, %s %s" % (args[0], run.returncode, run.stdout, run.stderr))
        game.start(command=["./quarvex", "--replay", huge])
        status = game.wait_exit(30)
        check(status == 1 and "departs in city 1" in game.stderr_text(), "--replay: %s %s" % (status, game.stderr_text()))
    with_game(out_dir, display, body)


if __name__ == "__main__":
    sys.exit(main([beside_a_library_calling_rand, without_xdg_runtime_dir, a_departing_replay_says_so_at_once,
                  a_huge_count_of_draws_takes_a_moment]))
