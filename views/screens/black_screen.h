// The drawing pieces of the two black full screens of the rectification program, the sweep
// and the life events: text and bars in one colour, the green buttons, and the wait for a
// press to end before leaving. Text keeps whatever font and justification are set.
#pragma once

#include <string_view>

#include "platform/rect.h"

namespace zodrin::blackscreen {

void text(int x, int y, int colour, std::string_view cp866);
void fill(int x1, int y1, int x2, int y2, int colour);
// Green, a black inner outline and the label in black, centred; leaves the text justified
// left and top.
void drawButton(const Rect& r, std::string_view label);
// The press that chose a way out must not reach the screen underneath.
void waitForRelease();

}  // namespace zodrin::blackscreen
