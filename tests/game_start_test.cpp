// The start of a game: the saved choices pick the ship and the pilot's name, the opening
// layout replaces whatever was in the list, and the instruction screen lasts one second.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "console/console.h"
#include "game/game_state.h"
#include "game/settings_file.h"
#include "game/ship_file.h"
#include "objects/enemy.h"
#include "objects/falcon.h"
#include "objects/nemo.h"
#include "objects/player.h"
#include "objects/valkyrie.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "scores/score_file.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace {

constexpr std::uint32_t kSeed = 4242;

// The first `count` call signs the generator gives after seeding, and its next draw.
struct Draws {
  std::vector<std::string> callSigns;
  int next;
};
Draws CallSignsAfterSeed(int count) {
  platform::Srand(kSeed);
  Draws draws;
  for (int i = 0; i < count; ++i) draws.callSigns.emplace_back(RandomCallSign());
  draws.next = platform::Rand();
  return draws;
}

// The menu's ship file with `extra` more records of a plain ship appended.
void WriteShipFileWithExtraRecords(int extra) {
  WriteShipFile(0);
  std::string bytes = ReadFileBytes("ships1.txt");
  for (int i = 0; i < extra; ++i) bytes += "<o>\t5\t20\t9\t0\tSpare\n";
  WriteFileBytes("ships1.txt", bytes);
}

}  // namespace

class GameStartTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    NewRun();
  }
  // A fresh state as at program start, with the constructor's placeholders in the list.
  void NewRun() {
    state_.reset();
    state_ = std::make_unique<GameState>();
  }
  void TearDown() override {
    state_.reset();
    VirtualConsoleTest::TearDown();
  }

  // Enters the game with the generator seeded, as the menu leaves it after its write.
  void Enter() {
    platform::Srand(kSeed);
    state_->Enter();
  }

  Player& Ship() { return *dynamic_cast<Player*>(g_objects.at(0)); }

  // The list holds the ship and the five opening enemies, all taking part.
  void ExpectOpeningLayout() {
    ASSERT_EQ(g_objects.size(), 6u);
    EXPECT_TRUE(g_objects[0]->alive);
    EXPECT_EQ(g_objects[0]->timeStamp, 0);
    const int positions[5][2] = {{10, 5}, {35, 5}, {70, 5}, {63, 10}, {15, 10}};
    for (int slot = 1; slot <= 5; ++slot) {
      const BaseObject& enemy = *g_objects[static_cast<std::size_t>(slot)];
      EXPECT_EQ(typeid(enemy), typeid(Enemy)) << slot;
      EXPECT_EQ(enemy.x, positions[slot - 1][0]) << slot;
      EXPECT_EQ(enemy.y, positions[slot - 1][1]) << slot;
      EXPECT_EQ(enemy.art, "/_\\\n\\ /") << slot;
      EXPECT_TRUE(enemy.alive) << slot;
      EXPECT_EQ(enemy.health, 200) << slot;
    }
  }

  ScopedWorkDir dir_;
  std::unique_ptr<GameState> state_;
};

TEST_F(GameStartTest, SavedChoicesPickTheShipAndThePilot) {
  WriteShipFile(0);
  SaveSettings(2, "Ace", false);
  Enter();
  ExpectOpeningLayout();
  EXPECT_EQ(typeid(Ship()), typeid(Nemo));
  EXPECT_EQ(Ship().name, "Ace");
  EXPECT_EQ(Ship().x, 50);
  EXPECT_EQ(Ship().y, 26);
  EXPECT_EQ(Ship().art, " / \\\n<[^]>");
  EXPECT_EQ(Ship().foreground, 11);
}

TEST_F(GameStartTest, RandomCallSignIsDrawnOncePerRecordRead) {
  struct Case {
    const char* settings;  // nullptr: no settings file
    const std::type_info& ship;
    int draws;  // call signs drawn: one per record up to the chosen one
  };
  const std::string longSign = "2\n" + std::string(30, 'x') + "\n1";
  const Case cases[] = {
      {"1\nAce\n1", typeid(Falcon), 2},
      {nullptr, typeid(Valkyrie), 1},
      // A long call sign line is read whole; the flag comes from the next line.
      {longSign.c_str(), typeid(Nemo), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings != nullptr ? c.settings : "(no settings file)");
    std::filesystem::remove("Settings.txt");
    if (c.settings != nullptr) WriteFileBytes("Settings.txt", c.settings);
    WriteShipFile(0);
    const Draws want = CallSignsAfterSeed(c.draws);
    Enter();
    ExpectOpeningLayout();
    EXPECT_EQ(typeid(Ship()), c.ship);
    EXPECT_EQ(Ship().name, want.callSigns.back());
    EXPECT_NE(Ship().name, "Ace");
    EXPECT_GE(Ship().name.size(), 3u);
    EXPECT_LE(Ship().name.size(), 7u);
  }
}

TEST_F(GameStartTest, IndexesBeyondTheMenusShips) {
  // A fourth record in a hand-edited file flies a plain Player.
  WriteShipFileWithExtraRecords(2);
  SaveSettings(3, "Ace", false);
  Enter();
  ExpectOpeningLayout();
  EXPECT_EQ(typeid(Ship()), typeid(Player));
  EXPECT_EQ(Ship().name, "Ace");
  EXPECT_EQ(Ship().art, "<o>");

  // An index no record has flies a plain Player too, from the menu's first ship record;
  // every record is read first (one call sign each).
  for (const int index : {-1, 7, 2147483647}) {
    SCOPED_TRACE(index);
    NewRun();
    WriteShipFile(0);
    SaveSettings(index, "Ace", true);
    const Draws want = CallSignsAfterSeed(3);
    Enter();
    ExpectOpeningLayout();
    EXPECT_EQ(typeid(Ship()), typeid(Player));
    EXPECT_EQ(Ship().name, want.callSigns.back());
    EXPECT_EQ(Ship().art, BuiltInShips()[0].art);
  }
}

// A hand-made ship file's start position near the integer limits is held to a console's
// coordinates, so the ship's steps, jumps and shots from there do not overflow.
TEST_F(GameStartTest, StartPositionsNearTheIntegerLimitsAreHeldInRange) {
  struct Case {
    const char* x;
    const char* y;
    int heldX, heldY;
  };
  const Case cases[] = {{"2147483647", "2147483647", 32767, 32767},
                        {"-2147483648", "-2147483648", -32768, -32768},
                        {"40", "-2147483648", 40, -32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + ", " + c.y);
    NewRun();
    WriteFileBytes("ships1.txt", std::string("0\n3\n<o>\t") + c.x + "\t" + c.y + "\t10\t0\tOdd\n");
    SaveSettings(0, "Ace", false);
    Enter();
    EXPECT_EQ(Ship().x, c.heldX);
    EXPECT_EQ(Ship().y, c.heldY);
    for (const int key : {int{'D'}, int{'S'}, int{'A'}, int{'W'}, int{platform::VK_NUMPAD5}}) {
      Platform().KeyDownAt(Platform().Now(), key);
      Ship().Input();
      Platform().KeyUpAt(Platform().Now(), key);
    }
  }
}

// Whatever became of the ship file, the chosen ship flies as the menu defines it, with the
// same call sign draws as from a whole file.
TEST_F(GameStartTest, ShipFileThatCannotBeReadFliesTheMenusShip) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"no ship file", [] {}},
      {"a directory of that name", [] { std::filesystem::create_directory("ships1.txt"); }},
      {"broken in the first record", [] { WriteFileBytes("ships1.txt", "0\n3\n / \\\t10\tten\n"); }},
      {"cut after the first record",
       [] {
         WriteShipFile(0);
         const std::string whole = ReadFileBytes("ships1.txt");
         WriteFileBytes("ships1.txt", whole.substr(0, whole.find("Valkyrie") + 9));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewRun();
    std::filesystem::remove_all("ships1.txt");
    c.make();
    SaveSettings(1, "TJ", true);
    const Draws want = CallSignsAfterSeed(2);
    Enter();
    ExpectOpeningLayout();
    EXPECT_EQ(typeid(Ship()), typeid(Falcon));
    EXPECT_EQ(Ship().name, want.callSigns.back());
    EXPECT_EQ(Ship().art, BuiltInShips()[1].art);
    EXPECT_EQ(Ship().health, Ship().maxHealth);
  }
}

// Two games in a run without a ship file: each flies a new ship and is recorded once.
TEST_F(GameStartTest, EveryGameIsRecordedOnce) {
  std::filesystem::create_directory("ships1.txt");
  for (const char* pilot : {"Ace", "Bo"}) {
    SaveSettings(2, pilot, false);
    Enter();
    EXPECT_TRUE(Ship().alive);
    Ship().score = 700;
    Ship().alive = false;
    Platform().TypeOnWait(" ");
    state_->Exit();
  }
  const std::vector<ScoreRecord> saved = LoadScores();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_STREQ(saved[0].name, "Ace");
  EXPECT_STREQ(saved[1].name, "Bo");
  EXPECT_STREQ(saved[1].ship, "Nemo");
}

// A call sign of 30 to 99 characters flies, and is recorded, as its first 29.
TEST_F(GameStartTest, LongCallSignFliesAsItsFirst29Characters) {
  WriteShipFile(0);
  const std::string callSign = "Commander-" + std::string(40, 'Q');
  SaveSettings(0, callSign, false);
  Enter();
  EXPECT_EQ(Ship().name, callSign.substr(0, 29));
  Platform().TypeOnWait(" ");
  state_->Exit();
  ASSERT_EQ(LoadScores().size(), 1u);
  EXPECT_EQ(std::string(LoadScores()[0].name), callSign.substr(0, 29));
}

TEST_F(GameStartTest, SecondGameStartsFromTheOpeningLayoutAlone) {
  // What an earlier game may leave: fewer than six entries, or more (enemies and shots
  // beyond slot 5), with its ship dead or still alive. The replaced objects are deleted.
  struct Case {
    const char* what;
    std::size_t keep;   // entries of the first game's list kept
    int extra;          // objects appended after them
    bool shipAlive;
  };
  const Case cases[] = {
      {"ship destroyed, one enemy left", 2, 0, false},
      {"left with Escape, a crowded list", 6, 5, true},
      {"only the ship", 1, 0, false},
  };
  WriteShipFile(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveSettings(0, "Ace", false);
    Enter();
    while (g_objects.size() > c.keep) {
      delete g_objects.back();
      g_objects.pop_back();
    }
    for (int i = 0; i < c.extra; ++i) g_objects.push_back(new Enemy(i, 30, "x", 2, 0));
    g_objects[0]->alive = c.shipAlive;

    SaveSettings(1, "Bo", false);
    Enter();
    ExpectOpeningLayout();
    EXPECT_EQ(typeid(Ship()), typeid(Falcon));
    EXPECT_EQ(Ship().name, "Bo");
  }
}

TEST_F(GameStartTest, InstructionScreenLastsOneSecondAndSwallowsItsKeys) {
  WriteShipFile(0);
  SaveSettings(0, "Ace", false);
  Platform().TapAt(400, platform::VK_SPACE);
  Platform().TypeAt(600, "q");
  int blocksAtHalfTime = -1;
  Platform().CallAt(525, [&] {
    blocksAtHalfTime = 0;
    for (int x = 30; x < 50; ++x) blocksAtHalfTime += TextAt(x, 20, 1) == "█" ? 1 : 0;
  });
  const std::int64_t start = Platform().Now();
  Enter();
  EXPECT_EQ(Platform().Now() - start, 1000);
  EXPECT_EQ(blocksAtHalfTime, 11);

  EXPECT_EQ(TextAt(30, 22, 19), "Use [SPACE] to fire");
  EXPECT_EQ(TextAt(28, 23, 24), "Use [ARROW KEYS] to move");
  // Only foregrounds are set on this screen.
  EXPECT_EQ(AttrAt(30, 22) & 0x0F, 0x08);
  EXPECT_EQ(AttrAt(34, 22) & 0x0F, 0x0E);
  EXPECT_EQ(AttrAt(41, 22) & 0x0F, 0x08);
  EXPECT_EQ(AttrAt(28, 23) & 0x0F, 0x08);
  EXPECT_EQ(AttrAt(32, 23) & 0x0F, 0x0E);
  EXPECT_EQ(AttrAt(44, 23) & 0x0F, 0x08);
  std::string bar;
  for (int i = 0; i < 20; ++i) bar += "█";
  EXPECT_EQ(TextAt(30, 20, 21), bar + " ");
  EXPECT_EQ(AttrAt(30, 20) & 0x0F, 0x0F);
  EXPECT_EQ(AttrAt(49, 20) & 0x0F, 0x0F);
  // The ship drawn by its constructor is gone with the clear.
  EXPECT_EQ(TextAt(10, 10, 5), "     ");

  EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_SPACE), 0);
  EXPECT_FALSE(platform::KbHit());
}
