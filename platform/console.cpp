// The keyboard queue, delays and the speaker; the device work is the back end's.
#include "platform/console.h"

#include <deque>

#include "platform/internal.h"

namespace zodrin::con {
namespace {

struct Keyboard {
  std::deque<int> queue;  // CP866 codes; an extended key is 0 followed by its scan code
  int foreground = 7, background = 0;
};
Keyboard& kb() {
  static Keyboard k;
  return k;
}

}  // namespace

bool keyPressed() {
  if (!kb().queue.empty()) return true;
  detail::backend().idleKeyboard();
  return !kb().queue.empty();
}

int readKey() {
  while (kb().queue.empty()) detail::backend().idleKeyboard();
  int code = kb().queue.front();
  kb().queue.pop_front();
  return code;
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
void pushKey(int code) { con::kb().queue.push_back(code & 0xFF); }
void pushExtendedKey(int scan) {
  con::kb().queue.push_back(0);
  con::kb().queue.push_back(scan & 0xFF);
}
bool keyQueueEmpty() { return con::kb().queue.empty(); }
size_t keyQueueSize() { return con::kb().queue.size(); }
void clearKeys() { con::kb().queue.clear(); }
}  // namespace zodrin::detail
