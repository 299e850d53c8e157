// The virtual backend used by every test: scripted input at virtual times.
#include "platform/virtual/virtual_platform.h"

#include <algorithm>
#include <utility>

#include "platform/virtual_keys.h"

namespace platform {

int VirtualKeyForChar(unsigned char ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
  switch (ch) {
    case ' ': return VK_SPACE;
    case '\n': case '\r': return VK_RETURN;
    case 0x1B: return VK_ESCAPE;
    case 0x08: return VK_BACK;
    default: return VK_OEM_OTHER;
  }
}

VirtualPlatform::VirtualPlatform(Coord bufferSize, Coord largestWindow, std::int64_t startSeconds)
    : Platform(bufferSize, largestWindow), startSeconds_(startSeconds) {}

void VirtualPlatform::Schedule(std::int64_t ms, std::function<void()> apply) {
  timed_.push_back({ms, nextOrder_++, std::move(apply)});
}

void VirtualPlatform::KeyDownAt(std::int64_t ms, int vk) {
  const int ch = (vk == VK_RETURN) ? '\n' : -1;
  Schedule(ms, [this, vk, ch] { Keys().Press(vk, ch); });
}

void VirtualPlatform::KeyUpAt(std::int64_t ms, int vk) {
  Schedule(ms, [this, vk] { Keys().Release(vk); });
}

void VirtualPlatform::TapAt(std::int64_t ms, int vk) {
  KeyDownAt(ms, vk);
  KeyUpAt(ms, vk);
}

std::vector<std::function<void()>> VirtualPlatform::TapsFor(const std::string& text) {
  std::vector<std::function<void()>> taps;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const int vk = VirtualKeyForChar(byte);
    const int ch = (byte == '\r') ? '\n' : byte;
    taps.push_back([this, vk, ch] {
      Keys().Press(vk, ch);
      Keys().Release(vk);
    });
  }
  return taps;
}

void VirtualPlatform::TypeAt(std::int64_t ms, const std::string& text) {
  for (auto& tap : TapsFor(text)) Schedule(ms, std::move(tap));
}

void VirtualPlatform::TypeOnWait(const std::string& text) { onWait_.push_back(TapsFor(text)); }

void VirtualPlatform::TapOnWait(int vk) {
  onWait_.push_back({[this, vk] {
    Keys().Press(vk, vk == VK_RETURN ? '\n' : -1);
    Keys().Release(vk);
  }});
}

void VirtualPlatform::CallAt(std::int64_t ms, std::function<void()> action) {
  Schedule(ms, std::move(action));
}

void VirtualPlatform::TakeInput() {
  // Apply every event that is due, in time order and then in the order scheduled.
  for (;;) {
    auto due = timed_.end();
    for (auto it = timed_.begin(); it != timed_.end(); ++it) {
      if (it->at > now_) continue;
      if (due == timed_.end() || it->at < due->at || (it->at == due->at && it->order < due->order)) {
        due = it;
      }
    }
    if (due == timed_.end()) return;
    auto apply = std::move(due->apply);
    timed_.erase(due);
    apply();
  }
}

void VirtualPlatform::WaitForInput() {
  if (!onWait_.empty()) {
    auto group = std::move(onWait_.front());
    onWait_.erase(onWait_.begin());
    for (auto& apply : group) apply();
    return;
  }
  if (timed_.empty()) throw ScriptEnded("the program waits for input after the script's last event");
  const auto next = std::min_element(timed_.begin(), timed_.end(),
                                     [](const Event& a, const Event& b) { return a.at < b.at; });
  Advance(std::max(now_, next->at));
  TakeInput();
}

void VirtualPlatform::SleepMs(int ms) {
  Advance(now_ + std::max(0, ms));
}

void VirtualPlatform::Advance(std::int64_t to) {
  now_ = to;
  if (now_ > timeLimit_) throw ScriptEnded("virtual time passed the script's limit");
}

}  // namespace platform
