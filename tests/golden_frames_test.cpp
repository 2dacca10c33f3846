// Golden frames: every screen drawn headless into an 8-bit page from fixed
// state (frame counters, GlobalTimer, the random seed), compared byte for
// byte with the PNG kept in tests/golden/. Each frame is also drawn a second
// time through the plain form of Line3f, so a golden file can only ever hold
// what the plain drawing rules give.
//
// After an intended change of the picture, rewrite the files with
// tools/update_golden.sh and look at every changed image before committing.
// A mismatch leaves <scene>-expected.png, -actual.png and -diff.png in
// golden-failures/ of the build folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/frame_counter.h"
#include "core/keys.h"
#include "core/random.h"
#include "game/daily.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "platform/pages.h"
#include "platform/sound.h"
#include "program/display.h"
#include "program/main_loop.h"
#include "program/pause.h"
#include "program/replay.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/target.h"
#include "render/text.h"
#include "saves/hall.h"
#include "screens/attract_screen.h"
#include "screens/controls_screen.h"
#include "screens/game_over_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/hall_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "screens/name_entry_screen.h"
#include "screens/options_choices.h"
#include "screens/options_screen.h"
#include "screens/penalty_screen.h"
#include "screens/practice_screen.h"
#include "tests/game_support.h"
#include "tests/golden.h"
#include "tests/png_image.h"
#include "tests/reference_projection.h"
#include "world/background.h"
#include "world/buildings.h"
#include "world/city_map.h"

namespace {

// ---- what each scene needs ----

// A city as CGameScreen::Enter makes it: the scenery turned, then the map.
void SeedCity(unsigned int seed, int round) {
  SeedRandom(seed);
  Round = round;
  RandomiseBackground();
  City.Setup(round);
}

struct Plot {
  CMap::Node* Node;
  float X, Z;  // world centre of its building
};

void CollectPlots(CMap::Node* node, float x1, float z1, float x2, float z2, std::vector<Plot>& out) {
  if (node->Children) {
    for (int q = 3; q >= 0; q--)
      CollectPlots(&node->Children[q], GetX1(q, x1, x2), GetY1(q, z1, z2), GetX2(q, x1, x2), GetY2(q, z1, z2),
                   out);
  } else if (node->Building) {
    out.push_back({node, 0.7f * (x1 + x2), 0.7f * (z1 + z2)});
  }
}

std::vector<Plot> Plots() {
  std::vector<Plot> plots;
  CollectPlots(City.Root, -128, -128, 128, 128, plots);
  return plots;
}

// Strikes the n buildings nearest the target (the target itself spared) with
// a straight drop through their centres, as a missile would.
void RubbleNearTarget(int n) {
  std::vector<Plot> plots = Plots();
  for (int k = 0; k < n; k++) {
    Plot* nearest = nullptr;
    float best = 1e9f;
    for (Plot& p : plots) {
      float d = std::hypot(p.X - City.TargetX, p.Z - City.TargetZ);
      if (p.Node->IsTarget || p.Node->Building == GetBuilding(BuildingRubble) || d >= best) continue;
      best = d;
      nearest = &p;
    }
    ASSERT_NE(nearest, nullptr);
    const float top[3] = {nearest->X, 300, nearest->Z}, below[3] = {nearest->X, -1, nearest->Z};
    ASSERT_EQ(City.GetHit(top, below), HitBuilding);
  }
}

void ExpectAllShapes() {
  bool seen[4] = {};
  for (const Plot& p : Plots())
    for (int s = 0; s < 4; s++) seen[s] = seen[s] || p.Node->Building == GetBuilding(s);
  EXPECT_TRUE(seen[BuildingBox] && seen[BuildingTower] && seen[BuildingSpire]) << "the city lacks a shape";
  EXPECT_TRUE(seen[BuildingRubble]) << "the city shows no rubble";
}

// ---- the scenes ----

void TitleAt(int frame) {
  HighRound = 12;
  CAttractScreen title;
  title.FrameCount = frame;
  title.Draw();
}

void FontSheet() {
  // Every glyph, placed centred, left and right, in each colour; lower case
  // and characters without a glyph only advance.
  const struct {
    int colour, placing;
    float x, y;
    const char* text;
  } rows[] = {
      {ColourWhite, TextCentre, 0, 5, " !\"#$%&'()*+,-./0123"},
      {ColourRed, TextLeft, -10, 2.5f, "456789:;<=>?@ABCDEFG"},
      {ColourGreen, TextRight, 10, 0, "HIJKLMNOPQRSTUVWXYZ"},
      {ColourBlue, TextCentre, 0, -2.5f, "quarvex [~] %d"},
  };
  for (const auto& r : rows) {
    SetColour(r.colour);
    alPushMatrix();
    alTranslatef(r.x, r.y, 14);
    WriteText(r.placing, r.text, 1234);
    alPopMatrix();
  }
}

void Controls() {
  CControlsScreen controls;
  controls.Draw();
}

void Banner(int round, int frame, int bonus) {
  Round = round;
  Bonus = bonus;
  CGameScreen game;  // its constructor starts a new game: set Round after it
  Round = round;
  game.FrameCount = frame;
  game.Draw();
}

void FlyOver(int frame) {
  SeedCity(7, 3);
  CLevelIntroScreen intro;
  intro.FrameCount = frame;
  intro.Draw();
}

void Aiming() {
  SeedCity(7, 3);
  BuildLaunchView();
  ClearKeys();
  CLaunchScreen aim;
  Keys.Down[KEY_DOWN] = 1;  // nose up 6 degrees
  for (int f = 0; f < 24; f++) aim.Update();
  Keys.Down[KEY_DOWN] = 0;
  Keys.Down[KEY_LEFT] = 1;  // 3 degrees to the left
  for (int f = 0; f < 12; f++) aim.Update();
  Keys.Down[KEY_LEFT] = 0;
  aim.Power = 0.5f;
  NumMissiles = 3;
  aim.Draw();
}

// With the assists, Space pressed as the fly-over ended by itself: the
// guard holds it back and says so.
void AimingPressHeldBack() {
  SeedCity(7, 3);
  BuildLaunchView();
  Teaching.Assists = true;
  ClearKeys();
  CLaunchScreen aim(true);
  PushPointer = 3;
  Keys.Down[KEY_SPACE] = 1;
  aim.Update();
  Keys.Down[KEY_SPACE] = 0;
  aim.Update();
  NumMissiles = 3;
  aim.Draw();
}

// A first start: the aim's lesson, the nose still level, and once raised.
void AimingLesson(int lesson) {
  SeedCity(7, 3);
  BuildLaunchView();
  Teaching.Lesson = lesson;
  ClearKeys();
  CLaunchScreen aim;
  NumMissiles = 3;
  aim.Draw();
}

void Flight() {
  SeedCity(7, 3);
  RubbleNearTarget(3);
  ExpectAllShapes();
  BuildLaunchView();
  memcpy(PlayerView, LaunchView, sizeof PlayerView);
  // Two thirds of the way in, 60 up, diving 25 degrees at the target.
  PlayerView[12] = City.TargetX + (PlayerView[12] - City.TargetX) * 0.35f;
  PlayerView[14] = City.TargetZ + (PlayerView[14] - City.TargetZ) * 0.35f;
  PlayerView[13] = 60.0f;
  alRotateMatrix(PlayerView, -25.0f, PlayerView[0], PlayerView[1], PlayerView[2]);
  NumMissiles = 2;
  CGuideScreen flight;
  flight.Draw();
}

void Penalty(int frame) {
  CPenaltyScreen penalty;
  penalty.FrameCount = frame;
  penalty.Draw();
}

void GameOver(int frame) {
  Round = 7;
  CGameOverScreen over;
  over.FrameCount = frame;
  over.Draw();
}

// The assists: the aim in numbers; then the view after a shot that fell
// short, flown through the real contents, with its dotted path, its burst
// and the readout, and the tick at its power on the gauge.
void AimingWithNumbers() {
  Teaching.Assists = true;
  Aiming();
}

// A shot from 20 degrees up with so many updates of charge, flown to its
// end; then the aiming view the miss handed over to, drawn.
void AimingAfterAShot(int chargeUpdates) {
  SeedCity(7, 3);
  BuildLaunchView();
  Teaching.Assists = true;
  NumMissiles = 99;
  ClearKeys();
  CLaunchScreen aim;
  PushPointer = 3;
  Keys.Down[KEY_DOWN] = 1;  // 20 degrees up
  for (int f = 0; f < 80; f++) aim.Update();
  Keys.Down[KEY_DOWN] = 0;
  Keys.Down[KEY_SPACE] = 1;
  for (int f = 0; f < chargeUpdates; f++) aim.Update();
  Keys.Down[KEY_SPACE] = 0;
  ASSERT_EQ(aim.Update(), ContentReplace);
  CContentBase* flight = ContentStack[3];
  flight->Enter();
  int action = ContentStay;
  for (int f = 0; f < 5000 && action == ContentStay; f++) {
    PushPointer = 3;
    action = flight->Update();
  }
  delete flight;
  ASSERT_EQ(action, ContentReplace) << "into the ground";
  ASSERT_TRUE(Teaching.LastShot.Known);
  CContentBase* next = ContentStack[3];  // the aiming view the miss handed over to
  NumMissiles = 2;
  next->Draw();
  delete next;
}

void AimingAfterAMiss() { AimingAfterAShot(18); }  // 27% of the charge: short by 96, on line
void AimingAfterALongMiss() { AimingAfterAShot(32); }  // 48%: long by 551, over the target, on line

void PracticeAiming() {
  Teaching.Practice = true;
  Aiming();
}

void PracticeRange() {
  HighRound = 12;
  CPracticeScreen range;
  range.City = 4;
  range.Draw();
}

void TitleWithTheHint() {
  Teaching.Hint = HintEarned;
  TitleAt(400);
}

void TitleWithAReplayAndTheHint() {
  TitleOffers.Replay = true;
  Teaching.Hint = HintEarned;
  TitleAt(400);
  TitleOffers.Replay = false;
}

// The hall of fame: its page between the title's cycles, with the third
// game chosen, and the name asked for a game that made it.
void FillHall() {
  LoadHall("");
  const char* names[] = {"ANNA", "BO", "CHRIS-7", "D.E", "EVA", "FINN", "GRETA", "HUGO", "IDA", "JONAS123"};
  for (int i = 0; i < HallSize; i++)
    PlaceInHall(Hall.Table, {names[i], 14 - i, (3 * i) % 5, 10 + 2 * i, 1797000000 + 86400LL * i, "", i == 1});
}

void HallPage() {
  FillHall();
  CHallScreen page;
  page.Chosen = 2;
  page.Draw();
  SetHallAside();
}

// Today's cities of 2026-12-16, whose try was FINN's game of that day.
time_t SixteenthOfDecember() { return 1797000000 + 86400 * 5 + 3600; }
void WithTodaysTry() {
  DailyClock.Now = SixteenthOfDecember;
  Daily.Today = {20261216, 1797000000 + 86400 * 5, 9, 0, 20, ""};
}

void HallPageWithTodaysTry() {
  WithTodaysTry();
  HallPage();
}

void TitleWithTodaysTry() {
  WithTodaysTry();
  TitleOffers.Replay = true;
  TitleAt(400);
  TitleOffers.Replay = false;
}

void TodaysBanner(bool counts) {
  Daily.Playing = true;
  Daily.Counts = counts;
  Banner(1, 30, 0);
}

void NameEntry() {
  FillHall();
  Hall.Entry = {"", 9, 2, 14, 1797000000, ""};
  Hall.LastName = "ANNA";
  CNameEntryScreen entry;
  entry.Draw();
  SetHallAside();
}

// The same, played on a PlayStation pad: the prompt names its button.
void NameEntryOnAPad() {
  InputSource.PadSpaceName = "Cross";
  NameEntry();
  InputSource = {};
}

// The options, on the pitch row, with a volume, the pitch and a window size chosen.
void OptionsScreen() {
  Choices = UsualChoices;
  Choices.Volume = 7;
  Choices.InvertPitch = true;
  DisplayChoice = {1, 4, 960, 720, -1};
  COptionsScreen options;
  options.Row = RowPitch;
  options.Draw();
  Choices = UsualChoices;
  DisplayChoice = {0, 0, 0, 0, -1};
}

// The overlays the main loop draws over a content's frame.
void PausedAiming() {
  Aiming();
  Pause.Paused = true;
  DrawPause();
  ResetPause();
}

void SoundOffOnTheTitle() {
  TitleAt(400);
  ResetPause();
  Keys.Down[KEY_M] = 1;
  PauseStep();
  Keys.Down[KEY_M] = 0;
  DrawPause();
  SetSoundMuted(false);
  ResetPause();
}

// A replay that departed: its message alone on the screen, as this
// version's and as another version's.
void ReplayDeparts(const char* version, int city) {
  Replays = ReplayState{};
  Replays.Played.GameVersion = version;
  SayReplayDeparts(city);
  DrawReplayMarks();
  Replays = ReplayState{};
}

struct Scene {
  const char* Name;
  int Width, Height;  // the page: the mode's size
  unsigned int Timer;  // GlobalTimer: the pulse row and the flashing
  std::function<void()> Draw;
  bool Whole = false;  // a page wider than 4:3 drawn whole, the view widened, not its 4:3 area
};

const Scene Scenes[] = {
    {"title-spin-in-45", 640, 480, 45, [] { TitleAt(45); }},
    {"title-spin-in-90", 640, 480, 90, [] { TitleAt(90); }},
    {"title-page-400", 640, 480, 400, [] { TitleAt(400); }},
    {"title-page-400-1024", 1024, 768, 400, [] { TitleAt(400); }},
    {"title-page-870", 640, 480, 870, [] { TitleAt(870); }},
    {"crawl-1400", 640, 480, 1400, [] { TitleAt(1400); }},
    {"crawl-3790", 640, 480, 3790, [] { TitleAt(3790); }},
    {"font", 640, 480, 127, FontSheet},
    {"controls", 640, 480, 60, Controls},
    {"controls-1024", 1024, 768, 60, Controls},
    {"controls-more", 640, 480, 60, [] {
       CControlsScreen controls;
       controls.Page = 1;
       controls.Draw();
     }},
    {"city-banner-0", 640, 480, 200, [] { Banner(1, 0, 0); }},
    {"city-banner-60-great-shot", 640, 480, 260, [] { Banner(2, 60, 1); }},
    {"city-banner-90", 640, 480, 290, [] { Banner(12, 90, 0); }},
    {"flyover-0", 640, 480, 300, [] { FlyOver(0); }},
    {"flyover-125", 640, 480, 425, [] { FlyOver(125); }},
    {"flyover-125-1024", 1024, 768, 425, [] { FlyOver(125); }},
    {"flyover-249", 640, 480, 551, [] { FlyOver(249); }},
    {"aiming", 640, 480, 4, Aiming},
    {"aiming-1024", 1024, 768, 4, Aiming},
    {"flight", 640, 480, 100, Flight},
    {"flight-1024", 1024, 768, 96, Flight},
    {"penalty-0", 640, 480, 700, [] { Penalty(0); }},
    {"penalty-49", 640, 480, 749, [] { Penalty(49); }},
    {"game-over-60", 640, 480, 900, [] { GameOver(60); }},
    {"game-over-press-space", 640, 480, 900, [] {  // a first game's, once tumbled a while
       Teaching.FirstGame = true;
       GameOver(GameOverPromptAfter);
     }},
    {"paused-aiming", 640, 480, 4, PausedAiming},
    {"sound-off-title", 640, 480, 400, SoundOffOnTheTitle},
    // Beyond the game's own frames: the practice range and the assists.
    {"aiming-assists-numbers", 640, 480, 4, AimingWithNumbers},
    {"aiming-assists-after-a-miss", 640, 480, 4, AimingAfterAMiss},
    {"aiming-assists-after-a-long-miss", 640, 480, 4, AimingAfterALongMiss},
    {"aiming-press-space-again", 640, 480, 4, AimingPressHeldBack},
    {"aiming-lesson-raise-the-nose", 640, 480, 4, [] { AimingLesson(LessonRaiseNose); }},
    {"aiming-lesson-charge", 640, 480, 4, [] { AimingLesson(LessonCharge); }},
    {"practice-aiming", 640, 480, 4, PracticeAiming},
    {"practice-range", 640, 480, 60, PracticeRange},
    {"title-page-400-hint", 640, 480, 400, TitleWithTheHint},
    {"title-page-400-replay-hint", 640, 480, 400, TitleWithAReplayAndTheHint},
    {"hall-of-fame", 640, 480, 400, HallPage},
    {"hall-of-fame-today", 640, 480, 400, HallPageWithTodaysTry},
    {"title-page-400-today", 640, 480, 400, TitleWithTodaysTry},
    {"city-banner-30-today", 640, 480, 230, [] { TodaysBanner(true); }},
    {"city-banner-30-today-again", 640, 480, 230, [] { TodaysBanner(false); }},
    {"hall-of-fame-name", 640, 480, 400, NameEntry},
    {"hall-of-fame-name-pad", 640, 480, 400, NameEntryOnAPad},
    {"options", 640, 480, 400, OptionsScreen},
    {"replay-departs", 640, 480, 400, [] { ReplayDeparts(QUARVEX_VERSION, 1); }},
    {"replay-departs-another-version", 640, 480, 400, [] { ReplayDeparts("0.9.0", 12); }},
    // Beyond 640 x 480 and 1024 x 768: the desktop full screen at 1920 x 1080 (the
    // picture 1440 x 1080 between black bars, lines 2 pixels wide) and a
    // window of 1280 x 960.
    {"desktop-1920-title-page-400", 1920, 1080, 400, [] { TitleAt(400); }},
    {"desktop-1920-aiming", 1920, 1080, 4, Aiming},
    {"desktop-1920-flight", 1920, 1080, 100, Flight},
    // Widescreen: the scene across the whole 16:9 page, the HUD and texts
    // where they are in the 4:3 picture above.
    {"desktop-1920-aiming-wide", 1920, 1080, 4, Aiming, true},
    {"desktop-1920-flight-wide", 1920, 1080, 100, Flight, true},
    {"desktop-1920-title-page-400-wide", 1920, 1080, 400, [] { TitleAt(400); }, true},
    // A 4K desktop: lines 4 pixels wide, and the HUD's top line whole.
    {"desktop-3840-aiming-wide", 3840, 2160, 4, Aiming, true},
    {"window-1280-flyover-125", 1280, 960, 425, [] { FlyOver(125); }},
};

// ---- drawing twice and comparing ----

struct ReferenceLine {
  float a[3], b[3];  // carried through the current matrix
  int colour;
};
std::vector<ReferenceLine> ReferenceLines;

void NoteReferenceLine(const float* a, const float* b) {
  ReferenceLine l;
  apply_matrix_f(CurrentMatrix, a[0], a[1], a[2], &l.a[0], &l.a[1], &l.a[2]);
  apply_matrix_f(CurrentMatrix, b[0], b[1], b[2], &l.b[0], &l.b[1], &l.b[2]);
  l.colour = CurrentColour;
  ReferenceLines.push_back(l);
}

class GoldenFrames : public GameTest, public testing::WithParamInterface<Scene> {
 protected:
  BITMAP* Reference = nullptr;
  BITMAP* PagePicture = nullptr;       // the picture areas, when a page is not 4:3
  BITMAP* ReferencePicture = nullptr;
  void TearDown() override {
    Line3fProbe.Observer = nullptr;
    for (BITMAP** b : {&PagePicture, &ReferencePicture, &Reference}) {
      if (*b) destroy_bitmap(*b);
      *b = nullptr;
    }
    GameTest::TearDown();
  }
  // Where drawing goes on a page: all of it, or its centred 4:3 area.
  BITMAP* Picture(BITMAP* page, BITMAP*& area, bool whole) {
    if (whole) return page;
    int x, y, w, h;
    PictureArea(page->w, page->h, x, y, w, h);
    if (w == page->w && h == page->h) return page;
    area = create_sub_bitmap(page, x, y, w, h);
    return area;
  }

  // The scene as the game draws it, and the same lines through the plain form.
  void DrawScene(const Scene& scene) {
    UsePage(scene.Width, scene.Height);
    SetRenderTarget(Picture(Page, PagePicture, scene.Whole));
    if (Reference) destroy_bitmap(Reference);
    Reference = create_bitmap_ex(8, scene.Width, scene.Height);
    clear_bitmap(Reference);
    delete City.Root;
    City.Root = nullptr;
    BackgroundRotation = 0;
    Round = 0;
    Bonus = 0;
    NumMissiles = 0;
    HighRound = 1;
    Teaching = TeachingState{};
    Daily = DailyState{};
    DailyClock = SystemDailyClock;
    ClearKeys();
    GlobalTimer = scene.Timer;
    SetColour(ColourWhite);

    ReferenceLines.clear();
    Line3fProbe.Observer = NoteReferenceLine;
    scene.Draw();
    Line3fProbe.Observer = nullptr;
    ASSERT_EQ(CurrentMatrix, &MatrixStack[0]) << scene.Name << " left the matrix stack changed";

    BITMAP* page = CurrentScreen;
    SetRenderTarget(Picture(Reference, ReferencePicture, scene.Whole));
    int colour = CurrentColour;
    alPushMatrix();
    alLoadIdentity();
    for (const ReferenceLine& l : ReferenceLines) {
      SetColour(l.colour);
      Line3fReference(l.a[0], l.a[1], l.a[2], l.b[0], l.b[1], l.b[2]);
    }
    alPopMatrix();
    SetColour(colour);
    SetRenderTarget(page);
  }
};

// One test per scene, so that one scene's failure hides no other.
TEST_P(GoldenFrames, AsThePlayerSeesIt) {
  const Scene& scene = GetParam();
  DrawScene(scene);
  if (HasFatalFailure()) return;
  IndexedImage actual = ImageOfPage(Page);
  IndexedImage plain = ImageOfPage(Reference);
  EXPECT_TRUE(actual.Pixels == plain.Pixels) << scene.Name << ": the game's drawing differs from the plain form";
  EXPECT_GT(Lit(), 50) << scene.Name << " is nearly black";

  if (!CheckGolden(scene.Name, actual)) GTEST_SKIP() << "REWROTE " << GoldenPath(scene.Name) << ": look at it";
}

// The side view as pictures: after a long miss along the line of fire the
// path passes over the target's outline and strikes beyond it; after a
// short one it strikes before it and nothing of it is over the outline.
class SideViewPicture : public GoldenFrames {};

TEST_F(SideViewPicture, WhereTheShotWentAlongTheLineOfFire) {
  const struct {
    const char* what;
    void (*draw)();
    bool over;
  } cases[] = {{"short by 96", AimingAfterAMiss, false}, {"long by 551", AimingAfterALongMiss, true}};
  for (const auto& c : cases) {
    DrawScene({c.what, 640, 480, 4, c.draw});
    const IndexedImage p = ImageOfPage(Page);
    auto colour = [&p](int x, int y) { return p.Pixels[static_cast<size_t>(y * p.Width + x)] & 0xC0; };
    const int x0 = 0, x1 = 210, y0 = 30, y1 = 135;  // the panel, top left, below the missiles
    int ground = -1, most = 0;
    for (int y = y0; y <= y1; y++) {
      int green = 0;
      for (int x = x0; x <= x1; x++) green += colour(x, y) == ColourGreen;
      if (green > most) most = green, ground = y;
    }
    ASSERT_GT(most, 100) << c.what << ": the ground line";
    // The outline's two sides: columns red in more than 8 rows.
    int near = -1, far = -1, top = y1;
    for (int x = x0; x <= x1; x++) {
      int red = 0, first = -1;
      for (int y = y0; y < ground; y++)
        if (colour(x, y) == ColourRed) {
          red++;
          if (first < 0) first = y;
        }
      if (red > 8) {
        if (near < 0) near = x;
        far = x;
        top = std::min(top, first);
      }
    }
    ASSERT_GT(far, near + 1) << c.what << ": the target's outline";
    int over = 0;
    for (int x = near + 2; x < far - 1; x++)
      for (int y = y0; y < top - 1; y++) over += colour(x, y) == ColourGreen;
    EXPECT_EQ(over > 0, c.over) << c.what << ": the path over the outline (" << over << " pixels)";
    // Where it struck: the red cross on the ground, outside the outline.
    long sum = 0, count = 0;
    for (int y = ground - 8; y <= std::min(ground + 8, y1); y++)
      for (int x = x0; x <= x1; x++)
        if (colour(x, y) == ColourRed && (x < near - 1 || x > far + 1)) sum += x, count++;
    ASSERT_GT(count, 0) << c.what << ": the impact";
    const long at = sum / count;
    EXPECT_EQ(at > far, c.over) << c.what << ": struck at column " << at << ", the outline " << near << " to " << far;
  }
}

std::string SceneName(const testing::TestParamInfo<Scene>& info) {
  std::string name = info.param.Name;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenFrames, testing::ValuesIn(Scenes), SceneName);

}  // namespace
