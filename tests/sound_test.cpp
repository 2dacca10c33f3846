// Sound events with the library's silent driver: missing files leave their
// event silent, a driver that cannot start leaves them all silent.
#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <climits>
#include <vector>
#include <cstdlib>
#include <string>

#include "platform/sound.h"
#include "tests/test_support.h"

namespace {

// Runs with the working folder set to a temporary one holding only some of
// the samples, copied from the project's data.
class SoundTest : public testing::Test {
 protected:
  TempDir Dir;
  char Previous[PATH_MAX];
  void SetUp() override { ASSERT_NE(getcwd(Previous, sizeof Previous), nullptr); }
  void TearDown() override {
    UnwatchSamples();  // the test's records are gone by now
    ShutdownSound();
    remove_sound();
    ASSERT_EQ(chdir(Previous), 0);
  }
  void Provide(std::initializer_list<const char*> names) {
    mkdir(Dir.File("sound").c_str(), 0755);
    for (const char* n : names)
      WriteBytes(Dir.File(std::string("sound/") + n),
                 ReadBytes(std::string(QUARVEX_SOURCE_DIR "/data/sound/") + n));
    ASSERT_EQ(chdir(Dir.Path().c_str()), 0);
  }
};

TEST_F(SoundTest, AllFiveLoad) {
  Provide({"start.wav", "bonus.wav", "bounce.wav", "shot.wav", "pulse.wav"});
  SetupSoundOn(DIGI_NONE);
  for (int i = 0; i < NumSoundEvents; i++) EXPECT_NE(Sounds[i], nullptr) << i;
  TriggerSoundEvent(SoundPulse);
  HaltSound();
  EXPECT_EQ(SoundEventCount[SoundPulse], 1);
  ShutdownSound();
  for (int i = 0; i < NumSoundEvents; i++) EXPECT_EQ(Sounds[i], nullptr) << i;
}

TEST_F(SoundTest, AMissingFileSilencesOnlyItsEvent) {
  Provide({"start.wav", "bonus.wav", "shot.wav", "pulse.wav"});
  SetupSoundOn(DIGI_NONE);
  EXPECT_EQ(Sounds[SoundBounce], nullptr);
  for (int i : {SoundStart, SoundBonus, SoundShot, SoundPulse}) EXPECT_NE(Sounds[i], nullptr) << i;
  TriggerSoundEvent(SoundBounce);  // does nothing, and nothing breaks
  EXPECT_EQ(SoundEventCount[SoundBounce], 1);
}

TEST_F(SoundTest, NoSoundFolderAtAll) {
  Provide({});
  rmdir(Dir.File("sound").c_str());
  SetupSoundOn(DIGI_NONE);
  for (int i = 0; i < NumSoundEvents; i++) EXPECT_EQ(Sounds[i], nullptr) << i;
}

// Each event's sample comes from its own file: five files of different
// lengths, and the sample each event plays is the one of its file.
TEST_F(SoundTest, EachEventLoadsAndPlaysItsOwnFile) {
  const struct {
    int event;
    const char* file;
    int frames;
  } events[] = {{SoundStart, "start.wav", 101},
                {SoundBonus, "bonus.wav", 202},
                {SoundBounce, "bounce.wav", 303},
                {SoundShot, "shot.wav", 404},
                {SoundPulse, "pulse.wav", 505}};
  Provide({});
  for (const auto& e : events) WriteBytes(std::string("sound/") + e.file, Wav(8, e.frames));
  std::vector<SAMPLE*> played, stopped;
  WatchSamples(played, stopped);
  SetupSoundOn(DIGI_NONE);
  for (const auto& e : events) {
    ASSERT_NE(Sounds[e.event], nullptr) << e.file;
    EXPECT_EQ(Sounds[e.event]->len, static_cast<unsigned long>(e.frames)) << e.file;
    played.clear();
    TriggerSoundEvent(e.event);
    ASSERT_EQ(played.size(), 1u) << e.file;
    EXPECT_EQ(played[0]->len, static_cast<unsigned long>(e.frames)) << "event " << e.event << " played another file";
  }
  HaltSound();
  ASSERT_EQ(stopped.size(), 5u);
  for (int i = 0; i < 5; i++) EXPECT_EQ(stopped[i], Sounds[4 - i]) << "halted from index 4 down";
}

// Files that are not samples of ours are silent, as missing ones are, and
// never stop the others from loading.
TEST_F(SoundTest, BadFilesAreSilent) {
  Provide({"bonus.wav"});
  std::vector<unsigned char> huge = Wav(8, 1000);
  huge.resize(17 * 1024 * 1024);
  const struct {
    const char* what;
    const char* file;
    std::vector<unsigned char> bytes;
  } bad[] = {
      {"an empty data chunk", "start.wav", Wav(8, 0)},
      {"one byte of a 16-bit sample", "bounce.wav", Wav(16, 0, 1)},
      {"over 16 MB", "shot.wav", huge},
  };
  for (const auto& b : bad) WriteBytes(std::string("sound/") + b.file, b.bytes);
  ASSERT_EQ(mkfifo("sound/pulse.wav", 0644), 0);  // would block start-up for ever
  SetupSoundOn(DIGI_NONE);
  EXPECT_EQ(Sounds[SoundStart], nullptr) << bad[0].what;
  EXPECT_EQ(Sounds[SoundBounce], nullptr) << bad[1].what;
  EXPECT_EQ(Sounds[SoundShot], nullptr) << bad[2].what;
  EXPECT_EQ(Sounds[SoundPulse], nullptr) << "a FIFO";
  EXPECT_NE(Sounds[SoundBonus], nullptr) << "a good file beside them still loads";
  TriggerSoundEvent(SoundStart);  // silent, harmless
}

// The loader sizes a sample by what the header claims: every chunk must lie
// within the file before the loader sees it.
std::vector<unsigned char> WithLength(std::vector<unsigned char> w, size_t at, unsigned int length) {
  for (int i = 0; i < 4; i++) w[at + i] = static_cast<unsigned char>(length >> (8 * i));
  return w;
}
std::vector<unsigned char> Append(std::vector<unsigned char> w, const std::vector<unsigned char>& more) {
  w.insert(w.end(), more.begin(), more.end());
  return w;
}

TEST_F(SoundTest, HeadersMustFitTheirFiles) {
  const std::vector<unsigned char> good = Wav(8, 100);  // fmt at 12, data at 36, its length at 40
  std::vector<unsigned char> dataFirst(good.begin(), good.begin() + 12);
  dataFirst = Append(dataFirst, std::vector<unsigned char>(good.begin() + 36, good.end()));
  dataFirst = Append(dataFirst, std::vector<unsigned char>(good.begin() + 12, good.begin() + 36));
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    bool fits;
  } cases[] = {
      {"a plain sample", good, true},
      {"a chunk after the data", Append(good, {'L', 'I', 'S', 'T', 2, 0, 0, 0, 'a', 'b'}), true},
      {"three stray bytes at the end", Append(good, {1, 2, 3}), true},
      {"2 GiB of 8-bit data claimed by a 40-byte file",
       WithLength(std::vector<unsigned char>(good.begin(), good.begin() + 44), 40, 0x80000000u), false},
      {"data one byte longer than the file", WithLength(good, 40, 101), false},
      {"a chunk after the data claiming too much", Append(good, {'L', 'I', 'S', 'T', 9, 0, 0, 0, 'a'}), false},
      {"a second data chunk", Append(good, {'d', 'a', 't', 'a', 0, 0, 0, 0x40}), false},
      {"a chunk id without its length", Append(good, {'L', 'I', 'S', 'T', 1}), false},
      {"data before the format", dataFirst, false},
      {"a format chunk too short", WithLength(good, 16, 8), false},
      {"no data chunk", std::vector<unsigned char>(good.begin(), good.begin() + 36), false},
      {"not RIFF", WithLength(good, 0, 0x46464952u + 1), false},
      {"nothing", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(WavChunksFit(c.bytes.data(), c.bytes.size()), c.fits) << c.what;

  Provide({"bonus.wav"});
  WriteBytes("sound/start.wav", cases[3].bytes);
  WriteBytes("sound/shot.wav", cases[1].bytes);
  SetupSoundOn(DIGI_NONE);
  EXPECT_EQ(Sounds[SoundStart], nullptr) << "a header claiming more than the file is a missing sample";
  ASSERT_NE(Sounds[SoundShot], nullptr);
  EXPECT_EQ(Sounds[SoundShot]->len, 100u) << "loaded from the bytes that were checked";
  EXPECT_NE(Sounds[SoundBonus], nullptr);
}

// RIFF pads a chunk of odd length to an even one: a sample of 4001 8-bit
// frames followed by the LIST chunk an editor adds is a good sample, and
// loads with all its frames; the pad byte may be missing at the very end.
TEST_F(SoundTest, OddLengthChunksAreSteppedOverWithTheirPadByte) {
  const std::vector<unsigned char> odd = Wav(8, 4001);  // the data chunk's 4001 bytes end the file
  const std::vector<unsigned char> list = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
  std::vector<unsigned char> padded = Append(Append(odd, {0}), list);
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    bool fits;
  } cases[] = {
      {"odd data, a LIST after its pad byte", padded, true},
      {"odd data ending the file without its pad", odd, true},
      {"odd data, the LIST without the pad before it", Append(odd, list), false},
      {"an odd LIST, padded, after the data", Append(Wav(8, 100), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0}),
       true},
  };
  for (const auto& c : cases) EXPECT_EQ(WavChunksFit(c.bytes.data(), c.bytes.size()), c.fits) << c.what;

  Provide({"bonus.wav"});
  WriteBytes("sound/start.wav", padded);
  SetupSoundOn(DIGI_NONE);
  ASSERT_NE(Sounds[SoundStart], nullptr) << "an editor's tagged sample";
  EXPECT_EQ(Sounds[SoundStart]->len, 4001u);
}

// The installed game: with no "sound" folder of the player's, the samples
// come from where the launcher says they are installed; a folder (or a link
// to one) of the player's own wins, and a dangling link counts as none.
TEST_F(SoundTest, InstalledSamplesWhenThePlayerHasNone) {
  TempDir installed;
  mkdir(installed.File("sound").c_str(), 0755);
  WriteBytes(installed.File("sound/start.wav"), Wav(8, 123));
  ASSERT_EQ(chdir(Dir.Path().c_str()), 0);
  const struct {
    const char* what;
    void (*make)(const std::string& installedSound);
    int startFrames;  // 0: not loaded
  } cases[] = {
      {"nothing here", [](const std::string&) {}, 123},
      {"a dangling link", [](const std::string&) { ASSERT_EQ(symlink("/nonexistent/sound", "sound"), 0); }, 123},
      {"the player's own folder",
       [](const std::string&) {
         mkdir("sound", 0755);
         WriteBytes("sound/start.wav", Wav(8, 77));
       },
       77},
      {"the player's folder without that sample", [](const std::string&) { mkdir("sound", 0755); }, 0},
  };
  setenv("QUARVEX_SAMPLES", installed.File("sound").c_str(), 1);
  for (const auto& c : cases) {
    ASSERT_EQ(system("rm -rf sound"), 0);
    c.make(installed.File("sound"));
    SetupSoundOn(DIGI_NONE);
    if (c.startFrames) {
      ASSERT_NE(Sounds[SoundStart], nullptr) << c.what;
      EXPECT_EQ(Sounds[SoundStart]->len, static_cast<unsigned long>(c.startFrames)) << c.what;
    } else {
      EXPECT_EQ(Sounds[SoundStart], nullptr) << c.what;
    }
    ShutdownSound();
    remove_sound();
  }
  unsetenv("QUARVEX_SAMPLES");
}

TEST_F(SoundTest, NoDriverLeavesEverythingSilent) {
  Provide({"start.wav", "bonus.wav", "bounce.wav", "shot.wav", "pulse.wav"});
  // Asking for more voices than any driver has makes install_sound fail,
  // just as it does on a machine without a usable sound device.
  reserve_voices(4096, -1);
  SetupSoundOn(DIGI_NONE);
  reserve_voices(-1, -1);
  for (int i = 0; i < NumSoundEvents; i++) EXPECT_EQ(Sounds[i], nullptr) << i;
  TriggerSoundEvent(SoundStart);
  HaltSound();
  ShutdownSound();
  ShutdownSound();  // twice is harmless
}

}  // namespace
