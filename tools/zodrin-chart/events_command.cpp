/*
 * Runs the event search for one record file and prints its report as JSON. The arguments are first
 * split into raw text, the record is read next, and only then are the values checked, since
 * several checks need the birth date. Given and stored events are merged into one report, a window
 * of candidate times is laid on a grid, and the search, the birth time estimate and the sign
 * changes all work on that window. Helpers throw Bad for a value they cannot use, and the command
 * turns it into exit code 2. A second command runs the plain sweep from the same starting rule.
 */
#include "tools/zodrin-chart/events_command.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/civil/local_birth.h"
#include "engine/sweep/sweep.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "tools/zodrin-chart/events_json.h"
#include "tools/zodrin-chart/record_file.h"
#include "tools/zodrin-chart/sweep_command.h"

namespace zodrin {
namespace {

using namespace events;

constexpr const char* kUsage =
    "usage: zodrin-chart --events PERSON-RECORD-FILE [--event YYYY[-MM[-DD]]:KIND]...\n"
    "                    [--only-given] [--window HH:MM-HH:MM] [--step MINUTES]\n"
    "                    [--techniques ID[,ID...]] [--recorded-within MINUTES|unknown]\n"
    "                    [--house-system S]";

// Thrown by the helpers below with a message ready for the user; eventsCommand catches it, adds
// the program name and returns 2.
struct Bad {
  std::string message;
};

// The values as typed, not yet checked. The views point into the caller's arguments, so these must
// outlive this struct; only the record path is copied.
struct Arguments {
  std::string record;
  std::vector<std::string_view> events;
  bool onlyGiven = false;
  // An empty slot means the flag was not given, which selects the default later and lets a
  // repeated flag be noticed.
  std::optional<std::string_view> window, step, techniques, recordedWithin, houseSystem;
};

Arguments parse(const std::vector<std::string_view>& args) {
  Arguments a;
  bool recordSeen = false;
  // Moves k on to the value it returns, so the loop's own ++k then steps past it. The following
  // word is taken whatever it looks like, even another flag.
  auto value = [&](std::size_t& k) {
    if (k + 1 == args.size()) throw Bad{std::string(args[k]) + " needs a value"};
    return args[++k];
  };
  // The repeat check comes before value() moves k, so args[k] still names the flag in the message.
  auto once = [&](std::optional<std::string_view>& slot, std::size_t& k) {
    if (slot) throw Bad{std::string(args[k]) + " given twice"};
    slot = value(k);
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view f = args[k];
    if (f == "--events") {
      // A separate flag is kept because an empty path is also a value, so a.record being empty
      // would not show that --events was seen.
      if (recordSeen) throw Bad{"--events given twice"};
      a.record = std::string(value(k));
      recordSeen = true;
    } else if (f == "--event") {
      a.events.push_back(value(k));
    } else if (f == "--only-given") {
      a.onlyGiven = true;
    } else if (f == "--window") {
      once(a.window, k);
    } else if (f == "--step") {
      once(a.step, k);
    } else if (f == "--techniques") {
      once(a.techniques, k);
    } else if (f == "--house-system") {
      once(a.houseSystem, k);
    } else if (f == "--recorded-within") {
      once(a.recordedWithin, k);
    } else {
      throw Bad{"unknown argument '" + std::string(f) + "'"};
    }
  }
  if (a.onlyGiven && a.events.empty()) throw Bad{"--only-given without any --event"};
  return a;
}

std::string kindList() {
  std::string s;
  for (const KindRow& row : kindTable()) s += (s.empty() ? "" : ", ") + std::string(row.id);
  return s;
}

// One event from the command line; a bad date or kind is named with what is allowed.
Event givenEvent(std::string_view text) {
  // A date holds no colon, so the first one ends it and all the rest is looked up as the kind.
  const auto colon = text.find(':');
  const std::string shown = "--event " + std::string(text);
  if (colon == std::string_view::npos) throw Bad{shown + ": expected YYYY[-MM[-DD]]:KIND"};
  const auto date = parseEventDate(text.substr(0, colon));
  if (!date)
    throw Bad{shown + ": the date '" + std::string(text.substr(0, colon)) +
              "' is not YYYY, YYYY-MM or YYYY-MM-DD (a real date, years 1 to 2999)"};
  const auto kind = kindOfId(text.substr(colon + 1));
  if (!kind)
    throw Bad{shown + ": unknown kind '" + std::string(text.substr(colon + 1)) + "' (" +
              kindList() + ")"};
  // The last field is the note, which only stored events can carry.
  return {*date, *kind, ""};
}

// Whole minutes of "HH:MM" (00:00 .. 24:00).
std::optional<int> clockMinutes(std::string_view t) {
  // The hour may have one or two digits, the minute must have two: "9:05" has its colon at 1 and
  // length 4, and passes; "09:5" has its colon at 2 but length 4 instead of 5, and fails.
  const auto colon = t.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || t.size() != colon + 3)
    return std::nullopt;
  int h = 0, m = 0;
  // Digits are checked first because from_chars would accept a minus sign and would stop quietly
  // at a stray character. After these loops its results need no check.
  for (char ch : t.substr(0, colon))
    if (ch < '0' || ch > '9') return std::nullopt;
  for (char ch : t.substr(colon + 1))
    if (ch < '0' || ch > '9') return std::nullopt;
  std::from_chars(t.data(), t.data() + colon, h);
  std::from_chars(t.data() + colon + 1, t.data() + t.size(), m);
  // 24:00 passes as 1440, the end of the day; 24:01 does not.
  if (m > 59 || h > 24 || (h == 24 && m > 0)) return std::nullopt;
  return h * 60 + m;
}

int stepOf(std::optional<std::string_view> text) {
  if (!text) return 1;
  int step = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), step);
  // The end pointer must reach the end of the text, or "5x" would pass as 5. The lower bound of 1
  // also matters to windowOf, which divides by the step.
  if (error != std::errc() || end != text->data() + text->size() || step < 1 || step > 1440)
    throw Bad{"--step: expected whole minutes from 1 to 1440, got '" + std::string(*text) + "'"};
  return step;
}

// The window given, else the one rule of the sweeps and the documents: from the sweep's first
// quarter hour (the recorded moment 12 hours back, or the local day's first quarter hour that
// keeps the recorded minute's offset when the time is unknown), then whole steps back from the
// recorded moment so that it stays a candidate.
Window windowOf(std::optional<std::string_view> text, int step, const PersonRecord& person,
                const civil::LocalBirth& local) {
  if (!text) {
    const int quarters =
        civil::sweepStepsBefore(local, civil::recordUt(person), kSweepStepMinutes, kSweepSteps);
    // Integer division rounds down to whole steps, which keeps the recorded moment on the grid.
    // With 450 minutes before it and a step of 7, 64 steps make 448 minutes, so a record at
    // 04:35:20 starts at 21:07:20 the day before.
    const int before = quarters * kSweepStepMinutes / step;
    const int recorded = person.birthHour * 3600 + person.birthMinute * 60 + person.birthSecond;
    // The start is in seconds from 0:00 UT of the birth date and can be negative: 04:35:20 is
    // 16520, and 720 minutes earlier is -26680, which is 16:35:20 the day before.
    return dayWindowFrom(recorded - before * step * 60, step);
  }
  const auto dash = text->find('-');
  const auto from =
      dash == std::string_view::npos ? std::nullopt : clockMinutes(text->substr(0, dash));
  const auto to =
      dash == std::string_view::npos ? std::nullopt : clockMinutes(text->substr(dash + 1));
  if (!from || !to)
    throw Bad{"--window: expected HH:MM-HH:MM (UT), got '" + std::string(*text) + "'"};
  // A window that ends before it begins runs past midnight into the next day.
  const int last = *to >= *from ? *to : *to + 1440;
  Window w;
  w.firstSecond = *from * 60;
  w.stepSeconds = step * 60;
  // The last candidate is the last whole step that still fits, and it is included. 10:00-12:00 by
  // 7 gives 17 steps and ends at 11:59; 23:30-00:30 by 15 gives 4 steps, so 5 candidates, and ends
  // at second 88200, past midnight. Equal ends leave a single candidate.
  w.lastSecond = w.firstSecond + (last - *from) / step * step * 60;
  return w;
}

TechniqueSet techniquesOf(std::optional<std::string_view> text) {
  TechniqueSet set;
  if (!text) return set;
  // A given list replaces the defaults instead of adding to them, so every technique is switched
  // off before the named ones are switched on.
  for (const TechniqueRow& row : techniqueTable()) set.set(row.technique, false);
  std::string_view rest = *text;
  while (true) {
    const auto comma = rest.find(',');
    // Without a comma the count is npos and substr takes all that is left, which is the last id;
    // the loop ends after it.
    const std::string_view id = rest.substr(0, comma);
    const auto t = techniqueOfId(id);
    if (!t) {
      std::string ids;
      for (const TechniqueRow& row : techniqueTable())
        ids += (ids.empty() ? "" : ", ") + std::string(row.id);
      throw Bad{"--techniques: unknown technique '" + std::string(id) + "' (" + ids + ")"};
    }
    set.set(*t, true);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return set;
}

// The recorded time's uncertainty as given: whole minutes 0..720, or "unknown".
std::optional<int> withinOf(std::string_view text) {
  // An empty result means "unknown", not a failure; a value that cannot be read throws.
  if (text == "unknown") return std::nullopt;
  int m = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), m);
  if (error != std::errc() || end != text.data() + text.size() || m < 0 || m > 720)
    throw Bad{"--recorded-within: expected whole minutes from 0 to 720 or 'unknown', got '" +
              std::string(text) + "'"};
  return m;
}

// The recorded time and its uncertainty: --recorded-within, else the side file's local entry
// ("withinMinutes", "timeUnknown"), else the roundness of the clock time the client gave (the
// UT of the record when there is no local entry).
RecordedTime recordedOf(const PersonRecord& person, const Arguments& a,
                        const civil::LocalBirth& local, std::string& source) {
  const int second = person.birthHour * 3600 + person.birthMinute * 60 + person.birthSecond;
  // Roundness is judged on the clock the client used, because a zone offset that is not a whole
  // hour can make a round local time look uneven in UT.
  const int clockMinute = local.hasClock() ? local.local.hour * 60 + local.local.minute
                                           : person.birthHour * 60 + person.birthMinute;
  if (a.recordedWithin) {
    source = "command line";
    const std::optional<int> m = withinOf(*a.recordedWithin);
    // For "unknown" the third argument is true and the 0 merely fills the minutes.
    return recordedTimeOf(second, clockMinute, !m, m.value_or(0));
  }
  // Only an entry that still matches the record counts, and only if it says something about trust;
  // otherwise the roundness decides.
  const bool fromSide = local.state == civil::LocalBirth::State::Current &&
                        (local.timeUnknown || local.withinMinutes);
  source = fromSide ? "side file" : "roundness";
  return fromSide ? recordedTimeOf(second, clockMinute, local.timeUnknown, local.withinMinutes)
                  : recordedTimeOf(second, clockMinute, false, std::nullopt);
}

double todayNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // 2440587.5 is the Julian day of 1970-01-01 00:00 UTC, the system clock's epoch; the half is
  // there because Julian days begin at noon.
  return 2440587.5 + std::chrono::duration<double>(now).count() / 86400.0;
}

// Why a date cannot be used for this person, or "".
std::string dateProblem(const EventDate& d, double birthDay, double today) {
  if (beforeBirth(d, birthDay)) return "before the birth";
  if (inFuture(d, today)) return "in the future";
  return "";
}

}  // namespace

int eventsCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                  double todayJd) {
  Arguments a;
  try {
    a = parse(args);
  } catch (const Bad& b) {
    // The usage is shown only for a malformed command line; a bad value found later gets its
    // message alone.
    err << "zodrin-chart: " << b.message << "\n" << kUsage << "\n";
    return 2;
  }
  const RecordFileName at = recordFileNameOf(a.record);
  PersonRecord person;
  if (std::string problem; !readRecordArgument(a.record, person, problem)) {
    err << "zodrin-chart: " << problem << "\n";
    return 1;
  }
  EventsReport r;
  r.file = at.file;
  r.birth = birthPlaceOf({person.birthDay, person.birthMonth, person.birthYear, person.latitudeDeg,
                          person.latitudeMin, person.longitudeDeg, person.longitudeMin});
  const double today = todayJd > 0 ? todayJd : todayNow();
  try {
    // Checked before the year goes into julianDay and the engine.
    if (person.birthYear < 1 || person.birthYear > 2999)
      throw Bad{a.record + ": the birth year " + std::to_string(person.birthYear) +
                " lies outside the precise engine's years 1 to 2999"};
    if (std::fabs(r.birth.latitude) > 90)
      throw Bad{a.record + ": the latitude " + std::to_string(r.birth.latitude) +
                " is beyond a pole"};
    // 0h of the birth date, not the recorded time, is the limit for the future check here and for
    // each event's date below.
    const double birthDay = julianDay(r.birth.year, r.birth.month, r.birth.day, 0);
    if (birthDay > today) throw Bad{a.record + ": the birth lies in the future"};
    const int step = stepOf(a.step);
    r.options.techniques = techniquesOf(a.techniques);
    if (a.houseSystem) {
      const auto system = houseSystemOfId(*a.houseSystem);
      if (!system)
        throw Bad{"--house-system: unknown system '" + std::string(*a.houseSystem) + "' (" +
                  houseSystemIds() + ")"};
      r.birth.houses = *system;
    }
    r.options.todayJd = today;
    // Too many given events are an error, while an excess that arises only with the stored ones is
    // trimmed further down with a notice.
    if (a.events.size() > kMostEvents)
      throw Bad{"--event: at most " + std::to_string(kMostEvents) + " events, got " +
                std::to_string(a.events.size())};
    for (std::string_view text : a.events) {
      const Event e = givenEvent(text);
      if (const std::string p = dateProblem(e.date, birthDay, today); !p.empty())
        throw Bad{"--event " + std::string(text) + ": " + p + " (born " +
                  formatEventDate({r.birth.year, r.birth.month, r.birth.day}) + ")"};
      r.events.push_back(e);
      // sources runs parallel to events, entry for entry, so each insert or resize of one must be
      // made on the other.
      r.sources.push_back("command line");
    }
    // The side file is read even with --only-given, because its local entry still sets the trust,
    // the window and the offset.
    const std::filesystem::path side = sidePathOfRecord(a.record);
    const SideRead read = readSideFile(side, at.file);
    const civil::LocalBirth local = civil::localBirthOf(read, person);
    r.recorded = recordedOf(person, a, local, r.recordedSource);
    // The window follows the trust taken: --recorded-within over the side file's.
    civil::LocalBirth trusted = local;
    // Only the copy is changed, so the local offset and the out-of-date check below still see the
    // side file's own entry. "--recorded-within 30" thus brings back the 12 hour window for a
    // person whose time is stored as unknown.
    if (a.recordedWithin) trusted.timeUnknown = !withinOf(*a.recordedWithin);
    const Window window = windowOf(a.window, step, person, trusted);
    // Without a usable clock the offset stays unset and the report has no local times.
    if (const auto clock = civil::clockAt(local, civil::recordUt(person)))
      r.localOffset = clock->offsetSeconds;
    if (local.state == civil::LocalBirth::State::OutOfDate)
      r.notices.push_back(side.string() +
                          ": its local entry is out of date (the record was changed elsewhere); "
                          "no local times, and the record's own time is the recorded one");
    if (!a.onlyGiven) {
      // The stored events come first; a side file or an entry that cannot be used is named
      // and left out, never rewritten.
      if (read.status == SideStatus::Unreadable)
        r.notices.push_back(read.problem + "; its events are not used");
      std::vector<Event> stored;
      for (const SideEvent& s : read.side.events) {
        const auto date = parseEventDate(s.date);
        const auto kind = kindOfId(s.kind);
        // The order of the tests matters: the date is dereferenced only once both date and kind
        // are known to be there. An empty text means the event can be used.
        std::string problem = !date   ? "the date is not YYYY, YYYY-MM or YYYY-MM-DD"
                              : !kind ? "unknown kind"
                                      : dateProblem(*date, birthDay, today);
        if (!problem.empty()) {
          r.notices.push_back(side.string() + ": event " + s.date + ":" + s.kind + ": " + problem +
                              "; left out");
          continue;
        }
        stored.push_back({*date, *kind, s.note});
      }
      // Inserted as one block, so the stored events keep their own order ahead of the given ones.
      r.events.insert(r.events.begin(), stored.begin(), stored.end());
      r.sources.insert(r.sources.begin(), stored.size(), "side file");
    }
    // The cut is made at the end, so given events go first: with a limit of 200, 195 stored and 10
    // given lose the last 5 given.
    if (r.events.size() > kMostEvents) {
      r.notices.push_back(std::to_string(r.events.size() - kMostEvents) + " of the " +
                          std::to_string(r.events.size()) + " events left out: a search takes " +
                          std::to_string(kMostEvents));
      r.events.resize(kMostEvents);
      r.sources.resize(kMostEvents);
    }
    // Printed before the polar notice is added, so that one appears in the report only.
    for (const std::string& n : r.notices) err << "zodrin-chart: " << n << "\n";
    if (std::fabs(r.birth.latitude) > 66.5 &&
        (r.birth.houses == HouseSystem::Placidus || r.birth.houses == HouseSystem::Koch))
      r.notices.push_back(std::string("beyond the polar circle ") +
                          houseSystemRow(r.birth.houses).name +
                          " cusps do not exist: the engine gives Porphyry cusps there");
    r.result = searchEvents(r.birth, r.events, window, r.options);
    // Needs the finished search result, and the events in the same order as the search had them.
    r.birthTime = estimateBirthTime(r.result, r.events, r.recorded, r.options);
    r.signChanges =
        angleSignChanges({person.birthDay, person.birthMonth, person.birthYear, person.latitudeDeg,
                          person.latitudeMin, person.longitudeDeg, person.longitudeMin},
                         window);
  } catch (const Bad& b) {
    err << "zodrin-chart: " << b.message << "\n";
    return 2;
  } catch (const EngineError& e) {
    err << "zodrin-chart: " << a.record << ": " << e.what() << "\n";
    return 2;
  }
  // Written only once everything has succeeded, so out stays empty whenever the exit code is not
  // 0.
  out << eventsJson(r).dump(2) << "\n";
  return 0;
}

int recordSweepCommand(std::string_view record, std::ostream& out, std::ostream& err) {
  const std::string path(record);
  // The callback tells the sweep how many of its steps lie before the recorded moment. It uses the
  // same call as windowOf, so both commands start alike: 16:35 the day before for a record at
  // 04:35:20, or the local day's first quarter hour when the side file calls the time unknown.
  return sweepCommand(path, out, err, [&](const PersonRecord& person) {
    return civil::sweepStepsBefore(civil::localBirthOf(sideOfRecord(path), person),
                                   civil::recordUt(person), kSweepStepMinutes, kSweepSteps);
  });
}

}  // namespace zodrin
