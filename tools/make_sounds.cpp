// Writes the game's five sound effects as 16-bit mono WAV files, synthesised
// from sines, pulses and noise. Run from the project root:
//   build/make_sounds data/sound
// The output is deterministic, so the committed files can be rebuilt exactly.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int Rate = 22050;
const double Pi = 3.14159265358979323846;

struct Sound {
  std::vector<double> s;
  explicit Sound(double seconds) : s(static_cast<size_t>(seconds * Rate), 0.0) {}
};

double Envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A bell-like note: a sine with a softer octave, struck and decaying.
void AddBell(Sound& out, double start, double freq, double length, double gain) {
  size_t first = static_cast<size_t>(start * Rate);
  for (size_t i = first; i < out.s.size() && i < first + static_cast<size_t>(length * Rate); i++) {
    double t = static_cast<double>(i - first) / Rate;
    double e = Envelope(t, 0.004, length / 4.0);
    out.s[i] += gain * e * (std::sin(2 * Pi * freq * t) + 0.3 * std::sin(4 * Pi * freq * t));
  }
}

// A soft square note, as an old sound chip would play it.
void AddChip(Sound& out, double start, double freq, double length, double gain) {
  size_t first = static_cast<size_t>(start * Rate);
  for (size_t i = first; i < out.s.size() && i < first + static_cast<size_t>(length * Rate); i++) {
    double t = static_cast<double>(i - first) / Rate;
    double e = Envelope(t, 0.005, length / 2.5);
    double v = 0;
    for (int h = 1; h <= 7; h += 2) v += std::sin(2 * Pi * freq * h * t) / h;
    out.s[i] += gain * e * v;
  }
}

Sound Start() {  // the title chime: a rising major arpeggio
  Sound s(1.1);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int i = 0; i < 4; i++) AddBell(s, 0.11 * i, notes[i], 0.7, 0.3);
  return s;
}

Sound Bonus() {  // a new city: a short chip fanfare
  Sound s(0.9);
  const double notes[] = {392.0, 523.25, 659.25, 783.99, 659.25, 783.99};
  const double at[] = {0.0, 0.09, 0.18, 0.27, 0.40, 0.49};
  for (int i = 0; i < 6; i++) AddChip(s, at[i], notes[i], i == 5 ? 0.4 : 0.14, 0.22);
  return s;
}

Sound Bounce() {  // a falling "boing" with a little wobble
  Sound s(0.45);
  double phase = 0;
  for (size_t i = 0; i < s.s.size(); i++) {
    double t = static_cast<double>(i) / Rate;
    double f = 180.0 + 420.0 * std::exp(-t / 0.08) + 12.0 * std::sin(2 * Pi * 18 * t);
    phase += 2 * Pi * f / Rate;
    s.s[i] = 0.5 * Envelope(t, 0.003, 0.12) * std::sin(phase);
  }
  return s;
}

Sound Shot() {  // the crash: low-passed noise over a falling thump
  Sound s(0.9);
  uint32_t seed = 12345;
  double low = 0, phase = 0;
  for (size_t i = 0; i < s.s.size(); i++) {
    double t = static_cast<double>(i) / Rate;
    seed = seed * 1664525u + 1013904223u;
    double noise = (static_cast<double>(seed >> 8) / 8388608.0) - 1.0;
    double cut = 0.05 + 0.4 * std::exp(-t / 0.1);
    low += cut * (noise - low);
    phase += 2 * Pi * (40.0 + 90.0 * std::exp(-t / 0.06)) / Rate;
    s.s[i] = Envelope(t, 0.002, 0.22) * (0.7 * low + 0.45 * std::sin(phase));
  }
  return s;
}

Sound Pulse() {  // the launch: a rising pulse-wave sweep
  Sound s(0.5);
  double phase = 0;
  for (size_t i = 0; i < s.s.size(); i++) {
    double t = static_cast<double>(i) / Rate;
    double f = 120.0 + 900.0 * t * t * 4.0;
    phase += f / Rate;
    double duty = 0.25 + 0.2 * std::sin(2 * Pi * 6 * t);
    double v = (phase - std::floor(phase)) < duty ? 1.0 : -1.0;
    s.s[i] = 0.25 * Envelope(t, 0.01, 0.18) * v;
  }
  return s;
}

void Put16(FILE* f, uint16_t v) { fputc(v & 255, f); fputc(v >> 8, f); }
void Put32(FILE* f, uint32_t v) { Put16(f, v & 0xFFFF); Put16(f, v >> 16); }

bool WriteWav(const std::string& path, const Sound& sound) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  uint32_t bytes = static_cast<uint32_t>(sound.s.size() * 2);
  fputs("RIFF", f); Put32(f, 36 + bytes); fputs("WAVE", f);
  fputs("fmt ", f); Put32(f, 16); Put16(f, 1); Put16(f, 1); Put32(f, Rate); Put32(f, Rate * 2);
  Put16(f, 2); Put16(f, 16);
  fputs("data", f); Put32(f, bytes);
  // A short fade at the end keeps the last sample from clicking.
  size_t n = sound.s.size();
  for (size_t i = 0; i < n; i++) {
    double fade = i + 200 > n ? static_cast<double>(n - i) / 200.0 : 1.0;
    double v = std::fmax(-1.0, std::fmin(1.0, sound.s[i] * fade));
    Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32000.0))));
  }
  return fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "data/sound";
  struct { const char* name; Sound sound; } sounds[] = {
      {"start.wav", Start()}, {"bonus.wav", Bonus()}, {"bounce.wav", Bounce()},
      {"shot.wav", Shot()}, {"pulse.wav", Pulse()}};
  for (auto& s : sounds) {
    std::string path = dir + "/" + s.name;
    if (!WriteWav(path, s.sound)) {
      fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
      return 1;
    }
    printf("%s\n", path.c_str());
  }
  return 0;
}
