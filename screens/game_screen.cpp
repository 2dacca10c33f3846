/*
 * Carries a game from city to city through shared globals. The constructor resets them, Enter sets
 * up the next city, and Update pushes the intro. When the content above pops, the stack calls
 * Enter again, and so the next city begins.
 */
#include "screens/game_screen.h"

#include "game/daily.h"
#include "game/events.h"
#include "game/game_log.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "screens/content_stack.h"
#include "screens/level_intro_screen.h"
#include "world/background.h"
#include "world/city_map.h"

CGameScreen::CGameScreen() : CGameScreen(0) {}

CGameScreen::CGameScreen(int practiceCity) : FrameCount(0) {
  // Enter adds one before setting up the city, so practice city 5 is stored as 4 here.
  Round = practiceCity > 0 ? practiceCity - 1 : 0;
  NumMissiles = 0;
  Score = GameScoreState{};
  GamesInProgress++;
  Teaching.Practice = practiceCity > 0;
  ForgetLastShot();
  Teaching.SetPowerSteps = 0;  // each game sets its own, as its replay will
  if (!GameKind.Replayed) Teaching.FirstGame = Teaching.Lesson != 0 && practiceCity == 0;  // a replay's says so
  ForgetCityChecksums();
}

CGameScreen::~CGameScreen() {
  GamesInProgress--;
  NoteGameLeft();
}

void CGameScreen::Enter() {
  RandomiseBackground();
  FrameCount = 0;
  Round++;
  // Round must already be raised, as the award depends on it; missiles left over are kept.
  NumMissiles += MissileAward(Round);
  City.Setup(Round);
  ReportEvent(EventCityBegun);
}

void CGameScreen::Exit() {
  // Also runs when Escape unwinds the game, possibly twice; repeating it is harmless.
  RaiseRecord();
}

int CGameScreen::Update() {
  FrameCount++;
  // Equality makes the push happen once per city, since Enter sets the count back to 0.
  if (FrameCount == 100) {
    PushContent(new CLevelIntroScreen());
    return ContentPush;
  }
  return ContentStay;
}

void CGameScreen::Draw() {
  SetColour(ColourWhite);
  alPushMatrix();
  // The depth shrinks from 27 towards 0; frame 50 gives 13.5.
  alTranslatef(0, 0, (static_cast<float>(FrameCount) / -100.0f) * 27.0f + 27.0f);
  WriteText(TextCentre, "City %d", Round);
  if (Daily.Playing || Daily.Watched) {  // under the city's name, and as far away
    SetColour(ColourGreen);
    alTranslatef(0, -1.5f, 0);
    if (Daily.Watched)
      WriteText(TextCentre, "The cities of %s", DayText(Daily.Watched).c_str());
    else
      WriteText(TextCentre, Daily.Counts ? "Today's cities" : "Today's cities, not counted");
  }
  alPopMatrix();
  if (Bonus) {
    SetColour(ColourGreen);
    alPushMatrix();
    alTranslatef(0, -14, 20);
    WriteText(TextCentre, "Great shot!!");
    alPopMatrix();
  }
}
