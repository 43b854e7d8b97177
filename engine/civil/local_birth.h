// The local side of a person's birth, read from the side file beside the record: the place,
// the zone or the offset typed by hand, the clock time the client gave. The screens show the
// person's own clock beside UT with it. The record stays what counts: a side file whose
// recorded moment is not the record's is out of date and gives no clock.
#pragma once

#include <optional>
#include <string>

#include "engine/chart/chart.h"
#include "engine/civil/civil_time.h"
#include "store/records/side_file.h"

namespace zodrin::civil {

struct LocalBirth {
  enum class State {
    None,        // no side file, or one without a local entry: UT only, as before
    Current,     // the side file describes the record
    OutOfDate,   // the record was changed elsewhere: the local entry no longer describes it
    Unreadable,  // the side file could not be read (`problem` names it)
  };
  State state = State::None;
  std::string problem;              // UTF-8
  std::string place;                // "Москва, Россия" (UTF-8), "" when none was given
  std::string zone;                 // IANA name, "" with an offset typed by hand
  std::optional<double> longitude;  // degrees east, for the birthplace's mean time
  std::optional<int> manualOffset;  // seconds east of UT, when typed by hand
  DateTime local;                   // the local entry as typed, in `calendar`
  Calendar calendar = Calendar::Gregorian;
  std::optional<DateTime> firstUt;  // the moment as first entered
  bool rectified = false;           // a rectified moment was saved
  // The local entry's "timeUnknown" (the client does not know the time) and "withinMinutes"
  // (how far either way the astrologer trusts the recorded time).
  bool timeUnknown = false;
  std::optional<int> withinMinutes;

  // Whether the person's clock can be shown: a current side file with a zone or an offset.
  bool hasClock() const { return state == State::Current && (manualOffset || !zone.empty()); }
};

// The most minutes either way "withinMinutes" holds: half a day, the whole window.
inline constexpr int kMaxWithinMinutes = 720;
// The local entry's "timeUnknown" and "withinMinutes" (0..kMaxWithinMinutes; anything else is
// not read).
void trustOf(const SideLocal& local, bool& timeUnknown, std::optional<int>& withinMinutes);

LocalBirth localBirthOf(const SideRead& read, const BirthData& record);

// The record's moment as a DateTime (fields as stored).
DateTime recordUt(const BirthData& record);

// The person's clock at a UT moment: the zone with its history (the birthplace's mean time
// before the zone's first standard time) or the offset typed by hand. Nothing without a clock.
struct LocalClock {
  DateTime local;
  int offsetSeconds = 0;
  std::string abbrev;  // "" with a typed offset
  bool summerTime = false;
  bool meanTime = false;
  bool manual = false;
};
std::optional<LocalClock> clockAt(const LocalBirth& birth, const DateTime& ut);

// The steps of `stepMinutes` from the first step of the local calendar day of birth (as the
// client gave it) to the record's moment, when that day holds the moment and `steps` steps
// from there cover it; nothing otherwise (no clock, or the moment outside that day).
std::optional<int> stepsIntoLocalDay(const LocalBirth& birth, const DateTime& ut, int stepMinutes,
                                     int steps);

// Where a sweep of `steps` steps of `stepMinutes` begins, in steps before the moment `ut`:
// half the sweep before it (the recorded moment ± 12 hours, across either midnight), or, when
// the time is unknown, at the first step of the local calendar day of birth where the clock and
// that day allow it (stepsIntoLocalDay). The chart screen's sweep, the astrologer's sheet, the
// client's document and zodrin-chart's event search take their window from it.
int sweepStepsBefore(const LocalBirth& birth, const DateTime& ut, int stepMinutes, int steps);

}  // namespace zodrin::civil
