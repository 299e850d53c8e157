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

// One pass of the main loop over the current state: Input, Update, the clear and Render
// under the window lock, the 10 ms pause, the frame count. Returns what Input returned;
// the rest of the pass runs either way. The state is read afresh before each call, so a
// switch made in Input or Update takes effect within the pass.
bool RunFramePass();
