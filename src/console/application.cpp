// The application shell and its fixed-pace main loop.
#include "console/application.h"

#include "console/base_state.h"
#include "console/console.h"
#include "console/starfield.h"
#include "game/game_state.h"
#include "menu/menu_state.h"
#include "platform/system.h"

// Creates the two states, runs them frame by frame and deletes them at the end. CaptureConsole
// must have set g_console before the constructor runs. Run enters state 0 and repeats RunFramePass
// until Input returns false.
Application::Application() {
  running = true;
  g_console->SetWrapAtEol(false);
  g_states[0] = new MenuState();
  g_states[1] = new GameState();
  g_currentState = nullptr;
  stars = ScatterStars();
}

Application::~Application() {
  delete g_states[0];
  g_states[0] = nullptr;
  delete g_states[1];
  g_states[1] = nullptr;
  // It may still point at one of the states just deleted; no Exit is called here.
  g_currentState = nullptr;
}

bool RunFramePass() {
  const bool keepRunning = g_currentState->Input();
  g_currentState->Update(g_frame);
  LockWindowUpdate(g_consoleWindow);
  ClearScreen();
  g_currentState->Render();
  LockWindowUpdate(nullptr);
  platform::Sleep(10);
  ++g_frame;
  return keepRunning;
}

void Application::Run() {
  ChangeState(0);
  while (running) {
    if (!RunFramePass()) running = false;
  }
}
