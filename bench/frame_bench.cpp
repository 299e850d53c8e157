// Cost of one gameplay frame on the virtual console: every object's Input and Update, the
// clear and every Render, in a boss wave with a few dozen projectiles in flight.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "console/application.h"
#include "console/base_state.h"
#include "console/console.h"
#include "game/game_state.h"
#include "game/next_wave.h"
#include "objects/base_object.h"
#include "objects/missile.h"
#include "objects/valkyrie.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"

namespace {

constexpr int kPlayerShots = 36;

int ShotsInFlight() {
  int shots = 0;
  for (const BaseObject* object : g_objects) {
    if (object->kind == KindPlayerShot || object->kind == KindEnemyShot) ++shots;
  }
  return shots;
}

// Keeps the scene as busy as it started: every enemy and the ship back at full health, so
// that nobody dies and no new wave is built, and player shots launched from the bottom rows
// in spread columns until kPlayerShots are in flight again.
void KeepSceneBusy(int& nextColumn) {
  auto& ship = static_cast<Player&>(*g_objects[0]);
  ship.health = ship.maxHealth;
  for (std::size_t i = 1; i < g_objects.size(); ++i) {
    if (g_objects[i]->kind == KindEnemy) g_objects[i]->health = 3000;
  }
  for (int shots = ShotsInFlight(); shots < kPlayerShots; ++shots) {
    Launch<Missile>(nextColumn, 36 - nextColumn % 20, 0, -1, KindPlayerShot);
    nextColumn = (nextColumn + 7) % 80;
  }
}

void BM_BossWaveFrame(benchmark::State& state) {
  platform::VirtualPlatform p;
  platform::Install(&p);
  CaptureConsole();
  p.SetTimeLimit(std::numeric_limits<std::int64_t>::max() / 2);
  g_console->SetWrapAtEol(false);
  platform::Srand(1);
  {
    GameState game;
    g_states[1] = &game;
    g_currentState = &game;
    DeleteObjects(g_objects);
    g_objects.push_back(new Valkyrie(38, 30, " / \\\n |^| \n<[|]>", 10, 0, "Ace"));
    NextWave(3);
    game.level = 4;
    int nextColumn = 3;
    KeepSceneBusy(nextColumn);
    std::int64_t objects = 0;
    const std::int64_t startMs = p.Now();
    for (auto _ : state) {
      RunFramePass();
      objects += static_cast<std::int64_t>(g_objects.size());
      KeepSceneBusy(nextColumn);
    }
    state.counters["objects"] =
        benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
    // Virtual milliseconds per frame: 10 for the pace, 30 more for each hit's explosion.
    state.counters["virtualMs"] =
        benchmark::Counter(static_cast<double>(p.Now() - startMs), benchmark::Counter::kAvgIterations);
    DeleteObjects(g_objects);
    g_states[1] = nullptr;
    g_currentState = nullptr;
  }
  platform::Install(nullptr);
}
BENCHMARK(BM_BossWaveFrame);

}  // namespace
