// The gameplay state's frame: cheats and input, updates, the removal pass and the waves,
// the star scroll, and the clock, rate, stars and sprites on screen.
#include "game/game_state.h"

#include <algorithm>
#include <ostream>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437_glyphs.h"
#include "game/next_wave.h"
#include "objects/base_object.h"
#include "objects/cheats.h"
#include "objects/enemy.h"
#include "objects/player.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"

int g_lastUpdateFrame = 0;

GameState::GameState() {
  level = 1;
  starCount = 15;
  starTick = 0;
  // The list owns its entries: anything still in it is released before the placeholders
  // take the slots.
  DeleteObjects(g_objects);
  g_objects.resize(6);
  g_objects[0] = new Player(0, 13, " / \\\n |^| \n<[|]>", 15, 9, "Rad McBad");
  g_objects[1] = new Enemy();
  g_objects[2] = new Enemy(0, 7, "|", ColourLightCyan, ColourLightMagenta);
  for (std::size_t slot = 3; slot < 6; ++slot) {
    g_objects[slot] = new Enemy(20, 7, "D=", ColourLightCyan, ColourLightMagenta);
  }
  startTime = platform::TimeSeconds();
  for (Star& star : stars) {
    star.x = platform::Rand() % WindowWidth();
    star.y = platform::Rand() % WindowHeight() - 2;
  }
}

GameState::~GameState() { DeleteObjects(g_objects); }

bool GameState::Input() {
  static constexpr struct {
    int key;
    unsigned char bit;
  } kCheatKeys[] = {{platform::VK_F1, kCheatEnemiesFrozen},
                    {platform::VK_F2, kCheatRackingUpPoints},
                    {platform::VK_F3, kCheatEnemiesPowerless}};
  for (const auto& cheat : kCheatKeys) {
    if (!Pressed(cheat.key)) continue;
    g_cheats ^= cheat.bit;
    FlushInput();
    platform::Sleep(1000);
  }
  for (std::size_t i = 0; i < g_objects.size(); ++i) {
    if (!g_objects[i]->Input()) return false;
  }
  return true;
}

void GameState::Update(int frame) {
  g_lastUpdateFrame = frame;
  for (std::size_t i = 0; i < g_objects.size(); ++i) g_objects[i]->Update(frame);
  if (!g_objects[0]->alive) {
    ChangeState(0);
    return;
  }
  for (std::size_t i = 0; i < g_objects.size();) {
    if (!g_objects[i]->alive) {
      delete g_objects[i];
      g_objects.erase(g_objects.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
    if (g_objects.size() <= 1) {
      NextWave(level);
      ++level;
    }
  }
  if (++starTick > 2) starTick = 0;
  if (starTick == 2) {
    for (Star& star : stars) {
      if (++star.y >= WindowHeight() - 2) {
        star.y = 0;
        star.x = platform::Rand() % WindowWidth();
      }
    }
  }
}

void GameState::Render() {
  // A smaller window follows the ship and keeps the status bar (and the cheats' banners
  // above it, while any is on) at its bottom.
  const BaseObject& ship = *g_objects[0];
  platform::KeepInView(ship.GetX(), ship.GetY(), ship.GetX() + ship.GetWidth() - 1,
                       ship.GetY() + ship.GetHeight() - 1, g_cheats != 0 ? 35 : 38, 39);
  const int elapsed = static_cast<int>(platform::TimeSeconds() - startTime);
  std::ostream& out = platform::ConsoleOut();
  MoveCursor(61, 42);
  out << "Time: " << elapsed << "s";
  // Within the first second no whole second has passed yet: the frames so far are shown
  // as the rate, as if one second had.
  MoveCursor(73, 42);
  out << g_lastUpdateFrame / std::max(elapsed, 1) << " fps";
  SetForeground(ColourDarkGrey);
  if (g_objects[0]->alive) {
    for (const Star& star : stars) {
      MoveCursor(star.x, star.y);
      out << kMiddleDot;
    }
  }
  for (std::size_t i = 0; i < g_objects.size(); ++i) {
    BaseObject* object = g_objects[i];
    if (!object->alive) continue;
    object->timeStamp = elapsed;
    object->Render();
  }
}
