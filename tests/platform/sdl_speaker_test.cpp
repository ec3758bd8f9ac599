// The SDL speaker writes its square wave to SDL's file audio driver, so the
// tone itself is checked: its length, its frequency and the silence of rests.
#ifdef ATOMREEL_HAVE_SDL

#include "platform/sdl/sdl_speaker.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace atomreel {
namespace {

bool has_audio_driver(const char* name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    if (std::string(SDL_GetAudioDriver(i)) == name) return true;
  }
  return false;
}

std::vector<int16_t> read_samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<int16_t> samples;
  int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  return samples;
}

class SdlSpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!has_audio_driver("disk")) GTEST_SKIP() << "SDL has no file audio driver";
    audio_file = dir.file("speaker.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audio_file.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  testing::TempDir dir;
  std::string audio_file;
};

TEST_F(SdlSpeakerTest, ToneIsASquareWaveOfItsFrequencyAndLength) {
  const auto start = std::chrono::steady_clock::now();
  {
    SdlSpeaker speaker;
    ASSERT_TRUE(speaker.available());
    speaker.tone(440, 10);  // 0.1 s: 4410 samples, 44 periods
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  }
  const std::vector<int16_t> samples = read_samples(audio_file);
  int sounding = 0, sign_changes = 0;
  int16_t last = 0;
  for (int16_t s : samples) {
    if (s == 0) continue;
    ++sounding;
    if (last != 0 && (s > 0) != (last > 0)) ++sign_changes;
    last = s;
  }
  EXPECT_EQ(sounding, 4410);
  EXPECT_EQ(sign_changes, 87);  // 88 half periods
}

TEST_F(SdlSpeakerTest, RestsAndEmptyTonesAreSilent) {
  {
    SdlSpeaker speaker;
    ASSERT_TRUE(speaker.available());
    speaker.tone(0, 5);
    speaker.tone(30000, 5);  // above what the device can sample
    speaker.tone(440, 0);
    speaker.tone(440, -3);
  }
  const std::vector<int16_t> samples = read_samples(audio_file);
  EXPECT_GE(samples.size(), 4410u);  // the rests ran on the device, in silence
  for (int16_t s : samples) ASSERT_EQ(s, 0);
}

}  // namespace
}  // namespace atomreel

#endif
