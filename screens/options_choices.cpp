#include "screens/options_choices.h"

#include "platform/gamepad.h"
#include "platform/sound.h"

ChoicesState Choices = UsualChoices;
DisplayChoiceState DisplayChoice = {0, 0, 0, 0, -1};

void ApplyChoices() {
  // The library's own volume is left alone until the player chooses one.
  static bool volumeChosen;
  volumeChosen = volumeChosen || Choices.Volume != MaxVolume;
  if (volumeChosen) SetSoundVolume(Choices.Volume * 255 / MaxVolume);
  SetRumble(Choices.Rumble);
}
