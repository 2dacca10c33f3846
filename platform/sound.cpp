// Sound events: load at start-up, fire and forget, free at shut-down.
#include "platform/sound.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_read.h"
#include "platform/memory_file.h"

SAMPLE* Sounds[NumSoundEvents];
int SoundEventCount[NumSoundEvents];

static const char* const SoundFiles[NumSoundEvents] = {"start.wav", "bonus.wav", "bounce.wav", "shot.wav",
                                                       "pulse.wav"};

static void LibraryPlaySample(SAMPLE* sample) { play_sample(sample, 255, 128, 1000, 0); }
static void LibraryStopSample(SAMPLE* sample) { stop_sample(sample); }
const SampleCalls LibrarySamples = {LibraryPlaySample, LibraryStopSample};
SampleCalls Samples = LibrarySamples;

// No sound effect comes near this; anything larger is not a sample of ours
// and would stall start-up while it loads.
static const size_t MaxSampleBytes = 16 * 1024 * 1024;

static unsigned int LittleEndian32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned int>(p[3]) << 24);
}

const char* WavChunksProblem(const unsigned char* data, size_t size) {
  if (size < 12 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0) return "not a RIFF WAVE file";
  // The loader reads chunk after chunk to the end of the file, and sizes
  // the sample by what the data chunk claims: every chunk must be there.
  // A chunk of odd length is followed by a pad byte, which a writer may
  // leave off the last chunk of a file.
  size_t at = 12;
  bool seenFormat = false, seenData = false;
  while (size - at >= 4) {
    if (size - at < 8) return "a chunk's name without its length";
    unsigned int length = LittleEndian32(data + at + 4);
    if (length > size - at - 8) return "a chunk longer than the file";
    if (memcmp(data + at, "fmt ", 4) == 0) {
      if (length < 16) return "a format chunk too short";
      seenFormat = true;
    } else if (memcmp(data + at, "data", 4) == 0) {
      if (!seenFormat) return "sound data before its format";
      if (seenData) return "two data chunks";
      seenData = true;
    }
    at += 8 + length;
    if ((length & 1) && at < size) at++;
  }
  return seenData ? nullptr : "no sound data";
}

bool WavChunksFit(const unsigned char* data, size_t size) { return WavChunksProblem(data, size) == nullptr; }

// A sample with no frames (an empty data chunk, or one byte of a 16-bit
// sample) would make the mixer read past its buffer: it counts as missing.
// A sample that is there but cannot be used is said why, once, at start-up;
// a missing one is silence without a word, as sound is optional.
static SAMPLE* LoadSample(const char* path) {
  std::vector<unsigned char> bytes;
  std::string why;
  ReadFileStatus status = ReadRegularFileOrSay(path, MaxSampleBytes, false, bytes, &why);
  if (status == FileMissing) return nullptr;
  if (status != FileRead) {
    fprintf(stderr, "quarvex: %s; that sound stays silent\n", why.c_str());
    return nullptr;
  }
  if (const char* problem = WavChunksProblem(bytes.data(), bytes.size())) {
    fprintf(stderr, "quarvex: %s is not used (%s); that sound stays silent\n", path, problem);
    return nullptr;
  }
  MemoryBuffer buffer = {std::move(bytes), 0};
  PACKFILE* f = OpenMemoryFile(buffer);
  if (!f) return nullptr;
  SAMPLE* sample = load_wav_pf(f);
  pack_fclose(f);
  if (!sample || sample->len == 0) {
    fprintf(stderr, "quarvex: %s is not used (%s); that sound stays silent\n", path,
            sample ? "no sound in it" : "a kind of WAV the game cannot play");
    if (sample) destroy_sample(sample);
    sample = nullptr;
  }
  return sample;
}

std::string SampleFolder() {
  struct stat st;
  if (stat("sound", &st) == 0 && S_ISDIR(st.st_mode)) return "sound";
  const char* installed = getenv("QUARVEX_SAMPLES");
  if (installed && installed[0] == '/') return installed;
  return "sound";
}

void SetupSoundOn(int digiCard) {
  for (int i = 0; i < NumSoundEvents; i++) {
    Sounds[i] = nullptr;
    SoundEventCount[i] = 0;
  }
  if (install_sound(digiCard, MIDI_NONE, nullptr) != 0) return;  // silent run, no message
  std::string folder = SampleFolder();
  for (int i = 0; i < NumSoundEvents; i++) Sounds[i] = LoadSample((folder + "/" + SoundFiles[i]).c_str());
}

void SetupSound() { SetupSoundOn(DIGI_AUTODETECT); }

SoundState Sound;

void SetSoundMuted(bool muted) {
  Sound.Muted = muted;
  if (muted) HaltSound();
}

bool SoundMuted() { return Sound.Muted; }

void SetSoundVolume(int volume) { set_volume(volume < 0 ? 0 : volume > 255 ? 255 : volume, -1); }

void TriggerSoundEvent(int event) {
  SoundEventCount[event]++;
  if (Sounds[event] && !Sound.Muted) Samples.Play(Sounds[event]);
}

void HaltSound() {
  for (int i = NumSoundEvents - 1; i >= 0; i--)
    if (Sounds[i]) Samples.Stop(Sounds[i]);
}

void ShutdownSound() {
  for (int i = NumSoundEvents - 1; i >= 0; i--) {
    if (!Sounds[i]) continue;
    Samples.Stop(Sounds[i]);
    destroy_sample(Sounds[i]);
    Sounds[i] = nullptr;
  }
}
