// The wave table: banners, pauses and the enemies each cleared level brings.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "console/console.h"
#include "game/next_wave.h"
#include "objects/enemy.h"
#include "objects/enemy_boss.h"
#include "objects/player.h"
#include "support/virtual_console_test.h"

namespace {

// Calls NextWave with a number of cleared levels and checks what follows: the banner shown during
// the pause, how far the virtual clock moved, and the enemies added to g_objects. Each enemy is
// reduced to a Placed record of type name, position and health, so a whole wave compares, and
// prints on failure, as one vector. The tests put the player's ship at index 0 first and read the
// wave from index 1 on.
struct Placed {
  std::string type;
  int x, y, health;
  bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << p.type << "@" << p.x << "," << p.y << " hp " << p.health;
}

// typeid matches the exact class, so an object of a derived class is not taken for its base.
std::string TypeOf(const BaseObject& object) {
  if (typeid(object) == typeid(Enemy)) return "Enemy";
  if (typeid(object) == typeid(EnemyBoss)) return "EnemyBoss";
  if (typeid(object) == typeid(EnemyUnderBoss)) return "EnemyUnderBoss";
  return "other";
}

}  // namespace

class NextWaveTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
  }
};

TEST_F(NextWaveTest, EachClearedLevelBringsItsWave) {
  struct Case {
    int cleared;
    int bannerX;
    std::string banner;
    int pauseMs;
    std::vector<Placed> wave;
  };
  for (const Case& c : std::vector<Case>{
           {1, 35, "Level 2", 2000,
            {{"Enemy", 5, 2, 200}, {"Enemy", 10, 5, 200}, {"Enemy", 50, 5, 200}}},
           {2, 35, "Level 3", 1500,
            {{"EnemyUnderBoss", 10, 2, 400}, {"EnemyUnderBoss", 50, 2, 400},
             {"Enemy", 5, 10, 400}, {"Enemy", 50, 20, 400}}},
           {3, 37, "BOSS !", 1500,
            {{"EnemyBoss", 40, 2, 3000}, {"Enemy", 10, 5, 200}, {"Enemy", 60, 5, 200}}},
           {4, 37, "BOSS !", 1500,
            {{"EnemyBoss", 40, 2, 4000}, {"Enemy", 10, 5, 200}, {"Enemy", 60, 5, 200}}},
       }) {
    // The fixture sets up once per test, so each case repeats the reset and set-up by hand.
    ResetProcessState();
    SetUp();
    auto* ship = new Player(30, 26, "A", 10, 0, "Ace");
    g_objects.push_back(ship);
    std::string bannerDuringPause;
    // The look comes one millisecond before the pause ends, at 1999 for a pause of 2000, so a
    // banner wiped early fails.
    Platform().CallAt(c.pauseMs - 1, [&] { bannerDuringPause = TextAt(c.bannerX, 20, 7); });
    const auto before = Platform().Now();
    NextWave(c.cleared);
    EXPECT_EQ(Platform().Now() - before, c.pauseMs) << c.cleared;
    EXPECT_EQ(bannerDuringPause.substr(0, c.banner.size()), c.banner) << c.cleared;
    // The ship counts too: the four enemies after level 2 make five objects.
    ASSERT_EQ(g_objects.size(), c.wave.size() + 1) << c.cleared;
    EXPECT_EQ(g_objects[0], ship);
    std::vector<Placed> placed;
    for (std::size_t i = 1; i < g_objects.size(); ++i) {
      const BaseObject& o = *g_objects[i];
      EXPECT_TRUE(o.alive);
      EXPECT_EQ(o.kind, KindEnemy);
      placed.push_back({TypeOf(o), o.x, o.y, o.health});
    }
    EXPECT_EQ(placed, c.wave) << c.cleared;
  }
}

TEST_F(NextWaveTest, WaveEnemiesUseTheYellowTwoLineArt) {
  g_objects.push_back(new Player(30, 26, "A", 10, 0, "Ace"));
  NextWave(1);
  const BaseObject& enemy = *g_objects[1];
  EXPECT_EQ(enemy.art, "/:\\\n\\|/");
  EXPECT_EQ(enemy.foreground, 14);
  EXPECT_EQ(enemy.width, 3);
  EXPECT_EQ(enemy.height, 2);
}

// cleared x 1000 leaves the int range from wave 2,147,484 on: the boss's health stops at
// the largest int.
TEST_F(NextWaveTest, BossHealthStopsAtTheLargestInt) {
  struct Case {
    int cleared;
    std::int32_t health;
  };
  // 2,147,483 x 1000 is 647 below the largest int; one level more would pass it by 353.
  const Case cases[] = {{2'147'483, 2'147'483'000},
                        {2'147'484, std::numeric_limits<std::int32_t>::max()},
                        {std::numeric_limits<int>::max(), std::numeric_limits<std::int32_t>::max()}};
  for (const Case& c : cases) {
    DeleteObjects(g_objects);
    g_objects.push_back(new Player(30, 26, "A", 10, 0, "Ace"));
    NextWave(c.cleared);
    // The boss comes first in its wave, right behind the ship.
    EXPECT_EQ(g_objects[1]->health, c.health) << c.cleared;
  }
}
