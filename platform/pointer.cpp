// The pointer driver: its registers, show counter and position.
#include "platform/pointer.h"

#include <algorithm>
#include <array>

#include "platform/graphics.h"
#include "platform/internal.h"

namespace zodrin::pointer {
namespace {

struct Driver {
  bool installed = true;
  int counter = 0;
  int x = 0, y = 0, buttons = 0;
  // Presses that a read has not reported yet, and latched presses a read has reported.
  int latched = 0, reported = 0;
  std::array<long, 8> calls{};
};
Driver& drv() {
  static Driver d;
  return d;
}

}  // namespace

bool vectorIsNil() { return !drv().installed; }

void interrupt33(Registers& r) {
  Driver& d = drv();
  if (!d.installed) return;
  if (r.ax < d.calls.size()) ++d.calls[r.ax];
  switch (r.ax) {
    case 0:
      r.ax = 0xFFFF;
      r.bx = 2;
      break;
    case 1:
      if (++d.counter == 1) detail::backend().cursorVisible(true);
      break;
    case 2:
      if (d.counter-- == 1) detail::backend().cursorVisible(false);
      break;
    case 3:
      detail::backend().pollPointer();
      r.bx = static_cast<std::uint16_t>(d.buttons | d.latched);
      d.reported |= d.latched;
      r.cx = static_cast<std::uint16_t>(d.x);
      r.dx = static_cast<std::uint16_t>(d.y);
      break;
    case 4:
      d.x = std::clamp<int>(static_cast<std::int16_t>(r.cx), 0, gfx::kMaxX);
      d.y = std::clamp<int>(static_cast<std::int16_t>(r.dx), 0, gfx::kMaxY);
      detail::backend().warpPointer(d.x, d.y);
      break;
    default:
      break;
  }
}

int showCounter() { return drv().counter; }
long serviceCalls(int service) { return service >= 0 && service < 8 ? drv().calls[service] : 0; }
void setInstalled(bool installed) { drv().installed = installed; }
void resetDriver() {
  bool installed = drv().installed;
  drv() = Driver{};
  drv().installed = installed;
}
void feedPosition(int x, int y) {
  drv().x = std::clamp(x, 0, gfx::kMaxX);
  drv().y = std::clamp(y, 0, gfx::kMaxY);
}
// A press is kept until a read has reported it, as a PC's driver counts the presses between
// polls: a quick click (press and release in one batch of events) is then seen once.
void feedButtons(int bits) {
  Driver& d = drv();
  beginEventBatch();
  bits &= 7;
  d.latched |= bits & ~d.buttons;
  d.buttons = bits;
}
void beginEventBatch() {
  Driver& d = drv();
  d.latched &= ~d.reported;
  d.reported = 0;
}
int x() { return drv().x; }
int y() { return drv().y; }
int buttons() { return drv().buttons; }

}  // namespace zodrin::pointer
