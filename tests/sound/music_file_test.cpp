// The generated background music: its format, length, level, loop point and that the
// generator makes the same file every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "wav_reader.h"

namespace {

// The WAV file is parsed once, before the first test of the suite, and the tests share that copy
// through a const reference, so none can change the samples another one measures.
class MusicFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wav_ = new WavFile(ReadWav(VARNHOLT_MUSIC_WAV)); }
  static void TearDownTestSuite() {
    delete wav_;
    wav_ = nullptr;
  }
  static const WavFile& Wav() { return *wav_; }

 private:
  static inline WavFile* wav_ = nullptr;
};

TEST_F(MusicFileTest, IsMonoSixteenBitPcmAt22050HzOfTwentyToFortySeconds) {
  const WavFile& wav = Wav();
  ASSERT_EQ(wav.problem, "");
  // The RIFF size field leaves out the eight bytes of the tag and of the field itself.
  EXPECT_EQ(wav.riffSize, wav.fileSize - 8);
  EXPECT_EQ(wav.format, 1);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.sampleRate, 22050u);
  EXPECT_EQ(wav.bitsPerSample, 16);
  EXPECT_EQ(wav.blockAlign, 2);
  EXPECT_EQ(wav.byteRate, 44100u);
  EXPECT_EQ(wav.dataBytes % 2, 0u);
  // With one channel a sample is a whole frame, so 20 to 40 seconds means 441000 to 882000
  // samples.
  const double seconds = static_cast<double>(wav.samples.size()) / 22050.0;
  EXPECT_GE(seconds, 20.0);
  EXPECT_LE(seconds, 40.0);
}

TEST_F(MusicFileTest, IsAudibleAndNeverClips) {
  const auto& s = Wav().samples;
  ASSERT_FALSE(s.empty());
  int peak = 0;
  double energy = 0.0;
  for (std::int16_t v : s) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Summed as double because a single square can reach 2^30, so a few loud samples would
    // overflow an int.
    energy += static_cast<double>(v) * v;
  }
  // Either end of the 16-bit range fails here: 32767 itself, and -32768, whose magnitude is 32768.
  EXPECT_LT(peak, 32767);
  EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 1000.0);
}

TEST_F(MusicFileTest, EndJoinsStartWithoutAClick) {
  const auto& s = Wav().samples;
  ASSERT_GT(s.size(), 2u);
  std::vector<int> steps;
  steps.reserve(s.size());
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  // At least three samples give at least two steps, so the index stays inside the vector: 2 steps
  // give index 1, 100 give 90.
  const auto p90 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 9 / 10);
  // A partial sort is enough: it puts at p90 the value a full sort would, with no larger step
  // before it.
  std::nth_element(steps.begin(), p90, steps.end());
  // A click is a jump far larger than the music's own steps.
  EXPECT_LE(std::abs(s.front() - s.back()), *p90)
      << "first " << s.front() << ", last " << s.back();
}

TEST_F(MusicFileTest, GeneratorWritesTheSameFileEveryTime) {
  // The process id keeps test processes running at the same time from writing to one file.
  const std::filesystem::path again =
      std::filesystem::temp_directory_path() /
      ("varnholt_music_again_" + std::to_string(::getpid()) + ".wav");
  const std::string command =
      std::string("\"") + VARNHOLT_MUSIC_GENERATOR + "\" \"" + again.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto bytes = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  };
  // The result is kept so that the copy is removed whether or not the bytes match.
  const bool same = bytes(again) == bytes(VARNHOLT_MUSIC_WAV);
  std::filesystem::remove(again);
  EXPECT_TRUE(same);
}

}  // namespace
