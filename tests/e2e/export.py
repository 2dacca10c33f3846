"""--export on replays recorded by playing the real game: a GIF that PIL
reads, frame for frame as long as the game played, beginning and ending on
the golden frames the headless playback is held to; one city at another
size; and each refusal, with what was there before left alone."""
import os
import re
import resource
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile

from PIL import Image

from harness import ScenarioFailed, main

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = os.path.join(HERE, "..", "data", "replays")
GOLDEN = os.path.join(HERE, "..", "golden")


def check(condition, what):
    if not condition:
        raise ScenarioFailed(what)


def in_a_folder(fn):
    """Runs fn(folder) in a fresh folder of its own, removed after; the game is in the folder given."""
    def scenario(game_dir):
        with tempfile.TemporaryDirectory(prefix="quarvex-export-") as folder:
            fn(folder)
    scenario.__name__ = fn.__name__
    scenario.__doc__ = fn.__doc__
    return scenario


def quarvex(*args, **kw):
    return subprocess.run([os.path.join(sys.argv[1], "quarvex")] + list(args), capture_output=True, text=True,
                          timeout=120, **kw)


def frames_played(replay, size=None):
    """The frames --timedemo drew: the first, then one an iteration, the last being what the game returned to."""
    run = quarvex("--timedemo", replay, *(["--size", size] if size else []))
    check(run.returncode == 0, "--timedemo: %s %s" % (run.stdout, run.stderr))
    found = re.match(r"(\d+) frames at", run.stdout)
    check(found is not None, "--timedemo said: %s" % run.stdout)
    return int(found.group(1))


def gif_frames(path, pictures=(0, -1)):
    """Each frame of the GIF as (duration in milliseconds, disposal, size),
    and the pictures PIL composes at the indices asked for, in RGB."""
    frames, wanted = [], {}
    with Image.open(path) as gif:
        check(gif.format == "GIF", "%s is %s" % (path, gif.format))
        count = gif.n_frames
        indices = {i % count for i in pictures}
        for i in range(count):
            gif.seek(i)
            frames.append((gif.info["duration"], gif.disposal_method, gif.size))
            if i in indices:
                wanted[i] = gif.convert("RGB").tobytes()
    return frames, [wanted[i % count] for i in pictures]


def golden(name):
    with Image.open(os.path.join(GOLDEN, name + ".png")) as picture:
        return picture.convert("RGB").tobytes()


@in_a_folder
def a_gif_of_a_recorded_game(out_dir):
    """A whole game: each frame the game drew, 20 ms each, from city 1's
    banner to the last picture before Escape; the first and last pictures
    are the headless playback's golden frames."""
    replay = os.path.join(REPLAYS, "assists-then-escape.qvr")
    drawn = frames_played(replay)
    out = os.path.join(out_dir, "game.gif")
    run = quarvex("--export", replay, out)
    check(run.returncode == 0, "--export: %s %s" % (run.stdout, run.stderr))
    frames, (first, last) = gif_frames(out)
    check(all(f[2] == (640, 480) for f in frames), "640 x 480 throughout")
    check(all(f[1] == 2 for f in frames), "every frame black again after it shows")
    # Every frame drawn while playing, less the title's after Escape.
    durations = [f[0] for f in frames]
    check(durations == [20] * (drawn - 1), "%d frames, %d ms, for %d frames drawn" % (len(frames), sum(durations), drawn))
    check(first == golden("replay-assists-then-escape-first"), "the first frame is the golden one")
    check(last == golden("replay-assists-then-escape-last"), "the last frame is the golden one")
    check(os.listdir(out_dir) == ["game.gif"], "nothing else left: %s" % os.listdir(out_dir))


@in_a_folder
def one_city_and_its_game_over(out_dir):
    """--city 5 of five cities: its banner first, its "Game Over" last, held
    two seconds before the GIF starts again, the rest 20 ms a frame."""
    replay = os.path.join(REPLAYS, "five-cities.qvr")
    out = os.path.join(out_dir, "city5.gif")
    run = quarvex("--export", replay, out, "--city", "5", "--size", "320x240")
    check(run.returncode == 0, "--export: %s %s" % (run.stdout, run.stderr))
    frames, (first, last) = gif_frames(out)
    durations = [f[0] for f in frames]
    check(durations[-1] == 2000 and set(durations[:-1]) == {20}, "20 ms a frame, the last 2 s: %s" % set(durations))
    check(frames[0][2] == (320, 240), "the size asked for")
    reds = sum(1 for i in range(0, len(last), 3) if last[i] > 120 and last[i + 1] < 60)
    check(reds > 100, "\"Game Over\" in red at the end (%d red pixels)" % reds)
    check(first != last, "the banner first")


@in_a_folder
def one_city_at_another_size(out_dir):
    """--city 2 at 960 x 720: the same frames, as long, as at 640 x 480,
    beginning on city 2's banner with its "Great shot!!" in green."""
    replay = os.path.join(REPLAYS, "assists-then-escape.qvr")
    small, large = os.path.join(out_dir, "small.gif"), os.path.join(out_dir, "large.gif")
    for out, size in ((small, "640x480"), (large, "960x720")):
        run = quarvex("--export", replay, out, "--city", "2", "--size", size)
        check(run.returncode == 0, "--export at %s: %s %s" % (size, run.stdout, run.stderr))
    a, _ = gif_frames(small, ())
    b, (first,) = gif_frames(large, (0,))
    check(b[0][2] == (960, 720), "the size asked for: %s" % (b[0][2],))
    check([f[0] for f in a] == [f[0] for f in b], "the same frames at both sizes")
    whole = sum(f[0] for f in a)
    check(2000 < whole < 20000, "city 2 lasts %d ms" % whole)
    greens = sum(1 for i in range(0, len(first), 3) if first[i + 1] > 120 and first[i] < 60)
    check(greens > 100, "\"Great shot!!\" in green on the first frame (%d green pixels)" % greens)


@in_a_folder
def refusals(out_dir):
    """Each misuse and failure says what, exits non-zero, and leaves no half
    GIF, no temporary file and whatever was there before."""
    replay = os.path.join(REPLAYS, "assists-then-escape.qvr")
    out = os.path.join(out_dir, "kept.gif")
    with open(out, "wb") as f:
        f.write(b"what was there")

    def small_files():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (20000, 20000))

    damaged = os.path.join(out_dir, "damaged.qvr")
    with open(replay, "rb") as f, open(damaged, "wb") as g:
        g.write(f.read()[:30])
    cases = [
        (["--export", replay], 2, "needs the GIF to write"),
        (["--export", replay, out, "--size", "100x100"], 2, "--size wants WIDTHxHEIGHT"),
        (["--export", replay, out, "--city", "0"], 2, "--city wants a city number"),
        (["--export", replay, out, "--city", "3"], 1, "never reaches city 3"),
        (["--export", damaged, out], 1, "damaged.qvr"),
        (["--export", replay, os.path.join(out_dir, "no-such-folder", "a.gif")], 1, "cannot write"),
    ]
    for args, status, said in cases:
        run = quarvex(*args)
        check(run.returncode == status and said in run.stderr,
              "%s: status %d, said %r" % (" ".join(args[2:]), run.returncode, run.stderr))
    # What is at OUT and is not a regular file is never replaced: a FIFO, a
    # socket or a folder is refused, and so is the replay itself; a
    # character device is written through as a stream.
    fifo = os.path.join(out_dir, "fifo.gif")
    os.mkfifo(fifo)
    sock = os.path.join(out_dir, "socket.gif")
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(sock)
    folder = os.path.join(out_dir, "folder.gif")
    os.mkdir(folder)
    itself = os.path.join(out_dir, "itself.qvr")
    shutil.copy(replay, itself)
    for target, what in ((fifo, "a FIFO"), (sock, "a socket"), (folder, "a folder")):
        kind = os.lstat(target).st_mode
        run = quarvex("--export", replay, target)
        check(run.returncode == 1 and "not a regular file" in run.stderr, "%s: %d %r" % (what, run.returncode, run.stderr))
        check(os.lstat(target).st_mode == kind, "%s is still what it was" % what)
    with open(itself, "rb") as f:
        before = f.read()
    run = quarvex("--export", itself, itself)
    check(run.returncode == 1 and "the replay itself" in run.stderr, "the input as OUT: %d %r" % (run.returncode, run.stderr))
    with open(itself, "rb") as f:
        check(f.read() == before, "the replay is as it was")
    null = os.stat("/dev/null")
    run = quarvex("--export", replay, "/dev/null", "--city", "2", "--size", "160x120")
    check(run.returncode == 0, "into /dev/null: %d %r" % (run.returncode, run.stderr))
    check(stat.S_ISCHR(os.stat("/dev/null").st_mode) and os.stat("/dev/null").st_ino == null.st_ino,
          "/dev/null is still the device")
    listener.close()
    for leftover in (fifo, sock, itself):
        os.remove(leftover)
    os.rmdir(folder)
    run = quarvex("--export", replay, out, preexec_fn=small_files)
    check(run.returncode == 1 and "cannot write" in run.stderr, "a full disk: %d %r" % (run.returncode, run.stderr))
    with open(out, "rb") as f:
        check(f.read() == b"what was there", "the file there before is as it was")
    check(sorted(os.listdir(out_dir)) == ["damaged.qvr", "kept.gif"], "nothing left: %s" % os.listdir(out_dir))


if __name__ == "__main__":
    sys.exit(main([a_gif_of_a_recorded_game, one_city_and_its_game_over, one_city_at_another_size, refusals]))
