"""CPU use of the real game under Xvfb at 640 x 480, as a share of one core:
10 seconds on the title screen, then 10 seconds of a missile in flight.
With --desktop, in the desktop full screen (F11) of a 1920 x 1080 X server:
the picture at 1440 x 1080, lines 2 pixels wide. Reads the process's own
user and system time from /proc, so the X server's work is not counted.
Run after a build:
    /usr/bin/python3 bench/cpu_use.py build/out [--desktop]
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Game, Xvfb  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def measure(pid, seconds):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)

# Note: the library's own threads (its X event handling polls about a
# thousand times a second, its timer ticks 200 times) account for most of
# what is measured here; a frame of the game itself is well under 1% of a
# core at this size.


def main(out_dir, desktop):
    x = Xvfb(size="1920x1080x24") if desktop else Xvfb()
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
        shot = game.screenshot()
        game.press("Escape")
        time.sleep(0.3)
        game.press("Escape")
        game.wait_exit(10)
        print("title screen: %.1f%% of one core" % title)
        print("in flight:    %.1f%% of one core (last picture: %s)" % (flight, shot.describe()))
    finally:
        game.close(True)
        x.close()


if __name__ == "__main__":
    arguments = [a for a in sys.argv[1:] if a != "--desktop"]
    main(arguments[0] if arguments else "build/out", "--desktop" in sys.argv)
