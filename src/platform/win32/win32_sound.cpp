// The win32 backend's background music: a WAV file looped by PlaySoundW.
#include "platform/win32/win32_sound.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// winmm, after the types it uses
#include <mmsystem.h>

#include <string>

namespace platform {
namespace {

// The game's own flags (file name, loop, asynchronous) plus: no default sound instead.
constexpr DWORD kFlags = SND_FILENAME | SND_LOOP | SND_ASYNC | SND_NODEFAULT;

std::wstring WidePath(const std::string& path) {
  std::wstring wide(path.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                    wide.data(), static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
}

class Win32Sound : public Sound {
 public:
  Win32Sound() = default;
  Win32Sound(const Win32Sound&) = delete;
  Win32Sound& operator=(const Win32Sound&) = delete;
  ~Win32Sound() override { Stop(); }

  void PlayLoop(const std::string& path) override {
    const std::wstring wide = WidePath(path);
    if (wide.empty()) {
      Stop();
      return;
    }
    PlaySoundW(wide.c_str(), nullptr, kFlags);
  }
  void Stop() override { PlaySoundW(nullptr, nullptr, kFlags); }
};

}  // namespace

std::unique_ptr<Sound> MakeWin32Sound() { return std::make_unique<Win32Sound>(); }

}  // namespace platform
