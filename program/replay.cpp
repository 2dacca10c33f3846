#include "program/replay.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/frame_counter.h"
#include "core/keys.h"
#include "platform/sound.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "screens/attract_screen.h"
#include "screens/content_stack.h"
#include "screens/game_log.h"
#include "screens/game_screen.h"
#include "screens/game_state.h"
#include "screens/hall.h"
#include "screens/name_entry_screen.h"
#include "screens/teaching.h"

#ifndef QUARVEX_VERSION
#define QUARVEX_VERSION "unknown"
#endif

ReplayState Replays;

namespace {

// The keys an update of the game reads, in the order of the timeline's bits.
const int RecordedKeys[ReplayKeyBits] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_ESC};

uint8_t KeysNow() {
  uint8_t bits = 0;
  for (int b = 0; b < ReplayKeyBits; b++)
    if (KeyDown(RecordedKeys[b])) bits |= static_cast<uint8_t>(1 << b);
  return bits;
}

bool AnyKeyDown() {
  for (int k = 1; k < KeyCount; k++)
    if (Keys.Down[k]) return true;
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
bool TitleBeforeUpdate(int& action, bool rPressed, bool keys) {
  ReplayState& r = Replays;
  if (r.HoldTitle) {
    r.HoldTitle = keys;
    return keys;  // no Update: the key that ended a demo starts nothing here
  }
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

void EndPlayback() {
  ReplayState& r = Replays;
  const bool viewerLeft = r.ViewerLeft;
  if (GameInProgress()) {  // a game that ended by a quit, or the viewer's Escape
    PushPointer = ContentPointer + 1;
    UnwindContentStack();
    ApplyContentAction(ContentPop);
  }
  r.Playing = false;
  r.Demo = false;
  r.IdleFrames = 0;
  GameKind.Replayed = false;
  // Where it departs: the first city whose checksum differs, or the first
  // that one of them did not reach.
  const std::vector<uint32_t>& want = r.Played.Checksums;
  size_t city = 0;
  while (city < want.size() && city < CityChecksums.size() && want[city] == CityChecksums[city]) city++;
  const bool whole = !viewerLeft && city == want.size() && city == CityChecksums.size();
  // Left by the viewer: the city under way is not over, so only the ones
  // before it can be judged.
  const bool sofar = viewerLeft && city + 1 >= std::min(want.size(), CityChecksums.size());
  r.Verdict.clear();
  if (!whole && !sofar) {
    r.Verdict = "This replay was recorded by another version of Quarvex; it departs in city " +
                std::to_string(city + 1) + ".";
    fprintf(stderr, "quarvex: %s\n", r.Verdict.c_str());
    r.VerdictLeft = VerdictFrames;
  }
  // The live game's sequence goes on where it was, as if nothing had been played.
  MoveRandomTo(r.LiveRandom);
  Teaching.Assists = r.LiveAssists;
}

}  // namespace

void ResetReplays(const char* folder) {
  Replays = ReplayState{};
  ReplayFolder.Path = folder;
  TitleOffers.Replay = !ReplaysInFolder().empty();
}

bool ReplayPlaying() { return Replays.Playing; }

int ReplayUpdatesPerFrame() { return Replays.Playing && KeyDown(KEY_F) ? 4 : 1; }

void ReplayNoteResume() { Replays.ResumePending = true; }

void StartPlayback(const ReplayData& replay) {
  ReplayState& r = Replays;
  r.Played = replay;
  r.Next = 0;
  r.Playing = true;
  r.ViewerLeft = false;
  r.LiveRandom = Randomness;
  r.LiveAssists = Teaching.Assists;
  GameKind.Replayed = true;
  // As the title's Space began it: the same sequence, frame count and assists.
  MoveRandomTo(replay.Start);
  GlobalTimer = replay.Timer;
  Teaching.Assists = replay.Assists;
  HaltSound();
  Bonus = 0;
  PushContent(new CGameScreen());
}

bool ReplayBeforeUpdate(int& action, bool paused) {
  ReplayState& r = Replays;
  const bool rDown = KeyDown(KEY_R), escDown = KeyDown(KEY_ESC);
  const bool rPressed = rDown && !r.RWasDown, escPressed = escDown && !r.EscWasDown;
  r.RWasDown = rDown;
  r.EscWasDown = escDown;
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
  if (r.VerdictLeft > 0) r.VerdictLeft--;
  if (r.Playing) {
    const uint8_t keys = r.Next < r.Played.Timeline.size() ? r.Played.Timeline[r.Next] : 0;
    r.Next++;
    for (int b = 0; b < ReplayKeyBits; b++) Keys.Down[RecordedKeys[b]] = (keys >> b) & 1;
    if (keys & ReplayResumed) ActiveContent()->Resume();
    return false;
  }
  if (r.Recording) {
    r.Recorded.Timeline.push_back(static_cast<uint8_t>(KeysNow() | (r.ResumePending ? ReplayResumed : 0)));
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
  return TitleBeforeUpdate(action, rPressed, keys);
}

bool ReplayAfterUpdate(bool wasInGame, const RandomPosition& before, unsigned int timerBefore) {
  ReplayState& r = Replays;
  if (r.Playing) {
    if (!GameInProgress() || r.Next >= r.Played.Timeline.size() || r.ViewerLeft) {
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
    r.Recorded.Timer = timerBefore;
    r.Recorded.Assists = Teaching.Assists;
    return false;
  }
  if (r.Recording && !GameInProgress()) FinishRecording();
  return false;
}

void FinishRecording() {
  ReplayState& r = Replays;
  if (!r.Recording) return;
  r.Recording = false;
  r.Recorded.CityReached = Round;
  r.Recorded.Checksums = CityChecksums;
  std::string why, name;
  if (!SaveReplay(r.Recorded, &why, &name)) {
    fprintf(stderr, "quarvex: the game's replay was not saved: %s\n", why.c_str());
    name.clear();
  }
  OfferToHall(Round, Score.GreatShots, Score.MissilesSpent, r.Recorded.Date, name);
}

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
    // The verdict in two lines, small enough to fit: "This replay was
    // recorded by another version" and "of Quarvex; it departs in city N."
    SetColour(ColourRed);
    alPushMatrix();
    alTranslatef(0, -14, 30);
    const size_t split = r.Verdict.find(" of Quarvex");
    WriteText(TextCentre, "%s", r.Verdict.substr(0, split).c_str());
    alTranslatef(0, -1.5f, 0);
    WriteText(TextCentre, "%s", split == std::string::npos ? "" : r.Verdict.substr(split + 1).c_str());
    alPopMatrix();
  }
  alPopMatrix();
  SetColour(colour);  // the colour state carries over between frames: leave it as found
  SetColour(requested);
}
