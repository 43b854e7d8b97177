// What a round button means, said while the pointer is over it: in the free strip between
// the left command buttons and the bottom round button, its criterion and houses, the
// criterion's theme and its verdict in the verdict's colour.
#include <string>

#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "engine/chart/criteria.h"
#include "views/reports.h"
#include "views/texts/words.h"
#include "views/wheel.h"
#include "programs/meran/shell.h"
#include "platform/mouse/mouse.h"

namespace zodrin {
namespace {

using words::cat;

void hintText(int y, int colour, std::string_view s) {
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
  gfx::setColor(colour);
  gfx::outTextXY(kHintStrip.x1 + 4, y, s);
}

void drawHint(int button) {
  const int k = criterionOfVerdictSlot(wheel::kRoundButtons[button].verdictSlot);
  const int16_t verdict = runRecords().chart.CriterionVerdict[kCriteria[k].verdictSlot];
  const bool twoHouses = kCriteria[k].houses[1] != 0;
  const int y = kHintStrip.y1 + 4;
  hintText(y, gfx::Black,
           cat("Критерий "_cp866, std::to_string(k), twoHouses ? ", дома "_cp866 : ", дом "_cp866,
               words::criterionHouses(k)));
  hintText(y + 13, gfx::Blue, words::criterionTheme(k));
  // The verdict's colour as a square (grey is the screen's own colour), and its word.
  const Rect square{kHintStrip.x1 + 4, y + 25, kHintStrip.x1 + 14, y + 35};
  gfx::setFillStyle(gfx::FillPattern::Solid, wheel::verdictColour(verdict));
  gfx::bar(square.x1, square.y1, square.x2, square.y2);
  gfx::setColor(gfx::Black);
  gfx::rectangle(square.x1, square.y1, square.x2, square.y2);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
  gfx::outTextXY(square.x2 + 6, y + 27, words::verdictWord(verdict));
}

}  // namespace

void showRoundButtonHint() {
  int over = -1;
  for (int i = 0; i < 8; ++i)
    if (mouse::mouseInRect(wheel::kRoundButtons[i].zone)) over = i;
  if (over == shellState().hintedButton) return;
  shellState().hintedButton = over;
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGray);
  gfx::bar(kHintStrip.x1, kHintStrip.y1, kHintStrip.x2, kHintStrip.y2);
  if (over >= 0) drawHint(over);
  mouse::mouseShow();
}

}  // namespace zodrin
