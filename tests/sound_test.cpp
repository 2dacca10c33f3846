// Sound events with the library's silent driver: missing files leave their
// event silent, a driver that cannot start leaves them all silent.
#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "app/sound.h"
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
