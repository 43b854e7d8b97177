// Closing the package from any of its windows.
//
// The programs of one run share a small anonymous file whose descriptor ZODRIN_SESSION names
// ("fd:N"; made by the first program that starts a child, inherited by every child, gone with
// the last program that holds it, so a run that is killed leaves nothing in /tmp). A program
// whose window is closed writes the mark "closed" into it, so each parent learns of it when
// its child returns. From then on the
// program reads Esc whenever it waits for a key, and leaves as Esc leaves every screen; it
// starts no further program.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/app.h"
#include "platform/internal.h"

namespace zodrin::detail {
namespace {

constexpr const char* kSessionEnv = "ZODRIN_SESSION";
constexpr const char* kClosedMark = "closed";
// A program that keeps asking for keys after this many Esc has a screen that Esc does not
// leave: it is ended, so that closing the window never leaves a program running unseen.
constexpr int kEscBeforeEnding = 200;

struct Session {
  bool closing = false;
  int escGiven = 0;
};
Session& session() {
  static Session s;
  return s;
}

// The shared file's descriptor, or -1 when this run has none (or the name is stale).
int sessionFd() {
  const char* text = std::getenv(kSessionEnv);
  int fd = -1;
  if (!text || std::sscanf(text, "fd:%d", &fd) != 1 || ::fcntl(fd, F_GETFD) == -1) return -1;
  return fd;
}

}  // namespace

void requestClose() {
  Session& s = session();
  if (s.closing) return;
  s.closing = true;
  logMarker("close");
  if (const int fd = sessionFd(); fd >= 0) {
    const std::string mark = kClosedMark;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, mark.data(), mark.size(), 0);
  }
}

bool closeRequested() { return session().closing; }

int escForClosing() {
  if (++session().escGiven > kEscBeforeEnding) terminate(0);
  return 27;
}

void prepareChildSession() {
  if (sessionFd() >= 0) return;
  const int fd = ::memfd_create("zodrin-session", 0);  // inherited by the children
  if (fd < 0) return;  // then a closed child goes unnoticed, nothing worse
  ::setenv(kSessionEnv, ("fd:" + std::to_string(fd)).c_str(), 1);
}

void noteChildEnded() {
  const int fd = sessionFd();
  char mark[sizeof "closed"] = {};
  if (fd >= 0 && ::pread(fd, mark, sizeof mark - 1, 0) > 0 && std::string(mark) == kClosedMark)
    session().closing = true;
}

// The shared file goes with the last program that holds it: nothing to remove.
void endSession() {}

}  // namespace zodrin::detail

namespace zodrin {
bool packageClosing() { return detail::closeRequested(); }
}  // namespace zodrin
