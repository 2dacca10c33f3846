// Games recorded by playing them (tests/recorder), played back with R on
// the title as a player would: each must play as recorded, city for city,
// with the events it had, and show the pictures it showed. A change to the
// rules a player would notice shows here first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "game/daily.h"
#include "game/game_log.h"
#include "game/game_state.h"
#include "program/replay.h"
#include "saves/replay_file.h"
#include "screens/attract_screen.h"
#include "screens/game_over_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/penalty_screen.h"
#include "tests/game_support.h"
#include "tests/golden.h"

namespace {

struct RecordedGame {
  const char* File;     // in tests/data/replays, or in its folder of an older format
  int Format;           // the format it was written in: 1 seed and draws, no marks; 2 keys in a byte
  int CityReached;
  int GreatShots;       // targets hit with no steering
  int SteeredHits;
  int Grounds;          // flights that ended on the ground (the last perhaps with the game)
  int Penalties;
  bool GameOver;
  int Updates;          // the timeline's length
};

const RecordedGame Games[] = {
    // A great shot, a steered hit, the ground and a penalty, two more great
    // shots, then the ground until no missile is left.
    {"five-cities", ReplayKeysFormatVersion, 5, 3, 1, 11, 1, true, 4237},
    // With the assists on: a miss, a hit, Escape in city 2.
    {"assists-then-escape", ReplayKeysFormatVersion, 2, 1, 0, 1, 0, false, 1006},
    // Today's cities of 2026-12-18: a great shot, a steered hit, then the
    // ground until no missile is left. Format 4, with its day.
    {"todays-cities-2026-12-18", ReplayFormatVersion, 3, 1, 1, 8, 0, true, 2130},
    // The same games as earlier versions kept them: they play the same.
    {"five-cities", ReplayFirstFormatVersion, 5, 3, 1, 11, 1, true, 4237},
    {"assists-then-escape", ReplayFirstFormatVersion, 2, 1, 0, 1, 0, false, 1006},
    {"five-cities", ReplayByteKeysFormatVersion, 5, 3, 1, 11, 1, true, 4237},
    {"assists-then-escape", ReplayByteKeysFormatVersion, 2, 1, 0, 1, 0, false, 1006},
};

// The folder of a format's files: the current one's are at the top.
std::string FormatFolder(int format) {
  return format == ReplayFirstFormatVersion      ? "first-format/"
         : format == ReplayByteKeysFormatVersion ? "second-format/"
                                                 : "";
}

void PrintTo(const RecordedGame& game, std::ostream* out) { *out << FormatFolder(game.Format) << game.File; }

std::string GamePath(const RecordedGame& game) {
  return std::string(QUARVEX_SOURCE_DIR "/tests/data/replays/") + FormatFolder(game.Format) + game.File + ".qvr";
}

std::string GameName(const testing::TestParamInfo<RecordedGame>& info) {
  std::string folder = FormatFolder(info.param.Format);
  if (!folder.empty()) folder.back() = '_';
  std::string name = folder + info.param.File;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

class RecordedGames : public GameTest, public testing::WithParamInterface<RecordedGame> {};

TEST_P(RecordedGames, PlayAsRecorded) {
  const RecordedGame& game = GetParam();
  const std::string source = GamePath(game);
  const std::vector<unsigned char> bytes = ReadBytes(source);
  ReplayData replay;
  std::string why;
  ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), replay, &why)) << source << ": " << why;
  EXPECT_EQ(replay.FormatVersion, game.Format);
  if (game.Format == ReplayFormatVersion) {  // a day's cities carry their day, and start as that day's do
    EXPECT_EQ(DayText(replay.Day), std::string(game.File).substr(std::string(game.File).size() - 10));
    EXPECT_TRUE(SameRandom(replay.Start, DailyRandom(replay.Day)));
    EXPECT_FALSE(replay.DailyRetry);
  }
  EXPECT_EQ(replay.CityReached, game.CityReached);
  EXPECT_EQ(static_cast<int>(replay.Timeline.size()), game.Updates);
  EXPECT_LE(bytes.size(), 1024 * (replay.Timeline.size() / 3000 + 1)) << "at most 1 KB a minute";

  // In the game's folder as the last game played, and R on the title.
  mkdir(GameFolder.File("replays").c_str(), 0755);
  WriteBytes(GameFolder.File("replays/2026-12-16-120000.qvr"), bytes);
  ResetReplays(GameFolder.File("replays").c_str());
  StartTitle();
  Frames(5);
  Tap(KEY_R);
  ASSERT_TRUE(ReplayPlaying());
  ASSERT_NE(Active<CGameScreen>(), nullptr);
  const std::string first = std::string("replay-") + game.File + "-first";
  const bool firstRewritten = !CheckGolden(first.c_str(), ImageOfPage(Page));

  int great = 0, steered = 0, grounds = 0, penalties = 0, round = Round;
  bool wasFlying = false, wasPenalty = false;
  IndexedImage last = ImageOfPage(Page);
  for (int i = 0; i < 100000 && ReplayPlaying(); i++) {
    Frame();
    // The frame that ends it shows what the game returned to: "Game Over",
    // the game's last picture, or the title, which is not the game's.
    if (ReplayPlaying() || ContentPointer > 0) last = ImageOfPage(Page);
    if (Round != round) {  // a target hit: the next city's banner
      (Bonus ? great : steered)++;
      round = Round;
    }
    const bool penalty = Active<CPenaltyScreen>() != nullptr;
    if (wasFlying && (Active<CLaunchScreen>() || Active<CGameOverScreen>())) grounds++;
    if (penalty && !wasPenalty) penalties++;
    wasFlying = Active<CGuideScreen>() != nullptr;
    wasPenalty = penalty;
  }
  EXPECT_FALSE(ReplayPlaying());
  EXPECT_TRUE(Replays.Verdict.empty()) << Replays.Verdict;
  EXPECT_EQ(CityChecksums, replay.Checksums) << "each city as recorded";
  EXPECT_EQ(great, game.GreatShots);
  EXPECT_EQ(steered, game.SteeredHits);
  EXPECT_EQ(grounds, game.Grounds);
  EXPECT_EQ(penalties, game.Penalties);
  if (game.GameOver)
    EXPECT_NE(Active<CGameOverScreen>(), nullptr);
  else
    EXPECT_NE(Active<CAttractScreen>(), nullptr) << "back on the title";
  const std::string final = std::string("replay-") + game.File + "-last";
  if (!CheckGolden(final.c_str(), last) || firstRewritten)
    GTEST_SKIP() << "REWROTE " << GoldenPath(first.c_str()) << " and " << GoldenPath(final.c_str()) << ": look at them";
}

INSTANTIATE_TEST_SUITE_P(Games, RecordedGames, testing::ValuesIn(Games), GameName);

// The recorder played the same games again for each new format: what the
// first kept as a seed and a count of draws is the very state the later
// ones keep, the second's keys in a byte are the third's, and the rest is
// the same game.
TEST(RecordedGameFormats, EveryFormatHoldsTheSameGame) {
  for (const RecordedGame& game : Games) {
    if (game.Format != ReplayKeysFormatVersion) continue;
    for (int format : {ReplayFirstFormatVersion, ReplayByteKeysFormatVersion}) {
      RecordedGame older = game;
      older.Format = format;
      ReplayData now, then;
      std::string why;
      const std::vector<unsigned char> a = ReadBytes(GamePath(game)), b = ReadBytes(GamePath(older));
      ASSERT_TRUE(DecodeReplay(a.data(), a.size(), now, &why)) << why;
      ASSERT_TRUE(DecodeReplay(b.data(), b.size(), then, &why)) << why;
      EXPECT_TRUE(SameRandom(now.Start, then.Start)) << game.File << " " << format;
      EXPECT_EQ(now.Timer, then.Timer) << game.File << " " << format;
      EXPECT_EQ(now.Checksums, then.Checksums) << game.File << " " << format;
      EXPECT_EQ(now.Timeline, then.Timeline) << game.File << " " << format;
      if (format == ReplayFirstFormatVersion)
        EXPECT_TRUE(then.Marks.empty()) << game.File;
      else
        EXPECT_EQ(now.Marks.size(), then.Marks.size()) << game.File;
      EXPECT_GE(now.Marks.size(), static_cast<size_t>(2 * game.CityReached)) << game.File;
    }
  }
}

}  // namespace
