"""The player's first minutes, on the real game under Xvfb: the title page,
the controls, a whole short game, the display keys, the close button and a
missing sound folder. Pictures come from the game's own screenshot key."""
import os
import subprocess
import sys
import time

from harness import ScenarioFailed, main, wait_for, with_game, with_xvfb

WHITE, RED, GREEN, BLUE = 0, 64, 128, 192



def check(condition, what, picture=None):
    if not condition:
        raise ScenarioFailed(what + ("; saw %s (%s)" % (picture.describe(), picture.path) if picture else ""))


def picture_until(game, predicate, timeout, what):
    """Screenshots until one satisfies predicate; returns it."""
    last = [None]

    def attempt():
        last[0] = game.screenshot()
        return last[0] if predicate(last[0]) else None
    try:
        return wait_for(attempt, timeout, what, interval=0.1)
    except ScenarioFailed as e:
        raise ScenarioFailed("%s; last picture %s (%s)" % (e, last[0].describe(), last[0].path) if last[0] else str(e))


def quit_cleanly(game):
    game.press("Escape")
    status = game.wait_exit(10)
    check(status == 0, "exit status %s: %s" % (status, game.stderr_text()))


def game_over(p):
    """"Game Over" in red with "City N" in green under it."""
    return p.count(RED, 150, 150, 490, 330) > 100 and p.count(GREEN, 200, 330, 440, 479) > 20


def three_missiles_into_the_ground(game, env=None):
    """From the start (with env added to the game's environment): a game, the
    fly-over skipped, three taps of Space into the ground; returns the
    picture of its "Game Over"."""
    game.start(env=env)
    picture_until(game, lambda p: p.lit() > 0, 3, "the title")
    game.press("space")
    picture_until(game, lambda p: p.count(BLUE) > 50, 6, "the fly-over")
    game.press("space")
    picture_until(game, aiming, 3, "the aiming screen")
    for shot in range(3):
        game.press("space", 0.06)
        wait_for(lambda: not aiming(game.window_picture()), 3, "the flight of shot %d" % (shot + 1), 0.01)
        if shot < 2:
            picture_until(game, aiming, 5, "aiming after shot %d" % (shot + 1))
    return picture_until(game, game_over, 8, "\"Game Over\"")


def title_page_mask(out_dir, display, record):
    """Runs to the title page with a saved record; returns the picture and the file written at exit."""
    result = {}

    def body(game):
        game.start()
        first = picture_until(game, lambda p: p.lit() > 0, 3, "a picture that is not black")
        check(first.count(WHITE) > 0, "the spin-in title is white", first)
        page = picture_until(game, lambda p: p.count(BLUE, 0, 0, p.width - 1, p.height // 2) > 50,
                             10, "the title page")
        w, h = page.width, page.height
        check(page.count(WHITE, 0, 0, w - 1, h // 2 - 1) > 100, "white text in the upper half", page)
        check(page.count(BLUE, 0, 0, w - 1, h // 2 - 1) > 100, "blue text above the centre", page)
        check(page.count(BLUE, 0, h // 2, w - 1, h - 1) > 0, "the emblem's blue edges below", page)
        result["page"] = page
        quit_cleanly(game)
        result["state"] = game.read_state()
    with_game(out_dir, display, body, state=record)
    return result


def digit_cell_mask(p):
    """Lit blue pixels of the last character of "Highest city reached: N"."""
    # The digit is character 22 of 23, centred at depth 20, 11.5 above the eye.
    hw, hh = p.width // 2, p.height // 2
    x0 = int(hw + (hw - 1) * (10.5 / 20)) - 2
    x1 = int(hw + (hw - 1) * (11.3 / 20)) + 2
    y0 = int(hh - (hh - 1) * (12 * 4 / 3 / 20)) - 2
    y1 = int(hh - (hh - 1) * (11 * 4 / 3 / 20)) + 2
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
            if p.rows[y][x] & 63 and (p.rows[y][x] & 0xC0) == BLUE}


@with_xvfb
def title_shows_the_record(out_dir, display):
    seven = title_page_mask(out_dir, display, [0x03, 0x07, 0, 0, 0])
    check(seven["state"][1:] == bytes([7, 0, 0, 0]), "the record 7 survives: %s" % seven["state"].hex())
    one = title_page_mask(out_dir, display, [0x03, 0x01, 0, 0, 0])
    a, b = digit_cell_mask(seven["page"]), digit_cell_mask(one["page"])
    check(len(a) > 5 and len(b) > 5, "a digit drawn in both runs (%d, %d pixels)" % (len(a), len(b)))
    check(len(a ^ b) > 10, "the digit of record 7 differs from record 1 (%d pixels differ)" % len(a ^ b))


@with_xvfb
def controls_and_back(out_dir, display):
    def body(game):
        game.start()
        game.press("k")
        shot = picture_until(game, lambda p: p.count(RED) > 30, 3, "the controls")
        check(shot.count(RED, 0, 0, shot.width - 1, shot.height // 4) > 30, "a red heading at the top", shot)
        check(shot.count(WHITE) > 500, "white lines", shot)
        check(shot.count(GREEN) == 0 and shot.count(BLUE) == 0, "nothing else", shot)
        game.press("space")
        picture_until(game, lambda p: p.count(RED) == 0 and p.count(WHITE) > 0, 3, "the title again")
        quit_cleanly(game)
    with_game(out_dir, display, body)


def aiming(p):
    """The aiming screen: crosshair, readouts and the gauge's green marks."""
    w, h = p.width, p.height
    cx = w // 2
    gauge = (int(w / 2 + (w / 2 - 1) * 0.5) - 2, int(w / 2 + (w / 2 - 1) * 0.556) + 2)
    return (p.count(GREEN, cx - 1, int(h * 0.33), cx + 1, int(h * 0.47)) > 20 and
            p.count(GREEN, w // 4, int(h * 0.1), w * 3 // 4, int(h * 0.22)) > 100 and
            p.count(GREEN, gauge[0], int(h * 0.15), gauge[1], int(h * 0.19)) > 5)


@with_xvfb
def a_whole_short_game(out_dir, display):
    def body(game):
        game.start()
        game.wait_drawn()
        game.press("space")
        city = picture_until(game, lambda p: p.count(WHITE, 200, 180, 440, 300) > 30, 3, "\"City 1\"")
        check(city.count(RED) + city.count(GREEN) + city.count(BLUE) == 0, "only the white banner", city)
        # The window itself, not only the game's own picture: nothing of the
        # title page (its top lines, its emblem) may be left on it. The box
        # allows for the banner growing as it flies in for a second or two;
        # the bottom left corner holds the notice of the shots just taken.
        shown = game.window_lit()
        stray = [p for p in shown if not (100 <= p[0] <= 540 and 120 <= p[1] <= 360)
                 and not (p[0] < 320 and p[1] >= 440)]
        check(len(shown) > 30 and not stray,
              "the window shows the banner and nothing else (%d lit, %d outside, e.g. %s)"
              % (len(shown), len(stray), stray[:3]))
        picture_until(game, lambda p: p.count(BLUE) > 50, 5, "the fly-over")
        game.press("space")  # skips the fly-over; its release only arms the launcher
        first = picture_until(game, aiming, 3, "the aiming screen")
        check(first.count(RED, 478, 395, 500, 404) > 0, "the gauge's red level at the bottom", first)
        for shot in range(3):
            game.press("space", 0.06)  # a tap: minimum power, the missile drops near the launcher
            wait_for(lambda: not aiming(game.window_picture()), 3, "the flight of shot %d" % (shot + 1), 0.01)
            if shot < 2:
                picture_until(game, aiming, 5, "a new aiming screen after shot %d" % (shot + 1))
        over = picture_until(game, game_over, 8, "\"Game Over\" and \"City 1\"")
        check(over.count(BLUE) == 0 and over.count(WHITE) == 0, "nothing but the two texts", over)
        game.press("space")
        picture_until(game, lambda p: p.count(RED) == 0 and p.count(GREEN) == 0 and p.count(WHITE) > 0,
                      3, "the title again")
        quit_cleanly(game)
        state = game.read_state()
        check(state == bytes([0, 1, 0, 0, 0]), "state.dat %s, expected window flags and record 1" % state.hex())
    with_game(out_dir, display, body)


@with_xvfb
def display_keys(out_dir, display):
    def body(game):
        game.start()
        for name, full_screen, size in (("Return", True, (640, 480)), ("F2", True, (1024, 768)),
                                        ("Return", False, (640, 480))):
            game.press(name)
            game.after_mode_change(full_screen, "the mode after %s" % name)
            shot = picture_until(game, lambda p: (p.width, p.height) == size and p.lit() > 0, 5,
                                 "a %dx%d picture after %s" % (size + (name,)))
            check(shot.bits == 8, "an 8-bit picture after %s" % name, shot)
        quit_cleanly(game)
        state = game.read_state()
        check(state == bytes([0x02, 1, 0, 0, 0]), "a window with high resolution kept: %s" % state.hex())
    with_game(out_dir, display, body)


@with_xvfb
def close_button(out_dir, display):
    def body(game):
        game.start()
        game.wait_drawn()
        game.close_window()
        status = game.wait_exit(10)
        check(status == 0, "exit status %s" % status)
        check(game.read_state() == bytes([0, 1, 0, 0, 0]), "state.dat written: %s" % game.read_state().hex())
    with_game(out_dir, display, body)


@with_xvfb
def no_sound_folder(out_dir, display):
    def body(game):
        check(not os.path.exists(os.path.join(game.dir, "sound")), "the copy has no sound folder")
        game.start()
        picture_until(game, lambda p: p.lit() > 0, 3, "the title")
        game.press("space")
        picture_until(game, lambda p: p.count(WHITE, 200, 180, 440, 300) > 30, 3, "\"City 1\"")
        game.press("Escape")  # back to the title; there Escape quits
        picture_until(game, lambda p: p.count(WHITE) > 0 and p.count(BLUE) == 0, 3, "the title again")
        quit_cleanly(game)
    with_game(out_dir, display, body, sound=False)


@with_xvfb
def practice_leaves_the_record(out_dir, display):
    """T opens the practice range; five taps of Space, more than city 2's
    missiles, leave the game aiming; Escape returns to the title, and
    state.dat is as it was."""
    state = bytes([0x00, 0x02, 0, 0, 0])  # a window; the record: city 2

    def body(game):
        game.start()
        picture_until(game, lambda p: p.lit() > 0, 3, "the title")
        game.press("t")
        picture_until(game, lambda p: p.count(GREEN, 0, 0, p.width - 1, p.height // 5) > 50 and
                      p.count(BLUE) > 100 and p.count(RED) > 50, 3, "the practice range")
        game.press("space")
        picture_until(game, lambda p: p.count(WHITE, 200, 180, 440, 300) > 30, 3, "\"City 2\"")
        picture_until(game, lambda p: p.count(BLUE) > 50, 5, "the fly-over")
        game.press("space")
        picture_until(game, aiming, 3, "the aiming screen")
        for shot in range(5):
            game.press("space", 0.06)  # a tap: the missile drops near the launcher
            wait_for(lambda: not aiming(game.window_picture()), 3, "the flight of shot %d" % (shot + 1), 0.01)
            picture_until(game, aiming, 5, "aiming again after shot %d" % (shot + 1))
        game.press("Escape")
        picture_until(game, lambda p: p.count(WHITE) > 0 and p.count(GREEN) == 0 and p.count(RED) == 0,
                      3, "the title again")
        quit_cleanly(game)
        check(game.read_state() == state, "state.dat changed: %s" % game.read_state().hex())
        # Nothing new beside the game but the settings (the title's hint,
        # done with now that the range has been opened) and the record's lock:
        # with an empty hall of fame, practice makes no entry in it.
        left = {f for f in os.listdir(game.dir) if not f.startswith("shot")} - {
            "quarvex", "sound", "state.dat", "stderr.txt", ".quarvex-state.lock"}
        check(left == {"quarvex.cfg"}, "files beside the game: %s" % sorted(left))
        with open(os.path.join(game.dir, "quarvex.cfg")) as f:
            check("practice_hint = 2" in f.read(), "the hint is done with")
    with_game(out_dir, display, body, state=state, hall=None)


@with_xvfb
def a_game_and_its_replay(out_dir, display):
    """A short game leaves one replay in replays/; R on the title plays it
    again, marked "Replay", through to the same game over, and back to the
    title, with nothing said of departing and no second replay."""
    def body(game):
        over = three_missiles_into_the_ground(game)
        game.press("space")
        picture_until(game, lambda p: p.count(RED) == 0 and p.count(GREEN) == 0 and p.count(WHITE) > 0,
                      3, "the title again")
        folder = os.path.join(game.dir, "replays")
        saved = sorted(os.listdir(folder))
        check(len(saved) == 1 and saved[0].endswith(".qvr"), "one replay: %s" % saved)
        size = os.path.getsize(os.path.join(folder, saved[0]))
        check(size < 1024, "a short game's replay in %d bytes" % size)
        game.press("r")
        marked = lambda p: p.count(BLUE, p.width * 3 // 4, 0, p.width - 1, p.height // 12) > 10
        picture_until(game, lambda p: marked(p) and p.count(WHITE, 200, 180, 440, 300) > 30, 3,
                      "\"City 1\" again, marked as a replay")
        # The replay ends where the game did: on its game over, which the
        # viewer leaves with Space as after the game itself.
        again = picture_until(game, game_over, 40, "the same game over, played again")
        # The same "City N" under "Game Over": the pulse lights a rim of
        # faint pixels that varies from shot to shot, so the counts agree
        # within a fifth; that the game went exactly as recorded is what
        # the checksums say below ("departs" would be on stderr).
        a, b = again.count(GREEN, 200, 330, 440, 479), over.count(GREEN, 200, 330, 440, 479)
        check(abs(a - b) <= max(a, b) // 5, "the same city reached (%d and %d green pixels)" % (a, b), again)
        game.press("space")
        picture_until(game, lambda p: not marked(p) and p.count(RED) == 0 and p.count(WHITE) > 0, 10,
                      "the title after the replay")
        check("departs" not in game.stderr_text(), "the replay departed: %s" % game.stderr_text())
        check(len(os.listdir(folder)) == 1, "a replay played again is not recorded: %s" % os.listdir(folder))
        quit_cleanly(game)
    with_game(out_dir, display, body)


@with_xvfb
def replay_from_the_command_line(out_dir, display):
    """--replay plays a replay recorded by the real game in the window, from
    the city's banner to its game over, and exits by itself; it records
    nothing and leaves the record as it was."""
    recorded = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "replay_corpus",
                            "short-game.qvr")
    state = bytes([0x00, 0x04, 0, 0, 0])

    def body(game):
        game.start(command=["./quarvex", "--replay", recorded])
        picture_until(game, lambda p: p.count(WHITE, 200, 180, 440, 300) > 30 and
                      p.count(BLUE, p.width * 3 // 4, 0, p.width - 1, p.height // 12) > 10, 5,
                      "\"City 1\", marked as a replay")
        status = game.wait_exit(30)
        check(status == 0, "exit status %s: %s" % (status, game.stderr_text()))
        check(not os.path.exists(os.path.join(game.dir, "replays")), "a replay played is not recorded")
        check(game.read_state() == state, "the record changed: %s" % game.read_state().hex())
    with_game(out_dir, display, body, state=state)


# The first game's lesson, white, below the crosshair: "Down raises the
# nose" in the middle, "Hold Space to charge, release to launch" across the
# whole width.
LESSON_ROWS = (360, 392)


def lesson(p):
    """Which lesson the aiming view shows: 1, 2 or None."""
    y0, y1 = LESSON_ROWS
    if p.count(WHITE, 0, y0, 140, y1) > 20:
        return 2
    if p.count(WHITE, 150, y0, 490, y1) > 50:
        return 1
    return None if p.count(WHITE, 0, y0, p.width - 1, y1) == 0 else "something else"


@with_xvfb
def a_first_game_teaches_the_shot(out_dir, display):
    """A first start: the first aim says "Down raises the nose" until Down
    raises it, then "Hold Space to charge, release to launch" until the
    first launch; learnt, that is kept in quarvex.cfg, and the next start
    says nothing."""
    def into_aiming(game):
        game.start()
        picture_until(game, lambda p: p.lit() > 0, 3, "the title")
        game.press("space")
        picture_until(game, lambda p: p.count(BLUE) > 50, 6, "the fly-over")
        game.press("space")
        return picture_until(game, aiming, 3, "the aiming screen")

    def body(game):
        first = into_aiming(game)
        check(lesson(first) == 1, "the first lesson: %s (%s)" % (lesson(first), first.path))
        game.press("Down", 0.3)  # a few degrees
        picture_until(game, lambda p: aiming(p) and lesson(p) == 2, 3, "the second lesson once the nose is up")
        game.press("space", 0.06)  # a tap: the first launch
        wait_for(lambda: not aiming(game.window_picture()), 3, "the flight", 0.01)
        after = picture_until(game, aiming, 5, "aiming again")
        check(lesson(after) is None, "no lesson after the first launch: %s (%s)" % (lesson(after), after.path))
        game.press("Escape")
        picture_until(game, lambda p: p.count(WHITE) > 0 and p.count(BLUE) == 0, 3, "the title again")
        quit_cleanly(game)
        with open(os.path.join(game.dir, "quarvex.cfg")) as f:
            text = f.read()
        check("lessons_learnt = 1" in text, "learnt, and kept: %r" % text)
        again = into_aiming(game)
        check(lesson(again) is None, "no lesson at the next start: %s (%s)" % (lesson(again), again.path))
        game.press("Escape")
        picture_until(game, lambda p: p.count(WHITE) > 0 and p.count(BLUE) == 0, 3, "the title again")
        quit_cleanly(game)
    with_game(out_dir, display, body)


def replay_keys(path):
    """The keys of every update in a replay of the current format (3)."""
    import struct
    with open(path, "rb") as f:
        b = f.read()
    check(b[:4] == b"QVXR" and struct.unpack_from("<H", b, 4)[0] == 3, "a replay of format 3")
    at = 7 + b[6] + 8 + 31 * 4 + 1 + 4 + 1 + 2
    count = struct.unpack_from("<H", b, at)[0]
    at += 2 + 4 * count
    marks = struct.unpack_from("<I", b, at)[0]
    at += 4 + 9 * marks
    updates = struct.unpack_from("<I", b, at)[0]
    at += 4
    keys = []
    while len(keys) < updates:
        k = struct.unpack_from("<H", b, at)[0]
        at += 2
        run = shift = 0
        while True:
            byte = b[at]
            at += 1
            run |= (byte & 0x7F) << shift
            shift += 7
            if not byte & 0x80:
                break
        keys += [k] * run
    return keys


@with_xvfb
def the_power_in_fine_steps_is_recorded(out_dir, display):
    """With the assists: a shot charged with Space, then Page Down and F fire
    the next at the set power less half a per cent. The game's replay holds
    both keys, and --timedemo plays it as recorded."""
    def body(game):
        with open(os.path.join(game.dir, "quarvex.cfg"), "w") as f:
            f.write("[game]\nassists = 1\nlessons_learnt = 1\n")
        game.start()
        picture_until(game, lambda p: p.lit() > 0, 3, "the title")
        game.press("space")
        picture_until(game, lambda p: p.count(BLUE) > 50, 6, "the fly-over")
        game.press("space")
        picture_until(game, aiming, 3, "the aiming screen")
        game.press("Down", 1.0)  # the fly-over was skipped: no guard holds the charge back
        game.press("space", 0.5)  # a charge, and the launch
        wait_for(lambda: not aiming(game.window_picture()), 3, "the first flight", 0.01)
        picture_until(game, aiming, 15, "aiming again")
        game.press("Next")  # Page Down: half a per cent less
        game.press("f")     # fired at it
        wait_for(lambda: not aiming(game.window_picture()), 3, "the second flight, fired with F", 0.01)
        picture_until(game, lambda p: aiming(p) or game_over(p), 15, "the end of the second flight")
        game.press("Escape")
        picture_until(game, lambda p: p.count(WHITE) > 0 and p.count(BLUE) == 0, 5, "the title again")
        quit_cleanly(game)
        replays = sorted(os.listdir(os.path.join(game.dir, "replays")))
        check(len(replays) == 1, "one replay: %s" % replays)
        path = os.path.join(game.dir, "replays", replays[0])
        keys = replay_keys(path)
        check(any(k & (1 << 7) for k in keys), "Page Down in the replay")
        check(any(k & (1 << 8) for k in keys), "F in the replay")
        run = subprocess.run(["./quarvex", "--timedemo", path], cwd=game.dir, capture_output=True, text=True,
                             timeout=60)
        check(run.returncode == 0 and "departs" not in run.stdout + run.stderr,
              "--timedemo: %s %s" % (run.stdout, run.stderr))
    with_game(out_dir, display, body)


@with_xvfb
def a_game_in_the_hall_of_fame(out_dir, display):
    """With an empty hall of fame, three missiles lost in city 1 make it:
    after "Game Over" the name is asked, typed and confirmed with Space;
    hall.txt holds it with its replay, --hall prints it, and R plays that
    replay through to the same game over."""
    def body(game):
        three_missiles_into_the_ground(game)
        game.press("space")
        # "Hall of fame" in green at the top, the name's lines in blue.
        picture_until(game, lambda p: p.count(GREEN, 150, 30, 490, 80) > 50 and p.count(RED, 100, 380, 540, 430) > 50,
                      3, "the hall of fame's name asked for")
        for key in ["BackSpace"] * 7 + ["e", "2", "e"]:
            game.press(key)
        game.press("space")
        picture_until(game, lambda p: p.count(RED) == 0 and p.count(GREEN) == 0 and p.count(WHITE) > 0, 3,
                      "the title after the name")
        quit_cleanly(game)
        with open(os.path.join(game.dir, "hall.txt")) as f:
            lines = f.read().splitlines()
        check(lines[0] == "Quarvex hall of fame\t2" and len(lines) == 2, "hall.txt: %s" % lines)
        fields = lines[1].split("\t")
        check(fields[:4] == ["E2E", "1", "0", "3"] and fields[5].endswith(".qvr") and fields[6] == "-",
              "the entry: %s" % fields)
        check(os.path.exists(os.path.join(game.dir, "replays", fields[5])), "its replay is there")
        listing = subprocess.run(["./quarvex", "--hall"], cwd=game.dir, capture_output=True, text=True, timeout=20)
        check(listing.returncode == 0 and "E2E" in listing.stdout and fields[5] in listing.stdout,
              "--hall: %s %s" % (listing.stdout, listing.stderr))
        game.start()
        picture_until(game, lambda p: p.lit() > 0, 3, "the title again")
        game.press("r")
        picture_until(game, game_over, 40, "its game over, played again")
        check("departs" not in game.stderr_text(), "the replay departed: %s" % game.stderr_text())
        game.press("space")
        picture_until(game, lambda p: p.count(RED) == 0 and p.count(GREEN) == 0 and p.count(WHITE) > 0, 5,
                      "the title, with no name asked for a game played again")
        quit_cleanly(game)
    with_game(out_dir, display, body, hall=None)


@with_xvfb
def a_hall_game_ended_by_closing_is_kept(out_dir, display):
    """A game that made the (empty) hall of fame, ended by the close button
    at its "Game Over" and, another time, by a quit signal, before any name
    was asked: each is kept under the last name used ("PLAYER" for the
    first, as none was used before)."""
    import signal as signals

    def body(game):
        for attempt, end in enumerate(("close", "signal")):
            three_missiles_into_the_ground(game)
            if end == "close":
                game.close_window()
            else:
                game.proc.send_signal(signals.SIGTERM)
            status = game.wait_exit(10)
            check(status == 0, "exit status %s: %s" % (status, game.stderr_text()))
            with open(os.path.join(game.dir, "hall.txt")) as f:
                lines = f.read().splitlines()
            check(len(lines) == 2 + attempt, "hall.txt after %s: %s" % (end, lines))
            names = [line.split("\t")[0] for line in lines[1:]]
            check(names == ["PLAYER"] * (1 + attempt), "the names kept: %s" % names)
    with_game(out_dir, display, body, hall=None)


if __name__ == "__main__":
    sys.exit(main([title_shows_the_record, controls_and_back, a_whole_short_game, display_keys,
                  close_button, no_sound_folder, practice_leaves_the_record, a_game_and_its_replay,
                  replay_from_the_command_line, a_game_in_the_hall_of_fame, a_hall_game_ended_by_closing_is_kept,
                  a_first_game_teaches_the_shot, the_power_in_fine_steps_is_recorded]))
