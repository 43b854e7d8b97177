// Reading and replacing a whole file at once, for every program of the package.
//
// The new bytes go into the temporary `<target>.zodrin-new` beside the target, are flushed to
// disk and renamed over it, so a reader sees the old file or the new one and never half of
// one. Every replacement of a target uses that same temporary (truncated first), so a save
// cut short by a kill leaves at most that one file and the next save of the target writes
// over it. No program reads such a name: person file names have four characters.
//
// A target that exists must be a writable file: a read-only one stays as it is, as DOS keeps
// it (the rename would get round the permission). Paths are host paths; the answer is a DOS
// error code: Ok, FileNotFound the temporary vanished, PathNotFound the folder is missing,
// TooManyOpenFiles, AccessDenied (a folder, a read-only file, a folder that may not be
// written), DiskWrite (a full disk among others).
#pragma once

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

inline constexpr std::string_view kTemporarySuffix = ".zodrin-new";
std::string temporaryPath(const std::string& target);

// The DOS code of a failed open or stat of path (err is its errno): FileNotFound, PathNotFound
// for a missing folder on the way, TooManyOpenFiles, AccessDenied, otherwise DiskRead.
DosCode openErrorCode(int err, const std::string& path);

// Reads a whole file as it is: Ok, a code of openErrorCode, AccessDenied for a folder,
// DiskRead a read fault.
DosCode readFile(const std::string& path, std::string& bytes);

// Writes bytes on a file descriptor, again after an interruption: Ok or DiskWrite.
DosCode writeAll(int fd, std::string_view bytes);

// Fills the temporary with `write` (given its descriptor, open for writing at its start,
// and its path; it answers with a DOS code), then puts it in the target's place. A failure
// at any point removes the temporary and leaves the target as it was.
DosCode replaceFileWith(const std::string& target,
                        const std::function<DosCode(int fd, const std::string& temporary)>& write);
DosCode replaceFile(const std::string& target, std::string_view bytes);

}  // namespace zodrin::files
