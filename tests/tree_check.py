"""What the guards' self-tests share: a check run on a copy of the game's
folders, into which a test plants what the check must catch."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

FOLDERS = ["core", "platform", "render", "world", "game", "saves", "screens", "program"]


class CopiedTree(unittest.TestCase):
    """Set Source (the real tree) and Check (the script) in a subclass."""
    Source = None
    Check = None

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="quarvex-tree-")
        self.fresh()

    def tearDown(self):
        shutil.rmtree(self.root)

    def fresh(self):
        """The folders copied anew from the real tree."""
        for folder in FOLDERS:
            shutil.rmtree(os.path.join(self.root, folder), ignore_errors=True)
            shutil.copytree(os.path.join(self.Source, folder), os.path.join(self.root, folder))

    def check(self):
        run = subprocess.run([sys.executable, self.Check, self.root], capture_output=True, text=True, timeout=60)
        return run.returncode, run.stdout

    def plant(self, path, text):
        """Appends text to a copy's file (made when missing); returns the line its last line lands on."""
        with open(os.path.join(self.root, path), "a", encoding="utf-8") as source:
            source.write(text + "\n")
        with open(os.path.join(self.root, path), encoding="utf-8") as source:
            return sum(1 for _ in source)
