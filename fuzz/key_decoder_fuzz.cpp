// Fuzzes the terminal's key decoder: bytes split at random points, in both modes, with time
// passing between the reads.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/terminal/key_decoder.h"

namespace {

using platform::KeyDecoder;
using platform::KeyEvent;

void CheckEvents(const std::vector<KeyEvent>& events) {
  for (const KeyEvent& e : events) {
    switch (e.kind) {
      case KeyEvent::Kind::Press:
      case KeyEvent::Kind::Repeat:
        FUZZ_CHECK(e.vk > 0 && e.vk < 256);
        FUZZ_CHECK(e.ch >= -1 && e.ch < 256);
        break;
      case KeyEvent::Kind::TapOver:
      case KeyEvent::Kind::Release:
        FUZZ_CHECK(e.vk > 0 && e.vk < 256);
        FUZZ_CHECK(e.ch == -1);
        break;
      case KeyEvent::Kind::Interrupt:
      case KeyEvent::Kind::Suspend:
      case KeyEvent::Kind::FocusLost:
        FUZZ_CHECK(e.vk == 0);
        break;
      default:
        FUZZ_CHECK(!"an event of no kind");
    }
  }
}

void Append(std::vector<KeyEvent>& to, const std::vector<KeyEvent>& events) {
  to.insert(to.end(), events.begin(), events.end());
}

struct Read {
  std::string bytes;
  int elapsedMs;  // time passed before this read
};

}  // namespace

// The input: one byte whose lowest bit picks kitty mode, then reads, each a control byte
// (bits 0-4 the read's length, bits 5-7 the time before it in steps of 30 ms) and its bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool kitty = (data[0] & 1) != 0;
  std::vector<Read> reads;
  std::string whole;
  for (std::size_t at = 1; at < size;) {
    const std::uint8_t control = data[at++];
    const std::size_t length = std::min<std::size_t>(control & 0x1F, size - at);
    reads.push_back({std::string(reinterpret_cast<const char*>(data + at), length), (control >> 5) * 30});
    whole += reads.back().bytes;
    at += length;
  }

  // Whole or split at the same moment: the same events.
  KeyDecoder once(kitty);
  once.Feed(whole, 0);
  const std::vector<KeyEvent> expected = once.TakeEvents();
  CheckEvents(expected);
  FUZZ_CHECK(once.PendingBytes() <= KeyDecoder::kMaxPendingBytes);

  KeyDecoder split(kitty);
  std::vector<KeyEvent> got;
  for (const Read& read : reads) {
    split.Feed(read.bytes, 0);
    FUZZ_CHECK(split.PendingBytes() <= KeyDecoder::kMaxPendingBytes);
    Append(got, split.TakeEvents());
  }
  FUZZ_CHECK(got == expected);

  // With time passing and the timeouts run: events in range, little held back, and in the
  // end nothing pending and no key left down.
  KeyDecoder timed(kitty);
  std::int64_t now = 0;
  for (const Read& read : reads) {
    now += read.elapsedMs;
    timed.Advance(now);
    timed.Feed(read.bytes, now);
    FUZZ_CHECK(timed.PendingBytes() <= KeyDecoder::kMaxPendingBytes);
    if (timed.PendingBytes() > 0) FUZZ_CHECK(timed.NextDeadline().has_value());
    CheckEvents(timed.TakeEvents());
  }
  // The first wait may take a lone ESC as the Escape key, which then lingers.
  timed.Advance(now + 1'000);
  timed.Advance(now + 2'000);
  CheckEvents(timed.TakeEvents());
  FUZZ_CHECK(timed.PendingBytes() == 0);
  FUZZ_CHECK(!timed.NextDeadline().has_value());
  return 0;
}
