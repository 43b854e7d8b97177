/*
 * Draws text, solid bars and framed buttons through gfx, setting the colour or fill style ahead of
 * each drawing call.
 */
#include "views/screens/black_screen.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse/mouse.h"

namespace zodrin::blackscreen {

namespace g = gfx;

void text(int x, int y, int colour, std::string_view cp866) {
  g::setColor(colour);
  g::outTextXY(x, y, cp866);
}

void fill(int x1, int y1, int x2, int y2, int colour) {
  g::setFillStyle(g::FillPattern::Solid, colour);
  g::bar(x1, y1, x2, y2);
}

void drawButton(const Rect& r, std::string_view label) {
  constexpr int kButtonColour = g::LightGreen;
  fill(r.x1, r.y1, r.x2, r.y2, kButtonColour);
  // Nested bars, each one pixel further in, leave a green rim, a black line and a green face.
  fill(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, g::Black);
  fill(r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2, kButtonColour);
  g::setTextJustify(g::HJust::Centre, g::VJust::Centre);
  text((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2 + 1, g::Black, label);
  g::setTextJustify(g::HJust::Left, g::VJust::Top);
}

// Polls until bit 0 of the button mask clears; returns at once when it is not set.
void waitForRelease() {
  int buttons = 0, x = 0, y = 0;
  for (mouse::mouseRead(buttons, x, y); buttons & 1; mouse::mouseRead(buttons, x, y))
    con::delay(10);
}

}  // namespace zodrin::blackscreen
