// The gameplay state: placeholders, cheats, the removal pass and waves, stars, the clock
// and frame-rate line, and ownership of g_objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/base_state.h"
#include "console/console.h"
#include "game/game_state.h"
#include "objects/cheats.h"
#include "objects/enemy.h"
#include "objects/missile.h"
#include "objects/player.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/menu_probe.h"
#include "support/virtual_console_test.h"

namespace {

// A sprite that counts how often it is destroyed through a BaseObject pointer.
class DestructionProbe : public BaseObject {
 public:
  // The counter belongs to the test and is held by reference, so it has to outlive the probe.
  DestructionProbe(bool isAlive, int& destroyed) : BaseObject(70, 30, "#", 7, 0), destroyed_(destroyed) {
    alive = isAlive;
  }
  ~DestructionProbe() override { ++destroyed_; }

 private:
  int& destroyed_;
};

}  // namespace

// Each test builds its own GameState, whose constructor fills g_objects with six entries and whose
// destructor empties it. Time is virtual, so the pauses in the game can be measured exactly.
class GameStateTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
  }
};

TEST_F(GameStateTest, ConstructorPlacesThePlaceholdersAndTheStars) {
  GameState game;
  ASSERT_EQ(g_objects.size(), 6u);
  auto* ship = dynamic_cast<Player*>(g_objects[0]);
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->name, "Rad McBad");
  EXPECT_EQ(ship->x, 0);
  EXPECT_EQ(ship->y, 13);
  EXPECT_TRUE(ship->alive);
  EXPECT_TRUE(g_objects[1]->alive);
  // Only the ship and slot 1 start alive; the other four are there for the first removal pass to
  // take out.
  for (std::size_t i = 2; i < 6; ++i) EXPECT_FALSE(g_objects[i]->alive) << i;
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.startTime, platform::TimeSeconds());
  for (const Star& star : game.stars) {
    EXPECT_GE(star.x, 0);
    EXPECT_LT(star.x, 80);
    EXPECT_GE(star.y, -2);
    EXPECT_LE(star.y, 37);
  }
}

TEST_F(GameStateTest, DestructorDeletesEveryObjectAndEmptiesTheList) {
  { GameState game; }
  EXPECT_TRUE(g_objects.empty());
}

TEST_F(GameStateTest, RemovalPassDeletesConsecutiveDeadEntriesInOneUpdate) {
  GameState game;
  BaseObject* enemy = g_objects[1];
  game.Update(1);
  // The four dead entries are neighbours, so a pass that moved on after erasing one would skip the
  // next and leave some behind.
  ASSERT_EQ(g_objects.size(), 2u) << "the four placeholders that were never alive go at once";
  EXPECT_EQ(g_objects[1], enemy);
  EXPECT_EQ(game.level, 1);
}

TEST_F(GameStateTest, RemovedAndRemainingObjectsAreDestroyedThroughTheList) {
  int removed = 0;
  int kept = 0;
  {
    GameState game;
    g_objects.push_back(new DestructionProbe(false, removed));
    g_objects.push_back(new DestructionProbe(false, removed));
    g_objects.push_back(new DestructionProbe(true, kept));
    game.Update(1);
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(kept, 0);
    // Left are the ship, the enemy in slot 1 and the live probe; the four placeholders and both
    // dead probes are gone.
    EXPECT_EQ(g_objects.size(), 3u);
  }
  EXPECT_EQ(kept, 1) << "the state's destructor deletes what is left";
}

TEST_F(GameStateTest, NextWaveWaitsForTheLastProjectileThenRaisesTheLevel) {
  GameState game;
  g_objects[1]->alive = false;
  Launch<Missile>(40, 5, 0, 1, KindEnemyShot);
  game.Update(1);
  ASSERT_EQ(g_objects.size(), 2u) << "a missile in flight keeps the wave back";
  EXPECT_EQ(game.level, 1);
  // After the first update slot 1 holds the missile, because the dead enemy before it was removed.
  // Ending it leaves the ship alone and lets the wave begin.
  g_objects[1]->alive = false;
  const auto before = Platform().Now();
  game.Update(2);
  EXPECT_EQ(game.level, 2);
  // The ship plus three new entries.
  EXPECT_EQ(g_objects.size(), 4u);
  EXPECT_EQ(Platform().Now() - before, 2000);
}

TEST_F(GameStateTest, ShipNoLongerAliveSwitchesToTheMenuBeforeAnyRemoval) {
  MenuProbe menu;
  GameState game;
  g_states[0] = &menu;
  g_currentState = &menu;  // the switch's Exit runs on the probe, not the game over
  g_objects[0]->alive = false;
  game.Update(1);
  EXPECT_EQ(menu.entered, 1);
  // Six entries, dead placeholders included, show that Update left before its removal pass.
  EXPECT_EQ(g_objects.size(), 6u);
}

TEST_F(GameStateTest, CheatKeysToggleTheirBitsWithAOneSecondPause) {
  GameState game;
  Platform().TapAt(0, platform::VK_F2);
  game.Input();
  EXPECT_EQ(g_cheats, kCheatRackingUpPoints);
  EXPECT_EQ(Platform().Now(), 1000);
  game.Input();
  EXPECT_EQ(g_cheats, kCheatRackingUpPoints) << "one tap toggles once";
  Platform().TapAt(1000, platform::VK_F1);
  Platform().TapAt(2000, platform::VK_F3);  // arrives during F1's pause
  // F1 is handled first and its pause moves the clock from 1000 to 2000, just when F3 is tapped.
  // The same call then sees F3 and pauses again, ending at 3000.
  game.Input();
  EXPECT_EQ(g_cheats, kCheatEnemiesFrozen | kCheatRackingUpPoints | kCheatEnemiesPowerless);
  EXPECT_EQ(Platform().Now(), 3000);
  Platform().TapAt(3000, platform::VK_F2);
  game.Input();
  // The second F2 tap clears only its own bit and leaves the other two set.
  EXPECT_EQ(g_cheats, kCheatEnemiesFrozen | kCheatEnemiesPowerless);
}

TEST_F(GameStateTest, StarsFallEveryThirdUpdateAndWrapToRowZero) {
  GameState game;
  game.stars[0] = {5, 36};
  game.stars[1] = {6, -2};
  std::vector<int> rows;
  for (int frame = 1; frame <= 6; ++frame) {
    game.Update(frame);
    rows.push_back(game.stars[0].y);
  }
  // Star 0 falls to row 37 on frame 3 and wraps to row 0 on frame 6. Star 1 falls on the same two
  // frames, from -2 to 0. After the wrap only the column's range is checked, not its value.
  EXPECT_EQ(rows, (std::vector<int>{36, 37, 37, 37, 0, 0}));
  EXPECT_EQ(game.stars[1].y, 0);
  EXPECT_GE(game.stars[0].x, 0);
  EXPECT_LT(game.stars[0].x, 80);
}

TEST_F(GameStateTest, RenderShowsClockRateStarsAndStampsTheObjects) {
  GameState game;
  game.stars[0] = {7, -1};
  Platform().CallAt(0, [] {});
  platform::Sleep(5000);
  g_lastUpdateFrame = 412;
  ClearScreen();
  game.Render();
  EXPECT_EQ(TextAt(61, 39, 8), "Time: 5s");
  // 412 frames over 5 seconds is 82.4, shown as a whole number.
  EXPECT_EQ(TextAt(73, 39, 6), "82 fps");
  EXPECT_EQ(TextAt(7, 0, 1), "·") << "a star above the top is drawn on row 0";
  // Rendering stamps each live object with the elapsed seconds, so the stamp also tells which
  // objects were drawn.
  EXPECT_EQ(g_objects[0]->timeStamp, 5);
  EXPECT_EQ(g_objects[1]->timeStamp, 5);
  EXPECT_EQ(g_objects[2]->timeStamp, 0) << "objects that are not alive are not rendered";
}

TEST_F(GameStateTest, RateInTheFirstSecondShowsTheFramesSoFar) {
  GameState game;
  // With no full second elapsed there is nothing to divide by, so the frame count itself is shown
  // as the rate.
  g_lastUpdateFrame = 37;
  ClearScreen();
  game.Render();
  EXPECT_EQ(TextAt(61, 39, 8), "Time: 0s");
  EXPECT_EQ(TextAt(73, 39, 6), "37 fps");
}

TEST_F(GameStateTest, StarsAreHiddenOnceTheShipIsGone) {
  GameState game;
  // Row 3 is well inside the screen, so a blank cell there means the star was not drawn at all.
  game.stars[0] = {7, 3};
  g_objects[0]->alive = false;
  ClearScreen();
  game.Render();
  EXPECT_EQ(TextAt(7, 3, 1), " ");
}
