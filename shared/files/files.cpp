#include "shared/files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zodrin::files {
namespace {

constexpr int kOk = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kReadFault = 100;
constexpr int kWriteFault = 101;

// A failed open of the temporary: it lies in the target's folder, so a missing name on the
// way is a missing folder.
int openCode(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
    case ENXIO: return kAccessDenied;
    default: return kWriteFault;
  }
}

int renameCode(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case ENOTEMPTY:
    case EEXIST: return kAccessDenied;
    default: return kWriteFault;
  }
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens the temporary, empty, and holds its lock until the descriptor is closed: a second
// replacement of the same target waits for the first, and one whose temporary was renamed
// away meanwhile starts again on a fresh one. A symbolic link or anything but a plain file
// at the temporary's name is refused.
int openTemporary(const std::string& path, int& fd) {
  for (;;) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return openCode(errno);
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return kAccessDenied;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (::lstat(path.c_str(), &named) == 0 && sameFile(held, named)) break;
    ::close(fd);
  }
  if (::ftruncate(fd, 0) == 0) return kOk;
  ::unlink(path.c_str());
  ::close(fd);
  return kWriteFault;
}

}  // namespace

int openErrorCode(int err, const std::string& path) {
  switch (err) {
    case ENOENT: {
      const auto slash = path.find_last_of('/');
      if (slash == std::string::npos || slash == 0) return kFileNotFound;
      struct stat sb {};
      const std::string parent = path.substr(0, slash);
      return ::stat(parent.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode) ? kFileNotFound : kPathNotFound;
    }
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST: return kAccessDenied;
    default: return kReadFault;
  }
}

int readFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return openErrorCode(errno, path);
  struct stat sb {};
  int code = ::fstat(fd, &sb) == 0 && S_ISDIR(sb.st_mode) ? kAccessDenied : kOk;
  char buf[16384];
  while (code == kOk) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) code = kReadFault;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return code;
}

std::string temporaryPath(const std::string& target) { return target + std::string(kTemporarySuffix); }

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kWriteFault;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return kOk;
}

int replaceFileWith(const std::string& target,
                    const std::function<int(int fd, const std::string& temporary)>& write) {
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && (S_ISDIR(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) return kAccessDenied;
  const std::string temporary = temporaryPath(target);
  int fd = -1;
  if (int code = openTemporary(temporary, fd)) return code;
  int code = exists && ::fchmod(fd, old.st_mode & 07777) != 0 ? kWriteFault : kOk;
  if (code == kOk) code = write(fd, temporary);
  if (code == kOk && ::fsync(fd) != 0) code = kWriteFault;
  if (code == kOk && ::rename(temporary.c_str(), target.c_str()) != 0) code = renameCode(errno);
  if (code != kOk) ::unlink(temporary.c_str());
  ::close(fd);  // after the rename: the lock is held until the target is in place
  return code;
}

int replaceFile(const std::string& target, std::string_view bytes) {
  return replaceFileWith(target, [bytes](int fd, const std::string&) { return writeAll(fd, bytes); });
}

}  // namespace zodrin::files
