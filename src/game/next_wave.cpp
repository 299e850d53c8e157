// The wave table.
#include "game/next_wave.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "objects/enemy.h"
#include "objects/enemy_boss.h"
#include "platform/system.h"

namespace {

constexpr const char* kWaveArt = "/:\\\n\\|/";

// Stores the pointer without deleting what the slot held, so the slot must be a new, empty one;
// the list then owns the object. The given health replaces whatever the constructor set.
void Place(std::size_t slot, BaseObject* object, int health) {
  object->health = health;
  object->alive = true;
  g_objects[slot] = object;
}

// cleared x 1000, which leaves the int range from wave 2,147,484 on: computed in 64 bits and
// held at the largest health there is.
int BossHealth(int cleared) {
  const std::int64_t health = std::int64_t{cleared} * 1000;
  return static_cast<int>(std::min<std::int64_t>(health, std::numeric_limits<std::int32_t>::max()));
}

void Announce(int x, const std::string& banner, int pauseMs) {
  // The right edge is inclusive: "Level 2" has 7 characters, so at x = 35 it spans columns 35 to
  // 41.
  platform::KeepInView(x, 20, x + static_cast<int>(banner.size()) - 1, 20);
  MoveCursor(x, 20);
  platform::ConsoleOut() << banner;
  platform::Sleep(pauseMs);
}

}  // namespace

// GameState::Update passes the level just cleared and raises it afterwards, so clearing level 1
// announces "Level 2".
void NextWave(int cleared) {
  if (cleared == 1) {
    // Slot 0 keeps the player. The added slots stay null during the announcement and its pause,
    // until Place fills them, so nothing may walk g_objects in between. The size must match the
    // highest slot used below plus one.
    g_objects.resize(4);
    Announce(35, "Level 2", 2000);
    Place(1, new Enemy(5, 2, kWaveArt, ColourYellow, ColourBlack), 200);
    Place(2, new Enemy(10, 5, kWaveArt, ColourYellow, ColourBlack), 200);
    Place(3, new Enemy(50, 5, kWaveArt, ColourYellow, ColourBlack), 200);
  } else if (cleared == 2) {
    g_objects.resize(5);
    Announce(35, "Level 3", 1500);
    Place(1, new EnemyUnderBoss(10), 400);
    Place(2, new EnemyUnderBoss(50), 400);
    Place(3, new Enemy(5, 10, kWaveArt, ColourYellow, ColourBlack), 400);
    Place(4, new Enemy(50, 20, kWaveArt, ColourYellow, ColourBlack), 400);
  } else {
    g_objects.resize(4);
    Announce(37, "BOSS !", 1500);
    // The boss grows with each further level: 3000 health after level 3, 4000 after level 4, while
    // its two escorts stay at 200.
    Place(1, new EnemyBoss(), BossHealth(cleared));
    Place(2, new Enemy(10, 5, kWaveArt, ColourYellow, ColourBlack), 200);
    Place(3, new Enemy(60, 5, kWaveArt, ColourYellow, ColourBlack), 200);
  }
}
