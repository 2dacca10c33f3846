// Sound events: load at start-up, fire and forget, free at shut-down.
#include "app/sound.h"

#include <allegro.h>

SAMPLE* Sounds[NumSoundEvents];
int SoundEventCount[NumSoundEvents];

static const char* const SoundFiles[NumSoundEvents] = {
    "sound/start.wav", "sound/bonus.wav", "sound/bounce.wav", "sound/shot.wav", "sound/pulse.wav"};

void SetupSoundOn(int digiCard) {
  for (int i = 0; i < NumSoundEvents; i++) {
    Sounds[i] = nullptr;
    SoundEventCount[i] = 0;
  }
  if (install_sound(digiCard, MIDI_NONE, nullptr) != 0) return;  // silent run, no message
  for (int i = 0; i < NumSoundEvents; i++) Sounds[i] = load_wav(SoundFiles[i]);
}

void SetupSound() { SetupSoundOn(DIGI_AUTODETECT); }

void TriggerSoundEvent(int event) {
  SoundEventCount[event]++;
  if (Sounds[event]) play_sample(Sounds[event], 255, 128, 1000, 0);
}

void HaltSound() {
  for (int i = NumSoundEvents - 1; i >= 0; i--)
    if (Sounds[i]) stop_sample(Sounds[i]);
}

void ShutdownSound() {
  for (int i = NumSoundEvents - 1; i >= 0; i--) {
    if (!Sounds[i]) continue;
    stop_sample(Sounds[i]);
    destroy_sample(Sounds[i]);
    Sounds[i] = nullptr;
  }
}
