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
#include "platform/cp866.h"
#include "platform/internal.h"
#include "shared/files/files.h"

extern char** environ;

namespace zodrin::dos {
namespace {

bool exists(const std::string& p) {
  struct stat sb;
  return ::lstat(p.c_str(), &sb) == 0;
}

// The entry of `dir` whose name matches `name` without regard to case, or `name` itself.
std::string matchEntry(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace

std::string_view errorMessage(int code) {
  switch (code) {
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "file access denied";
    case kNotEnoughMemory: return "not enough memory";
    case kDiskRead: return "disk read error";
    case kDiskWrite: return "disk write error";
    case kFileNotAssigned: return "file not assigned";
    case kFileNotOpen: return "file not open";
    case kDivisionByZero: return "division by zero";
    case kRangeCheck: return "range check error";
    case kFloatOverflow: return "floating point overflow";
    case kInvalidFloat: return "invalid floating point operation";
    default: return "error";
  }
}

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
    if (part.empty()) continue;
    std::string prefix = cur.empty() || cur.back() == '/' ? cur : cur + "/";
    if (part != "." && part != ".." && !exists(prefix + part))
      part = matchEntry(cur.empty() ? "." : cur, part);
    cur = prefix + part;
  }
  return cur;
}

// --- reading ---------------------------------------------------------------------------
int readBytes(std::string_view dosPath, std::string& bytes) {
  return files::readFile(hostPath(dosPath), bytes);
}

// Lines end at CR LF, LF or CR; a Ctrl-Z ends the text, as in DOS text files.
int readLines(std::string_view dosPath, std::vector<std::string>& lines) {
  lines.clear();
  std::string bytes;
  int err = readBytes(dosPath, bytes);
  if (err) return err;
  if (auto eof = bytes.find('\x1A'); eof != std::string::npos) bytes.resize(eof);
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return kOk;
}

std::vector<std::string> readLines(std::string_view dosPath) {
  std::vector<std::string> lines;
  readLines(dosPath, lines);
  return lines;
}

// --- TextFile ----------------------------------------------------------------------------
TextFile::~TextFile() {
  if (fd_ >= 0) ::close(fd_);
}
TextFile::TextFile(TextFile&& o) noexcept : fd_(o.fd_), error_(o.error_), dosPath_(std::move(o.dosPath_)) {
  o.fd_ = -1;
}
TextFile& TextFile::operator=(TextFile&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    error_ = o.error_;
    dosPath_ = std::move(o.dosPath_);
    o.fd_ = -1;
  }
  return *this;
}

int TextFile::rewrite(std::string_view dosPath) {
  if (fd_ >= 0) close();
  dosPath_ = dosPath;
  std::string host = hostPath(dosPath);
  fd_ = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  error_ = fd_ < 0 ? files::openErrorCode(errno, host) : kOk;
  return error_;
}

int TextFile::append(std::string_view dosPath) {
  if (fd_ >= 0) close();
  dosPath_ = dosPath;
  std::string host = hostPath(dosPath);
  fd_ = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  error_ = fd_ < 0 ? files::openErrorCode(errno, host) : kOk;
  return error_;
}

int TextFile::write(std::string_view bytes) {
  if (fd_ < 0) return error_ ? error_ : kFileNotOpen;
  if (error_) return error_;
  error_ = files::writeAll(fd_, bytes);
  return error_;
}

int TextFile::writeLine(std::string_view bytes) {
  std::string l(bytes);
  l += "\r\n";
  return write(l);
}

int TextFile::close() {
  if (fd_ < 0) return error_ ? error_ : kFileNotOpen;
  if (::close(fd_) != 0 && !error_) error_ = kDiskWrite;
  fd_ = -1;
  return error_;
}

int writeLines(std::string_view dosPath, const std::vector<std::string>& lines) {
  TextFile f;
  if (int e = f.rewrite(dosPath)) return e;
  f.write(joinLines(lines));
  return f.close();
}

int appendLines(std::string_view dosPath, const std::vector<std::string>& lines) {
  TextFile f;
  if (int e = f.append(dosPath)) return e;
  f.write(joinLines(lines));
  return f.close();
}

int replaceFile(std::string_view dosPath, std::string_view bytes) {
  return files::replaceFile(hostPath(dosPath), bytes);
}

int replaceLines(std::string_view dosPath, const std::vector<std::string>& lines) {
  return replaceFile(dosPath, joinLines(lines));
}

// --- folders ---------------------------------------------------------------------------
int mkDir(std::string_view dosPath) {
  std::string host = hostPath(dosPath);
  if (::mkdir(host.c_str(), 0755) == 0) return kOk;
  return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : kAccessDenied;
}

int chDir(std::string_view dosPath) {
  std::string host = hostPath(dosPath);
  if (::chdir(host.c_str()) == 0) return kOk;
  return errno == EACCES ? kAccessDenied : kPathNotFound;
}

bool fileExists(std::string_view dosPath) { return exists(hostPath(dosPath)); }

// --- child programs ----------------------------------------------------------------------
ExecResult exec(std::string_view programPath, std::string_view commandLine) {
  // The user closed the package: no window opens again. The caller reads the letters the
  // closed program left, as after a run.
  if (detail::closeRequested()) return {};
  std::string host = hostPath(programPath);
  struct stat sb;
  if (::stat(host.c_str(), &sb) != 0) return {files::openErrorCode(errno, host), 0};
  if (!S_ISREG(sb.st_mode) || ::access(host.c_str(), X_OK) != 0) return {kAccessDenied, 0};
  if (host.find('/') == std::string::npos) host = "./" + host;  // never a search of PATH

  std::vector<std::string> args{host};
  std::string word;
  for (char c : std::string(commandLine) + " ") {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) args.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  detail::prepareChildSession();
  detail::backend().beforeChild();
  pid_t pid;
  int rc = ::posix_spawn(&pid, host.c_str(), nullptr, nullptr, argv.data(), environ);
  ExecResult result;
  if (rc != 0) {
    result.dosError = rc == ENOENT ? kFileNotFound : rc == EACCES ? kAccessDenied : kNotEnoughMemory;
  } else {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  detail::noteChildEnded();
  detail::backend().afterChild();
  return result;
}

// --- the end -------------------------------------------------------------------------------
void runtimeError(int code, std::string_view dosPath) {
  std::string where;
  if (!dosPath.empty()) {
    for (char c : dosPath) where += c == '\\' ? '/' : c;
    where = cp866ToUtf8(where) + ": ";
  }
  gfx::closeGraph();
  std::fprintf(stderr, "%s: run-time error %d: %s%s\n", std::string(programName()).c_str(), code,
               where.c_str(), std::string(errorMessage(code)).c_str());
  detail::terminate(code);
}

void exitProgram(int code) { detail::terminate(code); }

}  // namespace zodrin::dos
