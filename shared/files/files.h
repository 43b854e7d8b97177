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
// error code: 0 done, 2 the temporary vanished, 3 the folder is missing, 4 too many open
// files, 5 access denied (a folder, a read-only file, a folder that may not be written),
// 101 write fault (a full disk among others).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zodrin::files {

inline constexpr std::string_view kTemporarySuffix = ".zodrin-new";
std::string temporaryPath(const std::string& target);

// The DOS code of a failed open or stat of path: 2 a missing file, 3 a missing folder on the
// way, 4 too many open files, 5 access denied, otherwise 100.
int openErrorCode(int err, const std::string& path);

// Reads a whole file as it is: 0, a code of openErrorCode, 5 for a folder, 100 a read fault.
int readFile(const std::string& path, std::string& bytes);

// Writes bytes on a file descriptor, again after an interruption: 0 or 101.
int writeAll(int fd, std::string_view bytes);

// Fills the temporary with `write` (given its descriptor, open for writing at its start,
// and its path; it answers with a DOS code), then puts it in the target's place. A failure
// at any point removes the temporary and leaves the target as it was.
int replaceFileWith(const std::string& target,
                    const std::function<int(int fd, const std::string& temporary)>& write);
int replaceFile(const std::string& target, std::string_view bytes);

}  // namespace zodrin::files
