"""CPU use of the real game under Xvfb, as a share of one core: 10 seconds
on the title screen, 10 seconds of a missile in flight, then 5 seconds
paused. At 640 x 480 by default; with --desktop WxH (1920x1080 when no size
is given), in the desktop full screen (F11) of an X server that size, the
picture drawn natively in its 4:3 area. Reads the process's own user and
system time from /proc, so the X server's work is not counted.

Beside each share, the main thread's own: a loop that keeps its 50 frames a
second sleeps out the rest of every 20 ms slot, so while the main thread
stays clearly below a whole core the frames are held; at a whole core it is
late and drops pictures.
Run after a build:
    /usr/bin/python3 bench/cpu_use.py build/out [--desktop [WxH]]
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Game, Xvfb  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(stat_path):
    with open(stat_path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def measure(pid, seconds):
    """The whole process's share of a core, and its main thread's."""
    whole, main_thread = "/proc/%d/stat" % pid, "/proc/%d/task/%d/stat" % (pid, pid)
    start_all, start_main, start = cpu_seconds(whole), cpu_seconds(main_thread), time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return (100.0 * (cpu_seconds(whole) - start_all) / elapsed,
            100.0 * (cpu_seconds(main_thread) - start_main) / elapsed)


def report(what, shares):
    process, main_thread = shares
    held = "frames held" if main_thread < 90 else "LATE: frames dropped"
    print("%-13s %5.1f%% of one core (main thread %5.1f%%: %s)" % (what, process, main_thread, held))


def main(out_dir, desktop):
    x = Xvfb(size="%sx24" % desktop) if desktop else Xvfb()
    game = Game(out_dir, display=x.display)
    try:
        game.start()
        if desktop:
            game.press("F11")
            game.after_mode_change(True, "the desktop full screen")
        time.sleep(2)
        title = measure(game.proc.pid, 10)
        game.press("space")                  # City 1
        time.sleep(2.5)
        game.press("space")                  # skip the fly-over
        time.sleep(0.3)
        game.xdo("keydown", "Down")          # tip the launcher up to about 45 degrees
        time.sleep(3.7)
        game.xdo("keyup", "Down")
        game.press("space", 0.66)            # half power: an eleven-second flight
        time.sleep(0.2)
        flight = measure(game.proc.pid, 10)
        game.press("p")                      # at once: the flight is nearly over, and a big shot takes a while
        shot = game.screenshot()             # the flight as paused
        time.sleep(2)                        # the paused picture drawn, the library's threads parked
        paused = measure(game.proc.pid, 5)
        game.press("Escape")
        time.sleep(0.3)
        game.press("Escape")
        game.wait_exit(10)
        print("%s:" % (("desktop full screen %s" % desktop) if desktop else "640 x 480 window"))
        report("title screen:", title)
        report("in flight:", flight)
        report("paused:", paused)
        print("(last picture in flight: %s)" % shot.describe())
    finally:
        game.close(True)
        x.close()


if __name__ == "__main__":
    arguments = sys.argv[1:]
    desktop = None
    if "--desktop" in arguments:
        at = arguments.index("--desktop")
        following = arguments[at + 1] if at + 1 < len(arguments) else ""
        desktop = following if "x" in following and following[0].isdigit() else "1920x1080"
        del arguments[at:at + (2 if desktop == following else 1)]
    main(arguments[0] if arguments else "build/out", desktop)
