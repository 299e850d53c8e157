// The browser backend: the console model drawn on the page's grid, keys from the
// page's keydown and keyup events, the browser's clock, Web Audio for the music.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gamepad.h"
#include "platform/platform.h"
#include "platform/web/key_map.h"

namespace platform {

class WebPlatform : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;

  Sound& Audio() override { return *sound_; }
  void TakeInput() override;
  void WaitForInput() override;
  void Present() override;
  std::int64_t Milliseconds() override;
  std::int64_t Seconds() override;
  void SleepMs(int ms) override;

 private:
  // The page's standard gamepads, read once with each intake of the key queue.
  void ReadPads();

  BrowserKeys browserKeys_;
  PadKeys padKeys_;
  std::vector<PadState> pads_;
  int padCount_ = 0;
  std::unique_ptr<Sound> sound_;
  double startMs_;
  std::int64_t lastInputMs_ = -1;
  std::uint64_t presentedRevision_ = 0;
  bool presentedOnce_ = false;
  bool presentedCursorVisible_ = false;
  std::vector<std::uint32_t> frame_;  // character, attribute per cell of the window
};

}  // namespace platform
