// The life events as evidence for the chosen time: each event's best contact at the
// rectified minute, and whether the events single out a time at all (the chance check of the
// event search), in the client's language.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "views/documents/documents.h"
#include "engine/civil/local_birth.h"
#include "engine/events/birth_time.h"
#include "engine/events/search.h"
#include "engine/events/sensitive.h"
#include "engine/sweep/sweep.h"
#include "engine/forecast/texts.h"
#include "engine/vocabulary/names.h"

namespace zodrin::documents {

namespace {

// Turns a person's stored life events into Russian sentences that weigh them against the chart.
// addEventEvidence drops the events that cannot be compared, hands the rest to the event search
// over a window of candidate times, and writes the answers into DocumentFacts: a sentence per
// event, a summary with its verdict, a probability interval and a few questions. The helpers above
// it only word contacts, chances and stretches. Times travel as candidate indices or as seconds
// from 0h UT of the chart's date, and are moved to the stated local clock only when they are
// printed.
struct PointWords {
  std::string nominative;    // "Середина неба"
  std::string instrumental;  // "с натальной серединой неба"
};

// A body's words: "Луна", "с натальной Луной".
PointWords bodyWords(Body b) {
  const names::BodyNames& n = names::bodyNames(b);
  return {std::string(n.nominative.utf8),
          std::string(n.gender == names::Gender::Feminine ? "с натальной " : "с натальным ") +
              std::string(n.instrumental.utf8)};
}

// Indexed by house number, so index 0 is an empty filler that also serves numbers outside 1–12.
constexpr const char* kRoman[13] = {"",    "I",    "II", "III", "IV", "V",  "VI",
                                    "VII", "VIII", "IX", "X",   "XI", "XII"};

// The four angles go by their own names, the other cusps by a Roman numeral: 5 gives "Куспид V
// дома".
PointWords cuspWords(int cusp) {
  switch (cusp) {
    case 1:
      return {"Асцендент", "с натальным асцендентом"};
    case 10:
      return {"Середина неба", "с натальной серединой неба"};
    case 7:
      return {"Десцендент", "с натальным десцендентом"};
    case 4:
      return {"Глубина неба", "с натальной глубиной неба"};
    default:
      // The range check keeps a bad number from reading outside the table.
      const char* roman = kRoman[cusp >= 1 && cusp <= 12 ? cusp : 0];
      return {std::string("Куспид ") + roman + " дома",
              std::string("с натальным куспидом ") + roman + " дома"};
  }
}

std::string degreesMinutes(double degrees) {
  // Round to whole minutes before splitting: 1.999° is 119.94 minutes, so 120, and prints 2°00′,
  // where rounding the minutes alone could print 1°60′. The sign is dropped.
  const long minutes = std::lround(std::fabs(degrees) * 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld°%02ld′", minutes / 60, minutes % 60);
  return buf;
}

std::string contactSentence(const events::Contact& c) {
  // A contact without a positive value counts as no contact; none of its other fields are read.
  if (c.value <= 0) return "У выбранного времени нет заметного аспекта к этому событию.";
  // A cusp number other than 0 names the point; with 0 the body does. The moving and the natal
  // side are decided separately.
  const PointWords moving = c.movingCusp ? cuspWords(c.movingCusp) : bodyWords(c.movingBody);
  const PointWords natal = c.natalCusp ? cuspWords(c.natalCusp) : bodyWords(c.natalBody);
  std::string who;
  switch (c.technique) {
    case events::Technique::SolarArc:
      who = moving.nominative + " по дирекции солнечной дуги";
      break;
    case events::Technique::Transits:
      who = std::string("Транзитный ") + moving.nominative;
      break;
    case events::Technique::PrimaryDirections:
      // The string_view compares the characters of the method's name, not its address. Any name
      // but "mundane" is worded as zodiacal.
      who = moving.nominative + " по первичной дирекции (" +
            (std::string_view(c.method) == "mundane" ? "в мундо" : "в зодиаке") + ", ключ Найбода)";
      break;
    case events::Technique::SymbolicDirections:
      who = moving.nominative + " по символической дирекции (ключ 1° в год)";
      break;
    case events::Technique::TertiaryAngles:
      who = moving.nominative + " в третичной прогрессии";
      break;
    case events::Technique::MinorAngles:
      who = moving.nominative + " в минорной прогрессии";
      break;
    // Techniques without a case of their own are worded as a plain progression.
    default:
      who = moving.nominative + " в прогрессии";
  }
  return who + " — " + forecast::aspectNameRu(c.aspect) + " " + natal.instrumental + " (точность " +
         degreesMinutes(c.separation) + ").";
}

std::string hhmm(int secondOfDay) {
  // The remainder in C++ keeps the sign, so a day is added and the remainder taken again: -600
  // becomes 85800, printed 23:50, and 87000 becomes 600, printed 00:10. The change of date is not
  // shown.
  const int s = ((secondOfDay % 86400) + 86400) % 86400;
  char buf[16];
  // Seconds are cut off, not rounded: 07:41:59 prints as 07:41.
  std::snprintf(buf, sizeof buf, "%02d:%02d", s / 3600, s / 60 % 60);
  return buf;
}

// The offset of the stated time's clock from UT in seconds (0 without one).
int clockOffset(const StatedTime& clock) {
  return clock.hasLocal
             ? static_cast<int>(civil::secondsOf(clock.local) - civil::secondsOf(clock.ut))
             : 0;
}

// "10:14–10:27 по местному времени (05:14–05:27 UT)" of window seconds on the stated time's
// clock, "05:14–05:27 UT" without one.
std::string stretchOnClock(int fromSecond, int toSecond, const StatedTime& clock) {
  const std::string ut = hhmm(fromSecond) + "–" + hhmm(toSecond) + " UT";
  if (!clock.hasLocal) return ut;
  const int offset = clockOffset(clock);
  return hhmm(fromSecond + offset) + "–" + hhmm(toSecond + offset) + " по местному времени (" + ut +
         ")";
}

// The order of the tests matters: too few events, then no distinction, and only then the best
// stretch. addEventEvidence picks eventsVerdict by the same tests in the same order, so the two
// must change together or the sentence and the verdict will disagree.
std::string chanceSentence(const events::SearchResult& r, int chosen, const StatedTime& clock) {
  const events::Chance& c = r.chance;
  if (c.tooFewEvents)
    return "Событий пока слишком мало, чтобы по ним выбирать время рождения: для этого нужны хотя "
           "бы " +
           std::to_string(events::kFewestEventsForATime) + ".";
  const std::string odds = "случайные даты дают такое же совпадение в " +
                           std::to_string(c.atLeastAsHigh) + " случаях из " +
                           std::to_string(c.sets);
  if (!c.discriminates) return "События не различают варианты времени рождения: " + odds + ".";
  // Read only once the chance check discriminates; front() needs at least one stretch.
  const events::StretchRange& best = r.stretches.front().range;
  // Both ends belong to the stretch, and chosen is a candidate index like them, not a second of
  // the day.
  if (chosen >= best.first && chosen <= best.last)
    return "События подтверждают выбранное время: " + odds +
           ", а лучшие совпадения событий с "
           "картой приходятся именно на эти минуты.";
  // The stretch holds indices; secondOf turns them into window seconds before the clock's offset
  // is added.
  return "События указывают на другое время, " +
         stretchOnClock(r.window.secondOf(best.first), r.window.secondOf(best.last), clock) + ": " +
         odds + ".";
}

// "между 07:28 и 07:41 по местному времени (02:28–02:41 UT) с вероятностью 95 %" (a single
// minute: "в 07:28 …") on the clock of the stated time first with UT beside it, "между 23:50 UT
// и 23:54 UT …" without one.
std::string intervalSentence(const events::BirthTime& bt, const events::Window& w,
                             const StatedTime& clock) {
  const int offset = clockOffset(clock);
  const std::string zone = clock.hasLocal ? "" : " UT";
  std::string s, ut;
  // At most three stretches are spelled out and the rest are counted: of five, three are shown and
  // the tail says "и еще в 2 отрезках".
  const std::size_t shown = std::min<std::size_t>(bt.interval95.size(), 3);
  for (std::size_t k = 0; k < shown; ++k) {
    const events::TimeStretch& x = bt.interval95[k];
    const int first = w.secondOf(x.first), last = w.secondOf(x.last);
    const std::string from = hhmm(first + offset) + zone;
    // A stretch of one candidate gets "в" and a single time instead of a range with equal ends.
    s += std::string(k ? " или " : "") +
         (x.first == x.last ? "в " + from : "между " + from + " и " + hhmm(last + offset) + zone);
    // The UT text grows alongside the main one but is used only when there is a local clock;
    // otherwise s is in UT already.
    ut += std::string(k ? ", " : "") + hhmm(first) + (x.first == x.last ? "" : "–" + hhmm(last));
  }
  if (clock.hasLocal && shown > 0) s += " по местному времени (" + ut + " UT)";
  if (bt.interval95.size() > 3)
    s += " и еще в " + std::to_string(bt.interval95.size() - 3) + " отрезках";
  return s + " с вероятностью 95 %";
}

}  // namespace

// Expects f.events to list the events in the order of side.events, since rows are matched by
// position. Rows get their evidence even when the search cannot run, so a caller may find
// sentences there with an empty summary.
void addEventEvidence(DocumentFacts& f, const PersonSide& side) {
  const std::vector<SideEvent>& stored = side.events;
  const PersonRecord& p = f.person;
  const events::BirthPlace birth =
      events::birthPlaceOf({p.birthDay, p.birthMonth, p.birthYear, p.latitudeDeg, p.latitudeMin,
                            p.longitudeDeg, p.longitudeMin});
  const double birthJd = events::julianDay(birth.year, birth.month, birth.day, 0);
  // Today is the moment the document is written, so the future check here and the search below use
  // the same limit.
  const double todayJd = events::julianDay(f.written.year, f.written.month, f.written.day,
                                           f.written.hour + f.written.minute / 60.0);
  // The events that can be weighed, and what stands against the others in the table.
  std::vector<events::Event> usable;
  std::vector<std::size_t> row;  // its line in f.events
  // Stops at the shorter list, so neither index can run over.
  for (std::size_t k = 0; k < stored.size() && k < f.events.size(); ++k) {
    const auto date = events::parseEventDate(stored[k].date);
    const auto kind = events::kindOfId(stored[k].kind);
    // This test comes first because the later ones dereference date. The limit's sentence spells
    // out 200 and has to be kept in step with events::kMostEvents.
    if (!date || !kind)
      f.events[k].evidence =
          "Дата или вид события записаны так, что их нельзя сопоставить с картой.";
    else if (events::beforeBirth(*date, birthJd))
      f.events[k].evidence = "Дата раньше рождения.";
    else if (events::inFuture(*date, todayJd))
      f.events[k].evidence = "Дата еще не наступила.";
    else if (usable.size() == events::kMostEvents)
      f.events[k].evidence = "Не сопоставлено: больше 200 событий.";
    else {
      usable.push_back({*date, *kind, stored[k].note});
      row.push_back(k);
    }
  }
  // Without usable events the summary and the verdict stay as they were; the rows already carry
  // their reasons.
  if (usable.empty()) return;
  if (birth.year < 1 || birth.year > 2999 || std::fabs(birth.latitude) > 90) {
    f.eventsSummary = "Сопоставить события с картой для этой даты и места рождения нельзя.";
    return;
  }
  try {
    // The sheet's and the chart screen's window, a candidate a minute (± 12 hours when the
    // facts have none).
    const int before = f.sweepStepsBefore >= 0 ? f.sweepStepsBefore : kSweepSteps / 2;
    // The start may be negative: birth at 05:00 with 720 one-minute steps before it gives 18000 −
    // 43200 = −25200, which is 17:00 UT of the previous day.
    const events::Window window = events::dayWindowFrom(
        p.birthHour * 3600 + p.birthMinute * 60 + p.birthSecond - before * kSweepStepMinutes * 60);
    events::SearchOptions options;
    options.todayJd = todayJd;
    const events::SearchResult r = events::searchEvents(birth, usable, window, options);
    // Built on the same window as the search, so the index chosen means the same minute in both.
    const events::TablesPtr tables = events::buildTables(birth, window, todayJd);
    // The score is stored only when the facts carry a sweep of their own, not for the fallback
    // window.
    if (f.sweepStepsBefore >= 0) f.eventScore = r.score;
    const int second = p.birthHour * 3600 + p.birthMinute * 60 + p.birthSecond;
    // The birth second as a candidate index: 43200 seconds after the window's start with 60-second
    // steps is candidate 720.
    const int chosen = (second - window.firstSecond) / window.stepSeconds;
    for (std::size_t k = 0; k < usable.size(); ++k)
      f.events[row[k]].evidence =
          contactSentence(events::explainEvent(*tables, usable[k], options.techniques, chosen));
    f.eventsSummary = chanceSentence(r, chosen, f.rectified);
    using Verdict = DocumentFacts::EventsVerdict;
    f.eventsVerdict =
        r.chance.tooFewEvents     ? Verdict::TooFew
        : !r.chance.discriminates ? Verdict::DoNotDiscriminate
        : chosen >= r.stretches.front().range.first && chosen <= r.stretches.front().range.last
            ? Verdict::Supports
            : Verdict::PointElsewhere;
    // The birth time's probability from the recorded time (in the window's seconds, from 0h UT
    // of the chart's date) and how far the side file trusts it.
    const civil::DateTime day0{p.birthYear, p.birthMonth, p.birthDay, 0, 0, 0};
    // A recorded time on another UT date than the chart's stays correct: 23:50 of the day before
    // gives −600.
    const int recordedSecond =
        static_cast<int>(civil::secondsOf(f.recorded.ut) - civil::secondsOf(day0));
    // The recorded time as the clock showed it is preferred, so the minute of the day passed on
    // below is the local one where it is known.
    const civil::DateTime& given = f.recorded.hasLocal ? f.recorded.local : f.recorded.ut;
    bool unknown = false;
    std::optional<int> within;
    if (side.local) civil::trustOf(*side.local, unknown, within);
    const events::BirthTime bt = events::estimateBirthTime(
        r, usable,
        events::recordedTimeOf(recordedSecond, given.hour * 60 + given.minute, unknown, within),
        options);
    f.birthInterval = intervalSentence(bt, window, f.rectified);
    // Questions worth under 0.01 bits are passed over, and f.questions never grows past three
    // here.
    for (const events::Question& q : bt.questions)
      if (q.bits >= 0.01 && f.questions.size() < 3) f.questions.push_back(q.text);
  } catch (const events::EngineError&) {
    // Whatever was written to f before the error stays; only the summary is replaced.
    f.eventsSummary = "Сопоставить события с картой не удалось: нет данных эфемерид.";
  }
}

}  // namespace zodrin::documents
