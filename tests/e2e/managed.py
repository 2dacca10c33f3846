"""The game on a desktop with a window manager (openbox): F11 fills the one
monitor the window is on, with or without a window manager to ask; the
window manager resizes and maximises the window and the picture follows;
and another window taking the focus pauses a game in the window manager's
full screen, as it does in a window."""
import contextlib
import os
import subprocess
import sys
import time

from harness import Desktop, ScenarioFailed, WindowPicture, main, wait_for, with_game

TWO_MONITORS = (("LEFT", 0, 0, 1920, 1080), ("RIGHT", 1920, 0, 1920, 1080))
# Seconds to wait for the first picture: a window manager frames and places
# the window before the server will show it, which can take a while on a
# busy machine.
WINDOW_MANAGED = 15


def check(condition, what):
    if not condition:
        raise ScenarioFailed(what)


@contextlib.contextmanager
def x_window(display_name, window):
    """A connection of the test's own to the X server, and window on it."""
    from Xlib import display
    d = display.Display(display_name)
    try:
        yield d, d.create_resource_object("window", int(window))
    finally:
        d.close()


def geometry(display_name, window):
    """(x, y, width, height) of window, x and y on the root."""
    with x_window(display_name, window) as (d, w):
        g = w.get_geometry()
        at = w.translate_coords(d.screen().root, 0, 0)
        return -at.x, -at.y, g.width, g.height


def wm_state(display_name, window):
    """The names in the window's _NET_WM_STATE."""
    from Xlib import X
    with x_window(display_name, window) as (d, w):
        p = w.get_full_property(d.intern_atom("_NET_WM_STATE"), X.AnyPropertyType)
        return {d.get_atom_name(a) for a in (p.value if p else [])}


def screen_light(display_name):
    """The bounds of what is lit on the whole screen."""
    from Xlib import display
    d = display.Display(display_name)
    try:
        root = d.screen().root.id
    finally:
        d.close()
    return WindowPicture(display_name, root).bounds()


def quit_game(game):
    game.press("Escape")
    check(game.wait_exit(10) == 0, "exit status: %s" % game.stderr_text())


def f11_fills_one_of_two_monitors(out_dir):
    """Two 1920 x 1080 monitors side by side, the window on the right one:
    F11 fills that monitor, and no light crosses into the left one. Under
    openbox the window manager is asked; with no window manager, the
    library's own full-screen window covers that monitor alone."""
    for manager in (True, False):
        desktop = Desktop((3840, 1080), TWO_MONITORS, manager=manager)
        try:
            def body(game):
                game.start()
                game.wait_drawn(WINDOW_MANAGED)
                game.xdo("windowmove", game.window, 2600, 300)
                wait_for(lambda: geometry(game.display, game.window)[0] >= 1920, 5, "the window on the right monitor")
                game.wait_title_page()  # past the title's spin-in, which is one line of light
                game.focus()
                before = geometry(game.display, game.window)
                game.press("F11")
                if manager:
                    wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in wm_state(game.display, game.window), 5,
                             "_NET_WM_STATE_FULLSCREEN on the game's window")
                    wait_for(lambda: geometry(game.display, game.window) == (1920, 0, 1920, 1080), 5,
                             "the window over the right monitor: %s" % (geometry(game.display, game.window),))
                else:
                    game.after_mode_change(True, "the library's full screen")
                # The library maps its own full-screen window before the game
                # can move it over the monitor, so on a busy machine a look
                # may catch it on its way: what counts is where it settles,
                # looked at twice.
                looks = []

                def on_the_right_monitor():
                    b = screen_light(game.display)
                    looks.append(b)
                    settled = [l for l in looks[-2:] if l and l[0] >= 1920 and l[2] - l[0] > 700 and l[3] - l[1] > 700]
                    return len(settled) == 2
                try:
                    wait_for(on_the_right_monitor, 15, "the title spanning the right monitor, no light on the left", 0.2)
                except ScenarioFailed as failure:
                    raise ScenarioFailed("%s; what was lit, look by look: %s" % (failure, looks)) from None
                game.press("F11")
                if not manager:
                    game.after_mode_change(False, "the window")
                wait_for(lambda: geometry(game.display, game.window)[2:] == (640, 480), 5, "the window again")
                # Back where it was just before this F11, not before the first.
                wait_for(lambda: geometry(game.display, game.window) == before, 5,
                         "the window back at %s, not %s" % (before, geometry(game.display, game.window)))
                game.xdo("windowmove", game.window, 2200, 500)
                wait_for(lambda: geometry(game.display, game.window) != before, 5, "the window moved")
                before = geometry(game.display, game.window)
                game.focus()
                game.press("F11")
                if manager:
                    wait_for(lambda: geometry(game.display, game.window) == (1920, 0, 1920, 1080), 5,
                             "the window over the right monitor again")
                else:
                    game.after_mode_change(True, "the library's full screen again")
                game.focus()  # the window made anew has the keyboard once the window manager gives it
                game.press("F11")
                if not manager:
                    game.after_mode_change(False, "the window again")
                wait_for(lambda: geometry(game.display, game.window) == before, 5,
                         "the window back at %s, not %s" % (before, geometry(game.display, game.window)))
                quit_game(game)
            with_game(out_dir, desktop.display, body)
        finally:
            desktop.close()


def maximise(display_name, window):
    from Xlib import X, protocol
    with x_window(display_name, window) as (d, w):
        atoms = [d.intern_atom(n) for n in ("_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ",
                                            "_NET_WM_STATE_MAXIMIZED_VERT")]
        event = protocol.event.ClientMessage(window=w, client_type=atoms[0], data=(32, [1, atoms[1], atoms[2], 1, 0]))
        d.screen().root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        d.sync()


def shot_of_size(game, size, what):
    return wait_for(lambda: (lambda p: p if (p.width, p.height) == size and p.lit() > 0 else None)(
        game.screenshot()), 8, what)


def the_window_follows_the_window_manager(out_dir):
    """The window manager resizes the window, then maximises it: each time
    the game draws at the window's new size, and the window stays free to
    resize. The next start opens the window at the size it had; F3 then
    gives its next step."""
    desktop = Desktop((1920, 1080))
    try:
        def body(game):
            game.start()
            game.wait_drawn(WINDOW_MANAGED)
            def resizable():
                with x_window(game.display, game.window) as (_, w):
                    hints = w.get_wm_normal_hints()
                return hints.max_width == 0 and hints.min_width <= 320
            # The library pins the window's size at every mode, and the game
            # frees it just after: waited for, not assumed.
            wait_for(resizable, 5, "size hints that let the window resize (no maximum, a minimum of 320 or less)")
            game.xdo("windowsize", game.window, 1280, 720)
            wait_for(lambda: geometry(game.display, game.window)[2:] == (1280, 720), 5, "the window resized")
            shot_of_size(game, (1280, 720), "a picture of 1280 x 720")
            maximise(game.display, game.window)
            wait_for(lambda: geometry(game.display, game.window)[2] == 1920, 5, "the window maximised")
            size = geometry(game.display, game.window)[2:]
            check(size[1] > 900, "maximised to %s" % (size,))
            shot_of_size(game, size, "a picture of the maximised window's size %s" % (size,))
            maximised = {"_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"}
            wait_for(lambda: maximised <= wm_state(game.display, game.window), 5,
                     "the window still maximised after the new mode (%s)" % wm_state(game.display, game.window))
            check(geometry(game.display, game.window)[2:] == size, "the size kept while maximised")
            quit_game(game)
            with open(os.path.join(game.dir, "quarvex.cfg")) as f:
                text = f.read()
            check("window_width = %d\nwindow_height = %d\nwindow_maximised = 1\n" % size in text,
                  "the size kept, maximised: %r" % text)
            game.start()  # the next start opens the window at that size, maximised
            wait_for(lambda: geometry(game.display, game.window)[2:] == size, 5, "the kept size again")
            wait_for(lambda: maximised <= wm_state(game.display, game.window), 5,
                     "the window maximised again (%s)" % wm_state(game.display, game.window))
            shot_of_size(game, size, "a picture of the kept size")  # the window may reach past the screen's edge
            game.press("F3")
            wait_for(lambda: geometry(game.display, game.window)[2:] == (960, 720), 5, "F3's next step")
            shot_of_size(game, (960, 720), "a picture of 960 x 720")
            quit_game(game)
        with_game(out_dir, desktop.display, body)
    finally:
        desktop.close()


def standing_still(game, seconds=0.4):
    """Whether the game's window shows the same picture twice, that far apart."""
    first = WindowPicture(game.display, game.window).raw
    time.sleep(seconds)
    return WindowPicture(game.display, game.window).raw == first


def losing_focus_pauses_the_full_screen(out_dir):
    """A flight in the window manager's full screen: another window taking
    the focus pauses it (the picture stands still), the focus coming back
    leaves it paused, and P resumes it."""
    from Xlib import X, display as xdisplay
    desktop = Desktop((1920, 1080))
    try:
        def body(game):
            game.start()
            game.wait_drawn(WINDOW_MANAGED)
            game.press("F11")
            wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in wm_state(game.display, game.window), 5,
                     "the window manager's full screen")
            game.focus()
            game.press("space")
            time.sleep(1.0)
            game.press("space")  # past the fly-over, to the aiming
            time.sleep(0.5)
            game.press("Down", 1.0)
            game.press("space", 0.5)  # a launch: the flight moves every frame
            check(not standing_still(game), "the flight moves before the focus goes")
            d = xdisplay.Display(game.display)
            try:
                other = d.screen().root.create_window(100, 100, 300, 200, 0, d.screen().root_depth)
                other.set_wm_name("another program")
                other.map()
                d.sync()
                wait_for(lambda: other.get_attributes().map_state == X.IsViewable, 5, "another window")
                game.xdo("windowactivate", other.id)
                wait_for(lambda: str(other.id) in subprocess.run(
                    ["xdotool", "getwindowfocus"], env=game.env(), capture_output=True, text=True).stdout,
                    5, "the focus on the other window")
                wait_for(lambda: standing_still(game), 5, "the game paused while the focus is away")
                other.destroy()
                d.sync()
            finally:
                d.close()
            game.xdo("windowactivate", game.window)
            game.focus()
            time.sleep(0.3)
            check(standing_still(game, 0.6), "still paused with the focus back")
            game.press("p")
            wait_for(lambda: not standing_still(game, 0.2), 5, "the flight moving again after P")
            game.press("Escape")
            quit_game(game)
        with_game(out_dir, desktop.display, body)
    finally:
        desktop.close()


if __name__ == "__main__":
    sys.exit(main([f11_fills_one_of_two_monitors, the_window_follows_the_window_manager,
                   losing_focus_pauses_the_full_screen]))
