/*
 * Turns the picture just drawn into a numbered BMP file and shows a short notice afterwards.
 * SaveScreenshot copies CurrentScreen, finds a folder and a free name, and has WriteScreenshot
 * encode the copy in memory before a temporary file is put in place under that name. The
 * Screenshots state links the calls: it remembers where the name search stopped, blocks further
 * attempts after a failed write until ScreenshotKeysUp, and holds the notice that
 * DrawScreenshotNotice counts down once per call.
 */
#include "render/screenshot.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_write.h"
#include "platform/memory_file.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/text.h"
#include "render/target.h"

std::string ScreenshotExecutable;

static const int LastShot = 9999;
ScreenshotState Screenshots;

std::string ScreenshotFolder(const std::string& exePath) {
  const char* chosen = getenv("QUARVEX_SHOTS");
  if (chosen && chosen[0]) return chosen;
  std::string folder = FolderOf(exePath);
  return access(folder.c_str(), W_OK) == 0 ? folder : std::string(".");
}

static std::string ShotName(const std::string& folder, int i) {
  char name[16];
  snprintf(name, sizeof name, "shot%04d.bmp", i);
  return folder + "/" + name;
}

std::string NextScreenshotPath(const std::string& folder) {
  if (folder != Screenshots.SearchFolder) {
    Screenshots.SearchFolder = folder;
    Screenshots.SearchFrom = 0;
  }
  struct stat st;
  for (int i = Screenshots.SearchFrom;; i++) {
    std::string path = ShotName(folder, i);
    // Only ENOENT counts as free; any other lstat error passes for a taken name. The last number
    // is returned untested, which bounds the loop.
    if (i == LastShot || (lstat(path.c_str(), &st) != 0 && errno == ENOENT)) {
      Screenshots.SearchFrom = i;  // a name that stays free is offered again next time
      return path;
    }
  }
}

void ResetScreenshotSearch() {
  Screenshots.SearchFolder.clear();
  Screenshots.SearchFrom = 0;
}

bool WriteScreenshot(BITMAP* page, const std::string& path) {
  MemoryBuffer bmp = {};
  PACKFILE* f = OpenMemoryFile(bmp);
  if (!f) return false;
  int result = save_bmp_pf(f, page, GamePalette);
  pack_fclose(f);
  const std::vector<unsigned char>& bytes = bmp.Bytes;
  if (result != 0) return false;
  std::string temp;
  if (!WriteTempBeside(path, "shot", bytes.data(), bytes.size(), 0666, false, temp)) return false;
  bool placed;
  // Only the last name may replace an existing file, so it alone goes through rename; link fails
  // with EEXIST on a name already in use.
  if (path == ShotName(FolderOf(path), LastShot)) {
    placed = rename(temp.c_str(), path.c_str()) == 0;  // replaces a link itself, never its target
  } else {
    placed = link(temp.c_str(), path.c_str()) == 0;  // fails if anything took the name meanwhile
  }
  // unlink may change errno, and SaveScreenshot prints the value left by the failed rename or
  // link.
  int error = errno;
  unlink(temp.c_str());  // gone after the rename; only the extra name after the link
  errno = error;
  return placed;
}

static std::string ExecutablePath() {
  if (!ScreenshotExecutable.empty()) return ScreenshotExecutable;
  std::vector<char> buffer(4096);
  for (;;) {  // any length, not only what a fixed buffer holds
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) break;
    // readlink cuts a long path silently and adds no terminator, so a completely filled buffer may
    // hold only part of it: 4096 bytes returned into 4096 means another try with 8192.
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
  get_executable_name(buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

void SaveScreenshot() {
  if (Screenshots.SaveFailed) return;  // not again while the keys stay held
  BITMAP* copy = create_bitmap(Picture.Width, Picture.Height);
  if (!copy) return;
  blit(CurrentScreen, copy, 0, 0, 0, 0, Picture.Width, Picture.Height);
  std::string path = NextScreenshotPath(ScreenshotFolder(ExecutablePath()));
  if (!WriteScreenshot(copy, path)) {
    Screenshots.SaveFailed = true;
    fprintf(stderr, "quarvex: could not save the screenshot %s: %s\n", path.c_str(), strerror(errno));
  } else {
    // ShotName always puts a slash before the name, so "./shot0003.bmp" gives "Saved
    // shot0003.bmp".
    Screenshots.Notice.Text = "Saved " + path.substr(path.rfind('/') + 1);
    Screenshots.Notice.Left = ShotNoticeFrames;
  }
  destroy_bitmap(copy);
}

void ScreenshotKeysUp() { Screenshots.SaveFailed = false; }

void DrawScreenshotNotice() {
  // Set before the countdown: the call that takes Left from 1 to 0 still leaves Drawn true, so
  // ScreenshotNoticeChanging asks for one more frame, and that one clears it.
  Screenshots.Notice.Drawn = Screenshots.Notice.Left > 0;
  if (!Screenshots.Notice.Drawn) return;
  Screenshots.Notice.Left--;
  int colour = CurrentColour, requested = RequestedColour;
  alPushMatrix();
  alLoadIdentity();
  SetColour(ColourGreen);
  alTranslatef(-19.5f, -14, 20);  // the bottom left corner, opposite the sound notice
  WriteText(TextLeft, "%s", Screenshots.Notice.Text.c_str());
  alPopMatrix();
  SetColour(colour);  // the colour state carries over between frames: leave it as found
  SetColour(requested);
}

bool ScreenshotNoticeChanging() { return Screenshots.Notice.Left > 0 || Screenshots.Notice.Drawn; }

void ResetScreenshotNotice() { Screenshots.Notice = {}; }
