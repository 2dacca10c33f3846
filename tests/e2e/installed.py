"""The Debian package as a player gets it: unpacked into a temporary root (not
into the system), its launcher started from an unrelated folder under Xvfb as
an ordinary user with a fresh HOME. The record and the screenshots land in
~/.local/share/quarvex, the samples are found through the link the launcher
makes, nothing is written beside the installed game, and a second run finds
its record and numbers its shots on. A "sound" folder of the player's own is
left alone."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import Bmp, ScenarioFailed, Xvfb, main, wait_for

NOBODY = 65534
SAMPLES = ["start.wav", "bonus.wav", "bounce.wav", "shot.wav", "pulse.wav"]


def check(condition, what):
    if not condition:
        raise ScenarioFailed(what)


class Installed:
    def __init__(self, deb):
        self.top = tempfile.mkdtemp(prefix="quarvex-installed-")
        os.chmod(self.top, 0o755)
        self.root = os.path.join(self.top, "root")
        subprocess.run(["dpkg-deb", "-x", deb, self.root], check=True)
        self.home = os.path.join(self.top, "home")
        os.mkdir(self.home)
        self.user = NOBODY if os.geteuid() == 0 else None
        if self.user is not None:
            os.chown(self.home, NOBODY, NOBODY)
        self.folder = os.path.join(self.home, ".local", "share", "quarvex")
        self.strace = shutil.which("strace")

    def play(self, display, shots):
        """One run: F12 as many times as asked, then Escape. Returns the trace of opened files."""
        trace = os.path.join(self.top, "trace.txt")
        command = [os.path.join(self.root, "usr", "games", "quarvex")]
        if self.user is not None:
            command = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + command
        if self.strace:
            command = [self.strace, "-f", "-qq", "-e", "trace=openat", "-o", trace] + command
        env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "DISPLAY": display}
        stderr_path = os.path.join(self.top, "stderr.txt")
        with open(stderr_path, "wb") as stderr:
            proc = subprocess.Popen(command, cwd="/", env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=stderr)
        try:
            def xdo(*args):
                return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True)

            def window():
                if proc.poll() is not None:
                    raise ScenarioFailed("the game exited with %s: %s" % (proc.returncode, open(stderr_path).read()))
                ids = xdo("search", "--name", "^Quarvex$").stdout.split()
                return ids[0] if ids else None
            win = wait_for(window, 20, "the game's window")
            wait_for(lambda: xdo("windowfocus", win).returncode == 0, 3, "focus")
            for _ in range(shots):
                before = set(self.shots())
                xdo("keydown", "F12")
                time.sleep(0.06)
                xdo("keyup", "F12")
                new = wait_for(lambda: sorted(set(self.shots()) - before), 5, "a screenshot in the player's folder")
                path = os.path.join(self.folder, new[-1])
                wait_for(lambda: Bmp.complete(path), 5, "the screenshot written")
            xdo("keydown", "Escape")
            time.sleep(0.07)
            xdo("keyup", "Escape")
            status = proc.wait(15)
            check(status == 0, "exit status %s: %s" % (status, open(stderr_path).read()))
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if not self.strace:
            return None
        with open(trace) as f:
            return f.read()

    def shots(self):
        if not os.path.isdir(self.folder):
            return []
        return sorted(f for f in os.listdir(self.folder) if f.startswith("shot"))

    def close(self, passed):
        if passed:
            shutil.rmtree(self.top, ignore_errors=True)
        else:
            print("    files kept in %s" % self.top)


def samples_opened(trace, where):
    if trace is None:
        print("    strace is not installed: the samples' link is checked, not their opening")
        return
    for name in SAMPLES:
        lines = [l for l in trace.splitlines() if '"sound/%s"' % name in l and "openat(" in l]
        check(lines, "%s: the game never tried sound/%s" % (where, name))
        check(any("= -1" not in l for l in lines), "%s: sound/%s could not be opened: %s" % (where, name, lines))


def the_installed_game(deb):
    if not os.path.isfile(deb):
        raise ScenarioFailed("no package at %s (package.build makes it)" % deb)
    x = Xvfb()
    game = Installed(deb)
    passed = False
    try:
        trace = game.play(x.display, shots=1)
        check(os.path.isdir(game.folder), "the player's folder was made")
        state = os.path.join(game.folder, "state.dat")
        check(os.path.isfile(state) and os.path.getsize(state) == 5, "state.dat in the player's folder")
        first = game.shots()  # one per frame drawn while F12 is down: one or a few
        check(first and first[0] == "shot0000.bmp", "the screenshot in the player's folder: %s" % first)
        installed = os.path.join(game.root, "usr", "lib", "games", "quarvex")
        check(os.listdir(installed) == ["quarvex"], "nothing written beside the game: %s" % os.listdir(installed))
        link = os.path.join(game.folder, "sound")
        check(os.path.islink(link), "the sound link")
        check(os.path.realpath(link) == os.path.realpath(os.path.join(game.root, "usr", "share", "games",
                                                                         "quarvex", "sound")),
              "the link leads to the installed samples: %s" % os.readlink(link))
        samples_opened(trace, "first run")

        with open(state, "r+b") as f:  # a record from an earlier game
            f.write(bytes([0, 9, 0, 0, 0]))
        game.play(x.display, shots=1)
        later = [s for s in game.shots() if s not in first]
        check(later and min(later) > max(first), "the shots numbered on: %s, then %s" % (first, later))
        with open(state, "rb") as f:
            check(f.read() == bytes([0, 9, 0, 0, 0]), "the record kept across runs")

        os.remove(link)  # the player's own samples
        shutil.copytree(os.path.join(game.root, "usr", "share", "games", "quarvex", "sound"), link)
        if game.user is not None:
            subprocess.run(["chown", "-R", "%d:%d" % (NOBODY, NOBODY), link], check=True)
        trace = game.play(x.display, shots=0)
        check(os.path.isdir(link) and not os.path.islink(link), "the player's own sound folder is left alone")
        samples_opened(trace, "own samples")
        passed = True
    finally:
        game.close(passed)
        x.close()


if __name__ == "__main__":
    sys.exit(main([the_installed_game]))
