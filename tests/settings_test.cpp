// "quarvex.cfg": the two settings read and written with the library's own
// configuration functions, bad files reported and ignored, and no file made
// while the settings are what a game without one starts with.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "saves/settings.h"
#include "tests/test_support.h"

namespace {

std::vector<unsigned char> Text(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

class SettingsFile : public testing::Test {
 protected:
  TempDir Dir;
  Settings Chosen = UsualSettings;  // what is saved, and what a read gives
  std::string Path() const { return Dir.File("quarvex.cfg"); }
};

// A window the window manager resized is kept as its size; a bad value
// costs only itself, and the usual 0 x 0 (F3's steps) writes no key.
TEST_F(SettingsFile, TheResizedWindowsSize) {
  Chosen.WindowWidth = 1280;
  Chosen.WindowHeight = 720;
  std::string why, notes;
  ASSERT_TRUE(SaveSettings(Path().c_str(), Chosen, &why)) << why;
  EXPECT_EQ(ReadBytes(Path()),
            Text("[display]\ndesktop_full_screen = 0\nwindow_step = 0\nwindow_width = 1280\nwindow_height = 720\n"));
  Settings back;
  ASSERT_TRUE(ReadSettings(Path().c_str(), back, &why, &notes)) << why;
  EXPECT_EQ(back.WindowWidth, 1280);
  EXPECT_EQ(back.WindowHeight, 720);
  EXPECT_EQ(notes, "");
  EXPECT_FALSE(back.WindowMaximised);
  // Maximised: one more key, read back.
  Chosen.WindowMaximised = true;
  ASSERT_TRUE(SaveSettings(Path().c_str(), Chosen, &why)) << why;
  EXPECT_EQ(ReadBytes(Path()), Text("[display]\ndesktop_full_screen = 0\nwindow_step = 0\nwindow_width = 1280\n"
                                    "window_height = 720\nwindow_maximised = 1\n"));
  ASSERT_TRUE(ReadSettings(Path().c_str(), back, &why, &notes)) << why;
  EXPECT_TRUE(back.WindowMaximised);
  WriteBytes(Path(), Text("[display]\nwindow_width = 9000\nwindow_height = 720\nwindow_step = 2\n"));
  ASSERT_TRUE(ReadSettings(Path().c_str(), back, &why, &notes)) << why;
  EXPECT_EQ(back.WindowWidth, 0);
  EXPECT_EQ(back.WindowHeight, 720);
  EXPECT_EQ(back.WindowStep, 2) << "the rest still counts";
  EXPECT_NE(notes.find("window_width = 9000 is not 0 to 7680"), std::string::npos) << notes;
  EXPECT_EQ(SettingsText("", UsualSettings).find("window_width"), std::string::npos);
}

TEST_F(SettingsFile, WrittenAndReadBack) {
  const struct {
    bool desktop;
    int step;
  } cases[] = {{true, 0}, {false, 1}, {false, 3}, {true, 2}, {false, 0}};
  for (const auto& c : cases) {
    Chosen.DesktopFullScreen = c.desktop;
    Chosen.WindowStep = c.step;
    std::string why;
    ASSERT_TRUE(SaveSettings(Path().c_str(), Chosen, &why)) << why;
    Chosen.DesktopFullScreen = !c.desktop;
    Chosen.WindowStep = 99;
    ASSERT_TRUE(ReadSettings(Path().c_str(), Chosen, &why)) << why;
    EXPECT_EQ(Chosen.DesktopFullScreen, c.desktop);
    EXPECT_EQ(Chosen.WindowStep, c.step);
  }
  std::vector<unsigned char> bytes = ReadBytes(Path());
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("[display]"), std::string::npos) << text;
  EXPECT_NE(text.find("window_step = 0"), std::string::npos) << text;
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{".quarvex-state.lock", "quarvex.cfg"})) << "no temporary file left";
}

TEST_F(SettingsFile, NoFileIsMadeForTheUsualStart) {
  Chosen.DesktopFullScreen = false;
  Chosen.WindowStep = 0;
  ASSERT_TRUE(SaveSettings(Path().c_str(), Chosen));
  EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
  ASSERT_TRUE(ReadSettings(Path().c_str(), Chosen));
  EXPECT_FALSE(Chosen.DesktopFullScreen);
  EXPECT_EQ(Chosen.WindowStep, 0);
}

// Whatever is there, the game starts as without the file and says why.
TEST_F(SettingsFile, BadFilesGiveTheUsualStartAndAReason) {
  const struct {
    const char* what;
    void (*make)(const std::string& path);
    const char* says;
  } cases[] = {
      {"garbage", [](const std::string& p) { WriteBytes(p, Text("\x01\x02 [[[ = = =\nzzz\n")); }, "does not know"},
      {"a word for a number", [](const std::string& p) { WriteBytes(p, Text("[display]\nwindow_step = seven\n")); },
       "does not know"},
      {"a huge number", [](const std::string& p) { WriteBytes(p, Text("[display]\nwindow_step = 99999999999999\n")); },
       "does not know"},
      {"a negative number", [](const std::string& p) { WriteBytes(p, Text("[display]\nwindow_step = -1\n")); },
       "does not know"},
      {"a step past the largest", [](const std::string& p) { WriteBytes(p, Text("[display]\nwindow_step = 7\n")); },
       "does not know"},
      {"full screen neither 0 nor 1",
       [](const std::string& p) { WriteBytes(p, Text("[display]\ndesktop_full_screen = 2\n")); }, "does not know"},
      {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }, "not a regular file"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      {"too large", [](const std::string& p) { WriteBytes(p, std::vector<unsigned char>(100000, ' ')); },
       "too large"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir.File("quarvex.cfg");
    c.make(path);
    Chosen.DesktopFullScreen = true;
    Chosen.WindowStep = 2;
    std::string why;
    EXPECT_FALSE(ReadSettings(path.c_str(), Chosen, &why)) << c.what;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    EXPECT_FALSE(Chosen.DesktopFullScreen) << c.what;
    EXPECT_EQ(Chosen.WindowStep, 0) << c.what;
  }
  // Empty: nothing set, the usual start, and nothing to say.
  WriteBytes(Path(), {});
  Chosen.DesktopFullScreen = true;
  EXPECT_TRUE(ReadSettings(Path().c_str(), Chosen));
  EXPECT_FALSE(Chosen.DesktopFullScreen);
}

// A folder in the file's place is not replaced at exit.
TEST_F(SettingsFile, AFolderInItsPlaceIsLeftAlone) {
  ASSERT_EQ(mkdir(Path().c_str(), 0755), 0);
  Chosen.WindowStep = 1;
  std::string why;
  EXPECT_FALSE(SaveSettings(Path().c_str(), Chosen, &why));
  EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
  struct stat st;
  ASSERT_EQ(stat(Path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace

namespace {

std::string TextOf(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// What editors and other versions leave in the file is read as it is: a
// byte order mark, CRLF line ends, comments, other sections and keys.
TEST_F(SettingsFile, ForeignButHarmlessTextIsRead) {
  const struct {
    const char* what;
    const char* text;
    Settings read;
  } cases[] = {
      {"CRLF line ends", "[display]\r\nwindow_step = 2\r\ndesktop_full_screen = 1\r\n", {true, 2, false, 0}},
      {"a byte order mark", "\xEF\xBB\xBF[display]\nwindow_step = 3\n", {false, 3, false, 0}},
      {"comments, another section, a key of a later version",
       "# mine\n[sound]\nvolume = 7\n[display]\n# the big one\nwindow_step = 1\nscale_mode = crisp\n", {false, 1, false, 0}},
      {"only a comment", "# nothing yet\n", {false, 0, false, 0}},
      {"no end to the last line", "[display]\nwindow_step = 2", {false, 2, false, 0}},
  };
  for (const auto& c : cases) {
    WriteBytes(Path(), Text(c.text));
    std::string why;
    Chosen = {true, 3, false, 0};
    EXPECT_TRUE(ReadSettings(Path().c_str(), Chosen, &why)) << c.what << ": " << why;
    EXPECT_EQ(Chosen.DesktopFullScreen, c.read.DesktopFullScreen) << c.what;
    EXPECT_EQ(Chosen.WindowStep, c.read.WindowStep) << c.what;
  }
}

// The game's own section: the assists and the title's hint, written once
// they say something and read back. A value it does not know costs only
// itself, as the options' do: said, its usual value used, and the rest of
// the file (a window step here) still counts, so later changes are saved.
TEST_F(SettingsFile, TheGamesChoicesWrittenAndReadBack) {
  const struct {
    bool assists;
    int hint;
  } cases[] = {{true, 0}, {false, 1}, {true, 2}, {false, 0}};
  for (const auto& c : cases) {
    Chosen = {false, 1, c.assists, c.hint};
    std::string why;
    ASSERT_TRUE(SaveSettings(Path().c_str(), Chosen, &why)) << why;
    Chosen = {true, 0, !c.assists, 99};
    ASSERT_TRUE(ReadSettings(Path().c_str(), Chosen, &why)) << why;
    EXPECT_EQ(Chosen.Assists, c.assists);
    EXPECT_EQ(Chosen.PracticeHint, c.hint);
    EXPECT_EQ(Chosen.WindowStep, 1);
  }
  const struct {
    const char* text;
    const char* said;
  } bad[] = {{"[display]\nwindow_step = 2\n[game]\nassists = 2\n", "assists = 2 is not 0 to 1, so 0 is used"},
             {"[display]\nwindow_step = 2\n[game]\npractice_hint = 3\n", "practice_hint = 3 is not 0 to 2, so 0 is used"},
             {"[display]\nwindow_step = 2\n[game]\nassists = yes\n", "assists = yes is not 0 to 1, so 0 is used"}};
  for (const auto& b : bad) {
    WriteBytes(Path(), Text(b.text));
    std::string why, notes;
    Chosen = {true, 0, true, 1};
    ASSERT_TRUE(ReadSettings(Path().c_str(), Chosen, &why, &notes)) << b.text << ": " << why;
    EXPECT_NE(notes.find(b.said), std::string::npos) << notes;
    EXPECT_FALSE(Chosen.Assists) << b.text;
    EXPECT_EQ(Chosen.PracticeHint, 0) << b.text;
    EXPECT_EQ(Chosen.WindowStep, 2) << b.text << ": the rest of the file counts";
    Chosen.Volume = 3;
    ASSERT_TRUE(SaveSettings(Path().c_str(), Chosen, &why)) << b.text << ": " << why;
    Settings back;
    ASSERT_TRUE(ReadSettings(Path().c_str(), back, &why)) << why;
    EXPECT_EQ(back.Volume, 3) << b.text << ": a change is saved";
    EXPECT_EQ(back.WindowStep, 2) << b.text;
  }
}

// A file the player made private stays private when a setting changes:
// the new file takes the old one's mode, whatever the umask would give.
TEST_F(SettingsFile, APrivateFileStaysPrivate) {
  for (unsigned int mode : {0600u, 0640u, 0644u}) {
    WriteBytes(Path(), Text("[display]\nwindow_step = 1\n"));
    ASSERT_EQ(chmod(Path().c_str(), mode), 0);
    Chosen = {false, 2, false, 0};
    std::string why;
    ASSERT_TRUE(SaveSettings(Path().c_str(), Chosen, &why)) << why;
    struct stat st;
    ASSERT_EQ(stat(Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode) << std::oct << mode;
    ASSERT_TRUE(ReadSettings(Path().c_str(), Chosen, &why)) << why;
    EXPECT_EQ(Chosen.WindowStep, 2) << "the change was saved";
  }
}

// Two copies: each writes what it changed onto the file as it is, and a
// copy that changed nothing writes nothing, so neither undoes the other.
TEST_F(SettingsFile, ACopyWritesOnlyWhatItChanged) {
  WriteBytes(Path(), Text("[display]\nwindow_step = 1\n"));
  Settings a, b;
  std::string why;
  ASSERT_TRUE(ReadSettings(Path().c_str(), a, &why)) << why;
  ASSERT_TRUE(ReadSettings(Path().c_str(), b, &why)) << why;
  const Settings baseA = a, baseB = b;
  a.Volume = 4;  // copy A's option change, saved at once
  ASSERT_TRUE(SaveSettings(Path().c_str(), a, &why, &baseA)) << why;
  // Copy B changed nothing and quits later.
  ASSERT_TRUE(SaveSettings(Path().c_str(), b, &why, &baseB)) << why;
  Settings back;
  ASSERT_TRUE(ReadSettings(Path().c_str(), back, &why)) << why;
  EXPECT_EQ(back.Volume, 4) << "A's volume";
  // B changes the window's step: written beside A's volume, not over it.
  b.WindowStep = 3;
  ASSERT_TRUE(SaveSettings(Path().c_str(), b, &why, &baseB)) << why;
  ASSERT_TRUE(ReadSettings(Path().c_str(), back, &why)) << why;
  EXPECT_EQ(back.Volume, 4) << "A's volume stays";
  EXPECT_EQ(back.WindowStep, 3) << "B's step";
}

// The library's settings parser is one for the whole process: the save
// after a lost display may read a file on another thread while the main
// thread saves an option. Each read must still see its own file.
TEST_F(SettingsFile, TwoThreadsReadingAtOnceEachReadTheirOwn) {
  const std::string quiet = Dir.File("quiet.cfg"), loud = Dir.File("loud.cfg");
  WriteBytes(quiet, Text("[display]\nwindow_step = 1\n[sound]\nvolume = 2\n"));
  WriteBytes(loud, Text("[display]\nwindow_step = 3\n[sound]\nvolume = 6\n"));
  std::atomic<int> wrong{0};
  auto reader = [&wrong](const std::string& path, int step, int volume) {
    for (int i = 0; i < 3000; i++) {
      Settings s;
      std::string why;
      if (!ReadSettings(path.c_str(), s, &why) || s.WindowStep != step || s.Volume != volume) wrong++;
    }
  };
  std::thread other(reader, loud, 3, 6);
  reader(quiet, 1, 2);
  other.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(SettingsText, TheGamesSectionOnlyOnceItSaysSomething) {
  const struct {
    const char* what;
    const char* before;
    Settings settings;
    const char* after;
  } cases[] = {
      {"never used: as before", "", {false, 1, false, 0}, "[display]\ndesktop_full_screen = 0\nwindow_step = 1\n"},
      {"assists on", "", {false, 1, true, 0},
       "[display]\ndesktop_full_screen = 0\nwindow_step = 1\n\n[game]\nassists = 1\npractice_hint = 0\n"},
      {"the hint earned", "[display]\nwindow_step = 1\n", {false, 1, false, 1},
       "[display]\nwindow_step = 1\ndesktop_full_screen = 0\n\n[game]\nassists = 0\npractice_hint = 1\n"},
      {"assists off again: the section stays and says so", "[game]\nassists = 1\npractice_hint = 2\n",
       {false, 0, false, 2},
       "[game]\nassists = 0\npractice_hint = 2\n\n[display]\ndesktop_full_screen = 0\nwindow_step = 0\n"},
      {"the first lessons learnt", "", [] {
         Settings s = {false, 0, false, 0};
         s.LessonsLearnt = true;
         return s;
       }(),
       "[display]\ndesktop_full_screen = 0\nwindow_step = 0\n\n[game]\nlessons_learnt = 1\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsText(c.before, c.settings), c.after) << c.what;
}

// A save sets the two values and keeps everything else as the player left it.
TEST(SettingsText, OnlyTheValuesChange) {
  const struct {
    const char* what;
    const char* before;
    Settings settings;
    const char* after;
  } cases[] = {
      {"no file", "", {false, 2, false, 0}, "[display]\ndesktop_full_screen = 0\nwindow_step = 2\n"},
      {"our own file", "[display]\ndesktop_full_screen = 0\nwindow_step = 2\n", {true, 2, false, 0},
       "[display]\ndesktop_full_screen = 1\nwindow_step = 2\n"},
      {"comments, sections, unknown keys",
       "# mine\n[sound]\nvolume = 7\n\n[display]\n# the big one\nwindow_step = 1\nscale_mode = crisp\n\n[later]\nx = 1\n",
       {true, 3, false, 0, 7},
       "# mine\n[sound]\nvolume = 7\n\n[display]\n# the big one\nwindow_step = 3\nscale_mode = crisp\n"
       "desktop_full_screen = 1\n\n[later]\nx = 1\n"},
      {"CRLF and a byte order mark", "\xEF\xBB\xBF[display]\r\nwindow_step = 1\r\n", {false, 0, false, 0},
       "\xEF\xBB\xBF[display]\r\nwindow_step = 0\r\ndesktop_full_screen = 0\r\n"},
      {"no display section", "# just a note\n[sound]\nvolume = 2\n", {false, 1, false, 0, 2},
       "# just a note\n[sound]\nvolume = 2\n\n[display]\ndesktop_full_screen = 0\nwindow_step = 1\n"},
      {"a key of ours in another section stays", "[other]\nwindow_step = 9\n", {false, 1, false, 0},
       "[other]\nwindow_step = 9\n\n[display]\ndesktop_full_screen = 0\nwindow_step = 1\n"},
      {"spacing of the player's", "[display]\n  window_step=2  \n", {false, 1, false, 0}, "[display]\nwindow_step = 1\ndesktop_full_screen = 0\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsText(c.before, c.settings), c.after) << c.what;
}

// Nothing is written while the settings are what the file says, so a file
// the player keeps as it is stays byte for byte and inode for inode.
TEST_F(SettingsFile, AnUnchangedFileIsNotRewritten) {
  const std::string text = "# mine\r\n[display]\r\nwindow_step = 2\r\n";
  WriteBytes(Path(), Text(text));
  struct stat before, after;
  ASSERT_EQ(stat(Path().c_str(), &before), 0);
  std::string why;
  EXPECT_TRUE(SaveSettings(Path().c_str(), {false, 2, false, 0}, &why)) << why;
  ASSERT_EQ(stat(Path().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "replaced though nothing changed";
  EXPECT_EQ(TextOf(ReadBytes(Path())), text);
  EXPECT_TRUE(SaveSettings(Path().c_str(), {false, 3, false, 0}, &why)) << why;
  EXPECT_EQ(TextOf(ReadBytes(Path())), "# mine\r\n[display]\r\nwindow_step = 3\r\ndesktop_full_screen = 0\r\n");
}

// A file the game could not read or understand, or one the player made
// read-only, is never replaced: the save says so, and the file stays as it
// was, its mode too. With nothing chosen, there is nothing to say.
TEST_F(SettingsFile, WhatCannotBeUnderstoodOrIsReadOnlyIsLeftAlone) {
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    mode_t mode;
    Settings unchanged;  // what the game holds when the player chose nothing this run
    const char* says;
  } cases[] = {
      {"binary bytes", std::vector<unsigned char>(4096, 0x01), 0644, UsualSettings, "does not know"},
      {"a 70 KB file", std::vector<unsigned char>(70 * 1024, '#'), 0644, UsualSettings, "too large"},
      {"a value of a later version", Text("[display]\nwindow_step = 9\n"), 0644, UsualSettings, "does not know"},
      {"read-only", Text("[display]\nwindow_step = 1\n"), 0444, {false, 1, false, 0}, "read-only"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir.File("quarvex.cfg");
    WriteBytes(path, c.bytes);
    chmod(path.c_str(), c.mode);
    std::string why;
    EXPECT_TRUE(SaveSettings(path.c_str(), c.unchanged, &why)) << c.what << ": nothing chosen, nothing lost";
    EXPECT_FALSE(SaveSettings(path.c_str(), {true, 2, false, 0}, &why)) << c.what;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    EXPECT_NE(why.find("left as it is"), std::string::npos) << c.what << ": " << why;
    EXPECT_TRUE(ReadBytes(path) == c.bytes) << c.what;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.mode) << c.what;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"quarvex.cfg"}) << c.what << ": no temporary file left";
  }
}

// A file that cannot be written whole (a full disk, a file-size limit) is
// not moved into place: the old file stays, and the save says why.
TEST_F(SettingsFile, AWriteThatFailsLeavesTheOldFile) {
  const std::string text = "[display]\nwindow_step = 1\n";
  WriteBytes(Path(), Text(text));
  std::string why;
  bool saved = true;
  WithFileSizeLimit(8, [&] { saved = SaveSettings(Path().c_str(), {true, 3, false, 0}, &why); });
  EXPECT_FALSE(saved);
  EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
  EXPECT_EQ(TextOf(ReadBytes(Path())), text);
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{".quarvex-state.lock", "quarvex.cfg"})) << "no temporary file left";
}

// A link is followed as the record's is: its target gets the new text, and
// the link stays a link.
TEST_F(SettingsFile, ALinkKeepsPointingAtTheNewText) {
  TempDir elsewhere;
  std::string target = elsewhere.File("shared.cfg");
  WriteBytes(target, Text("# shared\n[display]\nwindow_step = 0\n"));
  ASSERT_EQ(symlink(target.c_str(), Path().c_str()), 0);
  std::string why;
  ASSERT_TRUE(SaveSettings(Path().c_str(), {false, 2, false, 0}, &why)) << why;
  struct stat st;
  ASSERT_EQ(lstat(Path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(TextOf(ReadBytes(target)), "# shared\n[display]\nwindow_step = 2\ndesktop_full_screen = 0\n");
  Settings back = UsualSettings;
  EXPECT_TRUE(ReadSettings(Path().c_str(), back));
  EXPECT_EQ(back.WindowStep, 2);
}

// A new file honours the umask.
TEST_F(SettingsFile, ANewFileHonoursTheUmask) {
  mode_t previous = umask(022);
  bool saved = SaveSettings(Path().c_str(), {false, 1, false, 0});
  umask(previous);
  ASSERT_TRUE(saved);
  struct stat st;
  ASSERT_EQ(stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
