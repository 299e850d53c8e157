// Key-down and key-held from presses alone, with the repeat timings of real keyboards: a
// hold is one press however long it lasts, taps are presses however close, and what is
// learnt of the keyboard shortens the wait for a first repeat.
#include "platform/key_linger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using platform::KeyLinger;
using Kind = KeyLinger::Change::Kind;

namespace platform {
void PrintTo(const KeyLinger::Change& c, std::ostream* out) {
  *out << "key " << c.vk << " kind " << static_cast<int>(c.kind);
}
}  // namespace platform

namespace {

constexpr int kKey = 'K';

struct Timeline {
  std::vector<std::pair<std::int64_t, Kind>> changes;  // of kKey, with their times
  std::int64_t heldUntil = -1;  // the first time kKey is neither down nor held after a press
  int presses = 0;              // new presses (Press and Again)
};

// Feeds presses of kKey at `times` (ascending) and lets time run to `endMs`, a millisecond
// at a time as the backends do.
Timeline Play(KeyLinger& linger, const std::vector<std::int64_t>& times, std::int64_t endMs) {
  Timeline t;
  auto take = [&t](std::int64_t at, const std::vector<KeyLinger::Change>& changes) {
    for (const KeyLinger::Change& c : changes) {
      if (c.vk != kKey) continue;
      t.changes.emplace_back(at, c.kind);
      if (c.kind == Kind::Press || c.kind == Kind::Again) ++t.presses;
      if (c.kind == Kind::Release) t.heldUntil = at;
    }
  };
  std::size_t next = 0;
  for (std::int64_t now = times.empty() ? 0 : times.front(); now <= endMs; ++now) {
    take(now, linger.Expire(now));
    while (next < times.size() && times[next] == now) {
      std::vector<KeyLinger::Change> changes;
      linger.Press(kKey, now, changes);
      take(now, changes);
      ++next;
    }
  }
  return t;
}

// A key held from 0 to `holdMs` on a keyboard that repeats after `delayMs`, then every
// `intervalMs`.
std::vector<std::int64_t> Hold(std::int64_t delayMs, std::int64_t intervalMs, std::int64_t holdMs) {
  std::vector<std::int64_t> times{0};
  for (std::int64_t t = delayMs; t <= holdMs; t += intervalMs) times.push_back(t);
  return times;
}

struct Keyboard {
  std::int64_t delayMs;
  int ratePerSecond;
  std::int64_t interval() const { return 1000 / ratePerSecond; }
  std::string Name() const {
    return "delay " + std::to_string(delayMs) + " ms, " + std::to_string(ratePerSecond) + "/s";
  }
};
const Keyboard kKeyboards[] = {{250, 25}, {250, 40}, {500, 33}, {500, 25}, {660, 25}, {660, 40}};

TEST(KeyLingerTest, AHoldIsOnePressHeldWithoutAGapUntilItsRepeatsStop) {
  for (const Keyboard& k : kKeyboards) {
    for (const std::int64_t holdMs : {std::int64_t{1000}, std::int64_t{1500}}) {
      SCOPED_TRACE(k.Name() + ", held " + std::to_string(holdMs) + " ms");
      KeyLinger linger;
      const std::vector<std::int64_t> times = Hold(k.delayMs, k.interval(), holdMs);
      const Timeline t = Play(linger, times, holdMs + 1000);
      EXPECT_EQ(t.presses, 1);
      // Held from the press to 2.5 intervals after the last repeat, and only then up.
      EXPECT_EQ(t.heldUntil, times.back() + k.interval() * 5 / 2);
      EXPECT_EQ(linger.RepeatDelayMs(), k.delayMs);
      EXPECT_EQ(linger.RepeatIntervalMs(), k.interval());
    }
  }
}

TEST(KeyLingerTest, TapsArePressesHoweverCloseAndTheLearntDelayShortensTheWait) {
  struct Case {
    const char* what;
    bool learnt;  // a hold on a 500 ms, 33/s keyboard came first
    std::vector<std::int64_t> taps;
    std::vector<std::pair<std::int64_t, Kind>> expected;  // from the first tap on
  };
  const Case cases[] = {
      {"one tap: down 150 ms, held while a first repeat may come", false, {0},
       {{0, Kind::Press}, {150, Kind::TapOver}, {780, Kind::Release}}},
      {"after learning, held only as long as this keyboard's delay", true, {0},
       {{0, Kind::Press}, {150, Kind::TapOver}, {580, Kind::Release}}},
      {"taps 120 ms apart: too soon for a repeat", false, {0, 120},
       {{0, Kind::Press}, {120, Kind::Again}, {270, Kind::TapOver}, {900, Kind::Release}}},
      {"taps 300 ms apart before learning: a second press once no repeat follows", false, {0, 300},
       {{0, Kind::Press}, {150, Kind::TapOver}, {300, Kind::Repeat}, {450, Kind::Again},
        {480, Kind::TapOver}, {1080, Kind::Release}}},
      {"a third tap 135 ms after the second: too late for a repeat, so no repeat interval of 135 ms",
       false, {0, 300, 435},
       {{0, Kind::Press}, {150, Kind::TapOver}, {300, Kind::Repeat}, {435, Kind::Again},
        {585, Kind::TapOver}, {1215, Kind::Release}}},
      {"taps 300 ms apart after learning: not this keyboard's delay, a press at once", true, {0, 300},
       {{0, Kind::Press}, {150, Kind::TapOver}, {300, Kind::Again}, {450, Kind::TapOver},
        {880, Kind::Release}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyLinger linger;
    const std::int64_t start = 10'000;
    if (c.learnt) Play(linger, Hold(500, 30, 1000), 2000);
    std::vector<std::int64_t> taps;
    for (const std::int64_t t : c.taps) taps.push_back(start + t);
    Timeline t = Play(linger, taps, start + 3000);
    for (auto& [at, kind] : t.changes) at -= start;
    EXPECT_EQ(t.changes, c.expected);
  }
}

TEST(KeyLingerTest, ANewPressOfAnotherKeyLetsGoOfTheKeysBefore) {
  // The new key reads as let go and pressed again, so a latch held by the others opens for
  // it; keys pressed at the same instant (a keypad digit and its key) stay.
  KeyLinger linger;
  std::vector<KeyLinger::Change> changes;
  linger.Press('A', 0, changes);
  linger.Press('N', 0, changes);
  linger.Press('B', 100, changes);
  linger.Press('C', 300, changes);
  const std::vector<KeyLinger::Change> expected = {
      {'A', Kind::Press},   {'N', Kind::Press},   {'A', Kind::Release}, {'N', Kind::Release},
      {'B', Kind::Again},   {'B', Kind::TapOver}, {'B', Kind::Release}, {'C', Kind::Again}};
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(linger.Expire(300), (std::vector<KeyLinger::Change>{}));
  EXPECT_EQ(linger.Expire(450), (std::vector<KeyLinger::Change>{{'C', Kind::TapOver}}));
}

}  // namespace
