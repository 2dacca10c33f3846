/*
 * Turns the queued game events into sound and rumble calls, and applies the player's volume and
 * rumble choices. Events are handled in queue order, so a quiet event halts what came before it,
 * not what follows.
 */
#include "program/effects.h"

#include "game/events.h"
#include "platform/gamepad.h"
#include "platform/sound.h"
#include "screens/options_choices.h"

EffectsState Effects;

void PresentGameEvents() {
  for (const GameEvent& e : GameEvents.Pending) {
    switch (e.Kind) {
      case EventTitleBegun: TriggerSoundEvent(SoundStart); break;
      case EventTitleLanded: TriggerSoundEvent(SoundBounce); break;
      case EventQuiet: HaltSound(); break;
      case EventCityBegun: TriggerSoundEvent(SoundBonus); break;
      case EventLaunch: TriggerSoundEvent(SoundPulse); break;
      case EventFlightEnded:
        if (e.Struck != EndTarget) TriggerSoundEvent(SoundShot);  // the target's sound is the next city's
        RumbleOnImpact();
        break;
      case EventChoicesChanged: ApplyChoices(); break;
    }
  }
  GameEvents.Pending.clear();
}

void ApplyChoices() {
  // Stays true once set, so a return to full volume is still applied, as 255.
  Effects.VolumeChosen = Effects.VolumeChosen || Choices.Volume != MaxVolume;
  if (Effects.VolumeChosen) SetSoundVolume(Choices.Volume * 255 / MaxVolume);
  SetRumble(Choices.Rumble);
}
