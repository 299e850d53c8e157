// The terminal backend's background music through SDL2_mixer, which mixes on its own
// thread: starting and stopping never wait for the music.
#include "platform/terminal/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <signal.h>

namespace platform {

namespace {

// The device is asked for the music's own format (the generated theme is 22050 Hz,
// 16-bit mono), so where the device takes it the samples reach it unchanged.
constexpr int kFrequency = 22050;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChannels = 1;
constexpr int kChunkSamples = 1024;

// SDL's log would write to the terminal the game is drawing on.
void DiscardLog(void*, int, SDL_LogPriority, const char*) {}

// While alive, the calling thread blocks the terminal's signals; threads started
// meanwhile (the mixer's, the sound server client's) inherit that, so the signals keep
// reaching the game's thread, where they interrupt its waits.
class TerminalSignalsBlocked {
 public:
  TerminalSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH})
      sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~TerminalSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  TerminalSignalsBlocked(const TerminalSignalsBlocked&) = delete;
  TerminalSignalsBlocked& operator=(const TerminalSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

class SdlSound : public Sound {
 public:
  SdlSound() = default;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  ~SdlSound() override {
    Stop();
    if (device_ == Device::Open) {
      Mix_CloseAudio();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (device_ != Device::Untried && SDL_WasInit(0) == 0) SDL_Quit();
  }

  void PlayLoop(const std::string& path) override {
    if (!DeviceOpen()) return;
    // The new music is loaded before the old one stops, so a restart leaves no gap.
    Mix_Music* next = Mix_LoadMUS(path.c_str());
    if (next == nullptr || Mix_PlayMusic(next, -1) != 0) {
      if (next != nullptr) Mix_FreeMusic(next);
      Stop();
      return;
    }
    if (music_ != nullptr) Mix_FreeMusic(music_);
    music_ = next;
  }

  void Stop() override {
    if (music_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }

 private:
  enum class Device { Untried, Open, Failed };

  // Opens the audio device once; a failure is final, so a machine without sound does not
  // pay for probing the drivers at every visit of the menu.
  bool DeviceOpen() {
    if (device_ != Device::Untried) return device_ == Device::Open;
    device_ = Device::Failed;
    SDL_LogSetOutputFunction(DiscardLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Varnholt");
    const TerminalSignalsBlocked blocked;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudioDevice(kFrequency, kFormat, kChannels, kChunkSamples, nullptr,
                            SDL_AUDIO_ALLOW_ANY_CHANGE) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    device_ = Device::Open;
    return true;
  }

  Device device_ = Device::Untried;
  Mix_Music* music_ = nullptr;
};

}  // namespace

std::unique_ptr<Sound> MakeTerminalSound() { return std::make_unique<SdlSound>(); }

}  // namespace platform
