#!/usr/bin/env python3
"""Checks that the game's folders include one way only: each folder may
include from its own folder and the folders below it, never from above.

    core < platform < render < world < game < saves < screens < program

Run with a source tree's root (the default: this checkout). Prints every
upward include as "file:line: includes folder/header.h from above" and exits
1 when there is one, 0 when there is none.
"""
import os
import re
import sys

LAYERS = ["core", "platform", "render", "world", "game", "saves", "screens", "program"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^/"]+)/[^"]+"')


def upward_includes(root):
    """Every include in a layer's files that names a folder above it."""
    found = []
    for rank, layer in enumerate(LAYERS):
        folder = os.path.join(root, layer)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if match and match.group(1) in LAYERS and LAYERS.index(match.group(1)) > rank:
                        found.append("%s/%s:%d: includes %s from above" %
                                     (layer, name, number, line.split('"')[1]))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    missing = [layer for layer in LAYERS if not os.path.isdir(os.path.join(root, layer))]
    if missing:
        print("no folder %s under %s" % (", ".join(missing), root))
        return 2
    found = upward_includes(root)
    for line in found:
        print(line)
    print("%d upward includes in %s" % (len(found), " < ".join(LAYERS)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
