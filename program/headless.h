// A replay played through the real game with no window and no sound: the
// library's memory pages at any size, every frame updated and drawn as the
// window would draw it, none waited for. --timedemo times it; --export
// keeps its frames.
#pragma once
#include <cstdint>
#include <string>

struct BITMAP;
struct ReplayData;

struct HeadlessState {
  BITMAP* Page;
  BITMAP* Picture;  // the page's 4:3 area, or the page itself
};
extern HeadlessState Headless;

// Starts the library without a display, makes a page of the size (drawn
// through its centred 4:3 area, as a desktop's page is), puts the title on
// the stack and starts playing the replay from it, and draws the game's
// first frame, as the iteration that began it did. False, with why, when
// the library or the page cannot be had.
bool StartHeadless(const ReplayData& replay, int width, int height, std::string* why);
BITMAP* HeadlessPage();  // the whole page, bars included
// One iteration of the game, its frame drawn; false, with nothing run, once
// the replay is over. The iteration that ends it draws what the game
// returned to: the title, or "Game Over" above it.
bool HeadlessFrame();
// Empties the stack and frees the page; returns whether the replay played as
// recorded, and the verdict when it did not.
bool StopHeadless(std::string* verdict);

// --timedemo: prints frames, seconds and frames a second, and whether it
// played as recorded. 0 when it did, 1 when it departs or cannot be read.
int RunTimeDemo(const std::string& path, int width, int height);

// Today's cities with no window: the day's first city made as D on the title
// makes it (its fingerprint, when asked) and the launcher's distance from
// its target, as the aim's "Distance" shows it. The library must be started.
float DailyFirstDistance(int day, uint32_t* fingerprint = nullptr);
// --daily: the day (today's in UTC for 0), its seed and its first city's
// distance, on standard output, with no window. 0, or 1 when the library
// cannot start.
int PrintDaily(int day);
