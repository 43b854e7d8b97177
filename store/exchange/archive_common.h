// What the archive's import and export share: the person records of a folder, the record's
// bytes, CP866 and UTF-8, and the lines of a comment this program writes and reads back.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart/chart.h"
#include "store/exchange/archive_exchange.h"
#include "store/exchange/julian_day.h"
#include "store/records/side_file.h"

namespace zodrin::exchange::detail {

// The person file names of an archive folder, in order: files of up to four characters that
// stay inside the folder and read as a person record. Empty and a message when the folder
// cannot be listed.
std::vector<std::string> personFiles(const std::filesystem::path& archives, std::string& problem);

// The record's 13 lines as a new person is entered (CR LF), or its 25 lines with the grades
// MERAN saves.
std::string recordBytes(const PersonRecord& person);
std::string recordBytes(const PersonRecord& person, const std::array<double, 13>& grades);
// The grades of lines 14..25 when a record has all twelve.
std::optional<std::array<double, 13>> recordGrades(std::string_view bytes);

std::string utf8OfCp866(std::string_view cp866);

// The record's moment as MERAN counts it (any stored date, 31 February as 3 March).
int64_t chartMoment(const PersonRecord& person);
// "YYYY-MM-DDTHH:MM:SS" of a moment in the Gregorian calendar, and back.
std::string isoMoment(int64_t moment);
std::optional<int64_t> parseIsoMoment(std::string_view text);

// The comment line that carries a rectified person's two moments through an exchange file.
inline constexpr std::string_view kRectifiedPrefix = "Zodrin: recorded ";
std::string rectifiedLine(int64_t recorded, int64_t rectified);
// A comment without that line, and the two moments when it had one.
struct RectifiedMoments {
  int64_t recorded = 0, rectified = 0;
};
std::string withoutRectifiedLine(std::string_view comment,
                                 std::optional<RectifiedMoments>& moments);

// What else of the side file an exchange file carries in comment lines that other programs
// show as text and this program reads back ("Zodrin: event | 1990-05-12 | marriage | note"):
// every life event, every rectified moment saved, the history, and the client's own local
// entry when the chart lines hold another (the rectified) moment.
struct ZodrinLines {
  std::vector<SideEvent> events;
  std::vector<SideRectified> rectified;
  std::vector<SideHistory> history;
  std::optional<SideLocal> clientEntry;
};
std::vector<std::string> zodrinLinesOf(const ZodrinLines& lines);
// A comment without those lines (and without the rectified line), what they held in `lines`.
std::string withoutZodrinLines(std::string_view comment, ZodrinLines& lines,
                               std::optional<RectifiedMoments>& moments);

// Reads a person's record (its bytes and fields) and side file; a side file that cannot be
// read is noted and left out, a record that cannot be read too (false).
bool readPerson(const Installation& installation, const std::string& file, std::string& bytes,
                PersonRecord& person, std::optional<PersonSide>& side,
                std::vector<std::string>& notes);

// Stores a new person: the record under the next four-digit name that is free in the archive
// and has no side file lying about, claimed atomically, then the side file (its `file` set
// to that name) created beside it the same way. failedPath names the file at fault.
DosCode storePerson(const Installation& installation, const std::string& recordBytes,
                    std::optional<PersonSide> side, std::string& name, std::string& failedPath);

// The free-text line of a record made from a comment: its first line, cut to 15 characters.
std::string freeTextOf(std::string_view comment);

}  // namespace zodrin::exchange::detail
