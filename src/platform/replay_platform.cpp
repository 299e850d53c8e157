// The replay layer.
#include "platform/replay_platform.h"

#include <algorithm>
#include <cstdio>

#include "platform/input_mode.h"
#include "platform/virtual_keys.h"

namespace platform {

using recording::Event;
using recording::Kind;

namespace {

// A shown replay looks at the player's keys at least this often while it waits.
constexpr std::int64_t kEscapeLookMs = 20;

std::string Describe(Kind kind, const std::string& name = {}) {
  switch (kind) {
    case Kind::Press:
    case Kind::PressTyping:
    case Kind::Repeat:
    case Kind::RepeatTyping:
    case Kind::Release:
    case Kind::EndTap:
      return "a key";
    case Kind::Clock:
      return "a clock reading";
    case Kind::Waited:
      return "a wait for input";
    case Kind::Window:
      return "a change of the window's size";
    case Kind::FileRead:
      return "a read of " + name;
    case Kind::FileWrite:
      return "a write of " + name;
    case Kind::FileLock:
      return "a lock of " + name;
    case Kind::GameOver:
      return "a game over";
    case Kind::Mark:
      return "a pass";
    case Kind::End:
      return "the program's end";
  }
  return "an event";
}

std::string GameText(const GameResult& game) {
  return std::to_string(game.score) + " points (" + game.callSign + ", " + game.ship + ", " +
         std::to_string(game.seconds) + " s)";
}

}  // namespace

// The initialiser list saves the key names in force before the body puts the recording's in their
// place; the destructor restores them. The last Apply lets events recorded at the starting
// position take effect before the program's first call.
ReplayPlatform::ReplayPlatform(const recording::Recording& recording, Platform* shown)
    : Platform({80, 40}, {80, 40}),
      recording_(recording),
      shown_(shown),
      previousKeysName_(InputModeName()),
      previousKeypad_(InputModeKeypad()) {
  SetInputModeName(recording_.header.keysName.c_str(), recording_.header.keysKeypad.c_str());
  SetFileAccess(this);
  Apply(Kind::Mark);
}

ReplayPlatform::~ReplayPlatform() {
  SetFileAccess(nullptr);
  SetInputModeName(previousKeysName_, previousKeypad_);
}

std::string ReplayPlatform::Where() const {
  // Whole seconds, rounded down: 72500 ms gives 72, shown as 1:12.
  const std::int64_t seconds = runMs_ / 1000;
  char time[32];
  std::snprintf(time, sizeof time, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return "pass " + std::to_string(at_.pass) + " (" + time + " into the run)";
}

void ReplayPlatform::Diverge(const std::string& how) const {
  throw ReplayStop(ReplayStop::Why::Diverged, "the replay left the recorded run at " + Where() +
                                                  ": " + how);
}

const Event* ReplayPlatform::Apply(Kind answer) {
  const std::vector<Event>& events = recording_.events;
  // An event is used up exactly at its own position. One still waiting behind at_ can no longer
  // take effect, so the run has already differed.
  if (next_ < events.size() && events[next_].at < at_) {
    const Event& missed = events[next_];
    Diverge("it went past " + Describe(missed.kind, missed.name) + " that the recording has at pass " +
            std::to_string(missed.at.pass));
  }
  for (; next_ < events.size() && events[next_].at == at_; ++next_) {
    const Event& event = events[next_];
    switch (event.kind) {
      case Kind::Press: Keys().Press(event.vk); break;
      case Kind::PressTyping: Keys().Press(event.vk, event.ch); break;
      case Kind::Repeat: Keys().Repeat(event.vk); break;
      case Kind::RepeatTyping: Keys().Repeat(event.vk, event.ch); break;
      case Kind::Release: Keys().Release(event.vk); break;
      case Kind::EndTap: Keys().EndTap(event.vk); break;
      // A reading stays in force until the next Clock event for the same clock, so a call without
      // one returns the previous value again.
      case Kind::Clock: (event.monotonic ? milliseconds_ : seconds_) = event.value; break;
      case Kind::Waited: waited_ = event.value; break;
      case Kind::Window: Console().SetLargestWindowSize(event.window); break;
      case Kind::Mark: break;
      case Kind::FileRead:
      case Kind::FileWrite:
      case Kind::FileLock:
      case Kind::GameOver:
      case Kind::End:
        if (event.kind != answer) {
          Diverge("the recording has " + Describe(event.kind, event.name) + " where the replay does something else");
        }
        // Returning skips the loop's own step, so the answer is marked as used here. The pointer
        // refers into recording_, which must outlive the replay.
        return &events[next_++];
    }
  }
  // Mark asks for no answer, so finding none is normal for it. For another kind this throws, which
  // is why GameOver, Read, Replace and Lock use the result of Call without a null check.
  if (answer != Kind::Mark) {
    Diverge("the replay has " + Describe(answer) + " that the recording does not have");
  }
  return nullptr;
}

// The count rises before the lookup: call 0 is the start of a pass, its first call is 1. Calls
// count whether shown or unseen, or later events would meet the wrong call.
const Event* ReplayPlatform::Call(Kind answer) {
  ++at_.call;
  return Apply(answer);
}

void ReplayPlatform::Pass() {
  ++at_.pass;
  at_.call = 0;
  // Cleared before Apply, which sets it again if this pass has a Waited event; otherwise an
  // earlier wait would be played twice.
  waited_ = 0;
  if (!recording_.finished && next_ == recording_.events.size()) {
    throw ReplayStop(ReplayStop::Why::RecordingEnds,
                     "the recording ends at " + Where() + ", where its run was cut short");
  }
  Apply(Kind::Mark);
}

// The query comes before the flush, and what the player typed is thrown away, so it never reaches
// the program, which reads this object's own keyboard.
void ReplayPlatform::CheckEscape() {
  shown_->TakeInput();
  const bool escape = shown_->Keys().Query(VK_ESCAPE);
  shown_->Keys().FlushChars();
  if (escape) throw ReplayStop(ReplayStop::Why::Escape, "the replay was stopped at " + Where());
}

// Sleeps in slices so that Esc acts soon: 50 ms becomes 20, 20 and 10, with a look after each.
// Zero or less neither sleeps nor looks.
void ReplayPlatform::Wait(std::int64_t ms) {
  for (std::int64_t left = ms; left > 0; left -= kEscapeLookMs) {
    shown_->SleepMs(static_cast<int>(std::min(left, kEscapeLookMs)));
    CheckEscape();
  }
}

// Takes no position in the recording: the recording layer passes Audio through without counting
// it, and the two must count alike.
Sound& ReplayPlatform::Audio() { return shown_ != nullptr ? shown_->Audio() : silence_; }

void ReplayPlatform::TakeInput() {
  Call();
  if (shown_ != nullptr) CheckEscape();
}

// The length comes from the recording, since the program gives none. Pass has to run first,
// because it loads waited_ and the keys that ended the wait.
void ReplayPlatform::WaitForInput() {
  Pass();
  runMs_ += waited_;
  if (shown_ != nullptr) Wait(waited_);
}

void ReplayPlatform::Present() {
  Call();
  if (shown_ == nullptr) return;
  // The shown backend gets the whole console model and the wanted view before it presents, so it
  // draws this frame and not its own older state.
  shown_->Console() = Console();
  shown_->SetWantedView(WantedView());
  shown_->Present();
}

std::int64_t ReplayPlatform::Milliseconds() {
  Call();
  return milliseconds_;
}

std::int64_t ReplayPlatform::Seconds() {
  Call();
  return seconds_;
}

void ReplayPlatform::SleepMs(int ms) {
  Pass();
  // A negative sleep counts as zero, so the run's time never goes back.
  runMs_ += std::max(0, ms);
  if (shown_ != nullptr) Wait(std::max(0, ms));
}

void ReplayPlatform::GameOver(const GameResult& result) {
  const Event* recorded = Call(Kind::GameOver);
  // A game joins games_ only after it matched, so the number in the message is one more than the
  // games confirmed so far.
  if (result != recorded->game) {
    Diverge("game " + std::to_string(games_.size() + 1) + " ended with " + GameText(result) +
            ", the recorded one with " + GameText(recorded->game));
  }
  games_.push_back(result);
}

// Counts the end as one more call and looks for End there. With no events left, a recording
// without an End is accepted too; anything else still waiting is a divergence.
void ReplayPlatform::ProgramEnded() {
  ++at_.call;
  const std::vector<Event>& events = recording_.events;
  if (next_ < events.size() && events[next_].kind == Kind::End && events[next_].at == at_) {
    ++next_;
    return;
  }
  if (next_ < events.size()) {
    Diverge("the program ended, and the recording goes on to pass " +
            std::to_string(events.back().at.pass));
  }
}

FileRead ReplayPlatform::Read(const std::filesystem::path& path, std::size_t) {
  const Event* recorded = Call(Kind::FileRead);
  const std::string name = path.string();
  if (recorded->name != name) Diverge("it read " + name + ", the recorded run " + recorded->name);
  FileRead file = recorded->read;
  // The recording leaves out bytes equal to those last read or written under this name; they come
  // from known_. After a write, a read marked this way gets the bytes the replayed program itself
  // wrote.
  if (recorded->sameAsKnown) {
    const auto known = known_.find(name);
    if (known == known_.end()) Diverge("the recording reads " + name + " as it was, but it never was");
    file.bytes = known->second;
  }
  if (file.status == FileRead::Read) known_[name] = file.bytes;
  return file;
}

bool ReplayPlatform::Replace(const std::filesystem::path& path, std::string_view bytes,
                             std::string* reason) {
  const Event* recorded = Call(Kind::FileWrite);
  const std::string name = path.string();
  if (recorded->name != name) Diverge("it wrote " + name + ", the recorded run " + recorded->name);
  // Compared by hash, as the event holds no bytes to compare with. This comes before the recorded
  // outcome, so a write that failed in the recorded run is checked as well.
  if (recorded->hash != recording::HashBytes(bytes)) {
    Diverge("it wrote other bytes to " + name + " than the recorded run");
  }
  // A write recorded as failed leaves known_ at the older bytes, as later reads may refer to them.
  if (recorded->written) {
    known_[name] = std::string(bytes);
  } else if (reason != nullptr) {
    *reason = recorded->reason;
  }
  return recorded->written;
}

std::intptr_t ReplayPlatform::Lock(const std::filesystem::path& path, int, std::string* reason) {
  const Event* recorded = Call(Kind::FileLock);
  const std::string name = path.string();
  if (recorded->name != name) Diverge("it locked " + name + ", the recorded run " + recorded->name);
  // For a lock, written tells whether it was obtained. The wait limit is ignored: the recorded
  // outcome is returned at once.
  if (recorded->written) return FileLock::kReplayed;
  if (reason != nullptr) *reason = recorded->reason;
  return FileLock::kNone;
}

}  // namespace platform
