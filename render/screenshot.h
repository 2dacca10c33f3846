// Screenshots: while F1 or F12 is held, each drawn frame is saved as the next
// free shot0000.bmp ... shot9999.bmp (shot9999.bmp is overwritten once all are
// taken), an 8-bit BMP with the game palette, beside the executable, or in
// the working folder when the executable's folder cannot be written (an
// installed game).
#pragma once
#include <string>

struct BITMAP;

struct ShotNotice {
  std::string Text;  // "Saved shot0003.bmp"
  int Left;          // frames it still shows
  bool Drawn;        // it was drawn over the last frame
};
struct ScreenshotState {
  std::string SearchFolder;  // where the last search ran, and where it ended
  int SearchFrom;
  bool SaveFailed;  // since the keys went down
  ShotNotice Notice;
};
extern ScreenshotState Screenshots;

// Where this executable's shots go: the folder the installed game's launcher
// names in QUARVEX_SHOTS (the player's own) when set, else the executable's
// own folder when writable, else ".".
std::string ScreenshotFolder(const std::string& exePath);

// The next free name in folder. A name is taken when anything at all exists
// under it (a directory or a dangling link too). The search goes on from
// where the last one ended, which gives the first free name as long as no
// shot is deleted during the run.
std::string NextScreenshotPath(const std::string& folder);
void ResetScreenshotSearch();  // start again from shot0000 (tests)

// Saves page under path: written to a private temporary file, then moved into
// place without following links and, below 9999, without replacing anything.
bool WriteScreenshot(BITMAP* page, const std::string& path);

// The main loop's step while F1 or F12 is held: the page just drawn, before
// it is shown. A failed save is reported once on stderr and not tried again
// until the keys have been released (ScreenshotKeysUp).
void SaveScreenshot();
void ScreenshotKeysUp();

// "Saved shot0003.bmp" for a second after each saved shot, in the bottom
// left corner. Drawn over the frame after it was saved, so it never appears
// in a shot; while paused, the frozen frame is drawn again as long as the
// notice shows and once more as it goes (ScreenshotNoticeChanging).
constexpr int ShotNoticeFrames = 50;
void DrawScreenshotNotice();
bool ScreenshotNoticeChanging();
void ResetScreenshotNotice();  // none showing (tests, start-up)

// Tests: the executable path to use instead of the running program's.
extern std::string ScreenshotExecutable;
