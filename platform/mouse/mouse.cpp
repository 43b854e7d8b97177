// The mouse unit: every operation asks for the driver first and issues as few driver
// calls as the cursor state needs.
#include "platform/mouse/mouse.h"

namespace zodrin::mouse {
namespace {

constexpr std::uint16_t kShow = 1, kHide = 2, kRead = 3, kSetPosition = 4;

void call(std::uint16_t service) {
  MouseState& s = mouseState();
  s.regs.ax = service;
  pointer::interrupt33(s.regs);
}

}  // namespace

MouseState& mouseState() {
  static MouseState s;
  return s;
}

void resetMouseUnit() { mouseState() = MouseState{}; }

// Without a stored answer: a nil interrupt vector means no driver; otherwise a read with BX
// preset to FFFFh must change BX (a driver always returns its button bits there).
bool mouseAvailable() {
  MouseState& s = mouseState();
  if (s.mouseChecked != 0) return s.mouseAvailable != 0;
  bool present = false;
  if (!pointer::vectorIsNil()) {
    s.regs.bx = 0xFFFF;
    call(kRead);
    present = s.regs.bx != 0xFFFF;
  }
  s.mouseAvailable = present ? 1 : 0;
  return present;
}

void mouseSetPosition(int x, int y) {
  if (!mouseAvailable()) return;
  MouseState& s = mouseState();
  s.regs.cx = static_cast<std::uint16_t>(x);
  s.regs.dx = static_cast<std::uint16_t>(y);
  call(kSetPosition);
}

// The driver's position is unsigned, the bounds are signed 16-bit values, compared in 32 bits.
bool mouseInRect(const Rect& r) {
  if (!mouseAvailable()) return false;
  call(kRead);
  const MouseState& s = mouseState();
  const std::int32_t x = s.regs.cx, y = s.regs.dx;
  auto bound = [](int v) { return static_cast<std::int32_t>(static_cast<std::int16_t>(v)); };
  return bound(r.x1) <= x && x <= bound(r.x2) && bound(r.y1) <= y && y <= bound(r.y2);
}

void mouseRead(int& buttons, int& x, int& y) {
  buttons = x = y = 0;
  if (!mouseAvailable()) return;
  call(kRead);
  const MouseState& s = mouseState();
  buttons = s.regs.bx;
  x = s.regs.cx;
  y = s.regs.dx;
}

bool mouseButtonDown() {
  if (!mouseAvailable()) return false;
  call(kRead);
  return mouseState().regs.bx != 0;
}

void mouseShow() {
  if (!mouseAvailable()) return;
  MouseState& s = mouseState();
  if (s.cursorShown != 0) return;
  call(kShow);
  s.cursorShown = 1;
}

void mouseHide() {
  if (!mouseAvailable()) return;
  MouseState& s = mouseState();
  if (s.cursorShown != 1) return;
  call(kHide);
  s.cursorShown = 0;
}

}  // namespace zodrin::mouse
