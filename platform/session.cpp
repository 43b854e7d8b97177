// Closing the package from any of its windows.
//
// The programs of one run share a folder named by ZODRIN_SESSION (made by the first program
// that starts a child, or by the package start). A program whose window is closed writes the
// mark "closed" there, so each parent learns of it when its child returns. From then on the
// program reads Esc whenever it waits for a key, and leaves as Esc leaves every screen; it
// starts no further program.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
  std::string ownedFolder;  // made by this program, removed when it ends
};
Session& session() {
  static Session s;
  return s;
}

std::string markPath() {
  const char* dir = std::getenv(kSessionEnv);
  return dir && *dir ? std::string(dir) + "/" + kClosedMark : std::string();
}

}  // namespace

void requestClose() {
  Session& s = session();
  if (s.closing) return;
  s.closing = true;
  logMarker("close");
  if (const std::string mark = markPath(); !mark.empty())
    if (std::FILE* f = std::fopen(mark.c_str(), "w")) std::fclose(f);
}

bool closeRequested() { return session().closing; }

int escForClosing() {
  if (++session().escGiven > kEscBeforeEnding) terminate(0);
  return 27;
}

void prepareChildSession() {
  const char* dir = std::getenv(kSessionEnv);
  if (dir && *dir) return;
  char folder[] = "/tmp/zodrin-session-XXXXXX";
  if (!::mkdtemp(folder)) return;  // then a closed child goes unnoticed, nothing worse
  session().ownedFolder = folder;
  ::setenv(kSessionEnv, folder, 1);
}

void noteChildEnded() {
  struct stat sb;
  const std::string mark = markPath();
  if (!mark.empty() && ::stat(mark.c_str(), &sb) == 0) session().closing = true;
}

void endSession() {
  Session& s = session();
  if (s.ownedFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(s.ownedFolder, ec);
  s.ownedFolder.clear();
}

}  // namespace zodrin::detail

namespace zodrin {
bool packageClosing() { return detail::closeRequested(); }
}  // namespace zodrin
