// The backend interface: what a platform (virtual, terminal, win32) provides to the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/console_model.h"
#include "platform/keyboard.h"
#include "platform/view.h"

namespace platform {

// Background music service; each backend has one.
class Sound {
 public:
  virtual ~Sound() = default;
  // Menu and options screen: start `path` looping from its beginning, replacing any music.
  virtual void PlayLoop(const std::string& path) = 0;
  // Options screen: stop the music (nothing when none plays).
  virtual void Stop() = 0;
};

// How a game ended, as its score record holds it.
struct GameResult {
  std::string callSign;
  std::string ship;
  std::int32_t score = 0;
  std::int32_t seconds = 0;
  bool operator==(const GameResult&) const = default;
};

// A backend owns the console model, the key state and the clock. Game code reaches it
// only through the free functions of the other platform headers.
class Platform {
 public:
  Platform(Coord bufferSize, Coord largestWindow)
      : shared_(std::make_shared<Shared>(bufferSize, largestWindow)) {}
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  ConsoleModel& Console() { return shared_->console; }
  Keyboard& Keys() { return shared_->keys; }
  virtual Sound& Audio() = 0;

  // Called before every key query, sleep and wait: take in what the input source has
  // delivered by now (terminal bytes, scripted events that are due).
  virtual void TakeInput() = 0;
  // Called by blocking readers (pause, line input) when nothing is queued: block until
  // input may have arrived. The virtual backend throws ScriptEnded when none ever will.
  virtual void WaitForInput() = 0;
  // Show what changed in the console model (the terminal presenter); called at unlock and,
  // while unlocked, before sleeps and waits.
  virtual void Present() = 0;
  // Monotonic milliseconds, and wall-clock seconds for the game clock and the seed.
  virtual std::int64_t Milliseconds() = 0;
  virtual std::int64_t Seconds() = 0;
  // Sleep: the virtual clock only moves here.
  virtual void SleepMs(int ms) = 0;
  // The game over, once the game's score record is made: a recording notes the result, a
  // replay compares it with the recorded one. A backend has nothing to do with it.
  virtual void GameOver(const GameResult& result) { (void)result; }

  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }

  // What the screen shown asks a window smaller than the field to keep in view; the
  // presenters read it, the screens set it through KeepInView.
  const ViewRequest& WantedView() const { return shared_->wantedView; }
  void SetWantedView(const ViewRequest& request) { shared_->wantedView = request; }

 protected:
  // A layer over `below` (a recording): the game draws into below's console, reads below's
  // key state and asks below's presenter for its view, as if it ran on `below` itself.
  explicit Platform(Platform& below) : shared_(below.shared_) {}

 private:
  // What the game and the backend both look at.
  struct Shared {
    Shared(Coord bufferSize, Coord largestWindow) : console(bufferSize, largestWindow) {}
    ConsoleModel console;
    Keyboard keys;
    ViewRequest wantedView;
  };
  std::shared_ptr<Shared> shared_;
  bool locked_ = false;
};

// Installs the platform the program runs on (nullptr uninstalls). Entry function and tests.
void Install(Platform* platform);
// The installed platform; every platform call of the game goes through it.
Platform& Current();

}  // namespace platform
