// DOS services: files, folders, child programs, run-time errors and the program's end.
//
// Paths are DOS paths ("UTIL\ARCHIVES\0001"): `\` becomes `/`, relative to the current
// directory (the installation root). Names are matched without regard to case when the
// exact name does not exist. Text files are CP866 with lines ended by CR LF; a lone LF also
// ends a line when reading.
//
// Every operation returns a DOS error code (DosCode, platform/files/files.h; Ok = done). A
// caller whose files are checked passes any other code to runtimeError; an unchecked caller
// ignores it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace zodrin::dos {

std::string_view errorMessage(DosCode code);  // "file not found", ...

// The host path a DOS path names.
std::string hostPath(std::string_view dosPath);

// --- reading ---------------------------------------------------------------------------
// The lines of a text file without their line ends (a last line without one counts).
// A missing file gives no lines and FileNotFound (PathNotFound when a folder on the way is
// missing).
DosCode readLines(std::string_view dosPath, std::vector<std::string>& lines);
std::vector<std::string> readLines(std::string_view dosPath);     // unchecked
DosCode readBytes(std::string_view dosPath, std::string& bytes);  // the whole file, raw

// --- writing ---------------------------------------------------------------------------
// A text file open for writing: every line written ends with CR LF. The first failure is
// kept (error()) and every later write returns it; writes to a file that is not open
// return FileNotOpen.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  DosCode rewrite(std::string_view dosPath);       // create or truncate
  DosCode append(std::string_view dosPath);        // open an existing file at its end
  DosCode write(std::string_view cp866);           // bytes as they are
  DosCode writeLine(std::string_view cp866 = {});  // bytes + CR LF
  DosCode close();                                 // Ok, or the first error of this file
  bool isOpen() const { return fd_ >= 0; }
  DosCode error() const { return error_; }
  const std::string& path() const { return dosPath_; }

 private:
  int fd_ = -1;
  DosCode error_ = DosCode::Ok;
  std::string dosPath_;
};

// The bytes of a text file of these lines, each ended by CR LF.
std::string joinLines(const std::vector<std::string>& lines);
// Create or truncate a file with these lines, each ended by CR LF.
DosCode writeLines(std::string_view dosPath, const std::vector<std::string>& lines);
DosCode appendLines(std::string_view dosPath, const std::vector<std::string>& lines);
// Replace a whole file at once (platform/files/files.h): written beside it, flushed to disk,
// renamed over it, so a reader sees the old file or the new one and never half of one. A
// read-only file is refused with AccessDenied, as DOS keeps it.
// failedPath, when given, receives the DOS path at fault: dosPath, or dosPath + ".zodrin-new"
// when a leftover temporary's name cannot be cleared (runtimeError then says "cannot be
// replaced").
DosCode replaceFile(std::string_view dosPath, std::string_view bytes,
                    std::string* failedPath = nullptr);
// The DOS path a failed replacement of dosPath names, from the host path the file layer gave.
std::string faultPath(std::string_view dosPath, std::string_view failedHostPath);
DosCode replaceLines(std::string_view dosPath, const std::vector<std::string>& lines);

// --- folders ---------------------------------------------------------------------------
// mkDir: Ok; AccessDenied when it exists or may not be made; PathNotFound without a parent.
DosCode mkDir(std::string_view dosPath);
DosCode chDir(std::string_view dosPath);  // Ok; PathNotFound when there is no such folder
bool fileExists(std::string_view dosPath);

// --- child programs ----------------------------------------------------------------------
// Runs a program with a command-line text (split at blanks into its arguments) and waits.
// dosError: Ok when it ran (exitCode is then its exit code), FileNotFound when the program
// file does not exist, AccessDenied when it may not be run, NotEnoughMemory when it could not
// be started. The child inherits the
// environment, so a headless parent has a headless child; a window hides while its child runs.
struct ExecResult {
  DosCode dosError = DosCode::Ok;
  int exitCode = 0;
};
ExecResult exec(std::string_view programPath, std::string_view commandLine);

// --- the end of the program --------------------------------------------------------------
// Closes graphics, prints one line on stderr and exits with the code:
//   MERAN: run-time error 2: UTIL/ARCHIVES/0001: file not found
//   MERAN: run-time error 200: division by zero            (no file given)
[[noreturn]] void runtimeError(DosCode code, std::string_view dosPath = {});
// Closes graphics and exits with the code.
[[noreturn]] void exitProgram(int code);

}  // namespace zodrin::dos
