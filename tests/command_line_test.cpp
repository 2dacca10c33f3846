// The command line: each option, and each misuse with what was wrong.
#include <gtest/gtest.h>

#include <vector>

#include "program/command_line.h"

namespace {

// Runs ParseOptions over whole command lines and compares the resulting Options field by field. A
// good line yields a mode, its values and an empty Problem; a misuse yields UsageError and the
// exact text of what was wrong. Each table row is parsed afresh, so no row depends on another.
// Sizes and days have tests of their own, because their limits and spelling need many cases.
TEST(Options, EachFormAndEachMisuse) {
  const struct {
    // The first entry is the program's name, as in argv, and is not taken as an option.
    std::vector<const char*> args;
    OptionsMode mode;
    const char* file;
    const char* out;
    // City 0 means none was given, which is why 0 is refused as a value. The size falls back to
    // 640x480.
    int city, width, height;
    // Compared in full, so rewording a message in the parser means changing it here too.
    const char* problem;
  } cases[] = {
      {{"quarvex"}, PlayTheGame, "", "", 0, 640, 480, ""},
      {{"quarvex", "--replay", "a.qvr"}, ReplayInWindow, "a.qvr", "", 0, 640, 480, ""},
      {{"quarvex", "--timedemo", "b.qvr"}, TimeDemo, "b.qvr", "", 0, 640, 480, ""},
      {{"quarvex", "--timedemo", "b.qvr", "--size", "1440x1080"}, TimeDemo, "b.qvr", "", 0, 1440, 1080, ""},
      {{"quarvex", "--export", "c.qvr", "c.gif"}, ExportGif, "c.qvr", "c.gif", 0, 640, 480, ""},
      {{"quarvex", "--export", "c.qvr", "c.gif", "--city", "4", "--size", "160x120"}, ExportGif, "c.qvr", "c.gif",
       4, 160, 120, ""},
      {{"quarvex", "--export", "c.qvr", "c.gif", "--size", "7680x4320", "--city", "12"}, ExportGif, "c.qvr",
       "c.gif", 12, 7680, 4320, ""},
      {{"quarvex", "--help"}, ShowHelp, "", "", 0, 640, 480, ""},
      {{"quarvex", "-h"}, ShowHelp, "", "", 0, 640, 480, ""},
      {{"quarvex", "--version"}, ShowVersion, "", "", 0, 640, 480, ""},
      {{"quarvex", "--version", "x"}, UsageError, "", "", 0, 640, 480, "unexpected x"},
      {{"quarvex", "--replay"}, UsageError, "", "", 0, 640, 480, "--replay needs a replay file"},
      {{"quarvex", "--replay", "a.qvr", "--size", "800x600"}, UsageError, "", "", 0, 640, 480, "unexpected --size"},
      {{"quarvex", "--timedemo", "b.qvr", "c"}, UsageError, "", "", 0, 640, 480, "unexpected c"},
      {{"quarvex", "--timedemo", "b.qvr", "--city", "2"}, UsageError, "", "", 0, 640, 480, "unexpected --city"},
      {{"quarvex", "--timedemo", "b.qvr", "--size"}, UsageError, "", "", 0, 640, 480, "--size needs a value"},
      {{"quarvex", "--export", "c.qvr"}, UsageError, "", "", 0, 640, 480,
       "--export needs the GIF to write after the replay file"},
      {{"quarvex", "--export", "c.qvr", "c.gif", "--city", "0"}, UsageError, "", "", 0, 640, 480,
       "--city wants a city number from 1, not 0"},
      {{"quarvex", "--export", "c.qvr", "c.gif", "--city", "-3"}, UsageError, "", "", 0, 640, 480,
       "--city wants a city number from 1, not -3"},
      {{"quarvex", "--export", "c.qvr", "c.gif", "--city", "2", "--city", "3"}, UsageError, "", "", 0, 640, 480,
       "--city given twice"},
      {{"quarvex", "--export", "c.qvr", "c.gif", "--size", "800x600", "--size", "640x480"}, UsageError, "", "", 0,
       640, 480, "--size given twice"},
      {{"quarvex", "-x"}, UsageError, "", "", 0, 640, 480, "unknown option -x"},
      {{"quarvex", "a.qvr"}, UsageError, "", "", 0, 640, 480, "unknown option a.qvr"},
  };
  for (const auto& c : cases) {
    // The vector has no null pointer after its last entry, so the parser has to go by the count
    // alone.
    const Options o = ParseOptions(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(o.Mode, c.mode) << c.problem;
    // After a misuse the fields are expected at their defaults, even where an earlier argument was
    // fine: "--replay a.qvr --size 800x600" leaves File empty.
    EXPECT_EQ(o.File, c.file) << c.problem;
    EXPECT_EQ(o.Out, c.out) << c.problem;
    EXPECT_EQ(o.City, c.city) << c.problem;
    // The rows for 160x120 and 7680x4320 show that both limits are themselves allowed.
    EXPECT_EQ(o.Width, c.width) << c.problem;
    EXPECT_EQ(o.Height, c.height) << c.problem;
    EXPECT_EQ(o.Problem, c.problem);
  }
}

// Sizes, each refused with the limits and what was given.
TEST(Options, SizesOutsideTheLimitsOrMisspelt) {
  // The first four miss a limit by one in a single direction. The others are about spelling: a
  // missing half, a capital X, signs, spaces, a third number or far too many digits.
  const char* refused[] = {"159x120", "160x119", "7681x4320", "7680x4321", "800", "800x", "x600", "800X600",
                           "+800x600", "800x-600", " 800x600", "800x600 ", "800x600x2", "0x0", "9999999x600", ""};
  for (const char* size : refused) {
    // The size comes last and the rest of the line is valid, so a refusal can only be due to the
    // size.
    const char* args[] = {"quarvex", "--timedemo", "b.qvr", "--size", size};
    const Options o = ParseOptions(5, args);
    EXPECT_EQ(o.Mode, UsageError) << size;
    // The message repeats the argument just as it was typed, spaces included. One side has to be a
    // std::string for + to join the two.
    EXPECT_EQ(o.Problem, std::string("--size wants WIDTHxHEIGHT from 160x120 to 7680x4320, not ") + size);
  }
}

// --daily: today's, or a real day as YYYY-MM-DD; anything else is said.
TEST(Options, DailyTakesARealDayOrNone) {
  const struct {
    std::vector<const char*> args;
    OptionsMode mode;
    // The day is packed into one number as year * 10000 + month * 100 + day, so 2026-12-18 becomes
    // 20261218. 0 stands for no day given.
    int day;
    const char* problem;
  } cases[] = {
      {{"quarvex", "--daily"}, DailyListing, 0, ""},
      {{"quarvex", "--daily", "2026-12-18"}, DailyListing, 20261218, ""},
      {{"quarvex", "--daily", "2028-02-29"}, DailyListing, 20280229, ""},
      {{"quarvex", "--daily", "1970-01-01"}, DailyListing, 19700101, ""},
      {{"quarvex", "--daily", "2027-02-29"}, UsageError, 0,
       "--daily wants a day as YYYY-MM-DD from 1970-01-01, not 2027-02-29"},
      {{"quarvex", "--daily", "1969-12-31"}, UsageError, 0,
       "--daily wants a day as YYYY-MM-DD from 1970-01-01, not 1969-12-31"},
      {{"quarvex", "--daily", "2026-12-1"}, UsageError, 0,
       "--daily wants a day as YYYY-MM-DD from 1970-01-01, not 2026-12-1"},
      {{"quarvex", "--daily", "20261218"}, UsageError, 0,
       "--daily wants a day as YYYY-MM-DD from 1970-01-01, not 20261218"},
      {{"quarvex", "--daily", "2026-12-18", "x"}, UsageError, 0, "unexpected x"},
  };
  // The pair of 29 Februaries tests the calendar: 2028 is a leap year and 2027 is not. 1970-01-01
  // is accepted and the day before it refused, which fixes the lower limit.
  for (const auto& c : cases) {
    const Options o = ParseOptions(static_cast<int>(c.args.size()), c.args.data());
    // Labelled with the last argument, since Problem is empty in the good rows and would not tell
    // them apart.
    EXPECT_EQ(o.Mode, c.mode) << c.args.back();
    // A refused day leaves 0 rather than a half-read number.
    EXPECT_EQ(o.Day, c.day) << c.args.back();
    EXPECT_EQ(o.Problem, c.problem);
  }
}

}  // namespace
