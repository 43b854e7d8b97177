// zodrin: the start of the package. The launcher ends after most of what the user does (a
// module chosen, a chain finished); this program starts it again until the launcher has
// written "W" into UTIL/BUF, the sign that the user closed the package.
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "store/records/records.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "zodrin: %s\n", message.c_str());
  return code;
}

// Several starts of the launcher in one headless run take successive script sections; the
// platform counts the starts in an anonymous file named by the environment (its descriptor,
// inherited by every program started from here), made here once for all. Being anonymous, it
// goes with the last process that holds it, even when the run is killed.
void shareScriptState() {
  const char* headless = std::getenv("ZODRIN_HEADLESS");
  const char* state = std::getenv("ZODRIN_SCRIPT_STATE");
  if (!headless || std::strcmp(headless, "1") != 0 || (state && *state)) return;
  const int fd = ::memfd_create("zodrin-script-state", 0);
  if (fd >= 0) ::setenv("ZODRIN_SCRIPT_STATE", ("fd:" + std::to_string(fd)).c_str(), 1);
}

struct Run {
  int spawnError = 0;
  int exitCode = 0;
  int signal = 0;
};

Run runLauncher(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Run run;
  pid_t pid = 0;
  run.spawnError = ::posix_spawn(&pid, "./launcher", nullptr, nullptr, argv.data(), environ);
  if (run.spawnError != 0) return run;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status))
    run.signal = WTERMSIG(status);
  else
    run.exitCode = WEXITSTATUS(status);
  return run;
}

// The first byte of UTIL/BUF, or 0 when it cannot be read (a FIFO or a huge file included).
char statusLetter() {
  std::string bytes;
  if (zodrin::files::readFile("UTIL/BUF", bytes) != zodrin::DosCode::Ok || bytes.empty()) return 0;
  return bytes[0];
}

int runPackage(int argc, char** argv) {
  std::error_code ec;
  const fs::path home = fs::canonical("/proc/self/exe", ec).parent_path();
  if (ec || ::chdir(home.c_str()) != 0)
    return fail("cannot enter the installation folder " + home.string(), 1);
  std::vector<std::string> args{"./launcher"};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  for (;;) {
    const Run run = runLauncher(args);
    if (run.spawnError != 0)
      return fail(
          "cannot start " + (home / "launcher").string() + ": " + std::strerror(run.spawnError), 1);
    if (run.signal != 0)
      return fail("the launcher was stopped by signal " + std::to_string(run.signal),
                  128 + run.signal);
    if (run.exitCode != 0)
      return fail("the launcher ended with run-time error " + std::to_string(run.exitCode),
                  run.exitCode);
    const char letter = statusLetter();
    if (letter == 0) return fail("cannot read " + (home / "UTIL" / "BUF").string(), 2);
    if (letter == statusLetter(zodrin::Status::Close)) return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  shareScriptState();
  return runPackage(argc, argv);
}
