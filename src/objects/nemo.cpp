// Nemo's constants for the shared ship behaviour.
#include "objects/nemo.h"

#include "console/console.h"
#include "objects/ship.h"
#include "platform/virtual_keys.h"

namespace {

bool ArrowGate() { return true; }
// NUMPAD8 fires whatever the energy; SPACE only while 10 are left.
bool GunReady(const Player& ship) {
  return Pressed(platform::VK_NUMPAD8) || (Pressed(platform::VK_SPACE) && ship.energy >= 10);
}

const ShipTraits kNemo{
    .health = 400,
    .energy = 300,
    .shipName = "Nemo",
    .launch = &Launch<MissileBullet>,
    .arrowGate = &ArrowGate,
    .jumpOffset = 5,
    .gunReady = &GunReady,
    .gunCost = 10,
    .muzzleOffset = 1,
    .lastFrame = nullptr,
};

}  // namespace

Nemo::Nemo(int x, int y, const std::string& art, int foreground, int background, const std::string& name)
    : Player(x, y, art, foreground, background, name) {
  InitShip(*this, kNemo);
}

bool Nemo::Input() { return ShipInput(*this, kNemo); }
void Nemo::Update(int frame) { ShipUpdate(*this, kNemo, frame); }
