// "state.dat": the reading rules case by case, the round trip, and a write
// that cannot complete leaving the old record intact.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "app/state_file.h"
#include "tests/test_support.h"

namespace {

// These tests pin down the five-byte record: one flags byte, then the round as four bytes, lowest
// first. Reading is checked against hand-written bytes, writing by reading back and by exact
// bytes, and failed writes by what remains on disk. Each test works in its own temporary folder,
// so no record carries over between them.
struct ReadCase {
  const char* what;
  std::vector<unsigned char> bytes;
  bool full, high;
  int round;
};

TEST(StateFile, ReadingRules) {
  // Flags and round are judged separately: 0x04 or 0x81 clears both flags yet the round 5 is still
  // read, while three bytes keep the flags 0x03 but leave the round at 1. In the longer file 0x10,
  // 0x27 gives 0x2710, or 10000, and the extra bytes are ignored.
  const ReadCase cases[] = {
      {"empty", {}, false, false, 1},
      {"full screen, high resolution, 7", {0x03, 0x07, 0, 0, 0}, true, true, 7},
      {"window only", {0x00, 0x02, 0, 0, 0}, false, false, 2},
      {"high resolution in a window", {0x02, 0x09, 0, 0, 0}, false, true, 9},
      {"high flag bit rejects the flags", {0x04, 0x05, 0, 0, 0}, false, false, 5},
      {"top bit rejects the flags", {0x81, 0x05, 0, 0, 0}, false, false, 5},
      {"three bytes", {0x03, 0x09, 0x00}, true, true, 1},
      {"one byte", {0x01}, true, false, 1},
      {"longer file", {0x01, 0x10, 0x27, 0, 0, 0xFF, 0xFF}, true, false, 10000},
      {"all ones", {0x00, 0xFF, 0xFF, 0xFF, 0xFF}, false, false, -1},
      {"byte order", {0x00, 0x01, 0x02, 0x03, 0x04}, false, false, 0x04030201},
  };
  TempDir dir;
  for (const ReadCase& c : cases) {
    WriteBytes(dir.File("state.dat"), c.bytes);
    // Both flags start true, so a false result shows that the reader cleared them.
    SavedState s = {true, true, 1};
    ReadStateFile(dir.File("state.dat").c_str(), s);
    EXPECT_EQ(s.FullScreen, c.full) << c.what;
    EXPECT_EQ(s.HighResolution, c.high) << c.what;
    EXPECT_EQ(s.HighRound, c.round) << c.what;
  }
}

TEST(StateFile, MissingOrDirectoryKeepsTheDefaults) {
  TempDir dir;
  SavedState s = {true, true, 1};
  ReadStateFile(dir.File("none.dat").c_str(), s);
  EXPECT_FALSE(s.FullScreen);
  EXPECT_FALSE(s.HighResolution);
  EXPECT_EQ(s.HighRound, 1);

  mkdir(dir.File("state.dat").c_str(), 0755);
  // Set again because the first read has already cleared the flags.
  s = {true, true, 1};
  ReadStateFile(dir.File("state.dat").c_str(), s);
  EXPECT_FALSE(s.FullScreen);
  EXPECT_EQ(s.HighRound, 1);
}

TEST(StateFile, WritesFiveBytesAndReadsThemBack) {
  // 256 and 65536 each set a single bit in the second and third bytes of the round, so a dropped
  // or swapped byte shows up.
  const SavedState cases[] = {{false, false, 1},  {true, false, 2},       {false, true, 3},
                              {true, true, 7},    {true, true, 0x7FFFFFFF}, {false, false, -1},
                              {false, true, 256}, {true, false, 65536}};
  TempDir dir;
  std::string path = dir.File("state.dat");
  for (const SavedState& c : cases) {
    ASSERT_TRUE(WriteStateFile(path.c_str(), c));
    EXPECT_EQ(ReadBytes(path).size(), 5u);
    SavedState back = {false, false, 1};
    ReadStateFile(path.c_str(), back);
    EXPECT_EQ(back.FullScreen, c.FullScreen);
    EXPECT_EQ(back.HighResolution, c.HighResolution);
    EXPECT_EQ(back.HighRound, c.HighRound);
  }
  // A round trip alone would pass if writer and reader shared the same mistake, so the bytes
  // themselves are compared.
  ASSERT_TRUE(WriteStateFile(path.c_str(), {true, true, 7}));
  EXPECT_EQ(ReadBytes(path), std::vector<unsigned char>({0x03, 0x07, 0, 0, 0}));
  EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0) << "no temporary file is left behind";
}

TEST(StateFile, FailedWriteLeavesTheOldRecordIntact) {
  TempDir dir;
  std::string path = dir.File("state.dat");
  WriteBytes(path, {0x01, 0x2A, 0, 0, 0});
  // A directory where the temporary file would go: it cannot be created.
  mkdir((path + ".tmp").c_str(), 0755);
  // Flags and round both differ from the old record (0x01 and 42), so even a partial overwrite
  // would be noticed.
  EXPECT_FALSE(WriteStateFile(path.c_str(), {false, false, 99}));
  EXPECT_EQ(ReadBytes(path), std::vector<unsigned char>({0x01, 0x2A, 0, 0, 0}));
}

TEST(StateFile, ReplacingADirectoryFailsWithoutHarm) {
  TempDir dir;
  std::string path = dir.File("state.dat");
  mkdir(path.c_str(), 0755);
  EXPECT_FALSE(WriteStateFile(path.c_str(), {false, false, 3}));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The failed replacement must also clear away its temporary file.
  EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);
}

}  // namespace
