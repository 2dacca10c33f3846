#include "screens/choices.h"

#include "platform/gamepad.h"
#include "platform/sound.h"

ChoicesState Choices = UsualChoices;

void ApplyChoices() {
  // The library's own volume is left alone until the player chooses one.
  static bool volumeChosen;
  volumeChosen = volumeChosen || Choices.Volume != MaxVolume;
  if (volumeChosen) SetSoundVolume(Choices.Volume * 255 / MaxVolume);
  SetRumble(Choices.Rumble);
}
