"""The README's title picture and its film of a whole shot, from the game's own
frames drawn headless by build/shot_film (the real contents on the real
content stack, the keys scripted). Rerun from the project root after a build:
    /usr/bin/python3 tools/readme_film.py build docs
Needs Debian's python3-pil.
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

FRAME_MS = 60  # every third frame of the game's 50 a second: real time, under 2 MB


def main(build, docs):
    with tempfile.TemporaryDirectory(prefix="quarvex-film-") as frames_dir:
        subprocess.run([os.path.join(build, "shot_film"), frames_dir], check=True)
        Image.open(os.path.join(frames_dir, "title.bmp")).save(os.path.join(docs, "title.png"), optimize=True)
        names = sorted(n for n in os.listdir(frames_dir) if n.startswith("frame"))
        # Every third frame; the banner's hundred frames go twice as fast.
        kept = [n for i, n in enumerate(names) if (i % 6 == 0 if 21 <= i < 121 else i % 3 == 0)]
        frames = [Image.open(os.path.join(frames_dir, n)) for n in kept]  # 8-bit, the game's palette
        path = os.path.join(docs, "shot.gif")
        frames[0].save(path, save_all=True, append_images=frames[1:], duration=FRAME_MS, loop=0, optimize=False)
        print("%s: %d frames, %d bytes" % (path, len(frames), os.path.getsize(path)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
