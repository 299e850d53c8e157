// XInput read through XInputGetState, looked up in xinput1_4.dll from the system directory.
#include "platform/win32/xinput_pads.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "platform/win32/xinput_state.h"

namespace platform {
namespace {

// XInput's documented gamepad state (XINPUT_GAMEPAD and XINPUT_STATE), laid out as
// XInputGetState fills it.
struct XInputGamepad {
  WORD buttons;
  BYTE leftTrigger;
  BYTE rightTrigger;
  SHORT thumbLX;
  SHORT thumbLY;
  SHORT thumbRX;
  SHORT thumbRY;
};

// XInputGetState writes through a pointer to this, so field order and widths must stay: 4 bytes of
// packet number, then the 12-byte gamepad.
struct XInputStateRecord {
  DWORD packetNumber;
  XInputGamepad gamepad;
};

using XInputGetStateFunction = DWORD(WINAPI*)(DWORD userIndex, XInputStateRecord* state);

}  // namespace

XInputPads::XInputPads() {
  // From the system directory only: a DLL of that name beside the game is never loaded.
  HMODULE library = LoadLibraryExW(L"xinput1_4.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return;
  FARPROC getState = GetProcAddress(library, "XInputGetState");
  if (getState == nullptr) {
    FreeLibrary(library);
    return;
  }
  // Both members are set only once the library and the function are found, so a null getState_
  // alone tells TakeInput there is nothing to read.
  library_ = library;
  getState_ = reinterpret_cast<void (*)()>(getState);
}

XInputPads::~XInputPads() {
  if (library_ != nullptr) FreeLibrary(static_cast<HMODULE>(library_));
  SetGamepadName("");
}

bool XInputPads::Connected() const {
  for (const bool connected : connected_) {
    if (connected) return true;
  }
  return false;
}

void XInputPads::TakeInput(std::int64_t nowMs, Keyboard& keys) {
  if (getState_ == nullptr) return;
  const auto getState = reinterpret_cast<XInputGetStateFunction>(getState_);
  const auto slotsBefore = connected_;
  states_.clear();
  for (int slot = 0; slot < kSlots; ++slot) {
    const auto i = static_cast<std::size_t>(slot);
    // With kEmptySlotMs at 1000, a slot found empty at 5000 is skipped until nowMs reaches 6000; a
    // connected slot never waits.
    if (!connected_[i] && nowMs < nextEmptyLookMs_[i]) continue;
    XInputStateRecord record{};
    // Any result but ERROR_SUCCESS counts as an empty slot.
    connected_[i] = getState(static_cast<DWORD>(slot), &record) == ERROR_SUCCESS;
    if (!connected_[i]) {
      nextEmptyLookMs_[i] = nowMs + kEmptySlotMs;
      continue;
    }
    // Entries are packed: pads in slots 0 and 2 become states 0 and 1.
    states_.push_back(
        PadStateOf({record.gamepad.buttons, record.gamepad.thumbLX, record.gamepad.thumbLY}));
  }
  // The name is rebuilt only when some slot changed. The lowest connected slot gives it, counted
  // from 1, so slot 2 alone reads "XInput controller 3"; with none it is empty.
  if (connected_ != slotsBefore) {
    std::string name;
    for (int slot = 0; slot < kSlots && name.empty(); ++slot) {
      if (connected_[static_cast<std::size_t>(slot)])
        name = "XInput controller " + std::to_string(slot + 1);
    }
    SetGamepadName(name);
  }
  // Runs even when states_ is empty, so padKeys_ also learns that the last pad has gone.
  padKeys_.Update(states_, keys);
}

}  // namespace platform
