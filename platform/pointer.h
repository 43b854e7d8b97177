// The pointer driver: the service that the mouse unit (platform/mouse) wraps, called like the
// PC's interrupt 33h with a block of 16-bit registers.
//
//   AX = 0  reset: AX := FFFFh, BX := 2 (buttons) when installed
//   AX = 1  show the cursor: the show counter goes up by one; the cursor shows while it is > 0
//   AX = 2  hide the cursor: the show counter goes down by one
//   AX = 3  read: BX := button bits (1 left, 2 right, 4 middle), CX := x, DX := y
//   AX = 4  set position: CX = x, DX = y (clamped to the screen)
// Other services leave the registers as they are.
//
// The driver is installed unless the environment has ZODRIN_NO_MOUSE=1; without it the
// interrupt vector is nil and a call does nothing. A read (AX = 3) is a poll: the window
// pumps its events, the headless screen advances its script (see headless/script.h).
#pragma once

#include <cstdint>

namespace zodrin::pointer {

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// True when the interrupt vector 33h is nil (segment and offset both 0): no driver.
bool vectorIsNil();
void interrupt33(Registers& r);

// The driver's inside, for tests and the back ends.
int showCounter();
long serviceCalls(int service);  // how many calls of that service since the start
void setInstalled(bool installed);
void resetDriver();               // counter 0, position (0, 0), no buttons, call counts 0
void feedPosition(int x, int y);  // the back ends report the host pointer
// The buttons as they are now. A press stays latched (reads report it down) until a read has
// reported it and the next batch of events begins, so a press and a release that arrive in
// one batch, before the program polls, are still seen once.
void feedButtons(int bits);
// The back ends call this before they feed the events of one poll; so does every feed.
void beginEventBatch();
int x();
int y();
int buttons();  // as they are now, without the latched presses

}  // namespace zodrin::pointer
