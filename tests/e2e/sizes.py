"""The picture at the desktop's own size, on an X server of 1920 x 1080: F11
covers the screen with the 4:3 picture drawn natively between black bars and
gives the window back, F3 grows the window, a restart remembers both, and
without the settings file the window is 640 x 480. The window wears the
game's icon and class."""
import os
import re
import sys
import time

from harness import Desktop, ScenarioFailed, WindowPicture, Xvfb, main, wait_for, with_game

DESKTOP = (1920, 1080)


def check(condition, what):
    if not condition:
        raise ScenarioFailed(what)


def geometry(game):
    from Xlib import display
    d = display.Display(game.display)
    try:
        w = d.create_resource_object("window", int(game.window))
        g = w.get_geometry()
        return g.width, g.height
    finally:
        d.close()


def wait_size(game, size, what):
    """Until the game's window has this size (after a mode change it is found anew)."""
    def sized():
        game.window = game._find_window()
        return game.window and geometry(game) == size
    wait_for(sized, 5, what, interval=0.05)
    game.focus()


def shot_size(game, size, what):
    """The game's own screenshots until one is of this size and not black
    (the title's name rises from below the picture at first)."""
    return wait_for(lambda: (lambda p: p if (p.width, p.height) == size and p.lit() > 0 else None)(
        game.screenshot()), 8, what)


def covers_the_screen(game):
    """What the whole screen shows: the picture in its 4:3 area, spanning it,
    black bars beside it, and nothing of the 640 x 480 window."""
    from Xlib import display
    d = display.Display(game.display)
    try:
        root = d.screen().root.id
    finally:
        d.close()
    screen = WindowPicture(game.display, root)
    check((screen.width, screen.height) == DESKTOP, "the screen is %dx%d" % (screen.width, screen.height))
    # A window just mapped shows what was under it until the game's first
    # frame, and the screen is read in strips: what counts is the picture
    # once drawn, the same on two looks in a row.
    looks = []

    def spanning():
        # The title page's prompts at the top, its emblem at the bottom.
        b = WindowPicture(game.display, root).bounds()
        looks.append(b)
        good = [l for l in looks[-2:] if l and l[0] >= 240 and l[2] < 1680 and l[2] - l[0] > 700 and l[3] - l[1] > 700]
        return len(good) == 2
    try:
        wait_for(spanning, 15, "the title page spanning the 4:3 area, and no light in the bars", interval=0.2)
    except ScenarioFailed as failure:
        raise ScenarioFailed("%s; what was lit, look by look: %s" % (failure, looks)) from None


def quit_game(game):
    game.press("Escape")
    check(game.wait_exit(10) == 0, "exit status: %s" % game.stderr_text())


def with_desktop(out_dir, body):
    """body(game) on an X server the size of a common desktop."""
    x = Xvfb(size="%dx%dx24" % DESKTOP)
    try:
        with_game(out_dir, x.display, body)
    finally:
        x.close()


def f11_f3_and_a_restart(out_dir):
    def body(game):
        settings = os.path.join(game.dir, "quarvex.cfg")
        game.start()
        game.wait_drawn()
        wait_size(game, (640, 480), "the usual 640 x 480 window")
        shot_size(game, (640, 480), "a 640 x 480 picture")
        check(not os.path.exists(settings), "a settings file before anything was chosen")

        game.press("F11")
        game.after_mode_change(True, "the desktop full screen")
        # Widescreen, as usual: the whole 16:9 page is the picture (the
        # title page itself keeps to the middle 4:3 area).
        shot_size(game, (1920, 1080), "the picture drawn at 1920 x 1080")
        covers_the_screen(game)

        game.press("F11")
        game.after_mode_change(False, "the window again")
        wait_size(game, (640, 480), "the 640 x 480 window back")
        game.press("F3")
        wait_size(game, (960, 720), "a 960 x 720 window after F3")
        shot_size(game, (960, 720), "a 960 x 720 picture")
        quit_game(game)
        check(os.path.isfile(settings), "no settings file after F3")

        game.start()  # remembered: the bigger window
        wait_size(game, (960, 720), "the 960 x 720 window remembered")
        game.wait_drawn()
        game.press("F11")
        game.after_mode_change(True, "the desktop full screen")
        quit_game(game)

        # Widescreen turned off by the player: the 4:3 picture between bars.
        with open(settings) as f:
            text = f.read()
        check("desktop_full_screen = 1" in text and "widescreen" not in text, "the settings: %r" % text)
        with open(settings, "w") as f:
            f.write(text.replace("[display]\n", "[display]\nwidescreen = 0\n"))
        game.start(find_window=False)  # remembered: the desktop full screen
        game.window = wait_for(game._find_window, 15, "the game's window")
        wait_for(game.full_screen, 5, "full screen at start")
        covers_the_screen(game)  # drawn, so the game reads its keys: then the screenshot key
        shot_size(game, (1440, 1080), "the picture at 1440 x 1080 at start")
        quit_game(game)
        state = game.read_state()
        check(state[0] == 0x00, "the flags in state.dat are the usual ones: %s" % state.hex())
    with_desktop(out_dir, body)


def f11_asks_the_window_manager(out_dir):
    """Under a window manager that offers it (openbox), F11 asks for the
    EWMH full screen: the game's managed window gets
    _NET_WM_STATE_FULLSCREEN at the desktop's size, no override window is
    mapped, another client can take the keyboard meanwhile, and a window
    opened meanwhile comes on top of the game's."""
    from Xlib import X, display as xdisplay
    desktop = Desktop(DESKTOP)
    try:
        d = xdisplay.Display(desktop.display)

        def body(game):
            game.start()
            game.wait_drawn()
            game.press("F11")
            state, full = d.intern_atom("_NET_WM_STATE"), d.intern_atom("_NET_WM_STATE_FULLSCREEN")

            def asked():
                game.window = game._find_window()
                if not game.window:
                    return False
                w = d.create_resource_object("window", int(game.window, 0) if isinstance(game.window, str) else game.window)
                p = w.get_full_property(state, X.AnyPropertyType)
                return p is not None and full in p.value
            wait_for(asked, 10, "_NET_WM_STATE_FULLSCREEN on the game's window")
            # The library's own full screen maps an override-redirect window
            # over the whole screen; the window manager's keeps the game's
            # managed window (openbox has small override windows of its own).
            covering = []
            for child in d.screen().root.query_tree().children:
                try:
                    a, g = child.get_attributes(), child.get_geometry()
                except Exception:  # gone meanwhile
                    continue
                if a.map_state == X.IsViewable and a.override_redirect and (g.width, g.height) == DESKTOP:
                    covering.append(child.id)
            check(not covering, "no override window of the library's own over the screen: %s" % covering)
            shot_size(game, (1920, 1080), "the picture drawn at 1920 x 1080")
            grab = d.screen().root.grab_keyboard(False, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime)
            check(grab == X.GrabSuccess, "another client can take the keyboard (%s)" % grab)
            d.ungrab_keyboard(X.CurrentTime)
            d.sync()
            # A window opened meanwhile (a chat, a notification) comes on top
            # of the game's, not under it.
            other = d.screen().root.create_window(100, 100, 300, 200, 0, d.screen().root_depth)
            other.set_wm_name("another program")
            other.map()
            d.sync()
            game_window = d.create_resource_object("window", int(game.window, 0))

            def top_level(w):  # the window manager's frame around w, a child of the root
                root = d.screen().root
                while True:
                    parent = w.query_tree().parent
                    if parent.id == root.id:
                        return w.id
                    w = parent

            def on_top():
                order = [c.id for c in d.screen().root.query_tree().children]
                mine, theirs = top_level(game_window), top_level(other)
                # The window manager may be framing the other window still.
                return mine != theirs and mine in order and theirs in order and order.index(theirs) > order.index(mine)
            wait_for(on_top, 5, "the other window above the game's")
            other.destroy()
            d.sync()
            quit_game(game)
        with_game(out_dir, desktop.display, body)
    finally:
        desktop.close()


def f11_not_granted_falls_back(out_dir):
    """A window manager that says it offers full screen (EWMH) and then never
    grants it, as one that leaves the window framed and partly off the screen:
    after F11 the game fills the screen with the library's own full screen,
    says why, and F11 gives the window back."""
    from Xlib import X, Xatom, display as xdisplay
    desktop = Desktop(DESKTOP, manager=False)
    d = xdisplay.Display(desktop.display)
    try:
        root = d.screen().root
        check_window = root.create_window(-100, -100, 1, 1, 0, X.CopyFromParent)
        supporting = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
        for w in (root, check_window):
            w.change_property(supporting, Xatom.WINDOW, 32, [check_window.id])
        root.change_property(d.intern_atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                             [d.intern_atom("_NET_WM_STATE"), d.intern_atom("_NET_WM_STATE_FULLSCREEN")])
        d.sync()

        def body(game):
            game.start()
            game.wait_drawn()
            game.press("F11")
            game.after_mode_change(True, "the library's own full screen once the window manager's never came")
            covers_the_screen(game)
            check("did not show the window full screen" in game.stderr_text(), "no word: %r" % game.stderr_text())
            game.press("F11")
            game.after_mode_change(False, "the window again")
            wait_for(lambda: WindowPicture(game.display, game.window).width == 640, 5, "the 640 x 480 window")
            quit_game(game)
        with_game(out_dir, desktop.display, body)
    finally:
        d.close()
        desktop.close()


def a_sent_resize_is_not_a_size(out_dir):
    """A configure event another client sends (send_event), as a window
    manager's word on where the window is, or anyone's: not a size the
    window was given, so no mode follows it and nothing is kept. A real
    resize of the same size is followed."""
    from Xlib import X, display as xdisplay, protocol

    def body(game):
        game.start()
        game.wait_drawn()
        d = xdisplay.Display(game.display)
        try:
            w = d.create_resource_object("window", int(game.window))
            event = protocol.event.ConfigureNotify(event=w, window=w, above_sibling=X.NONE, x=0, y=0, width=800,
                                                   height=600, border_width=0, override=False)
            for _ in range(3):
                w.send_event(event, event_mask=X.StructureNotifyMask)
            d.sync()
        finally:
            d.close()
        game.focus()
        # A size is taken once it has held for a few iterations; these shots
        # each take several, and are drawn after the events were read.
        try:
            for _ in range(3):
                shot = game.screenshot()
        except ScenarioFailed:  # a new mode makes the window anew, and the keys go with the old one
            raise ScenarioFailed("no screenshot; the window is now %s" % (geometry(game),))
        check((shot.width, shot.height) == (640, 480), "a mode followed the sent event: %dx%d" % (shot.width, shot.height))
        check(geometry(game) == (640, 480), "the window is %s" % (geometry(game),))
        game.xdo("windowsize", game.window, 800, 600)

        def drawn_at_800():  # the title's emblem below row 480: drawn at the new size, not 640 x 480
            game.window = game._find_window()
            b = game.window and WindowPicture(game.display, game.window).bounds()
            return b and b[3] >= 480
        wait_for(drawn_at_800, 8, "the picture drawn at 800 x 600: the real resize followed", interval=0.1)
        game.focus()
        quit_game(game)
        with open(os.path.join(game.dir, "quarvex.cfg")) as f:
            text = f.read()
        check("window_width = 800\nwindow_height = 600\n" in text, "the real size kept: %r" % text)
    with_desktop(out_dir, body)


def xpm_argb(path):
    """The XPM's pixels as ARGB integers, rows from the top ("None": 0)."""
    with open(path) as f:
        strings = re.findall(r'"([^"]*)"', f.read())
    width, height, colours, per_pixel = (int(v) for v in strings[0].split())
    palette = {}
    for line in strings[1:1 + colours]:
        value = line[per_pixel:].split(" c ")[1].strip()
        palette[line[:per_pixel]] = 0 if value == "None" else 0xFF000000 | int(value[1:], 16)
    rows = strings[1 + colours:1 + colours + height]
    return width, height, [palette[row[x * per_pixel:(x + 1) * per_pixel]] for row in rows for x in range(width)]


ICON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "icons", "quarvex.xpm")


def the_window_is_the_games_own(out_dir):
    def body(game):
        from Xlib import X, Xatom, Xutil, display
        game.start()
        game.wait_drawn()
        d = display.Display(game.display)
        try:
            w = d.create_resource_object("window", int(game.window))
            check(w.get_wm_class() == ("quarvex", "quarvex"), "WM_CLASS is %s" % (w.get_wm_class(),))
            hints = w.get_wm_hints()
            check(hints and hints.flags & Xutil.IconPixmapHint and hints.icon_pixmap,
                  "no icon in the window's hints: %s" % hints)
            icon = hints.icon_pixmap
            pixmap = d.create_resource_object("pixmap", icon if isinstance(icon, int) else icon.id)
            g = pixmap.get_geometry()
            check((g.width, g.height) == (48, 48), "an icon of %dx%d" % (g.width, g.height))
            width, height, argb = xpm_argb(ICON)
            raw = pixmap.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
            step = len(raw) // (width * height)
            drawn = [(raw[i + 2] << 16) | (raw[i + 1] << 8) | raw[i] for i in range(0, len(raw), step)]
            wrong = [i for i, want in enumerate(argb) if want and drawn[i] != want & 0xFFFFFF]
            check(not wrong, "%d pixels of the icon pixmap are not the game's icon" % len(wrong))
            # What docks and task switchers read: the process, and the icon in ARGB.
            pid = w.get_full_property(d.intern_atom("_NET_WM_PID"), Xatom.CARDINAL)
            check(pid and list(pid.value) == [game.proc.pid], "_NET_WM_PID is %s" % (pid and list(pid.value)))
            net_icon = w.get_full_property(d.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
            check(net_icon is not None, "no _NET_WM_ICON")
            check(list(net_icon.value) == [width, height] + argb, "_NET_WM_ICON is not the game's icon")
        finally:
            d.close()
        quit_game(game)
    with_desktop(out_dir, body)


def lit_pixels(raw, width, height, bpp, x0=0, y0=0):
    """The (x, y) of every pixel that is not black, less the origin."""
    lit = set()
    for y in range(height):
        row = raw[(y * width) * bpp:((y + 1) * width) * bpp]
        if not row.strip(b"\0"):
            continue
        for x in range(width):
            if row[x * bpp:x * bpp + min(bpp, 3)].strip(b"\0"):
                lit.add((x - x0, y - y0))
    return lit


def the_window_shows_the_page_at_each_depth(out_dir):
    """What the X server shows is exactly what the game drew, pixel for
    pixel: on a 24-bit server in the desktop full screen, where the game
    writes the window's image itself, and on a 16-bit one in a window,
    where the library converts it. Paused, so that the picture stands still
    for the game's own screenshot."""
    from Xlib import X, display
    for depth, full_screen in ((24, True), (16, False)):
        x = Xvfb(size="%dx%dx%d" % (DESKTOP + (depth,)))
        try:
            def body(game):
                game.start()
                game.wait_drawn()
                if full_screen:
                    game.press("F11")
                    game.after_mode_change(True, "the desktop full screen")
                game.press("space")
                time.sleep(1.5)  # the city's name flying in
                game.press("p")
                time.sleep(0.5)
                shot = game.screenshot()
                d = display.Display(game.display)
                try:
                    # The screen itself in the full screen, whose window covers it.
                    w = d.screen().root if full_screen else d.create_resource_object("window", int(game.window))
                    g = w.get_geometry()
                    raw = w.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
                finally:
                    d.close()
                bpp = len(raw) // (g.width * g.height)
                x0, y0 = (g.width - shot.width) // 2, (g.height - shot.height) // 2
                shown = lit_pixels(raw, g.width, g.height, bpp, x0, y0)
                black = {i for i, rgb in enumerate(shot.palette) if rgb == (0, 0, 0)}  # the ramps' dimmest too
                drawn = {(c, r) for r, row in enumerate(shot.rows) for c, p in enumerate(row) if p not in black}
                # The notice naming the shot is drawn after the shot, at the bottom left.
                notice = lambda p: p[0] < shot.width // 2 and p[1] >= shot.height * 9 // 10
                shown = {p for p in shown if not notice(p)}
                drawn = {p for p in drawn if not notice(p)}
                check(len(drawn) > 100, "a picture to compare: %d pixels lit" % len(drawn))
                if depth == 16:
                    # Five bits of red or blue take the very dimmest pixels to black.
                    dim = {(c, r) for r, row in enumerate(shot.rows) for c, p in enumerate(row)
                           if max(shot.palette[p]) < 12}
                    drawn -= dim - shown
                check(shown == drawn, "%d-bit: %d pixels lit in the window but not the picture (e.g. %s), "
                      "%d the other way (e.g. %s)" % (depth, len(shown - drawn), sorted(shown - drawn)[:3],
                                                     len(drawn - shown), sorted(drawn - shown)[:3]))
                game.press("Escape")
                game.press("Escape")
                check(game.wait_exit(10) == 0, "exit status: %s" % game.stderr_text())
            with_game(out_dir, x.display, body)
        finally:
            x.close()


if __name__ == "__main__":
    sys.exit(main([f11_f3_and_a_restart, the_window_is_the_games_own, the_window_shows_the_page_at_each_depth,
                  f11_asks_the_window_manager, f11_not_granted_falls_back,
                   a_sent_resize_is_not_a_size]))
