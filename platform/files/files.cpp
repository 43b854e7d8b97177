/*
 * Reads, replaces and creates whole files, making its system calls through os() so that a ScopedOs
 * can put other answers in their place. A replacement locks the target's folder, fills a temporary
 * beside the target, flushes it and renames it into place; createFile takes the same path but ends
 * with a link. Failures arrive as errno and leave as a DosCode through one of three tables, so
 * errno has to be read before a later call can change it. The shared state is the Os pointer,
 * common to the threads, and the errno of the last failed write, which is per thread.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ostream>

namespace zodrin {

std::ostream& operator<<(std::ostream& out, DosCode code) { return out << codeNumber(code); }

}  // namespace zodrin

namespace zodrin::files {

// ---- The system calls ----
int Os::open(const char* path, int flags, unsigned mode) { return ::open(path, flags, mode); }
int Os::close(int fd) { return ::close(fd); }
long Os::read(int fd, void* buf, size_t n) { return ::read(fd, buf, n); }
long Os::write(int fd, const void* buf, size_t n) { return ::write(fd, buf, n); }
int Os::fstat(int fd, struct stat* sb) { return ::fstat(fd, sb); }
int Os::stat(const char* path, struct stat* sb) { return ::stat(path, sb); }
int Os::lstat(const char* path, struct stat* sb) { return ::lstat(path, sb); }
int Os::access(const char* path, int mode) { return ::access(path, mode); }
int Os::fsync(int fd) { return ::fsync(fd); }
int Os::ftruncate(int fd, long length) { return ::ftruncate(fd, length); }
int Os::fchmod(int fd, unsigned mode) { return ::fchmod(fd, mode); }
int Os::flock(int fd, int op) { return ::flock(fd, op); }
int Os::rename(const char* from, const char* to) { return ::rename(from, to); }
int Os::link(const char* from, const char* to) { return ::link(from, to); }
int Os::unlink(const char* path) { return ::unlink(path); }
int Os::rmdir(const char* path) { return ::rmdir(path); }
// The kernel checks for `to` and renames in one step; a separate check before a plain rename would
// leave a gap in which another program could take the name.
int Os::renameNoReplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
// F_SETFL sets the status flags as a whole, so the present ones are read first and written back
// without O_NONBLOCK.
int Os::clearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags < 0 ? -1 : ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

namespace {

// Built on first use, so os() also works while other globals are still being initialised.
Os& realOs() {
  static Os real;
  return real;
}
// Null stands for the real calls. The pointer does not own its object.
Os* current = nullptr;

}  // namespace

Os& os() { return current ? *current : realOs(); }
// The earlier pointer is remembered, so scopes may nest if they end in reverse order. The
// replacement must outlive its scope.
ScopedOs::ScopedOs(Os& replacement) : previous_(current) { current = &replacement; }
ScopedOs::~ScopedOs() { current = previous_; }

std::string_view codeWords(DosCode code) {
  switch (code) {
    case DosCode::FileNotFound:
      return "file not found";
    case DosCode::PathNotFound:
      return "path not found";
    case DosCode::AccessDenied:
      return "access denied";
    case DosCode::DiskWrite:
      return "disk write error";
    default:
      return "";
  }
}

// Unlike openErrorCode, this does not look at the parent folder: ENOENT is FileNotFound whichever
// part of the path is missing.
DosCode renameErrorCode(int err) {
  switch (err) {
    case ENOENT:
      return DosCode::FileNotFound;
    case ENOTDIR:
      return DosCode::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case ENOTEMPTY:
    case EEXIST:
      return DosCode::AccessDenied;
    default:
      return DosCode::DiskWrite;
  }
}

// An flock belongs to the opened descriptor, not to the process. Two threads therefore exclude
// each other, and code that holds a FolderLock must not call replaceFileWith or createFile in that
// folder, or it would wait for itself. O_CLOEXEC keeps an executed child from holding the lock on.
FolderLock::FolderLock(const std::string& folder)
    : fd_(os().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0)) {
  if (fd_ < 0) return;
  // A signal can interrupt the wait, so EINTR asks again.
  while (os().flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) os().close(fd_);
}

namespace {

using enum DosCode;

// A failed open of the temporary: it lies in the target's folder, so a missing name on the
// way is a missing folder.
DosCode openCode(int err) {
  // Used for opens that write, hence DiskWrite where openErrorCode says DiskRead. ENXIO is the
  // FIFO without a reader in writeOutputFile.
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
    case EEXIST:
    case ENXIO:
      return AccessDenied;
    default:
      return DiskWrite;
  }
}

// "UTIL/BUF" gives "UTIL", "BUF" gives "." and "/BUF" gives "/"; an empty string could not be
// opened for the lock.
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whatever stands at the temporary's name: a file, a link (never followed), a FIFO or an
// empty folder goes; false when it cannot be removed.
bool clearName(const std::string& path) {
  struct stat sb {};
  if (os().lstat(path.c_str(), &sb) != 0) return errno == ENOENT;
  if (S_ISDIR(sb.st_mode)) return os().rmdir(path.c_str()) == 0;
  return os().unlink(path.c_str()) == 0;
}

// A fresh temporary, created exclusively after its name was cleared.
DosCode openTemporary(const std::string& path, int& fd, bool& stuck) {
  stuck = false;
  if (!clearName(path)) {
    // errno still comes from the call that failed in clearName. ENOTDIR blames the path; ENOTEMPTY
    // from rmdir, for example, means the name itself is blocked.
    stuck = errno != ENOENT && errno != ENOTDIR;
    return stuck ? AccessDenied : PathNotFound;
  }
  // O_EXCL fails on whatever already has the name, even a dangling link, so the descriptor belongs
  // to a newly made file. The umask may take bits from 0644.
  fd = os().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                 0644);
  if (fd >= 0) return Ok;
  stuck = errno == EEXIST;  // put back at once by someone outside the package
  return openCode(errno);
}

// Fills a fresh temporary beside target and flushes it; on success fd stays open.
DosCode writeTemporary(const std::string& temporary, mode_t mode, bool keepMode,
                       const std::function<DosCode(int, const std::string&)>& write, int& fd,
                       bool& stuck) {
  if (const DosCode opened = openTemporary(temporary, fd, stuck); opened != Ok) return opened;
  // The umask does not touch fchmod, so the old permissions come back exactly; the mask drops the
  // file type, 0100660 becoming 0660. It runs before the write, so the contents of a private file
  // do not lie under 0644 meanwhile.
  DosCode code = keepMode && os().fchmod(fd, mode & 07777) != 0 ? DiskWrite : Ok;
  if (code == Ok) code = write(fd, temporary);
  // Flushed before the caller gives it the target's name; otherwise a crash could leave that name
  // on a file whose bytes had not reached the disk.
  if (code == Ok && os().fsync(fd) != 0) code = DiskWrite;
  // The callers return at once on a failure, so the name and the descriptor are both given up
  // here.
  if (code != Ok) {
    os().unlink(temporary.c_str());
    os().close(fd);
    fd = -1;
  }
  return code;
}

void setFailed(std::string* failedPath, const std::string& path) {
  if (failedPath) *failedPath = path;
}

}  // namespace

DosCode openErrorCode(int err, const std::string& path) {
  switch (err) {
    // ENOENT does not say which part is missing: for "UTIL/BUF" the parent "UTIL" is looked up to
    // decide. Without a folder part the parent is the current directory or the root.
    case ENOENT: {
      const auto slash = path.find_last_of('/');
      if (slash == std::string::npos || slash == 0) return FileNotFound;
      struct stat sb {};
      const std::string parent = path.substr(0, slash);
      return os().stat(parent.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode) ? FileNotFound
                                                                        : PathNotFound;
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
    case ENXIO:
    case EEXIST:
      return AccessDenied;
    default:
      return DiskRead;
  }
}

DosCode readFile(const std::string& path, std::string& bytes, size_t maxBytes) {
  bytes.clear();
  // Without waiting: a FIFO would otherwise hold the open until a writer comes.
  const int fd = os().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return openErrorCode(errno, path);
  struct stat sb {};
  DosCode code = Ok;
  // The checks use the descriptor, so they hold for the very file being read even if its name
  // changes hands.
  if (os().fstat(fd, &sb) != 0)
    code = DiskRead;
  else if (!S_ISREG(sb.st_mode))
    code = AccessDenied;
  else if (sb.st_size < 0 || static_cast<unsigned long long>(sb.st_size) > maxBytes)
    code = DiskRead;
  char buf[16384];
  while (code == Ok) {
    const long n = os().read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) code = DiskRead;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > maxBytes) code = DiskRead;  // it grew while being read
  }
  os().close(fd);
  if (code != Ok) bytes.clear();
  return code;
}

std::string temporaryPath(const std::string& target) {
  return target + std::string(kTemporarySuffix);
}

// The length test comes first because 3 - 11 would wrap round and substr would throw. A path that
// is just the suffix counts.
bool isTemporaryPath(std::string_view path) {
  return path.size() >= kTemporarySuffix.size() &&
         path.substr(path.size() - kTemporarySuffix.size()) == kTemporarySuffix;
}

namespace {
// A success does not reset it, so it has a meaning only after a failed write.
thread_local int lastWriteErrno = 0;
}

int lastWriteError() { return lastWriteErrno; }

DosCode writeAll(int fd, std::string_view bytes) {
  // A write may take part of the bytes: if 4096 of 7000 go out, the next round offers the other
  // 2904.
  while (!bytes.empty()) {
    const long n = os().write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A result of 0 sets no errno, so ENOSPC is stored for it; treating it as progress would
      // loop for ever.
      lastWriteErrno = n == 0 ? ENOSPC : errno;
      return DiskWrite;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return Ok;
}

DosCode replaceFileWith(const std::string& target,
                        const std::function<DosCode(int fd, const std::string& temporary)>& write,
                        std::string* failedPath) {
  // The target is named in advance, and stays there on success too; a stuck temporary overwrites
  // it below.
  setFailed(failedPath, target);
  struct stat old {};
  // stat follows links, so a link to a device is judged as the device. If it fails, `old` stays
  // zeroed and its mode is not applied.
  const bool exists = os().stat(target.c_str(), &old) == 0;
  if (exists && (!S_ISREG(old.st_mode) || os().access(target.c_str(), W_OK) != 0))
    return AccessDenied;
  const std::string temporary = temporaryPath(target);
  // Held from before the temporary is touched until after the rename. Without it a second writer
  // would clear this one's temporary, as both use the same name.
  FolderLock lock(folderOf(target));
  int fd = -1;
  bool stuck = false;
  DosCode code = writeTemporary(temporary, old.st_mode, exists, write, fd, stuck);
  if (stuck) setFailed(failedPath, temporary);
  if (code != Ok) return code;
  if (os().rename(temporary.c_str(), target.c_str()) != 0) {
    code = renameErrorCode(errno);
    os().unlink(temporary.c_str());
  }
  os().close(fd);
  return code;
}

DosCode replaceFile(const std::string& target, std::string_view bytes, std::string* failedPath) {
  return replaceFileWith(
      target, [bytes](int fd, const std::string&) { return writeAll(fd, bytes); }, failedPath);
}

DosCode writeOutputFile(const std::string& target, std::string_view bytes,
                        std::string* failedPath) {
  struct stat sb {};
  if (os().stat(target.c_str(), &sb) != 0 || !(S_ISCHR(sb.st_mode) || S_ISFIFO(sb.st_mode)))
    return replaceFile(target, bytes, failedPath);
  setFailed(failedPath, target);
  // Without waiting for a FIFO's reader (none: ENXIO, refused), then blocking as a shell writes.
  const int fd = os().open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return openCode(errno);
  // Blocking again, so a full pipe makes writeAll wait instead of failing with EAGAIN.
  DosCode code = os().clearNonBlocking(fd) == 0 ? writeAll(fd, bytes) : DiskWrite;
  // close can report a late write error; an earlier failure keeps its place.
  if (os().close(fd) != 0 && code == Ok) {
    lastWriteErrno = errno;
    code = DiskWrite;
  }
  return code;
}

DosCode createFile(const std::string& target, std::string_view bytes, bool& taken) {
  taken = false;
  const std::string temporary = temporaryPath(target);
  FolderLock lock(folderOf(target));
  int fd = -1;
  bool stuck = false;
  // There is no old file to copy a mode from, so the temporary keeps the one it was created with.
  DosCode code = writeTemporary(
      temporary, 0, false, [bytes](int out, const std::string&) { return writeAll(out, bytes); },
      fd, stuck);
  if (code != Ok) return code;
  // link() never replaces: a name taken meanwhile by another program stays its file.
  if (os().link(temporary.c_str(), target.c_str()) != 0) {
    taken = errno == EEXIST;
    code = taken ? AccessDenied : renameErrorCode(errno);
  }
  // After a successful link the file has two names and this removes the spare; after a failed one
  // it removes the unused file. errno has been read by then.
  os().unlink(temporary.c_str());
  os().close(fd);
  return code;
}

}  // namespace zodrin::files
