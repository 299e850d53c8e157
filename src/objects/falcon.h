// The heavy ship: bombs at most every other frame, arrow steering at half speed.
#pragma once

#include <string>

#include "objects/player.h"

class Falcon : public Player {
 public:
  Falcon(int x, int y, const std::string& art, int foreground, int background, const std::string& name);
  bool Input() override;
  void Update(int frame) override;

  // The frame number of the most recent Falcon update, shared by every Falcon.
  static inline int lastFrame = 0;
};
