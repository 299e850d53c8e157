// Falcon's constants for the shared ship behaviour.
#include "objects/falcon.h"

#include "objects/ship.h"

namespace {

bool ArrowGate() { return Falcon::lastFrame % 2 != 0; }
bool GunReady(const Player& ship) {
  return FireKeyPressed() && ship.energy >= 100 && Falcon::lastFrame % 2 != 0;
}

const ShipTraits kFalcon{1000, 2000, "Falcon", &Launch<MissileBomb>, &ArrowGate, 10, &GunReady, 100, 3,
                         &Falcon::lastFrame};

}  // namespace

Falcon::Falcon(int x, int y, const std::string& art, int foreground, int background, const std::string& name)
    : Player(x, y, art, foreground, background, name) {
  InitShip(*this, kFalcon);
}

bool Falcon::Input() { return ShipInput(*this, kFalcon); }
void Falcon::Update(int frame) { ShipUpdate(*this, kFalcon, frame); }
