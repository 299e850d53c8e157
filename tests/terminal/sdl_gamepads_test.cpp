// The terminal backend's gamepads: SDL2's virtual joystick, plugged in during the program,
// pulled out and plugged in again, plays a scripted game from the start-up prompt to the end
// of the program.
#include "platform/terminal/sdl_gamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "console/base_state.h"
#include "console/console.h"
#include "console/program.h"
#include "objects/base_object.h"
#include "platform/gamepad.h"
#include "platform/virtual/virtual_platform.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace {

// The virtual backend with the terminal's pads read at every intake, as the terminal
// backend reads them.
class PadPlatform : public platform::VirtualPlatform {
 public:
  void TakeInput() override {
    VirtualPlatform::TakeInput();
    pads_.TakeInput(Milliseconds(), Keys());
  }

 private:
  platform::SdlGamepads pads_;
};

// One virtual pad in the standard layout, as a test holds it.
class VirtualPad {
 public:
  void Attach() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Varnholt Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  void Detach() {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  ~VirtualPad() {
    if (joystick_ != nullptr) Detach();
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

int PlayerShots() {
  int shots = 0;
  for (const BaseObject* object : g_objects) {
    if (object != nullptr && object->alive && object->kind == KindPlayerShot) ++shots;
  }
  return shots;
}

class SdlGamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    ResetProcessState();
  }

  // Holds `button` from `ms` for `forMs`.
  void Press(std::int64_t ms, SDL_GameControllerButton button, std::int64_t forMs = 100) {
    platform_.CallAt(ms, [this, button] { pad_.Button(button, true); });
    platform_.CallAt(ms + forMs, [this, button] { pad_.Button(button, false); });
  }

  ScopedWorkDir dir_;
  PadPlatform platform_;
  VirtualPad pad_;
};

TEST_F(SdlGamepadsTest, APadPluggedInDuringTheProgramPlaysAGame) {
  platform_.CallAt(300, [this] { pad_.Attach(); });
  Press(500, SDL_CONTROLLER_BUTTON_A);           // the start-up prompt
  Press(2000, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // Falcon
  Press(2200, SDL_CONTROLLER_BUTTON_A);
  Press(2600, SDL_CONTROLLER_BUTTON_START);  // an empty call sign: a random one

  int xBefore = 0, xHeld = 0, xPulled = 0, xLater = 0, shots = 0;
  std::string name;
  const auto gameScript = [&](std::int64_t t0) {
    platform_.CallAt(t0 + 100, [&] {
      xBefore = g_objects[0]->GetX();
      name = platform::GamepadName();
      pad_.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    });
    platform_.CallAt(t0 + 600, [&] { xHeld = g_objects[0]->GetX(); });
    // Pulled out while the d-pad is held: the ship stops.
    platform_.CallAt(t0 + 700, [&] { pad_.Detach(); });
    platform_.CallAt(t0 + 800, [&] { xPulled = g_objects[0]->GetX(); });
    platform_.CallAt(t0 + 1300, [&] {
      xLater = g_objects[0]->GetX();
      pad_.Attach();
    });
    Press(t0 + 1500, SDL_CONTROLLER_BUTTON_A, 400);
    platform_.CallAt(t0 + 1800, [&] { shots = PlayerShots(); });
    Press(t0 + 2500, SDL_CONTROLLER_BUTTON_BACK);  // leaves the game
    Press(t0 + 5000, SDL_CONTROLLER_BUTTON_A);     // the game over, once its table stands
    Press(t0 + 9000, SDL_CONTROLLER_BUTTON_B);     // the menu: ends the program
  };
  std::function<void()> watch = [&] {
    if (g_currentState != nullptr && g_currentState == g_states[1] &&
        platform::CurrentPadScreen() == platform::PadScreen::Play) {
      gameScript(platform_.Now());
      return;
    }
    platform_.CallAt(platform_.Now() + 50, watch);
  };
  platform_.CallAt(1000, watch);
  platform_.SetTimeLimit(60'000);

  int exitCode = -1;
  ASSERT_NO_THROW(exitCode = RunProgram(platform_)) << "stuck at virtual ms " << platform_.Now();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(name, "Varnholt Test Pad");
  EXPECT_GT(xHeld, xBefore) << "the held d-pad moves the ship";
  EXPECT_EQ(xLater, xPulled) << "a pad pulled out lets go of what it held";
  EXPECT_GT(shots, 0) << "A fires";
  // The game left with Back was recorded.
  EXPECT_EQ(ReadFileBytes("scores.bin").size(), 52U);
}

}  // namespace
