// Pads through SDL's game-controller API, driven with SDL's virtual
// joysticks through the game's own iteration: the standard layout, triggers
// that rest at one end, a pad with a D-pad only, a pad plugged in and out in
// the middle of a flight, the keyboard and a pad holding the same key, a
// charge held on South, the buttons that must not end a game, and the
// rumble on impacts.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include "core/keys.h"
#include "core/random.h"
#include "game/game_state.h"
#include "platform/gamepad.h"
#include "platform/sound.h"
#include "platform/x_server.h"
#include "program/input.h"
#include "program/main_loop.h"
#include "program/pause.h"
#include "render/text.h"
#include "saves/hall.h"
#include "screens/attract_screen.h"
#include "screens/controls_screen.h"
#include "screens/game_screen.h"
#include "screens/guide_screen.h"
#include "screens/launch_screen.h"
#include "screens/level_intro_screen.h"
#include "screens/name_entry_screen.h"
#include "tests/game_support.h"

namespace {

const int CursorAndActionKeys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP,   KEY_DOWN, KEY_SPACE, KEY_ESC, KEY_P,
                                   KEY_K,    KEY_F,     KEY_O,    KEY_PGUP, KEY_PGDN,  KEY_D};

int Rumbles;
int CountRumble(void*, Uint16, Uint16) {
  Rumbles++;
  return 0;
}

// A pad attached through SDL's virtual joystick driver as a game controller:
// SDL gives it the standard layout for the buttons and axes it declares.
class VirtualPad {
 public:
  // vendor and product (USB ids) make it a pad SDL knows by its type.
  VirtualPad(Uint32 buttons, Uint32 axes, const char* name, Uint16 vendor = 0, Uint16 product = 0) {
    SDL_VirtualJoystickDesc desc;
    memset(&desc, 0, sizeof desc);
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(Bits(axes));
    desc.nbuttons = static_cast<Uint16>(Bits(buttons));
    desc.button_mask = buttons;
    desc.axis_mask = axes;
    desc.name = name;
    desc.Rumble = CountRumble;
    Buttons = buttons;
    Axes = axes;
    Attach(desc);
  }

  // A raw joystick as the kernel reports an Xbox 360 pad: axes left x, left y,
  // left trigger, right x, right y, right trigger (the triggers resting at
  // -32768), eleven buttons and the D-pad as a hat. SDL knows it by its name
  // and gives it the standard layout.
  explicit VirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc;
    memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 11;
    desc.nhats = 1;
    desc.name = name;
    Buttons = Axes = 0;
    Attach(desc);
    for (int trigger : {2, 5}) SDL_JoystickSetVirtualAxis(Joystick, trigger, -32768);
  }
  void RawAxis(int axis, int value) { SDL_JoystickSetVirtualAxis(Joystick, axis, static_cast<Sint16>(value)); }
  void RawButton(int button, bool down) { SDL_JoystickSetVirtualButton(Joystick, button, down ? 1 : 0); }
  void Hat(Uint8 value) { SDL_JoystickSetVirtualHat(Joystick, 0, value); }
  void Attach(const SDL_VirtualJoystickDesc& desc) {
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    Joystick = SDL_JoystickOpen(index);
    EXPECT_NE(Joystick, nullptr) << SDL_GetError();
    Id = SDL_JoystickInstanceID(Joystick);
  }

  ~VirtualPad() { Unplug(); }
  void Button(SDL_GameControllerButton b, bool down) {
    ASSERT_TRUE(Buttons & (1u << b)) << "the pad has no button " << b;
    SDL_JoystickSetVirtualButton(Joystick, Rank(Buttons, b), down ? 1 : 0);
  }
  // Every button the pad declares, whatever SDL's mapping for its make
  // calls each one.
  void EveryButton(bool down) {
    for (int i = 0; i < Bits(Buttons); i++) SDL_JoystickSetVirtualButton(Joystick, i, down ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis a, int value) {
    ASSERT_TRUE(Axes & (1u << a)) << "the pad has no axis " << a;
    SDL_JoystickSetVirtualAxis(Joystick, Rank(Axes, a), static_cast<Sint16>(value));
  }
  void Unplug() {
    if (!Joystick) return;
    SDL_JoystickClose(Joystick);
    Joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); i++)
      if (SDL_JoystickGetDeviceInstanceID(i) == Id) SDL_JoystickDetachVirtual(i);
  }

 private:
  // The virtual driver numbers the declared buttons and axes in order.
  static int Bits(Uint32 mask) { return __builtin_popcount(mask); }
  static int Rank(Uint32 mask, int bit) { return Bits(mask & ((1u << bit) - 1)); }
  SDL_Joystick* Joystick = nullptr;
  SDL_JoystickID Id = -1;
  Uint32 Buttons, Axes;
};

constexpr Uint32 AllButtons = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
constexpr Uint32 AllAxes = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
constexpr Uint32 DpadOnly = (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_START) |
                            (1u << SDL_CONTROLLER_BUTTON_DPAD_UP) | (1u << SDL_CONTROLLER_BUTTON_DPAD_DOWN) |
                            (1u << SDL_CONTROLLER_BUTTON_DPAD_LEFT) | (1u << SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

class Gamepad : public SoundedGameTest {
 protected:
  void SetUp() override {
    SoundedGameTest::SetUp();
    XServer.FocusWithAnotherWindow = [] { return false; };
    ResetPause();
    SetSoundMuted(false);
    SetupGamepad();
    if (!GamepadStarted()) GTEST_SKIP() << "SDL's game controllers cannot start here: " << SDL_GetError();
    Rumbles = 0;
  }
  void TearDown() override {
    Pad.clear();
    ShutdownGamepad();
    ResetPause();
    SetSoundMuted(false);
    XServer = LibraryXServer;
    SoundedGameTest::TearDown();
  }
  std::vector<std::unique_ptr<VirtualPad>> Pad;
  VirtualPad& Plug(Uint32 buttons, Uint32 axes, const char* name, Uint16 vendor = 0, Uint16 product = 0) {
    Pad.push_back(std::make_unique<VirtualPad>(buttons, axes, name, vendor, product));
    return *Pad.back();
  }
  // What the keys say after one poll of the pads, outside any game.
  std::vector<int> KeysHeld() {
    ReadInput();
    std::vector<int> held;
    for (int k : CursorAndActionKeys)
      if (Keys.Down[k]) held.push_back(k);
    return held;
  }
  // The keyboard as the library reports it, in its own array.
  void Keyboard(int k, bool down) { key[k] = down ? 1 : 0; }
  void IntoAiming() {
    SeedRandom(5);
    StartTitle();
    Press(KEY_SPACE);
    Frame();
    Release(KEY_SPACE);
    Frames(100);
    Press(KEY_SPACE);  // skips the fly-over
    Frame();
    Release(KEY_SPACE);
    Frame();
    ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  }
};

// The prompts name the hand that played last: a pad's South by the name
// printed on it, the keyboard's Space otherwise.
TEST_F(Gamepad, ThePadInUseIsNamed) {
  const struct {
    const char* what;
    Uint16 vendor, product;
    const char* name;
  } pads[] = {
      {"a pad of no known make", 0, 0, "A"},
      {"an Xbox 360 pad", 0x045E, 0x028E, "A"},
      {"a DualShock 4", 0x054C, 0x05C4, "Cross"},
      {"a DualSense", 0x054C, 0x0CE6, "Cross"},
  };
  for (const auto& p : pads) {
    VirtualPad& pad = Plug(AllButtons, AllAxes, p.what, p.vendor, p.product);
    KeysHeld();
    EXPECT_EQ(InputSource.PadSpaceName, nullptr) << p.what << ": a pad at rest has not played";
    pad.EveryButton(true);
    KeysHeld();
    ASSERT_NE(InputSource.PadSpaceName, nullptr) << p.what;
    EXPECT_STREQ(InputSource.PadSpaceName, p.name) << p.what;
    pad.EveryButton(false);
    KeysHeld();
    EXPECT_STREQ(InputSource.PadSpaceName, p.name) << p.what << ": still the pad's until the keyboard plays";
    Keyboard(KEY_A, true);
    KeysHeld();
    EXPECT_EQ(InputSource.PadSpaceName, nullptr) << p.what << ": the keyboard played";
    Keyboard(KEY_A, false);
    Pad.clear();
    KeysHeld();
  }
}

TEST_F(Gamepad, TheStandardLayout) {
  VirtualPad& pad = Plug(AllButtons, AllAxes, "a virtual pad");
  EXPECT_EQ(KeysHeld(), std::vector<int>{}) << "a pad at rest holds nothing";
  EXPECT_EQ(GamepadsOpen(), 1);
  const struct {
    const char* what;
    int button, axis, value;  // a button (axis -1), or an axis at value
    std::vector<int> keys;
  } cases[] = {
      {"stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -32768, {KEY_LEFT}},
      {"stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 32767, {KEY_RIGHT}},
      {"stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -32768, {KEY_UP}},
      {"stick down", -1, SDL_CONTROLLER_AXIS_LEFTY, 32767, {KEY_DOWN}},
      {"stick a little off centre", -1, SDL_CONTROLLER_AXIS_LEFTX, 9000, {}},
      {"stick past the dead zone", -1, SDL_CONTROLLER_AXIS_LEFTY, -13000, {KEY_UP}},
      {"right stick", -1, SDL_CONTROLLER_AXIS_RIGHTX, -32768, {}},
      {"left trigger pulled", -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {KEY_PGDN}},
      {"right trigger pulled", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, {KEY_PGUP}},
      // SDL gives a trigger's whole raw range as 0 to 32767: this is about a third.
      {"a trigger touched", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -10000, {}},
      {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0, {KEY_LEFT}},
      {"D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1, 0, {KEY_RIGHT}},
      {"D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0, {KEY_UP}},
      {"D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 0, {KEY_DOWN}},
      {"South", SDL_CONTROLLER_BUTTON_A, -1, 0, {KEY_SPACE}},
      {"Start", SDL_CONTROLLER_BUTTON_START, -1, 0, {KEY_P}},
      {"Back", SDL_CONTROLLER_BUTTON_BACK, -1, 0, {KEY_ESC}},
      {"North", SDL_CONTROLLER_BUTTON_Y, -1, 0, {KEY_K}},
      {"East", SDL_CONTROLLER_BUTTON_B, -1, 0, {}},
      {"West", SDL_CONTROLLER_BUTTON_X, -1, 0, {KEY_O}},
      {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, -1, 0, {KEY_D}},
      {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, -1, 0, {KEY_F}},
      {"Guide", SDL_CONTROLLER_BUTTON_GUIDE, -1, 0, {}},
  };
  for (const auto& c : cases) {
    if (c.axis >= 0) {
      pad.Axis(static_cast<SDL_GameControllerAxis>(c.axis), c.value);
    } else {
      pad.Button(static_cast<SDL_GameControllerButton>(c.button), true);
    }
    EXPECT_EQ(KeysHeld(), c.keys) << c.what;
    EXPECT_EQ(KeysHeld(), c.keys) << c.what << ", held";
    if (c.axis >= 0) {
      pad.Axis(static_cast<SDL_GameControllerAxis>(c.axis), 0);
    } else {
      pad.Button(static_cast<SDL_GameControllerButton>(c.button), false);
    }
    EXPECT_EQ(KeysHeld(), std::vector<int>{}) << c.what << ", let go";
  }
}

// The most common pads report their analogue triggers as axes that rest at
// one end, -32768: SDL's layout keeps them apart from the sticks, so at
// rest nothing is held, pulled they are the set power's steps and never
// steer, the aim stays where it is, and the keyboard's Right still turns.
TEST_F(Gamepad, AnXboxLikePadsTriggersNeverSteer) {
  Pad.push_back(std::make_unique<VirtualPad>("Xbox 360 Controller"));
  VirtualPad& pad = *Pad.back();
  EXPECT_EQ(KeysHeld(), std::vector<int>{}) << "at rest, triggers and all";
  const struct {
    const char* what;
    int axis, value, button;  // a raw axis at value (axis -1: a raw button)
    Uint8 hat;
    std::vector<int> keys;
  } cases[] = {
      {"left stick left", 0, -32768, -1, 0, {KEY_LEFT}},  {"left stick down", 1, 32767, -1, 0, {KEY_DOWN}},
      {"left trigger pulled", 2, 32767, -1, 0, {KEY_PGDN}},  {"right stick", 3, 32767, -1, 0, {}},
      {"right trigger pulled", 5, 32767, -1, 0, {KEY_PGUP}}, {"A", -1, 0, 0, 0, {KEY_SPACE}},
      {"B", -1, 0, 1, 0, {}},                            {"Back", -1, 0, 6, 0, {KEY_ESC}},
      {"Start", -1, 0, 7, 0, {KEY_P}},                   {"D-pad left", -1, 0, -1, SDL_HAT_LEFT, {KEY_LEFT}},
      {"D-pad up", -1, 0, -1, SDL_HAT_UP, {KEY_UP}},
  };
  for (const auto& c : cases) {
    if (c.axis >= 0) pad.RawAxis(c.axis, c.value);
    if (c.button >= 0) pad.RawButton(c.button, true);
    if (c.hat) pad.Hat(c.hat);
    EXPECT_EQ(KeysHeld(), c.keys) << c.what;
    if (c.axis >= 0) pad.RawAxis(c.axis, c.axis == 2 || c.axis == 5 ? -32768 : 0);
    if (c.button >= 0) pad.RawButton(c.button, false);
    if (c.hat) pad.Hat(SDL_HAT_CENTERED);
    EXPECT_EQ(KeysHeld(), std::vector<int>{}) << c.what << ", let go";
  }

  IntoAiming();
  float view[16];
  memcpy(view, LaunchView, sizeof view);
  Frames(50);
  for (int k : CursorAndActionKeys) EXPECT_EQ(Keys.Down[k], 0) << "key " << k << " held with the triggers at rest";
  EXPECT_EQ(memcmp(view, LaunchView, sizeof view), 0) << "the aim drifted";
  ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  Keyboard(KEY_RIGHT, true);
  Frames(10);
  Keyboard(KEY_RIGHT, false);
  EXPECT_NE(memcmp(view, LaunchView, sizeof view), 0) << "keyboard Right did not turn the launcher";
}

TEST_F(Gamepad, APadWithADpadOnly) {
  VirtualPad& pad = Plug(DpadOnly, 0, "a D-pad only");
  const struct {
    SDL_GameControllerButton button;
    int key;
  } cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KEY_RIGHT},
               {SDL_CONTROLLER_BUTTON_DPAD_UP, KEY_UP},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_DOWN},
               {SDL_CONTROLLER_BUTTON_A, KEY_SPACE},        {SDL_CONTROLLER_BUTTON_START, KEY_P}};
  for (const auto& c : cases) {
    pad.Button(c.button, true);
    EXPECT_EQ(KeysHeld(), std::vector<int>{c.key}) << c.button;
    pad.Button(c.button, false);
    EXPECT_EQ(KeysHeld(), std::vector<int>{}) << c.button;
  }
}

// Plugged in during a flight, the pad is picked up; pulled out, the game
// pauses as on a focus loss, and the keys it held are let go.
TEST_F(Gamepad, PluggedInAndPulledOutDuringAFlight) {
  IntoAiming();
  Press(KEY_SPACE);
  Frames(40);
  Release(KEY_SPACE);
  Frame();
  ASSERT_NE(Active<CGuideScreen>(), nullptr);
  EXPECT_EQ(GamepadsOpen(), 0);
  VirtualPad& pad = Plug(AllButtons, AllAxes, "plugged in late");
  Frame();
  EXPECT_EQ(GamepadsOpen(), 1) << "picked up";
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Frame();
  EXPECT_NE(Keys.Down[KEY_LEFT], 0);
  EXPECT_FALSE(Pause.Paused);
  pad.Unplug();
  Frame();
  EXPECT_EQ(GamepadsOpen(), 0);
  EXPECT_TRUE(Pause.Paused) << "pulled out in a game: paused";
  EXPECT_EQ(Keys.Down[KEY_LEFT], 0) << "the key it held is let go";
  ASSERT_NE(Active<CGuideScreen>(), nullptr);
  Tap(KEY_P);
  EXPECT_FALSE(Pause.Paused);

  // Pulled out on the title: nothing to pause.
  Tap(KEY_ESC);
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  VirtualPad& again = Plug(AllButtons, AllAxes, "plugged in on the title");
  Frame();
  again.Unplug();
  Frame();
  EXPECT_FALSE(Pause.Paused);
}

// Only a pad that played in this game pauses it when it goes: an idle
// second pad, or one that switches itself off after idle minutes, does not.
TEST_F(Gamepad, OnlyAPadThatPlayedPausesWhenItGoes) {
  VirtualPad& idle = Plug(AllButtons, AllAxes, "an idle pad");
  VirtualPad& playing = Plug(AllButtons, AllAxes, "the pad in play");
  ReadInput();
  playing.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  ReadInput();  // used before the game: that does not count in it
  playing.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  IntoAiming();
  idle.Unplug();
  Frames(3);
  EXPECT_FALSE(Pause.Paused) << "an idle pad pulled out paused the game";
  playing.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Frame();
  playing.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  Frame();
  playing.Unplug();
  Frame();
  EXPECT_TRUE(Pause.Paused) << "the pad that played went";
}

// A charge held on South when the pad is pulled: the game pauses before it
// sees South let go, so nothing launches; after the pause the charge waits,
// with its power, for the next press.
TEST_F(Gamepad, APadPulledDuringAChargeDoesNotLaunch) {
  VirtualPad& pad = Plug(AllButtons, AllAxes, "a pad");
  IntoAiming();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frames(20);
  ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  const float power = Active<CLaunchScreen>()->Power;
  ASSERT_GT(power, 0.0f);
  pad.Unplug();
  Frame();
  EXPECT_TRUE(Pause.Paused);
  ASSERT_NE(Active<CLaunchScreen>(), nullptr) << "the pulled pad's release launched the missile";
  Tap(KEY_P);
  Frames(10);
  ASSERT_NE(Active<CLaunchScreen>(), nullptr) << "launched on resuming";
  EXPECT_EQ(Active<CLaunchScreen>()->Power, power);
  Press(KEY_SPACE);
  Frame();
  Release(KEY_SPACE);
  Frame();
  EXPECT_NE(Active<CGuideScreen>(), nullptr);
}

// The pause names the pad's Start beside P while a pad is in use, and only then.
TEST_F(Gamepad, ThePauseNamesStartWithAPad) {
  auto linesOf = [](const char* text) {
    StartCapture();
    WriteText(TextCentre, text);
    StopCapture();
    return CapturedLines.size();
  };
  auto pauseLines = [] {
    StartCapture();
    DrawPause();
    StopCapture();
    return CapturedLines.size();
  };
  Pause.Paused = true;
  const size_t paused = linesOf("Paused");
  EXPECT_EQ(pauseLines(), paused + linesOf("Press P to resume"));
  Plug(AllButtons, AllAxes, "a pad");
  PollGamepad();
  EXPECT_EQ(pauseLines(), paused + linesOf("Press P or Start to resume"));
  Pause.Paused = false;
}

// The keyboard and a pad holding the same key: the key stays down until
// both let go, in either order.
TEST_F(Gamepad, KeyboardAndPadHoldTheSameKey) {
  VirtualPad& pad = Plug(AllButtons, AllAxes, "a pad");
  for (bool keyboardFirst : {true, false}) {
    Keyboard(KEY_SPACE, true);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(KeysHeld(), std::vector<int>{KEY_SPACE});
    if (keyboardFirst) {
      Keyboard(KEY_SPACE, false);
      EXPECT_EQ(KeysHeld(), std::vector<int>{KEY_SPACE}) << "the pad still holds it";
      pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    } else {
      pad.Button(SDL_CONTROLLER_BUTTON_A, false);
      EXPECT_EQ(KeysHeld(), std::vector<int>{KEY_SPACE}) << "the keyboard still holds it";
      Keyboard(KEY_SPACE, false);
    }
    EXPECT_EQ(KeysHeld(), std::vector<int>{}) << (keyboardFirst ? "keyboard first" : "pad first");
  }
}

// A charge held on South, through the whole game: the title, the fly-over,
// the aim, the charge and the launch.
TEST_F(Gamepad, SouthChargesAndLaunches) {
  VirtualPad& pad = Plug(AllButtons, AllAxes, "a pad");
  auto south = [&](bool down, int frames) {
    pad.Button(SDL_CONTROLLER_BUTTON_A, down);
    Frames(frames);
  };
  SeedRandom(5);
  StartTitle();
  south(true, 1);
  ASSERT_NE(Active<CGameScreen>(), nullptr) << "South starts a game";
  south(false, 100);
  south(true, 6);  // skips the fly-over, held: the launcher waits for a release
  ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  EXPECT_EQ(Active<CLaunchScreen>()->Power, 0.0f) << "a press from before does not charge";
  south(false, 1);
  south(true, 30);
  ASSERT_NE(Active<CLaunchScreen>(), nullptr) << "holding charges";
  EXPECT_EQ(Active<CLaunchScreen>()->Power, 0.449999809f);
  south(false, 1);
  ASSERT_NE(Active<CGuideScreen>(), nullptr) << "the release launches";
  EXPECT_NEAR(PlayerVec[0] * PlayerVec[0] + PlayerVec[1] * PlayerVec[1] + PlayerVec[2] * PlayerVec[2], 12.96f,
              1e-3f);
}

// No single press of a face button, a shoulder or a trigger abandons a game
// or quits the program; Back, a deliberate press, goes back to the title.
TEST_F(Gamepad, NoAccidentalPressEndsAGame) {
  LoadHall("");  // an empty hall of fame, in memory: the game makes it
  VirtualPad& pad = Plug(AllButtons, AllAxes, "a pad");
  IntoAiming();
  for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                                     SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                     SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                     SDL_CONTROLLER_BUTTON_RIGHTSTICK}) {
    pad.Button(b, true);
    Frames(3);
    pad.Button(b, false);
    Frames(3);
    EXPECT_TRUE(GameInProgress()) << "button " << b;
  }
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Frames(3);
  EXPECT_TRUE(GameInProgress()) << "the triggers";
  ASSERT_NE(Active<CLaunchScreen>(), nullptr);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);  // one launch: a game that counts for the hall of fame
  Frames(2);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Frame();  // the release launches
  ASSERT_EQ(Active<CLaunchScreen>(), nullptr) << "in flight";
  for (int i = 0; i < 5000 && !Active<CLaunchScreen>(); i++) Frame();
  ASSERT_NE(Active<CLaunchScreen>(), nullptr) << "the flight over";

  pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
  Frames(20);  // held: one Escape, back to the title and no further
  pad.Button(SDL_CONTROLLER_BUTTON_BACK, false);
  Frame();
  EXPECT_FALSE(GameInProgress());
  ASSERT_NE(Active<CNameEntryScreen>(), nullptr) << "the hall of fame's name asked above the title, not quit";
  pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
  Frames(20);  // once more: the name as offered, and the title
  pad.Button(SDL_CONTROLLER_BUTTON_BACK, false);
  Frame();
  EXPECT_EQ(ContentPointer, 0) << "on the title, not quit";
  ASSERT_EQ(Hall.Table.size(), 1u);
  EXPECT_EQ(Hall.Table[0].Name, "PLAYER");
}

// The hall of fame's name chosen on the pad alone, arcade-style: the D-pad
// changes and moves, South confirms.
TEST_F(Gamepad, ANameForTheHallOfFameOnThePad) {
  LoadHall("");
  Hall.LastName = "AB";
  Hall.Pending = true;
  Hall.Entry = {"", 3, 1, 4, 5, ""};
  StartTitle();
  VirtualPad& pad = Plug(AllButtons, AllAxes, "a pad");
  Frame();
  ASSERT_NE(Active<CNameEntryScreen>(), nullptr);
  auto press = [&](SDL_GameControllerButton b) {
    pad.Button(b, true);
    Frame();
    pad.Button(b, false);
    Frame();
  };
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // from the slot after "AB" to the B
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);    // C
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // "-", the last
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NE(Active<CAttractScreen>(), nullptr);
  ASSERT_EQ(Hall.Table.size(), 1u);
  EXPECT_EQ(Hall.Table[0].Name, "AC-");
}

// A short rumble on each impact, where the pad has one; none while muted.
TEST_F(Gamepad, ImpactsRumbleUnlessMuted) {
  Plug(AllButtons, AllAxes, "a pad with rumble");
  PollGamepad();  // opened
  for (bool muted : {false, true}) {
    SetSoundMuted(muted);
    Rumbles = 0;
    RumbleOnImpact();
    EXPECT_EQ(Rumbles, muted ? 0 : 1) << (muted ? "muted" : "sound on");
  }
  SetSoundMuted(false);
  // A real impact: a short shot onto the ground, felt on a fresh pad (SDL
  // only lengthens a rumble that is still going with the same strength).
  Pad.clear();
  Plug(AllButtons, AllAxes, "another pad with rumble");
  PollGamepad();
  ResetPause();  // the first pad's pulling out, with no game to pause
  IntoAiming();
  Rumbles = 0;
  Press(KEY_SPACE);
  Frame();
  Release(KEY_SPACE);
  Frame();
  ASSERT_NE(Active<CGuideScreen>(), nullptr) << "launched";
  EXPECT_EQ(Rumbles, 0) << "not yet";
  for (int f = 0; f < 500 && Active<CLaunchScreen>() == nullptr; f++) Frame();
  ASSERT_NE(Active<CLaunchScreen>(), nullptr) << "the missile came down";
  EXPECT_EQ(Rumbles, 1) << "the ground";
}

// SDL is told to leave the process's signals alone: INT and TERM stay the
// game's, which saves the record on its way out.
TEST(GamepadSetup, LeavesTheSignalHandlersAlone) {
  struct sigaction before[2], after[2];
  const int signals[2] = {SIGINT, SIGTERM};
  for (int i = 0; i < 2; i++) sigaction(signals[i], nullptr, &before[i]);
  SetupGamepad();
  for (int i = 0; i < 2; i++) sigaction(signals[i], nullptr, &after[i]);
  bool started = GamepadStarted();
  ShutdownGamepad();
  if (!started) GTEST_SKIP() << "SDL's game controllers cannot start here";
  for (int i = 0; i < 2; i++)
    EXPECT_EQ(reinterpret_cast<void*>(after[i].sa_handler), reinterpret_cast<void*>(before[i].sa_handler))
        << "signal " << signals[i];
}

}  // namespace
