#include "game/teaching.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/events.h"
#include "game/game_state.h"
#include "world/city_map.h"

TeachingState Teaching;

bool AssistsShown() { return Teaching.Assists || Teaching.Practice; }

void NoteGameLeft() {
  if (!Teaching.Practice && !GameKind.Replayed && Round >= 1 && Round <= 2 && Teaching.Hint < HintEarned)
    Teaching.Hint = HintEarned;
  Teaching.Practice = false;
}

void ForgetLastShot() {
  Teaching.LastShot.Known = false;
  Teaching.LastShot.Path.clear();
}

void StartShotPath(const float* launch, float power) {
  LastShotState& s = Teaching.LastShot;
  s.Path.clear();
  s.Path.reserve(3 * 1024);  // most flights: no growing while one is under way
  s.Path.insert(s.Path.end(), launch, launch + 3);
  s.Power = power;
}

void AddShotStep(const float* position) {
  std::vector<float>& path = Teaching.LastShot.Path;
  if (path.size() < 3 * MaxPathPoints) path.insert(path.end(), position, position + 3);
}

void ShotMissed(const float* from, const float* to, bool ground) {
  LastShotState& s = Teaching.LastShot;
  float t = 1.0f;
  // On the ground: where the step crossed it, not below it.
  if (ground && from[1] > to[1] && from[1] >= 0.0f) t = from[1] / (from[1] - to[1]);
  for (int i = 0; i < 3; i++) s.Impact[i] = from[i] + (to[i] - from[i]) * t;
  if (ground) s.Impact[1] = 0.0f;
  MissFromTarget(s.Impact, LaunchView + 12, City.TargetX, City.TargetZ, s.Along, s.Across);
  s.Known = true;
}

bool EndExplained() { return Teaching.FirstGame || AssistsShown(); }

void TeachFromEvent(const GameEvent& e) {
  if (e.Kind == EventCityBegun) ForgetLastShot();  // a new city: the last one's shot says nothing here
  if (e.Kind == EventLaunch && Teaching.Lesson && !GameKind.Replayed) {  // the first launch: learnt
    Teaching.Lesson = 0;
    Teaching.LessonsLearnt = true;
  }
  if (e.Kind == EventLaunch) {  // what F fires at next: this launch's power, to the nearest step
    const long steps = std::lround(e.Power / PowerStep);
    Teaching.SetPowerSteps = static_cast<int>(steps < 0 ? 0 : steps > PowerSteps ? PowerSteps : steps);
  }
  if (!AssistsShown()) return;
  if (e.Kind == EventLaunch) StartShotPath(e.Where, e.Power);
  if (e.Kind == EventFlightEnded && e.Struck != EndTarget) ShotMissed(e.From, e.Where, e.Struck == EndGround);
}

void MissFromTarget(const float* impact, const float* launcher, float targetX, float targetZ, float& along,
                    float& across) {
  float fx = targetX - launcher[0], fz = targetZ - launcher[2];
  float length = std::sqrt(fx * fx + fz * fz);
  if (length > 0.0f) {
    fx /= length;
    fz /= length;
  } else {
    fx = 0.0f;  // a launcher on the target: measure along z
    fz = 1.0f;
  }
  float dx = impact[0] - targetX, dz = impact[2] - targetZ;
  along = dx * fx + dz * fz;
  // The side axis of a camera looking along (fx, 0, fz), as the flight
  // builds it: level, and to the right on the screen.
  across = dx * fz - dz * fx;
}

void MissText(float along, float across, char* text, int size) {
  char first[32], second[32];
  long a = std::lround(std::fabs(along)), c = std::lround(std::fabs(across));
  if (a == 0)
    snprintf(first, sizeof first, "On range");
  else
    snprintf(first, sizeof first, "%s by %ld", along < 0.0f ? "Short" : "Long", a);
  if (c == 0)
    snprintf(second, sizeof second, "On line");
  else
    snprintf(second, sizeof second, "%s by %ld", across < 0.0f ? "Left" : "Right", c);
  snprintf(text, static_cast<size_t>(size), "%s    %s", first, second);
}

std::vector<int> PathDots(const std::vector<float>& path) {
  std::vector<int> dots;
  const int points = static_cast<int>(path.size() / 3);
  for (int i = 0; i + 1 < points; i += DotSpacing) dots.push_back(i);
  return dots;
}

float Elevation(const float* camera) {
  float up = camera[9];  // the forward axis's height
  if (up > 1.0f) up = 1.0f;
  if (up < -1.0f) up = -1.0f;
  return static_cast<float>(std::asin(static_cast<double>(up)) * 180.0 / M_PI);
}
