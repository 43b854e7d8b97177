// The mouse unit: a thin, polled wrapper over the pointer driver (platform/pointer.h),
// compiled into both programs. Every operation first asks mouseAvailable and does nothing
// (returns false or zeros) without a driver.
#pragma once

#include <cstdint>

#include "platform/pointer.h"
#include "platform/rect.h"

namespace zodrin::mouse {

// The unit's state, kept for the run.
struct MouseState {
  std::uint8_t mouseAvailable = 0;  // result of the last availability test
  std::uint8_t mouseChecked = 0;    // setting fixed at load: non-zero skips the test
  std::uint8_t cursorShown = 0;     // whether this unit last showed the cursor
  pointer::Registers regs;          // the one register block of every driver call
};
MouseState& mouseState();
void resetMouseUnit();  // back to the load-time state (for tests)

bool mouseAvailable();
// True when the pointer lies in the rectangle, corners inclusive. The position is compared
// as unsigned 16-bit values against the bounds as signed 16-bit values, so a negative lower
// bound admits every position and a negative upper bound admits none (which is why this is
// not Rect::contains).
bool mouseInRect(const Rect& r);
bool mouseButtonDown();  // any button
void mouseShow();        // one driver call, only when this unit has not shown the cursor
void mouseHide();        // one driver call, only when this unit has shown it

// Launcher only (the rectification program does not use them).
void mouseSetPosition(int x, int y);
void mouseRead(int& buttons, int& x, int& y);  // all three 0 without a mouse

}  // namespace zodrin::mouse
