/*
 * Paints the background, title band and Esc button shared by the analysis screens, then runs the
 * loop that keeps a screen open. A screen calls drawScreenFrame first, since it covers everything,
 * adds its own content, and ends with waitForLeave.
 */
#include "rectify/reports/screens/screen_frame.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "rectify/reports/reports.h"
#include "shared/mouse/mouse.h"

namespace zodrin::screens {

namespace {

using namespace gfx;

void drawEscButton() {
  setFillStyle(FillPattern::Interleave, Blue);
  // The shadow, offset by two pixels, goes first so that the button covers all but its right and
  // bottom strips.
  bar(kEscX1 + 2, kEscY1 + 2, kEscX2 + 2, kEscY2 + 2);
  setFillStyle(FillPattern::Solid, LightRed);
  bar(kEscX1, kEscY1, kEscX2, kEscY2);
  setFillStyle(FillPattern::Solid, Black);
  bar(kEscX1 + 1, kEscY1 + 1, kEscX2 - 1, kEscY2 - 1);
  setFillStyle(FillPattern::Solid, LightRed);
  bar(kEscX1 + 2, kEscY1 + 2, kEscX2 - 2, kEscY2 - 2);
  setTextStyle(Font::Default, Direction::Horizontal, 1);
  setTextJustify(HJust::Centre, VJust::Centre);
  setColor(White);
  outTextXY((kEscX1 + kEscX2) / 2, (kEscY1 + kEscY2) / 2 + 1, "Esc");
}

}  // namespace

void drawScreenFrame(std::string_view title) {
  mouse::mouseHide();
  setFillStyle(FillPattern::Solid, LightGray);
  bar(0, 0, kMaxX, kMaxY);
  setFillStyle(FillPattern::Solid, Blue);
  bar(0, 0, kMaxX, 27);
  setTextStyle(Font::Default, Direction::Horizontal, 1);
  setTextJustify(HJust::Centre, VJust::Centre);
  setColor(Yellow);
  outTextXY(kWidth / 2, 14, title);
  drawEscButton();
  // The title and button were centred; later text starts from left and top again.
  setTextJustify(HJust::Left, VJust::Top);
}

void waitForLeave() {
  mouse::mouseShow();
  bool wasDown = mouse::mouseButtonDown();  // a press carried over from the chart screen
  for (;;) {
    if (con::keyPressed()) {
      int key = con::readKey();
      if (key == con::kEsc) break;
      if (key == 0) con::readKey();  // the scan code of an extended key
      continue;
    }
    bool down = mouse::mouseButtonDown();
    // Only a change from up to down counts, so a button held since before the loop must be
    // released and pressed again.
    if (down && !wasDown && mouse::mouseInRect(kEscX1, kEscY1, kEscX2, kEscY2)) break;
    wasDown = down;
  }
  while (mouse::mouseButtonDown()) con::keyPressed();  // idle poll until released
  mouse::mouseHide();
  commandExitKey = 0;
}

}  // namespace zodrin::screens
