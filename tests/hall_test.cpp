// The hall of fame: how games rank, the file and every way it can be bad,
// two copies saving at once, the name asked after a game, the title's page
// and its demo.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/random.h"
#include "game/game_log.h"
#include "game/game_state.h"
#include "game/hall_table.h"
#include "game/teaching.h"
#include "program/replay.h"
#include "saves/hall.h"
#include "saves/hall_text.h"
#include "saves/kept_file.h"
#include "screens/attract_screen.h"
#include "screens/game_over_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/hall_screen.h"
#include "screens/launch_screen.h"
#include "screens/name_entry_screen.h"
#include "tests/game_support.h"

namespace {

HallEntry Game(const char* name, int city, int great, int spent, long long date, const char* replay = "") {
  return {name, city, great, spent, date, replay};
}

TEST(HallTable, RankingAndTies) {
  const struct {
    const char* what;
    HallEntry better, worse;
  } cases[] = {
      {"the higher city", Game("A", 5, 0, 30, 9), Game("B", 4, 9, 1, 1)},
      {"then more great shots", Game("A", 5, 3, 30, 9), Game("B", 5, 2, 1, 1)},
      {"then fewer missiles", Game("A", 5, 3, 10, 9), Game("B", 5, 3, 11, 1)},
      {"then the earlier date", Game("B", 5, 3, 10, 1), Game("A", 5, 3, 10, 2)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(RanksBefore(c.better, c.worse)) << c.what;
    EXPECT_FALSE(RanksBefore(c.worse, c.better)) << c.what;
    std::vector<HallEntry> table = {c.worse};
    EXPECT_EQ(HallPlace(table, c.better), 0) << c.what;
    EXPECT_EQ(HallPlace({c.better}, c.worse), 1) << c.what;
  }
  // Ten games, and an eleventh below all of them, above one, and the same again.
  std::vector<HallEntry> table;
  for (int i = 0; i < 10; i++) PlaceInHall(table, Game("P", 20 - i, 0, 5, 100 + i));
  EXPECT_EQ(HallPlace(table, Game("Q", 10, 0, 6, 1)), -1) << "below the tenth";
  EXPECT_EQ(HallPlace(table, Game("Q", 12, 0, 6, 1)), 9) << "after city 12 with fewer missiles, before city 11";
  PlaceInHall(table, Game("Q", 12, 0, 6, 1));
  ASSERT_EQ(table.size(), 10u);
  EXPECT_EQ(table[8].Name, "P");
  EXPECT_EQ(table[9].Name, "Q");
  EXPECT_EQ(table[9].City, 12) << "city 11 dropped";
  PlaceInHall(table, table[0]);
  EXPECT_EQ(table.size(), 10u);
  EXPECT_NE(table[1].City, table[0].City) << "the same game is never there twice";
}

TEST(HallTable, Names) {
  for (const char* good : {"A", "ANNA", "D.E", "X-1", "12345678"}) EXPECT_TRUE(ValidHallName(good)) << good;
  for (const char* bad : {"", "anna", "ANNA BO", "123456789", "A\tB", "Ä", "A/B"}) EXPECT_FALSE(ValidHallName(bad)) << bad;
}

TEST(HallFile, RoundTripAndWhatEditorsDo) {
  std::vector<HallEntry> table = {Game("ANNA", 7, 3, 12, 1797000000, "2026-12-16-195000.qvr"),
                                  Game("BO", 2, 0, 4, 1797000100)};
  table[0].Assisted = true;
  const std::string text = HallText(table);
  EXPECT_EQ(text,
            "Quarvex hall of fame\t2\n"
            "ANNA\t7\t3\t12\t2026-12-11T14:40:00Z\t2026-12-16-195000.qvr\tA\n"
            "BO\t2\t0\t4\t2026-12-11T14:41:40Z\t\t-\n");
  // The first version's file, as earlier versions of the game wrote it: read alike, none assisted.
  const std::string first = "Quarvex hall of fame\t1\n"
                            "ANNA\t7\t3\t12\t2026-12-11T14:40:00Z\t2026-12-16-195000.qvr\n"
                            "BO\t2\t0\t4\t2026-12-11T14:41:40Z\t\n";
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& form : {text, crlf, "\xEF\xBB\xBF" + text, text + "\n\n", first}) {
    std::vector<HallEntry> back;
    std::vector<std::string> problems;
    ASSERT_TRUE(ParseHall(form, back, problems));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Name, "ANNA");
    EXPECT_EQ(back[0].Date, 1797000000);
    EXPECT_EQ(back[0].Replay, "2026-12-16-195000.qvr");
    EXPECT_EQ(back[0].Assisted, form != first);
    EXPECT_FALSE(back[1].Assisted);
    EXPECT_EQ(back[1].MissilesSpent, 4);
  }
}

// A bad line is skipped and says why; the rest still counts.
TEST(HallFile, BadLinesAreSkipped) {
  const std::string good = "ANNA\t7\t3\t12\t2026-12-11T08:53:20Z\t\t-\n";
  const struct {
    const char* what;
    std::string line;
    const char* problem;
  } cases[] = {
      {"garbage", "#!%&/()\n", "not seven fields"},
      {"a long line", std::string(300, 'A') + "\n", "too long"},
      {"a lower-case name", "anna\t7\t3\t12\t2026-12-11T08:53:20Z\t\t-\n", "not a name"},
      {"a name too long", "ANNABELLE\t7\t3\t12\t2026-12-11T08:53:20Z\t\t-\n", "not a name"},
      {"city 0", "BO\t0\t3\t12\t2026-12-11T08:53:20Z\t\t-\n", "not a city"},
      {"a negative count", "BO\t3\t-3\t12\t2026-12-11T08:53:20Z\t\t-\n", "great shots"},
      {"a huge count", "BO\t3\t3\t99999999999\t2026-12-11T08:53:20Z\t\t-\n", "missiles"},
      {"30 February", "BO\t3\t3\t12\t2026-02-30T08:53:20Z\t\t-\n", "not a date"},
      {"a replay path", "BO\t3\t3\t12\t2026-12-11T08:53:20Z\t../../etc/passwd\t-\n", "not a replay's name"},
      {"six fields, the first version's line", "BO\t3\t3\t12\t2026-12-11T08:53:20Z\t\n", "not seven fields"},
      {"eight fields", "BO\t3\t3\t12\t2026-12-11T08:53:20Z\t\t-\tmore\n", "not seven fields"},
      {"an assists mark it does not know", "BO\t3\t3\t12\t2026-12-11T08:53:20Z\t\tyes\n", "for the assists"},
  };
  for (const auto& c : cases) {
    std::vector<HallEntry> table;
    std::vector<std::string> problems;
    ASSERT_TRUE(ParseHall(std::string(HallHeader) + "\n" + c.line + good, table, problems)) << c.what;
    ASSERT_EQ(table.size(), 1u) << c.what;
    EXPECT_EQ(table[0].Name, "ANNA");
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_EQ(problems[0].find("line 2: "), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
  }
  // Twelve games: the best ten kept, each one over said.
  std::string many = std::string(HallHeader) + "\n";
  for (int i = 0; i < 12; i++) many += "P\t" + std::to_string(i + 1) + "\t0\t1\t2026-12-11T08:53:20Z\t\t-\n";
  std::vector<HallEntry> table;
  std::vector<std::string> problems;
  ASSERT_TRUE(ParseHall(many, table, problems));
  ASSERT_EQ(table.size(), 10u);
  EXPECT_EQ(table[0].City, 12);
  EXPECT_EQ(table[9].City, 3);
  EXPECT_EQ(problems.size(), 2u);
  // Not a hall of fame at all.
  for (const std::string& other : {std::string(""), std::string("Quarvex hall of fame\t3\n") + good, good,
                                   std::string("\x7f" "ELF\x02\x01", 6)}) {
    EXPECT_FALSE(ParseHall(other, table, problems));
    EXPECT_TRUE(table.empty());
  }
}

class HallOfFame : public GameTest {
 protected:
  TempDir Dir;
  std::string Path() const { return Dir.File("hall.txt"); }
  void Save(const HallEntry& game) {
    std::string why;
    EXPECT_TRUE(SaveToHall(game, &why)) << why;
  }
};

// Files that are not the game's to read or replace: each refused with a
// message, left as they are, and nothing saved over them.
TEST_F(HallOfFame, FilesThatAreNotOursAreLeftAsTheyAre) {
  WriteBytes(Dir.File("target"), {'m', 'i', 'n', 'e'});
  const struct {
    const char* what;
    void (*make)(const std::string& path, const TempDir& dir);
    const char* message;
  } cases[] = {
      {"a folder", [](const std::string& p, const TempDir&) { mkdir(p.c_str(), 0755); }, "is not a regular file"},
      {"a FIFO", [](const std::string& p, const TempDir&) { mkfifo(p.c_str(), 0644); }, "is not a regular file"},
      {"a link", [](const std::string& p, const TempDir& d) { if (symlink(d.File("target").c_str(), p.c_str()) != 0) perror("symlink"); },
       "is a link"},
      {"garbage", [](const std::string& p, const TempDir&) { WriteBytes(p, {'G', 'I', 'F', '8', '9', 'a', 0, 1}); },
       "not a hall of fame"},
      {"too large", [](const std::string& p, const TempDir&) { WriteBytes(p, std::vector<unsigned char>(100000, 'A')); },
       "too large"},
  };
  for (const auto& c : cases) {
    c.make(Path(), Dir);
    struct stat before;
    ASSERT_EQ(lstat(Path().c_str(), &before), 0) << c.what;
    testing::internal::CaptureStderr();
    LoadHall(Path().c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": " << said;
    EXPECT_TRUE(Hall.Table.empty()) << c.what;
    std::string why;
    EXPECT_FALSE(SaveToHall(Game("ANNA", 3, 0, 2, 5), &why)) << c.what;
    EXPECT_NE(why.find("left as it is"), std::string::npos) << c.what << ": " << why;
    struct stat after;
    ASSERT_EQ(lstat(Path().c_str(), &after), 0) << c.what;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": not replaced";
    EXPECT_EQ(ReadBytes(Dir.File("target")), (std::vector<unsigned char>{'m', 'i', 'n', 'e'}));
    if (S_ISDIR(before.st_mode)) rmdir(Path().c_str());
    else unlink(Path().c_str());
  }
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"target"})) << "no temporary file left, and no lock for a save refused";
}

// Two copies that read the table, then save their games at the same moment:
// each reads again under the lock, so both games are kept.
std::vector<unsigned char> Bytes(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

// What the file holds is the player's too: an empty file (a touch) is an
// empty table, and a game the player deleted from the file while the game
// ran stays deleted when this copy saves its next game.
TEST_F(HallOfFame, TheFileAsThePlayerLeftItCounts) {
  WriteBytes(Path(), {});
  testing::internal::CaptureStderr();
  LoadHall(Path().c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an empty file is no foreign file";
  Save(Game("ANNA", 3, 0, 2, 5));
  Save(Game("BO", 2, 0, 2, 6));
  std::vector<HallEntry> table;
  std::vector<std::string> problems;
  std::string why;
  ASSERT_TRUE(ReadHallFile(Path(), table, problems, &why)) << why;
  ASSERT_EQ(table.size(), 2u);
  // The player deletes ANNA's line.
  WriteBytes(Path(), Bytes(HallText({table[1]})));
  Save(Game("CHRIS", 1, 0, 3, 7));
  ASSERT_TRUE(ReadHallFile(Path(), table, problems, &why)) << why;
  ASSERT_EQ(table.size(), 2u) << HallText(table);
  EXPECT_EQ(table[0].Name, "BO");
  EXPECT_EQ(table[1].Name, "CHRIS");
  EXPECT_EQ(Hall.Table.size(), 2u) << "this copy's table follows the file";
}

// No lock to be had, and another copy saves between this one's read and
// its move: both games are kept. A save that fails keeps the game for the
// next one instead of dropping it.
std::string OtherHallPath;
void AnotherCopySavesItsGame() {
  if (OtherHallPath.empty()) return;
  const std::string path = OtherHallPath;
  OtherHallPath.clear();  // once
  std::vector<HallEntry> table;
  std::vector<std::string> problems;
  ReadHallFile(path, table, problems, nullptr);
  PlaceInHall(table, Game("OTHER", 9, 0, 1, 50));
  WriteBytes(path, Bytes(HallText(table)));
}
int NoLock(int, struct flock*) {
  errno = ENOLCK;
  return -1;
}

TEST_F(HallOfFame, NoGameIsLostWithoutTheLock) {
  LoadHall(Path().c_str());
  KeptFiles.Lock = NoLock;
  KeptFiles.BeforeMove = AnotherCopySavesItsGame;
  OtherHallPath = Path();
  Save(Game("MINE", 4, 0, 2, 40));
  KeptFiles = SystemKeptFileCalls;
  std::vector<HallEntry> table;
  std::vector<std::string> problems;
  std::string why;
  ASSERT_TRUE(ReadHallFile(Path(), table, problems, &why)) << why;
  ASSERT_EQ(table.size(), 2u) << HallText(table);
  EXPECT_EQ(table[0].Name, "OTHER");
  EXPECT_EQ(table[1].Name, "MINE");
  // A save that cannot be made (the folder is gone for a moment) keeps the
  // game, and the next save puts it in.
  const std::string hall = Path();
  Hall.Path = Dir.File("gone/hall.txt");
  EXPECT_FALSE(SaveToHall(Game("LATE", 2, 0, 3, 60), &why));
  Hall.Path = hall;
  Save(Game("NEXT", 1, 0, 3, 70));
  ASSERT_TRUE(ReadHallFile(Path(), table, problems, &why)) << why;
  std::vector<std::string> names;
  for (const HallEntry& e : table) names.push_back(e.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"OTHER", "MINE", "LATE", "NEXT"}));
}

TEST_F(HallOfFame, TwoCopiesSavingAtOnceKeepBoth) {
  LoadHall(Path().c_str());
  Save(Game("FIRST", 2, 0, 3, 10));
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (int c = 0; c < 2; c++) {
    children[c] = fork();
    if (children[c] == 0) {
      LoadHall(Path().c_str());  // both read the one game there
      char byte;
      if (read(go[0], &byte, 1) != 1) _exit(2);
      std::string why;
      _exit(SaveToHall(Game(c == 0 ? "LEFT" : "RIGHT", 5 + c, 1, 4, 20 + c), &why) ? 0 : 1);
    }
  }
  usleep(100000);  // both have read before either saves
  ASSERT_EQ(write(go[1], "gg", 2), 2);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  close(go[0]);
  close(go[1]);
  LoadHall(Path().c_str());
  ASSERT_EQ(Hall.Table.size(), 3u);
  EXPECT_EQ(Hall.Table[0].Name, "RIGHT");
  EXPECT_EQ(Hall.Table[1].Name, "LEFT");
  EXPECT_EQ(Hall.Table[2].Name, "FIRST");
}

// A game that ends in city 1 with the hall's file there: game over, the
// name typed over the one offered, confirmed with Space, kept on disk with
// its replay, which is then never cleared away with the old ones.
TEST_F(HallOfFame, AGameOverTakesATypedName) {
  LoadHall(Path().c_str());
  Hall.LastName = "OLD";
  SeedRandom(7);
  StartTitle();
  Tap(KEY_SPACE);
  for (int i = 0; i < 2000 && !Active<CLaunchScreen>(); i++) Frame();
  for (int shot = 0; shot < 3; shot++) {  // three taps of Space: the ground each time
    Tap(KEY_SPACE);
    Frame();  // the release launches
    for (int i = 0; i < 2000 && Active<CGuideScreen>(); i++) Frame();
  }
  ASSERT_NE(Active<CGameOverScreen>(), nullptr);
  EXPECT_FALSE(Hall.Pending && Active<CNameEntryScreen>()) << "not above \"Game Over\"";
  Tap(KEY_SPACE);  // "Game Over" goes when Space is let go
  Frame();
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  Frame();
  CNameEntryScreen* entry = Active<CNameEntryScreen>();
  ASSERT_NE(entry, nullptr) << "the name asked for on the way back to the title";
  EXPECT_EQ(entry->Name, "OLD     ") << "the last name offered first";
  auto type = [&](int k) {  // down for a frame, then up for one, as fingers do
    Tap(k);
    Frame();
  };
  for (int k : {KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_A, KEY_N, KEY_N, KEY_A, KEY_MINUS, KEY_2}) type(k);
  EXPECT_EQ(entry->Name, "ANNA-2  ");
  Tap(KEY_SPACE);
  ASSERT_EQ(Active<CNameEntryScreen>(), entry) << "until Space is let go";
  Frame();
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  LoadHall(Path().c_str());
  ASSERT_EQ(Hall.Table.size(), 1u);
  const HallEntry& e = Hall.Table[0];
  EXPECT_EQ(e.Name, "ANNA-2");
  EXPECT_EQ(e.City, 1);
  EXPECT_EQ(e.GreatShots, 0);
  EXPECT_EQ(e.MissilesSpent, 3);
  ASSERT_FALSE(e.Replay.empty());
  // Fifty newer replays: the hall's stays.
  ReplayData replay;
  ASSERT_TRUE(LoadReplayNamed(e.Replay, replay, nullptr));
  for (int i = 0; i < KeptReplays + 2; i++) {
    replay.Date += 3600;
    ASSERT_TRUE(SaveReplay(replay, nullptr));
  }
  EXPECT_TRUE(LoadReplayNamed(e.Replay, replay, nullptr)) << "the hall's replay is kept";
}

// The name offered is selected whole, as in any arcade table: the first
// letter typed replaces it ("PLAYER" then A N N A is "ANNA", not
// "PLAYERAN"), while Backspace and the cursor keys edit it. Held,
// Backspace and the cursor keys repeat as a text field's do.
TEST_F(HallOfFame, TheOfferedNameIsSelectedAndHeldKeysRepeat) {
  LoadHall(Path().c_str());
  Hall.Pending = true;
  Hall.Entry = Game("", 4, 1, 6, 99);
  Hall.LastName = "PLAYER";
  auto tap = [&](CNameEntryScreen& entry, int k) {
    Press(k);
    entry.Update();
    Release(k);
    entry.Update();
  };
  {
    CNameEntryScreen entry;
    for (int k : {KEY_A, KEY_N, KEY_N, KEY_A}) tap(entry, k);
    EXPECT_EQ(entry.Name, "ANNA    ");
    tap(entry, KEY_B);
    EXPECT_EQ(entry.Name, "ANNAB   ") << "after the first letter, letters are added";
  }
  {
    CNameEntryScreen entry;
    tap(entry, KEY_BACKSPACE);
    EXPECT_EQ(entry.Name, "PLAYE   ") << "Backspace edits the name offered";
    tap(entry, KEY_S);
    EXPECT_EQ(entry.Name, "PLAYES  ");
  }
  // Held Backspace: once at the press, again after the delay, then every few updates.
  const struct {
    int updates;
    const char* name;
  } held[] = {{1, "PLAYE   "},
              {KeyRepeatDelay - 1, "PLAYE   "},
              {KeyRepeatDelay, "PLAY    "},
              {KeyRepeatDelay + KeyRepeatEvery, "PLA     "},
              {KeyRepeatDelay + 4 * KeyRepeatEvery, "        "}};
  for (const auto& h : held) {
    CNameEntryScreen entry;
    Press(KEY_BACKSPACE);
    for (int i = 0; i < h.updates; i++) entry.Update();
    Release(KEY_BACKSPACE);
    EXPECT_EQ(entry.Name, h.name) << h.updates << " updates of Backspace";
  }
  {
    CNameEntryScreen entry;  // the cursor after "PLAYER", at slot 6
    Press(KEY_LEFT);
    for (int i = 0; i < KeyRepeatDelay + KeyRepeatEvery; i++) entry.Update();
    Release(KEY_LEFT);
    EXPECT_EQ(entry.Cursor, 3) << "Left held: a press and two repeats";
  }
  {
    Press(KEY_BACKSPACE);  // held from the game: no press here, and no repeat
    CNameEntryScreen entry;
    for (int i = 0; i < 3 * KeyRepeatDelay; i++) entry.Update();
    Release(KEY_BACKSPACE);
    EXPECT_EQ(entry.Name, "PLAYER  ");
  }
  SetHallAside();
}

// Arcade-style: Up and Down step a letter, Left and Right move; a name
// emptied to nothing cannot be confirmed.
TEST_F(HallOfFame, ANameChosenArcadeStyle) {
  LoadHall(Path().c_str());
  Hall.Pending = true;
  Hall.Entry = Game("", 4, 1, 6, 99);
  CNameEntryScreen entry;  // "PLAYER", the cursor after it
  EXPECT_EQ(entry.Name, "PLAYER  ");
  EXPECT_EQ(entry.Cursor, 6);
  auto tap = [&](int k) {
    Press(k);
    entry.Update();
    Release(k);
    entry.Update();
  };
  for (int i = 0; i < 7; i++) tap(KEY_BACKSPACE);
  EXPECT_EQ(entry.Name, "        ");
  tap(KEY_SPACE);
  EXPECT_TRUE(Hall.Pending) << "no empty name";
  tap(KEY_UP);    // A
  tap(KEY_UP);    // B
  tap(KEY_RIGHT);
  tap(KEY_DOWN);  // "-", the last
  tap(KEY_DOWN);  // "."
  tap(KEY_RIGHT);
  tap(KEY_DOWN);
  tap(KEY_UP);    // A again after "-": it wraps
  tap(KEY_UP);    // B
  tap(KEY_LEFT);
  tap(KEY_LEFT);
  tap(KEY_LEFT);  // stays at the first
  tap(KEY_UP);    // C
  EXPECT_EQ(entry.Name, "C.B     ");
  Press(KEY_SPACE);
  EXPECT_EQ(entry.Update(), ContentStay) << "not while Space is down";
  Release(KEY_SPACE);
  EXPECT_EQ(entry.Update(), ContentPop);
  EXPECT_FALSE(Hall.Pending);
  ASSERT_EQ(Hall.Table.size(), 1u);
  EXPECT_EQ(Hall.Table[0].Name, "C.B");
  EXPECT_EQ(Hall.LastName, "C.B");
}

// The title's page shows only when the table has a game, after a whole
// cycle; Space on it plays the chosen game's replay. With an empty table
// the cycle restarts as ever.
TEST_F(HallOfFame, TheTitlesPageAndItsReplay) {
  LoadHall("");
  StartTitle();
  Frames(3791);
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_EQ(Active<CAttractScreen>()->FrameCount, 0) << "an empty table: the cycle restarts";

  // A game played and kept, then a whole cycle of the title.
  Hall.LastName = "ANNA";
  SeedRandom(11);
  Tap(KEY_SPACE);
  OneShotFromTheStart();
  Tap(KEY_ESC);
  Frame();
  ASSERT_NE(Active<CNameEntryScreen>(), nullptr);
  Tap(KEY_SPACE);
  Frame();  // confirmed as it is let go
  ASSERT_EQ(Hall.Table.size(), 1u);
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  Frames(3791);
  CHallScreen* page = Active<CHallScreen>();
  ASSERT_NE(page, nullptr) << "the page after the cycle";
  Frames(HallPageFrames - 10);
  ASSERT_EQ(Active<CHallScreen>(), page);
  Tap(KEY_DOWN);  // the only game: still it
  Frames(HallPageFrames - 5);
  ASSERT_EQ(Active<CHallScreen>(), page) << "a key keeps the page up";
  Tap(KEY_SPACE);
  Frame();
  EXPECT_TRUE(ReplayPlaying()) << "its replay";
  EXPECT_NE(Active<CGameScreen>(), nullptr);
}

// A game played with the assists is marked in the hall, and ranked alike.
TEST_F(HallOfFame, AnAssistedGameIsMarked) {
  for (bool assists : {true, false}) {
    remove(GameFolder.File("hall.txt").c_str());  // each game alone in its table
    LoadHall(GameFolder.File("hall.txt").c_str());
    StartTitle();
    Frames(5);
    Teaching.Assists = assists;
    SeedRandom(11);
    Tap(KEY_SPACE);
    OneShotFromTheStart();
    Tap(KEY_ESC);
    Frame();
    ASSERT_NE(Active<CNameEntryScreen>(), nullptr);
    Tap(KEY_SPACE);
    Frame();
    ASSERT_EQ(Hall.Table.size(), 1u);
    EXPECT_EQ(Hall.Table[0].Assisted, assists);
    std::vector<HallEntry> onDisk;
    std::vector<std::string> problems;
    const std::vector<unsigned char> bytes = ReadBytes(Hall.Path);
    ASSERT_TRUE(ParseHall(std::string(bytes.begin(), bytes.end()), onDisk, problems));
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk[0].Assisted, assists) << "kept in hall.txt";
    Teaching.Assists = false;
    TearDown();  // the other game afresh
    SetUp();
  }
}

// A game in which no missile left the launcher is no game to rank: Escape
// goes straight to the title, and the table stays empty. Its replay is kept.
TEST_F(HallOfFame, AGameWithNoLaunchMakesNoEntry) {
  LoadHall("");
  StartTitle();
  Frames(5);
  Hall.LastName = "ANNA";
  SeedRandom(11);
  Tap(KEY_SPACE);
  Frames(150);  // the fly-over, and some aiming
  Tap(KEY_ESC);
  Frame();
  EXPECT_EQ(Active<CNameEntryScreen>(), nullptr);
  EXPECT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_TRUE(Hall.Table.empty());
  EXPECT_FALSE(Hall.Pending);
  EXPECT_FALSE(ReplaysInFolder().empty()) << "the game's replay";
}

// A minute with no key, once the title's cycle and the table have shown:
// the best game plays as a demo, marked so; any key ends it, starts
// nothing, and the record and table stay.
TEST_F(HallOfFame, AnIdleTitlePlaysTheBestGame) {
  LoadHall("");
  StartTitle();
  Frames(DemoAfterFrames + 5);
  EXPECT_FALSE(ReplayPlaying()) << "no demo without a table";
  Hall.LastName = "ANNA";
  SeedRandom(3);
  Tap(KEY_SPACE);
  OneShotFromTheStart();
  Tap(KEY_ESC);
  Frame();
  Tap(KEY_SPACE);  // the name as offered, confirmed as Space is let go
  Frame();
  ASSERT_EQ(Hall.Table.size(), 1u);
  const int highRound = HighRound;
  Frames(DemoAfterFrames - 10);
  Tap(KEY_Q);  // a key that does nothing on the title puts the demo off
  int idle = 0;
  bool pageSeen = false;
  for (; idle < 20000 && !ReplayPlaying(); idle++) {
    Frame();
    pageSeen |= Active<CHallScreen>() != nullptr;
  }
  ASSERT_TRUE(ReplayPlaying()) << "a demo in the end";
  EXPECT_TRUE(pageSeen) << "the title's cycle and the table first";
  EXPECT_GE(idle, DemoAfterFrames) << "a minute at least without a key";
  EXPECT_TRUE(Replays.Demo);
  Frames(3);
  Press(KEY_SPACE);
  Frames(5);
  EXPECT_FALSE(ReplayPlaying()) << "any key ends it";
  EXPECT_NE(Active<CAttractScreen>(), nullptr) << "and that Space starts no game";
  Release(KEY_SPACE);
  Frames(2);
  EXPECT_NE(Active<CAttractScreen>(), nullptr);
  EXPECT_EQ(HighRound, highRound);
  EXPECT_EQ(Hall.Table.size(), 1u);
  EXPECT_FALSE(Hall.Pending) << "a demo makes no entry";
}

}  // namespace
