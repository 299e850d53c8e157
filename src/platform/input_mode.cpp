// The process-wide name of the active input mode.
#include "platform/input_mode.h"

namespace platform {
namespace {

// Keeps three string pointers that a backend sets together and the getters read, where null
// selects the default text, so no getter returns null. Only the pointers are stored, so the
// strings must outlive their use.
const char* g_inputModeName = nullptr;
const char* g_inputModeKeypad = nullptr;
const char* g_inputModeLimits = nullptr;

}  // namespace

const char* InputModeName() { return g_inputModeName != nullptr ? g_inputModeName : "virtual"; }

const char* InputModeKeypad() {
  return g_inputModeKeypad != nullptr ? g_inputModeKeypad : "fire with NumLock on";
}

const char* InputModeLimits() { return g_inputModeLimits != nullptr ? g_inputModeLimits : ""; }

void SetInputModeName(const char* name, const char* keypad, const char* limits) {
  g_inputModeName = name;
  g_inputModeKeypad = keypad;
  g_inputModeLimits = limits;
}

}  // namespace platform
