// What the player chose on the options screen beyond the display and the
// assists: how loud, which way the pitch keys turn the nose, and whether
// pads rumble. Read from quarvex.cfg at start-up; a change on the options
// screen sets Changed, and the program saves the file at once.
#pragma once

struct ChoicesState {
  int Volume;        // 0 (silent) to 10 (full)
  bool InvertPitch;  // Up raises the nose, in aiming and in flight, on the keys and the pad
  bool Rumble;       // pads rumble on impacts
  bool Widescreen;   // a screen wider than 4:3 filled by the scene, the texts in its 4:3 middle
  bool Changed;      // since the last save
  bool RecordReset;  // the player reset the record: the program writes it at once, as it now is
};
extern ChoicesState Choices;

constexpr int MaxVolume = 10;
constexpr ChoicesState UsualChoices = {MaxVolume, false, true, true, false, false};

// The display as the options screen shows and changes it: the window's
// sizes that fit this desktop, then full screen. The program keeps Shown
// up to date after every mode change; the screen sets Asked, and the
// program sets the mode asked for.
struct DisplayChoiceState {
  int Shown;                      // 0 .. Count - 2 a window step, Count - 1 full screen
  int Count;                      // the window steps that fit, and full screen; 0 with no display
  int WindowWidth, WindowHeight;  // the window's size now, a step's or the one the window manager gave
  int Asked;                      // the choice the player moved to; -1 for none
};
extern DisplayChoiceState DisplayChoice;

