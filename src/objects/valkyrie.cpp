// Valkyrie's constants for the shared ship behaviour.
#include "objects/valkyrie.h"

#include "objects/ship.h"

namespace {

// Supplies Valkyrie's values and gates to the shared ship code. ShipUpdate stores the frame number
// in lastFrame, and the arrow gate shuts while it is a multiple of 3, the initial 0 included.
bool ArrowGate() { return Valkyrie::lastFrame % 3 != 0; }
// Asks for the full gunCost of 20, so a main-gun shot cannot take the energy below 0; keep the two
// numbers equal.
bool GunReady(const Player& ship) { return FireKeyPressed() && ship.energy >= 20; }

const ShipTraits kValkyrie{
    .health = 600,
    .energy = 500,
    .shipName = "Valkyrie",
    .launch = &Launch<Missile>,
    .arrowGate = &ArrowGate,
    .jumpOffset = 5,
    .gunReady = &GunReady,
    .gunCost = 20,
    .muzzleOffset = 3,
    .lastFrame = &Valkyrie::lastFrame,
};

}  // namespace

Valkyrie::Valkyrie(int x, int y, const std::string& art, int foreground, int background,
                   const std::string& name)
    : Player(x, y, art, foreground, background, name) {
  InitShip(*this, kValkyrie);
}

bool Valkyrie::Input() { return ShipInput(*this, kValkyrie); }
void Valkyrie::Update(int frame) { ShipUpdate(*this, kValkyrie, frame); }
