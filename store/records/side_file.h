// The person's side file UTIL\PERSONS\<personFileName>.json: what the 13-line person record
// cannot hold — the full name, the place, the local clock time as the client gave it, the
// offset and where it came from, the moment as first entered and every rectified moment
// saved, the events of the person's life, a history of changes.
//
// UTF-8 JSON, replaced whole and atomically like the record (platform/files). The record
// stays what is computed: a side file whose recordedUt differs from the record's moment is
// out of date, and the record wins. All fields but `version` and `file` are optional; keys
// this code does not know are kept (`extra`, at the top and in every object) so that a
// rewrite never drops what another program wrote. Texts here are UTF-8, not CP866.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "store/records/person_record.h"

namespace zodrin {

inline constexpr std::string_view kPersonsFolder = "UTIL\\PERSONS\\";
inline constexpr int kSideFileVersion = 1;
// The largest side file read or written: far above what a person's events and history fill
// (200 events and a thousand edits take some 150 KiB); a save beyond it is refused, so that
// whatever is written can be read again.
inline constexpr size_t kSideFileLimit = 1024 * 1024;
// The largest offset of a local clock from Universal time a side file holds: 18 hours.
inline constexpr int kMaxOffsetSeconds = 18 * 3600;

using SideJson = nlohmann::ordered_json;

struct SidePlace {
  std::string name, region, country;
  std::optional<double> latitude, longitude;  // degrees, north and east positive
  std::string zone;                           // IANA name
  std::string source;                         // "atlas" or "manual"
  SideJson extra = SideJson::object();
};

struct SideLocal {
  std::string date;      // YYYY-MM-DD, in `calendar`
  std::string time;      // HH:MM:SS
  std::string calendar;  // "gregorian" or "julian"
  SideJson extra = SideJson::object();
};

struct SideRectified {
  std::string ut;     // YYYY-MM-DDTHH:MM:SS
  std::string saved;  // local time of the machine when it was saved
  SideJson extra = SideJson::object();
};

// Event kinds: marriage, divorce, child, death-father, death-mother, move, career-rise,
// career-loss, accident, illness, studies.
struct SideEvent {
  std::string date;  // YYYY, YYYY-MM or YYYY-MM-DD
  std::string kind;
  std::string note;
  SideJson extra = SideJson::object();
};

struct SideHistory {
  std::string saved;
  std::string change;
  SideJson extra = SideJson::object();
};

struct PersonSide {
  int version = kSideFileVersion;
  std::string file;                    // the person file name, "0001"
  std::string fullName, sex, comment;  // sex "m" or "f"
  std::optional<SidePlace> place;
  std::optional<SidePlace> residence;  // where the person lives now: the forecasts' clock
  std::optional<SideLocal> local;
  std::optional<int> offsetSeconds;  // local minus UT
  std::string offsetSource;          // "atlas" or "manual"
  std::string zoneAbbrev;
  std::optional<bool> summerTime, meanTime;
  // With meanTime: the zone's own offset then (its city's mean time), which the birthplace's
  // own mean time replaced.
  std::optional<int> zoneOffsetSeconds;
  std::string tzdata;
  std::string firstUt;     // the birth moment as first entered; never changed afterwards
  std::string recordedUt;  // the record's moment when this was written
  std::vector<SideRectified> rectified;
  std::vector<SideEvent> events;
  std::vector<SideHistory> history;
  SideJson extra = SideJson::object();  // keys of other programs, kept as they are
};

// ---- Pure ----

// The JSON text (two-space indents, the contract's key order, unknown keys after them).
std::string formatSideFile(const PersonSide& side);
// The deepest nesting of lists and objects read from JSON text anywhere in the package (a side
// file nests three deep; keys of other programs get room to spare). Deeper text is refused
// before it is parsed: a tree of a million levels would overflow the stack when copied.
inline constexpr int kJsonDepthLimit = 64;
// Whether the text's lists and objects nest at most maxDepth deep (brackets in strings are
// text); a quick scan, no parse.
bool jsonDepthWithin(std::string_view text, int maxDepth = kJsonDepthLimit);

// Parses a side file; nothing and a message naming the fault when it is not one (not JSON,
// nested too deep, a number out of range, no version or file, a field of the wrong type).
std::optional<PersonSide> parseSideFile(std::string_view text, std::string& problem);

// The record's moment as the side file writes it: "YYYY-MM-DDTHH:MM:SS" of the stored fields.
std::string recordMoment(const BirthData& person);
// Whether the record was changed since the side file was written (its recordedUt is
// another moment): the record wins and the local entry no longer describes it.
bool sideFileOutOfDate(const PersonSide& side, const BirthData& person);

// A rectified moment saved: appended to `rectified` and made the recorded moment; firstUt,
// when missing, becomes the moment the record held before.
void addRectified(PersonSide& side, std::string_view previousUt, std::string_view ut,
                  std::string_view saved);

// The machine's local time now, "YYYY-MM-DDTHH:MM:SS" (for `saved`).
std::string savedNow();

// ---- Files ----

// "UTIL\PERSONS\0001.json", or "" for a person file name that would leave the folder.
std::string sideFilePath(std::string_view personFileName);
// The host path of the side file in a PERSONS folder ("" when the name is unsafe).
std::filesystem::path sideFileIn(const std::filesystem::path& personsDir,
                                 std::string_view personFileName);

enum class SideStatus { Missing, Read, Unreadable };
struct SideRead {
  SideStatus status = SideStatus::Missing;
  PersonSide side;
  std::string problem;  // for Unreadable: the path and what is wrong with it
};
// Reads a side file. A missing file is not an error (the record works as before); one that
// cannot be read or parsed, or that names another person file, is Unreadable and must be
// left as it is.
SideRead readSideFile(const std::filesystem::path& path, std::string_view personFileName = {});
// Replaces the side file whole (the folder is made when missing); DiskWrite when it would be
// larger than kSideFileLimit. The programs save through archive::updateSideFile, which holds
// the archive's lock; this is for a caller that holds it already.
DosCode writeSideFile(const std::filesystem::path& path, const PersonSide& side);

}  // namespace zodrin
