// Falcon's constants for the shared ship behaviour.
#include "objects/falcon.h"

#include "objects/ship.h"

namespace {

// Supplies the values and the two gates that the shared ship code reads for a Falcon. ShipUpdate
// stores the frame number in lastFrame, and both gates open only while that number is odd, so they
// stay shut until a first update.
bool ArrowGate() { return Falcon::lastFrame % 2 != 0; }
// The frame test comes last, so the fire keys are polled on even frames too.
bool GunReady(const Player& ship) {
  return FireKeyPressed() && ship.energy >= 100 && Falcon::lastFrame % 2 != 0;
}

const ShipTraits kFalcon{
    .health = 1000,
    .energy = 2000,
    .shipName = "Falcon",
    .launch = &Launch<MissileBomb>,
    .arrowGate = &ArrowGate,
    .jumpOffset = 10,
    .gunReady = &GunReady,
    .gunCost = 100,
    .muzzleOffset = 3,
    .lastFrame = &Falcon::lastFrame,
};

}  // namespace

Falcon::Falcon(int x, int y, const std::string& art, int foreground, int background, const std::string& name)
    : Player(x, y, art, foreground, background, name) {
  InitShip(*this, kFalcon);
}

bool Falcon::Input() { return ShipInput(*this, kFalcon); }
void Falcon::Update(int frame) { ShipUpdate(*this, kFalcon, frame); }
