// The headless back end: an in-memory screen driven by a script, on a virtual clock.
//
// The clock moves only when the program waits: a delay adds its length, an idle keyboard
// poll adds kIdleTickMs. Script lines run at idle keyboard polls: keys go into the keyboard
// buffer as it has room (the script types ahead, but never past the buffer's 15 keys, so no
// key of the script is lost), but a pointer change or a shot waits until the program has
// read every queued key, and each pointer change is held until the next idle poll, so the
// program's loop sees it at least once. A click is a press and a release in one batch, as a
// quick click arrives from the desktop: the driver's latch makes it seen. A held key repeats
// as a keyboard does (kRepeatDelayMs, then every kRepeatEveryMs), on the virtual clock.
// A loop that polls only the pointer counts as idle every kPointerPollsPerIdle reads. When
// the script is used up and the program keeps polling without reading what is queued (a key
// waiting while the program waits for a release that no line will bring), it ends with
// code 3 instead of hanging.
//
// The starts of each program in one run are counted in an anonymous file that the first
// program makes and its children inherit (its descriptor in ZODRIN_SCRIPT_STATE as "fd:N"),
// so a run that is killed leaves nothing behind in /tmp.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/app.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/script.h"
#include "platform/internal.h"
#include "platform/pointer.h"

namespace zodrin::detail {
namespace {

constexpr int kIdleTickMs = 5;
constexpr int kRepeatDelayMs = 500, kRepeatEveryMs = 33;
constexpr int kPointerPollsPerIdle = 64;
constexpr int kStarvedPolls = 200;  // idle polls after the script ended: 1 s of virtual time
constexpr int kScriptUsedUpExit = 3;
constexpr const char* kStateEnv = "ZODRIN_SCRIPT_STATE";

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() { loadScript(); }

  bool isHeadless() const override { return true; }
  void openGraphics() override {}
  void closeGraphics() override {}

  void idleKeyboard() override {
    pointerPolls_ = 0;
    step();
  }

  void pollPointer() override {
    if (++pointerPolls_ >= kPointerPollsPerIdle) {
      pointerPolls_ = 0;
      step();
    }
  }

  // The window takes its events during a delay: a press reported before it is let go.
  void delay(int ms) override {
    now_ += ms;
    pointer::beginEventBatch();
  }
  std::int64_t nowMs() override { return now_; }
  void sound(int) override {}
  void noSound() override {}
  void cursorVisible(bool) override {}
  void warpPointer(int, int) override {}
  void beforeChild() override {}
  void afterChild() override {}

  void shutdown() override {}

 private:
  void step() {
    now_ += kIdleTickMs;
    const size_t before = next_;
    pointer::beginEventBatch();
    repeatHeldKey();
    runScript();
    // Progress: a script line ran, or the program read some of the queued keys.
    const size_t queued = keyQueueSize();
    const bool progressed = next_ != before || queued < queuedAtLastStep_;
    queuedAtLastStep_ = queued;
    if (next_ < actions_.size() || held_ || progressed) {
      starved_ = 0;
      return;
    }
    if (++starved_ > kStarvedPolls) {
      std::fprintf(stderr, "%s: script used up while waiting for input (%s)\n",
                   std::string(programName()).c_str(), scriptName_.c_str());
      terminate(kScriptUsedUpExit);
    }
  }

  // The repeats that fell due while the program was busy arrive together, as they would
  // have while it was not reading the keyboard.
  void repeatHeldKey() {
    if (!held_) return;
    for (; nextRepeat_ <= now_ && nextRepeat_ < heldUntil_; nextRepeat_ += kRepeatEveryMs)
      pressHeld(true);
    if (now_ >= heldUntil_) held_ = false;
  }

  void pressHeld(bool repeat) {
    if (heldExtended_)
      pushExtendedKey(heldCode_, repeat);
    else
      pushKey(heldCode_, repeat);
  }

  void runScript() {
    while (next_ < actions_.size() && now_ >= readyAt_) {
      const script::Action& a = actions_[next_];
      switch (a.kind) {
        case script::Action::Key:
          if (a.codes.empty()) {
            if (keyBufferRoom() == 0) return;
            pushKey(a.a);
            break;
          }
          while (typed_ < a.codes.size() && keyBufferRoom() > 0) pushKey(a.codes[typed_++]);
          if (typed_ < a.codes.size()) return;
          typed_ = 0;
          break;
        case script::Action::ExtendedKey:
          if (keyBufferRoom() == 0) return;
          pushExtendedKey(a.a);
          break;
        case script::Action::Hold:
          if (keyBufferRoom() == 0) return;
          held_ = true;
          heldExtended_ = a.extended;
          heldCode_ = a.a;
          heldUntil_ = now_ + a.b;
          nextRepeat_ = now_ + kRepeatDelayMs;
          readyAt_ = heldUntil_;
          pressHeld(false);
          break;
        case script::Action::Close:
          requestClose();
          break;
        case script::Action::Wait:
          readyAt_ = now_ + a.a;
          break;
        case script::Action::Shot:
          if (!keyQueueEmpty()) return;
          shot(a.name);
          break;
        default:  // pointer changes
          if (!keyQueueEmpty()) return;
          pointerChange(a);
          ++next_;
          // Held until the next idle poll; after a click, one poll more, in which the button
          // reads up again (the latched press is let go when that poll begins).
          readyAt_ = now_ + (a.kind == script::Action::Click ? kIdleTickMs + 1 : 1);
          return;
      }
      ++next_;
    }
  }

  void pointerChange(const script::Action& a) {
    if (a.a >= 0) pointer::feedPosition(a.a, a.b);
    switch (a.kind) {
      case script::Action::Press:
        pointer::feedButtons(pointer::buttons() | 1);
        break;
      case script::Action::Release:
        pointer::feedButtons(0);
        break;
      case script::Action::Click:
        pointer::feedButtons(pointer::buttons() | 1);
        pointer::feedButtons(pointer::buttons() & ~1);
        break;
      default:
        break;
    }
  }

  void shot(const std::string& name) {
    const char* dir = std::getenv("ZODRIN_SHOTS");
    std::string folder = dir && *dir ? dir : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string file = folder + "/" + name;
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
    if (!gfx::writePng(file)) startFailure("cannot write the screenshot " + file);
    logMarker("shot " + name);
  }

  void loadScript() {
    const char* path = std::getenv("ZODRIN_SCRIPT");
    if (!path || !*path) return;
    scriptName_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) startFailure(std::string("cannot read the script ") + path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<script::Section> sections;
    try {
      sections = script::parseScript(ss.str(), path);
    } catch (const std::exception& e) {
      startFailure(std::string("malformed script line ") + e.what());
    }
    const std::string me = upper(programName());
    if (claimStart() && !sections[0].actions.empty()) {
      actions_ = sections[0].actions;
      return;
    }
    const int start = countStart(me);
    int seen = 0;
    for (size_t i = 1; i < sections.size(); ++i) {
      if (sections[i].program != me) continue;
      if (seen++ == start) {
        actions_ = sections[i].actions;
        return;
      }
    }
  }

  // The first program of a run makes the shared count; children find it in the environment.
  bool claimStart() {
    const char* state = std::getenv(kStateEnv);
    if (state && std::sscanf(state, "fd:%d", &stateFd_) == 1 && ::fcntl(stateFd_, F_GETFD) != -1)
      return false;
    stateFd_ = ::memfd_create("zodrin-script-state", 0);  // inherited by children
    if (stateFd_ < 0) startFailure("cannot make the script's shared state");
    ::setenv(kStateEnv, ("fd:" + std::to_string(stateFd_)).c_str(), 1);
    return true;
  }

  // How many earlier starts of this program used a section; counts this one. The count file
  // holds one "NAME count" line a program.
  int countStart(const std::string& me) {
    std::string text(64 * 1024, '\0');
    const ssize_t n = ::pread(stateFd_, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    std::istringstream in(text);
    std::ostringstream out;
    std::string name;
    int count = 0, mine = 0;
    while (in >> name >> count) {
      if (name == me)
        mine = count;
      else
        out << name << ' ' << count << '\n';
    }
    out << me << ' ' << mine + 1 << '\n';
    // A count that cannot be written (a run under a file-size limit, as in the fault tests)
    // leaves the later starts on their first section; this start goes on.
    const std::string next = out.str();
    if (::ftruncate(stateFd_, 0) == 0) {
      [[maybe_unused]] const ssize_t written = ::pwrite(stateFd_, next.data(), next.size(), 0);
    }
    return mine;
  }

  std::vector<script::Action> actions_;
  size_t next_ = 0, typed_ = 0;
  std::int64_t now_ = 0, readyAt_ = 0;
  bool held_ = false, heldExtended_ = false;  // a key held down (script "hold")
  int heldCode_ = 0;
  std::int64_t heldUntil_ = 0, nextRepeat_ = 0;
  int pointerPolls_ = 0, starved_ = 0;
  std::string scriptName_ = "no script";
  size_t queuedAtLastStep_ = 0;
  int stateFd_ = -1;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace zodrin::detail
