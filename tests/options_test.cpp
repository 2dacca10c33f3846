// The command line: each option, and each misuse with what was wrong.
#include <gtest/gtest.h>

#include <vector>

#include "program/options.h"

namespace {

TEST(Options, EachFormAndEachMisuse) {
  // Each args list begins with the program name, as argv does, so a lone "quarvex" means no
  // options. The misuse rows expect an empty file even when one was given: "--timedemo b.qvr c"
  // reports only "unexpected c".
  const struct {
    std::vector<const char*> args;
    OptionsMode mode;
    const char* file;
    const char* problem;
  } cases[] = {
      {{"quarvex"}, PlayTheGame, "", ""},
      {{"quarvex", "--replay", "a.qvr"}, ReplayInWindow, "a.qvr", ""},
      {{"quarvex", "--timedemo", "b.qvr"}, TimeDemo, "b.qvr", ""},
      {{"quarvex", "--replay"}, UsageError, "", "--replay needs a replay file"},
      {{"quarvex", "--timedemo", "b.qvr", "c"}, UsageError, "", "unexpected c"},
      {{"quarvex", "-x"}, UsageError, "", "unknown option -x"},
      {{"quarvex", "a.qvr"}, UsageError, "", "unknown option a.qvr"},
  };
  for (const auto& c : cases) {
    // Unlike a real argv, the vector has no null after its last element, so ParseOptions must go
    // by the count alone.
    const Options o = ParseOptions(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(o.Mode, c.mode) << c.args.size();
    EXPECT_EQ(o.File, c.file);
    EXPECT_EQ(o.Problem, c.problem);
  }
}

}  // namespace
