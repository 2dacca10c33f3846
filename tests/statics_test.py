#!/usr/bin/env python3
"""The hidden-state check on copies of the real tree: the tree as it is
passes, and each kind of hidden mutable variable planted in it fails with
the file and line named; constants, atomics and state declared in a
header (which a test can reset) pass."""
import os
import sys
import unittest

from tree_check import CopiedTree

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))


class Statics(CopiedTree):
    Source = SOURCE
    Check = os.path.join(SOURCE, "tools", "check_statics.py")

    def test_the_tree_as_it_is_passes(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)
        self.assertIn("0 hidden mutable variables", out)

    def test_hidden_state_fails_and_is_named(self):
        cases = [
            ("render/target.cpp", "static int Planted;", 0),
            ("core/random.cpp", "static std::vector<int> Planted = {1, 2};", 0),
            ("world/city_map.cpp", "namespace {\nint Planted[4];\n}", -1),
            ("program/main_loop.cpp", "void Planted() {\n  static bool once;\n  once = true;\n}", -2),
            ("screens/hud.cpp", "static struct { int A; } Planted;", 0),
            ("platform/sound.cpp", "static void (*Planted)(int);", 0),
            ("render/extra/deeper.hpp", "static int Planted = 3;", 0),
        ]
        for path, text, offset in cases:  # offset: the variable's line from the last one planted
            with self.subTest(path=path, text=text):
                self.fresh()
                os.makedirs(os.path.dirname(os.path.join(self.root, path)), exist_ok=True)
                line = self.plant(path, text) + offset
                code, out = self.check()
                self.assertEqual(code, 1, out)
                self.assertIn("%s:%d: hidden state:" % (path, line), out)
                self.assertIn("1 hidden mutable variables", out)

    def test_what_is_allowed_passes(self):
        planted = "\n".join([
            "static const int Limit = 3;",
            "static constexpr float Scale = 2.0f;",
            "static std::atomic<int> Signals{0};",
            "int Visible;  // declared extern in a header: tests reset it",
            "static int Helper(int x) { return x + Limit; }",
            "static const char* const Names[] = {\"a\", \"b\"};",
            "static int Twice(int (*f)(int), int x) { return f(f(x)); }",
            "void Declared(void (*callback)());",
        ])
        self.plant("core/random.cpp", planted)
        code, out = self.check()
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
