"""Today's cities on the real game: --daily tells a day's seed and first
city with no window, the same beside a library that moves the C library's
rand(); D on the title plays the day's cities, and one try a day counts,
across a restart of the game."""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

from harness import ScenarioSkipped, main, wait_for, with_game, with_xvfb
from play import BLUE, aiming, check, picture_until, quit_cleanly
from randomness import rand_caller


def utc_day():
    return datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")


def daily(out_dir, args, env=None):
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)  # no window: none could be opened
    environment.update(env or {})
    return subprocess.run([os.path.abspath(os.path.join(out_dir, "quarvex")), "--daily"] + args, env=environment,
                          capture_output=True, text=True, timeout=60)


def the_days_seed_without_a_window(out_dir):
    """The same line for the same day, whatever else in the process calls
    rand(); today's without a day; a day that is no day is a usage error."""
    want = "Today's cities of 2026-12-18: seed 20261218, city 1 at distance 335.20\n"
    for env in ({}, {"LD_PRELOAD": rand_caller(), "QUARVEX_RAND_CALLS": os.devnull}):
        run = daily(out_dir, ["2026-12-18"], env)
        check(run.returncode == 0 and run.stdout == want,
              "--daily 2026-12-18 with %s: status %d, %r %r" % (env, run.returncode, run.stdout, run.stderr))
    before = utc_day()
    run = daily(out_dir, [])
    after = utc_day()
    seeds = {d: "Today's cities of %s: seed %s," % (d, d.replace("-", "")) for d in (before, after)}
    check(run.returncode == 0 and any(run.stdout.startswith(s) for s in seeds.values()),
          "--daily: status %d, %r, on %s" % (run.returncode, run.stdout, before))
    run = daily(out_dir, ["2027-02-29"])
    check(run.returncode == 2 and "--daily wants a day as YYYY-MM-DD from 1970-01-01, not 2027-02-29" in run.stderr
          and run.stdout == "", "--daily 2027-02-29: status %d, %r %r" % (run.returncode, run.stdout, run.stderr))


def replay_day(path):
    """The day and whether it is a later try, from a replay's head: (0, False)
    for a game that is not a day's cities."""
    with open(path, "rb") as f:
        data = f.read()
    at = 4 + 2 + 1 + data[6] + 8 + 31 * 4 + 1 + 4
    flags = data[at]
    if not flags & 4:
        return 0, False
    return int.from_bytes(data[at + 1:at + 5], "little"), bool(flags & 8)


def launch_todays_cities(game):
    """D on the title, the fly-over skipped, one missile launched and flown."""
    picture_until(game, lambda p: p.lit() > 0, 5, "the title")
    game.press("d")
    picture_until(game, lambda p: p.count(BLUE) > 50, 8, "the fly-over of today's first city")
    game.press("space")
    picture_until(game, aiming, 5, "the aiming screen")
    game.press("space", 0.06)
    wait_for(lambda: not aiming(game.window_picture()), 5, "the flight", 0.01)
    picture_until(game, aiming, 8, "aiming after the shot")


@with_xvfb
def one_try_a_day_across_a_restart(out_dir, display):
    def body(game):
        day = utc_day()
        path = os.path.join(game.dir, "daily.txt")
        game.start()
        launch_todays_cities(game)
        # The try is kept at its launch, not only at the end.
        wait_for(lambda: os.path.exists(path), 5, "daily.txt")
        game.press("Escape")
        picture_until(game, lambda p: p.lit() > 0 and not aiming(p), 5, "the title again")
        quit_cleanly(game)
        with open(path) as f:
            kept = f.read()
        game.start()
        launch_todays_cities(game)
        game.press("Escape")
        picture_until(game, lambda p: p.lit() > 0 and not aiming(p), 5, "the title again")
        quit_cleanly(game)
        if utc_day() != day:
            raise ScenarioSkipped("the day changed in UTC while the case ran")
        lines = kept.splitlines()
        check(lines[0] == "Quarvex today's cities\t1" and len(lines) == 2 and lines[1].startswith(day + "\t"),
              "the day's try in daily.txt: %r" % kept)
        with open(path) as f:
            check(f.read() == kept, "the second game left the day's try as it was")
        folder = os.path.join(game.dir, "replays")
        tries = sorted(replay_day(os.path.join(folder, name)) for name in os.listdir(folder))
        number = int(day.replace("-", ""))
        check(tries == [(number, False), (number, True)],
              "two replays of the day's cities, the second marked: %s" % tries)
        name = lines[1].split("\t")[5]
        check(name in os.listdir(folder), "the try names its replay: %r" % lines[1])
        # Sent to a friend: in another folder, on its own, it plays as recorded.
        friend = tempfile.mkdtemp(prefix="quarvex-e2e-friend-")
        try:
            shutil.copy2(os.path.join(folder, name), os.path.join(friend, "from-a-friend.qvr"))
            game_binary = os.path.abspath(os.path.join(out_dir, "quarvex"))
            run = subprocess.run([game_binary, "--timedemo", "from-a-friend.qvr"], cwd=friend,
                                 capture_output=True, text=True, timeout=120)
            check(run.returncode == 0 and "played as recorded" in run.stdout,
                  "the day's replay elsewhere: status %d, %r %r" % (run.returncode, run.stdout, run.stderr))
        finally:
            shutil.rmtree(friend)
    with_game(out_dir, display, body)


if __name__ == "__main__":
    sys.exit(main([the_days_seed_without_a_window, one_try_a_day_across_a_restart]))
