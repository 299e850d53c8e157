// What reading the pads costs the terminal backend's intake of input, one call per
// millisecond of play: with no pad (the common case, which should cost next to nothing) and
// with one pad (SDL's virtual joystick) holding A on a menu.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/keyboard.h"
#include "platform/terminal/sdl_gamepads.h"
#include "platform/virtual_keys.h"

namespace {

void BM_TerminalPadsNone(benchmark::State& state) {
  platform::Keyboard keys;
  platform::SdlGamepads pads;
  std::int64_t ms = 0;
  for (auto _ : state) pads.TakeInput(ms++, keys);
}
BENCHMARK(BM_TerminalPadsNone);

void BM_TerminalPadsOneHeld(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  {
    platform::Keyboard keys;
    platform::SdlGamepads pads;
    std::int64_t ms = 0;
    for (auto _ : state) pads.TakeInput(ms++, keys);
    if (!keys.IsDown(platform::VK_RETURN)) state.SkipWithError("the virtual pad's A was not read");
  }
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
BENCHMARK(BM_TerminalPadsOneHeld);

}  // namespace
