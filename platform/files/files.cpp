#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

namespace zodrin {

std::ostream& operator<<(std::ostream& out, DosCode code) { return out << codeNumber(code); }

}  // namespace zodrin

namespace zodrin::files {
namespace {

using enum DosCode;

// A failed open of the temporary: it lies in the target's folder, so a missing name on the
// way is a missing folder.
DosCode openCode(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return PathNotFound;
    case EMFILE:
    case ENFILE:
      return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
    case ENXIO:
      return AccessDenied;
    default:
      return DiskWrite;
  }
}

DosCode renameCode(int err) {
  switch (err) {
    case ENOENT:
      return FileNotFound;
    case ENOTDIR:
      return PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case ENOTEMPTY:
    case EEXIST:
      return AccessDenied;
    default:
      return DiskWrite;
  }
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the temporary, empty, and holds its lock until the descriptor is closed: a second
// replacement of the same target waits for the first, and one whose temporary was renamed
// away meanwhile starts again on a fresh one. A symbolic link or anything but a plain file
// at the temporary's name is refused.
DosCode openTemporary(const std::string& path, int& fd) {
  for (;;) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return openCode(errno);
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return AccessDenied;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (::lstat(path.c_str(), &named) == 0 && sameFile(held, named)) break;
    ::close(fd);
  }
  if (::ftruncate(fd, 0) == 0) return Ok;
  ::unlink(path.c_str());
  ::close(fd);
  return DiskWrite;
}

}  // namespace

DosCode openErrorCode(int err, const std::string& path) {
  switch (err) {
    case ENOENT: {
      const auto slash = path.find_last_of('/');
      if (slash == std::string::npos || slash == 0) return FileNotFound;
      struct stat sb {};
      const std::string parent = path.substr(0, slash);
      return ::stat(parent.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode) ? FileNotFound : PathNotFound;
    }
    case ENOTDIR:
      return PathNotFound;
    case EMFILE:
    case ENFILE:
      return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST:
      return AccessDenied;
    default:
      return DiskRead;
  }
}

DosCode readFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return openErrorCode(errno, path);
  struct stat sb {};
  DosCode code = ::fstat(fd, &sb) == 0 && S_ISDIR(sb.st_mode) ? AccessDenied : Ok;
  char buf[16384];
  while (code == Ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) code = DiskRead;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return code;
}

std::string temporaryPath(const std::string& target) {
  return target + std::string(kTemporarySuffix);
}

DosCode writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return DiskWrite;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return Ok;
}

DosCode replaceFileWith(const std::string& target,
                        const std::function<DosCode(int fd, const std::string& temporary)>& write) {
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && (S_ISDIR(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) return AccessDenied;
  const std::string temporary = temporaryPath(target);
  int fd = -1;
  if (const DosCode opened = openTemporary(temporary, fd); opened != Ok) return opened;
  DosCode code = exists && ::fchmod(fd, old.st_mode & 07777) != 0 ? DiskWrite : Ok;
  if (code == Ok) code = write(fd, temporary);
  if (code == Ok && ::fsync(fd) != 0) code = DiskWrite;
  if (code == Ok && ::rename(temporary.c_str(), target.c_str()) != 0) code = renameCode(errno);
  if (code != Ok) ::unlink(temporary.c_str());
  ::close(fd);  // after the rename: the lock is held until the target is in place
  return code;
}

DosCode replaceFile(const std::string& target, std::string_view bytes) {
  return replaceFileWith(target,
                         [bytes](int fd, const std::string&) { return writeAll(fd, bytes); });
}

}  // namespace zodrin::files
