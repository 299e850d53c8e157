// The shared ship behaviour.
#include "objects/ship.h"

#include <algorithm>

#include "console/base_state.h"
#include "console/console.h"
#include "objects/cheats.h"
#include "objects/score_change.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"

namespace {

// Turns the keys held in one frame into a move, a jump and shots, with the differences between
// ships read from ShipTraits. InitShip has to run first, because it fills the energy and maximum
// that the gun test and the recharge use. ShipInput moves before it fires, so shots start from the
// new position. ShipUpdate stores the frame number that a ship's gates consult at later input.
bool Steer(int letter, int arrow, const ShipTraits& traits) {
  return Pressed(letter) || (traits.arrowGate() && Pressed(arrow));
}

// The area a ship can move in: columns 0 to the window width, rows 1 to two rows above
// the window's last (below them stands the status bar).
int LastColumn(const Player& ship) { return std::max(0, WindowWidth() - ship.GetWidth()); }
// A 3-row ship in a 40-row window gets down to row 35. The lower limit of 1 keeps the range valid
// for std::clamp, which is undefined when its bounds are reversed.
int LastRow(const Player& ship) { return std::max(1, WindowHeight() - 2 - ship.GetHeight()); }

void TryMove(Player& ship, int dx, int dy) {
  const int nx = ship.GetX() + dx;
  const int ny = ship.GetY() + dy;
  // Both axes are refused together, so a diagonal step against an edge does not slide along it.
  if (nx < 0 || nx > LastColumn(ship) || ny < 1 || ny > LastRow(ship)) return;
  // Slot 0 is left out, the place where Hit looks for the player: a ship tested against itself
  // would nearly always be blocked.
  for (std::size_t i = 1; i < g_objects.size(); ++i) {
    const BaseObject& other = *g_objects[i];
    if (other.kind == KindPlayerShot) continue;
    if (Overlaps(nx, ny, ship.GetWidth(), ship.GetHeight(), other)) return;
  }
  ship.x = nx;
  ship.y = ny;
}

}  // namespace

bool FireKeyPressed() { return Pressed(platform::VK_NUMPAD8) || Pressed(platform::VK_SPACE); }

void InitShip(Player& ship, const ShipTraits& traits) {
  ship.health = ship.maxHealth = traits.health;
  ship.energy = ship.maxEnergy = traits.energy;
  ship.kind = KindPlayer;
  ship.shipName = traits.shipName;
}

bool ShipInput(Player& ship, const ShipTraits& traits) {
  using namespace platform;
  if (Pressed(VK_ESCAPE)) ChangeState(0);
  // Later tests overwrite earlier ones: S wins over W, and D over A.
  int dy = 0;
  int dx = 0;
  if (Steer('W', VK_UP, traits)) dy = -1;
  if (Steer('S', VK_DOWN, traits)) dy = 1;
  if (Steer('A', VK_LEFT, traits)) dx = -1;
  if (Steer('D', VK_RIGHT, traits)) dx = 1;
  if (Pressed('T')) {
    // The jump lands inside the area the ship moves in: off it, every move would be refused
    // and no jump of a ship that only jumps up and left would bring it back.
    const int jumpX = Rand() % 11 - traits.jumpOffset;
    // An offset of 5 gives jumps from -5 to 5, an offset of 10 from -10 to 0. Unlike TryMove, the
    // jump tests no overlap.
    ship.x = std::clamp(ship.GetX() + jumpX, 0, LastColumn(ship));
    const int jumpY = Rand() % 11 - traits.jumpOffset;
    ship.y = std::clamp(ship.GetY() + jumpY, 1, LastRow(ship));
  }
  if (dx != 0 || dy != 0) TryMove(ship, dx, dy);

  const int centre = ship.GetX() + ship.GetWidth() / 2;
  if (traits.gunReady(ship)) {
    traits.launch(centre, ship.GetY() + ship.GetHeight() - traits.muzzleOffset, 0, -1,
                  KindPlayerShot);
    // Stops at 0 for a gun that fires below its cost: Nemo with 4 energy left would otherwise
    // reach -6.
    ship.energy = ship.energy - traits.gunCost < 0 ? 0 : ship.energy - traits.gunCost;
  }
  if (Pressed(VK_NUMPAD4)) traits.launch(ship.GetX() - 1, ship.GetY(), -1, 0, KindPlayerShot);
  if (Pressed(VK_NUMPAD5)) {
    static constexpr int kBurst[8][2] = {{-1, 0}, {-1, -1}, {-1, 0}, {-1, 1},
                                         {0, 1},  {1, 1},   {1, 0},  {1, -1}};
    for (const auto& d : kBurst) traits.launch(ship.GetX() - 1, ship.GetY(), d[0], d[1], KindPlayerShot);
  }
  const int top = ship.GetY() - 1;
  if (Pressed(VK_NUMPAD9)) traits.launch(centre, top, 1, -1, KindPlayerShot);
  if (Pressed(VK_NUMPAD7)) traits.launch(centre, top, -1, -1, KindPlayerShot);
  if (Pressed(VK_NUMPAD2)) traits.launch(centre, top, 0, 1, KindPlayerShot);
  return true;
}

void ShipUpdate(Player& ship, const ShipTraits& traits, int frame) {
  if (traits.lastFrame != nullptr) *traits.lastFrame = frame;
  ship.playTime = ship.timeStamp;
  // The test is made before adding, so maxima and gun costs should stay multiples of 5: from 298
  // of 300 the energy would rise to 303.
  if (ship.energy < ship.maxEnergy) ship.energy = ship.energy + 5 < 0 ? 0 : ship.energy + 5;
  if ((g_cheats & kCheatRackingUpPoints) != 0) ship.score = ScoreAfter(ship.score, 100);
}
