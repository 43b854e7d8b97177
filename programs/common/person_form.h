// The new-person form of KOLB: its fields, the check of each field, the conversion of the
// local birth time it describes, and the person record and side file the filled form gives.
// Pure: no screen, no files. Field texts are CP866, as typed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp866.h"
#include "engine/chart/chart.h"
#include "engine/civil/atlas.h"
#include "engine/civil/civil_time.h"
#include "engine/civil/local_birth.h"
#include "store/records/side_file.h"

namespace zodrin::modules {

enum class FieldKind {
  Name,
  Sex,
  Number,
  Calendar,
  Place,
  NorthSouth,
  EastWest,
  Zone,
  Offset,
  Within,
  Text
};

// The letters the side and calendar fields take (CP866): north or south, east or west, the
// new style or the old.
namespace formletters {
using namespace zodrin::literals;
inline constexpr char kNorth = "С"_cp866[0], kSouth = "Ю"_cp866[0];
inline constexpr char kEast = "В"_cp866[0], kWest = "З"_cp866[0];
inline constexpr char kNewStyle = "Н"_cp866[0], kOldStyle = "С"_cp866[0];
inline constexpr std::string_view kTimeUnknown = "неизвестно"_cp866;
}  // namespace formletters
using formletters::kNorth, formletters::kSouth, formletters::kEast, formletters::kWest,
    formletters::kNewStyle, formletters::kOldStyle, formletters::kTimeUnknown;

struct FormField {
  std::string_view label;  // CP866
  FieldKind kind;
  int maxLength;  // characters the field takes
  int min, max;   // range of a number field
};

enum FieldIndex : int {
  kName,
  kSex,
  kDay,
  kMonth,
  kYear,
  kCalendar,
  kHour,
  kMinute,
  kSecond,
  kWithin,
  kPlace,
  kLatDeg,
  kLatMin,
  kLatSide,
  kLonDeg,
  kLonMin,
  kLonSide,
  kZone,
  kOffset,
  kExtraText,
  kFieldCount
};

const std::array<FormField, kFieldCount>& formFields();

using FormValues = std::array<std::string, kFieldCount>;  // CP866 text of each field

// An empty form: the Gregorian calendar ("Н", new style) chosen.
FormValues emptyForm();

// The message for a value out of range (CP866), or nothing when the field is valid.
// The day is also checked against the month, year and calendar once those are valid; the
// zone must be one tzdata knows unless an offset is typed; the place is free text.
std::optional<std::string> checkField(int index, const FormValues& values);
// The first field of 0..last that is not valid, or -1.
int firstInvalidField(const FormValues& values, int last = kFieldCount - 1);

// A key typed into a one-letter field as the letter it stands for: the Cyrillic letters
// and the Latin keys they share on a Russian keyboard, in capitals (0 when it is none).
char letterFieldKey(FieldKind kind, int key);
// Whether a key may go into a zone ("Europe/Moscow") or offset ("+3", "-4:56:02") field.
bool acceptsKey(FieldKind kind, int key);

// ---- How far the recorded time is trusted ----

// The within field: empty (the clock time's roundness says: ±30 on the hour, ±15 on the half
// hour, ±5 on a multiple of five, ±2 otherwise), minutes either way (0 to
// civil::kMaxWithinMinutes), or "неизвестно" (kTimeUnknown: the client does not know the time,
// the whole day). It is kept in the side file's local entry as "withinMinutes" or
// "timeUnknown", never in the record.
// The field after a key: a digit adds to the minutes (and replaces "неизвестно"), Н (or the
// Latin key on its place) gives "неизвестно", Backspace takes "неизвестно" away whole.
std::string withinAfterKey(const std::string& field, int key);
// The field as the side file's local entry has it, and the local entry as the field sets it
// (its other keys stay).
std::string withinFieldOf(const SideLocal& local);
void setWithin(SideLocal& local, const std::string& field);

// The zone the zone field names: a tzdata zone as typed ("Europe/Moscow"), else the zone of
// the atlas's town of that name ("Екатеринбург", CP866); nothing when it names neither.
struct ZoneOfField {
  std::string zone;  // IANA name
  std::string town;  // UTF-8, "" when the field holds the zone itself
};
std::optional<ZoneOfField> zoneOfField(const std::string& text);

// ---- The place ----

// A town taken from the atlas, and the coordinates and zone it put into the form: while
// the form still shows them, the place is the atlas's; once they are typed over, the
// astrologer's ("manual": a village the atlas lacks, a correction).
struct PickedPlace {
  civil::Town place;
  FormValues filled;  // the form as the pick left it
};

// Puts the town into the form: its name in the place field, its coordinates to the
// minute of arc, its zone.
PickedPlace pickPlace(FormValues& values, const civil::Town& place);
bool coordinatesFromAtlas(const FormValues& values, const std::optional<PickedPlace>& picked);
// The place's longitude in degrees: the atlas's exact one while the form shows the pick,
// otherwise the typed degrees and minutes (nothing while they are not valid).
std::optional<double> formLongitude(const FormValues& values,
                                    const std::optional<PickedPlace>& picked);
// The town whose zone typed coordinates are offered: the atlas's nearest town, while the
// coordinates are typed (not the atlas's), valid, and neither zone nor offset is given.
std::optional<civil::Town> zoneOffered(const FormValues& values,
                                       const std::optional<PickedPlace>& picked);
// One line of the atlas list: "Одесса, Одесская область, Украина, 1 013 159" (CP866, letters
// outside the code page spelt without their accents), at most `width` characters.
std::string placeLine(const civil::Town& place, std::size_t width);

// ---- The local time and its conversion ----

// The form's local entry, once the date, time, coordinates and zone or offset are valid.
std::optional<civil::LocalEntry> formEntry(const FormValues& values,
                                           const std::optional<PickedPlace>& picked);
// The lines shown live under the form (CP866): the zone, offset and summer time; the UT
// (or both readings of a doubled or skipped time); the Gregorian date of a Julian one.
std::vector<std::string> statusLines(const FormValues& values,
                                     const std::optional<PickedPlace>& picked);
// "1) 05:30:00 UT (EDT)" — a reading as the question about an ambiguous time offers it.
std::string readingChoice(int number, const civil::Reading& reading);

// ---- What is saved ----

// The record of a valid form at the chosen reading's UT: south and west as negative degrees
// and minutes; the name cut to 16 characters and the text to 15 as the record holds them.
PersonRecord personFromForm(const FormValues& values, const civil::Reading& reading);
// Lines 1..13 of a person record.
std::vector<std::string> personRecordLines(const PersonRecord& person);
// The side file of the person saved under `file` (texts in UTF-8, uncut).
PersonSide sideFromForm(const FormValues& values, const std::optional<PickedPlace>& picked,
                        const civil::Conversion& conversion, const civil::Reading& reading,
                        const std::string& file);

}  // namespace zodrin::modules
