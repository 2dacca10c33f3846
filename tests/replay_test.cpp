// Replays: the file's format and its refusals, a game recorded by playing it
// through the real loop and played back frame for frame, and a timeline
// changed by one key reported at the city where it departs.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/frame_counter.h"
#include "core/keys.h"
#include "core/random.h"
#include "game/game_log.h"
#include "game/game_state.h"
#include "program/replay.h"
#include "render/colour.h"
#include "saves/hall.h"
#include "saves/hall_text.h"
#include "saves/replay_file.h"
#include "saves/replay_folder.h"
#include "screens/attract_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "tests/game_support.h"
#include "tests/test_support.h"

namespace {

ReplayData Sample() {
  ReplayData r;
  r.GameVersion = "1.0.0";
  r.Date = 1797000000;
  r.FormatVersion = ReplayKeysFormatVersion;  // no day's cities: format 3
  r.Start = RandomFromSeed(123456789u);
  SkipRandom(r.Start, 4321);
  r.Timer = 987;
  r.Assists = true;
  r.FirstGame = true;
  r.CityReached = 3;
  r.Checksums = {1, 0xDEADBEEF, 42};
  r.Marks = {{0, MarkCityStart, 7}, {120, MarkFlightEnd, 0xFFFFFFFF}, {120, MarkCityStart, 9}, {299, MarkFlightEnd, 1}};
  for (int i = 0; i < 300; i++)
    r.Timeline.push_back(static_cast<uint16_t>(i < 100 ? 0 : i < 130 ? 16 : i % 7 == 0 ? 1 | ReplayResumed : i % 5 == 0 ? 256 | 64 : 8));
  return r;
}

void ExpectSame(const ReplayData& a, const ReplayData& b, const char* what) {
  EXPECT_EQ(a.GameVersion, b.GameVersion) << what;
  EXPECT_EQ(a.Date, b.Date) << what;
  EXPECT_EQ(a.FormatVersion, b.FormatVersion) << what;
  EXPECT_TRUE(SameRandom(a.Start, b.Start)) << what;
  EXPECT_EQ(a.Timer, b.Timer) << what;
  EXPECT_EQ(a.Assists, b.Assists) << what;
  EXPECT_EQ(a.FirstGame, b.FirstGame) << what;
  EXPECT_EQ(a.Day, b.Day) << what;
  EXPECT_EQ(a.DailyRetry, b.DailyRetry) << what;
  EXPECT_EQ(a.CityReached, b.CityReached) << what;
  EXPECT_EQ(a.Checksums, b.Checksums) << what;
  ASSERT_EQ(a.Marks.size(), b.Marks.size()) << what;
  for (size_t i = 0; i < a.Marks.size(); i++) {
    EXPECT_EQ(a.Marks[i].Update, b.Marks[i].Update) << what << ", mark " << i;
    EXPECT_EQ(a.Marks[i].Kind, b.Marks[i].Kind) << what << ", mark " << i;
    EXPECT_EQ(a.Marks[i].Check, b.Marks[i].Check) << what << ", mark " << i;
  }
  EXPECT_EQ(a.Timeline, b.Timeline) << what;
}

TEST(ReplayFormat, RoundTrip) {
  ReplayData empty;
  empty.FormatVersion = ReplayKeysFormatVersion;
  empty.GameVersion = "";
  empty.Date = 0;
  empty.Start = RandomFromSeed(0);
  empty.Timer = 0;
  empty.Assists = false;
  empty.CityReached = 0;
  ReplayData longRun = Sample();
  longRun.Timeline.assign(200000, 16);  // a held key for an hour: one run
  ReplayData allKeys = Sample();
  allKeys.Timeline.clear();
  allKeys.Marks.resize(1);
  for (int k = 0; k < (1 << ReplayKeyBits); k++) {
    allKeys.Timeline.push_back(static_cast<uint16_t>(k));
    allKeys.Timeline.push_back(static_cast<uint16_t>(k | ReplayResumed));
  }
  ReplayData daily = Sample();  // a day's cities: format 4, with the day
  daily.FormatVersion = ReplayFormatVersion;
  daily.Day = 20261218;
  ReplayData retry = daily;
  retry.Day = 20280229;
  retry.DailyRetry = true;
  const struct {
    const char* what;
    ReplayData replay;
  } cases[] = {{"a sample", Sample()},       {"nothing at all", empty}, {"one long run", longRun},
               {"all keys", allKeys},        {"a day's try", daily},    {"a day's cities again", retry}};
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes = EncodeReplay(c.replay);
    ReplayData back;
    std::string why;
    ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), back, &why)) << c.what << ": " << why;
    ExpectSame(back, c.replay, c.what);
  }
  ReplayData noTimeline = Sample();
  noTimeline.Timeline.clear();
  noTimeline.Marks.clear();
  longRun.Marks.clear();
  EXPECT_LT(EncodeReplay(longRun).size(), EncodeReplay(noTimeline).size() + 8) << "runs are coded by length";
}

// A file as the first release wrote it: the C library's seed and the draws
// taken since, in place of the state, and no marks.
std::vector<unsigned char> FirstFormatFile(uint32_t seed, uint64_t draws, const std::vector<uint8_t>& keys) {
  std::vector<unsigned char> b = {'Q', 'V', 'X', 'R', 1, 0, 5, '1', '.', '0', '.', '0'};
  auto put = [&b](uint64_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  put(1797000000, 8);
  put(seed, 4);
  put(draws, 8);
  put(987, 4);  // the timer
  put(0, 1);    // no assists
  put(1, 2);    // city 1
  put(1, 2);    // one checksum
  put(0xC0FFEE, 4);
  put(keys.size(), 4);
  for (uint8_t k : keys) {
    put(k, 1);
    put(1, 1);
  }
  uint32_t h = 2166136261u;
  for (unsigned char c : b) h = (h ^ c) * 16777619u;
  put(h, 4);
  return b;
}

// The first format is still read, its sequence put where the seed and the
// draws say, in a moment however many draws it claims: a count no game
// could take (the largest a file can hold) is a jump, not a loop.
TEST(ReplayFormat, TheFirstFormatIsStillRead) {
  const uint64_t counts[] = {0, 1, 4321, 1000003};
  for (uint64_t draws : counts) {
    const std::vector<unsigned char> bytes = FirstFormatFile(20261216, draws, {16, 0, 1, 64 | 16});
    ReplayData r;
    std::string why;
    ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), r, &why)) << why;
    RandomState drawn = RandomFromSeed(20261216);
    for (uint64_t i = 0; i < draws; i++) NextRandom(drawn);
    EXPECT_TRUE(SameRandom(r.Start, drawn)) << draws << " draws";
    EXPECT_EQ(r.FormatVersion, ReplayFirstFormatVersion);
    EXPECT_EQ(r.Timer, 987u);
    EXPECT_EQ(r.Checksums, std::vector<uint32_t>{0xC0FFEE});
    EXPECT_TRUE(r.Marks.empty());
    EXPECT_EQ(r.Timeline, (std::vector<uint16_t>{16, 0, 1, ReplayResumed | 16})) << "a byte's bit 6 is the resume";
  }
  for (uint64_t draws : {1ull << 40, ~0ull}) {
    const std::vector<unsigned char> bytes = FirstFormatFile(7, draws, {});
    ReplayData r;
    std::string why;
    ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), r, &why)) << why;
    RandomState halves = RandomFromSeed(7);
    SkipRandom(halves, draws / 2);
    SkipRandom(halves, draws - draws / 2);
    EXPECT_TRUE(SameRandom(r.Start, halves)) << draws << " draws";
  }
}

// Whatever the bytes, a refusal with a reason and never a crash.
TEST(ReplayFormat, BadFilesAreRefusedWithAReason) {
  const std::vector<unsigned char> good = EncodeReplay(Sample());
  auto with = [&](size_t at, unsigned char value) {
    std::vector<unsigned char> b = good;
    b[at] = value;
    return b;
  };
  std::vector<unsigned char> otherVersion = good;
  otherVersion[4] = 9;
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a replay"},
      {"another file", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "not a replay"},
      {"another format version", otherVersion, "another format (version 9)"},
      {"one byte changed", with(good.size() / 2, good[good.size() / 2] ^ 0x10), "damaged"},
      {"huge", std::vector<unsigned char>(MaxReplayBytes + 1, 'Q'), "too large"},
  };
  for (const auto& c : cases) {
    ReplayData r;
    std::string why;
    EXPECT_FALSE(DecodeReplay(c.bytes.data(), c.bytes.size(), r, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
  // Cut short anywhere.
  for (size_t n = 0; n < good.size(); n++) {
    ReplayData r;
    std::string why;
    EXPECT_FALSE(DecodeReplay(good.data(), n, r, &why)) << n << " bytes";
    EXPECT_FALSE(why.empty());
  }
}

// The parts inside a file whose own check adds up: each refused.
TEST(ReplayFormat, InsidesThatDoNotAddUpAreRefused) {
  auto sealed = [](std::vector<unsigned char> b) {  // a body with its check
    uint32_t h = 2166136261u;
    for (unsigned char c : b) h = (h ^ c) * 16777619u;
    for (int i = 0; i < 4; i++) b.push_back(static_cast<unsigned char>(h >> (8 * i)));
    return b;
  };
  std::vector<unsigned char> head = EncodeReplay(Sample());
  head.resize(head.size() - 4);
  // The header up to the timeline's count: magic, version, "1.0.0", date,
  // the random state, timer, flags, city, three checksums, four marks.
  const size_t flagsAt = 4 + 2 + 1 + 5 + 8 + 31 * 4 + 1 + 4;
  const size_t marksAt = flagsAt + 1 + 2 + 2 + 12;
  const size_t timelineAt = marksAt + 4 + 4 * 9;
  std::vector<unsigned char> base(head.begin(), head.begin() + timelineAt);
  auto timeline = [&](std::vector<unsigned char> t) {
    std::vector<unsigned char> b = base;
    b.insert(b.end(), t.begin(), t.end());
    return sealed(b);
  };
  std::vector<unsigned char> badFlags = base;
  badFlags[flagsAt] = 4;  // bits 0 and 1 are known
  badFlags.insert(badFlags.end(), {0, 0, 0, 0});
  std::vector<unsigned char> badFront = base;
  badFront[flagsAt - 5] = 31;
  badFront.insert(badFront.end(), {0, 0, 0, 0});
  std::vector<unsigned char> badKind = base;
  badKind[marksAt + 4 + 4] = 2;  // the first mark's kind
  badKind.insert(badKind.end(), {0, 0, 0, 0});
  std::vector<unsigned char> backwards = base;
  backwards[marksAt + 4] = 200;  // the first mark after the second (at 120)
  backwards.insert(backwards.end(), {0, 0, 0, 0});
  std::vector<unsigned char> manyMarks = base;
  manyMarks[marksAt + 3] = 0x10;  // far more marks than there are bytes
  std::vector<unsigned char> lateMark = base;  // a mark after the last update
  lateMark.insert(lateMark.end(), {1, 0, 0, 0, 16, 0, 1});
  // A day's cities: format 4, the day's four bytes after the flags.
  ReplayData dailySample = Sample();
  dailySample.Day = 20261218;
  std::vector<unsigned char> daily = EncodeReplay(dailySample);
  daily.resize(daily.size() - 4);
  ASSERT_EQ(daily[4], 4);
  ASSERT_EQ(daily[flagsAt] & 4, 4);
  std::vector<unsigned char> noDay = daily;  // 2026-13-32
  const uint32_t notADay = 20261332;
  for (int i = 0; i < 4; i++) noDay[flagsAt + 1 + i] = static_cast<unsigned char>(notADay >> (8 * i));
  std::vector<unsigned char> retryOfNoDay = daily;  // not the day's try, of no day
  retryOfNoDay[flagsAt] = static_cast<unsigned char>((daily[flagsAt] & 3) | 8);
  std::vector<unsigned char> dailyUnknown = daily;
  dailyUnknown[flagsAt] |= 16;
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* reason;
  } cases[] = {
      // A run: two bytes of keys, then its length.
      {"runs longer than the updates", timeline({5, 0, 0, 0, 16, 0, 6}), "does not add up"},
      {"a run of nothing", timeline({5, 0, 0, 0, 16, 0, 0, 16, 0, 5}), "does not add up"},
      {"a key it does not know", timeline({1, 0, 0, 0, 0, 0x02, 1}), "keys this game does not know"},
      {"a key it does not know, beside the resume", timeline({1, 0, 0, 0, 0, 0x82, 1}), "keys this game does not know"},
      {"bytes after the timeline", timeline({1, 0, 0, 0, 16, 0, 1, 7}), "bytes after"},
      {"a game longer than any", timeline({0xFF, 0xFF, 0xFF, 0x7F}), "longer than any game"},
      {"a run length past 32 bits", timeline({1, 0, 0, 0, 16, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "cut short"},
      {"settings it does not know", sealed(badFlags), "settings this game does not know"},
      {"a random sequence past its words", sealed(badFront), "random sequence does not add up"},
      {"a mark it does not know", sealed(badKind), "marks this game does not know"},
      {"marks out of order", sealed(backwards), "marks do not add up"},
      {"more marks than bytes", sealed(manyMarks), "cut short"},
      {"a mark after the last update", sealed(lateMark), "marks do not add up"},
      {"a day that is no day", sealed(noDay), "no day"},
      {"not the day's try, of no day", sealed(retryOfNoDay), "settings this game does not know"},
      {"a day's cities with settings it does not know", sealed(dailyUnknown), "settings this game does not know"},
  };
  for (const auto& c : cases) {
    ReplayData r;
    std::string why;
    EXPECT_FALSE(DecodeReplay(c.bytes.data(), c.bytes.size(), r, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

// ---- recorded by playing, played back ----

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
  }
  return names;
}

// A picture's fingerprint, less the top right corner where "Replay" shows.
uint64_t Fingerprint(BITMAP* page) {
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < page->h; y++)
    for (int x = 0; x < page->w; x++) {
      if (x >= page->w * 7 / 10 && y < page->h / 12) continue;
      h = (h ^ page->line[y][x]) * 1099511628211ull;
    }
  return h;
}

class Replay : public GameTest {
 protected:
  std::vector<uint64_t> Pictures;  // of every frame since the game began
  void Watch(int n) {
    for (int i = 0; i < n; i++) {
      Frame();
      Pictures.push_back(Fingerprint(Page));
    }
  }
  // A game of a few shots, a pause among them, ended by Escape in city 2
  // or, failing a hit, by game over in city 1.
  RandomState SeededTitle;  // the sequence when the game began
  void PlayAGame() {
    SeedRandom(20261216);
    StartTitle();
    Frames(3);
    SeededTitle = Randomness;
    Press(KEY_SPACE);
    Watch(1);
    Release(KEY_SPACE);
    Watch(100);
    Press(KEY_SPACE);  // skip the fly-over
    Watch(1);
    Release(KEY_SPACE);
    Watch(2);
    ASSERT_NE(Active<CLaunchScreen>(), nullptr);
    // A search for a hit on copies, then the shot for real.
    bool hit = false;
    for (int charge = 10; charge <= 40 && !hit; charge++)
      for (int down = 60; down <= 200 && !hit; down += 4)
        if (TryShot(down, 0, charge).action == ContentPop) {
          hit = true;
          Press(KEY_DOWN);
          Watch(down);
          Release(KEY_DOWN);
          Press(KEY_SPACE);
          Watch(charge);
          Release(KEY_SPACE);
          Watch(1);
          // Paused for a while in flight, with keys pressed meanwhile. The
          // frame that pauses shows "Paused", which a replay does not.
          Press(KEY_P);
          Frame();
          Pictures.push_back(0);
          Release(KEY_P);
          Press(KEY_LEFT);
          Frames(20);
          Release(KEY_LEFT);
          Tap(KEY_P);
          while (Active<CGuideScreen>()) Watch(1);
        }
    ASSERT_TRUE(hit);
    ASSERT_EQ(Round, 2);
    Watch(100);
    Press(KEY_SPACE);
    Watch(1);
    Release(KEY_SPACE);
    Watch(3);
    Press(KEY_SPACE);  // a tap: into the ground
    Watch(3);
    Release(KEY_SPACE);
    Watch(1);
    ASSERT_NE(Active<CGuideScreen>(), nullptr);
    while (!Active<CLaunchScreen>()) Watch(1);
    Watch(5);
    Tap(KEY_ESC);
    Pictures.push_back(Fingerprint(Page));
    ASSERT_NE(Active<CAttractScreen>(), nullptr);
  }
  std::vector<uint64_t> PlayBack() {
    std::vector<uint64_t> played;
    Frames(5);
    Tap(KEY_R);
    played.push_back(Fingerprint(Page));
    for (int i = 0; i < 20000 && ReplayPlaying(); i++) {
      Frame();
      played.push_back(Fingerprint(Page));
    }
    return played;
  }
};

TEST_F(Replay, AGameRecordedAndPlayedBackFrameForFrame) {
  PlayAGame();
  const std::vector<uint32_t> checksums = CityChecksums;
  ASSERT_EQ(checksums.size(), 2u);
  // One file, small, with what the game did.
  ReplayData saved;
  std::string why;
  ASSERT_TRUE(LoadLastReplay(saved, &why)) << why;
  EXPECT_EQ(saved.CityReached, 2);
  EXPECT_EQ(saved.Checksums, checksums);
  EXPECT_EQ(saved.FormatVersion, ReplayKeysFormatVersion) << "not a day's cities: the format before the day";
  EXPECT_TRUE(SameRandom(saved.Start, SeededTitle)) << "the sequence as the title's Space found it";
  // Two cities begun, a hit, and a shot into the ground, in the order played.
  ASSERT_EQ(saved.Marks.size(), 4u);
  const uint8_t kinds[] = {MarkCityStart, MarkFlightEnd, MarkCityStart, MarkFlightEnd};
  for (size_t i = 0; i < 4; i++) EXPECT_EQ(saved.Marks[i].Kind, kinds[i]) << "mark " << i;
  EXPECT_EQ(saved.Marks[0].Update, 0u) << "city 1 begins with the game";
  EXPECT_EQ(saved.Marks[1].Update, saved.Marks[2].Update) << "city 2 begins as the hit ends the flight";
  EXPECT_LE(saved.Marks[3].Update, saved.Timeline.size());
  const size_t bytes = EncodeReplay(saved).size();
  const double minutes = saved.Timeline.size() / 3000.0;
  EXPECT_LT(bytes, 1024 * (minutes < 1 ? 1 : minutes)) << bytes << " bytes for " << saved.Timeline.size()
                                                       << " updates";
  const int highRound = HighRound;
  const RandomState live = Randomness;

  std::vector<uint64_t> played = PlayBack();
  EXPECT_FALSE(ReplayPlaying());
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_EQ(CityChecksums, checksums);
  EXPECT_TRUE(Replays.Verdict.empty()) << Replays.Verdict;
  ASSERT_EQ(played.size(), Pictures.size());
  size_t differ = 0;
  for (size_t i = 0; i < played.size(); i++) differ += Pictures[i] != 0 && played[i] != Pictures[i];
  EXPECT_EQ(differ, 0u) << "frames of the replay unlike the game's";
  EXPECT_EQ(HighRound, highRound) << "a replay reaches no record";
  EXPECT_TRUE(SameRandom(Randomness, live)) << "the live sequence goes on where it was";
  EXPECT_EQ(FilesIn(GameFolder.File("replays")).size(), 1u) << "the game's replay, and none of its playing";
}

// Replays that do not play as recorded, each stopped at the moment it
// departs, not at the end of a game that went another way: a key taken out
// in city 2 stops at the update its flight ended in the recording; a
// sequence moved on by 12 draws (as a sound server's client once moved the
// C library's) makes another city 1, stopped as it begins. The message
// says whether the replay came from another version, and names the city.
TEST_F(Replay, ADepartureStopsWhereItHappens) {
  PlayAGame();
  ReplayData recorded;
  ASSERT_TRUE(LoadLastReplay(recorded, nullptr));
  ASSERT_EQ(recorded.Marks.size(), 4u);
  const uint32_t secondFlightEnd = recorded.Marks[3].Update;
  // City 2's shot, a tap of Space after the fly-over's skip: taken out, so
  // that no missile flies there.
  auto withoutCity2sShot = [](ReplayData r) {
    size_t charge = 0;
    int spacePresses = 0;
    for (size_t i = 1; i < r.Timeline.size(); i++)
      if ((r.Timeline[i] & 16) && !(r.Timeline[i - 1] & 16) && ++spacePresses == 4) charge = i;
    EXPECT_GT(charge, 0u) << "the fourth press of Space: city 2's tap";
    for (size_t i = charge; i < r.Timeline.size() && (r.Timeline[i] & 16); i++) r.Timeline[i] &= ~16;
    return r;
  };
  auto moved = [](ReplayData r) {
    SkipRandom(r.Start, 12);
    return r;
  };
  auto olderVersion = [](ReplayData r) {
    r.GameVersion = "0.9.0";
    return r;
  };
  const struct {
    const char* what;
    ReplayData replay;
    size_t stopsAt;  // the updates played when it stopped
    const char* verdict;
  } cases[] = {
      {"a key taken out", withoutCity2sShot(recorded), secondFlightEnd + 1,
       "This replay departs in city 2: it is damaged, or was recorded by a changed game."},
      {"a key taken out, by another version", olderVersion(withoutCity2sShot(recorded)), secondFlightEnd + 1,
       "This replay was recorded by another version of Quarvex, and departs in city 2."},
      {"the sequence moved", moved(recorded), 0,
       "This replay departs in city 1: it is damaged, or was recorded by a changed game."},
  };
  for (const auto& c : cases) {
    Frames(3);  // on the title, where the game ended
    PushPointer = ContentPointer + 1;
    StartPlayback(c.replay);
    ApplyContentAction(ContentPush);
    for (int i = 0; i < 20000 && ReplayPlaying(); i++) Frame();
    EXPECT_EQ(Replays.Next, c.stopsAt) << c.what;
    EXPECT_EQ(Replays.Verdict, c.verdict) << c.what;
    EXPECT_NE(Active<CAttractScreen>(), nullptr) << c.what;
    // The message has the screen to itself: red, and nothing else lit.
    Frame();
    int red = 0, other = 0;
    for (int y = 0; y < Page->h; y++)
      for (int x = 0; x < Page->w; x++) {
        const int c8 = Page->line[y][x];
        if (c8 == 0) continue;
        ((c8 & 0xC0) == ColourRed ? red : other)++;
      }
    EXPECT_GT(red, 500) << c.what;
    EXPECT_EQ(other, 0) << c.what << ": the title drawn under the message";
    // A key ends it, and starts no game; the title comes back when it is let go.
    Press(KEY_SPACE);
    Frames(3);
    EXPECT_FALSE(ReplayVerdictShown()) << c.what;
    EXPECT_FALSE(GameInProgress()) << c.what << ": the key that ended the message started a game";
    Release(KEY_SPACE);
    Frames(3);
    EXPECT_FALSE(GameInProgress()) << c.what;
  }
}

// Left alone, the message gives way to the title by itself; an Escape
// there ends it and does not quit.
TEST_F(Replay, TheDeparturesMessageEndsByItself) {
  PlayAGame();
  ReplayData replay;
  ASSERT_TRUE(LoadLastReplay(replay, nullptr));
  SkipRandom(replay.Start, 1);
  for (bool escape : {false, true}) {
    Frames(3);
    PushPointer = ContentPointer + 1;
    StartPlayback(replay);
    ApplyContentAction(ContentPush);
    Frame();
    ASSERT_TRUE(ReplayVerdictShown());
    if (escape) {
      Tap(KEY_ESC);
      Frames(2);
      EXPECT_GE(ContentPointer, 0) << "the Escape that ended the message quit the game";
    } else {
      Frames(VerdictFrames - 2);
      EXPECT_TRUE(ReplayVerdictShown()) << "the message shows for " << VerdictFrames << " frames";
      Frames(2);
    }
    EXPECT_FALSE(ReplayVerdictShown());
    EXPECT_NE(Active<CAttractScreen>(), nullptr);
  }
}

// Paused while charging, Space let go meanwhile: resumed, the aim does not
// launch on that release (it was not the player's, in the game). The
// replay marks where the pause ended, and played back the game is told
// there too, so the charge does not launch either: it plays as recorded.
TEST_F(Replay, APauseWhileChargingPlaysBackAsPlayed) {
  SeedRandom(777);
  StartTitle();
  Frames(3);
  Tap(KEY_SPACE);
  Frames(2);
  Tap(KEY_SPACE);  // the fly-over skipped
  for (int i = 0; i < 400 && !Active<CLaunchScreen>(); i++) Frame();
  ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  Frames(20);
  Press(KEY_DOWN);
  Frames(40);
  Release(KEY_DOWN);
  Press(KEY_SPACE);
  Frames(10);  // charging
  Tap(KEY_P);  // paused, Space still down
  Release(KEY_SPACE);
  Frames(5);
  Tap(KEY_P);  // resumed with Space up: no launch
  Frames(3);
  ASSERT_NE(Active<CLaunchScreen>(), nullptr) << "the release during the pause launched nothing";
  Press(KEY_SPACE);
  Frames(8);
  Release(KEY_SPACE);
  Frame();
  ASSERT_NE(Active<CGuideScreen>(), nullptr) << "launched on the release";
  for (int i = 0; i < 2000 && !Active<CLaunchScreen>(); i++) Frame();  // the flight, into the ground
  ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  Frames(5);
  Tap(KEY_ESC);
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  ReplayData saved;
  ASSERT_TRUE(LoadLastReplay(saved, nullptr));
  bool resumed = false;
  for (uint16_t keys : saved.Timeline) resumed = resumed || (keys & ReplayResumed);
  EXPECT_TRUE(resumed) << "the replay marks where the pause ended";
  ASSERT_EQ(saved.Marks.size(), 2u) << "city 1 begun, and the one flight's end";
  const std::vector<uint32_t> checksums = CityChecksums;
  const std::vector<GameMark> marks = GameMarks;
  Frames(3);
  Tap(KEY_R);
  ASSERT_TRUE(ReplayPlaying());
  for (int i = 0; i < 20000 && ReplayPlaying(); i++) Frame();
  EXPECT_TRUE(Replays.Verdict.empty()) << Replays.Verdict;
  EXPECT_EQ(CityChecksums, checksums);
  ASSERT_EQ(GameMarks.size(), marks.size());
  for (size_t i = 0; i < marks.size(); i++) EXPECT_EQ(GameMarks[i].Check, marks[i].Check) << "mark " << i;
}

// The viewer pauses a replay and leaves it with Escape: back on the title,
// nothing said of departing, the live sequence as it was.
TEST_F(Replay, LeavingAPausedReplayIsNoDeparture) {
  PlayAGame();
  const RandomState live = Randomness;
  Frames(5);
  Tap(KEY_R);
  Frames(150);
  ASSERT_TRUE(ReplayPlaying());
  Tap(KEY_P);
  Frames(10);
  Tap(KEY_ESC);
  Frame();
  EXPECT_FALSE(ReplayPlaying());
  EXPECT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_TRUE(Replays.Verdict.empty()) << Replays.Verdict;
  EXPECT_TRUE(SameRandom(Randomness, live));
  Frames(3);
  EXPECT_NE(Active<CAttractScreen>(), nullptr) << "the Escape that left the replay does not quit";
}

// A game in practice leaves no replay; nor does one played again.
TEST_F(Replay, NeitherPracticeNorAReplayIsRecorded) {
  PlayAGame();
  std::vector<uint64_t> played = PlayBack();
  ReplayData last;
  ASSERT_TRUE(LoadLastReplay(last, nullptr));
  Frame();
  Tap(KEY_T);
  Tap(KEY_SPACE);
  Frames(50);
  Tap(KEY_ESC);
  Frame();
  EXPECT_EQ(FilesIn(GameFolder.File("replays")).size(), 1u) << "the one game played";
}

// ---- the folder ----

// Every name in a folder, hidden ones too (a temporary file is hidden).
std::vector<std::string> EveryEntry(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(dir);
  }
  return names;
}

// Pruning keeps exactly the newest replays beside the hall of fame's, and
// deletes nothing the hall names however this copy came to know it: a game
// another copy entered in hall.txt after this one started keeps its
// replay, and a hall.txt that cannot be read (a link, a later format, too
// large) stops all pruning. One old replay, then 55 newer ones saved.
TEST(ReplayFolderSave, PruningKeepsWhatTheHallNames) {
  // hall.txt naming the old replay, under a header.
  auto naming = [](const std::string& header, const std::string& old) {
    const std::string text = header + "\nEVA\t3\t1\t5\t2026-12-16T19:50:00Z\t" + old + "\t-\n";
    return std::vector<unsigned char>(text.begin(), text.end());
  };
  const size_t pruned = KeptReplays, none = 1 + KeptReplays + 5;
  const struct {
    const char* what;
    const char* header;  // hall.txt's first line, or null for none
    bool linked;         // hall.txt a link to a file elsewhere
    bool huge;           // hall.txt over its limit
    size_t left;         // replays in the folder at the end
  } cases[] = {
      {"no hall at all", nullptr, false, false, pruned},
      {"named by another copy since", HallHeader, false, false, KeptReplays + 1},
      {"hall.txt a link", HallHeader, true, false, none},
      {"hall.txt of a later format", "Quarvex hall of fame\t3", false, false, none},
      {"hall.txt too large", nullptr, false, true, none},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ReplayFolder = ReplayFolderState{dir.File("replays"), ""};
    LoadHall(dir.File("hall.txt").c_str());  // nothing there yet: this copy knows no game
    ReplayData replay = Sample();
    std::string old;
    ASSERT_TRUE(SaveReplay(replay, nullptr, &old)) << c.what;
    if (c.header) WriteBytes(dir.File(c.linked ? "elsewhere.txt" : "hall.txt"), naming(c.header, old));
    if (c.linked) {
      ASSERT_EQ(symlink(dir.File("elsewhere.txt").c_str(), dir.File("hall.txt").c_str()), 0);
    }
    if (c.huge) WriteBytes(dir.File("hall.txt"), std::vector<unsigned char>(65 * 1024, '#'));
    for (int i = 0; i < KeptReplays + 5; i++) {
      replay.Date += 3600;
      ASSERT_TRUE(SaveReplay(replay, nullptr)) << c.what;
    }
    const std::vector<std::string> left = ReplaysInFolder();
    EXPECT_EQ(left.size(), c.left) << c.what;
    const bool oldKept = std::find(left.begin(), left.end(), old) != left.end();
    EXPECT_EQ(oldKept, c.left != pruned) << c.what << ": the oldest replay";
    SetHallAside();
  }
}

// A clock once ahead left 50 replays dated in the future: a game saved now
// is still kept (it was deleted the moment it was saved), R plays it, and
// the folder keeps 50 beside it.
TEST(ReplayFolderSave, ReplaysFromAClockOnceAheadDoNotPushOutTheNewOne) {
  TempDir dir;
  ReplayFolder = ReplayFolderState{dir.File("replays"), ""};
  SetHallAside();
  ReplayData replay = Sample();
  const int64_t now = replay.Date;
  replay.Date = now + 10 * 365 * 86400LL;
  for (int i = 0; i < KeptReplays; i++) {
    replay.Date += 60;
    ASSERT_TRUE(SaveReplay(replay, nullptr));
  }
  ReplayFolder.LastSaved.clear();  // another session
  replay.Date = now;
  replay.CityReached = 7;  // this game, to know it again
  std::string saved;
  ASSERT_TRUE(SaveReplay(replay, nullptr, &saved));
  const std::vector<std::string> left = ReplaysInFolder();
  EXPECT_NE(std::find(left.begin(), left.end(), saved), left.end()) << "the game just saved";
  EXPECT_EQ(left.size(), static_cast<size_t>(KeptReplays));
  ReplayData last;
  ASSERT_TRUE(LoadLastReplay(last, nullptr));
  EXPECT_EQ(last.CityReached, 7) << "R plays the game just played";
}

// Replays are kept with the record's care: a "replays" that is a link or a
// file is not the game's folder; a name taken by anything, a link to
// another file included, is passed over, never written through; a full
// disk loses only the new replay, with a reason, and leaves nothing
// half-written; a replay is never group- or world-writable.
TEST(ReplayFolderSave, WithTheRecordsCare) {
  const ReplayData replay = Sample();
  std::string stamp;  // the name the sample's date gives, as the folder makes it
  {
    TempDir dir;
    ReplayFolder.Path = dir.File("replays");
    std::string name, why;
    ASSERT_TRUE(SaveReplay(replay, &why, &name)) << why;
    stamp = name.substr(0, name.size() - 4);
    ASSERT_TRUE(ReplayName(name.c_str())) << name;
    struct stat st;
    ASSERT_EQ(stat(dir.File("replays/" + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 022, 0u) << "a replay others may write";
    ReplayData back;
    ASSERT_TRUE(LoadLastReplay(back, &why)) << why;
    ExpectSame(replay, back, "saved and read back");
  }
  const std::vector<unsigned char> victim = {'m', 'i', 'n', 'e'};
  struct Case {
    const char* what;
    void (*arrange)(const TempDir& dir, const std::string& stamp, const std::vector<unsigned char>& victim);
    long sizeLimit;        // 0 for none
    bool saved;
    const char* savedAs;   // after the stamp, when saved
    const char* reason;    // in why, when not
  } cases[] = {
      {"replays, a link to another folder",
       [](const TempDir& dir, const std::string&, const std::vector<unsigned char>&) {
         mkdir(dir.File("elsewhere").c_str(), 0755);
         EXPECT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("replays").c_str()), 0);
       },
       0, false, "", "is not a folder of the game's own"},
      {"replays, a file",
       [](const TempDir& dir, const std::string&, const std::vector<unsigned char>& v) { WriteBytes(dir.File("replays"), v); },
       0, false, "", "is not a folder of the game's own"},
      {"the name taken by a link to somebody's file",
       [](const TempDir& dir, const std::string& stamp, const std::vector<unsigned char>& v) {
         mkdir(dir.File("replays").c_str(), 0755);
         WriteBytes(dir.File("elsewhere"), v);
         EXPECT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("replays/" + stamp + ".qvr").c_str()), 0);
       },
       0, true, "-2.qvr", ""},
      {"a full disk",
       [](const TempDir& dir, const std::string&, const std::vector<unsigned char>&) {
         mkdir(dir.File("replays").c_str(), 0755);
       },
       16, false, "", "cannot write in"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.arrange(dir, stamp, victim);
    ReplayFolder.Path = dir.File("replays");
    const std::vector<std::string> before = dir.Entries();
    std::string why, name;
    bool saved = false;
    if (c.sizeLimit > 0)
      WithFileSizeLimit(c.sizeLimit, [&] { saved = SaveReplay(replay, &why, &name); });
    else
      saved = SaveReplay(replay, &why, &name);
    EXPECT_EQ(saved, c.saved) << c.what << ": " << why;
    if (c.saved) {
      EXPECT_EQ(name, stamp + c.savedAs) << c.what;
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
      struct stat st;
      if (lstat(dir.File("replays").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        EXPECT_TRUE(EveryEntry(dir.File("replays")).empty()) << c.what << ": nothing half-written left behind";
      }
      EXPECT_EQ(dir.Entries(), before) << c.what;
    }
    struct stat st;
    if (lstat(dir.File("elsewhere").c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      EXPECT_EQ(ReadBytes(dir.File("elsewhere")), victim) << c.what << ": written through a link";
    }
    if (lstat(dir.File("elsewhere").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      EXPECT_TRUE(EveryEntry(dir.File("elsewhere")).empty()) << c.what << ": written into the link's folder";
    }
  }
  ReplayFolder.Path.clear();
}

}  // namespace
