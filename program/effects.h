// What the player hears and feels of the game beyond its picture: the
// events the rules and the screens report, presented as the game's sounds
// and the pad's rumble, and the options' volume and rumble applied. No
// screen calls the sound or the pad itself.
#pragma once

struct EffectsState {
  bool VolumeChosen;  // the library's own volume is left alone until the player chooses one
};
extern EffectsState Effects;

// Every pending event's sound and rumble, in the order reported; then none
// is pending. The main loop runs it after each update and its stack change.
void PresentGameEvents();
// The volume to the mixer and the rumble to the pads, as chosen.
void ApplyChoices();
