// The three ships: held fire from full energy, the arrow gates, keypad shots and points.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "objects/cheats.h"
#include "objects/falcon.h"
#include "objects/missile.h"
#include "objects/nemo.h"
#include "objects/valkyrie.h"
#include "platform/virtual_keys.h"
#include "support/virtual_console_test.h"

namespace {

const std::string kArt = " / \\\n |^| \n<[|]>";  // 5 x 3

using Factory = std::function<Player*()>;

struct ShipCase {
  std::string name;
  Factory make;
};

const std::vector<ShipCase>& Ships() {
  static const std::vector<ShipCase> ships{
      {"Falcon", [] { return new Falcon(30, 20, kArt, 12, 0, "Ace"); }},
      {"Nemo", [] { return new Nemo(30, 20, kArt, 11, 0, "Ace"); }},
      {"Valkyrie", [] { return new Valkyrie(30, 20, kArt, 10, 0, "Ace"); }},
  };
  return ships;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A run of `count` frames `step` apart from `first`; `gap` frames later the next one, then
// frames `period` apart up to `last`.
std::vector<int> Frames(int first, int step, int count, int gap, int period, int last) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(first + i * step);
  for (int f = out.back() + gap; f <= last; f += period) out.push_back(f);
  return out;
}

}  // namespace

class ShipsTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
  }
  Player& Place(const Factory& make) {
    g_objects.push_back(make());
    return static_cast<Player&>(*g_objects[0]);
  }
  // Plays frames 1..last of Input and Update; the frames on which `changed` reports a change.
  std::vector<int> Play(Player& ship, int last, const std::function<bool()>& changed) {
    std::vector<int> frames;
    for (int frame = 1; frame <= last; ++frame) {
      ship.Input();
      ship.Update(frame);
      if (changed()) frames.push_back(frame);
    }
    return frames;
  }
};

TEST_F(ShipsTest, ConstructorsSetEachShipsStore) {
  struct Case {
    std::string name;
    int health, energy;
  };
  const std::vector<Case> expected{{"Falcon", 1000, 2000}, {"Nemo", 400, 300}, {"Valkyrie", 600, 500}};
  for (std::size_t i = 0; i < Ships().size(); ++i) {
    std::unique_ptr<Player> ship(Ships()[i].make());
    EXPECT_EQ(ship->shipName, expected[i].name);
    EXPECT_EQ(ship->health, expected[i].health);
    EXPECT_EQ(ship->maxHealth, expected[i].health);
    EXPECT_EQ(ship->energy, expected[i].energy);
    EXPECT_EQ(ship->maxEnergy, expected[i].energy);
    EXPECT_EQ(ship->kind, KindPlayer);
    EXPECT_TRUE(ship->alive);
    EXPECT_EQ(ship->score, 1);
  }
}

// Each shot costs the gun cost and every update recharges 5 while below the store.
TEST_F(ShipsTest, HeldSpaceFromFullEnergyFiresTheShipsSequence) {
  const int last = 150;
  const std::vector<std::vector<int>> expected{
      Frames(2, 2, 22, 18, 20, last) /* Falcon: on odd previous frames */,
      Frames(1, 1, 59, 2, 2, last) /* Nemo */,
      Frames(1, 1, 33, 4, 4, last) /* Valkyrie */};
  for (std::size_t i = 0; i < Ships().size(); ++i) {
    ResetProcessState();
    Player& ship = Place(Ships()[i].make);
    Platform().KeyDownAt(0, platform::VK_SPACE);
    std::size_t seen = 1;
    const std::vector<int> fired = Play(ship, last, [&] {
      const bool shot = g_objects.size() > seen;
      seen = g_objects.size();
      return shot;
    });
    EXPECT_EQ(fired, expected[i]) << Ships()[i].name;
    EXPECT_GE(ship.energy, 0);
    Platform().KeyUpAt(Platform().Now(), platform::VK_SPACE);
  }
}

// From an empty store, idle frames recharge up to the store and no further: the energy bar
// then fills its 20 cells and the cell after it (where the clock starts) stays blank.
TEST_F(ShipsTest, IdleRechargeEndsExactlyAtTheStore) {
  for (const ShipCase& s : Ships()) {
    ResetProcessState();
    Player& ship = Place(s.make);
    ship.energy = 0;
    Play(ship, ship.maxEnergy / 5 + 20, [] { return false; });
    EXPECT_EQ(ship.energy, ship.maxEnergy) << s.name;
    ClearScreen();
    ship.Render();
    EXPECT_EQ(TextAt(41, 39, 21), Repeat("█", 20) + " ") << s.name;
    EXPECT_EQ(TextAt(16, 39, 11), Repeat("█", 10) + " ") << s.name;
  }
}

TEST_F(ShipsTest, MainGunLaunchesTheShipsProjectileUpFromItsMuzzle) {
  Place(Ships()[0].make);  // Falcon needs an odd previous frame
  Falcon::lastFrame = 1;
  Platform().TapAt(0, platform::VK_NUMPAD8);
  g_objects[0]->Input();
  ASSERT_EQ(g_objects.size(), 2u);
  auto* bomb = dynamic_cast<MissileBomb*>(g_objects[1]);
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->x, 32);
  EXPECT_EQ(bomb->y, 20);  // the top row of the three-line ship
  EXPECT_EQ(bomb->direction, (std::array<std::int32_t, 2>{0, -1}));
  EXPECT_EQ(bomb->kind, KindPlayerShot);
  EXPECT_TRUE(bomb->alive);

  ResetProcessState();
  Place(Ships()[1].make);
  static_cast<Player*>(g_objects[0])->energy = 0;
  Platform().TapAt(0, platform::VK_NUMPAD8);  // Nemo's NUMPAD8 ignores the energy
  g_objects[0]->Input();
  ASSERT_EQ(g_objects.size(), 2u);
  EXPECT_NE(dynamic_cast<MissileBullet*>(g_objects[1]), nullptr);
  EXPECT_EQ(g_objects[1]->y, 22);  // Nemo's own bottom row
  EXPECT_EQ(static_cast<Player*>(g_objects[0])->energy, 0);
}

// Falcon's arrows count when the previous frame was odd, Valkyrie's when it was not a
// multiple of 3, Nemo's always; the letter keys always count.
TEST_F(ShipsTest, ArrowGateDecidesOnWhichFramesHeldArrowsMove) {
  const std::vector<std::vector<int>> arrowFrames{
      {2, 4, 6, 8, 10, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {2, 3, 5, 6, 8, 9, 11, 12}};
  for (std::size_t i = 0; i < Ships().size(); ++i) {
    for (const int key : {platform::VK_RIGHT, int{'D'}}) {
      ResetProcessState();
      Player& ship = Place(Ships()[i].make);
      Platform().KeyDownAt(0, key);
      int lastX = ship.x;
      const std::vector<int> moved = Play(ship, 12, [&] {
        const bool step = ship.x != lastX;
        lastX = ship.x;
        return step;
      });
      const std::vector<int> every{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
      EXPECT_EQ(moved, key == 'D' ? every : arrowFrames[i]) << Ships()[i].name << " key " << key;
      Platform().KeyUpAt(Platform().Now(), key);
    }
  }
}

TEST_F(ShipsTest, ShipStaysTwoRowsAboveTheWindowBottomAndPassesThroughItsOwnShots) {
  Player& ship = Place(Ships()[1].make);
  ship.y = 34;  // last line on row 36 = window height - 4
  Launch<MissileBullet>(32, 37, 0, -1, KindPlayerShot);
  Platform().KeyDownAt(0, 'S');
  ship.Input();
  EXPECT_EQ(ship.y, 35) << "a player shot does not block";
  ship.Input();
  EXPECT_EQ(ship.y, 35) << "the last line stops at window height - 3";
}

TEST_F(ShipsTest, KeypadShotsLeaveFromTheirCellsInTheirDirections) {
  struct Shot {
    int x, y, dx, dy;
    bool operator==(const Shot&) const = default;
  };
  struct Case {
    int key;
    std::vector<Shot> shots;
  };
  using namespace platform;
  for (const Case& c : std::vector<Case>{
           {VK_NUMPAD4, {{29, 20, -1, 0}}},
           {VK_NUMPAD5,
            {{29, 20, -1, 0}, {29, 20, -1, -1}, {29, 20, -1, 0}, {29, 20, -1, 1},
             {29, 20, 0, 1}, {29, 20, 1, 1}, {29, 20, 1, 0}, {29, 20, 1, -1}}},
           {VK_NUMPAD9, {{32, 19, 1, -1}}},
           {VK_NUMPAD7, {{32, 19, -1, -1}}},
           {VK_NUMPAD2, {{32, 19, 0, 1}}},
       }) {
    ResetProcessState();
    Player& ship = Place(Ships()[2].make);
    ship.energy = 0;  // keypad shots cost nothing
    Platform().TapAt(0, c.key);
    ship.Input();
    std::vector<Shot> shots;
    for (std::size_t i = 1; i < g_objects.size(); ++i) {
      auto* m = dynamic_cast<Missile*>(g_objects[i]);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->kind, KindPlayerShot);
      shots.push_back({m->x, m->y, m->direction[0], m->direction[1]});
    }
    EXPECT_EQ(shots, c.shots) << "key " << c.key;
    EXPECT_EQ(ship.energy, 0);
  }
}

TEST_F(ShipsTest, RackingUpPointsAddsAHundredPerUpdateAndOtherCheatsNothing) {
  Player& ship = Place(Ships()[2].make);
  g_cheats = kCheatEnemiesFrozen | kCheatEnemiesPowerless;
  ship.Update(1);
  EXPECT_EQ(ship.score, 1);
  g_cheats = kCheatRackingUpPoints;
  ship.timeStamp = 42;
  ship.Update(2);
  EXPECT_EQ(ship.score, 101);
  EXPECT_EQ(ship.playTime, 42);
  EXPECT_EQ(Valkyrie::lastFrame, 2);
  EXPECT_EQ(Falcon::lastFrame, 0);
}

TEST_F(ShipsTest, RandomJumpNeverLeavesTheShipWhereItCannotMove) {
  // From each corner of the area the ship can move in (columns 0..75, rows 1..35 for the
  // 5 x 3 art in an 80 x 40 window), T held for 300 frames: one jump per frame.
  const int right = 80 - 5;
  const int bottom = 40 - 2 - 3;
  const int corners[4][2] = {{0, 1}, {right, 1}, {0, bottom}, {right, bottom}};
  for (std::size_t i = 0; i < Ships().size(); ++i) {
    for (const auto& corner : corners) {
      SCOPED_TRACE(Ships()[i].name + " from (" + std::to_string(corner[0]) + ", " +
                   std::to_string(corner[1]) + ")");
      ResetProcessState();
      Player& ship = Place(Ships()[i].make);
      ship.x = corner[0];
      ship.y = corner[1];
      Platform().KeyDownAt(0, 'T');
      int outside = 0;
      std::set<std::pair<int, int>> visited;
      for (int frame = 1; frame <= 300; ++frame) {
        ship.Input();
        ship.Update(frame);
        visited.insert({ship.x, ship.y});
        if (ship.x < 0 || ship.x > right || ship.y < 1 || ship.y > bottom) ++outside;
      }
      Platform().KeyUpAt(Platform().Now(), 'T');
      EXPECT_EQ(outside, 0);
      // Only Falcon, which jumps up and left, stays put in the top-left corner.
      const bool cornered = Ships()[i].name == "Falcon" && corner[0] == 0 && corner[1] == 1;
      EXPECT_EQ(visited.size() > 1, !cornered) << "the jump still moves the ship";
    }
  }
}
