/*
 * Captures what the renderer draws, sets up the page it draws on, and supplies tests with
 * temporary files, WAV bytes, a small city and recorded sounds. Observation works through probes:
 * StartCapture and WatchSamples put recording functions in place of the program's hooks, which
 * then append to shared vectors until StopCapture or UnwatchSamples undoes it. That state is
 * global to the process, so each start needs its matching stop before an unrelated test runs.
 */
#include "tests/test_support.h"

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/frame_counter.h"
#include "core/keys.h"
#include "platform/sound.h"
#include "program/display.h"
#include "program/main_loop.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/rasteriser.h"
#include "render/target.h"
#include "world/buildings.h"
#include "world/city_map.h"

std::vector<CapturedLine> CapturedLines;
std::vector<CapturedStroke> CapturedStrokes;

static void CaptureLine(const float* a, const float* b) {
  CapturedLine l;
  for (int i = 0; i < 3; i++) {
    l.a[i] = a[i];
    l.b[i] = b[i];
  }
  // The transformed ends are computed now because CurrentMatrix may have changed by the time a
  // test reads the capture.
  apply_matrix_f(CurrentMatrix, a[0], a[1], a[2], &l.wa[0], &l.wa[1], &l.wa[2]);
  apply_matrix_f(CurrentMatrix, b[0], b[1], b[2], &l.wb[0], &l.wb[1], &l.wb[2]);
  CapturedLines.push_back(l);
}

static void CaptureStroke(const int* a, const int* b) {
  CapturedStrokes.push_back({{a[0], a[1]}, {b[0], b[1]}});
}

void StartCapture() {
  CapturedLines.clear();
  CapturedStrokes.clear();
  Line3fProbe.Observer = CaptureLine;
  LineProbe.Observer = CaptureStroke;
}

void StopCapture() {
  Line3fProbe.Observer = nullptr;
  LineProbe.Observer = nullptr;
}

// A test may call this again for another size: the old page is freed and the renderer's state is
// set up afresh for the new one.
void PageTest::UsePage(int w, int h) {
  if (Page) destroy_bitmap(Page);
  Page = create_bitmap_ex(8, w, h);
  // Allegro leaves a new bitmap's pixels undefined, and Lit counts every non-zero one.
  clear_bitmap(Page);
  SetRenderTarget(Page);
  SetupPrimitives();
  BuildPalette();
  SetupMatrixStack();
  GlobalTimer = 0;
  SetColour(ColourWhite);
}

void PageTest::TearDown() {
  StopCapture();
  // The target is detached before the page is freed, so the renderer keeps no pointer to it.
  SetRenderTarget(nullptr);
  if (Page) destroy_bitmap(Page);
  Page = nullptr;
}

int PageTest::Lit() const {
  int n = 0;
  for (int y = 0; y < Page->h; y++)
    for (int x = 0; x < Page->w; x++) n += Page->line[y][x] != 0;
  return n;
}

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/quarvex-test-XXXXXX";
  path_ = mkdtemp(pattern);
}

TempDir::~TempDir() {
  std::string command = "rm -rf '" + path_ + "'";
  if (system(command.c_str()) != 0) fprintf(stderr, "could not remove %s\n", path_.c_str());
}

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path_.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir gives no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

void BuildTestCity(CMap& map) {
  delete map.Root;
  map.Root = new CMap::Node();
  map.Root->Children = new CMap::Node[4];
  map.Root->Children[0].Building = GetBuilding(BuildingBox);
  map.Root->Children[1].Building = GetBuilding(BuildingTower);
  map.Root->Children[2].Building = GetBuilding(BuildingSpire);
  map.Root->Children[2].IsTarget = 1;
  // Target points into the Children array and owns nothing, so it is valid only while this tree
  // lives.
  map.Target = &map.Root->Children[2];
  map.TargetX = -89.6f;
  map.TargetZ = 89.6f;
  // 128 / 3 is about 42.67, half the 85.3 building height; the 89.6 above is 0.7 * 128.
  map.TargetScale = 128.0f / 3.0f;
}

std::vector<unsigned char> Wav(int bits, int frames, int dataBytes) {
  int bytesPerFrame = bits / 8;
  // Zero counts as an override; only a negative value means frames times frame size, so 10 frames
  // of 16 bits give 20 bytes.
  int data = dataBytes >= 0 ? dataBytes : frames * bytesPerFrame;
  std::vector<unsigned char> w;
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; i++) w.push_back(static_cast<unsigned char>(s[i]));
  };
  auto u32 = [&](unsigned v) {
    // Lowest byte first whatever the host's order: 22050 (0x5622) becomes 22 56 00 00.
    for (int i = 0; i < 4; i++) w.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto u16 = [&](unsigned v) {
    w.push_back(static_cast<unsigned char>(v));
    w.push_back(static_cast<unsigned char>(v >> 8));
  };
  text("RIFF");
  // 36 is 4 for WAVE, 24 for the fmt chunk and 8 for the data header.
  u32(36 + data);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(22050);
  u32(22050 * bytesPerFrame);
  u16(bytesPerFrame);
  u16(bits);
  text("data");
  u32(data);
  for (int i = 0; i < data; i++) w.push_back(static_cast<unsigned char>(128 + (i % 7)));
  return w;
}

// Plain function hooks cannot carry context, so these point at the caller's vectors, which must
// outlive the recording.
static std::vector<SAMPLE*>* Played;
static std::vector<SAMPLE*>* Stopped;
static void RecordPlay(SAMPLE* s) { Played->push_back(s); }
static void RecordStop(SAMPLE* s) { Stopped->push_back(s); }
void WatchSamples(std::vector<SAMPLE*>& played, std::vector<SAMPLE*>& stopped) {
  Played = &played;
  Stopped = &stopped;
  Samples = {RecordPlay, RecordStop};
}

void UnwatchSamples() { Samples = LibrarySamples; }

void WithFileSizeLimit(long limit, void (*what)(void*), void* context) {
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
  signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops. Keeping the hard one lets an unprivileged process raise the limit
  // again afterwards.
  struct rlimit tiny = {static_cast<rlim_t>(limit), old.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tiny);
  what(context);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
}

void ClearKeys() {
  for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
  Keys = {};
  InputSource = {};
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  // A failed ASSERT returns from this function only; the calling test carries on.
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
