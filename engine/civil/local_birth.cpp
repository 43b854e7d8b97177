/*
 * Turns a side file and its birth record into a LocalBirth, then uses that value to read UT
 * moments on the person's own clock and to place a sweep's start. localBirthOf settles the state
 * first; clockAt and stepsIntoLocalDay both ask hasClock() before anything else, so an out-of-date
 * or unreadable entry yields no clock. sweepStepsBefore builds on stepsIntoLocalDay and falls back
 * to half the sweep. Nothing is kept between calls.
 */
#include "engine/civil/local_birth.h"

#include <algorithm>

namespace zodrin::civil {

namespace {

std::optional<DateTime> parseDate(const std::string& date, const std::string& time) {
  return parseDateTime(date + "T" + time);
}

std::string joined(const SidePlace& p) {
  std::string s = p.name;
  // A country equal to the name is left out, so a place named like its country is not written
  // twice.
  for (const std::string* part : {&p.country})
    if (!part->empty() && *part != p.name) s += (s.empty() ? "" : ", ") + *part;
  return s;
}

}  // namespace

DateTime recordUt(const BirthData& p) {
  return {p.birthYear, p.birthMonth, p.birthDay, p.birthHour, p.birthMinute, p.birthSecond};
}

void trustOf(const SideLocal& local, bool& timeUnknown, std::optional<int>& withinMinutes) {
  const SideJson& extra = local.extra;
  timeUnknown = extra.contains("timeUnknown") && extra["timeUnknown"].is_boolean() &&
                extra["timeUnknown"].get<bool>();
  // Cleared first, so a value the caller already held does not survive a missing or out-of-range
  // entry.
  withinMinutes.reset();
  if (extra.contains("withinMinutes") && extra["withinMinutes"].is_number_integer()) {
    const int m = extra["withinMinutes"].get<int>();
    if (m >= 0 && m <= kMaxWithinMinutes) withinMinutes = m;
  }
}

LocalBirth localBirthOf(const SideRead& read, const BirthData& record) {
  LocalBirth b;
  if (read.status == SideStatus::Unreadable) {
    b.state = LocalBirth::State::Unreadable;
    b.problem = read.problem;
    return b;
  }
  if (read.status == SideStatus::Missing || !read.side.local) return b;
  const PersonSide& s = read.side;
  const auto local = parseDate(s.local->date, s.local->time);
  const auto calendar =
      calendarFromName(s.local->calendar.empty() ? "gregorian" : s.local->calendar);
  // The null tests must come first: the two validity checks dereference both optionals.
  if (!local || !calendar || !validDate(*local, *calendar) || !validTime(*local)) {
    b.state = LocalBirth::State::Unreadable;
    b.problem = "local entry \"" + s.local->date + " " + s.local->time + "\" is not a date";
    return b;
  }
  b.local = *local;
  b.calendar = *calendar;
  if (s.place) {
    b.place = joined(*s.place);
    b.zone = s.place->zone;
    b.longitude = s.place->longitude;
  }
  // An offset from another source, such as the atlas, is dropped here; the clock then follows the
  // zone's history.
  if (s.offsetSource == "manual" && s.offsetSeconds) b.manualOffset = s.offsetSeconds;
  if (!b.manualOffset && !b.zone.empty() && !knownZone(b.zone)) b.zone.clear();
  if (!s.firstUt.empty()) b.firstUt = parseDateTime(s.firstUt);
  b.rectified = !s.rectified.empty();
  trustOf(*s.local, b.timeUnknown, b.withinMinutes);
  // The fields are filled even for an out-of-date entry; the state alone makes hasClock() refuse
  // it.
  b.state =
      sideFileOutOfDate(s, record) ? LocalBirth::State::OutOfDate : LocalBirth::State::Current;
  return b;
}

std::optional<LocalClock> clockAt(const LocalBirth& birth, const DateTime& ut) {
  if (!birth.hasClock()) return std::nullopt;
  LocalClock c;
  if (birth.manualOffset) {
    c.offsetSeconds = *birth.manualOffset;
    c.local = dateTimeOf(secondsOf(ut) + c.offsetSeconds);
    c.manual = true;
    return c;
  }
  Reading r;
  if (!toLocal(ut, birth.zone, birth.longitude, r, c.local)) return std::nullopt;
  c.offsetSeconds = r.offsetSeconds;
  c.abbrev = r.abbrev;
  c.summerTime = r.summerTime;
  c.meanTime = r.meanTime;
  return c;
}

std::optional<int> stepsIntoLocalDay(const LocalBirth& birth, const DateTime& ut, int stepMinutes,
                                     int steps) {
  if (!birth.hasClock()) return std::nullopt;
  LocalEntry midnight;
  midnight.local = birth.local;
  midnight.local.hour = midnight.local.minute = midnight.local.second = 0;
  midnight.calendar = birth.calendar;
  midnight.zone = birth.zone;
  midnight.longitude = birth.longitude;
  midnight.offsetOverride = birth.manualOffset;
  const Conversion c = toUniversal(midnight);
  if (!c) return std::nullopt;
  // The day begins at the earliest reading of its midnight (a skipped midnight: where the
  // clocks went on from).
  long long start = secondsOf(c.readings.front().ut);
  for (const Reading& r : c.readings) start = std::min(start, secondsOf(r.ut));
  const long long into = secondsOf(ut) - start;
  // Must precede the division, which rounds toward zero: 60 seconds before the day would otherwise
  // count as step 0.
  if (into < 0) return std::nullopt;
  // From 21:00 to 23:52 UT is 10320 seconds; by steps of 900 that gives 11, the part step dropped.
  const long long k = into / (stepMinutes * 60LL);
  if (k >= steps) return std::nullopt;
  return static_cast<int>(k);
}

int sweepStepsBefore(const LocalBirth& birth, const DateTime& ut, int stepMinutes, int steps) {
  if (!birth.timeUnknown) return steps / 2;
  return stepsIntoLocalDay(birth, ut, stepMinutes, steps).value_or(steps / 2);
}

}  // namespace zodrin::civil
