// "quarvex.cfg": the two settings read and written with the library's own
// configuration functions, bad files reported and ignored, and no file made
// while the settings are what a game without one starts with.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program/settings.h"
#include "tests/test_support.h"

namespace {

std::vector<unsigned char> Text(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

class SettingsFile : public testing::Test {
 protected:
  TempDir Dir;
  Settings Chosen = UsualSettings;  // what is saved, and what a read gives
  std::string Path() const { return Dir.File("quarvex.cfg"); }
};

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
  EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"quarvex.cfg"}) << "no temporary file left";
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
      {"a step past the largest", [](const std::string& p) { WriteBytes(p, Text("[display]\nwindow_step = 4\n")); },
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
