// Gamepads through SDL2's game controllers, read by polling: SDL's events are turned off, so
// nothing piles up in its queue while the game never pumps it.
#include "platform/terminal/sdl_gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/sdl_start.h"

namespace platform {
namespace {

struct ButtonOf {
  SDL_GameControllerButton sdl;
  PadButton pad;
};

constexpr ButtonOf kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};

PadState StateOf(SDL_GameController* controller) {
  PadState state;
  for (const ButtonOf& button : kButtons) {
    state.Set(button.pad, SDL_GameControllerGetButton(controller, button.sdl) != 0);
  }
  state.stickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
  state.stickY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
  return state;
}

}  // namespace

struct SdlGamepads::Controllers {
  std::vector<SDL_GameController*> open;
  // Every joystick instance seen, opened or not: one that is no game controller, or that
  // could not be opened (no permission), is not tried again while it stays plugged in.
  std::set<SDL_JoystickID> seen;
  std::vector<PadState> states;

  // Each is true when it changed which pads are open.
  bool CloseDetached() {
    return std::erase_if(open, [](SDL_GameController* controller) {
             if (SDL_GameControllerGetAttached(controller)) return false;
             SDL_GameControllerClose(controller);
             return true;
           }) != 0;
  }

  bool OpenNew() {
    bool opened = false;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
      if (!seen.insert(SDL_JoystickGetDeviceInstanceID(index)).second) continue;
      if (!SDL_IsGameController(index)) continue;
      if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
        open.push_back(controller);
        opened = true;
      }
    }
    return opened;
  }
};

SdlGamepads::SdlGamepads() : controllers_(std::make_unique<Controllers>()) {}

SdlGamepads::~SdlGamepads() {
  if (sdl_ != Sdl::Started) return;
  for (SDL_GameController* controller : controllers_->open) SDL_GameControllerClose(controller);
  StopSdlSubsystem(SDL_INIT_GAMECONTROLLER);
  SetGamepadName("");
}

bool SdlGamepads::Connected() const { return !controllers_->open.empty(); }

void SdlGamepads::TakeInput(std::int64_t nowMs, Keyboard& keys) {
  if (sdl_ == Sdl::Failed) return;
  if (!Connected() && nowMs < nextLookMs_) return;
  nextLookMs_ = nowMs + kLookMs;
  if (sdl_ == Sdl::Untried) {
    if (!StartSdlSubsystem(SDL_INIT_GAMECONTROLLER)) {
      sdl_ = Sdl::Failed;
      return;
    }
    sdl_ = Sdl::Started;
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
  }
  // Reads the open pads and notices pads plugged in or pulled out.
  SDL_GameControllerUpdate();
  Controllers& c = *controllers_;
  const bool closed = c.CloseDetached();
  if (c.OpenNew() || closed) {
    std::string name;
    if (!c.open.empty()) {
      const char* sdlName = SDL_GameControllerName(c.open.front());
      name = sdlName != nullptr ? sdlName : "gamepad";
    }
    SetGamepadName(std::move(name));
  }
  c.states.clear();
  for (SDL_GameController* controller : c.open) c.states.push_back(StateOf(controller));
  padKeys_.Update(c.states, keys);
}

}  // namespace platform
