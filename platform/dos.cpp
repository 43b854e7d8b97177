// DOS services on the host: paths, CP866 text files, folders, child programs, the end.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/app.h"
#include "platform/text/cp866.h"
#include "platform/internal.h"

// Handed to posix_spawn, so variables set in this program, such as ZODRIN_HEADLESS, reach the
// child.
extern char** environ;

namespace zodrin::dos {
namespace {

using enum DosCode;

// lstat looks at the entry itself, so a folder or a link whose target is gone counts as existing
// too.
bool exists(const std::string& p) {
  struct stat sb;
  return ::lstat(p.c_str(), &sb) == 0;
}

// The entry of `dir` whose name matches `name` without regard to case, or `name` itself.
std::string matchEntry(const std::string& dir, const std::string& name) {
  // A folder that cannot be opened leaves the name as given, and the caller's own open then
  // reports the error.
  DIR* d = ::opendir(dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = ::readdir(d)) {
    // When several entries differ only in case, the first one readdir delivers wins.
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

// The last line gets its CR LF as well; no lines at all give an empty text.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

std::string_view errorMessage(DosCode code) {
  switch (code) {
    case FileNotFound:
      return "file not found";
    case PathNotFound:
      return "path not found";
    case TooManyOpenFiles:
      return "too many open files";
    case AccessDenied:
      return "file access denied";
    case NotEnoughMemory:
      return "not enough memory";
    case DiskRead:
      return "disk read error";
    case DiskWrite:
      return "disk write error";
    case FileNotAssigned:
      return "file not assigned";
    case FileNotOpen:
      return "file not open";
    case DivisionByZero:
      return "division by zero";
    case RangeCheck:
      return "range check error";
    case FloatOverflow:
      return "floating point overflow";
    case InvalidFloat:
      return "invalid floating point operation";
    default:
      return "error";
  }
}

// Turns a DOS path into the host's spelling. An exact match is taken as it stands; otherwise the
// path is rebuilt part by part, each looked up in the folder resolved so far. With folders UTIL
// and UTIL/FONTS on disk, "util\fonts" goes from "UTIL" to "UTIL/FONTS". A part that matches
// nothing is kept as written, so a file yet to be created gets the name asked for.
std::string hostPath(std::string_view dosPath) {
  std::string p;
  for (char c : dosPath) p += c == '\\' ? '/' : c;
  p = cp866ToUtf8(p);  // Cyrillic names become UTF-8 names on the host
  if (p.empty() || exists(p)) return p;
  // Resolve each part without regard to case, as DOS would.
  std::string cur = p[0] == '/' ? "/" : "";
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    i = j + 1;
    // Skips the empty part before a leading slash and those between doubled slashes.
    if (part.empty()) continue;
    // An empty cur adds no "./", so a relative path stays relative in the same form; only the
    // folder lookup below needs "." in its place.
    std::string prefix = cur.empty() || cur.back() == '/' ? cur : cur + "/";
    if (part != "." && part != ".." && !exists(prefix + part))
      part = matchEntry(cur.empty() ? "." : cur, part);
    cur = prefix + part;
  }
  return cur;
}

// --- reading ---------------------------------------------------------------------------
DosCode readBytes(std::string_view dosPath, std::string& bytes) {
  return files::readFile(hostPath(dosPath), bytes);
}

// Lines end at CR LF, LF or CR; a Ctrl-Z ends the text, as in DOS text files.
DosCode readLines(std::string_view dosPath, std::vector<std::string>& lines) {
  // Cleared before reading, so after an error the caller holds no lines from an earlier file.
  lines.clear();
  std::string bytes;
  if (const DosCode err = readBytes(dosPath, bytes); err != Ok) return err;
  // The text is cut at the Ctrl-Z before it is split, so nothing behind it can become a line.
  if (auto eof = bytes.find('\x1A'); eof != std::string::npos) bytes.resize(eof);
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      // CR LF is one line end: without skipping the LF, each such end would add an empty line.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  // Keeps a last line that has no line end. "a", CR LF, CR LF, "b" gives three lines, the middle
  // one empty; a line end at the very end adds none.
  if (!cur.empty()) lines.push_back(cur);
  return Ok;
}

// Drops the error code, so an unreadable file looks the same as an empty one. Use the other
// overload where the difference matters.
std::vector<std::string> readLines(std::string_view dosPath) {
  std::vector<std::string> lines;
  readLines(dosPath, lines);
  return lines;
}

// --- TextFile ----------------------------------------------------------------------------
TextFile::~TextFile() {
  // An error from this close is lost; a caller that needs to know whether the data was written
  // calls close() itself.
  if (fd_ >= 0) ::close(fd_);
}
TextFile::TextFile(TextFile&& o) noexcept
    : fd_(o.fd_), error_(o.error_), dosPath_(std::move(o.dosPath_)) {
  // The descriptor has one owner; left in the source, it would be closed a second time by its
  // destructor.
  o.fd_ = -1;
}
TextFile& TextFile::operator=(TextFile&& o) noexcept {
  // Without this test, moving a file onto itself would close its own descriptor.
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    error_ = o.error_;
    dosPath_ = std::move(o.dosPath_);
    o.fd_ = -1;
  }
  return *this;
}

// Creates the file or empties an existing one. A file still open in this object is closed first,
// and its result is replaced by that of the new open. O_CLOEXEC keeps the descriptor out of child
// programs.
DosCode TextFile::rewrite(std::string_view dosPath) {
  if (fd_ >= 0) close();
  dosPath_ = dosPath;
  std::string host = hostPath(dosPath);
  fd_ = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  error_ = fd_ < 0 ? files::openErrorCode(errno, host) : Ok;
  return error_;
}

DosCode TextFile::append(std::string_view dosPath) {
  if (fd_ >= 0) close();
  dosPath_ = dosPath;
  std::string host = hostPath(dosPath);
  // There is no O_CREAT, so appending to a missing file is an error rather than a new file.
  fd_ = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  error_ = fd_ < 0 ? files::openErrorCode(errno, host) : Ok;
  return error_;
}

// The first error sticks: later writes do nothing and return it again. After a failed open the
// caller gets that open's code, and FileNotOpen only if no error was recorded.
DosCode TextFile::write(std::string_view bytes) {
  if (fd_ < 0) return error_ != Ok ? error_ : FileNotOpen;
  if (error_ != Ok) return error_;
  error_ = files::writeAll(fd_, bytes);
  return error_;
}

DosCode TextFile::writeLine(std::string_view bytes) {
  std::string l(bytes);
  l += "\r\n";
  return write(l);
}

DosCode TextFile::close() {
  if (fd_ < 0) return error_ != Ok ? error_ : FileNotOpen;
  // A failed close counts as a write error, unless an earlier error is already recorded. The
  // descriptor is given up either way and never closed twice.
  if (::close(fd_) != 0 && error_ == Ok) error_ = DiskWrite;
  fd_ = -1;
  return error_;
}

DosCode writeLines(std::string_view dosPath, const std::vector<std::string>& lines) {
  TextFile f;
  if (const DosCode e = f.rewrite(dosPath); e != Ok) return e;
  // The result can be ignored here, since the object keeps the error and close() returns it.
  f.write(joinLines(lines));
  return f.close();
}

DosCode appendLines(std::string_view dosPath, const std::vector<std::string>& lines) {
  TextFile f;
  if (const DosCode e = f.append(dosPath); e != Ok) return e;
  f.write(joinLines(lines));
  return f.close();
}

DosCode replaceFile(std::string_view dosPath, std::string_view bytes, std::string* failedPath) {
  std::string failedHost;
  const DosCode code = files::replaceFile(hostPath(dosPath), bytes, &failedHost);
  // Set on success too, whenever the caller passed a pointer.
  if (failedPath) *failedPath = faultPath(dosPath, failedHost);
  return code;
}

// Names the failed file in the caller's DOS spelling: the target's path, with the suffix added
// when the temporary was at fault.
std::string faultPath(std::string_view dosPath, std::string_view failedHostPath) {
  std::string path(dosPath);
  if (files::isTemporaryPath(failedHostPath)) path += files::kTemporarySuffix;
  return path;
}

DosCode replaceLines(std::string_view dosPath, const std::vector<std::string>& lines) {
  return replaceFile(dosPath, joinLines(lines));
}

// --- folders ---------------------------------------------------------------------------
DosCode mkDir(std::string_view dosPath) {
  std::string host = hostPath(dosPath);
  if (::mkdir(host.c_str(), 0755) == 0) return Ok;
  // PathNotFound means that a parent folder is missing or is not a folder. Other failures, a
  // folder that already exists among them, give AccessDenied.
  return errno == ENOENT || errno == ENOTDIR ? PathNotFound : AccessDenied;
}

DosCode chDir(std::string_view dosPath) {
  std::string host = hostPath(dosPath);
  if (::chdir(host.c_str()) == 0) return Ok;
  return errno == EACCES ? AccessDenied : PathNotFound;
}

bool fileExists(std::string_view dosPath) { return exists(hostPath(dosPath)); }

// --- child programs ----------------------------------------------------------------------
ExecResult exec(std::string_view programPath, std::string_view commandLine) {
  // The user closed the package: no window opens again. The caller reads the letters the
  // closed program left, as after a run.
  if (detail::closeRequested()) return {};
  std::string host = hostPath(programPath);
  struct stat sb;
  // Checked before the session and the back end are prepared, so a missing or non-executable
  // program returns with nothing to undo.
  if (::stat(host.c_str(), &sb) != 0) return {files::openErrorCode(errno, host), 0};
  if (!S_ISREG(sb.st_mode) || ::access(host.c_str(), X_OK) != 0) return {AccessDenied, 0};
  if (host.find('/') == std::string::npos) host = "./" + host;  // never a search of PATH

  std::vector<std::string> args{host};
  std::string word;
  // The added space ends the last word. Runs of blanks give no empty arguments, and quotes have no
  // special meaning, so an argument cannot contain a space.
  for (char c : std::string(commandLine) + " ") {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) args.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until the spawn. The
  // list ends with a null pointer, as posix_spawn expects.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Buffered output goes out first, so it appears ahead of what the child prints.
  std::fflush(nullptr);
  detail::prepareChildSession();
  detail::backend().beforeChild();
  pid_t pid;
  int rc = ::posix_spawn(&pid, host.c_str(), nullptr, nullptr, argv.data(), environ);
  ExecResult result;
  if (rc != 0) {
    // posix_spawn returns its error number directly, so rc is examined and not errno.
    result.dosError = rc == ENOENT ? FileNotFound : rc == EACCES ? AccessDenied : NotEnoughMemory;
  } else {
    int status = 0;
    // A signal can interrupt the wait; it is repeated until the child has really ended.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit code of its own and gets 128 plus the signal number:
    // signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // These two calls also run after a failed spawn, because the preparations before it were already
  // made.
  detail::noteChildEnded();
  detail::backend().afterChild();
  return result;
}

// --- the end -------------------------------------------------------------------------------
void runtimeError(DosCode code, std::string_view dosPath) {
  std::string where;
  if (!dosPath.empty()) {
    for (char c : dosPath) where += c == '\\' ? '/' : c;
    where = cp866ToUtf8(where) + ": ";
  }
  // Graphics is closed before the message is printed; terminate closes it again on the way out.
  gfx::closeGraph();
  // A leftover temporary that could not be cleared is named as such, not by its DOS code.
  const std::string what = files::isTemporaryPath(dosPath) ? std::string("cannot be replaced")
                                                           : std::string(errorMessage(code));
  std::fprintf(stderr, "%s: run-time error %d: %s%s\n", std::string(programName()).c_str(),
               codeNumber(code), where.c_str(), what.c_str());
  // The process exits with the same number the message shows.
  detail::terminate(codeNumber(code));
}

void exitProgram(int code) { detail::terminate(code); }

}  // namespace zodrin::dos
