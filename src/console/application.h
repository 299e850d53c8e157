// The application: the two screen states, the start-up stars and the main loop.
#pragma once

#include <vector>

#include "objects/glyph.h"

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The main loop; returns when a state's Input has returned false.
  void Run();

  std::vector<Glyph> stars;
  bool running = false;
};
