// The attract cycle: F 0..150 spin-in, 151..870 title page (the bounce sound
// at 870), 871..3790 instructions, restart at 3791. Keys are read by level.
#include "screens/attract_screen.h"

#include <allegro.h>

#include "core/keys.h"
#include "game/daily.h"
#include "game/events.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "saves/hall.h"
#include "screens/content_stack.h"
#include "screens/controls_screen.h"
#include "screens/game_screen.h"
#include "screens/hall_screen.h"
#include "screens/options_screen.h"
#include "screens/practice_screen.h"

const char* InstructionText[] = {
    "Faced with states he", "suspects of developing", "nuclear weapons, the",
    "leader has decided to", "launch a pre-emptive", "strike on key buildings",
    "in their command", "structure using the", "latest in mini-nukes.", "",
    "A missile launcher has", "been deployed to the", "outskirts of every major",
    "enemy city.", "", "OICW, a great war", "hero, must aim and", "guide the leader's",
    "missiles towards their", "strategically chosen", "targets.", "", "For each mission",
    "successfully completed", "you will be rewarded", "with more missiles for",
    "use on the next target.", "You will gain a further", "missile if you are able",
    "to hit your target without", "altering the path of", "the missile during flight.", "",
    "You will be penalised", "for every wrong building", "hit as this time the",
    "leader needs an", "ideologically clean", "victory.", nullptr};

TitleOffersState TitleOffers;

static const int BounceFrame = 870;
static const int SpinInFrames = 150;

int CountCrawlLength(const char* const* lines) {
  int n = 0;
  while (lines[n]) n++;
  return (n + 10) + ((n + 10) >> 1);
}

// Eight lines outlining a cross-shaped ribbon on the plane x = 1, as mapped by
// the current matrix, both faces of each line being the given face.
static void AddBow(int face) {
  const float w = 0.2f;
  co3dAddLine(face, face, 1, -1, w, 1, -w, w);
  co3dAddLine(face, face, 1, w, w, 1, 1, w);
  co3dAddLine(face, face, 1, -1, -w, 1, -w, -w);
  co3dAddLine(face, face, 1, w, -w, 1, 1, -w);
  co3dAddLine(face, face, 1, w, -1, 1, w, -w);
  co3dAddLine(face, face, 1, w, w, 1, w, 1);
  co3dAddLine(face, face, 1, -w, -1, 1, -w, -w);
  co3dAddLine(face, face, 1, -w, w, 1, -w, 1);
}

// One cube edge as two segments leaving out the stretch -0.2..0.2 where the
// ribbon crosses it. axis is the coordinate that runs along the edge.
static void AddEdge(int f1, int f2, int axis, float u, float v) {
  const float spans[2][2] = {{-1.0f, -0.2f}, {0.2f, 1.0f}};
  for (const auto& span : spans) {
    float a[3], b[3];
    int other1 = axis == 0 ? 1 : 0;
    int other2 = axis == 2 ? 1 : 2;
    a[axis] = span[0];
    b[axis] = span[1];
    a[other1] = b[other1] = u;
    a[other2] = b[other2] = v;
    co3dAddLine(f1, f2, a[0], a[1], a[2], b[0], b[1], b[2]);
  }
}

static Object3d* BuildEmblem() {
  Object3d* cube = CreateObject3d(6, 79);
  alPushMatrix();
  alLoadIdentity();
  co3dAddCubeFaces();

  // The ribbon, placed on each face by turning the plane x = 1 onto it.
  SetColour(ColourGreen);
  alPushMatrix();
  AddBow(0);
  alRotatef(90, 0, 1, 0);
  AddBow(4);
  alRotatef(90, 0, 1, 0);
  AddBow(1);
  alRotatef(90, 0, 1, 0);
  AddBow(5);
  alRotatef(90, 0, 0, 1);
  AddBow(3);
  alRotatef(180, 0, 0, 1);
  AddBow(2);
  alPopMatrix();

  // The bow on top: two loops in the plane z = 0.
  co3dAddLine(2, 2, 0, 1, 0, 0.4f, 1.35f, 0);
  co3dAddLine(2, 2, 0.4f, 1.35f, 0, 0.6f, 1.15f, 0);
  co3dAddLine(2, 2, 0.6f, 1.15f, 0, 0, 1, 0);
  co3dAddLine(2, 2, 0, 1, 0, 0.05f, 1.5f, 0);
  co3dAddLine(2, 2, 0.05f, 1.5f, 0, -0.25f, 1.5f, 0);
  co3dAddLine(2, 2, -0.25f, 1.5f, 0, -0.3f, 1.1f, 0);
  co3dAddLine(2, 2, -0.3f, 1.1f, 0, 0, 1, 0);

  // The twelve edges, broken where the ribbon crosses them.
  SetColour(ColourBlue);
  AddEdge(0, 2, 2, 1, 1);    // x = 1, y = 1, along z
  AddEdge(0, 3, 2, 1, -1);   // x = 1, y = -1
  AddEdge(0, 4, 1, 1, 1);    // x = 1, z = 1, along y
  AddEdge(0, 5, 1, 1, -1);   // x = 1, z = -1
  AddEdge(1, 2, 2, -1, 1);
  AddEdge(1, 3, 2, -1, -1);
  AddEdge(1, 4, 1, -1, 1);
  AddEdge(1, 5, 1, -1, -1);
  AddEdge(2, 4, 0, 1, 1);    // y = 1, z = 1, along x
  AddEdge(2, 5, 0, 1, -1);
  AddEdge(3, 4, 0, -1, 1);
  AddEdge(3, 5, 0, -1, -1);
  alPopMatrix();
  return cube;
}

CAttractScreen::CAttractScreen() : CAttractScreen(InstructionText) {}

CAttractScreen::CAttractScreen(const char* const* instructions)
    : FrameCount(0), CrawlLength(CountCrawlLength(instructions)), Emblem(BuildEmblem()),
      Instructions(instructions) {
  SeeKeys(Edges);
}

CAttractScreen::~CAttractScreen() { FreeObject3d(Emblem); }

void CAttractScreen::Enter() {
  ReportEvent(EventTitleBegun);
  FrameCount = 0;
  SeeKeys(Edges);
}

int CAttractScreen::Update() {
  FrameCount++;
  if (FrameCount == BounceFrame) ReportEvent(EventTitleLanded);
  if (static_cast<float>(FrameCount - BounceFrame) / 40.0f > static_cast<float>(CrawlLength)) {
    // The hall of fame's page between two cycles; coming back, Enter starts
    // the next one as the restart would.
    if (!Hall.Table.empty() && !KeyDown(KEY_SPACE) && !KeyDown(KEY_K)) {
      PushContent(new CHallScreen());
      return ContentPush;
    }
    ReportEvent(EventTitleBegun);
    FrameCount = 0;
  }
  if (KeyDown(KEY_SPACE)) {
    ReportEvent(EventQuiet);
    Bonus = 0;
    PushContent(new CGameScreen());
    return ContentPush;
  }
  if (KeyDown(KEY_K)) {
    ReportEvent(EventQuiet);
    PushContent(new CControlsScreen());
    return ContentPush;
  }
  if (KeyDown(KEY_O)) {
    ReportEvent(EventQuiet);
    PushContent(new COptionsScreen());
    return ContentPush;
  }
  const bool tPressed = KeyPressed(Edges, KEY_T), aPressed = KeyPressed(Edges, KEY_A);
  const bool dPressed = KeyPressed(Edges, KEY_D);
  SeeKeys(Edges);
  if (dPressed) {  // today's cities: a game like Space's, on the day's sequence
    ReportEvent(EventQuiet);
    Bonus = 0;
    BeginDailyGame();
    PushContent(new CGameScreen());
    return ContentPush;
  }
  if (Teaching.NoticeLeft > 0) Teaching.NoticeLeft--;
  if (aPressed) {
    Teaching.Assists = !Teaching.Assists;
    Teaching.NoticeLeft = AssistNoticeFrames;
  }
  if (tPressed) {
    ReportEvent(EventQuiet);
    Teaching.Hint = HintDone;
    Teaching.NoticeLeft = 0;
    PushContent(new CPracticeScreen());
    return ContentPush;
  }
  return ContentStay;
}

// Above the corner where the sound's notice shows, so both can show at once.
static void DrawAssistsNotice() {
  if (Teaching.NoticeLeft <= 0) return;
  int colour = CurrentColour, requested = RequestedColour;
  SetColour(ColourGreen);
  alPushMatrix();
  alTranslatef(19.5f, -12.5f, 20);
  WriteText(TextRight, Teaching.Assists ? "Assists on" : "Assists off");
  alPopMatrix();
  SetColour(colour);  // the colour state carries over between frames: leave it as found
  SetColour(requested);
}

void CAttractScreen::Draw() {
  DrawAssistsNotice();
  const int f = FrameCount;
  if (f <= SpinInFrames) {
    SetColour(ColourWhite);
    alPushMatrix();
    alTranslatef(0.0f, static_cast<float>(f - 150) / 15.0f, 10.0f);
    alRotatef(static_cast<float>(150 - f), 0, 1, 0);
    WriteText(TextCentre, "Quarvex!");
    alPopMatrix();
    return;
  }
  if (f <= BounceFrame) {
    SetColour(ColourWhite);
    alPushMatrix();
    alTranslatef(0, 0, 10);
    alRotatef(static_cast<float>(f - 150), 1, 0, 0);
    WriteText(TextCentre, "Quarvex!");
    alPopMatrix();

    alPushMatrix();
    SetColour(ColourBlue);
    alTranslatef(0, 11.5f, 20);
    WriteText(TextCentre, "Highest city reached: %d", HighRound);
    SetColour(ColourWhite);
    alTranslatef(0, -1.5f, 0);
    WriteText(TextCentre, "Press space to start");
    SetColour(ColourRed);
    alTranslatef(0, -1.5f, 0);
    WriteText(TextCentre, "Press K to see controls");
    float below = 0;  // the lines beyond the game's own, each under the last
    if (TitleOffers.Replay) {
      SetColour(ColourWhite);
      alTranslatef(0, -1.5f, 0);
      below += 1.5f;
      WriteText(TextCentre, "Press R to watch the last game");
    }
    if (Teaching.Hint == HintEarned) {  // after a first game that ended early: what each one is, in full
      SetColour(ColourGreen);
      alTranslatef(0, -1.5f, 0);
      below += 1.5f;
      WriteText(TextCentre, "T  Practice range: unlimited missiles");
      alTranslatef(0, -1.5f, 0);
      below += 1.5f;
      WriteText(TextCentre, "A  Assists: see where each shot went");
    }
    // Once there is a game behind the player, today's cities, and once
    // played, how far today's try went.
    if (TitleOffers.Replay || Teaching.Hint == HintEarned || TodayPlayed()) {
      SetColour(ColourGreen);
      alTranslatef(0, -1.5f, 0);
      below += 1.5f;
      WriteText(TextCentre, "D  Today's cities");
      if (TodayPlayed()) {
        SetColour(ColourBlue);
        alTranslatef(0, -1.5f, 0);
        below += 1.5f;
        WriteText(TextCentre, "Today: city %d, %d great shot%s", Daily.Today.City, Daily.Today.GreatShots,
                  Daily.Today.GreatShots == 1 ? "" : "s");
      }
    }
    alTranslatef(0, below, 0);
    SetColour(ColourWhite);
    alTranslatef(0, -13.5f, 10);
    WriteText(TextCentre, "By Pelmorrow");
    alTranslatef(0, 0, -20);
    alRotatef(static_cast<float>(f), 0, 1, 0);
    DrawObject3d(Emblem);
    alPopMatrix();
    return;
  }

  SetColour(ColourRed);
  alPushMatrix();
  alTranslatef(0, 7, 10);
  WriteText(TextCentre, "Game Instructions");
  alPopMatrix();

  SetColour(ColourWhite);
  alPushMatrix();
  alTranslatef(0, -7, 10);
  alRotatef(-50, 1, 0, 0);  // the plane leans away from the viewer
  float a = static_cast<float>(f - BounceFrame) / 40.0f;
  alTranslatef(0, a, 0);
  float offset = a;
  for (int i = 0; Instructions[i]; i++) {
    if (!(offset > -1.5f)) break;
    WriteText(TextCentre, "%s", Instructions[i]);
    alTranslatef(0, -1.5f, 0);
    offset -= 1.5f;
  }
  alPopMatrix();
}
