// Sound events: load at start-up, fire and forget, free at shut-down.
#include "app/sound.h"

#include <allegro.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SAMPLE* Sounds[NumSoundEvents];
int SoundEventCount[NumSoundEvents];

static const char* const SoundFiles[NumSoundEvents] = {
    "sound/start.wav", "sound/bonus.wav", "sound/bounce.wav", "sound/shot.wav", "sound/pulse.wav"};

void LibraryPlaySample(SAMPLE* sample) { play_sample(sample, 255, 128, 1000, 0); }
void LibraryStopSample(SAMPLE* sample) { stop_sample(sample); }
void (*PlaySampleCall)(SAMPLE* sample) = LibraryPlaySample;
void (*StopSampleCall)(SAMPLE* sample) = LibraryStopSample;

// No sound effect comes near this; anything larger is not a sample of ours
// and would stall start-up while it loads.
static const off_t MaxSampleBytes = 16 * 1024 * 1024;

// Only regular files of a sensible size reach the loader: a FIFO or a device
// would block start-up for ever. Opened without blocking just to look.
static bool IsSampleFile(const char* path) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxSampleBytes;
  close(fd);
  return ok;
}

// A sample with no frames (an empty data chunk, or one byte of a 16-bit
// sample) would make the mixer read past its buffer: it counts as missing.
static SAMPLE* LoadSample(const char* path) {
  if (!IsSampleFile(path)) return nullptr;
  SAMPLE* sample = load_wav(path);
  if (sample && sample->len == 0) {
    destroy_sample(sample);
    sample = nullptr;
  }
  return sample;
}

void SetupSoundOn(int digiCard) {
  for (int i = 0; i < NumSoundEvents; i++) {
    Sounds[i] = nullptr;
    SoundEventCount[i] = 0;
  }
  if (install_sound(digiCard, MIDI_NONE, nullptr) != 0) return;  // silent run, no message
  for (int i = 0; i < NumSoundEvents; i++) Sounds[i] = LoadSample(SoundFiles[i]);
}

void SetupSound() { SetupSoundOn(DIGI_AUTODETECT); }

static bool Muted;

void SetSoundMuted(bool muted) {
  Muted = muted;
  if (muted) HaltSound();
}

bool SoundMuted() { return Muted; }

void TriggerSoundEvent(int event) {
  SoundEventCount[event]++;
  if (Sounds[event] && !Muted) PlaySampleCall(Sounds[event]);
}

void HaltSound() {
  for (int i = NumSoundEvents - 1; i >= 0; i--)
    if (Sounds[i]) StopSampleCall(Sounds[i]);
}

void ShutdownSound() {
  for (int i = NumSoundEvents - 1; i >= 0; i--) {
    if (!Sounds[i]) continue;
    StopSampleCall(Sounds[i]);
    destroy_sample(Sounds[i]);
    Sounds[i] = nullptr;
  }
}
