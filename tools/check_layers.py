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
SOURCES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")
# Any include, quoted or in angle brackets: the source root is a public
# include folder, so <game/events.h> reaches the game's own headers too.
INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')


def layer_of(name, including_folder):
    """The layer an include names, or None for one outside the game's
    folders: "game/events.h", "./game/events.h", and also "../game/events.h"
    or "events.h" from inside a folder, resolved against it."""
    candidates = [os.path.normpath(name)]
    if including_folder:
        candidates.append(os.path.normpath(os.path.join(including_folder, name)))
    for path in candidates:
        first = path.replace(os.sep, "/").split("/")[0]
        if first in LAYERS and "/" in path.replace(os.sep, "/"):
            return first
    return None


def upward_includes(root):
    """Every include in a layer's files, sub-folders too, that names a folder above it."""
    found = []
    for rank, layer in enumerate(LAYERS):
        folder = os.path.join(root, layer)
        if not os.path.isdir(folder):
            continue
        for here, _, names in sorted(os.walk(folder)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(here, name)
                relative_folder = os.path.relpath(here, root)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        named = layer_of(match.group(2), relative_folder if match.group(1) == '"' else None)
                        if named is not None and LAYERS.index(named) > rank:
                            found.append("%s:%d: includes %s from above" %
                                         (os.path.relpath(path, root).replace(os.sep, "/"), number, match.group(2)))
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
