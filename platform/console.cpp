// The keyboard queue, delays and the speaker; the device work is the back end's.
#include "platform/console.h"

#include <deque>

#include "platform/internal.h"

namespace zodrin::con {
namespace {

constexpr int kExtendedFlag = 0x100;

// The PC's keyboard buffer: a key is a CP866 code or an extended key (kExtendedFlag and its
// scan code), read as 0 and then the scan code.
struct Keyboard {
  std::deque<int> queue;
  int pendingScan = -1;  // the second half of an extended key already read as 0
  int foreground = 7, background = 0;
};
Keyboard& kb() {
  static Keyboard k;
  return k;
}

}  // namespace

// A program being closed finds Esc whenever its buffer is empty.
bool keyPressed() {
  if (!detail::keyQueueEmpty()) return true;
  detail::backend().idleKeyboard();
  return !detail::keyQueueEmpty() || detail::closeRequested();
}

int readKey() {
  Keyboard& k = kb();
  if (k.pendingScan >= 0) {
    const int scan = k.pendingScan;
    k.pendingScan = -1;
    return scan;
  }
  while (k.queue.empty()) {
    if (detail::closeRequested()) return detail::escForClosing();
    detail::backend().idleKeyboard();
  }
  const int key = k.queue.front();
  k.queue.pop_front();
  if (key & kExtendedFlag) {
    k.pendingScan = key & 0xFF;
    return 0;
  }
  return key;
}

void delay(int ms) {
  if (ms > 0) detail::backend().delay(ms);
}
void sound(int hz) {
  detail::logTone(hz > 0 ? hz : 0);
  if (hz > 0)
    detail::backend().sound(hz);
  else
    detail::backend().noSound();
}
void noSound() {
  detail::logTone(0);
  detail::backend().noSound();
}
std::int64_t nowMs() { return detail::backend().nowMs(); }

void setTextColours(int foreground, int background) {
  kb().foreground = foreground & 15;
  kb().background = background & 7;
  detail::logMarker("textcolours " + std::to_string(kb().foreground) + " " +
                    std::to_string(kb().background));
}
int textForeground() { return kb().foreground; }
int textBackground() { return kb().background; }

}  // namespace zodrin::con

namespace zodrin::detail {
namespace {
// A full buffer drops the key, as the PC's does. An auto-repeat is taken only into an empty
// buffer: repeats never pile up behind the program's own pace (a step of the set time takes
// 650 ms), so letting go of a held key stops it at once and the next key is served next.
bool push(int key, bool repeat) {
  auto& q = con::kb().queue;
  if (static_cast<int>(q.size()) >= kKeyBufferSize || (repeat && !keyQueueEmpty())) return false;
  q.push_back(key);
  return true;
}
}  // namespace
bool pushKey(int code, bool repeat) { return push(code & 0xFF, repeat); }
bool pushExtendedKey(int scan, bool repeat) {
  return push(con::kExtendedFlag | (scan & 0xFF), repeat);
}
bool keyQueueEmpty() { return con::kb().queue.empty() && con::kb().pendingScan < 0; }
int keyBufferRoom() { return kKeyBufferSize - static_cast<int>(con::kb().queue.size()); }
void clearKeys() {
  con::kb().queue.clear();
  con::kb().pendingScan = -1;
}
size_t keyQueueSize() { return con::kb().queue.size(); }
}  // namespace zodrin::detail
