// The events of the person's life: the events screen over the person's side file, and the
// event search the sweep shows. The side file is shared with the other programs: each change
// reads it again and replaces it whole with only the events (and a line of history) changed,
// and one that cannot be read is never written over.
#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "engine/civil/local_birth.h"
#include "engine/events/birth_time.h"
#include "engine/events/search.h"
#include "engine/events/sensitive.h"
#include "store/records/archive.h"
#include "store/records/side_file.h"
#include "views/reports.h"
#include "views/screens/events_screen.h"
#include "programs/meran/shell.h"

namespace zodrin {
namespace {

namespace ev = events;

double todayJd() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return 2440587.5 + std::chrono::duration<double>(now).count() / 86400.0;
}

std::string birthDateText(const PersonRecord& p) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%d", p.birthDay, p.birthMonth, p.birthYear);
  return text;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::optional<SetMoment> lifeEventsScreen() {
  const PersonRecord& person = runRecords().person;
  const std::string& file = shellState().personFileName;
  const std::filesystem::path path = sideFileIn(dos::hostPath(kPersonsFolder), file);
  EventsView view;
  view.title = trimmed(person.name) + "  " + birthDateText(person);
  view.birthText = birthDateText(person);
  view.birthDayJd = ev::julianDay(person.birthYear, person.birthMonth, person.birthDay, 0);
  view.todayJd = todayJd();
  if (path.empty()) {
    view.readOnly = true;
    view.message = std::string("СОБЫТИЯ НЕ ЗАПИСАТЬ: "_cp866) + personRecordPath();
    view.messageIsError = true;
  } else {
    const SideRead read = readSideFile(path, file);
    if (read.status == SideStatus::Unreadable) {
      view.readOnly = true;
      view.message = std::string("НЕ ПРОЧИТАН: "_cp866) + utf8ToCp866(read.problem);
      view.messageIsError = true;
    }
    view.events = read.side.events;
  }
  // The search over the sweep's day, from the set moment: again after each change.
  SweepLocalTimes local;
  const Sweep sweep = sweepOfPerson(local);
  const auto search = [&] {
    return std::make_shared<const SweepEvents>(sweepEventsOf(person, sweep));
  };
  view.sweep = &sweep;
  if (!local.at.empty()) view.local = &local;
  setEventsSearch(view, search());
  view.trialSecond = secondOfMoment(sweep, sweepEventWindow(sweep, person), shellState().set);
  const auto save = [&](const std::vector<SideEvent>& events, const std::string& change) {
    // Read again under the archive's lock: another program may have written the side file
    // meanwhile, or deleted the person.
    const std::string problem = archive::updateSideFile(
        archive::Folders::of(dos::hostPath(".")), file, [&](PersonSide& side) {
          side.events = events;
          side.history.push_back({savedNow(), change, SideJson::object()});
        });
    return problem.empty() ? problem : std::string("НЕ ЗАПИСАНО: "_cp866) + utf8ToCp866(problem);
  };
  return eventsScreen(view, save, search);
}

SweepEvents sweepEventsOf(const PersonRecord& person, const Sweep& sweep) {
  SweepEvents out;
  const std::string& file = shellState().personFileName;
  const ev::Window window = sweepEventWindow(sweep, person);
  const ev::RecordPlace place{person.birthDay,    person.birthMonth,  person.birthYear,
                              person.latitudeDeg, person.latitudeMin, person.longitudeDeg,
                              person.longitudeMin};
  // The precise engine covers years 1 to 2999; a record outside them gets the plain sweep.
  if (person.birthYear < 1 || person.birthYear > 2999) return out;
  const double birthDay = ev::julianDay(person.birthYear, person.birthMonth, person.birthDay, 0);
  const double today = todayJd();
  const SideRead read = readSideFile(sideFileIn(dos::hostPath(kPersonsFolder), file), file);
  for (size_t k = 0; k < read.side.events.size(); ++k) {
    if (out.events.size() == ev::kMostEvents) break;  // a search takes no more
    const SideEvent& s = read.side.events[k];
    const auto date = ev::parseEventDate(s.date);
    const auto kind = ev::kindOfId(s.kind);
    if (!date || !kind || ev::beforeBirth(*date, birthDay) || ev::inFuture(*date, today)) continue;
    out.events.push_back({*date, *kind, s.note});
    out.sideIndex.push_back(static_cast<int>(k));
  }
  try {
    out.signChanges = ev::angleSignChanges(place, window);
    if (!out.events.empty()) {
      ev::SearchOptions options;
      options.todayJd = today;
      out.search = ev::searchEvents(ev::birthPlaceOf(place), out.events, window, options);
      // The recorded time as evidence: the side file says how far it is trusted, else the
      // roundness of the clock time the client gave.
      const civil::LocalBirth local = civil::localBirthOf(read, person);
      const bool clock = local.state == civil::LocalBirth::State::Current;
      const int minute = clock ? local.local.hour * 60 + local.local.minute
                               : person.birthHour * 60 + person.birthMinute;
      out.birthTime = ev::estimateBirthTime(
          out.search, out.events,
          ev::recordedTimeOf(person.birthHour * 3600 + person.birthMinute * 60 + person.birthSecond,
                             minute, clock && local.timeUnknown,
                             clock ? local.withinMinutes : std::nullopt),
          options);
    }
  } catch (const ev::EngineError&) {
    // A date the engine refuses: the sweep without its event parts.
    return SweepEvents{};
  }
  return out;
}

}  // namespace zodrin
