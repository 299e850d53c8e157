// The terminal backend's background music through SDL2's own audio: the WAV file is loaded
// whole, converted once to the device's format, and an audio callback on SDL's thread loops
// it, so starting and stopping never wait for the music.
#include "platform/terminal/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/terminal/alsa_messages.h"
#include "platform/terminal/sdl_start.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

// The device is asked for the music's own format (the generated theme is 22050 Hz,
// 16-bit mono) and nothing else: SDL converts for the hardware behind the callback, so the
// callback always works in this format and the samples of such a file reach it unchanged.
constexpr int kFrequency = 22050;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr Uint8 kChannels = 1;
constexpr Uint16 kChunkSamples = 1024;
constexpr std::size_t kFrameBytes = kChannels * sizeof(Sint16);
// The largest music file played: 25 minutes of the theme's format, 6 of CD quality. A larger
// one is not read (it would be held in memory whole, and once more as samples).
constexpr std::size_t kMusicFileLimit = 64 * 1024 * 1024;

// Sample bytes as SDL allocated them, freed through SDL.
struct SdlFree {
  void operator()(Uint8* data) const { SDL_free(data); }
};

// A music file's samples in the device's format, whole frames only; empty when the file
// cannot be read or converted, or holds no sound. The samples stay in the buffer SDL read
// them into, so a large file is held once.
struct Music {
  std::unique_ptr<Uint8, SdlFree> data;
  std::size_t size = 0;
};

Music LoadInDeviceFormat(const std::string& path) {
  // Read as the game's other files are: a regular file only (a named pipe is not waited on)
  // and at most kMusicFileLimit bytes; SDL decodes it from memory. It is read from the disk
  // itself, never through a recording or replay: the music is no part of a game, and a run
  // recorded with a sound device must replay where there is none.
  const FileRead file = Disk().Read(path, kMusicFileLimit);
  if (file.status != FileRead::Read) return {};
  SDL_AudioSpec spec;
  Uint8* raw = nullptr;
  Uint32 length = 0;
  SDL_RWops* bytes = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  if (bytes == nullptr || SDL_LoadWAV_RW(bytes, 1, &spec, &raw, &length) == nullptr) return {};
  Music music{std::unique_ptr<Uint8, SdlFree>(raw), length};
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, static_cast<int>(spec.freq),
                                       kFormat, kChannels, kFrequency);
  if (needed < 0) return {};
  if (needed > 0) {
    // The conversion works in place and may need the buffer len_mult times as large.
    auto* grown = static_cast<Uint8*>(
        SDL_realloc(music.data.get(), static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult)));
    if (grown == nullptr) return {};
    music.data.release();
    music.data.reset(grown);
    cvt.buf = grown;
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return {};
    music.size = static_cast<std::size_t>(cvt.len_cvt);
  }
  music.size -= music.size % kFrameBytes;
  return music;
}

class SdlSound : public Sound {
 public:
  SdlSound() = default;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  ~SdlSound() override {
    if (device_ == Device::Open) {
      SDL_CloseAudioDevice(id_);
      StopSdlSubsystem(SDL_INIT_AUDIO);
    } else if (device_ == Device::Failed && SDL_WasInit(0) == 0) {
      SDL_Quit();
    }
  }

  void PlayLoop(const std::string& path) override {
    if (!DeviceOpen()) return;
    // The new music is loaded before the old one stops, so a restart leaves no gap; the
    // old samples are freed here, outside the callback's lock.
    Music next = LoadInDeviceFormat(path);
    SDL_LockAudioDevice(id_);
    std::swap(music_, next);
    position_ = 0;
    SDL_UnlockAudioDevice(id_);
  }

  void Stop() override {
    if (device_ != Device::Open) return;
    Music none;
    SDL_LockAudioDevice(id_);
    std::swap(music_, none);
    position_ = 0;
    SDL_UnlockAudioDevice(id_);
  }

 private:
  enum class Device { Untried, Open, Failed };

  // SDL's audio thread, with the device locked: the music from where it stands, wrapping
  // to its start, or silence when none plays. The device runs from its opening on.
  static void Fill(void* self, Uint8* stream, int length) {
    auto& sound = *static_cast<SdlSound*>(self);
    auto out = static_cast<std::size_t>(length);
    const Music& music = sound.music_;
    if (music.size == 0) {
      std::memset(stream, sound.silence_, out);
      return;
    }
    while (out > 0) {
      const std::size_t run = std::min(out, music.size - sound.position_);
      std::memcpy(stream, music.data.get() + sound.position_, run);
      stream += run;
      out -= run;
      sound.position_ = (sound.position_ + run) % music.size;
    }
  }

  // Opens the audio device once; a failure is final, so a machine without sound does not
  // pay for probing the drivers at every visit of the menu.
  bool DeviceOpen() {
    if (device_ != Device::Untried) return device_ == Device::Open;
    device_ = Device::Failed;
    SilenceAlsaMessages();
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Varnholt");
    // The device's threads start as it opens: the terminal's signals stay blocked till then.
    const TerminalSignalsBlocked blocked;
    if (!StartSdlSubsystem(SDL_INIT_AUDIO)) return false;
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = kFormat;
    want.channels = kChannels;
    want.samples = kChunkSamples;
    want.callback = Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    silence_ = have.silence;
    device_ = Device::Open;
    SDL_PauseAudioDevice(id_, 0);
    return true;
  }

  Device device_ = Device::Untried;
  SDL_AudioDeviceID id_ = 0;
  Uint8 silence_ = 0;
  // Owned by the callback while the device runs: changed only with the device locked.
  Music music_;
  std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<Sound> MakeTerminalSound() { return std::make_unique<SdlSound>(); }

}  // namespace platform
