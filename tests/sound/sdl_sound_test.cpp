// The terminal backend's music through SDL2_mixer, observed with SDL's disk audio driver,
// which writes the mixed samples to a file as fast as it can.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal/sdl_sound.h"
#include "platform/whole_file.h"
#include "wav_reader.h"

namespace {

using Samples = std::vector<std::int16_t>;

constexpr std::uintmax_t kBytesPerSample = 2;
// Samples the driver may have mixed but not yet written (its file buffer and one mixing
// chunk in flight), so a size read from the file system may lag by this much.
constexpr std::uintmax_t kLagSamples = 8192;
// The length of the music's opening that identifies where it starts in the output.
constexpr std::size_t kOpening = 2048;

class SdlSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const WavFile wav = ReadWav(VARNHOLT_MUSIC_WAV);
    ASSERT_EQ(wav.problem, "");
    music_ = wav.samples;
    ASSERT_GT(music_.size(), kOpening);
    output_ = std::filesystem::temp_directory_path() /
              ("varnholt_disk_audio_" + std::to_string(::getpid()) + ".raw");
    UseDriver("disk");
    ::setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  }

  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove(output_);
  }

  static void UseDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }

  // Samples written to the output file so far (0 before the device is open).
  std::uintmax_t Written() const {
    struct stat info {};
    return ::stat(output_.c_str(), &info) == 0
               ? static_cast<std::uintmax_t>(info.st_size) / kBytesPerSample
               : 0;
  }

  // Polls until the output holds `samples`: the disk driver writes as fast as it can, so
  // this takes a fraction of a second; the deadline only guards against a hang.
  bool WaitForOutput(std::uintmax_t samples) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Written() < samples) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  Samples Output() const { return ReadRawSamples(output_.string()); }

  // Whether an output sample is the music's, off by at most `tolerance` steps.
  static bool Near(std::int16_t out, std::int16_t music, int tolerance) {
    return std::abs(out - music) <= tolerance;
  }

  // The first position at or after `from` where the output holds the music's opening.
  std::size_t FindStart(const Samples& out, std::size_t from, int tolerance = 0) const {
    const auto near = [tolerance](std::int16_t m, std::int16_t o) { return Near(o, m, tolerance); };
    for (std::size_t i = from; i + kOpening <= out.size(); ++i)
      if (std::equal(music_.begin(), music_.begin() + kOpening, out.begin() + i, near)) return i;
    return out.size();
  }

  // How many samples from `start` on repeat the music, looped, sample for sample.
  std::size_t LoopedRun(const Samples& out, std::size_t start, int tolerance = 0) const {
    std::size_t i = start;
    while (i < out.size() && Near(out[i], music_[(i - start) % music_.size()], tolerance)) ++i;
    return i - start;
  }

  Samples music_;
  std::filesystem::path output_;
};

TEST_F(SdlSoundTest, PlaysTheFileLoopedUntilStopped) {
  auto sound = platform::MakeTerminalSound();
  sound->PlayLoop(VARNHOLT_MUSIC_WAV);
  const std::uintmax_t atPlay = Written();
  const std::uintmax_t loops = 5 * music_.size() / 2;
  ASSERT_TRUE(WaitForOutput(atPlay + kLagSamples + loops));
  sound->Stop();
  const std::uintmax_t atStop = Written();
  constexpr std::uintmax_t kSilence = 22050;
  ASSERT_TRUE(WaitForOutput(atStop + kLagSamples + kSilence));
  sound.reset();  // closes the device and flushes the output file

  const Samples out = Output();
  const std::size_t start = FindStart(out, 0);
  ASSERT_LT(start, out.size()) << "the music's opening never appears in the output";
  EXPECT_GE(LoopedRun(out, start), loops) << "the music does not loop bit for bit";
  const auto tail = out.begin() + static_cast<std::ptrdiff_t>(atStop + kLagSamples);
  EXPECT_TRUE(std::all_of(tail, out.end(), [](std::int16_t v) { return v == 0; }))
      << "music goes on after Stop";
}

TEST_F(SdlSoundTest, EachStartBeginsTheMusicAgain) {
  auto sound = platform::MakeTerminalSound();
  sound->PlayLoop(VARNHOLT_MUSIC_WAV);
  ASSERT_TRUE(WaitForOutput(Written() + kLagSamples + music_.size() / 4));
  sound->PlayLoop(VARNHOLT_MUSIC_WAV);
  ASSERT_TRUE(WaitForOutput(Written() + kLagSamples + music_.size()));
  sound.reset();

  const Samples out = Output();
  const std::size_t first = FindStart(out, 0);
  ASSERT_LT(first, out.size());
  const std::size_t cut = first + LoopedRun(out, first);
  ASSERT_LT(cut, out.size()) << "the second start did not interrupt the first";
  const std::size_t second = FindStart(out, cut > kOpening ? cut - kOpening : 0);
  ASSERT_LT(second, out.size()) << "no fresh start after the second PlayLoop";
  EXPECT_LE(second, cut);
  EXPECT_GE(LoopedRun(out, second), music_.size());
}

// A 16-bit PCM WAV file of `channels` channels at 22050 Hz, each frame holding `samples[i]`
// in every channel.
void WriteWav(const std::string& path, const Samples& samples, std::uint16_t channels) {
  std::ofstream out(path, std::ios::binary);
  const auto put32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto put16 = [&out](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * channels * kBytesPerSample);
  out.write("RIFF", 4);
  put32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(channels);
  put32(22050);
  put32(22050 * channels * kBytesPerSample);
  put16(static_cast<std::uint16_t>(channels * kBytesPerSample));
  put16(16);
  out.write("data", 4);
  put32(dataBytes);
  for (const std::int16_t v : samples)
    for (std::uint16_t c = 0; c < channels; ++c) put16(static_cast<std::uint16_t>(v));
}

// A file in another format than the device's is converted once at loading: the same music
// in both channels of a stereo file comes out as the mono music, looped. SDL converts
// through floating point, which may round a sample by one step.
TEST_F(SdlSoundTest, AFileInAnotherFormatIsConvertedToTheDevices) {
  const std::string stereo = output_.string() + ".stereo.wav";
  WriteWav(stereo, music_, 2);
  auto sound = platform::MakeTerminalSound();
  sound->PlayLoop(stereo);
  ASSERT_TRUE(WaitForOutput(Written() + kLagSamples + 3 * music_.size()));
  sound.reset();
  std::filesystem::remove(stereo);

  const Samples out = Output();
  const std::size_t start = FindStart(out, 0, 1);
  ASSERT_LT(start, out.size()) << "the music's opening never appears in the output";
  EXPECT_GE(LoopedRun(out, start, 1), 2 * music_.size()) << "the converted music does not loop";
}

// A recording notes every file the game reads, and its replay answers them: the music is
// no file of the game's, so it comes from the disk whoever answers the game's reads, and a
// run recorded with a sound device replays where there is none (and the other way round).
TEST_F(SdlSoundTest, TheMusicIsReadFromTheDiskWhileAnotherLayerAnswersTheGamesFiles) {
  class NoFiles : public platform::FileAccess {
   public:
    int reads = 0;
    platform::FileRead Read(const std::filesystem::path&, std::size_t) override {
      ++reads;
      return {};  // missing
    }
    bool Replace(const std::filesystem::path&, std::string_view, std::string*) override {
      return false;
    }
    std::intptr_t Lock(const std::filesystem::path&, int, std::string*) override {
      return platform::FileLock::kNone;
    }
    void RemoveAbandonedSaves(const std::filesystem::path&) override {}
  } noFiles;
  platform::SetFileAccess(&noFiles);
  auto sound = platform::MakeTerminalSound();
  sound->PlayLoop(VARNHOLT_MUSIC_WAV);
  const bool played = WaitForOutput(Written() + kLagSamples + music_.size());
  sound.reset();
  platform::SetFileAccess(nullptr);
  EXPECT_EQ(noFiles.reads, 0) << "the music was read through the game's file layer";
  ASSERT_TRUE(played);
  EXPECT_LT(FindStart(Output(), 0), Output().size()) << "the music was not played";
}

// The music file is read as the game's other files are: a named pipe is refused instead of
// waited on, and a file over the size limit (here the music itself, grown past 64 MB) is not
// read at all. Both stay silent.
TEST_F(SdlSoundTest, NoRegularFileOrAFileTooLargeIsNotPlayed) {
  const std::string pipe = output_.string() + ".pipe.wav";
  const std::string large = output_.string() + ".large.wav";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::copy_file(VARNHOLT_MUSIC_WAV, large);
  std::filesystem::resize_file(large, 64 * 1024 * 1024 + 1);
  for (const std::string& path : {pipe, large}) {
    SCOPED_TRACE(path);
    auto sound = platform::MakeTerminalSound();
    // SDL is called on this thread only; a watchdog lets a waiting open of the pipe return
    // (a writer that comes and goes) should PlayLoop wait on it.
    std::promise<void> returned;
    std::thread watchdog([&pipe, done = returned.get_future()] {
      if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
      ADD_FAILURE() << "PlayLoop waits on the file";
      ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
    });
    sound->PlayLoop(path);
    returned.set_value();
    watchdog.join();
    ASSERT_TRUE(WaitForOutput(Written() + kLagSamples + 22050));
    sound.reset();
    const Samples out = Output();
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }));
  }
  std::filesystem::remove(pipe);
  std::filesystem::remove(large);
}

struct SilentCase {
  const char* name;
  const char* driver;
  bool fileExists;
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class SdlSoundSilenceTest : public SdlSoundTest,
                            public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SdlSoundSilenceTest, StaysSilentAndEveryCallReturns) {
  UseDriver(GetParam().driver);
  const std::string path =
      GetParam().fileExists ? VARNHOLT_MUSIC_WAV : (output_.string() + ".missing.wav");
  auto sound = platform::MakeTerminalSound();
  EXPECT_NO_THROW({
    sound->PlayLoop(path);
    sound->Stop();
    sound->Stop();
    sound->PlayLoop(path);
    sound->PlayLoop(path);
  });
  if (Written() > 0) {
    ASSERT_TRUE(WaitForOutput(Written() + kLagSamples + 22050));
  }
  EXPECT_NO_THROW(sound.reset());
  const Samples out = Output();
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    , SdlSoundSilenceTest,
    ::testing::Values(SilentCase{"MissingFile", "disk", false},
                      SilentCase{"NoAudioDevice", "nonexistent", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
