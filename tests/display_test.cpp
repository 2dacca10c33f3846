// The display rules without a video driver: the library's mode, page, flip
// and palette calls are replaced by a recording stand-in that can refuse
// modes. Also the screenshot's naming, folder and writing rules.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "core/frame_counter.h"
#include "platform/pages.h"
#include "platform/video.h"
#include "platform/window_image.h"
#include "platform/x_server.h"
#include "program/display.h"
#include "program/input.h"
#include "program/main_loop.h"
#include "render/colour.h"
#include "render/matrix_stack.h"
#include "render/projection.h"
#include "render/rasteriser.h"
#include "render/screenshot.h"
#include "render/target.h"
#include "screens/content_stack.h"
#include "screens/options_choices.h"
#include "tests/test_support.h"

namespace {

// ---- a stand-in for the video driver ----

struct ModeRequest {
  bool fullScreen;
  int width, height;
};
bool operator==(const ModeRequest& a, const ModeRequest& b) {
  return a.fullScreen == b.fullScreen && a.width == b.width && a.height == b.height;
}
std::ostream& operator<<(std::ostream& out, const ModeRequest& r) {
  return out << (r.fullScreen ? "full screen " : "window ") << r.width << " x " << r.height;
}
std::vector<ModeRequest> Requests;
std::vector<std::string> Calls;  // "mode", "palette", "show" in order
int RefusedModes;                // how many of the next requests fail
int ModeW, ModeH;
std::vector<std::vector<unsigned char>> ShownPages;

int FakeSetMode(int card, int width, int height) {
  Requests.push_back({card == GFX_AUTODETECT, width, height});
  Calls.push_back("mode");
  if (RefusedModes > 0) {
    RefusedModes--;
    ModeW = ModeH = 0;
    return -1;
  }
  ModeW = width;
  ModeH = height;
  return 0;
}
int FakeWidth() { return ModeW; }
int FakeHeight() { return ModeH; }
BITMAP* FakeCreatePage(int w, int h) { return create_bitmap_ex(8, w, h); }
void FakeShowPage(BITMAP* page) {
  Calls.push_back("show");
  std::vector<unsigned char> bytes;
  for (int y = 0; y < page->h; y++) bytes.insert(bytes.end(), page->line[y], page->line[y] + page->w);
  ShownPages.push_back(bytes);
}
void FakeApplyPalette(const RGB* palette) {
  EXPECT_EQ(palette, static_cast<const RGB*>(GamePalette));
  Calls.push_back("palette");
}

class Display : public testing::Test {
 protected:
  void SetUp() override {
    Video = {FakeSetMode, FakeWidth, FakeHeight, FakeCreatePage, FakeShowPage, FakeApplyPalette, LibraryVideo.DesktopSize};
    Requests.clear();
    Calls.clear();
    ShownPages.clear();
    RefusedModes = 0;
    ModeW = ModeH = 0;
  }
  void TearDown() override {
    ShutdownScreen();
    SetRenderTarget(nullptr);
    Video = LibraryVideo;
  }
};

// The mode each pair of flags asks for, and the fallback after a refusal.
TEST_F(Display, ModesAskedForByTheFlags) {
  const struct {
    bool fullScreen, highResolution;
    int refused;
    std::vector<ModeRequest> asked;
    bool ok, fullScreenAfter;
  } cases[] = {
      {false, false, 0, {{false, 640, 480}}, true, false},
      {false, true, 0, {{false, 640, 480}}, true, false},  // high resolution means nothing in a window
      {true, false, 0, {{true, 640, 480}}, true, true},
      {true, true, 0, {{true, 1024, 768}}, true, true},
      {true, true, 1, {{true, 1024, 768}, {false, 640, 480}}, true, false},
      {true, false, 1, {{true, 640, 480}, {false, 640, 480}}, true, false},
      {true, true, 2, {{true, 1024, 768}, {false, 640, 480}}, false, false},
  };
  for (const auto& c : cases) {
    SetUp();
    DisplayMode.FullScreen = c.fullScreen;
    DisplayMode.HighResolution = c.highResolution;
    RefusedModes = c.refused;
    EXPECT_EQ(SetModeFromFlags(), c.ok);
    ASSERT_EQ(Requests, c.asked) << c.fullScreen << c.highResolution << c.refused;
    EXPECT_EQ(DisplayMode.FullScreen, c.fullScreenAfter);
    EXPECT_EQ(DisplayMode.HighResolution, c.highResolution) << "the fallback keeps the resolution flag";
    if (c.ok) {
      EXPECT_EQ(Picture.Width, Requests.back().width);
      ASSERT_NE(Pages[0], nullptr);
      ASSERT_NE(Pages[1], nullptr) << "two pages: page flipping";
      EXPECT_EQ(CurrentScreen, Pages[0]);
    } else {
      EXPECT_EQ(Pages[0], nullptr);
    }
  }
}

// The display keys, one table row per starting state and keys; the palette
// goes back after every mode change, successful or not, and only then.
TEST_F(Display, DisplayKeysAndThePalette) {
  const struct {
    const char* what;
    bool fullScreen, highResolution, f2, enter;
    int refused;
    std::vector<ModeRequest> asked;
    bool fullScreenAfter, highResolutionAfter, ok;
  } cases[] = {
      {"nothing pressed", true, true, false, false, 0, {}, true, true, true},
      {"F2 in a window", false, false, true, false, 0, {}, false, false, true},
      {"Enter in a window", false, false, false, true, 0, {{true, 640, 480}}, true, false, true},
      {"Enter in a window, high resolution", false, true, false, true, 0, {{true, 1024, 768}}, true, true, true},
      {"Enter in full screen 1024", true, true, false, true, 0, {{false, 640, 480}}, false, true, true},
      {"F2 in full screen 640", true, false, true, false, 0, {{true, 1024, 768}}, true, true, true},
      {"F2 in full screen 1024", true, true, true, false, 0, {{true, 640, 480}}, true, false, true},
      {"F2 and Enter together", true, false, true, true, 0, {{true, 1024, 768}}, true, true, true},
      {"1024 refused", true, false, true, false, 1, {{true, 1024, 768}, {false, 640, 480}}, false, true, true},
      {"nothing at all", false, false, false, true, 2, {{true, 640, 480}, {false, 640, 480}}, false, false, false},
  };
  for (const auto& c : cases) {
    SetUp();
    DisplayMode.FullScreen = c.fullScreen;
    DisplayMode.HighResolution = c.highResolution;
    RefusedModes = c.refused;
    EXPECT_EQ(HandleDisplayKeys(c.f2, c.enter), c.ok) << c.what;
    EXPECT_EQ(DisplayMode.FullScreen, c.fullScreenAfter) << c.what;
    EXPECT_EQ(DisplayMode.HighResolution, c.highResolutionAfter) << c.what;
    ASSERT_EQ(Requests, c.asked) << c.what;
    std::vector<std::string> expected(c.asked.size(), "mode");
    if (!c.asked.empty()) expected.push_back("palette");
    EXPECT_EQ(Calls, expected) << c.what;
  }
}

// The display keys as the loop samples them, through held keys over several
// iterations: a key held down switches once, on the iteration it goes down,
// and again only after it was let go and pressed anew.
TEST_F(Display, HeldDisplayKeysSwitchOnce) {
  const struct {
    const char* what;
    bool fullScreen;
    std::vector<std::vector<int>> held;  // the keys down in each iteration
    std::vector<ModeRequest> asked;
  } cases[] = {
      {"Enter held", false, {{KEY_ENTER}, {KEY_ENTER}, {KEY_ENTER}, {KEY_ENTER}}, {{true, 640, 480}}},
      {"Enter held, let go, pressed again", false, {{KEY_ENTER}, {KEY_ENTER}, {}, {KEY_ENTER}, {KEY_ENTER}},
       {{true, 640, 480}, {false, 640, 480}}},
      {"F2 held in full screen", true, {{KEY_F2}, {KEY_F2}, {KEY_F2}}, {{true, 1024, 768}}},
      {"F2 held, then Enter pressed", true, {{KEY_F2}, {KEY_F2, KEY_ENTER}, {KEY_F2, KEY_ENTER}},
       {{true, 1024, 768}, {false, 640, 480}}},
  };
  XServer.DisplayKeysHeld = [] { return false; };
  for (const auto& c : cases) {
    SetUp();
    ClearKeys();
    ResetKeySamples();
    DisplayMode.FullScreen = c.fullScreen;
    DisplayMode.HighResolution = false;
    for (const auto& down : c.held) {
      ClearKeys();
      for (int k : down) key[k] = 1;
      ReadInput();
      DisplayKeyStep();
    }
    ClearKeys();
    ASSERT_EQ(Requests, c.asked) << c.what;
  }
  XServer = LibraryXServer;
}

// A mode change makes the library forget the keys (the window loses the
// keyboard on the way), and X's key repeat then brings a still held Enter
// back as if pressed anew. Until the keyboard itself says Enter and F2 are
// up, nothing switches again.
bool HeldOnKeyboard;

TEST_F(Display, AKeyHeldThroughAModeChangeIsNotPressedAgain) {
  XServer.DisplayKeysHeld = [] { return HeldOnKeyboard; };
  ClearKeys();
  ResetKeySamples();
  DisplayMode.FullScreen = DisplayMode.HighResolution = false;
  const struct {
    int enter;      // the key array's Enter
    bool keyboard;  // Enter down on the keyboard itself
    size_t modes;   // mode requests so far
  } steps[] = {
      {1, true, 1},                                                // pressed: full screen
      {0, true, 1}, {1, true, 1}, {0, true, 1}, {1, true, 1},      // forgotten, repeated: still held
      {1, false, 1},                                               // let go, the array lagging behind
      {0, false, 1},
      {1, true, 2},                                                // a new press: a window again
  };
  int n = 0;
  for (const auto& step : steps) {
    key[KEY_ENTER] = step.enter;
    HeldOnKeyboard = step.keyboard;
    ReadInput();
    DisplayKeyStep();
    EXPECT_EQ(Requests.size(), step.modes) << "step " << n;
    n++;
  }
  ClearKeys();
  XServer = LibraryXServer;
}

// A display key let go while the mode changed, and pressed again before
// the next look (a quick second tap on a busy machine), is down on the
// keyboard at that look, and the key array may show nothing of it: only the
// key buffer tells the new press. Whether the key was let go is looked at
// the moment the mode change is done. Held through it, the buffer's press
// (a repeat, or the library pressing what it finds held) is no new one.
int HeldLooks;                  // DisplayKeysHeld calls so far
std::vector<bool> HeldAnswers;  // what each says; the last one from then on

TEST_F(Display, ADisplayKeyPressedAgainDuringAModeChangeIsTaken) {
  XServer.DisplayKeysHeld = []() -> bool {
    const size_t look = static_cast<size_t>(HeldLooks++);
    return HeldAnswers[look < HeldAnswers.size() ? look : HeldAnswers.size() - 1];
  };
  const struct {
    const char* what;
    std::vector<bool> held;  // the keyboard at each look: just after the change, then the next iteration's
    size_t modes;
  } cases[] = {
      {"let go during the change, pressed again", {false, true}, 2},
      {"held through the change", {true, true}, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    ClearKeys();
    ResetKeySamples();
    DisplayMode.FullScreen = DisplayMode.HighResolution = false;
    key[KEY_ENTER] = 1;
    HeldLooks = 0;
    HeldAnswers = c.held;
    ReadInput();
    DisplayKeyStep();  // the first press: full screen
    ASSERT_EQ(Requests.size(), 1u) << c.what;
    key[KEY_ENTER] = 0;  // forgotten by the array
    ReadInput();
    Input.Taps[0] = KEY_ENTER;  // the buffer: a press since the last look
    Input.TapCount = 1;
    DisplayKeyStep();
    EXPECT_EQ(Requests.size(), c.modes) << c.what;
    HeldAnswers = {false};
    for (int i = 0; i < 3; i++) {
      ReadInput();
      DisplayKeyStep();
    }
    EXPECT_EQ(Requests.size(), c.modes) << c.what << ": once";
  }
  ClearKeys();
  Input = {};
  XServer = LibraryXServer;
}

// ---- beyond the two flags: the desktop full screen and the window's sizes ----

int DesktopW = 1920, DesktopH = 1080;
int FakeDesktop(int* w, int* h) {
  if (DesktopW <= 0) return -1;
  *w = DesktopW;
  *h = DesktopH;
  return 0;
}

TEST(Picture, TheLargestCentredFourByThreeArea) {
  const struct {
    int pageW, pageH, x, y, w, h;
  } cases[] = {{640, 480, 0, 0, 640, 480},      {1024, 768, 0, 0, 1024, 768},    {1920, 1080, 240, 0, 1440, 1080},
               {2560, 1440, 320, 0, 1920, 1440}, {1280, 1024, 0, 32, 1280, 960}, {3840, 2160, 480, 0, 2880, 2160},
               {1366, 768, 171, 0, 1024, 768}};
  for (const auto& c : cases) {
    int x, y, w, h;
    PictureArea(c.pageW, c.pageH, x, y, w, h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{c.x, c.y, c.w, c.h})) << c.pageW << "x" << c.pageH;
  }
}

bool WindowManagerOffersFullScreen;
int FullScreenAsked, FullScreenLeft, ResizesLet;
bool MonitorListed;              // else the server lists no monitors: the desktop's size is used
ScreenArea Monitor, AskedOn, Covered, Placed;
bool ModeKept;                   // the library's full screen at that size would keep the monitor's mode
int PlacesKept, PlacesPutBack;   // RememberWindowPlace and PutWindowBack calls
int GivenW, GivenH;              // the size the window manager gave the window; 0 for none
bool GivenMaximised;             // and whether it was maximised then
int MaximisesAsked;              // MaximiseWindow calls that maximise
int GrantedAfter;                // FullScreenGranted says so from this look on; 0 never
int GrantLooks;                  // FullScreenGranted calls
bool LastMaximise;               // what the last call asked

class Sizes : public Display {
 protected:
  void SetUp() override {
    Display::SetUp();
    WindowManagerOffersFullScreen = false;  // as on a bare X server, whatever runs where the tests do
    FullScreenAsked = FullScreenLeft = ResizesLet = 0;
    MonitorListed = false;
    AskedOn = Covered = Placed = {-1, -1, -1, -1};
    GivenW = GivenH = 0;
    GivenMaximised = false;
    MaximisesAsked = 0;
    XServer.WindowManagerFullScreen = [] { return WindowManagerOffersFullScreen; };
    XServer.MonitorOfWindow = [](ScreenArea* area) {
      if (MonitorListed) *area = Monitor;
      return MonitorListed;
    };
    XServer.AskForFullScreenOn = [](const ScreenArea& area) {
      FullScreenAsked++;
      AskedOn = area;
    };
    XServer.LeaveWindowManagerFullScreen = [] { FullScreenLeft++; };
    XServer.CoverMonitor = [](const ScreenArea& area) { Covered = area; };
    ModeKept = true;
    XServer.FullScreenKeepsTheMode = [](int, int) { return ModeKept; };
    XServer.PlaceWindowAt = [](const ScreenArea& area) { Placed = area; };
    PlacesKept = PlacesPutBack = 0;
    XServer.RememberWindowPlace = [] { PlacesKept++; };
    XServer.PutWindowBack = [] { PlacesPutBack++; };
    Following = {};
    XServer.LetWindowResize = [](int minW, int minH) {
      EXPECT_EQ(minW, 320);
      EXPECT_EQ(minH, 240);
      ResizesLet++;
    };
    GrantedAfter = 1;  // as a window manager that grants it at once
    GrantLooks = 0;
    XServer.FullScreenGranted = [] { return GrantedAfter > 0 && ++GrantLooks >= GrantedAfter; };
    XServer.MaximiseWindow = [](bool on) {
      MaximisesAsked += on ? 1 : 0;
      LastMaximise = on;
    };
    XServer.WindowResized = [](int w, int h, int* newW, int* newH, bool* maximised) {
      if (GivenW <= 0 || (GivenW == w && GivenH == h)) return false;
      *maximised = GivenMaximised;
      *newW = GivenW;
      *newH = GivenH;
      return true;
    };
    Video.DesktopSize = FakeDesktop;
    DesktopW = 1920;
    DesktopH = 1080;
    DisplayMode.FullScreen = DisplayMode.HighResolution = DisplayMode.DesktopFullScreen = false;
    DisplayMode.WindowStep = 0;
    DisplayMode.FreeWidth = DisplayMode.FreeHeight = 0;
    DisplayMode.Chosen = Settings{false, 0, false, 0};
  }
  void TearDown() override {
    XServer = LibraryXServer;
    SetWholeWhenWider(false);
    Video.DesktopSize = LibraryVideo.DesktopSize;
    DisplayMode.DesktopFullScreen = false;
    DisplayMode.WindowStep = 0;
    DisplayMode.FreeWidth = DisplayMode.FreeHeight = 0;
    DisplayMode.Chosen = {false, 0, false, 0};
    DisplayMode.FullScreen = DisplayMode.HighResolution = false;
    DisplayChoice = {0, 0, 0, 0, -1};
    Display::TearDown();
  }
  // One step: the keys given, then what was asked for and what is drawn into.
  void Keys(const char* keys) {
    Requests.clear();
    std::string k = keys;
    bool ok = true;
    if (k == "Enter" || k == "F2") ok = HandleDisplayKeys(k == "F2", k == "Enter");
    if (k == "F3" || k == "F11") ok = HandleSizeKeys(k == "F3", k == "F11");
    ASSERT_TRUE(ok) << keys;
  }
};

// Each step also says whether the window's place on the screen was kept
// (F11 from a window) and put back (a window again after F11's).
TEST_F(Sizes, F11AndF3AndTheWayBack) {
  ASSERT_TRUE(SetModeFromFlags());
  const struct {
    const char* keys;
    std::vector<ModeRequest> asked;
    int pictureW, pictureH, pictureX, weight;
    bool desktop;
    int step;
    int placeKept, placePutBack;
  } steps[] = {
      {"F3", {{false, 960, 720}}, 960, 720, 0, 1, false, 1, 0, 0},
      {"F3", {{false, 1280, 960}}, 1280, 960, 0, 2, false, 2, 0, 0},
      {"F3", {{false, 640, 480}}, 640, 480, 0, 1, false, 0, 0, 0},  // 1600 x 1200 does not fit 1080 rows: round again
      {"F3", {{false, 960, 720}}, 960, 720, 0, 1, false, 1, 0, 0},
      {"F11", {{true, 1920, 1080}}, 1440, 1080, 240, 2, true, 1, 1, 0},
      {"F3", {}, 1440, 1080, 240, 2, true, 1, 0, 0},                 // no window to size
      {"F2", {}, 1440, 1080, 240, 2, true, 1, 0, 0},                 // not the flags' full screen
      {"Enter", {{false, 960, 720}}, 960, 720, 0, 1, false, 1, 0, 1},  // back to the window it left
      {"Enter", {{true, 640, 480}}, 640, 480, 0, 1, false, 1, 0, 0},   // the flags' full screen, as ever
      {"F3", {}, 640, 480, 0, 1, false, 1, 0, 0},
      {"F11", {{true, 1920, 1080}}, 1440, 1080, 240, 2, true, 1, 0, 0},  // not from a window: nothing to keep
      {"F11", {{false, 960, 720}}, 960, 720, 0, 1, false, 1, 0, 1},
      {"F11", {{true, 1920, 1080}}, 1440, 1080, 240, 2, true, 1, 1, 0},
      {"F11", {{false, 960, 720}}, 960, 720, 0, 1, false, 1, 0, 1},
  };
  int n = 0;
  for (const auto& step : steps) {
    const int keptBefore = PlacesKept, putBackBefore = PlacesPutBack;
    Keys(step.keys);
    EXPECT_EQ(PlacesKept - keptBefore, step.placeKept) << "step " << n << " " << step.keys;
    EXPECT_EQ(PlacesPutBack - putBackBefore, step.placePutBack) << "step " << n << " " << step.keys;
    ASSERT_EQ(Requests, step.asked) << "step " << n << " " << step.keys;
    EXPECT_EQ(Picture.Width, step.pictureW) << "step " << n;
    EXPECT_EQ(Picture.Height, step.pictureH) << "step " << n;
    EXPECT_EQ(CurrentScreen->w, step.pictureW) << "step " << n;
    EXPECT_EQ(CurrentScreen->x_ofs, step.pictureX) << "step " << n << ": the picture's place on the page";
    EXPECT_EQ(Picture.LineWeight, step.weight) << "step " << n;
    EXPECT_EQ(DisplayMode.DesktopFullScreen, step.desktop) << "step " << n;
    EXPECT_EQ(DisplayMode.WindowStep, step.step) << "step " << n;
    n++;
  }
}

// The picture is drawn into its area of whichever page is the back page,
// and the bars stay as black as the pages were made.
TEST_F(Sizes, TheBarsStayBlackAcrossFlips) {
  Keys("F11");
  ASSERT_NE(Pages[1], nullptr);
  for (int frame = 0; frame < 3; frame++) {
    BITMAP* page = Pages[0];
    ASSERT_EQ(CurrentScreen->line[0], page->line[0] + 240) << "frame " << frame;
    clear_to_color(CurrentScreen, 63);
    SwapBuffer();
    ASSERT_EQ(ShownPages.size(), static_cast<size_t>(frame + 1));
    const std::vector<unsigned char>& shown = ShownPages.back();
    for (int y : {0, 539, 1079})
      for (int x : {0, 239, 240, 1679, 1680, 1919})
        EXPECT_EQ(shown[static_cast<size_t>(y) * 1920 + x], (x >= 240 && x < 1680) ? 63 : 0) << x << "," << y;
  }
}

// Under a window manager that offers it, F11 is a window the desktop's size
// that the window manager is asked to show full screen, not the library's
// full screen; F11 again is the window it left.
TEST_F(Sizes, F11AsksTheWindowManagerWhereThereIsOne) {
  ASSERT_TRUE(SetModeFromFlags());
  WindowManagerOffersFullScreen = true;
  Keys("F11");
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_FALSE(Requests[0].fullScreen) << "a managed window";
  EXPECT_EQ(Requests[0].width, 1920);
  EXPECT_EQ(Requests[0].height, 1080);
  EXPECT_EQ(FullScreenAsked, 1);
  EXPECT_EQ((std::vector<int>{AskedOn.X, AskedOn.Y, AskedOn.Width, AskedOn.Height}),
            (std::vector<int>{0, 0, 1920, 1080}));
  EXPECT_TRUE(DisplayMode.DesktopFullScreen);
  EXPECT_EQ(FullScreenLeft, 0);
  Keys("F11");
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].width, 640);
  EXPECT_EQ(FullScreenAsked, 1) << "asked once, for the full screen only";
  EXPECT_EQ(FullScreenLeft, 1) << "and asked to end it before the window's size";
  EXPECT_GE(ResizesLet, 1) << "the window is resizable again";
  WindowManagerOffersFullScreen = false;
  Keys("F11");
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_TRUE(Requests[0].fullScreen) << "no window manager's: the library's own, as before";
}

// A window manager that says it offers full screen but leaves the window as
// it was: after two seconds of looking, the library's own full screen on that
// monitor, and straight away at every later F11. One that grants it, even
// late, is left to it.
TEST_F(Sizes, F11WithoutTheWindowManagersGrantFallsBackToTheLibrarysOwn) {
  WindowManagerOffersFullScreen = true;
  for (int grantedAfter : {30, 0}) {
    ASSERT_TRUE(SetModeFromFlags()) << grantedAfter;
    GrantedAfter = grantedAfter;
    GrantLooks = 0;
    FullScreenLeft = 0;
    Keys("F11");
    ASSERT_EQ(Requests, (std::vector<ModeRequest>{{false, 1920, 1080}})) << "the window manager's, asked";
    for (int i = 1; i < FullScreenGrantIterations; i++) ASSERT_TRUE(FollowFullScreenGrant());
    EXPECT_EQ(Requests.size(), 1u) << grantedAfter << ": still waiting, or granted";
    ASSERT_TRUE(FollowFullScreenGrant());
    for (int i = 0; i < 100; i++) ASSERT_TRUE(FollowFullScreenGrant());
    if (grantedAfter) {
      EXPECT_EQ(Requests.size(), 1u) << "granted late: left to the window manager";
      EXPECT_EQ(FullScreenLeft, 0);
      Keys("F11");
      continue;
    }
    ASSERT_EQ(Requests, (std::vector<ModeRequest>{{false, 1920, 1080}, {true, 1920, 1080}}))
        << "never granted: the library's own, once";
    EXPECT_EQ(FullScreenLeft, 1) << "the window manager's asked to end first";
    EXPECT_TRUE(DisplayMode.DesktopFullScreen);
    Keys("F11");
    EXPECT_EQ(Requests, (std::vector<ModeRequest>{{false, 640, 480}}));
    Keys("F11");
    EXPECT_EQ(Requests, (std::vector<ModeRequest>{{true, 1920, 1080}})) << "at once the next time";
  }
}

// F11 fills the monitor the window is on, never the box around all of
// them: a window manager's full screen asked on that monitor, or the
// library's own moved over it; where that would switch the monitor's mode,
// a window the monitor's size put over it. The picture is that monitor's size.
TEST_F(Sizes, F11FillsTheMonitorTheWindowIsOn) {
  ASSERT_TRUE(SetModeFromFlags());
  DesktopW = 3200;  // a 1920 x 1080 monitor beside a 1280 x 1024 one
  MonitorListed = true;
  Monitor = {1920, 0, 1280, 1024};
  const struct {
    bool manager, modeKept, libraryFullScreen;
    ScreenArea* placed;
  } cases[] = {{true, true, false, &AskedOn}, {false, true, true, &Covered}, {false, false, false, &Placed}};
  for (const auto& c : cases) {
    WindowManagerOffersFullScreen = c.manager;
    ModeKept = c.modeKept;
    AskedOn = Covered = Placed = {-1, -1, -1, -1};
    Keys("F11");
    ASSERT_EQ(Requests.size(), 1u) << c.manager << c.modeKept;
    EXPECT_EQ(Requests[0].fullScreen, c.libraryFullScreen);
    EXPECT_EQ(Requests[0].width, 1280);
    EXPECT_EQ(Requests[0].height, 1024);
    for (ScreenArea* area : {&AskedOn, &Covered, &Placed})
      EXPECT_EQ((std::vector<int>{area->X, area->Y, area->Width, area->Height}),
                area == c.placed ? (std::vector<int>{1920, 0, 1280, 1024}) : (std::vector<int>{-1, -1, -1, -1}))
          << c.manager << c.modeKept;
    EXPECT_EQ(Picture.Width, 1280);  // 5:4, taller than 4:3: the 4:3 area, centred
    EXPECT_EQ(Picture.Height, 960);
    EXPECT_EQ(CurrentScreen->y_ofs, 32);
    Keys("F11");
  }
}

TEST(Monitors, TheOneHoldingTheWindowsCentre) {
  const ScreenArea monitors[] = {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {0, 0, 3840, 1080}, {-1280, 200, 1280, 1024}};
  const bool primary[] = {false, true, false, false};
  const struct {
    int count, x, y, chosen;
  } cases[] = {
      {4, 960, 540, 0},       // inside the left one, and inside the box around both: the smaller
      {4, 2000, 10, 1},       // the right one
      {4, 1919, 1079, 0},     // its last pixel
      {4, 1920, 1079, 1},     // the next one's first
      {4, -5, 600, 3},        // left of the origin
      {4, 5000, 5000, 1},     // nowhere: the primary one
      {1, 5000, 5000, 0},     // nowhere and none primary: the first
      {0, 10, 10, -1},        // no monitors
  };
  for (const auto& c : cases)
    EXPECT_EQ(MonitorHolding(monitors, primary, c.count, c.x, c.y), c.chosen) << c.x << "," << c.y << " of " << c.count;
  // Stacked one above the other, the lower one primary: F11 fills the one
  // the window is on, by its rows as much as by its columns.
  const ScreenArea stacked[] = {{0, 0, 1920, 1080}, {0, 1080, 2560, 1440}};
  const bool lowerPrimary[] = {false, true};
  const struct {
    int x, y, chosen;
  } rows[] = {{960, 540, 0}, {960, 1079, 0}, {960, 1080, 1}, {960, 2000, 1}, {2200, 500, 1}, {100, -50, 1}};
  for (const auto& c : rows)
    EXPECT_EQ(MonitorHolding(stacked, lowerPrimary, 2, c.x, c.y), c.chosen) << "stacked, " << c.x << "," << c.y;
}

// The window manager resizes or maximises the window: once the size has
// held for a few iterations, the window gets a mode of that size, as free
// to resize as before; a drag through many sizes sets one mode. F3 goes
// back to its steps. Full screen has no window to follow.
TEST_F(Sizes, AResizedWindowGetsAModeOfItsSize) {
  ASSERT_TRUE(SetModeFromFlags());
  EXPECT_EQ(ResizesLet, 1) << "the first window is resizable";
  auto iterations = [](int n) {
    for (int i = 0; i < n; i++) ASSERT_TRUE(FollowWindowResize());
  };
  const struct {
    int givenW, givenH;
    bool maximised;
    int wait;
    std::vector<ModeRequest> asked;
    int pictureW, pictureH, weight;
  } steps[] = {
      {1000, 700, false, 3, {}, 640, 480, 1},                  // still being dragged
      {1280, 720, false, 3, {}, 640, 480, 1},                  // a new size starts the wait again
      {1280, 720, false, 4, {{false, 1280, 720}}, 960, 720, 1},  // held: one mode, the picture its 4:3 area
      {1280, 720, false, 10, {}, 960, 720, 1},                 // the mode's own size is no news
      {1920, 1017, true, 7, {{false, 1920, 1017}}, 1356, 1017, 2},  // maximised under a panel
      {200, 100, false, 7, {{false, 320, 240}}, 320, 240, 1},  // below the hints' least: that least
  };
  int n = 0;
  for (const auto& step : steps) {
    Requests.clear();
    GivenW = step.givenW;
    GivenH = step.givenH;
    GivenMaximised = step.maximised;
    iterations(step.wait);
    ASSERT_EQ(Requests, step.asked) << "step " << n;
    if (!step.asked.empty())
      EXPECT_EQ(DisplayMode.Chosen.WindowMaximised, step.maximised) << "step " << n << ": kept maximised or not";
    EXPECT_EQ(Picture.Width, step.pictureW) << "step " << n;
    EXPECT_EQ(Picture.Height, step.pictureH) << "step " << n;
    EXPECT_EQ(Picture.LineWeight, step.weight) << "step " << n;
    n++;
  }
  EXPECT_EQ(ResizesLet, 4) << "each window mode is resizable again";
  EXPECT_EQ(DisplayMode.Chosen.WindowWidth, 320) << "the size given is kept as chosen";
  EXPECT_EQ(DisplayMode.Chosen.WindowHeight, 240);
  GivenW = 0;
  Keys("F3");
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].width, 960) << "F3 steps on from the step it had";
  Keys("F11");
  GivenW = 800;
  GivenH = 600;
  Requests.clear();
  iterations(20);
  EXPECT_TRUE(Requests.empty()) << "no window to follow in full screen";
}

// A size the window manager (or anyone sending events) asked for that no
// mode can have: the window falls back to another, and the size the player
// chose before stays chosen; the impossible one is never kept.
TEST_F(Sizes, ASizeThatCannotBeSetIsNotKept) {
  DisplayMode.Chosen.WindowWidth = DisplayMode.FreeWidth = 1280;
  DisplayMode.Chosen.WindowHeight = DisplayMode.FreeHeight = 720;
  ASSERT_TRUE(SetModeFromFlags());
  ASSERT_EQ(Requests.back(), (ModeRequest{false, 1280, 720}));
  Requests.clear();
  GivenW = GivenH = 65535;  // larger than the desktop: the steps that fit are set instead
  for (int i = 0; i < 10; i++) ASSERT_TRUE(FollowWindowResize());
  ASSERT_FALSE(Requests.empty());
  EXPECT_NE(Requests.back().width, 65535);
  EXPECT_EQ(DisplayMode.Chosen.WindowWidth, 1280) << "the player's size stays chosen";
  EXPECT_EQ(DisplayMode.Chosen.WindowHeight, 720);
  GivenW = 0;
}

// A size the window manager gave, kept from the last run: the window opens
// at it where the desktop holds it; on a smaller desktop the steps that fit
// are used, and what the player chose is kept for a bigger one.
TEST_F(Sizes, TheKeptWindowSizeWhereTheDesktopHoldsIt) {
  const struct {
    int desktopW, desktopH, keptW, keptH, step;
    bool maximised;
    ModeRequest asked;
    int maximisesAsked;
  } cases[] = {
      {1920, 1080, 1280, 720, 0, false, {false, 1280, 720}, 0},
      {1920, 1080, 1920, 1061, 0, true, {false, 1920, 1061}, 1},  // maximised under a panel: maximised again
      {1366, 768, 1600, 900, 2, true, {false, 640, 480}, 0},      // too big here: the steps that fit
  };
  for (const auto& c : cases) {
    MaximisesAsked = 0;
    DisplayMode.Chosen.WindowMaximised = c.maximised;
    DesktopW = c.desktopW;
    DesktopH = c.desktopH;
    DisplayMode.Chosen.WindowWidth = DisplayMode.FreeWidth = c.keptW;
    DisplayMode.Chosen.WindowHeight = DisplayMode.FreeHeight = c.keptH;
    DisplayMode.WindowStep = DisplayMode.Chosen.WindowStep = c.step;
    Requests.clear();
    ASSERT_TRUE(SetModeFromFlags());
    ASSERT_EQ(Requests.size(), 1u) << c.keptW;
    EXPECT_EQ(Requests[0].width, c.asked.width) << c.keptW;
    EXPECT_EQ(Requests[0].height, c.asked.height) << c.keptW;
    EXPECT_EQ(DisplayMode.Chosen.WindowWidth, c.keptW) << "what the player chose stays chosen";
    EXPECT_EQ(DisplayMode.Chosen.WindowStep, c.step);
    EXPECT_EQ(MaximisesAsked, c.maximisesAsked) << c.keptW;
  }
  DesktopW = 1920;
  DesktopH = 1080;
  Keys("F3");
  EXPECT_EQ(DisplayMode.Chosen.WindowWidth, 0) << "F3 goes back to the steps, and they are kept";
  EXPECT_FALSE(DisplayMode.Chosen.WindowMaximised);
  EXPECT_FALSE(LastMaximise) << "a step's size ends the maximising";
}

// The options screen's display row: what it shows follows every mode
// change, keys or not, and what it asks for is set and kept as chosen.
TEST_F(Sizes, TheOptionsDisplayRow) {
  ASSERT_TRUE(SetModeFromFlags());
  ShowDisplayInChoices();
  EXPECT_EQ(DisplayChoice.Count, 4) << "640, 960 and 1280 wide fit 1080 rows, and full screen";
  const struct {
    const char* keys;  // or nothing: the row asks for choice
    int choice;
    std::vector<ModeRequest> asked;
    int shown, windowW, windowH;
    bool desktop;
    int chosenStep;
  } steps[] = {
      {"", 2, {{false, 1280, 960}}, 2, 1280, 960, false, 2},
      {"", 2, {}, 2, 1280, 960, false, 2},                   // already so
      {"", 3, {{true, 1920, 1080}}, 3, 1920, 1080, true, 2},  // full screen on the desktop
      {"", 0, {{false, 640, 480}}, 0, 640, 480, false, 0},
      {"F3", -1, {{false, 960, 720}}, 1, 960, 720, false, 1},
      {"F11", -1, {{true, 1920, 1080}}, 3, 1920, 1080, true, 1},
      {"Enter", -1, {{false, 960, 720}}, 1, 960, 720, false, 1},
      {"Enter", -1, {{true, 640, 480}}, 3, 640, 480, false, 1},  // the flags' full screen is full screen too
      {"", 1, {{false, 960, 720}}, 1, 960, 720, false, 1},       // and the row leaves it for a window
      {"", 7, {}, 1, 960, 720, false, 1},                        // no such choice
  };
  int n = 0;
  for (const auto& step : steps) {
    Requests.clear();
    if (step.keys[0]) {
      Keys(step.keys);
    } else {
      DisplayChoice.Asked = step.choice;
      ASSERT_TRUE(TakeDisplayChoice());
    }
    EXPECT_EQ(DisplayChoice.Asked, -1) << "step " << n;
    ASSERT_EQ(Requests, step.asked) << "step " << n;
    EXPECT_EQ(DisplayChoice.Shown, step.shown) << "step " << n;
    EXPECT_EQ(DisplayChoice.WindowWidth, step.windowW) << "step " << n;
    EXPECT_EQ(DisplayChoice.WindowHeight, step.windowH) << "step " << n;
    EXPECT_EQ(DisplayMode.Chosen.DesktopFullScreen, step.desktop) << "step " << n;
    EXPECT_EQ(DisplayMode.Chosen.WindowStep, step.chosenStep) << "step " << n;
    n++;
  }
}

// Widescreen: the desktop's 16:9 page drawn whole, the view widened; the
// centre and the scale are those of its 4:3 area, so every point of that
// area lands on the same pixel as before. Off again, the area between black
// bars, with no mode change.
TEST_F(Sizes, WidescreenDrawsTheWholePageAtTheSameScale) {
  Keys("F11");
  float inArea[4][2];
  const float points[4][3] = {{0, 0, 5}, {-20, 14.5f, 20}, {3, -2, 7}, {0.999f, 0.5f, 1}};
  for (int i = 0; i < 4; i++) {
    int out[2];
    Project3f(points[i], out);
    inArea[i][0] = fixtof(out[0]) + 240;
    inArea[i][1] = fixtof(out[1]);
  }
  EXPECT_EQ(Picture.Wide, 1.0f);
  Requests.clear();
  SetWholeWhenWider(true);
  SetRenderTarget(BackPicture());
  EXPECT_TRUE(Requests.empty()) << "no mode change";
  EXPECT_EQ(Picture.Width, 1920);
  EXPECT_EQ(Picture.Height, 1080);
  EXPECT_EQ(CurrentScreen->x_ofs, 0);
  EXPECT_EQ(Picture.CentreX, 960);
  EXPECT_EQ(Picture.ScaleX, 719.0f);
  EXPECT_FLOAT_EQ(Picture.Wide, 959.0f / 719.0f);
  for (int i = 0; i < 4; i++) {
    int out[2];
    Project3f(points[i], out);
    EXPECT_NEAR(fixtof(out[0]), inArea[i][0], 1.0 / 65536 * 4) << "point " << i;
    EXPECT_EQ(fixtof(out[1]), inArea[i][1]) << "point " << i;
  }
  SetWholeWhenWider(false);
  SetRenderTarget(BackPicture());
  EXPECT_EQ(Picture.Width, 1440);
  EXPECT_EQ(CurrentScreen->x_ofs, 240);
  EXPECT_EQ(Picture.Wide, 1.0f);
}

// A desktop the library cannot tell, or too small for a bigger window: the
// usual modes, and F3 does nothing.
TEST_F(Sizes, NoDesktopSizeMeansTheUsualModes) {
  DesktopW = 0;
  Keys("F3");
  EXPECT_EQ(Requests.size(), 0u);
  Keys("F11");
  EXPECT_FALSE(DisplayMode.DesktopFullScreen);
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].width, 640);
  EXPECT_FALSE(Requests[0].fullScreen);
  DesktopW = 800;
  DesktopH = 600;
  EXPECT_EQ(WindowStepsThatFit(), 1);
  DesktopW = 2560;
  DesktopH = 1440;
  EXPECT_EQ(WindowStepsThatFit(), 4);
  DesktopW = 3840;  // a 4K desktop: up to 2560 x 1920, with room for a panel
  DesktopH = 2160;
  EXPECT_EQ(WindowStepsThatFit(), 7);
}

// What the player chose is kept apart from what this desktop allows: a
// saved window too big for the desktop opens the largest size that fits, and
// a desktop that refuses full screen gives the window, and neither changes
// what is saved. Only the player's keys change that.
TEST_F(Sizes, ADesktopThatAllowsLessLeavesTheChoiceAsItWas) {
  const struct {
    int desktopW, desktopH;
    int refused;
    Settings chosen;
    int openedW, step;
  } cases[] = {
      {1920, 1080, 0, {false, 3, false, 0}, 1280, 2},  // 1600 x 1200 does not fit: the largest that does
      {1366, 768, 0, {false, 3, false, 0}, 640, 0},    // only 640 x 480 fits a laptop's screen
      {1920, 1080, 1, {true, 1, false, 0}, 960, 1},    // full screen refused: the chosen window
  };
  for (const auto& c : cases) {
    SetUp();
    DesktopW = c.desktopW;
    DesktopH = c.desktopH;
    RefusedModes = c.refused;
    DisplayMode.Chosen = c.chosen;
    DisplayMode.DesktopFullScreen = c.chosen.DesktopFullScreen;
    DisplayMode.WindowStep = c.chosen.WindowStep;
    ASSERT_TRUE(SetModeFromFlags()) << c.desktopW;
    EXPECT_EQ(Requests.back().width, c.openedW) << c.desktopW;
    EXPECT_FALSE(DisplayMode.DesktopFullScreen) << c.desktopW;
    EXPECT_EQ(DisplayMode.WindowStep, c.step) << c.desktopW;
    EXPECT_EQ(DisplayMode.Chosen.DesktopFullScreen, c.chosen.DesktopFullScreen) << c.desktopW << ": the choice kept";
    EXPECT_EQ(DisplayMode.Chosen.WindowStep, c.chosen.WindowStep) << c.desktopW << ": the choice kept";
  }
  // The keys are the player's choice.
  SetUp();
  ASSERT_TRUE(SetModeFromFlags());
  Keys("F3");
  EXPECT_EQ(DisplayMode.Chosen.WindowStep, 1);
  Keys("F11");
  EXPECT_TRUE(DisplayMode.Chosen.DesktopFullScreen);
  Keys("Enter");
  EXPECT_FALSE(DisplayMode.Chosen.DesktopFullScreen);
  EXPECT_EQ(DisplayMode.Chosen.WindowStep, 1);
}

// A few frames of short lines in the top left quarter of the picture, each
// shown with SwapBuffer; after each, check(frame, the page just shown).
template <typename Check>
void DrawFramesOfLines(int seed, Check check) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> x(0, Picture.Width * 65536), y(0, Picture.Height * 65536);
  const int colours[4] = {ColourWhite, ColourRed, ColourGreen, ColourBlue};
  for (int frame = 0; frame < 30; frame++) {
    ClearScreen();
    for (int i = 0; i < 1 + frame % 7; i++) {
      int a[2] = {x(rng) / 2, y(rng) / 2}, b[2] = {a[0] + x(rng) / 16, a[1] + y(rng) / 16};
      SetColour(colours[rng() & 3]);
      DoLine(a, b);
    }
    SwapBuffer();
    // Drawing alternates between two memory pages: the one just shown is
    // the one not drawn into next.
    check(frame, PageLayout.Sent ? PageLayout.Sent : Pages[0]);
  }
}

// A random walk of window sizes and widescreen through the game's own mode
// calls, as the game makes them (SetupScreen again for each size, never
// ShutdownScreen between): the allocator often gives a new page the very
// address of a freed one of another size, and a tile grid kept for that
// address once cleared past the page's end or left old lines uncleared.
// Every frame must start black all over, and the window show exactly the
// page drawn; in flip mode and in copy mode alike.
TEST_F(Display, ARandomWalkOfModesLeavesNothingOfAnOlderPage) {
  SetupPrimitives();
  BuildPalette();
  const struct {
    const char* what;
    bool copied;
  } modes[] = {{"flipped", false}, {"copied", true}};
  for (const auto& mode : modes) {
    SetUp();
    if (mode.copied) Video.CreatePage = [](int, int) -> BITMAP* { return nullptr; };
    BITMAP* window = create_bitmap_ex(8, 1024, 768);
    BITMAP* previous = screen;
    int stale = 0, unlike = 0, frames = 0;
    for (unsigned seed = 1; seed <= 10; seed++) {
      std::mt19937 rng(seed);
      for (int step = 0; step < 100; step++) {
        const int width = 160 + static_cast<int>(rng() % 865), height = 120 + static_cast<int>(rng() % 649);
        if (rng() % 4 == 0 && Pages[0]) {
          SetWidescreen(rng() % 2 == 0);
        } else {
          ASSERT_TRUE(SetupScreen(width, height, false)) << width << "x" << height;
        }
        clear_to_color(window, 0);  // a new mode's window starts black
        window->w = PageLayout.Width;
        window->h = PageLayout.Height;
        screen = window;
        for (int frame = 0; frame < 2; frame++, frames++) {
          ClearScreen();
          for (int y = 0; y < CurrentScreen->h; y++)
            for (int x = 0; x < CurrentScreen->w; x++) stale += CurrentScreen->line[y][x] != 0;
          int a[2] = {static_cast<int>(rng() % (Picture.Width * 65536u)), static_cast<int>(rng() % (Picture.Height * 65536u))};
          int b[2] = {static_cast<int>(rng() % (Picture.Width * 65536u)), static_cast<int>(rng() % (Picture.Height * 65536u))};
          SetColour(ColourWhite);
          DoLine(a, b);
          BITMAP* drawn = Pages[0];  // the back page, drawn into and shown next
          std::vector<unsigned char> page;
          for (int y = 0; y < drawn->h; y++) page.insert(page.end(), drawn->line[y], drawn->line[y] + drawn->w);
          SwapBuffer();
          if (mode.copied) {
            for (int y = 0; y < drawn->h; y++)
              unlike += memcmp(window->line[y], &page[static_cast<size_t>(y) * drawn->w], drawn->w) != 0;
            blit(drawn, window, 0, 0, 0, 0, drawn->w, drawn->h);  // as it should be, whatever was sent
          } else {
            unlike += ShownPages.empty() || ShownPages.back() != page;
          }
        }
      }
    }
    screen = previous;
    window->w = 1024;
    window->h = 768;
    destroy_bitmap(window);
    EXPECT_EQ(stale, 0) << mode.what << ": pixels of an older frame left after a clear, in " << frames << " frames";
    EXPECT_EQ(unlike, 0) << mode.what << ": frames the window showed unlike the page";
    ShutdownScreen();
    Video = LibraryVideo;
  }
}

const struct {
  int width, height;
} CopiedSizes[] = {{640, 480}, {1920, 1080}, {1080, 1920}};

// Copy mode, as in an X window whose image the library converts: each frame
// sends the window only the tiles lit now or in the frame before, and the
// window ends every frame exactly as the page is, bars and all; a tile that
// was never lit is never sent.
TEST_F(Display, ACopiedFrameLeavesTheWindowExactlyAsThePage) {
  Video.CreatePage = [](int, int) -> BITMAP* { return nullptr; };  // no video pages: copy mode
  SetupPrimitives();
  BuildPalette();
  for (const auto& size : CopiedSizes) {
    ASSERT_TRUE(SetupScreen(size.width, size.height, false)) << size.width;
    ASSERT_EQ(Pages[1], nullptr);
    ASSERT_NE(PageLayout.Sent, nullptr) << "two memory pages to alternate between";
    BITMAP* window = create_bitmap_ex(8, size.width, size.height);
    clear_to_color(window, 5);  // whatever the window showed before
    BITMAP* previous = screen;
    screen = window;
    int mismatches = 0;
    bool sentinelKept = false;
    const int sx = size.width - 1, sy = size.height - 1;  // a corner no line reaches
    BITMAP* drawnInto = Pages[0];
    DrawFramesOfLines(size.width, [&](int frame, BITMAP* shown) {
      EXPECT_EQ(shown, drawnInto) << "the page drawn is the page shown";
      EXPECT_NE(Pages[0], shown) << "the next frame goes to the other page";
      drawnInto = Pages[0];
      if (frame > 0) sentinelKept = sentinelKept || window->line[sy][sx] == 77;
      window->line[sy][sx] = shown->line[sy][sx];
      for (int r = 0; r < size.height; r++)
        if (memcmp(window->line[r], shown->line[r], static_cast<size_t>(size.width)) != 0) mismatches++;
      window->line[sy][sx] = 77;  // to be left alone by the next copy
    });
    EXPECT_EQ(mismatches, 0) << size.width << "x" << size.height << ": rows of the window unlike the page";
    EXPECT_TRUE(sentinelKept) << size.width << "x" << size.height << ": dark tiles were copied too";
    screen = previous;
    destroy_bitmap(window);
    ShutdownScreen();
  }
}

// ---- straight into the window's image ----

struct FakeWindow {
  int width, height;
  std::vector<uint32_t> image;   // what the game writes
  std::vector<uint32_t> shown;   // what has been put on the window
};
FakeWindow* TheWindow;
void FakePut(int x, int y, int width, int height) {
  FakeWindow& w = *TheWindow;
  ASSERT_TRUE(x >= 0 && y >= 0 && x + width <= w.width && y + height <= w.height) << x << "," << y;
  for (int r = y; r < y + height; r++)
    std::copy_n(&w.image[size_t(r) * w.width + x], width, &w.shown[size_t(r) * w.width + x]);
}

// The window's pixel of each palette entry is the library's own: the same
// 6-to-8-bit widening and the same layout give the same bits as the
// library's converter.
TEST(WindowImage, PixelsAreTheLibrarysOwn) {
  PALETTE palette;
  for (int i = 0; i < 256; i++) palette[i] = {static_cast<unsigned char>(i & 63),
                                              static_cast<unsigned char>((i * 7 + 3) & 63),
                                              static_cast<unsigned char>((i * 13 + 60) & 63), 0};
  COLORCONV_BLITTER_FUNC* convert = _get_colorconv_blitter(8, 32);
  ASSERT_NE(convert, nullptr);
  _set_colorconv_palette(palette, 0, 255);
  unsigned char from[256];
  uint32_t theirs[256];
  for (int i = 0; i < 256; i++) from[i] = static_cast<unsigned char>(i);
  GRAPHICS_RECT source = {256, 1, 256, from}, target = {256, 1, 256 * 4, theirs};
  convert(&source, &target);
  _release_colorconv_blitter(convert);
  uint32_t ours[256];
  MakeWindowPixels(palette, {_rgb_r_shift_32, _rgb_g_shift_32, _rgb_b_shift_32}, ours);
  for (int i = 0; i < 256; i++) EXPECT_EQ(ours[i], theirs[i]) << "entry " << i;
  MakeWindowPixels(palette, {16, 8, 0}, ours);
  EXPECT_EQ(ours[0], 0x000CF3u) << "0, 3, 60 widened";
  EXPECT_EQ(ours[127], 0xFFF3BEu) << "63, 60, 47 widened";
}

// A row converted: every pixel when nothing is known of the image, and only
// those that changed when the row it was written from is known; any length.
TEST(WindowImage, RowsConvertedAndOnlyChangesWritten) {
  uint32_t pixels[256];
  for (int i = 0; i < 256; i++) pixels[i] = 0x01000000u * (i + 1);
  const int lengths[] = {0, 1, 7, 8, 9, 16, 67};
  for (int n : lengths) {
    std::vector<unsigned char> from(n), before(n);
    for (int i = 0; i < n; i++) {
      from[i] = static_cast<unsigned char>(i % 5 == 0 ? i : 0);
      before[i] = static_cast<unsigned char>(i < 8 ? 0 : from[i]);  // the first eight changed
    }
    std::vector<uint32_t> to(n, 0xDEAD);
    ConvertRow(from.data(), nullptr, to.data(), n, pixels);
    for (int i = 0; i < n; i++) EXPECT_EQ(to[i], pixels[from[i]]) << n << " pixels, at " << i;
    std::fill(to.begin(), to.end(), 0xDEAD);
    ConvertRow(from.data(), before.data(), to.data(), n, pixels);
    for (int i = 0; i < n; i++) {
      const bool changedEight = i < 8 || i >= n / 8 * 8;  // a whole eight, or the tail, which is always written
      EXPECT_EQ(to[i], changedEight ? pixels[from[i]] : 0xDEADu) << n << " pixels, at " << i;
    }
  }
}

// Copy mode straight into the window's image: after each frame the image,
// and what was put on the window, are the page's pixels exactly; pixels
// that stayed black are never written; a new palette redoes the whole image.
TEST_F(Display, StraightIntoTheWindowsImageExactlyAsThePage) {
  Video.CreatePage = [](int, int) -> BITMAP* { return nullptr; };
  SetupPrimitives();
  BuildPalette();
  for (const auto& size : CopiedSizes) {
    FakeWindow window{size.width, size.height, std::vector<uint32_t>(size_t(size.width) * size.height, 5),
                      std::vector<uint32_t>(size_t(size.width) * size.height, 5)};
    TheWindow = &window;
    const WindowImageTarget target = {reinterpret_cast<unsigned char*>(window.image.data()), size.width * 4,
                                      size.width, size.height, {16, 8, 0}, FakePut};
    SetWindowImageForTests(&target);
    ASSERT_TRUE(SetupScreen(size.width, size.height, false)) << size.width;
    set_palette(GamePalette);  // what the stand-in for the library leaves undone
    PALETTE palette;
    get_palette(palette);
    uint32_t pixels[256];
    MakeWindowPixels(palette, target.Layout, pixels);
    ASSERT_NE(pixels[ColourWhite + 63], pixels[0]) << "a palette with colours";
    // Row 0 of the picture is black in every frame (no line reaches it):
    // once the first frame has written it, a mark there must survive.
    const size_t mark = size_t(PageLayout.PictureY) * size.width + PageLayout.PictureX + 3;
    int imageRows = 0, shownRows = 0;
    bool markKept = true;
    auto compare = [&](BITMAP* shown) {
      for (int r = 0; r < size.height; r++) {
        bool image = true, put = true;
        for (int c = 0; c < size.width; c++) {
          const size_t at = size_t(r) * size.width + c;
          if (at == mark) continue;
          image = image && window.image[at] == pixels[shown->line[r][c]];
          put = put && window.shown[at] == pixels[shown->line[r][c]];
        }
        imageRows += !image;
        shownRows += !put;
      }
    };
    DrawFramesOfLines(size.height, [&](int frame, BITMAP* shown) {
      if (frame > 0) markKept = markKept && window.image[mark] == 0x77;
      window.image[mark] = pixels[shown->line[PageLayout.PictureY][PageLayout.PictureX + 3]];
      compare(shown);
      window.image[mark] = 0x77;
    });
    EXPECT_EQ(imageRows, 0) << size.width << "x" << size.height << ": rows of the image unlike the page";
    EXPECT_EQ(shownRows, 0) << size.width << "x" << size.height << ": rows put on the window unlike the page";
    EXPECT_TRUE(markKept) << size.width << "x" << size.height << ": pixels black before and after were written";

    // Another palette: the next frame converts every pixel again.
    PALETTE other;
    for (int i = 0; i < 256; i++) other[i] = {palette[i].b, palette[i].r, palette[i].g, 0};
    other[0] = {10, 20, 30, 0};  // black too: every pixel changes colour
    set_palette(other);
    MakeWindowPixels(other, target.Layout, pixels);
    ClearScreen();
    SwapBuffer();
    window.image[mark] = pixels[0];
    imageRows = shownRows = 0;
    compare(PageLayout.Sent ? PageLayout.Sent : Pages[0]);
    EXPECT_EQ(imageRows, 0) << size.width << ": a new palette, not the whole image redone";
    set_palette(palette);
    SetWindowImageForTests(nullptr);
    ShutdownScreen();
  }
}

// ---- screenshots ----

void Touch(const std::string& path) { WriteBytes(path, {0}); }

TEST(Screenshot, NamesTakenByAnythingAreSkipped) {
  ResetScreenshotSearch();
  TempDir dir;
  EXPECT_EQ(NextScreenshotPath(dir.Path()), dir.File("shot0000.bmp"));
  Touch(dir.File("shot0000.bmp"));
  mkdir(dir.File("shot0001.bmp").c_str(), 0755);                              // a directory
  ASSERT_EQ(symlink("/nonexistent/elsewhere", dir.File("shot0002.bmp").c_str()), 0);  // a dangling link
  Touch(dir.File("shot0004.bmp"));
  EXPECT_EQ(NextScreenshotPath(dir.Path()), dir.File("shot0003.bmp"));
  EXPECT_EQ(NextScreenshotPath(dir.Path()), dir.File("shot0003.bmp")) << "a name still free is offered again";
  Touch(dir.File("shot0003.bmp"));
  EXPECT_EQ(NextScreenshotPath(dir.Path()), dir.File("shot0005.bmp"));
  // The search goes on from where it ended rather than probing from 0.
  remove(dir.File("shot0000.bmp").c_str());
  EXPECT_EQ(NextScreenshotPath(dir.Path()), dir.File("shot0005.bmp"));
  ResetScreenshotSearch();
  EXPECT_EQ(NextScreenshotPath(dir.Path()), dir.File("shot0000.bmp"));
}

TEST(Screenshot, OverwritesShot9999WhenAllAreTaken) {
  ResetScreenshotSearch();
  TempDir dir;
  for (int i = 0; i <= 9999; i++) {
    char name[16];
    snprintf(name, sizeof name, "shot%04d.bmp", i);
    Touch(dir.File(name));
  }
  EXPECT_EQ(NextScreenshotPath(dir.Path()), dir.File("shot9999.bmp"));
  BITMAP* page = create_bitmap_ex(8, 4, 4);
  clear_to_color(page, 77);
  EXPECT_TRUE(WriteScreenshot(page, dir.File("shot9999.bmp")));
  PALETTE palette;
  BITMAP* back = load_bmp(dir.File("shot9999.bmp").c_str(), palette);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->line[3][3], 77);
  destroy_bitmap(back);
  destroy_bitmap(page);
}

TEST(Screenshot, FolderBesideTheExecutableOrTheWorkingOne) {
  TempDir dir;
  EXPECT_EQ(ScreenshotFolder(dir.File("quarvex")), dir.Path());
  std::string deep = dir.Path();  // a folder path far longer than 512 bytes
  for (int i = 0; i < 12; i++) {
    deep += "/" + std::string(60, 'a' + i);
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  EXPECT_EQ(ScreenshotFolder(deep + "/quarvex"), deep);
  ResetScreenshotSearch();
  EXPECT_EQ(NextScreenshotPath(deep), deep + "/shot0000.bmp");
  if (geteuid() != 0) {  // root may write anywhere; the installed-game test runs as another user
    chmod(dir.Path().c_str(), 0555);
    EXPECT_EQ(ScreenshotFolder(dir.File("quarvex")), ".");
    chmod(dir.Path().c_str(), 0755);
  }
  // The installed game's launcher names the player's folder, which wins
  // even where the game's own folder can be written (root).
  TempDir player;
  setenv("QUARVEX_SHOTS", player.Path().c_str(), 1);
  EXPECT_EQ(ScreenshotFolder(dir.File("quarvex")), player.Path());
  unsetenv("QUARVEX_SHOTS");
}

TEST(Screenshot, NeverWritesThroughALinkNorOverAnything) {
  TempDir dir, elsewhere;
  ASSERT_EQ(symlink(elsewhere.File("stolen.bmp").c_str(), dir.File("shot0000.bmp").c_str()), 0);
  BITMAP* page = create_bitmap_ex(8, 4, 4);
  clear_bitmap(page);
  EXPECT_FALSE(WriteScreenshot(page, dir.File("shot0000.bmp")));
  struct stat st;
  EXPECT_NE(lstat(elsewhere.File("stolen.bmp").c_str(), &st), 0) << "nothing written through the link";
  EXPECT_TRUE(WriteScreenshot(page, dir.File("shot0001.bmp")));
  EXPECT_EQ(ReadBytes(dir.File("shot0001.bmp"))[0], 'B');
  // Nothing but the two names is left in the folder: no temporary files.
  EXPECT_EQ(system(("test $(ls -A '" + dir.Path() + "' | wc -l) -eq 2").c_str()), 0);
  destroy_bitmap(page);
}

TEST(Screenshot, AFailedSaveIsReportedOnceAndNotRetriedWhileHeld) {
  TempDir dir;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);  // should the folder fall back to the working one
  // A "folder" that is really a file cannot take new files, even for root.
  Touch(dir.File("file"));
  ScreenshotExecutable = dir.File("file/quarvex");
  ResetScreenshotSearch();
  BITMAP* page = create_bitmap_ex(8, 8, 8);
  clear_bitmap(page);
  SetRenderTarget(page);
  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 5; frame++) SaveScreenshot();
  std::string once = testing::internal::GetCapturedStderr();
  ScreenshotKeysUp();
  testing::internal::CaptureStderr();
  SaveScreenshot();
  std::string again = testing::internal::GetCapturedStderr();
  ScreenshotExecutable.clear();
  SetRenderTarget(nullptr);
  destroy_bitmap(page);
  ASSERT_EQ(chdir(previous), 0);
  size_t first = once.find("could not save the screenshot");
  ASSERT_NE(first, std::string::npos) << once;
  EXPECT_EQ(once.find("could not save", first + 1), std::string::npos) << "reported once: " << once;
  EXPECT_NE(again.find("could not save the screenshot"), std::string::npos) << "tried again after a release";
}

// A content whose frames differ: frame n lights a line at row 10 + n.
class CFrameNumbers : public CContentBase {
 public:
  int Frame = 0;
  int Update() override { return ContentStay; }
  void Draw() override {
    Frame++;
    SetColour(ColourRed);
    Line3f(-0.5f, 0.5f - Frame * 0.01f, 1, 0.5f, 0.5f - Frame * 0.01f, 1);
  }
};

TEST_F(Display, TheScreenshotIsTheFrameJustDrawnBeforeTheFlip) {
  TempDir dir;
  ScreenshotExecutable = dir.File("quarvex");
  ResetScreenshotSearch();
  SetupPrimitives();
  BuildPalette();
  SetupMatrixStack();
  GlobalTimer = 40;
  DisplayMode.FullScreen = DisplayMode.HighResolution = false;
  ASSERT_TRUE(SetModeFromFlags());
  ASSERT_NE(Pages[1], nullptr);
  ContentStack[0] = new CFrameNumbers();
  ContentPointer = 0;
  ClearKeys();
  key[KEY_F12] = 1;
  for (int frame = 0; frame < 3; frame++) {
    ReadInput();
    DrawStep();
  }
  key[KEY_F12] = 0;
  key[KEY_F1] = 1;
  ReadInput();
  DrawStep();
  key[KEY_F1] = 0;
  ReadInput();
  DrawStep();  // no key: no shot
  ClearContentStack();
  ScreenshotExecutable.clear();
  ResetScreenshotNotice();

  ASSERT_EQ(ShownPages.size(), 5u);
  for (int shot = 0; shot < 5; shot++) {
    char name[16];
    snprintf(name, sizeof name, "shot%04d.bmp", shot);
    PALETTE palette;
    BITMAP* saved = load_bmp(dir.File(name).c_str(), palette);
    if (shot == 4) {
      EXPECT_EQ(saved, nullptr) << "a frame without F1 or F12 is not saved";
      break;
    }
    ASSERT_NE(saved, nullptr) << name;
    EXPECT_EQ(palette[64 + 63].r, 63) << "saved with the game palette";
    std::vector<unsigned char> bytes;
    for (int y = 0; y < saved->h; y++) bytes.insert(bytes.end(), saved->line[y], saved->line[y] + saved->w);
    // The frame shown is the shot with the green "Saved shot..." notice over
    // it; the shot itself has no trace of any notice.
    const std::vector<unsigned char>& shown = ShownPages[shot];
    ASSERT_EQ(bytes.size(), shown.size()) << name;
    size_t notice = 0, other = 0, greenInShot = 0;
    for (size_t i = 0; i < bytes.size(); i++) {
      greenInShot += bytes[i] != 0 && (bytes[i] & 0xC0) == ColourGreen;
      if (bytes[i] != shown[i]) ((shown[i] & 0xC0) == ColourGreen ? notice : other)++;
    }
    EXPECT_EQ(other, 0u) << name << " is not the frame shown after it";
    EXPECT_EQ(greenInShot, 0u) << name << " shows the notice";
    EXPECT_GT(notice, 0u) << "no notice shown with " << name;
    EXPECT_NE(bytes, std::vector<unsigned char>(bytes.size(), 0)) << name;
    destroy_bitmap(saved);
  }
}

}  // namespace
