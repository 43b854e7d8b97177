#include "tests/faults/fault_install.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/text/cp866.h"

extern char** environ;

namespace zodrin::faults {
namespace {

constexpr auto kRunLimit = std::chrono::seconds(60);  // no program of a test runs longer
constexpr int kTextLogFd = 3;                         // the pipe of the text log in a run

// The user the programs run as when the tests run as root.
struct User {
  uid_t uid;
  gid_t gid;
};
std::optional<User> unprivilegedUser() {
  if (::geteuid() != 0) return std::nullopt;
  if (const passwd* pw = ::getpwnam("nobody")) return User{pw->pw_uid, pw->pw_gid};
  return User{65534, 65534};
}

void giveTo(const fs::path& p) {
  if (auto user = unprivilegedUser()) (void)::lchown(p.c_str(), user->uid, user->gid);
}

void giveTreeTo(const fs::path& root) {
  if (!unprivilegedUser()) return;
  giveTo(root);
  for (const auto& e : fs::recursive_directory_iterator(root)) giveTo(e.path());
}

bool dropPrivileges() {
  const auto user = unprivilegedUser();
  if (!user) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(user->gid) == 0 && ::setuid(user->uid) == 0;
}

// Whether the programs of the source installation can be linked into a copy: when the tests
// run as root the programs run as the unprivileged user, who cannot reach a build inside a
// private folder (a clone in root's home, say). Then they are copied instead.
bool unprivilegedCanRun(const fs::path& program) {
  if (!unprivilegedUser()) return true;
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(dropPrivileges() && ::access(program.c_str(), X_OK) == 0 ? 0 : 1);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A sanitizer's options ("a=1:suppressions=/x/y.supp:b=2") with every file they name
// copied into the run's folder, so that the unprivileged user, who may not reach a clone in
// a private home, reads the copy.
std::string optionsWithCopiedFiles(const std::string& var, std::string_view options,
                                   const fs::path& root) {
  std::string out;
  size_t start = 0;
  while (start <= options.size()) {
    size_t end = options.find(':', start);
    if (end == std::string_view::npos) end = options.size();
    std::string option(options.substr(start, end - start));
    constexpr std::string_view kKey = "suppressions=";
    if (option.starts_with(kKey)) {
      const fs::path from = option.substr(kKey.size());
      const fs::path to = root / ("sanitizer-" + var + ".supp");
      std::error_code ec;
      fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
      if (!ec) {
        giveTo(to);
        option = std::string(kKey) + to.string();
      }
    }
    if (!out.empty() || start > 0) out += ':';
    out += option;
    start = end + 1;
  }
  return out;
}

// The environment of a headless run: the caller's, without a display and without Zodrin's
// own settings, then the run's. A run as the unprivileged user gets a home of its own in the
// run's folder (fontconfig's cache, the window settings) and its sanitizers' files copied.
std::vector<std::string> runEnvironment(const fs::path& root, bool textLog) {
  const bool otherUser = unprivilegedUser().has_value();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("ZODRIN_") || v.starts_with("DISPLAY=") ||
        v.starts_with("WAYLAND_DISPLAY=") || v.starts_with("SOURCE_DATE_EPOCH="))
      continue;
    if (otherUser && (v.starts_with("HOME=") || v.starts_with("XDG_CACHE_HOME=") ||
                      v.starts_with("XDG_CONFIG_HOME=") || v.starts_with("XDG_DATA_HOME=")))
      continue;
    const size_t eq = v.find('=');
    const std::string var(v.substr(0, eq));
    if (otherUser && eq != std::string_view::npos && var.ends_with("SAN_OPTIONS")) {
      env.push_back(var + "=" + optionsWithCopiedFiles(var, v.substr(eq + 1), root));
      continue;
    }
    env.emplace_back(v);
  }
  if (otherUser) {
    const fs::path home = root / "home";
    fs::create_directories(home);
    giveTo(home);
    env.push_back("HOME=" + home.string());
  }
  env.push_back("ZODRIN_HEADLESS=1");
  // The documents beside a report carry their date of writing: fixed, so that two runs of a
  // test in different seconds (a loaded machine) write the same bytes.
  env.push_back("SOURCE_DATE_EPOCH=1767225600");
  env.push_back("ZODRIN_SCRIPT=" + (root / "script.txt").string());
  env.push_back("ZODRIN_SHOTS=" + (root / "shots").string());
  // The text log goes through a pipe: no file-size limit of the run applies to it.
  if (textLog) env.push_back("ZODRIN_TEXTLOG=/dev/fd/" + std::to_string(kTextLogFd));
  return env;
}

[[noreturn]] void runChild(const fs::path& root, const fs::path& program, const Fault& fault,
                           const std::vector<std::string>& env, int errFd, int logFd,
                           bool unprivileged) {
  ::setpgid(0, 0);
  const int null = ::open("/dev/null", O_RDONLY);
  ::dup2(null, 0);
  ::dup2(errFd, 1);
  ::dup2(errFd, 2);
  ::dup2(logFd, kTextLogFd);  // inherited by the programs it starts
  // The programs open the log by its name: the pipe must be theirs.
  if (const auto user = unprivilegedUser()) (void)::fchown(kTextLogFd, user->uid, user->gid);
  if (::chdir(root.c_str()) != 0) ::_exit(120);
  ::signal(SIGXFSZ, fault.ignoreFileSizeSignal ? SIG_IGN : SIG_DFL);
  if (fault.fileSizeLimit) {
    const rlimit limit{static_cast<rlim_t>(*fault.fileSizeLimit),
                       static_cast<rlim_t>(*fault.fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(121);
  }
  if (unprivileged && !dropPrivileges()) ::_exit(122);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const std::string name = program.filename().string();
  char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
  ::execve(program.c_str(), argv, envp.data());
  ::_exit(127);
}

// Reads the pipes until every writer closed them or the time is up.
bool drain(int errFd, int logFd, std::string& err, std::string& log,
           std::chrono::steady_clock::time_point deadline) {
  pollfd p[2] = {{errFd, POLLIN, 0}, {logFd, POLLIN, 0}};
  std::string* into[2] = {&err, &log};
  char buf[4096];
  while (p[0].fd >= 0 || p[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (::poll(p, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (p[k].fd < 0 || p[k].revents == 0) continue;
      const ssize_t n = ::read(p[k].fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        p[k].fd = -1;
      else
        into[k]->append(buf, static_cast<size_t>(n));
    }
  }
  return true;
}

void addStored(const fs::path& root, const fs::path& file,
               std::map<std::string, std::string>& out) {
  out[fs::relative(file, root).generic_string()] = test::readWhole(file);
}

// The programs are linked where the user who runs them can reach the build's.
test::Programs programsOfCopies() {
  static const bool link = unprivilegedCanRun(test::builtInstallation() / "launcher");
  return link ? test::Programs::Linked : test::Programs::Copied;
}

}  // namespace

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += utf8ToCp866(l) + "\r\n";
  return out;
}

Installation::Installation(const std::string& tag)
    : base_("faults-" + tag, test::Layout::Demo, programsOfCopies()) {
  giveTreeTo(root());
}

void Installation::write(const std::string& rel, std::string_view bytes) {
  base_.write(rel, bytes);
  giveTo(root() / rel);
}

void Installation::remove(const std::string& rel) { fs::remove_all(root() / rel); }

void Installation::makeReadOnly(const std::string& rel) {
  fs::permissions(root() / rel,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

void Installation::makeWritable(const std::string& rel) {
  fs::permissions(root() / rel, fs::perms::owner_write, fs::perm_options::add);
}

bool Installation::permissionsHold() {
  static const bool hold = [] {
    if (::geteuid() != 0) return true;
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(dropPrivileges() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }();
  return hold;
}

Outcome Installation::run(const std::string& program, const std::string& script, const Fault& fault,
                          bool textLog) {
  write("script.txt", script);
  fs::create_directories(root() / "shots");
  giveTo(root() / "shots");
  const std::vector<std::string> env = runEnvironment(root(), textLog);

  int errPipe[2], logPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return {};
  if (::pipe2(logPipe, O_CLOEXEC) != 0) return {};
  const bool unprivileged = permissionsHold();  // asked before the fork: it forks itself
  const pid_t pid = ::fork();
  if (pid == 0)
    runChild(root(), root() / program, fault, env, errPipe[1], logPipe[1], unprivileged);
  ::close(errPipe[1]);
  ::close(logPipe[1]);
  Outcome out;
  std::string err;
  textLog_.clear();
  out.timedOut =
      !drain(errPipe[0], logPipe[0], err, textLog_, std::chrono::steady_clock::now() + kRunLimit);
  ::close(errPipe[0]);
  ::close(logPipe[0]);
  if (out.timedOut) ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
  out.err = err;
  return out;
}

std::vector<std::string> Installation::drawnTexts() const { return test::drawnTexts(textLog_); }

std::map<std::string, std::string> Installation::storedFiles() const {
  std::map<std::string, std::string> files;
  std::error_code ec;
  if (fs::is_regular_file(root() / "UTIL/BUF", ec)) addStored(root(), root() / "UTIL/BUF", files);
  for (const char* folder : {"UTIL/ARCHIVES", "PORTRAIT"}) {
    if (!fs::is_directory(root() / folder, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root() / folder, ec))
      if (e.is_regular_file()) addStored(root(), e.path(), files);
  }
  return files;
}

std::string changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
  std::string out;
  for (const auto& [path, bytes] : before) {
    const auto it = after.find(path);
    if (it == after.end())
      out += "removed " + path + "\n";
    else if (it->second != bytes)
      out += "changed " + path + "\n";
  }
  for (const auto& [path, bytes] : after)
    if (!before.contains(path)) out += "added " + path + "\n";
  return out;
}

}  // namespace zodrin::faults
