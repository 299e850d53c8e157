// A whole seeded game played headless through the gameplay state's frame loop with
// scripted keys, and one golden screen of a gameplay frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>

#include "console/application.h"
#include "console/base_state.h"
#include "console/console.h"
#include "game/game_state.h"
#include "objects/player.h"
#include "objects/valkyrie.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/menu_probe.h"
#include "support/virtual_console_test.h"

namespace {

struct Outcome {
  std::string objects;  // every object's class, position, health and flag
  int score = 0;
  int level = 0;
  int health = 0;
  int frames = 0;
  std::string screen;  // the dump of the frame asked for
};

}  // namespace

class GameplayScenarioTest : public VirtualConsoleTest {
 protected:
  // The placeholder layout of a game without a ship file, except that slot 0 holds a
  // Valkyrie: the placeholder ship has no weapons, so it could never clear a level.
  // The script fires, sweeps left and right, fires keypad shots and turns on "Enemies
  // Powerless" a little way in.
  Outcome Play(std::uint32_t seed, int frames, int screenAt) {
    UsePlatform({80, 40}, {80, 40});
    g_console->SetWrapAtEol(false);
    platform::Srand(seed);
    Outcome outcome;
    MenuProbe menu;
    {
      GameState game;
      delete g_objects[0];
      g_objects[0] = new Valkyrie(38, 30, " / \\\n |^| \n<[|]>", 10, 0, "Ace");
      g_states[0] = &menu;
      g_states[1] = &game;
      g_currentState = &game;
      Script();
      while (g_frame < frames && g_currentState == &game) {
        const bool capture = g_frame == screenAt;
        RunFramePass();
        if (capture) outcome.screen = Screen().Dump();
      }
      std::ostringstream list;
      for (const BaseObject* o : g_objects) {
        list << typeid(*o).name() << ' ' << o->x << ',' << o->y << ' ' << o->health << ' ' << o->alive
             << '\n';
      }
      const auto& ship = dynamic_cast<const Player&>(*g_objects[0]);
      outcome = {list.str(), ship.score, game.level, ship.health, g_frame, outcome.screen};
    }
    return outcome;
  }

 private:
  // Rounds of about five seconds: the gun held while the ship creeps across the field one
  // column per tap, keypad shots on the way, a short climb or dive, then a pause in the
  // firing so that the sky empties and the next wave can come.
  void Script() {
    using namespace platform;
    Platform().TapAt(2500, VK_F3);
    int at = 0;
    for (int round = 0; round < 30; ++round) {
      const bool right = round % 2 == 0;
      Platform().KeyDownAt(at, VK_SPACE);
      for (int step = 0; step < 75; ++step) Platform().TapAt(at + step * 60, right ? 'D' : 'A');
      Platform().TapAt(at + 1000, VK_NUMPAD5);
      Platform().TapAt(at + 2000, right ? VK_NUMPAD9 : VK_NUMPAD7);
      Platform().TapAt(at + 3000, VK_NUMPAD4);
      Platform().TapAt(at + 3500, VK_NUMPAD2);
      Platform().KeyDownAt(at + 4000, round % 4 < 2 ? 'W' : 'S');
      Platform().KeyUpAt(at + 4100, round % 4 < 2 ? 'W' : 'S');
      Platform().KeyUpAt(at + 4500, VK_SPACE);
      at += 5200;
    }
  }
};

TEST_F(GameplayScenarioTest, SeededGameClearsTheOpeningLevelsAndReplaysIdentically) {
  const Outcome first = Play(2024, 8000, -1);
  EXPECT_GE(first.level, 3) << first.objects;
  EXPECT_GT(first.score, 1);
  EXPECT_GT(first.health, 0);
  EXPECT_EQ(first.frames, 8000);
  const Outcome second = Play(2024, 8000, -1);
  EXPECT_EQ(second.objects, first.objects);
  EXPECT_EQ(second.score, first.score);
  EXPECT_EQ(second.level, first.level);
}

TEST_F(GameplayScenarioTest, GameplayFrameMatchesTheGoldenScreen) {
  ExpectGoldenScreen("gameplay", Play(7, 160, 150).screen);
}
