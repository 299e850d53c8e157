// Enemies and bosses: bouncing, firing, blocked steps and the two enemy cheats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "objects/cheats.h"
#include "objects/enemy.h"
#include "objects/enemy_boss.h"
#include "objects/missile.h"
#include "objects/player.h"
#include "platform/system.h"
#include "support/virtual_console_test.h"

// Steps enemies and bosses by passing chosen frame numbers to Update, then checks their position,
// their direction and what they added to g_objects. The frame number decides what happens, because
// steps and shots fall on different multiples. SetUp puts a player in slot 0 and Add appends the
// enemy under test, so with a single enemy its shots start at slot 2. Cases that loop call
// ResetProcessState and SetUp again in each pass to get those slots back.
class EnemyTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
    // The player far away in slot 0, as in play.
    g_objects.push_back(new Player(60, 30, "P", 15, 0, "Ace"));
  }
  template <class T>
  T& Add(T* object) {
    // The constructors that take a position and art, and the bosses' own, leave alive false, so an
    // object has to be marked before it takes part.
    object->alive = true;
    g_objects.push_back(object);
    return *object;
  }
};

TEST_F(EnemyTest, DefaultEnemyDrawsItsDirectionsAndIsAlive) {
  // The constructor draws the column direction first, then the row direction. An even draw gives 1
  // and an odd one -1, so reseeding with 7 makes it repeat the two values computed here.
  platform::Srand(7);
  const int dirX = 1 - 2 * (platform::Rand() % 2);
  const int dirY = 1 - 2 * (platform::Rand() % 2);
  platform::Srand(7);
  Enemy enemy;
  EXPECT_EQ(enemy.dirX, dirX);
  EXPECT_EQ(enemy.dirY, dirY);
  EXPECT_EQ(enemy.x, 0);
  EXPECT_EQ(enemy.y, 3);
  EXPECT_EQ(enemy.health, 200);
  EXPECT_EQ(enemy.kind, KindEnemy);
  EXPECT_TRUE(enemy.alive);
  EXPECT_FALSE(Enemy(5, 5, "x", 14, 0).alive);
}

TEST_F(EnemyTest, EnemyAtColumnZeroHeadingLeftReversesBeforeItSteps) {
  Enemy& enemy = Add(new Enemy());
  enemy.dirX = -1;
  enemy.dirY = 1;
  enemy.Update(9);
  EXPECT_EQ(enemy.x, 0) << "acts only every 10th frame";
  // From (0, 3) heading left, the next column would be -1, so dirX turns to 1 first and the same
  // update then steps to (1, 4).
  enemy.Update(10);
  EXPECT_EQ(enemy.dirX, 1);
  EXPECT_EQ(enemy.x, 1);
  EXPECT_EQ(enemy.y, 4);
}

// A 3 x 2 enemy in the 80 x 40 window reverses a direction when its next step would take
// x or y to 0 or below, x + width to 80 or more, or y + height to 38 or more.
TEST_F(EnemyTest, BounceReversesAtTheEdgesOfTheEnemiesArea) {
  struct Case {
    const char* what;
    int x, y, dirX, dirY;
    bool reversesX, reversesY;
  };
  for (const Case& c : std::vector<Case>{
           {"next x -1", 0, 20, -1, 1, true, false},
           {"next x 0", 1, 20, -1, 1, true, false},
           {"next x 1", 2, 20, -1, 1, false, false},
           {"next x + width 79", 75, 20, 1, 1, false, false},
           {"next x + width 80", 76, 20, 1, 1, true, false},
           {"next x + width 81", 77, 20, 1, 1, true, false},
           {"next y -1", 40, 0, 1, -1, false, true},
           {"next y 0", 40, 1, 1, -1, false, true},
           {"next y 1", 40, 2, 1, -1, false, false},
           {"next y + height 37", 40, 34, 1, 1, false, false},
           {"next y + height 38", 40, 35, 1, 1, false, true},
           {"next y + height 39", 40, 36, 1, 1, false, true},
       }) {
    Enemy enemy(c.x, c.y, "/_\\\n\\ /", 4, 0);
    std::int32_t dirX = c.dirX;
    std::int32_t dirY = c.dirY;
    // Bounce changes the directions through its references. With x 76 and width 3, the next right
    // edge is 77 + 3 = 80, which reverses; from x 75 it is 79, which does not.
    Bounce(enemy, dirX, dirY);
    EXPECT_EQ(dirX, c.reversesX ? -c.dirX : c.dirX) << c.what;
    EXPECT_EQ(dirY, c.reversesY ? -c.dirY : c.dirY) << c.what;
  }
}

// On a multiple of 20 the new missile sits in the enemy's bottom row: heading down the
// enemy meets it, stays and draws a new dirY; heading up it moves on.
TEST_F(EnemyTest, EnemyMeetsItsOwnFreshMissileOnlyWhenHeadingDown) {
  for (const int dirY : {1, -1}) {
    ResetProcessState();
    SetUp();
    Enemy& enemy = Add(new Enemy(20, 10, "/_\\\n\\ /", 4, 0));
    enemy.dirX = 1;
    enemy.dirY = dirY;
    // Predicts the direction a blocked enemy picks: the first draw after the seed, mapped as in
    // the constructor. The seed is then set again so that Update sees the same draw.
    platform::Srand(3);
    const int redrawn = 1 - 2 * (platform::Rand() % 2);
    platform::Srand(3);
    enemy.Update(20);
    ASSERT_EQ(g_objects.size(), 3u);
    auto* missile = dynamic_cast<Missile*>(g_objects[2]);
    ASSERT_NE(missile, nullptr);
    // The missile starts at the middle column, 20 + 1, in the bottom row, 10 + 2 - 1. A step down
    // would cover rows 11 and 12 and so hit it; a step up covers rows 9 and 10 and clears it.
    EXPECT_EQ(missile->x, 21);
    EXPECT_EQ(missile->y, 11);
    EXPECT_EQ(missile->direction, (std::array<std::int32_t, 2>{0, 1}));
    EXPECT_EQ(missile->kind, KindEnemyShot);
    if (dirY == 1) {
      EXPECT_EQ(enemy.x, 20);
      EXPECT_EQ(enemy.y, 10);
      EXPECT_EQ(enemy.dirY, redrawn);
    } else {
      EXPECT_EQ(enemy.x, 21);
      EXPECT_EQ(enemy.y, 9);
    }
  }
}

// On a multiple of 30 the volley lands in the row below the boss: heading down it keeps
// both directions and stays; heading up it moves.
TEST_F(EnemyTest, BossMeetsItsOwnVolleyOnlyWhenHeadingDown) {
  for (const int dirY : {1, -1}) {
    ResetProcessState();
    SetUp();
    EnemyBoss& boss = Add(new EnemyBoss());
    boss.y = 10;
    boss.dirY = dirY;
    boss.Update(30);
    ASSERT_EQ(g_objects.size(), 5u);
    const std::vector<std::array<std::int32_t, 2>> directions{{0, 1}, {-1, 1}, {1, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
      auto* bomb = dynamic_cast<MissileBomb*>(g_objects[2 + i]);
      ASSERT_NE(bomb, nullptr);
      // The boss is seven columns wide and three rows high, so the bombs start at 40 + 3 and 10 +
      // 3. A step down would cover rows 11 to 13 and meet them.
      EXPECT_EQ(bomb->x, 43);
      EXPECT_EQ(bomb->y, 13);
      EXPECT_EQ(bomb->direction, directions[i]);
      EXPECT_EQ(bomb->kind, KindEnemyShot);
    }
    EXPECT_EQ(boss.dirX, -1);
    EXPECT_EQ(boss.dirY, dirY);
    EXPECT_EQ(boss.x, dirY == 1 ? 40 : 39);
    EXPECT_EQ(boss.y, dirY == 1 ? 10 : 9);
  }
}

TEST_F(EnemyTest, NewBossStepsUpToRowOneThenReverses) {
  EnemyBoss& boss = Add(new EnemyBoss());
  EXPECT_EQ(boss.health, 200);
  EXPECT_FALSE(EnemyBoss().alive);
  boss.Update(5);
  EXPECT_EQ(boss.x, 39);
  EXPECT_EQ(boss.y, 1);
  // From row 1 the next step up would reach row 0, so the boss turns before it moves and ends on
  // row 2.
  boss.Update(10);
  EXPECT_EQ(boss.dirY, 1);
  EXPECT_EQ(boss.y, 2);
}

// Each boss shows its art where it stands, every character in its own colour on black.
TEST_F(EnemyTest, BossesDrawTheirArtInTheirColours) {
  struct Case {
    BaseObject* boss;
    std::vector<std::string> rows;
    std::uint16_t attr;
  };
  // Both bosses are built before the loop, but each joins g_objects only in its own pass, after
  // the reset.
  const std::vector<Case> cases{{new EnemyBoss(), {"/[]_[]\\", "<| _ |>", " \\| |/"}, 0x0B},
                                {new EnemyUnderBoss(10), {" [^^] ", " \\||/"}, 0x07}};
  for (const Case& c : cases) {
    ResetProcessState();
    SetUp();
    BaseObject& boss = Add(c.boss);
    // Clears the screen after the objects are built, so the cells read below come from Render
    // alone.
    ClearScreen();
    boss.Render();
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      const int y = boss.y + static_cast<int>(row);
      const std::string& text = c.rows[row];
      EXPECT_EQ(TextAt(boss.x, y, static_cast<int>(text.size())), text) << "row " << row;
      for (std::size_t i = 0; i < text.size(); ++i) {
        // Colours are compared only where the art has a visible character; blanks are checked as
        // text alone.
        if (text[i] == ' ') continue;
        EXPECT_EQ(AttrAt(boss.x + static_cast<int>(i), y), c.attr) << text << " column " << i;
      }
    }
  }
}

TEST_F(EnemyTest, MidBossFansBulletsFromTheRowBelowIt) {
  EnemyUnderBoss& boss = Add(new EnemyUnderBoss(10));
  boss.dirY = -1;
  boss.Update(60);
  ASSERT_EQ(g_objects.size(), 5u);
  for (std::size_t i = 2; i < 5; ++i) {
    ASSERT_NE(dynamic_cast<MissileBullet*>(g_objects[i]), nullptr);
    // All three bullets start in one cell, so only their directions can spread them. Row 4 is
    // directly below the two rows of art.
    EXPECT_EQ(g_objects[i]->x, 12);
    EXPECT_EQ(g_objects[i]->y, 4);
  }
}

TEST_F(EnemyTest, FrozenStopsEverythingAndPowerlessOnlyTheFire) {
  struct Case {
    unsigned char cheats;
    bool moves, fires;
  };
  for (const Case& c : std::vector<Case>{{0, true, true},
                                         {kCheatEnemiesFrozen, false, false},
                                         {kCheatEnemiesPowerless, true, false},
                                         {kCheatRackingUpPoints, true, true}}) {
    ResetProcessState();
    SetUp();
    g_cheats = c.cheats;
    Enemy& enemy = Add(new Enemy(20, 10, "ab", 4, 0));
    // Both head upwards so that their own shots cannot block the step, which would look the same
    // as being frozen.
    enemy.dirY = -1;
    EnemyBoss& boss = Add(new EnemyBoss());
    boss.y = 20;
    boss.dirY = -1;
    // Frame 60 is a multiple of every interval involved, so a single update can show both moving
    // and firing.
    enemy.Update(60);
    boss.Update(60);
    EXPECT_EQ(enemy.y != 10, c.moves) << int{c.cheats};
    EXPECT_EQ(boss.y != 20, c.moves) << int{c.cheats};
    // The three entries are the player, the enemy and the boss. Firing adds one missile and three
    // bombs, which makes seven.
    EXPECT_EQ(g_objects.size(), c.fires ? 7u : 3u) << int{c.cheats};
  }
}

TEST_F(EnemyTest, BlockedEnemyKeepsItsColumnDirectionAndBlockedBossRetriesTheSameStep) {
  Enemy& enemy = Add(new Enemy(20, 10, "ab", 4, 0));
  enemy.dirX = 1;
  enemy.dirY = 1;
  g_objects.push_back(new BaseObject(23, 11, "#", 7, 0));  // in the way, not alive
  // The step would cover columns 21 and 22, yet the object in column 23, right beside them, still
  // blocks it. Frame 10 is a step frame but not a firing frame, so no missile joins the list. The
  // row direction is left unchecked because a blocked enemy redraws it.
  enemy.Update(10);
  EXPECT_EQ(enemy.x, 20);
  EXPECT_EQ(enemy.dirX, 1);

  EnemyBoss& boss = Add(new EnemyBoss());
  boss.x = 50;
  boss.y = 20;
  boss.dirX = 1;
  boss.dirY = 1;
  g_objects.push_back(new BaseObject(56, 23, "#", 7, 0));
  // A step to (51, 21) would cover columns 51 to 57 and rows 21 to 23, which include the object at
  // (56, 23). Frames 5, 10 and 15 are step frames without a volley.
  boss.Update(5);
  boss.Update(10);
  EXPECT_EQ(boss.x, 50);
  EXPECT_EQ(boss.dirX, 1);
  EXPECT_EQ(boss.dirY, 1);
  // The last entry is still the boss's obstacle, since nothing has fired. Once it is out of the
  // way, the unchanged direction carries the boss on.
  g_objects.back()->x = 70;
  boss.Update(15);
  EXPECT_EQ(boss.x, 51);
  EXPECT_EQ(boss.y, 21);
}
