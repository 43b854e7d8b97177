#include "views/screens/screen_frame.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "views/wheel.h"
#include "platform/mouse/mouse.h"

namespace zodrin::screens {

using namespace gfx;

void text(int x, int y, int colour, std::string_view cp866) {
  setTextStyle(Font::Default, Direction::Horizontal, 1);
  setTextJustify(HJust::Left, VJust::Top);
  setColor(colour);
  outTextXY(x, y, cp866);
}

void textCentred(int x, int y, int colour, std::string_view cp866) {
  setTextStyle(Font::Default, Direction::Horizontal, 1);
  setTextJustify(HJust::Centre, VJust::Top);
  setColor(colour);
  outTextXY(x, y, cp866);
  setTextJustify(HJust::Left, VJust::Top);
}

void drawPanel(int x1, int y1, int x2, int y2) {
  setFillStyle(FillPattern::Solid, White);
  bar(x1, y1, x2, y2);
  setLineStyle(LineStyle::Solid);
  setColor(DarkGray);
  rectangle(x1, y1, x2, y2);
}

void drawScreenFrame(std::string_view title) {
  mouse::mouseHide();
  setFillStyle(FillPattern::Solid, LightGray);
  bar(0, 0, kMaxX, kMaxY);
  // The title banner in the name banner's colours: a blue frame, black inside, yellow text.
  setFillStyle(FillPattern::Solid, Blue);
  bar(kPanelX1, 8, kPanelX2, 30);
  setFillStyle(FillPattern::Solid, Black);
  bar(kPanelX1 + 1, 9, kPanelX2 - 1, 29);
  textCentred(kWidth / 2, 15, Yellow, title);
  drawPanel(kPanelX1, kPanelY1, kPanelX2, kPanelY2);
  wheel::drawEscButton();
}

int16_t waitForLeave() {
  mouse::mouseShow();
  bool wasDown = mouse::mouseButtonDown();  // a press carried over from the chart screen
  for (;;) {
    if (con::keyPressed()) {
      const int key = con::readKey();
      if (key == con::kEsc) break;
      if (key == 0) con::readKey();  // the scan code of an extended key
      continue;
    }
    const bool down = mouse::mouseButtonDown();
    if (down && !wasDown && mouse::mouseInRect(wheel::kEscButton)) break;
    wasDown = down;
  }
  while (mouse::mouseButtonDown()) con::keyPressed();  // an idle poll until it is released
  mouse::mouseHide();
  return kRebuildChart;
}

}  // namespace zodrin::screens
