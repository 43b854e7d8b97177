// Reading and replacing a whole file at once, for every program of the package.
//
// The new bytes go into the temporary `<target>.zodrin-new` beside the target, are flushed to
// disk and renamed over it, so a reader sees the old file or the new one and never half of
// one. Every replacement of a target uses that same temporary name, so a save cut short by a
// kill leaves at most that one file and the next save of the target removes it and starts
// afresh. No program reads such a name: person file names have four characters.
//
// A target that exists must be a writable plain file: a read-only one stays as it is, as DOS
// keeps it (the rename would get round the permission), and a device, a FIFO or a socket is
// never replaced (the rename would put a file in the place of /dev/null). Paths are host paths; the
// answer is a DOS error code: Ok, FileNotFound the temporary vanished, PathNotFound the folder is
// missing, TooManyOpenFiles, AccessDenied (a folder, a read-only file, a folder that may not be
// written), DiskWrite (a full disk among others).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zodrin {

// The DOS error codes every file service of the package answers with. The numbers are the
// ones DOS programs report (a run-time error exits with its code), so they are part of what
// a user and the stored files' callers see.
enum class DosCode : int {
  Ok = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  NotEnoughMemory = 8,
  DiskRead = 100,
  DiskWrite = 101,
  FileNotAssigned = 102,
  FileNotOpen = 103,
  DivisionByZero = 200,
  RangeCheck = 201,
  FloatOverflow = 205,
  InvalidFloat = 207,
};
// The number, as a program exits with it or prints it.
constexpr int codeNumber(DosCode code) { return static_cast<int>(code); }
std::ostream& operator<<(std::ostream& out, DosCode code);  // the number

}  // namespace zodrin

namespace zodrin::files {

// The words the tools say a file code with: "file not found", "path not found", "access
// denied", "disk write error"; "" for any other code.
std::string_view codeWords(DosCode code);

inline constexpr std::string_view kTemporarySuffix = ".zodrin-new";
std::string temporaryPath(const std::string& target);
bool isTemporaryPath(std::string_view path);

// Size limits of the whole files the programs read, by format: a person record, the exchange
// file and the title picture are a few kilobytes, a font a few hundred. A larger file is a
// read error (a 3 GB record or a link to /dev/zero must not take the program's memory).
inline constexpr size_t kSmallFileLimit = 64 * 1024;
inline constexpr size_t kFontFileLimit = 4 * 1024 * 1024;

// The system calls of the file layer, one object so that a test or a fuzzer can answer any of
// them with an error, a short read or another kind of file. Each returns what the call of the
// same name returns and leaves errno set on failure.
struct Os {
  virtual ~Os() = default;
  virtual int open(const char* path, int flags, unsigned mode);
  virtual int close(int fd);
  virtual long read(int fd, void* buf, size_t n);
  virtual long write(int fd, const void* buf, size_t n);
  virtual int fstat(int fd, struct stat* sb);
  virtual int stat(const char* path, struct stat* sb);
  virtual int lstat(const char* path, struct stat* sb);
  virtual int access(const char* path, int mode);
  virtual int fsync(int fd);
  virtual int ftruncate(int fd, long length);
  virtual int fchmod(int fd, unsigned mode);
  virtual int flock(int fd, int op);
  virtual int rename(const char* from, const char* to);
  virtual int link(const char* from, const char* to);
  virtual int unlink(const char* path);
  virtual int rmdir(const char* path);
  // A rename that never replaces: fails with EEXIST when `to` exists (EINVAL on a file system
  // that cannot refuse).
  virtual int renameNoReplace(const char* from, const char* to);
  // Clears O_NONBLOCK of a descriptor opened with it (fcntl F_SETFL).
  virtual int clearNonBlocking(int fd);
};
// The calls in use: the real ones unless a test put others in place.
Os& os();
// Puts other calls in place for its lifetime (tests and fuzzers only; not thread-safe).
class ScopedOs {
 public:
  explicit ScopedOs(Os& replacement);
  ~ScopedOs();
  ScopedOs(const ScopedOs&) = delete;
  ScopedOs& operator=(const ScopedOs&) = delete;

 private:
  Os* previous_;
};

// The DOS code of a failed rename, link or rename that never replaces (err is its errno):
// FileNotFound, PathNotFound, AccessDenied, otherwise DiskWrite.
DosCode renameErrorCode(int err);

// Replacements in one folder take turns: the lock is held on the folder itself until the
// lock is destroyed. A folder that cannot be opened for it (no read permission) is written
// without the lock, as before there was one. The archive holds it for its moves, so that an
// edit's compare-and-replace never interleaves with a deletion of the same record.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// The DOS code of a failed open or stat of path (err is its errno): FileNotFound, PathNotFound
// for a missing folder on the way, TooManyOpenFiles, AccessDenied, otherwise DiskRead.
DosCode openErrorCode(int err, const std::string& path);

// Reads a whole file as it is: Ok, a code of openErrorCode, AccessDenied for a folder or
// anything but a plain file (a FIFO or a device is opened without waiting and refused),
// DiskRead a read fault or a file larger than maxBytes.
DosCode readFile(const std::string& path, std::string& bytes, size_t maxBytes = kSmallFileLimit);

// Writes bytes on a file descriptor, again after an interruption: Ok or DiskWrite.
DosCode writeAll(int fd, std::string_view bytes);
// The errno of the last write of this thread that failed (ENOSPC: the disk is full).
int lastWriteError();

// Fills the temporary with `write` (given its descriptor, open for writing at its start,
// and its path; it answers with a DOS code), then puts it in the target's place. A failure
// at any point removes the temporary and leaves the target as it was.
//
// Replacements in one folder take turns (a lock on the folder), so whatever stands at the
// temporary's name is a leftover of a killed save or was put there from outside: it is
// removed (a file, a link, a FIFO, an empty folder) and the temporary created anew, so that a
// hard link planted there never receives the new bytes. `failedPath`, when given, receives
// the path at fault: the target, or the temporary when its name cannot be cleared.
DosCode replaceFileWith(const std::string& target,
                        const std::function<DosCode(int fd, const std::string& temporary)>& write,
                        std::string* failedPath = nullptr);
DosCode replaceFile(const std::string& target, std::string_view bytes,
                    std::string* failedPath = nullptr);

// A file the user named as a program's output (a document, an export): a character device
// or a FIFO standing there is written into as a shell's `>` writes (/dev/null, /dev/stdout,
// a pipe with a reader; /dev/full fails with DiskWrite and lastWriteError() ENOSPC), a FIFO
// without a reader is AccessDenied; anything else is replaced as replaceFile replaces it.
DosCode writeOutputFile(const std::string& target, std::string_view bytes,
                        std::string* failedPath = nullptr);

// Writes a new file under a name that must not exist yet: the bytes go into the temporary and
// are linked to the name, which fails without touching anything when the name was taken
// meanwhile (another program saved a person under it): `taken` is then true and the answer
// AccessDenied.
DosCode createFile(const std::string& target, std::string_view bytes, bool& taken);

}  // namespace zodrin::files
