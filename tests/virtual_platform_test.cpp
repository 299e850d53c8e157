// The virtual backend's scripted keys: a press and a release at separate times, auto-repeat
// of a held key, and a legacy terminal's linger in place of the release.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/virtual_console_test.h"

using platform::KeyReports;

class VirtualPlatformTest : public VirtualConsoleTest {};

TEST_F(VirtualPlatformTest, KeyIsDownFromItsPressUntilItsReleaseOrItsLinger) {
  using Spans = std::vector<std::pair<int, int>>;  // [from, to) in ms of virtual time
  struct Case {
    KeyReports reports;
    int holdMs;
    Spans down;
    int typed;  // characters in the keyboard buffer at the end: the press and its repeats
  };
  // The key goes down at 10 ms; repeats (when held long enough) at 510, 543, ... 708 ms.
  const Case cases[] = {
      {KeyReports::WithReleases, 0, {}, 1},
      {KeyReports::WithReleases, 80, {{10, 90}}, 1},
      {KeyReports::WithReleases, 250, {{10, 260}}, 1},
      {KeyReports::WithReleases, 700, {{10, 710}}, 8},
      // A legacy terminal sends no release: a tap, a short and a long press all linger
      // 150 ms after the press; a held key's repeats keep it down 2.5 intervals after the
      // last one (the first repeat comes too late to measure an interval, so it lingers
      // 150 ms like a new press).
      {KeyReports::PressesOnly, 0, {{10, 160}}, 1},
      {KeyReports::PressesOnly, 80, {{10, 160}}, 1},
      {KeyReports::PressesOnly, 250, {{10, 160}}, 1},
      {KeyReports::PressesOnly, 700, {{10, 160}, {510, 708 + 82}}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reports == KeyReports::WithReleases ? "with releases" : "presses only") +
                 ", held " + std::to_string(c.holdMs) + " ms");
    UsePlatform({80, 40}, {80, 40});
    Platform().SetKeyReports(c.reports);
    Platform().HoldAt(10, 'K', c.holdMs);
    std::string seen, expected;
    for (int t = 0; t < 1000; ++t) {
      bool down = false;
      for (const auto& [from, to] : c.down) down = down || (t >= from && t < to);
      expected += down ? '#' : '.';
      Platform().TakeInput();
      seen += Platform().Keys().IsDown('K') ? '#' : '.';
      platform::Sleep(1);
    }
    EXPECT_EQ(seen, expected);
    int typed = 0;
    while (platform::GetCh() == 'k') ++typed;
    EXPECT_EQ(typed, c.typed);
  }
}

TEST_F(VirtualPlatformTest, TapBetweenPollsIsSeenOnceAndRepeatsCanBeTurnedOff) {
  Platform().TapAt(5, platform::VK_RETURN);
  Platform().SetKeyRepeat(0, 0);
  Platform().HoldAt(20, platform::VK_SPACE, 2000);
  platform::Sleep(10);
  EXPECT_NE(platform::GetAsyncKeyState(platform::VK_RETURN), 0);
  EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_RETURN), 0);
  platform::Sleep(2100);
  EXPECT_EQ(platform::GetCh(), '\n');
  EXPECT_EQ(platform::GetCh(), ' ');
  EXPECT_EQ(platform::GetCh(), -1);
}

// The wait for held keys, with Enter held from 0 to 1200 ms: what its repeats type is dropped,
// also from a backend that reports each repeat as a press (a Windows console's repeat
// count), while what another key types meanwhile is kept.
TEST_F(VirtualPlatformTest, WaitForHeldKeysDropsTheirRepeatsAndKeepsOtherKeys) {
  for (const bool otherKey : {false, true}) {
    SCOPED_TRACE(otherKey ? "another key typed meanwhile" : "only the held key");
    UsePlatform({80, 40}, {80, 40});
    platform::Keyboard& keys = Platform().Keys();
    keys.Press(platform::VK_RETURN, '\n');
    for (int t = 500; t < 1200; t += 33) {
      Platform().CallAt(t, [&keys] { keys.Press(platform::VK_RETURN, '\n'); });
    }
    if (otherKey) {
      Platform().CallAt(715, [&keys] {
        keys.Press('A', 'a');
        keys.Release('A');
      });
    }
    Platform().CallAt(1200, [&keys] { keys.Release(platform::VK_RETURN); });
    platform::WaitForHeldKeysUp();
    EXPECT_GE(Platform().Now(), 1200);
    EXPECT_LT(Platform().Now(), 1300);
    std::string typed;
    while (platform::KbHit()) typed += static_cast<char>(platform::GetCh());
    EXPECT_EQ(typed, otherKey ? "a" : "");
  }
}
