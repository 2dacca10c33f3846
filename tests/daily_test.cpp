// Today's cities: the day from the clock in UTC, its seed and its first
// city; the game that D starts; one try a day, kept in "daily.txt" across
// restarts and copies.
#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/random.h"
#include "game/daily.h"
#include "game/game_state.h"
#include "program/headless.h"
#include "program/replay.h"
#include "saves/daily_file.h"
#include "saves/hall.h"
#include "screens/attract_screen.h"
#include "screens/game_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "tests/game_support.h"
#include "tests/test_support.h"
#include "world/city_map.h"

namespace {

// ---- days and seeds ----

class DailyDays : public GameTest {};  // the city needs the buildings

TEST_F(DailyDays, EachDaysSeedAndFirstCity) {
  const struct {
    int64_t seconds;  // a moment of the day, UTC
    const char* text;
    unsigned int seed;
    const char* distance;  // the aim's "Distance" in city 1
  } days[] = {
      {1797552000, "2026-12-18", 20261218u, "335.20"},       // its first second
      {1797638399, "2026-12-18", 20261218u, "335.20"},       // its last
      {1797638400, "2026-12-19", 20261219u, "336.32"},       // the next day's first
      {1835395200, "2028-02-29", 20280229u, "325.88"},       // a leap day
      {0, "1970-01-01", 19700101u, "332.45"},                // the first day a clock can tell
      {-86400, "1970-01-01", 19700101u, "332.45"},           // a clock before it plays the first day
      {253402300799, "9999-12-31", 99991231u, "347.71"},     // the last
  };
  for (const auto& d : days) {
    const int day = DayOf(d.seconds);
    EXPECT_EQ(DayText(day), d.text) << d.seconds;
    int parsed = 0;
    ASSERT_TRUE(ParseDay(d.text, parsed)) << d.text;
    EXPECT_EQ(parsed, day) << d.text;
    EXPECT_EQ(DailySeed(day), d.seed) << d.text;
    // The day's sequence is the C library's from that seed, number for number.
    RandomState s = DailyRandom(day);
    srand(d.seed);
    for (int i = 0; i < 5; i++) EXPECT_EQ(NextRandom(s), rand()) << d.text << ", draw " << i;
    char distance[32];
    snprintf(distance, sizeof distance, "%0.2f", static_cast<double>(DailyFirstDistance(day)));
    EXPECT_STREQ(distance, d.distance) << d.text;
  }
}

TEST(DailyDayText, OnlyRealDaysAreRead) {
  const char* refused[] = {"2026-02-29", "2026-13-01", "2026-00-10", "2026-12-00", "2026-12-32", "1969-12-31",
                           "2026-12-1",  "2026/12/18", "20261218",   "2026-12-18 ", " 2026-12-18", "2026-1a-18",
                           "",           "+026-12-18", "2026-04-31"};
  for (const char* text : refused) {
    int day = 7;
    EXPECT_FALSE(ParseDay(text, day)) << text;
    EXPECT_EQ(day, 7) << text;
  }
}

// ---- the file ----

TEST(DailyFileText, ReadAndWritten) {
  const std::string text =
      "Quarvex today's cities\t1\r\n"
      "2026-12-17\t2026-12-17T09:00:00Z\t3\t0\t8\t2026-12-17-090000.qvr\r\n"
      "2026-12-18\t2026-12-18T10:15:00Z\t7\t3\t12\t2026-12-18-101500.qvr\n"
      "2026-12-18\t2026-12-18T11:00:00Z\t9\t4\t2\t\n"     // a second try of a day: the first is its try
      "2026-12-16\t2026-12-16T10:00:00Z\t0\t0\t0\t\n"     // no city 0
      "2026-02-30\t2026-02-30T10:00:00Z\t2\t0\t0\t\n"     // no such day
      "2026-12-15\t2026-12-15T10:00:00Z\t2\t0\t0\t../x.qvr\n"
      "2026-12-14\t2026-12-14T10:00:00Z\t2\t0\t0\n"
      "\n";
  std::vector<DailyTry> tries;
  std::vector<std::string> problems;
  ASSERT_TRUE(ParseDaily(text, tries, problems));
  ASSERT_EQ(tries.size(), 2u);
  EXPECT_EQ(tries[0].Day, 20261218) << "newest day first";
  EXPECT_EQ(tries[0].City, 7);
  EXPECT_EQ(tries[0].GreatShots, 3);
  EXPECT_EQ(tries[0].MissilesSpent, 12);
  EXPECT_EQ(tries[0].Replay, "2026-12-18-101500.qvr");
  EXPECT_EQ(tries[1].Day, 20261217);
  const std::vector<std::string> want = {
      "line 4: a second try of 2026-12-18; skipped", "line 5: not a city; skipped", "line 6: not a day; skipped",
      "line 7: not a replay's name; skipped", "line 8: not six fields; skipped"};
  EXPECT_EQ(problems, want);
  EXPECT_EQ(DailyText(tries),
            "Quarvex today's cities\t1\n"
            "2026-12-18\t2026-12-18T10:15:00Z\t7\t3\t12\t2026-12-18-101500.qvr\n"
            "2026-12-17\t2026-12-17T09:00:00Z\t3\t0\t8\t2026-12-17-090000.qvr\n");
  EXPECT_FALSE(ParseDaily("Quarvex today's cities\t2\n", tries, problems)) << "another version's";
  EXPECT_FALSE(ParseDaily("Quarvex hall of fame\t2\n", tries, problems));
}

// ---- the game ----

constexpr time_t Noon18 = 1797595200;  // 2026-12-18T12:00:00Z
constexpr time_t Noon19 = Noon18 + 86400;

struct ClockState {
  time_t Now;
};
ClockState Clock;
time_t ClockNow() { return Clock.Now; }

class DailyGame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Clock.Now = Noon18;
    DailyClock.Now = ClockNow;
    LoadHall("");  // in memory: a game that counts makes its empty table
  }
  std::string Path() const { return GameFolder.File("daily.txt"); }
  std::string FileText() const {
    const std::vector<unsigned char> b = ReadBytes(Path());
    return std::string(b.begin(), b.end());
  }
  // A copy starting: the file read, the title up.
  void Start() {
    Daily = DailyState{};
    LoadDaily(Path().c_str());
    StartTitle();
    Frames(3);
  }
  // D on the title, and the fly-over skipped to the aim.
  void IntoTodaysAim() {
    Tap(KEY_D);
    ASSERT_NE(Active<CGameScreen>(), nullptr) << "D starts a game";
    ASSERT_TRUE(Daily.Playing);
    for (int i = 0; i < 200 && !Active<CLevelIntroScreen>(); i++) Frame();
    Tap(KEY_SPACE);
    for (int i = 0; i < 50 && !Active<CLaunchScreen>(); i++) Frame();
    ASSERT_NE(Active<CLaunchScreen>(), nullptr);
    Frames(5);  // the Space that skipped is seen let go
  }
  // From city 1's aim, a shot found on copies and fired for real, until
  // city 2 begins.
  void HitTheFirstTarget() { ASSERT_TRUE(FlyAFoundHit({10, 40, 1, 60, 200, 4})); }
  // One missile launched and flown to its end, the try saved as the loop
  // saves it, then Escape back to the title.
  void LaunchAndLeave() {
    Tap(KEY_SPACE);
    Frame();
    for (int i = 0; i < 5000 && !Active<CLaunchScreen>() && GameInProgress(); i++) Frame();
    ASSERT_GE(Score.Launches, 1);
    KeepDailyTry(false);
    Tap(KEY_ESC);
    KeepDailyTry(false);
    ASSERT_NE(Active<CAttractScreen>(), nullptr);
  }
};

// Two copies on the same day, whatever each drew before (another start-up
// seed, ordinary games played, a library calling rand()), get the same first
// city, the one --daily tells; and after it the ordinary games go on with
// their own sequence.
TEST_F(DailyGame, TheSameCitiesForEveryCopy) {
  uint32_t told = 0;
  const float toldDistance = DailyFirstDistance(20261218, &told);
  for (unsigned int startSeed : {1u, 1797595200u, 424242u}) {
    SeedRandom(startSeed);
    srand(startSeed);
    for (int i = 0; i < 1000; i++) (void)rand();
    Start();
    const RandomState live = Randomness;
    IntoTodaysAim();
    EXPECT_EQ(City.Fingerprint(), told) << "start seed " << startSeed;
    EXPECT_EQ(City.GetDistanceFromTarget(PlayerView + 12), toldDistance) << "start seed " << startSeed;
    Tap(KEY_ESC);
    ASSERT_NE(Active<CAttractScreen>(), nullptr);
    EXPECT_FALSE(Daily.Playing);
    EXPECT_TRUE(SameRandom(Randomness, live)) << "the ordinary sequence where it was before D";
    ClearContentStack();
  }
}

// The first try of the day counts: kept at its launch, so that a restart, a
// kill or another copy cannot give a second; the next try is played and
// recorded, marked, and ranks nowhere.
TEST_F(DailyGame, OneTryADayAcrossARestart) {
  Start();
  EXPECT_FALSE(TodayPlayed());
  IntoTodaysAim();
  EXPECT_TRUE(Daily.Counts);
  LaunchAndLeave();
  EXPECT_TRUE(Hall.Pending) << "the day's try is a game like any other";
  NameHallEntry("ANNA");
  const std::string kept = FileText();
  ASSERT_EQ(kept.rfind("Quarvex today's cities\t1\n2026-12-18\t2026-12-18T12:00:00Z\t1\t0\t", 0), 0u) << kept;
  ReplayData first;
  std::string why;
  ASSERT_TRUE(LoadLastReplay(first, &why)) << why;
  EXPECT_EQ(first.Day, 20261218);
  EXPECT_FALSE(first.DailyRetry);
  EXPECT_EQ(first.FormatVersion, ReplayFormatVersion);
  EXPECT_NE(kept.find("\t" + ReplayFolder.LastSaved + "\n"), std::string::npos) << "its replay named: " << kept;
  ClearContentStack();

  // The program starts again.
  Clock.Now = Noon18 + 3600;
  Start();
  EXPECT_TRUE(TodayPlayed());
  EXPECT_EQ(Daily.Today.City, 1);
  IntoTodaysAim();
  EXPECT_FALSE(Daily.Counts) << "the day's try was taken";
  LaunchAndLeave();
  EXPECT_FALSE(Hall.Pending) << "a second try makes no hall entry";
  EXPECT_EQ(HighRound, 1);
  EXPECT_EQ(FileText(), kept) << "the day's try stays the first";
  ReplayData second;
  ASSERT_TRUE(LoadLastReplay(second, &why)) << why;
  EXPECT_EQ(second.Day, 20261218);
  EXPECT_TRUE(second.DailyRetry) << "recorded, and marked";
  ClearContentStack();

  // The next day, its own try.
  Clock.Now = Noon19;
  Start();
  EXPECT_FALSE(TodayPlayed());
  IntoTodaysAim();
  EXPECT_TRUE(Daily.Counts);
  LaunchAndLeave();
  EXPECT_EQ(FileText().rfind("Quarvex today's cities\t1\n2026-12-19\t", 0), 0u) << FileText();
  EXPECT_NE(FileText().find("\n2026-12-18\t2026-12-18T12:00:00Z\t"), std::string::npos) << "the day before kept";
}

// A game cut short where nothing is saved (a kill, a power cut) keeps the
// city its try reached: each city begun is kept at once.
TEST_F(DailyGame, ACityReachedIsKeptAsItBegins) {
  Start();
  IntoTodaysAim();
  HitTheFirstTarget();
  ASSERT_EQ(Round, 2);
  KeepDailyTry(false);  // as the loop does after the iteration; the game is not over
  EXPECT_EQ(FileText().rfind("Quarvex today's cities\t1\n2026-12-18\t2026-12-18T12:00:00Z\t2\t1\t0\t\n", 0), 0u)
      << FileText();
}

// The day's try reaches the record like any game; a second try of the same
// cities, which a player has seen, does not.
TEST_F(DailyGame, OnlyTheDaysTryReachesTheRecord) {
  for (bool first : {true, false}) {
    HighRound = 1;
    Start();
    IntoTodaysAim();
    ASSERT_EQ(Daily.Counts, first);
    HitTheFirstTarget();
    ASSERT_EQ(Round, 2);
    Tap(KEY_ESC);
    KeepDailyTry(false);
    EXPECT_EQ(HighRound, first ? 2 : 1) << (first ? "the day's try" : "a second try");
    EXPECT_EQ(Hall.Pending, first);
    if (Hall.Pending) NameHallEntry("ANNA");
    ClearContentStack();
  }
}

// Left before a missile leaves, the day's cities cost nothing: the try is
// still there.
TEST_F(DailyGame, LeftBeforeALaunchTheTryIsStillThere) {
  Start();
  IntoTodaysAim();
  Tap(KEY_ESC);
  KeepDailyTry(true);
  EXPECT_NE(access(Path().c_str(), F_OK), 0) << "no try kept";
  EXPECT_FALSE(TodayPlayed());
  IntoTodaysAim();
  EXPECT_TRUE(Daily.Counts);
}

// Another copy launched on the day's cities after this one started: its try
// is the day's, found on disk when this one launches, and this game plays
// on as a second try.
TEST_F(DailyGame, AnotherCopyTookTheDayFirst) {
  Start();
  IntoTodaysAim();
  ASSERT_TRUE(Daily.Counts) << "as far as this copy knew";
  const std::string other =
      "Quarvex today's cities\t1\n2026-12-18\t2026-12-18T11:59:00Z\t4\t2\t3\t2026-12-18-115900.qvr\n";
  WriteBytes(Path(), std::vector<unsigned char>(other.begin(), other.end()));
  LaunchAndLeave();
  EXPECT_FALSE(Hall.Pending);
  EXPECT_EQ(FileText(), other);
  EXPECT_TRUE(TodayPlayed());
  EXPECT_EQ(Daily.Today.City, 4) << "the other's result is today's";
}

// A file that is not ours is left alone, and the game plays on.
TEST_F(DailyGame, AFileNotOursIsLeftAsItIs) {
  const std::string foreign = "my notes\n";
  WriteBytes(Path(), std::vector<unsigned char>(foreign.begin(), foreign.end()));
  Start();
  IntoTodaysAim();
  LaunchAndLeave();
  EXPECT_EQ(FileText(), foreign);
  EXPECT_TRUE(Hall.Pending) << "the game itself counts as played";
}

}  // namespace
