// The recording layer.
#include "platform/recording_platform.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/input_mode.h"

namespace platform {

using recording::Event;
using recording::Kind;

// Stands between the game and the platform below, forwarding each call and noting what came back
// as an event at the current position. Key changes arrive through the keyboard's watcher, and file
// reads, writes and locks through the file access hook; both are set last, after the header and
// the first window size are written. Events gather in pending_ and reach the file when the next
// pass begins, at End or on destruction. Those two hooks point to this object, so it must outlive
// their use.
RecordingPlatform::RecordingPlatform(Platform& below, std::FILE* out, std::string_view version)
    : Platform(below), below_(below), out_(out), window_(Console().LargestWindowSize()) {
  pending_ = recording::EncodeHeader({std::string(version), InputModeName(), InputModeKeypad()});
  Event window;
  window.kind = Kind::Window;
  window.window = window_;
  Note(window);
  Flush();
  Keys().Watch(this);
  SetFileAccess(this);
}

// Unhooks first, so nothing can add an event after the last flush.
RecordingPlatform::~RecordingPlatform() {
  SetFileAccess(nullptr);
  Keys().Watch(nullptr);
  Flush();
}

// Writes out the finished pass before the sleep or wait that follows, so a crash during it loses
// none of those events.
void RecordingPlatform::Pass() {
  ++at_.pass;
  at_.call = 0;
  // A default event is a mark. It is added only when nothing else is waiting and kMarkPasses
  // passes have gone by without an event.
  if (pending_.empty() && at_.pass - lastWrittenPass_ >= kMarkPasses) Note({});
  Flush();
}

void RecordingPlatform::Note(Event event) {
  event.at = at_;
  encoder_.Append(event, pending_);
  lastWrittenPass_ = at_.pass;
}

void RecordingPlatform::NoteKey(Kind kind, int vk, int ch) {
  Event event;
  event.kind = kind;
  event.vk = vk >= 0 && vk < 256 ? vk : -1;
  event.ch = ch;
  Note(std::move(event));
}

// After the first failure nothing more is written, since later events count from earlier ones and
// a gap would shift them. pending_ is still cleared, so it does not grow for the rest of the run.
void RecordingPlatform::Flush() {
  if (pending_.empty()) return;
  if (writeError_.empty() && (std::fwrite(pending_.data(), 1, pending_.size(), out_) != pending_.size() ||
                              std::fflush(out_) != 0)) {
    writeError_ = std::strerror(errno);
  }
  pending_.clear();
}

// Compared after each call that may let the backend change the window; only a change is noted.
void RecordingPlatform::CheckWindow() {
  const Coord largest = Console().LargestWindowSize();
  if (largest == window_) return;
  window_ = largest;
  Event event;
  event.kind = Kind::Window;
  event.window = largest;
  Note(std::move(event));
}

void RecordingPlatform::TakeInput() {
  Call();
  below_.TakeInput();
  CheckWindow();
}

void RecordingPlatform::WaitForInput() {
  Pass();
  // Asks below_ directly, so these two readings are neither counted as calls of the game nor noted
  // as clock events.
  const std::int64_t before = below_.Milliseconds();
  below_.WaitForInput();
  if (const std::int64_t waited = below_.Milliseconds() - before; waited > 0) {
    Event event;
    event.kind = Kind::Waited;
    event.value = waited;
    Note(std::move(event));
  }
  CheckWindow();
}

void RecordingPlatform::Present() {
  Call();
  below_.Present();
  CheckWindow();
}

// An unchanged reading leaves no event, which keeps frequent clock queries from filling the file.
void RecordingPlatform::NoteClock(bool monotonic, std::int64_t reading) {
  std::int64_t& last = monotonic ? milliseconds_ : seconds_;
  if (reading == last) return;
  last = reading;
  Event event;
  event.kind = Kind::Clock;
  event.monotonic = monotonic;
  event.value = reading;
  Note(std::move(event));
}

std::int64_t RecordingPlatform::Milliseconds() {
  Call();
  const std::int64_t now = below_.Milliseconds();
  NoteClock(true, now);
  return now;
}

std::int64_t RecordingPlatform::Seconds() {
  Call();
  const std::int64_t now = below_.Seconds();
  NoteClock(false, now);
  return now;
}

void RecordingPlatform::SleepMs(int ms) {
  Pass();
  below_.SleepMs(ms);
  CheckWindow();
}

void RecordingPlatform::GameOver(const GameResult& result) {
  Call();
  Event event;
  event.kind = Kind::GameOver;
  event.game = result;
  Note(std::move(event));
}

void RecordingPlatform::End() {
  Call();
  Event event;
  event.kind = Kind::End;
  Note(std::move(event));
  Flush();
}

void RecordingPlatform::Pressed(int vk, int ch) {
  // A value that is no byte, such as -1, is recorded as a press without typing, as the typing
  // kinds store exactly one byte.
  if (ch >= 0 && ch < 256) {
    NoteKey(Kind::PressTyping, vk, ch);
  } else {
    NoteKey(Kind::Press, vk);
  }
}

void RecordingPlatform::Repeated(int vk, int ch) {
  if (ch >= 0 && ch < 256) {
    NoteKey(Kind::RepeatTyping, vk, ch);
  } else {
    NoteKey(Kind::Repeat, vk);
  }
}

void RecordingPlatform::TapEnded(int vk) { NoteKey(Kind::EndTap, vk); }

void RecordingPlatform::Released(int vk) { NoteKey(Kind::Release, vk); }

FileRead RecordingPlatform::Read(const std::filesystem::path& path, std::size_t limit) {
  Call();
  FileRead file = Disk().Read(path, limit);
  Event event;
  event.kind = Kind::FileRead;
  event.name = path.string();
  const auto known = known_.find(event.name);
  // Compared before known_ is updated below; the other way round, every successful read would
  // match itself.
  event.sameAsKnown =
      file.status != FileRead::Missing && known != known_.end() && known->second == file.bytes;
  if (file.status == FileRead::Read) known_[event.name] = file.bytes;
  event.read = file;
  // Only the event's copy is emptied; the caller still gets the full bytes.
  if (event.sameAsKnown) event.read.bytes.clear();
  Note(std::move(event));
  return file;
}

bool RecordingPlatform::Replace(const std::filesystem::path& path, std::string_view bytes,
                                std::string* reason) {
  Call();
  std::string why;
  const bool written = Disk().Replace(path, bytes, &why);
  Event event;
  event.kind = Kind::FileWrite;
  event.name = path.string();
  event.written = written;
  event.hash = recording::HashBytes(bytes);
  if (written) {
    // Bytes just written count as known, so reading them back stores a flag instead of the
    // contents.
    known_[event.name] = std::string(bytes);
  } else {
    event.reason = why;
    if (reason != nullptr) *reason = why;
  }
  Note(std::move(event));
  return written;
}

std::intptr_t RecordingPlatform::Lock(const std::filesystem::path& path, int waitMs,
                                      std::string* reason) {
  Call();
  std::string why;
  const std::intptr_t handle = Disk().Lock(path, waitMs, &why);
  Event event;
  event.kind = Kind::FileLock;
  event.name = path.string();
  event.written = handle != FileLock::kNone;
  if (!event.written) {
    event.reason = why;
    if (reason != nullptr) *reason = why;
  }
  Note(std::move(event));
  return handle;
}

// Passed on without a call being counted or an event noted, so it has no place in the recording.
void RecordingPlatform::RemoveAbandonedSaves(const std::filesystem::path& directory) {
  Disk().RemoveAbandonedSaves(directory);
}

}  // namespace platform
