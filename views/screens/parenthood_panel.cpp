// The parenthood panel, drawn with the platform from the pure findings.
#include "views/screens/parenthood_panel.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/rect.h"
#include "platform/mouse/mouse.h"

namespace zodrin {
namespace {

void drawBackground() {
  gfx::setColor(gfx::LightGray);
  for (int i = 0; i <= 240; ++i) {
    gfx::setLineStyle(gfx::LineStyle::Dotted);
    gfx::line(0, 4 * i, 640, 4 * i);
    gfx::line(2, 4 * i + 2, 640, 4 * i + 2);
    gfx::setLineStyle(gfx::LineStyle::Solid);
    gfx::line(2, 4 * i + 1, 640, 4 * i + 1);
    gfx::line(0, 4 * i + 3, 640, 4 * i + 3);
  }
}

void solidBar(int x1, int y1, int x2, int y2, int colour) {
  gfx::setFillStyle(gfx::FillPattern::Solid, colour);
  gfx::bar(x1, y1, x2, y2);
}

// The Esc button of a box of n lines.
constexpr Rect escButton(int n) { return {400, 15 * n + 178, 434, 15 * n + 193}; }

// Its mouse zone starts one row above the drawn button: the panel's press test is fixed so,
// and a press on that row leaves as well.
constexpr Rect escZone(int n) {
  const Rect b = escButton(n);
  return {b.x1, b.y1 - 1, b.x2, b.y2};
}

}  // namespace

void drawParenthoodPanel(const ParenthoodFindings& f) {
  const int n = f.n;
  const int d = 15 * n;
  mouse::mouseHide();
  drawBackground();
  solidBar(120, 114, 444, d + 203, gfx::Blue);
  solidBar(122, 117, 442, d + 200, gfx::LightGreen);
  const Rect esc = escButton(n);
  solidBar(esc.x1, esc.y1, esc.x2, esc.y2, gfx::Blue);
  solidBar(esc.x1 + 1, esc.y1 + 1, esc.x2 - 1, esc.y2 - 1, gfx::LightRed);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
  gfx::setColor(gfx::White);
  gfx::outTextXY(407, d + 190, "Esc");
  gfx::setColor(gfx::Red);
  gfx::outTextXY(127, 143, f.heading);
  gfx::setColor(gfx::Black);
  for (int j = 0; j < static_cast<int>(f.lines.size()); ++j)
    gfx::outTextXY(135, 15 * j + 172, f.lines[j]);
}

void waitParenthoodPanel(int n) {
  mouse::mouseShow();
  for (;;) {
    if (con::keyPressed() && con::readKey() == con::kEsc) break;
    if (mouse::mouseButtonDown() && mouse::mouseInRect(escZone(n))) break;
  }
  mouse::mouseHide();
}

void parenthoodPanel(char& sex, double T, double siderealTime, int16_t latitudeDeg,
                     int16_t latitudeMin, int16_t /*longitudeDeg*/, int16_t /*longitudeMin*/) {
  // The panel's own chart copy: the longitude is already in the sidereal time.
  const ParenthoodFindings f = parenthoodFindings(T, siderealTime, latitudeDeg, latitudeMin, sex);
  drawParenthoodPanel(f);
  waitParenthoodPanel(f.n);
}

}  // namespace zodrin
