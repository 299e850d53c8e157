// A sound service that plays nothing: the terminal backend's sound when no audio is built in.
#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

class SilentSound : public Sound {
 public:
  void PlayLoop(const std::string& path) override;
  void Stop() override;
};

}  // namespace platform
