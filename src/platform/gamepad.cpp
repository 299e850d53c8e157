// The gamepad mapping: one table of what each input gives in play and in menus.
#include "platform/gamepad.h"

#include <utility>

#include "platform/virtual_keys.h"

namespace platform {
namespace {

PadScreen g_padScreen = PadScreen::Menu;
std::string g_gamepadName;

// The buttons take the inputs 0 to 11 (their PadButton values); the stick's four directions
// follow.
enum StickInput : int { kStickUp = 12, kStickDown, kStickLeft, kStickRight };

struct PadBinding {
  int input;
  int playKey;  // 0: nothing
  int menuKey;
};

constexpr int In(PadButton button) { return static_cast<int>(button); }

// The d-pad and the stick are the arrows everywhere. In play the face buttons and the
// shoulders are the keypad's fire keys and Back leaves the game; in menus and prompts A and
// Start are Enter, B and Back are Esc.
constexpr PadBinding kBindings[] = {
    {In(PadButton::DpadUp), VK_UP, VK_UP},
    {In(PadButton::DpadDown), VK_DOWN, VK_DOWN},
    {In(PadButton::DpadLeft), VK_LEFT, VK_LEFT},
    {In(PadButton::DpadRight), VK_RIGHT, VK_RIGHT},
    {kStickUp, VK_UP, VK_UP},
    {kStickDown, VK_DOWN, VK_DOWN},
    {kStickLeft, VK_LEFT, VK_LEFT},
    {kStickRight, VK_RIGHT, VK_RIGHT},
    {In(PadButton::A), VK_SPACE, VK_RETURN},
    {In(PadButton::B), VK_NUMPAD5, VK_ESCAPE},
    {In(PadButton::X), VK_NUMPAD7, 0},
    {In(PadButton::Y), VK_NUMPAD9, 0},
    {In(PadButton::LeftShoulder), VK_NUMPAD4, 0},
    {In(PadButton::RightShoulder), VK_NUMPAD2, 0},
    {In(PadButton::Back), VK_ESCAPE, VK_ESCAPE},
    {In(PadButton::Start), 0, VK_RETURN},
};

int KeyOf(const PadBinding& binding, PadScreen screen) {
  return screen == PadScreen::Play ? binding.playKey : binding.menuKey;
}

// What a key types as the keyboard's would: Enter ends a line being read, Esc types its
// control byte (which a line ignores); the arrows and fire keys type nothing, so a pad never
// puts characters into a line.
int CharOf(int vk) {
  if (vk == VK_RETURN) return '\n';
  if (vk == VK_ESCAPE) return 0x1B;
  return -1;
}

std::uint32_t InputsOf(const PadState& pad) {
  std::uint32_t inputs = pad.buttons & ((1U << kStickUp) - 1);
  const auto set = [&inputs](int input, bool on) {
    if (on) inputs |= 1U << input;
  };
  set(kStickUp, pad.stickY < -kStickDeadZone);
  set(kStickDown, pad.stickY > kStickDeadZone);
  set(kStickLeft, pad.stickX < -kStickDeadZone);
  set(kStickRight, pad.stickX > kStickDeadZone);
  return inputs;
}

}  // namespace

void SetPadScreen(PadScreen screen) { g_padScreen = screen; }

PadScreen CurrentPadScreen() { return g_padScreen; }

void SetGamepadName(std::string name) {
  // Shown as code-page-437 text on one row: other bytes (a name in UTF-8) become '?'.
  constexpr std::size_t kLongest = 60;
  if (name.size() > kLongest) name.resize(kLongest);
  for (char& c : name) {
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  g_gamepadName = std::move(name);
}

const std::string& GamepadName() { return g_gamepadName; }

void PadKeys::Update(std::span<const PadState> pads, Keyboard& keys) {
  std::uint32_t inputs = 0;
  for (const PadState& pad : pads) inputs |= InputsOf(pad);
  const PadScreen screen = CurrentPadScreen();
  if (inputs == held_ && screen == screen_) return;
  if (screen != screen_) {
    for (const PadBinding& binding : kBindings) {
      const std::uint32_t bit = 1U << binding.input;
      if ((held_ & bit) != 0 && KeyOf(binding, screen_) != KeyOf(binding, screen)) ignored_ |= bit;
    }
    screen_ = screen;
  }
  ignored_ &= inputs;
  held_ = inputs;

  std::bitset<256> wanted;
  for (const PadBinding& binding : kBindings) {
    const int vk = KeyOf(binding, screen);
    if (vk != 0 && ((inputs & ~ignored_) & (1U << binding.input)) != 0)
      wanted.set(static_cast<std::size_t>(vk));
  }
  for (const PadBinding& binding : kBindings) {
    for (const int vk : {binding.playKey, binding.menuKey}) {
      const auto key = static_cast<std::size_t>(vk);
      if (vk == 0 || wanted[key] == down_[key]) continue;
      if (wanted[key]) {
        keys.Press(vk, CharOf(vk));
      } else {
        keys.Release(vk);
      }
      down_[key] = wanted[key];
    }
  }
}

}  // namespace platform
