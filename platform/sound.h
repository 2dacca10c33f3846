// Five one-shot samples played on game events. Sound is optional: with no
// driver or a missing file the affected events are silent and nothing else
// changes.
#pragma once
#include <cstddef>
#include <string>

struct SAMPLE;

enum SoundEvents {
  SoundStart = 0,   // the title screen becomes active or restarts its cycle
  SoundBonus = 1,   // a new city begins
  SoundBounce = 2,  // the title cycle reaches its 870th frame
  SoundShot = 3,    // the missile strikes a wrong building or the ground
  SoundPulse = 4    // the missile is launched
};
constexpr int NumSoundEvents = 5;

extern SAMPLE* Sounds[NumSoundEvents];  // owned here; null when not loaded
extern int SoundEventCount[NumSoundEvents];  // events triggered, heard or not (for tests and tools)

// How a sample is started and stopped: the library's play_sample (full
// volume, centre, own speed, once) and stop_sample. Tests watch these.
struct SampleCalls {
  void (*Play)(SAMPLE* sample);
  void (*Stop)(SAMPLE* sample);
};
extern SampleCalls Samples;
extern const SampleCalls LibrarySamples;  // what Samples starts as

// Whether a WAV file's bytes hold a RIFF/WAVE header whose every chunk lies
// within them, with one data chunk after the format: the loader trusts the
// lengths it reads and would allocate whatever a header claims.
// WavChunksProblem says what is wrong, or null when they fit.
bool WavChunksFit(const unsigned char* data, size_t size);
const char* WavChunksProblem(const unsigned char* data, size_t size);

// The folder the samples are read from: "sound" in the working folder when
// it is a folder (or a link to one), otherwise the installed samples that
// the launcher names in QUARVEX_SAMPLES (an absolute path), otherwise
// "sound" all the same.
std::string SampleFolder();

void SetupSound();                 // any digital driver, then the five files under "sound/"
void SetupSoundOn(int digiCard);   // the same with a chosen driver (tests use DIGI_NONE)
void TriggerSoundEvent(int event); // plays once if loaded
void HaltSound();                  // stops every loaded sample
struct SoundState {
  bool Muted;  // M: nothing plays. Not saved.
};
extern SoundState Sound;

// Muted: nothing plays, and muting stops what is playing. Not saved.
void SetSoundMuted(bool muted);
// The library's digital volume, 0 (silent) to 255 (full, as at start-up).
void SetSoundVolume(int volume);
bool SoundMuted();
void ShutdownSound();              // stops and frees the samples; the driver stays
