"""The Debian package as a player gets it: unpacked into a temporary root (not
into the system), its launcher started from an unrelated folder under Xvfb as
an ordinary user with a fresh HOME. The record and the screenshots land in
~/.local/share/quarvex, whoever runs it; the installed samples are played;
nothing is written beside the installed game, and nothing is changed in the
player's folder but the record and the shots: a "sound" folder or link of the
player's own is used as it is. A read-only folder still plays, and a HOME
that is not an absolute path is refused."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import Bmp, ScenarioFailed, ScenarioSkipped, Xvfb, hold_for_shot, main, wait_for

NOBODY = 65534
SAMPLES = ["start.wav", "bonus.wav", "bounce.wav", "shot.wav", "pulse.wav"]
DEB = None  # the package, from the command line


def check(condition, what):
    if not condition:
        raise ScenarioFailed(what)


class Installed:
    def __init__(self, deb, as_root=False):
        if not os.path.isfile(deb):
            raise ScenarioFailed("no package at %s (package.build makes it)" % deb)
        self.top = tempfile.mkdtemp(prefix="quarvex-installed-")
        os.chmod(self.top, 0o755)
        self.root = os.path.join(self.top, "root")
        subprocess.run(["dpkg-deb", "-x", deb, self.root], check=True)
        self.home = os.path.join(self.top, "home")
        os.mkdir(self.home)
        self.user = NOBODY if os.geteuid() == 0 and not as_root else None
        if self.user is not None:
            os.chown(self.home, NOBODY, NOBODY)
        self.folder = os.path.join(self.home, ".local", "share", "quarvex")
        self.game_dir = os.path.join(self.root, "usr", "lib", "games", "quarvex")
        self.samples = os.path.join(self.root, "usr", "share", "games", "quarvex", "sound")
        self.stderr_path = os.path.join(self.top, "stderr.txt")
        self.x = Xvfb()

    def command(self, trace=None):
        command = [os.path.join(self.root, "usr", "games", "quarvex")]
        if self.user is not None:
            command = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + command
        if trace:
            command = [shutil.which("strace"), "-f", "-qq", "-e", "trace=openat", "-o", trace] + command
        return command

    def env(self, **more):
        env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "DISPLAY": self.x.display}
        env.update(more)
        return env

    def play(self, shots, trace=False, env=None, cwd="/"):
        """One run: F12 as many times as asked, then Escape. Returns the trace
        of opened files when asked for one."""
        trace_path = os.path.join(self.top, "trace.txt") if trace else None
        env = env or self.env()
        with open(self.stderr_path, "wb") as stderr:
            proc = subprocess.Popen(self.command(trace_path), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=stderr)
        try:
            def xdo(*args):
                return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True)

            def press(name, hold=0.07):
                xdo("keydown", name)
                time.sleep(hold)  # held as a person holds a key
                xdo("keyup", name)

            def window():
                if proc.poll() is not None:
                    raise ScenarioFailed("the game exited with %s: %s" % (proc.returncode, self.stderr()))
                ids = xdo("search", "--name", "^Quarvex$").stdout.split()
                return ids[0] if ids else None
            win = wait_for(window, 20, "the game's window")
            wait_for(lambda: xdo("windowfocus", win).returncode == 0 and
                     xdo("getwindowfocus").stdout.strip() == win, 3, "the focus on the game's window")
            for _ in range(shots):
                new = hold_for_shot(xdo, self.shots, "a screenshot in the player's folder")
                path = os.path.join(self.folder, new[-1])
                wait_for(lambda: Bmp.complete(path), 5, "the screenshot written")
            press("Escape")
            status = proc.wait(15)
            check(status == 0, "exit status %s: %s" % (status, self.stderr()))
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if trace_path:
            with open(trace_path) as f:
                return f.read()
        return None

    def run_refused(self, env, cwd):
        """A start that must be refused: its status and message."""
        r = subprocess.run(self.command(), cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                           text=True, timeout=20)
        return r.returncode, r.stderr

    def stderr(self):
        try:
            with open(self.stderr_path) as f:
                return f.read()
        except OSError:
            return ""

    def shots(self):
        if not os.path.isdir(self.folder):
            return []
        return sorted(f for f in os.listdir(self.folder) if f.startswith("shot"))

    def as_player(self, path):
        if self.user is not None:
            subprocess.run(["chown", "-R", "%d:%d" % (NOBODY, NOBODY), path], check=True)

    def close(self, passed):
        self.x.close()
        if passed:
            shutil.rmtree(self.top, ignore_errors=True)
        else:
            print("    files kept in %s" % self.top)


def with_installed(body, **kw):
    game = Installed(DEB, **kw)
    passed = False
    try:
        body(game)
        passed = True
    finally:
        game.close(passed)


def need_strace():
    if not shutil.which("strace"):
        raise ScenarioSkipped("strace is not installed (Debian package strace): which samples are opened cannot be seen")


def samples_opened(trace, folder, where, cwd):
    """Each sample was opened, and from folder (relative names are the game's,
    in the working folder cwd)."""
    for name in SAMPLES:
        lines = [l for l in trace.splitlines() if "openat(" in l and l.split('"')[1:2] and
                 l.split('"')[1].endswith("/" + name)]
        check(lines, "%s: the game never tried %s" % (where, name))
        opened = [l.split('"')[1] for l in lines if "= -1" not in l]
        check(opened, "%s: %s could not be opened: %s" % (where, name, lines))
        check(all(os.path.realpath(os.path.join(cwd, os.path.dirname(p))) == os.path.realpath(folder) for p in opened),
              "%s: %s opened from %s, not %s" % (where, name, opened, folder))


def a_first_and_a_second_run(deb):
    def body(game):
        game.play(shots=1)
        check(os.path.isdir(game.folder), "the player's folder was made")
        state = os.path.join(game.folder, "state.dat")
        check(os.path.isfile(state) and os.path.getsize(state) == 5, "state.dat in the player's folder")
        first = game.shots()  # one per frame drawn while F12 is down: one or a few
        check(first and first[0] == "shot0000.bmp", "the screenshot in the player's folder: %s" % first)
        check(os.listdir(game.game_dir) == ["quarvex"], "nothing written beside the game: %s"
              % os.listdir(game.game_dir))
        made = sorted(set(os.listdir(game.folder)) - set(first))
        check(made == [".quarvex-state.lock", "state.dat"], "nothing else made in the player's folder: %s" % made)

        with open(state, "r+b") as f:  # a record from an earlier game
            f.write(bytes([0, 9, 0, 0, 0]))
        game.play(shots=1)
        later = [s for s in game.shots() if s not in first]
        check(later and min(later) > max(first), "the shots numbered on: %s, then %s" % (first, later))
        with open(state, "rb") as f:
            check(f.read() == bytes([0, 9, 0, 0, 0]), "the record kept across runs")
    with_installed(body)


def the_installed_samples_are_played(deb):
    need_strace()

    def body(game):
        trace = game.play(shots=0, trace=True)
        samples_opened(trace, game.samples, "no sound folder of the player's", game.folder)
    with_installed(body)


def the_players_own_samples_are_used(deb):
    need_strace()

    def body(game):
        own = os.path.join(game.folder, "sound")
        os.makedirs(game.folder)
        shutil.copytree(game.samples, own)
        game.as_player(os.path.join(game.home, ".local"))
        trace = game.play(shots=0, trace=True)
        check(os.path.isdir(own) and not os.path.islink(own), "the player's own sound folder is left alone")
        samples_opened(trace, own, "the player's own folder", game.folder)
    with_installed(body)


def the_players_own_sound_link_is_left_alone(deb):
    def body(game):
        mine = os.path.join(game.home, "my-samples")
        shutil.copytree(game.samples, mine)
        os.makedirs(game.folder)
        link = os.path.join(game.folder, "sound")
        os.symlink(mine, link)
        game.as_player(game.home)
        subprocess.run(["chown", "-h", "%d:%d" % (NOBODY, NOBODY), link], check=game.user is not None)
        game.play(shots=0)
        check(os.path.islink(link) and os.readlink(link) == mine,
              "the player's link now leads to %s" % (os.readlink(link) if os.path.islink(link) else "nothing"))
    with_installed(body)


def a_read_only_folder_still_plays(deb):
    def body(game):
        if game.user is None and os.geteuid() == 0:
            raise ScenarioSkipped("root writes into a read-only folder")
        os.makedirs(game.folder)
        game.as_player(os.path.join(game.home, ".local"))
        os.chmod(game.folder, 0o555)
        try:
            game.play(shots=0)
        finally:
            os.chmod(game.folder, 0o755)
        check("not saved" in game.stderr(), "no word that the record could not be saved: %r" % game.stderr())
        check(os.listdir(game.folder) == [], "something was written: %s" % os.listdir(game.folder))
    with_installed(body)


def a_home_that_is_not_absolute_is_refused(deb):
    def body(game):
        somewhere = os.path.join(game.top, "somewhere")
        os.makedirs(os.path.join(somewhere, "-n"))
        os.makedirs(os.path.join(game.top, "cdpath", "rel"))
        os.chmod(game.top, 0o777)
        for home, extra in (("-n", {}), ("rel", {"CDPATH": os.path.join(game.top, "cdpath")})):
            status, message = game.run_refused(game.env(HOME=home, **extra), cwd=somewhere)
            check(status != 0, "HOME=%s: started anyway" % home)
            check("HOME" in message and "absolute" in message, "HOME=%s: no clear message: %r" % (home, message))
        made = [os.path.join(d, f) for d, _, files in os.walk(game.top) for f in files if "quarvex" in d and
                not d.startswith(game.root)]
        check(not made, "files made: %s" % made)
    with_installed(body)


def run_by_root_the_shots_go_to_the_players_folder(deb):
    if os.geteuid() != 0:
        raise ScenarioSkipped("needs root: it is about what root's run writes")

    def body(game):
        game.play(shots=1)
        check(game.shots(), "no screenshot in the player's folder")
        check(os.listdir(game.game_dir) == ["quarvex"], "written beside the installed game: %s"
              % os.listdir(game.game_dir))
    with_installed(body, as_root=True)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] != "--list":
        DEB = sys.argv[1]
    sys.exit(main([a_first_and_a_second_run, the_installed_samples_are_played, the_players_own_samples_are_used,
                   the_players_own_sound_link_is_left_alone, a_read_only_folder_still_plays,
                   a_home_that_is_not_absolute_is_refused, run_by_root_the_shots_go_to_the_players_folder]))
