// The middle ship: a missile every frame while energy lasts, arrows two frames in three.
#pragma once

#include <string>

#include "objects/player.h"

class Valkyrie : public Player {
 public:
  Valkyrie(int x, int y, const std::string& art, int foreground, int background, const std::string& name);
  bool Input() override;
  void Update(int frame) override;

  // The frame number of the most recent Valkyrie update, shared by every Valkyrie.
  static inline int lastFrame = 0;
};
