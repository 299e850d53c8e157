// Projectiles: frame gates, the hit scan, damage and score, the explosion and the edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "console/console.h"
#include "objects/enemy.h"
#include "objects/missile.h"
#include "objects/player.h"
#include "support/virtual_console_test.h"

namespace {

struct ClassCase {
  std::string name;
  LaunchFn launch;
  int width;
  int enemyScore;   // change on an enemy hit with timeStamp 7
  int playerScore;  // change on a player hit
  int damage;
  bool flashes;
  std::vector<int> idleFrames;  // of frames 0..5
};

const std::vector<ClassCase>& Classes() {
  static const std::vector<ClassCase> classes{
      {"Missile", &Launch<Missile>, 1, 7 + 20, -100, 20, true, {0, 3}},
      {"MissileBomb", &Launch<MissileBomb>, 2, 7 + 160, -200, 40, false, {0, 2, 4}},
      {"MissileBullet", &Launch<MissileBullet>, 2, 7 + 2, -50, 10, false, {}},
  };
  return classes;
}

}  // namespace

class MissileTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
    g_objects.push_back(new Player(60, 30, " / \\\n |^| \n<[|]>", 15, 0, "Ace"));
  }
  Player& Ship() { return static_cast<Player&>(*g_objects[0]); }
  BaseObject& AddEnemy(int x, int y) {
    auto* enemy = new Enemy(x, y, "/_\\\n\\ /", 4, 0);
    enemy->alive = true;
    g_objects.push_back(enemy);
    return *enemy;
  }
  BaseObject& Fire(LaunchFn launch, int x, int y, int dx, int dy, ObjectKind kind) {
    launch(x, y, dx, dy, kind);
    return *g_objects.back();
  }
};

TEST_F(MissileTest, EachClassHasItsBoxGateScoreAndFlash) {
  for (const ClassCase& c : Classes()) {
    // Frame gate: a projectile in open space moves only on frames it acts on.
    ResetProcessState();
    SetUp();
    BaseObject& free = Fire(c.launch, 10, 20, 0, -1, KindPlayerShot);
    EXPECT_EQ(free.width, c.width) << c.name;
    EXPECT_EQ(free.height, 1) << c.name;
    std::vector<int> idle;
    for (int frame = 0; frame < 6; ++frame) {
      const int before = free.y;
      free.Update(frame);
      if (free.y == before) idle.push_back(frame);
    }
    EXPECT_EQ(idle, c.idleFrames) << c.name;

    // A hit on an enemy: damage, and the shot's time stamp plus the class bonus.
    ResetProcessState();
    SetUp();
    BaseObject& enemy = AddEnemy(20, 10);
    BaseObject& shot = Fire(c.launch, 21, 12, 0, -1, KindPlayerShot);
    shot.timeStamp = 7;
    shot.Update(1);
    EXPECT_FALSE(shot.alive) << c.name;
    EXPECT_EQ(enemy.health, 200 - c.damage) << c.name;
    EXPECT_TRUE(enemy.alive) << c.name;
    EXPECT_EQ(Ship().score, 1 + c.enemyScore) << c.name;
    EXPECT_EQ(Platform().Now(), 30) << "three 10 ms explosion strokes";
    EXPECT_EQ(TextAt(19, 12, 5), "(   )") << c.name;

    // A hit on the player: damage, five times the damage off the score, floored at 0.
    ResetProcessState();
    SetUp();
    Ship().score = 150;
    BaseObject& bomb = Fire(c.launch, 61, 29, 0, 1, KindEnemyShot);
    bomb.Update(1);
    EXPECT_EQ(Ship().health, 1 - c.damage) << c.name;
    EXPECT_FALSE(Ship().alive) << c.name;
    EXPECT_EQ(Ship().score, std::max(0, 150 + c.playerScore)) << c.name;
    EXPECT_EQ(TextAt(0, 0, 1), c.flashes ? "┌" : " ") << c.name;
  }
}

TEST_F(MissileTest, ScoreStaysBetweenZeroAndTheLargestInt) {
  Ship().score = 10;
  Fire(&Launch<MissileBullet>, 61, 29, 0, 1, KindEnemyShot).Update(1);
  EXPECT_EQ(Ship().score, 0);
  Fire(&Launch<MissileBomb>, 61, 29, 0, 1, KindEnemyShot).Update(1);
  EXPECT_EQ(Ship().score, 0);

  // A hit on an enemy late in a long game: the sum is taken wider than an int.
  Ship().score = std::numeric_limits<std::int32_t>::max() - 100;
  AddEnemy(20, 10);
  BaseObject& bomb = Fire(&Launch<MissileBomb>, 21, 12, 0, -1, KindPlayerShot);
  bomb.timeStamp = 50;
  bomb.Update(1);
  EXPECT_FALSE(bomb.alive);
  EXPECT_EQ(Ship().score, std::numeric_limits<std::int32_t>::max());
}

// Each stroke is sampled while the sleep before the next one runs (the last one after the
// update): at 20 ms the first, at 30 ms the second, then the third.
TEST_F(MissileTest, MissileHittingThePlayerExplodesWhiteThenGrey) {
  struct Stroke {
    std::int64_t atMs;  // -1: after the update
    int x;
    std::string text;
    int colour;
  };
  const std::vector<Stroke> strokes{
      {20, 62, "*", 15}, {30, 61, "{ }", 15}, {-1, 60, "(   )", 8}};
  std::vector<std::string> seen(strokes.size());
  std::vector<int> colours(strokes.size(), -1);
  const auto sample = [&](std::size_t i) {
    const Stroke& s = strokes[i];
    seen[i] = TextAt(s.x, 31, static_cast<int>(s.text.size()));
    colours[i] = AttrAt(s.x, 31) & 0x0F;
  };
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    if (strokes[i].atMs >= 0) Platform().CallAt(strokes[i].atMs, [&, i] { sample(i); });
  }
  Fire(&Launch<Missile>, 62, 31, 0, 1, KindEnemyShot).Update(1);
  sample(strokes.size() - 1);
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    EXPECT_EQ(seen[i], strokes[i].text) << "stroke " << i + 1;
    EXPECT_EQ(colours[i], strokes[i].colour) << "stroke " << i + 1;
  }
}

TEST_F(MissileTest, ShotFromInsideTheShipFindsTheShipFirstAndHitsOnceClear) {
  Ship().x = 10;
  Ship().y = 20;
  BaseObject& enemy = AddEnemy(12, 17);
  BaseObject& shot = Fire(&Launch<Missile>, 12, 20, 0, -1, KindPlayerShot);
  shot.Update(1);  // overlaps ship and enemy: the ship comes first
  EXPECT_TRUE(shot.alive);
  EXPECT_EQ(enemy.health, 200);
  EXPECT_EQ(shot.y, 19);
  shot.Update(2);  // still touching the ship's top edge
  EXPECT_EQ(enemy.health, 200);
  EXPECT_EQ(shot.y, 18);
  shot.Update(4);
  EXPECT_FALSE(shot.alive);
  EXPECT_EQ(enemy.health, 180);
}

TEST_F(MissileTest, EnemyShotOverlappingAnEnemyStopsWithoutEffect) {
  BaseObject& enemy = AddEnemy(20, 10);
  BaseObject& shot = Fire(&Launch<Missile>, 21, 11, 0, 1, KindEnemyShot);
  shot.Update(1);
  EXPECT_TRUE(shot.alive);
  EXPECT_EQ(enemy.health, 200);
}

// Touching boxes overlap, except an enemy whose left edge is at the shot's x + width.
TEST_F(MissileTest, TouchingEdgesCountExceptAnEnemyJustRightOfTheShot) {
  struct Case {
    std::string label;
    ObjectKind target;
    int x, y;  // the target's corner; the shot is a 1 x 1 Missile at (30, 15)
    bool hit;
  };
  for (const Case& c : std::vector<Case>{
           {"enemy left edge at x + width", KindEnemy, 31, 15, false},
           {"player left edge at x + width", KindPlayer, 31, 15, true},
           {"enemy over the shot", KindEnemy, 30, 15, true},
           {"enemy right edge at x", KindEnemy, 27, 15, true},
           {"enemy right edge left of x", KindEnemy, 26, 15, false},
           {"enemy bottom edge at y", KindEnemy, 30, 13, true},
           {"enemy top edge at y + height", KindEnemy, 30, 16, true},
           {"enemy below that", KindEnemy, 30, 17, false},
       }) {
    ResetProcessState();
    SetUp();
    BaseObject* target = &Ship();
    if (c.target == KindEnemy) target = &AddEnemy(c.x, c.y);
    target->x = c.x;
    target->y = c.y;
    const int before = target->health;
    BaseObject& shot = Fire(&Launch<Missile>, 30, 15, 0, 0,
                            c.target == KindEnemy ? KindPlayerShot : KindEnemyShot);
    shot.Update(1);
    EXPECT_EQ(target->health != before, c.hit) << c.label;
  }
}

TEST_F(MissileTest, TwoShotsReachingOneEnemyInOneFrameBothHitAndScore) {
  BaseObject& enemy = AddEnemy(20, 10);
  enemy.health = 20;
  BaseObject& first = Fire(&Launch<Missile>, 20, 11, 0, -1, KindPlayerShot);
  BaseObject& second = Fire(&Launch<Missile>, 22, 11, 0, -1, KindPlayerShot);
  first.Update(1);
  EXPECT_FALSE(enemy.alive);
  second.Update(1);
  EXPECT_FALSE(second.alive);
  EXPECT_EQ(enemy.health, -20);
  EXPECT_EQ(Ship().score, 1 + 20 + 20);
}

TEST_F(MissileTest, BombsMayReachRowZeroAndTheOthersDieAtRowOne) {
  for (const ClassCase& c : Classes()) {
    ResetProcessState();
    SetUp();
    BaseObject& shot = Fire(c.launch, 10, 1, 0, -1, KindPlayerShot);
    shot.Update(1);
    const bool bomb = c.name == "MissileBomb";
    EXPECT_EQ(shot.alive, bomb) << c.name;
    EXPECT_EQ(shot.y, bomb ? 0 : 1) << c.name << ": a dying shot stays where it was";
    shot.Update(1);
    EXPECT_FALSE(shot.alive) << c.name;
  }
}

TEST_F(MissileTest, SideAndBottomEdgesEndTheFlight) {
  struct Case {
    LaunchFn launch;
    int x, y, dx, dy;
    bool survives;
  };
  for (const Case& c : std::vector<Case>{
           {&Launch<Missile>, 79, 10, 0, 1, true},       // 1 wide: column 79 fits
           {&Launch<MissileBullet>, 78, 10, 0, 1, true},  // 2 wide: column 78 fits
           {&Launch<MissileBullet>, 78, 10, 1, 0, false},
           {&Launch<Missile>, 0, 10, -1, 0, false},
           {&Launch<Missile>, 10, 36, 0, 1, true},  // row 37 is the lowest
           {&Launch<Missile>, 10, 37, 0, 1, false},
       }) {
    ResetProcessState();
    SetUp();
    BaseObject& shot = Fire(c.launch, c.x, c.y, c.dx, c.dy, KindEnemyShot);
    shot.Update(1);
    EXPECT_EQ(shot.alive, c.survives) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
  }
}

TEST_F(MissileTest, DeadShotsNeitherMoveNorDraw) {
  BaseObject& shot = Fire(&Launch<Missile>, 10, 10, 0, 1, KindEnemyShot);
  shot.alive = false;
  shot.Update(1);
  EXPECT_EQ(shot.y, 10);
  ClearScreen();
  shot.Render();
  EXPECT_EQ(TextAt(10, 10, 1), " ");
  shot.alive = true;
  shot.Render();
  EXPECT_EQ(TextAt(10, 10, 1), "│");
}
