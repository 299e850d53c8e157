// The plain player ship and the HUD every ship draws.
#include "objects/player.h"

#include <cmath>
#include <ostream>

#include "console/base_state.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/cp437_glyphs.h"
#include "objects/cheats.h"
#include "objects/score_change.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"

namespace {

// Percentage of `value` in `full`, in single precision; 0 when `full` is 0. Computed as
// value * 100 / full so that whole percentages come out exact (30 % is 30, not 30.000002).
float Percent(std::int32_t value, std::int32_t full) {
  if (full == 0) return 0.0f;
  return static_cast<float>(100.0 * value / full);
}

// A bar of `cells` light-shade cells at the cursor, then from (x, row) one full block per
// `perBlock` percent, rounded up.
void DrawBar(float percent, int cells, float perBlock, int x, int row) {
  std::ostream& out = platform::ConsoleOut();
  out << std::string(static_cast<std::size_t>(cells), kLightShade);
  MoveCursor(x, row);
  if (percent > 0) {
    const int blocks = static_cast<int>(std::ceil(percent / perBlock));
    out << std::string(static_cast<std::size_t>(blocks), kFullBlock);
  }
}

// The HUD's divider at `column`: a tee in the rule above and a bar beside the values.
void DrawDivider(int column) {
  std::ostream& out = platform::ConsoleOut();
  SetForeground(ColourLightGrey);
  MoveCursor(column, 38);
  out << kDownSingleAndHorizontalDouble;
  MoveCursor(column, 40);
  out << kLightVertical;
}

Colour EnergyColour(float e) {
  return e > 50   ? ColourLightCyan
         : e > 30 ? ColourLightMagenta
         : e > 10 ? ColourMagenta
                  : ColourRed;
}
Colour HealthColour(float h) {
  return h > 50   ? ColourLightGreen
         : h > 30 ? ColourYellow
         : h > 10 ? ColourLightRed
                  : ColourRed;
}

}  // namespace

Player::Player(int x, int y, const std::string& art, int foreground, int background,
               const std::string& name)
    : BaseObject(x, y, art, foreground, background), name(name) {
  kind = KindPlayer;
  alive = true;
}

bool Player::Input() {
  using namespace platform;
  if (Pressed(VK_ESCAPE)) ChangeState(0);
  int dy = 0;
  int dx = 0;
  if (Pressed('W') || Pressed(VK_UP)) dy = -1;
  if (Pressed('S') || Pressed(VK_DOWN)) dy = 1;
  if (Pressed('A') || Pressed(VK_LEFT)) dx = -1;
  if (Pressed('D') || Pressed(VK_RIGHT)) dx = 1;
  if (dx == 0 && dy == 0) return true;
  const int nx = GetX() + dx;
  const int ny = GetY() + dy;
  if (nx + GetWidth() > WindowWidth() || nx < 0 || ny + GetHeight() > WindowHeight() || ny < 1) {
    return true;
  }
  for (std::size_t i = 1; i < g_objects.size() && i < 30; ++i) {
    if (Overlaps(nx, ny, GetWidth(), GetHeight(), *g_objects[i])) return true;
  }
  x = nx;
  y = ny;
  return true;
}

void Player::Update(int) {
  if (g_cheats != 0) score = ScoreAfter(score, 10);
}

void Player::Render() {
  std::ostream& out = platform::ConsoleOut();
  MoveCursor(0, 38);
  out << std::string(80, kDoubleHorizontal);
  SetForeground(ColourLightCyan);
  MoveCursor(30, 40);
  out << name;

  const float e = Percent(energy, maxEnergy);
  DrawDivider(40);
  SetForeground(EnergyColour(e));
  DrawBar(e, 20, 5.0f, 41, 40);

  SetForeground(ColourLightGrey);
  MoveCursor(0, 40);
  out << "Score: " << score;

  const float h = Percent(health, maxHealth);
  DrawDivider(15);
  SetForeground(HealthColour(h));
  DrawBar(h, 10, 10.0f, 16, 40);

  BaseObject::Render();
}
