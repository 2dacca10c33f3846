// What the game does to teach its shot, beyond its own rules: the practice
// range, and the assists, which show what the last shot did and give the
// aim in numbers. They show what happened and change nothing of it: the
// flight, the hits and the missiles are the game's own. The one exception
// is the skip guard, which only ignores a press. With the assists off and
// no practice, none of this draws anything or changes anything.
#pragma once
#include <cstddef>
#include <vector>

// The last shot that missed, as the assists show it in the next aiming view.
struct LastShotState {
  bool Known;               // a shot missed in this city
  std::vector<float> Path;  // x, y, z of the missile at its launch and after every flight step
  float Impact[3];          // where it struck the ground or a building
  float Power;              // its charge, 0 to 1
  float Along;              // the impact from the target's centre: along the line of fire, + beyond it
  float Across;             // and across it, + to the right
};

struct TeachingState {
  bool Assists;   // chosen on the title with A, kept in "quarvex.cfg"
  bool Practice;  // the game under way is on the practice range
  // The title's line "T  Practice    A  Assists": 0 until a game ends in
  // city 1 or 2, then 1 (shown), and 2 once the practice range has been
  // opened, after which it never shows again. Kept in "quarvex.cfg".
  int Hint;
  int NoticeLeft;  // frames the "Assists on" / "Assists off" notice still shows on the title
  LastShotState LastShot;
  // The assists' power, in steps of PowerStep: what F fires at. The last
  // launch's power, Page Up and Page Down moving it; 0 as a game begins.
  int SetPowerSteps;
  // The first game's lessons, until learnt: the aim says how to raise the
  // nose until it is raised, then how to charge until the first launch.
  int Lesson;          // 0 none, or LessonRaiseNose, LessonCharge
  bool LessonsLearnt;  // kept in "quarvex.cfg"
  // The game under way began before the lessons were learnt: its last miss
  // shows what it was before "Game Over", as with the assists. Kept in its
  // replay, which plays the same screens.
  bool FirstGame;
};
extern TeachingState Teaching;

constexpr int LessonRaiseNose = 1;
constexpr int LessonCharge = 2;
constexpr float LessonNoseRaised = 2.0f;  // degrees of elevation that count as the nose raised
constexpr int LastMissFrames = 100;       // the last miss, shown before "Game Over"
constexpr int GameOverPromptAfter = 100;  // "Press Space" under "Game Over", once it has spun a while
constexpr int HintEarned = 1;
constexpr int HintDone = 2;
constexpr int AssistNoticeFrames = 50;
constexpr int SkipGuardFrames = 15;      // 0.3 s of aiming in which a fresh press does not charge
constexpr float PowerStep = 0.005f;      // the assists' power in fine steps: half a per cent
constexpr int PowerSteps = 200;          // full power
constexpr size_t MaxPathPoints = 6000;   // two minutes of flight; a longer one keeps its start

// A game leaves the screen (ended, abandoned or over): one that ended in
// city 1 or 2, really played, earns the title's hint at the practice range.
void NoteGameLeft();
// Whether the assists show now: chosen, or on the practice range.
bool AssistsShown();
// Whether a game's end is explained: in a first game, or with the assists.
bool EndExplained();

// The last shot, recorded while the assists show. A flight starts its path
// at the launch point and adds each step's new position; a miss ends it
// where it struck (on the ground: where the step crossed it).
void StartShotPath(const float* launch, float power);
void AddShotStep(const float* position);
void ShotMissed(const float* from, const float* to, bool ground);
void ForgetLastShot();  // a new city, or a new game: nothing to correct from
// The teaching's listener: a city begun forgets the last shot; while the
// assists show, a launch starts the shot's path and a miss ends it.
struct GameEvent;
void TeachFromEvent(const GameEvent& event);

// The impact from the target's centre along the line of fire, from the
// launcher to the target (+ beyond the target), and across it (+ to the
// right, as the player looks from the launcher); all horizontal, in the
// units of the HUD's distance.
void MissFromTarget(const float* impact, const float* launcher, float targetX, float targetZ, float& along,
                    float& across);
// "Short by 42    Right by 8": each part rounded to a whole unit; a part
// under half a unit is "On range" or "On line".
void MissText(float along, float across, char* text, int size);
// The flight's dotted path: the indices i of Path's points whose step to
// point i + 1 is drawn, one in every DotSpacing.
constexpr int DotSpacing = 3;
std::vector<int> PathDots(const std::vector<float>& path);
// The nose's elevation above the horizon, in degrees, from a camera matrix.
float Elevation(const float* camera);
