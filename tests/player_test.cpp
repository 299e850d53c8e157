// The plain player ship: movement limits, cheat points, the HUD, and the score rule.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "console/console.h"
#include "objects/cheats.h"
#include "objects/player.h"
#include "objects/score_change.h"
#include "platform/virtual_keys.h"
#include "support/virtual_console_test.h"

namespace {

// Takes a plain Player through Input, Update and Render and checks its position, its score and the
// two HUD rows it draws. Place puts the ship alone into g_objects; a test then holds keys on the
// virtual platform or sets the ship's fields, makes the call and reads the fields or the screen.
// The score rule is tested apart, by calling ScoreAfter. The art is five cells wide and three rows
// high, which fixes the limits that the movement cases expect.
const std::string kShipArt = " / \\\n |^| \n<[|]>";

// Works on strings because the box and block characters take several bytes each in UTF-8, so a
// count of single chars could not build them.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

class PlayerTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
  }
  // A plain player alone in g_objects.
  Player& Place(int x, int y) {
    // The reference returned is to index 0, so g_objects has to be empty on entry; the loops call
    // ResetProcessState before each Place.
    g_objects.push_back(new Player(x, y, kShipArt, 15, 9, "Ace"));
    return static_cast<Player&>(*g_objects[0]);
  }
};

TEST_F(PlayerTest, ScoreChangesFloorAtZeroAndSaturateAtTheLargestInt) {
  struct Case {
    std::int32_t score;
    std::int64_t change;
    std::int32_t expected;
  };
  // 50 - 100 gives 0, not -50. INT_MAX - 5 + 100 lies 95 beyond the range, so a sum taken in 32
  // bits would overflow before it could be capped.
  for (const Case& c : std::vector<Case>{{1, 10, 11},
                                         {50, -100, 0},
                                         {0, -5LL * 40, 0},
                                         {INT_MAX - 5, 100, INT_MAX},
                                         {INT_MAX, INT_MAX, INT_MAX},
                                         {INT_MAX, -1, INT_MAX - 1}}) {
    EXPECT_EQ(ScoreAfter(c.score, c.change), c.expected) << c.score << " + " << c.change;
  }
}

TEST_F(PlayerTest, HeldKeysMoveWithinTheWindowAndOppositeKeysFavourDownAndRight) {
  struct Case {
    int x, y;
    std::vector<int> keys;
    int expectedX, expectedY;
  };
  using namespace platform;
  for (const Case& c : std::vector<Case>{
           {10, 10, {VK_LEFT, VK_RIGHT}, 11, 10},
           {10, 10, {'W', 'S'}, 10, 11},
           {10, 10, {VK_UP, 'A'}, 9, 9},
           {10, 1, {'W'}, 10, 1},     // row 1 is the top
           {10, 37, {'S'}, 10, 37},   // the last line is on the window's last row
           {10, 36, {'S'}, 10, 37},
           {0, 10, {'A'}, 0, 10},
           {75, 10, {'D'}, 75, 10},   // 5 wide: column 79 is the right edge
       }) {
    ResetProcessState();
    Player& ship = Place(c.x, c.y);
    for (int key : c.keys) Platform().KeyDownAt(0, key);
    EXPECT_TRUE(ship.Input());
    EXPECT_EQ(ship.x, c.expectedX) << c.x << "," << c.y;
    EXPECT_EQ(ship.y, c.expectedY) << c.x << "," << c.y;
    // Lets the keys go so that none is still held in the next case.
    for (int key : c.keys) Platform().KeyUpAt(0, key);
  }
}

TEST_F(PlayerTest, AnotherObjectInTheWayStopsTheMove) {
  Player& ship = Place(10, 10);
  // The ship covers columns 10 to 14, and a step right would take in column 15 on its middle row.
  // The art is blank in that cell, so it is the ship's rectangle that collides, not its drawn
  // characters. With the object at 16 the step to 11 is free.
  g_objects.push_back(new BaseObject(15, 11, "#", 7, 0));
  Platform().KeyDownAt(0, platform::VK_RIGHT);
  ship.Input();
  EXPECT_EQ(ship.x, 10);
  g_objects[1]->x = 16;
  ship.Input();
  EXPECT_EQ(ship.x, 11);
}

TEST_F(PlayerTest, AnyCheatEarnsTenPointsPerUpdate) {
  Player& ship = Place(10, 10);
  ship.Update(1);
  EXPECT_EQ(ship.score, 1);
  g_cheats = kCheatEnemiesPowerless;
  ship.Update(2);
  // The ship starts with 1 point and a plain update adds none, so one update with a cheat makes
  // 11.
  EXPECT_EQ(ship.score, 11);
}

TEST_F(PlayerTest, HudShowsTheScoreNameAndDividersOnTheBottomRows) {
  Player& ship = Place(10, 10);
  Screen().SetAttributes(0x07);
  ClearScreen();
  SetForeground(8);
  ship.Render();
  const std::string line = Screen().RowText(38);
  // 15 + 1 + 24 + 1 + 39 fills the 80 columns and puts the joints at 15 and 40, right above the
  // dividers on the row below.
  EXPECT_EQ(line, Repeat("═", 15) + "╤" + Repeat("═", 24) + "╤" + Repeat("═", 39));
  EXPECT_EQ(AttrAt(0, 38), 0x08);
  EXPECT_EQ(AttrAt(15, 38), 0x07);
  EXPECT_EQ(TextAt(0, 39, 8), "Score: 1");
  EXPECT_EQ(TextAt(15, 39, 1), "│");
  EXPECT_EQ(TextAt(30, 39, 3), "Ace");
  EXPECT_EQ(AttrAt(30, 39), 0x0B);
  EXPECT_EQ(TextAt(40, 39, 1), "│");
}

// Energy bar: 20 cells from column 41, a block per 5 %; health bar: 10 cells from column 16,
// a block per 10 %. Both rounded up, coloured by the percentage in bands above 50, 31-50,
// 11-30 and 10 or less; the cell after each bar stays blank.
TEST_F(PlayerTest, HudBarsFillAndColourByPercentage) {
  struct Case {
    int energy, maxEnergy, health, maxHealth;
    int energyBlocks, energyColour, healthBlocks, healthColour;
  };
  // 260 of 500 is 52 %, or 10.4 blocks, shown as 11; 330 of 600 is 55 %, shown as 6 blocks of 10.
  // With a maximum of 0 there is no percentage to work out, and the bar has to come out empty.
  for (const Case& c : std::vector<Case>{
           {500, 500, 600, 600, 20, 11, 10, 10},  // full
           {250, 500, 300, 600, 10, 13, 5, 14},   // 50 % exactly
           {200, 500, 240, 600, 8, 13, 4, 14},    // 40 %
           {150, 500, 180, 600, 6, 5, 3, 12},     // 30 % exactly
           {100, 500, 120, 600, 4, 5, 2, 12},     // 20 %
           {50, 500, 60, 600, 2, 4, 1, 4},        // 10 % exactly
           {5, 500, 1, 600, 1, 4, 1, 4},          // 1 %, a sliver
           {0, 0, 0, 600, 0, 4, 0, 4},            // a plain Player's empty store; no health
           {260, 500, 330, 600, 11, 11, 6, 10},   // just above half
       }) {
    ResetProcessState();
    Player& ship = Place(10, 10);
    ship.energy = c.energy;
    ship.maxEnergy = c.maxEnergy;
    ship.health = c.health;
    ship.maxHealth = c.maxHealth;
    ClearScreen();
    ship.Render();
    const std::string label = std::to_string(c.energy) + "/" + std::to_string(c.health);
    EXPECT_EQ(TextAt(41, 39, 21), Repeat("█", c.energyBlocks) + Repeat("░", 20 - c.energyBlocks) + " ")
        << label;
    // Column 60 is the bar's last cell, so the colour must reach the unfilled part as well.
    EXPECT_EQ(AttrAt(60, 39) & 0x0F, c.energyColour) << label;
    EXPECT_EQ(TextAt(16, 39, 11), Repeat("█", c.healthBlocks) + Repeat("░", 10 - c.healthBlocks) + " ")
        << label;
    EXPECT_EQ(AttrAt(25, 39) & 0x0F, c.healthColour) << label;
  }
}
