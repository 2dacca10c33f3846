"""Plays the real game under Xvfb and turns its own screenshots into the small
PNG pictures shown in README.md (the title picture and the film come from
tools/readme_film.py). Run from the project root after a build:
    /usr/bin/python3 tools/readme_pictures.py build/out docs
Needs Debian's python3-pil.
"""
import os
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Game, Xvfb  # noqa: E402


def write_png(bmp, path):
    """An 8-bit palette PNG of the screenshot, with the game's palette."""
    Image.open(bmp.path).save(path, optimize=True)


def main(out_dir, docs):
    x = Xvfb()
    game = Game(out_dir, display=x.display)
    try:
        game.start()
        time.sleep(1)
        game.press("space")
        time.sleep(3.5)
        write_png(game.screenshot(), os.path.join(docs, "flyover.png"))
        game.press("space")
        time.sleep(0.5)
        game.xdo("keydown", "Down")
        time.sleep(1.2)
        game.xdo("keyup", "Down")
        write_png(game.screenshot(), os.path.join(docs, "aiming.png"))
        game.press("space", 0.4)
        time.sleep(1.5)
        write_png(game.screenshot(), os.path.join(docs, "flight.png"))
        # Taps until the missiles run out (a lucky shot may start another city).
        for _ in range(40):
            time.sleep(1.5)
            picture = game.screenshot()
            w, h = picture.width, picture.height
            if picture.count(64, w // 4, h // 3, 3 * w // 4, 2 * h // 3) > 200:
                write_png(picture, os.path.join(docs, "gameover.png"))
                break
            game.press("space", 0.06)
    finally:
        game.close(True)
        x.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
