#!/usr/bin/env python3
"""The layer check on copies of the real tree: the tree as it is passes, and
an include planted from above, in the lowest and in a middle layer, fails
with the file and line named; includes downward and within a folder pass."""
import os
import shutil
import sys
import unittest

from tree_check import CopiedTree

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))


class Layers(CopiedTree):
    Source = SOURCE
    Check = os.path.join(SOURCE, "tools", "check_layers.py")

    def test_the_tree_as_it_is_passes(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)
        self.assertIn("0 upward includes", out)

    def test_an_upward_include_fails_and_is_named(self):
        cases = [
            ("core/random.cpp", '#include "program/main_loop.h"'),
            ("render/rasteriser.cpp", '#include "platform/pages.h"\n#include "screens/content.h"'),
            ("platform/pages.h", '#  include "render/target.h"'),
            ("game/game_state.cpp", '#include "saves/hall.h"'),
            ("saves/hall.cpp", '#include "screens/content.h"'),
            ("world/city_map.cpp", '#include "game/events.h"'),
        ]
        for path, include in cases:
            with self.subTest(path=path):
                self.fresh()
                line = self.plant(path, include)
                code, out = self.check()
                self.assertEqual(code, 1, out)
                upward = include.splitlines()[-1].split('"')[1]
                self.assertIn("%s:%d: includes %s from above" % (path, line, upward), out)
                self.assertIn("1 upward includes", out, "the downward include beside it is not counted")

    def test_every_way_of_naming_a_header_is_seen(self):
        """Angle brackets (the source root is a public include folder), a path
        through "..", a header beside the file named alone, a file in a
        sub-folder, and files with other extensions."""
        cases = [
            ("core/keys.cpp", "#include <program/main_loop.h>", "program/main_loop.h"),
            ("render/text.cpp", '#include "../screens/content.h"', "../screens/content.h"),
            ("world/extra/helper.cpp", '#include "../../game/events.h"', "../../game/events.h"),
            ("platform/extra.hpp", '#include "render/target.h"', "render/target.h"),
            ("saves/inline.inl", "#include <screens/hud.h>", "screens/hud.h"),
            ("core/one.cc", '#include "./saves/hall.h"', "./saves/hall.h"),
        ]
        for path, include, named in cases:
            with self.subTest(path=path, include=include):
                self.fresh()
                os.makedirs(os.path.dirname(os.path.join(self.root, path)), exist_ok=True)
                line = self.plant(path, include)
                code, out = self.check()
                self.assertEqual(code, 1, out)
                self.assertIn("%s:%d: includes %s from above" % (path, line, named), out)
                self.assertIn("1 upward includes", out)

    def test_headers_outside_the_games_folders_pass(self):
        self.plant("core/random.cpp", "#include <vector>\n#include <allegro.h>\n#include \"data/icons/quarvex.xpm\"")
        self.plant("game/events.cpp", '#include "events.h"')  # beside it, in its own folder
        code, out = self.check()
        self.assertEqual(code, 0, out)

    def test_includes_downward_and_within_a_folder_pass(self):
        self.plant("program/main.cpp", '#include "core/keys.h"')
        self.plant("world/buildings.cpp", '#include "world/object3d.h"\n#include "render/colour.h"')
        code, out = self.check()
        self.assertEqual(code, 0, out)

    def test_a_missing_layer_is_an_error_not_a_pass(self):
        shutil.rmtree(os.path.join(self.root, "screens"))
        code, out = self.check()
        self.assertEqual(code, 2, out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
