// Program start: the back end, the UTIL folder, the fonts; and the program's end. The window
// back end is the window library's (sdl/start.cpp), so that this layer links no SDL.
#include "platform/app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/pointer.h"

namespace zodrin {
namespace {

struct App {
  std::string name = "ZODRIN";
  std::string util;
  bool utilChosen = false;
  std::unique_ptr<detail::Backend> backend;
  bool shutDown = false;
};
// Built on first use, so the name, the folder and the back end can be asked for before
// startProgram has run.
App& app() {
  static App a;
  return a;
}

bool envIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

// Both terminate and the exit handler come here. The flag is set before the work, so a second call
// does nothing.
void shutdownOnce() {
  App& a = app();
  if (a.shutDown || !a.backend) return;
  a.shutDown = true;
  a.backend->shutdown();
  detail::endSession();
}

}  // namespace

namespace detail {

void startProgram(int argc, char** argv, std::string_view name,
                  std::unique_ptr<Backend> (*makeWindow)()) {
  App& a = app();
  a.name = std::string(name);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") == 0) ::setenv("ZODRIN_HEADLESS", "1", 1);
  pointer::setInstalled(!envIs("ZODRIN_NO_MOUSE", "1"));
  // Forgets a folder chosen by an earlier utilDir call, so ZODRIN_UTIL is read again for the
  // fonts.
  a.utilChosen = false;
  loadFonts(utilDir());
  a.backend = envIs("ZODRIN_HEADLESS", "1") ? makeHeadlessBackend() : makeWindow();
  // app() was built before this registration, so the handler runs before App is destroyed.
  std::atexit(shutdownOnce);
}

}  // namespace detail

std::string_view programName() { return app().name; }

bool headless() { return detail::backend().isHeadless(); }

// The choice is kept after the first call; an empty ZODRIN_UTIL counts as not set.
const std::string& utilDir() {
  App& a = app();
  if (!a.utilChosen) {
    const char* env = std::getenv("ZODRIN_UTIL");
    a.util = env && *env ? std::string(env) : dos::hostPath("UTIL");
    a.utilChosen = true;
  }
  return a.util;
}

namespace detail {

Backend& backend() {
  App& a = app();
  if (!a.backend) a.backend = makeHeadlessBackend();  // tests that never call platformStart
  return *a.backend;
}

// Clearing shutDown lets the new back end have its own shutdown.
void setBackend(std::unique_ptr<Backend> b) {
  app().backend = std::move(b);
  app().shutDown = false;
}

bool backendChosen() { return app().backend != nullptr; }

// Graphics closes while the back end is still running. std::exit then calls shutdownOnce again,
// which returns at once.
void terminate(int code) {
  gfx::closeGraph();
  shutdownOnce();
  std::fflush(nullptr);
  std::exit(code);
}

void startFailure(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", app().name.c_str(), message.c_str());
  terminate(1);
}

}  // namespace detail
}  // namespace zodrin
