// Shared fixtures: an 8-bit memory page standing in for the display, the
// renderer's tables, a clean matrix stack, and capture of the segments that
// reach Line3f or the rasteriser.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

struct CapturedLine {
  float a[3], b[3];  // as given to Line3f, in model space
  float wa[3], wb[3];  // through the current matrix (no aspect correction)
};
struct CapturedStroke {
  int a[2], b[2];  // after the rasteriser's clamps
};

extern std::vector<CapturedLine> CapturedLines;
extern std::vector<CapturedStroke> CapturedStrokes;
void StartCapture();  // clears and installs both observers
void StopCapture();

// A page of the given size with the renderer pointed at it, the tables built,
// the matrix stack at the identity, GlobalTimer 0 and the colour white.
class PageTest : public testing::Test {
 protected:
  BITMAP* Page = nullptr;
  void SetUp() override { UsePage(640, 480); }
  void TearDown() override;
  void UsePage(int w, int h);
  int Pixel(int x, int y) const { return Page->line[y][x]; }
  int Lit() const;  // pixels that are not 0
};

// A fresh temporary folder, removed with its contents by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> Entries() const;  // every name in the folder, hidden ones too, sorted

 private:
  std::string path_;
};

class CMap;
// A hand-built city: the root's four quadrants are plots 128 map units wide,
// a box in quadrant 0, a tower in 1, the target spire in 2, nothing in 3.
// Building centres sit at +/-89.6 in x and z; they stand 85.3 high. Needs
// the building shapes set up.
void BuildTestCity(CMap& map);

// A mono PCM WAV of the given bits and frames; dataBytes overrides the size
// of the data chunk.
std::vector<unsigned char> Wav(int bits, int frames, int dataBytes = -1);

// Records the samples the game starts and stops, in order, until UnwatchSamples.
struct SAMPLE;
void WatchSamples(std::vector<SAMPLE*>& played, std::vector<SAMPLE*>& stopped);
void UnwatchSamples();

void ClearKeys();  // every entry of the key array up
// Runs what while no file of this process may grow past limit bytes: a full
// disk that even root meets. Writes past it fail with EFBIG, not a signal.
void WithFileSizeLimit(long limit, void (*what)(void*), void* context);
template <class F>
void WithFileSizeLimit(long limit, F what) {
  WithFileSizeLimit(limit, [](void* f) { (*static_cast<F*>(f))(); }, &what);
}
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);
