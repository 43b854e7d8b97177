// The two text files the programs of the package exchange: the exchange file UTIL\BUF
// (status letter, person file name) and the person record UTIL\ARCHIVES\<name>.
// Both are CP866 with CR LF line ends. The format functions are pure; the file
// functions work on host paths and answer with a DOS error code (platform/files/files.h)
// instead of ending the program.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/files.h"
#include "store/records/person_record.h"

namespace zodrin {

// Where the programs find the two files, as DOS paths from the installation's root.
inline constexpr std::string_view kExchangeFile = "UTIL\\BUF";
inline constexpr std::string_view kArchiveFolder = "UTIL\\ARCHIVES\\";

// The status letters the programs leave for each other in the exchange file's first line.
enum class Status : char {
  Chain = 'G',      // the launcher starts the rectification chain: KOLB offers the archive
  Person = 'P',     // a person chosen or saved (line 2 names the record)
  Escape = 'E',     // left without a result
  Rectified = 'Q',  // MERAN saved a rectified time (line 2 names the record)
  Archive = 'N',    // a data-entry module asks for the archive (KOLT)
  SavedTime = 'R',  // a data-entry module asks for the saved times (KOLV)
  Close = 'W',      // the package closes
};
constexpr char statusLetter(Status s) { return static_cast<char>(s); }

// ---- Pure formats ----

// personFileName from the exchange file: line 1 and then line 2 are read into the same
// 4-character value, so only line 2 survives (empty when there is no line 2).
std::string parseExchangeFile(std::string_view bytes);
// The letter, a line end and, when withName, the name and a line end.
std::string formatExchangeFile(Status status, std::string_view personFileName, bool withName);

// Lines 1..13 of a person record (16-character name, one sex character, ten integers,
// 15-character extraText); later lines are ignored and missing or unreadable values keep
// their initial values. An extraText that is empty or begins with a space becomes 15 spaces.
PersonRecord parsePersonRecord(std::string_view bytes);
// The 25 lines written on save: the 13 fields, then grades[1..12] in the 17-character
// scientific notation.
std::string formatPersonRecord(const PersonRecord& person, const std::array<double, 13>& grades);
// " 3.5000000000E+00": sign or space, digit, point, ten digits, E, sign, two digits.
std::string formatGrade(double value);

// Whether bytes look like a person record: text (no control characters but CR, LF, tab and
// a closing Ctrl-Z) of 13 lines as entered or 25 as saved with the grades.
bool looksLikePersonRecord(std::string_view bytes);

// Whether bytes hold a person record's values as the programs read them: text whose lines 3
// to 12 are the ten integers (later lines may follow and are ignored).
bool hasPersonRecordValues(std::string_view bytes);

// Whether a person file name stays inside the archive folder (no separator, no drive
// colon, not "." or "..", not empty).
bool isSafePersonFileName(std::string_view personFileName);

// ---- Files on host paths ----

// Reads the exchange file; personFileName is empty when it is missing or has one line.
DosCode readExchangeFile(const std::filesystem::path& bufPath, std::string& personFileName);
// Reads archivesDir/personFileName (found case-insensitively as DOS would); a missing,
// unreadable or unsafe record gives the initial values (and extraText of 15 spaces).
// isRecord, when given, says whether the bytes read hold a person record's values at all
// (hasPersonRecordValues): a tool that is handed some other file can then say so.
DosCode readPersonRecord(const std::filesystem::path& archivesDir, std::string_view personFileName,
                         PersonRecord& person, bool* isRecord = nullptr);
// Replace the file atomically (platform/files/files.h): the new bytes go into a file beside it
// that is renamed over the old one, so a failed write leaves the old file intact; a
// read-only file is refused with AccessDenied.
// failedPath, when given, receives the host path at fault (the file, or its temporary when a
// leftover's name cannot be cleared).
DosCode writeExchangeFile(const std::filesystem::path& bufPath, Status status,
                          std::string_view personFileName, bool withName,
                          std::string* failedPath = nullptr);
DosCode writePersonRecord(const std::filesystem::path& archivesDir, std::string_view personFileName,
                          const PersonRecord& person, const std::array<double, 13>& grades,
                          std::string* failedPath = nullptr);
// A new person record under the next free four-digit name (0001, 0002, ...) of archivesDir:
// each name is claimed atomically (the finished file is linked to it, which fails when the
// name exists), so two programs saving at once take two names and neither replaces the other.
// name receives the one taken; AccessDenied with an empty name when all 9999 are taken.
DosCode createPersonRecord(const std::filesystem::path& archivesDir, std::string_view bytes,
                           std::string& name);
// The same replacement for any bytes.
DosCode replaceFile(const std::filesystem::path& path, std::string_view bytes,
                    std::string* failedPath = nullptr);

}  // namespace zodrin
