"""Writes data/icons/quarvex.xpm, the window's own icon, from the 48 x 48
PNG that tools/make_icons.sh draws from the emblem. The library hands the
XPM to the window manager; it is compiled in as C (an XPM is C).
Needs Debian's python3-pil: /usr/bin/python3 tools/make_icon_xpm.py"""
import os
import string

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "data", "icons", "48x48", "quarvex.png")
TARGET = os.path.join(HERE, "..", "data", "icons", "quarvex.xpm")
SYMBOLS = string.ascii_letters + string.digits + "#$%&*+-/:;<=>?@[]^_{|}~"

image = Image.open(SOURCE).convert("RGBA")
alpha = image.getchannel("A")
# At most 255 colours, each named by two characters; transparency is its own.
indexed = image.convert("RGB").quantize(colors=255, method=Image.Quantize.MEDIANCUT)
palette = indexed.getpalette()
used = sorted({indexed.getpixel((x, y)) for y in range(image.height) for x in range(image.width)
               if alpha.getpixel((x, y)) >= 128})
names = {}
for n, index in enumerate(used):
    names[index] = SYMBOLS[n // len(SYMBOLS)] + SYMBOLS[n % len(SYMBOLS)]
lines = ['"%d %d %d 2"' % (image.width, image.height, len(used) + 1), '"   c None"']
for index in used:
    r, g, b = palette[3 * index:3 * index + 3]
    lines.append('"%s c #%02x%02x%02x"' % (names[index], r, g, b))
for y in range(image.height):
    row = "".join(names[indexed.getpixel((x, y))] if alpha.getpixel((x, y)) >= 128 else "  "
                  for x in range(image.width))
    lines.append('"%s"' % row)
with open(TARGET, "w") as f:
    f.write("/* XPM */\n/* The window's icon, drawn from the emblem (tools/make_icon_xpm.py). */\n")
    f.write("static const char* QuarvexIconXpm[] = {\n" + ",\n".join(lines) + "};\n")
