// The light ship: rapid-fire bullets, full-speed steering with letters and arrows.
#pragma once

#include <string>

#include "objects/player.h"

class Nemo : public Player {
 public:
  Nemo(int x, int y, const std::string& art, int foreground, int background, const std::string& name);
  bool Input() override;
  void Update(int frame) override;
};
