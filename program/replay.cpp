#include "program/replay.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/frame_counter.h"
#include "core/keys.h"
#include "game/daily.h"
#include "game/game_log.h"
#include "game/game_state.h"
#include "game/teaching.h"
#include "platform/sound.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "saves/hall.h"
#include "screens/attract_screen.h"
#include "screens/content_stack.h"
#include "screens/game_screen.h"
#include "screens/name_entry_screen.h"

#ifndef QUARVEX_VERSION
#define QUARVEX_VERSION "unknown"
#endif

ReplayState Replays;

namespace {

// The keys an update of the game reads, in the order of the timeline's bits.
const int RecordedKeys[ReplayKeyBits] = {KEY_LEFT, KEY_RIGHT, KEY_UP,   KEY_DOWN, KEY_SPACE,
                                         KEY_ESC,  KEY_PGUP,  KEY_PGDN, KEY_F};

uint16_t KeysNow() {
  uint16_t bits = 0;
  for (int b = 0; b < ReplayKeyBits; b++)
    if (KeyDown(RecordedKeys[b])) bits |= static_cast<uint16_t>(1 << b);
  return bits;
}

bool AnyKeyDown() {
  for (int k = 1; k < KeyCount; k++)
    if (Keys.Down[k]) return true;
  return false;
}

// A key a screen would take: not one the loop takes everywhere for itself
// (a screenshot, the display's keys, the sound, the pause), so that a
// picture of the verdict, say, does not end it.
bool ScreenKeyDown() {
  static const int LoopKeys[] = {KEY_F1, KEY_F12, KEY_F2, KEY_F3, KEY_F11, KEY_ENTER, KEY_M, KEY_P, KEY_PAUSE};
  for (int k = 1; k < KeyCount; k++) {
    if (!Keys.Down[k]) continue;
    bool loops = false;
    for (int l : LoopKeys) loops = loops || l == k;
    if (!loops) return true;
  }
  return false;
}

bool PlayFromTitle(const ReplayData& replay, int& action, bool demo) {
  StartPlayback(replay);
  Replays.Demo = demo;
  action = ContentPush;
  return true;
}

// On the title: a game that made the hall of fame asks for its name; then
// the replay the hall's page chose, R's last game, or, once a minute has
// passed with no key and the hall's page has shown in it, the best game as
// a demo: the title's cycle, the table, then the demo, as arcades do.
bool TitleBeforeUpdate(int& action, bool rPressed) {
  ReplayState& r = Replays;
  if (Hall.Pending && !r.Recording) {
    PushContent(new CNameEntryScreen());
    action = ContentPush;
    return true;
  }
  ReplayData replay;
  std::string why;
  if (Hall.Watch >= 0) {
    const int chosen = Hall.Watch;
    Hall.Watch = -1;
    if (chosen < static_cast<int>(Hall.Table.size()) && LoadReplayNamed(Hall.Table[chosen].Replay, replay, &why))
      return PlayFromTitle(replay, action, false);
    fprintf(stderr, "quarvex: that game's replay cannot be played: %s\n", why.c_str());
  }
  if (rPressed) {
    if (LoadLastReplay(replay, &why)) return PlayFromTitle(replay, action, false);
    if (!why.empty()) fprintf(stderr, "quarvex: no replay to play: %s\n", why.c_str());
  }
  if (r.IdleFrames >= DemoAfterFrames && Hall.PageShown) {
    r.IdleFrames = 0;
    for (const HallEntry& e : Hall.Table)  // the best game whose replay is still there
      if (!e.Replay.empty() && LoadReplayNamed(e.Replay, replay, nullptr)) return PlayFromTitle(replay, action, true);
  }
  return false;
}

// The city in which the recording's marks and the game played part: the
// cities begun before the mark that differs, and that one if it begins one.
int CityOfMark(const std::vector<ReplayMark>& want, size_t at, uint8_t kind) {
  int city = 0;
  for (size_t i = 0; i < at && i < want.size(); i++) city += want[i].Kind == MarkCityStart;
  if ((at < want.size() ? want[at].Kind : kind) == MarkCityStart) city++;
  return city > 0 ? city : 1;
}

void Depart(int city) {
  if (Replays.DepartedCity == 0) Replays.DepartedCity = city;
}

// The marks made since the last look, after `updates` updates of the
// timeline: taken down while recording, held to the recording's while
// playing. A replay of the first format has no marks; its cities are
// checked as each one ends instead.
void TakeMarks(uint32_t updates) {
  ReplayState& r = Replays;
  const std::vector<ReplayMark>& want = r.Played.Marks;
  const bool checking = r.Playing && r.Played.FormatVersion != ReplayFirstFormatVersion;
  while (r.MarksTaken < GameMarks.size()) {
    const GameMark& m = GameMarks[r.MarksTaken++];
    if (r.Recording) r.Recorded.Marks.push_back({updates, m.Kind, m.Check});
    if (checking && r.DepartedCity == 0) {
      const bool same = r.NextMark < want.size() && want[r.NextMark].Update == updates &&
                        want[r.NextMark].Kind == m.Kind && want[r.NextMark].Check == m.Check;
      if (same) r.NextMark++;
      else Depart(CityOfMark(want, r.NextMark, m.Kind));
    }
    if (r.Playing && !checking && m.Kind == MarkCityStart) {
      // A city begun: the one before it is over, and its checksum final.
      const size_t ended = CityChecksums.size() - 1;
      for (size_t c = 0; c < ended; c++)
        if (c >= r.Played.Checksums.size() || r.Played.Checksums[c] != CityChecksums[c]) {
          Depart(static_cast<int>(c) + 1);
          break;
        }
    }
  }
  // A mark the recording had made by now that playing has not.
  if (checking && r.NextMark < want.size() && want[r.NextMark].Update < updates)
    Depart(CityOfMark(want, r.NextMark, want[r.NextMark].Kind));
}

void EndPlayback() {
  ReplayState& r = Replays;
  const bool viewerLeft = r.ViewerLeft;
  if (GameInProgress()) {  // a game that ended by a quit, or the viewer's Escape, or departed
    PushPointer = ContentPointer + 1;
    UnwindContentStack();
    ApplyContentAction(ContentPop);
  }
  r.Playing = false;
  r.Demo = false;
  r.IdleFrames = 0;
  GameKind.Replayed = false;
  r.Verdict.clear();
  if (r.DepartedCity > 0) {
    SayReplayDeparts(r.DepartedCity);
  } else {
    // Where it departs: the first city whose checksum differs, or the first
    // that one of them did not reach.
    const std::vector<uint32_t>& want = r.Played.Checksums;
    size_t city = 0;
    while (city < want.size() && city < CityChecksums.size() && want[city] == CityChecksums[city]) city++;
    const bool whole = !viewerLeft && city == want.size() && city == CityChecksums.size();
    // Left by the viewer: the city under way is not over, so only the ones
    // before it can be judged.
    const bool sofar = viewerLeft && city + 1 >= std::min(want.size(), CityChecksums.size());
    if (!whole && !sofar) SayReplayDeparts(static_cast<int>(city) + 1);
  }
  // The live game's sequence goes on where it was, as if nothing had been played.
  Randomness = r.LiveRandom;
  Teaching.Assists = r.LiveAssists;
  Daily.Watched = 0;
}

}  // namespace

void SayReplayDeparts(int city) {
  ReplayState& r = Replays;
  const std::string where = "departs in city " + std::to_string(city);
  if (r.Played.GameVersion != QUARVEX_VERSION) {
    r.Verdict = "This replay was recorded by another version of Quarvex, and " + where + ".";
    r.VerdictBreak = r.Verdict.find(" of Quarvex") + 1;
  } else {  // the same game made it: something in it, or in the game, has changed
    r.Verdict = "This replay " + where + ": it is damaged, or was recorded by a changed game.";
    r.VerdictBreak = r.Verdict.find(" it is damaged") + 1;
  }
  fprintf(stderr, "quarvex: %s\n", r.Verdict.c_str());
  r.VerdictLeft = VerdictFrames;
}


void ResetReplays(const char* folder) {
  Replays = ReplayState{};
  ReplayFolder = ReplayFolderState{folder, ""};
  TitleOffers.Replay = !ReplaysInFolder().empty();
}

bool ReplayPlaying() { return Replays.Playing; }

int ReplayUpdatesPerFrame(bool viewerFast) { return Replays.Playing && viewerFast ? 4 : 1; }

void ReplayNoteResume() { Replays.ResumePending = true; }

void StartPlayback(const ReplayData& replay) {
  ReplayState& r = Replays;
  r.Played = replay;
  r.Next = 0;
  r.Playing = true;
  r.ViewerLeft = false;
  r.MarksTaken = 0;
  r.NextMark = 0;
  r.DepartedCity = 0;
  r.LiveRandom = Randomness;
  r.LiveAssists = Teaching.Assists;
  GameKind.Replayed = true;
  // As the title's Space began it: the same sequence, frame count and assists.
  Randomness = replay.Start;
  GlobalTimer = replay.Timer;
  Teaching.Assists = replay.Assists;
  Teaching.FirstGame = replay.FirstGame;
  Daily.Watched = replay.Day;
  HaltSound();
  Bonus = 0;
  PushContent(new CGameScreen());
}

bool ReplayBeforeUpdate(int& action, bool paused) {
  ReplayState& r = Replays;
  const bool rPressed = KeyPressed(r.Viewer, KEY_R), escPressed = KeyPressed(r.Viewer, KEY_ESC);
  SeeKeys(r.Viewer);
  if (r.Playing && r.Demo && AnyKeyDown()) {  // any key or button ends a demo, and starts nothing
    r.ViewerLeft = true;
    r.HoldTitle = true;
    action = ContentStay;
    return true;
  }
  if (r.Playing && escPressed) {  // the viewer leaves, paused or not; the main loop's Escape takes the game away
    r.ViewerLeft = true;
    action = ContentStay;
    return true;
  }
  if (paused) return true;  // no update, nothing recorded or played
  if (!r.Playing && r.VerdictLeft > 0) {  // the verdict's own screen: a key ends it early
    const bool keys = ScreenKeyDown();
    r.VerdictLeft = keys ? 0 : r.VerdictLeft - 1;
    r.HoldTitle = r.HoldTitle || keys;
    return true;
  }
  if (!r.Playing && r.HoldTitle) {
    r.IdleFrames = 0;
    r.HoldTitle = AnyKeyDown();
    if (r.HoldTitle) {  // no Update: the key that ended a demo or a verdict starts nothing
      Hall.PageShown = false;
      return true;
    }
  }
  if (r.Playing) TakeMarks(static_cast<uint32_t>(r.Next));  // made between updates, as a game is pushed
  if (r.Recording) TakeMarks(static_cast<uint32_t>(r.Recorded.Timeline.size()));
  if (r.Playing && r.DepartedCity > 0) {  // not one update more of a game that went another way
    action = ContentStay;
    return true;
  }
  if (r.Playing) {
    const uint16_t keys = r.Next < r.Played.Timeline.size() ? r.Played.Timeline[r.Next] : 0;
    r.Next++;
    for (int b = 0; b < ReplayKeyBits; b++) Keys.Down[RecordedKeys[b]] = (keys >> b) & 1;
    if (keys & ReplayResumed) ActiveContent()->Resume();
    return false;
  }
  if (r.Recording) {
    r.Recorded.Timeline.push_back(static_cast<uint16_t>(KeysNow() | (r.ResumePending ? ReplayResumed : 0)));
    r.ResumePending = false;
    return false;
  }
  if (GameInProgress()) {
    r.IdleFrames = 0;
    return false;
  }
  // Idle on the title and the hall's page alike; any key starts it again.
  const bool keys = AnyKeyDown();
  r.IdleFrames = keys ? 0 : r.IdleFrames + 1;
  if (keys) Hall.PageShown = false;
  if (ContentPointer != 0) return false;
  return TitleBeforeUpdate(action, rPressed);
}

bool ReplayAfterUpdate(bool wasInGame, const RandomState& before, unsigned int timerBefore) {
  ReplayState& r = Replays;
  if (r.Playing) {
    TakeMarks(static_cast<uint32_t>(r.Next));
    if (!GameInProgress() || r.Next >= r.Played.Timeline.size() || r.ViewerLeft || r.DepartedCity > 0) {
      EndPlayback();
      return true;
    }
    return false;
  }
  if (!wasInGame && GameInProgress() && !Teaching.Practice) {
    r.Recording = true;
    r.ResumePending = false;
    r.Recorded = ReplayData{};
    r.Recorded.GameVersion = QUARVEX_VERSION;
    r.Recorded.Date = static_cast<int64_t>(time(nullptr));
    r.Recorded.Start = before;
    if (Daily.Playing) {  // the day's sequence, which the title's D set in that update
      r.Recorded.Day = Daily.Day;
      r.Recorded.Date = Daily.Began;
      r.Recorded.Start = DailyRandom(Daily.Day);
    }
    r.Recorded.FormatVersion = ReplayVersionFor(r.Recorded);
    r.Recorded.Timer = timerBefore;
    r.Recorded.Assists = Teaching.Assists;
    r.Recorded.FirstGame = Teaching.FirstGame;
    r.MarksTaken = 0;
    TakeMarks(0);  // the first city, begun by the Space that started the game
    return false;
  }
  if (r.Recording) TakeMarks(static_cast<uint32_t>(r.Recorded.Timeline.size()));
  if (r.Recording && !GameInProgress()) FinishRecording();
  return false;
}

void FinishRecording() {
  ReplayState& r = Replays;
  if (!r.Recording) return;
  r.Recording = false;
  r.Recorded.CityReached = Round;
  r.Recorded.Checksums = CityChecksums;
  const bool retry = DailyRetry();  // a day's cities after the day's try: played and kept, not ranked
  r.Recorded.DailyRetry = retry;
  std::string why, name;
  if (SaveReplay(r.Recorded, &why, &name)) {
    TitleOffers.Replay = true;
  } else {
    fprintf(stderr, "quarvex: the game's replay was not saved: %s\n", why.c_str());
    name.clear();
  }
  // A game in which no missile left the launcher is no game to rank.
  if (Score.Launches > 0 && !retry)
    OfferToHall(Round, Score.GreatShots, Score.MissilesSpent, r.Recorded.Date, name, r.Recorded.Assists);
  EndDailyGame(name);
}

bool ReplayVerdictShown() { return !Replays.Playing && Replays.VerdictLeft > 0; }

void DrawReplayMarks() {
  const ReplayState& r = Replays;
  if (!r.Playing && r.VerdictLeft <= 0) return;
  const int colour = CurrentColour, requested = RequestedColour;
  alPushMatrix();
  alLoadIdentity();
  if (r.Playing) {
    SetColour(ColourBlue);
    alPushMatrix();
    alTranslatef(19.5f, 14.5f, 20);  // the top right corner, where no screen draws
    WriteText(TextRight, r.Demo ? "Demo" : "Replay");
    alPopMatrix();
  } else {
    // The verdict in two lines, small enough to fit, on a screen of its own.
    SetColour(ColourRed);
    alPushMatrix();
    alTranslatef(0, 0.75f, 30);
    const size_t split = std::min(r.VerdictBreak, r.Verdict.size());
    WriteText(TextCentre, "%s", r.Verdict.substr(0, split).c_str());
    alTranslatef(0, -1.5f, 0);
    WriteText(TextCentre, "%s", r.Verdict.substr(split).c_str());
    alPopMatrix();
  }
  alPopMatrix();
  SetColour(colour);  // the colour state carries over between frames: leave it as found
  SetColour(requested);
}
