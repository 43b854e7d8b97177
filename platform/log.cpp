// The logs that tests read: every text drawn (ZODRIN_TEXTLOG) and every tone (ZODRIN_TONELOG).
// Lines are appended with O_APPEND, so a parent and its child can share one file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/app.h"
#include "platform/console.h"
#include "platform/internal.h"

namespace zodrin::detail {
namespace {

struct Log {
  int fd = -1;
  bool tried = false;
};

void appendTo(Log& log, const char* env, const std::string& line) {
  if (!log.tried) {
    log.tried = true;
    const char* path = std::getenv(env);
    if (path && *path) log.fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  if (log.fd < 0) return;
  std::string l = line + "\n";
  if (::write(log.fd, l.data(), l.size()) < 0) {
    ::close(log.fd);
    log.fd = -1;
  }
}

Log& textLog() {
  static Log l;
  return l;
}
Log& toneLog() {
  static Log l;
  return l;
}

}  // namespace

bool textLogEnabled() {
  const char* p = std::getenv("ZODRIN_TEXTLOG");
  return p && *p;
}

void appendTextLog(const std::string& line) { appendTo(textLog(), "ZODRIN_TEXTLOG", line); }

void logMarker(std::string_view what) {
  if (textLogEnabled()) appendTextLog(std::string(programName()) + "\t#" + std::string(what));
}

// program, virtual time in ms, "sound" and the frequency, or "nosound".
void logTone(int hz) {
  const char* p = std::getenv("ZODRIN_TONELOG");
  if (!p || !*p) return;
  std::string line = std::string(programName()) + "\t" + std::to_string(con::nowMs()) + "\t" +
                     (hz > 0 ? "sound\t" + std::to_string(hz) : std::string("nosound"));
  appendTo(toneLog(), "ZODRIN_TONELOG", line);
}

}  // namespace zodrin::detail
