/*
 * Turns a finished event search into one JSON object whose keys keep the order in which they are
 * set. eventsJson walks the report from the search's inputs to its results, and the helpers above
 * it each build one kind of nested value from the same EventsReport. Times in the results are
 * mostly step indices of the search window: they become seconds through Window::secondOf, counted
 * from 0h UT of the birth date, and then clock texts and dates. Nothing is searched here, so the
 * report must be complete before the call.
 */
#include "tools/zodrin-chart/events_json.h"

#include <cmath>
#include <cstdio>

#include "engine/vocabulary/names.h"

namespace zodrin {
namespace {

using Json = nlohmann::ordered_json;
using namespace events;

// Scores and degrees to four places: finer digits are the float arithmetic's, not the sky's.
double rounded(double x) { return std::round(x * 1e4) / 1e4; }

// The double modulo folds a number outside 0 to 11 back onto the circle, since % keeps the sign in
// C++: -1 gives -1, then 11, Pisces; 12 gives 0, Aries.
const char* signName(int sign) {
  static constexpr const char* kSigns[12] = {"Aries",       "Taurus",    "Gemini",   "Cancer",
                                             "Leo",         "Virgo",     "Libra",    "Scorpio",
                                             "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
  return kSigns[((sign % 12) + 12) % 12];
}

}  // namespace

// The hour that calendarDate also returns is dropped, so a moment late in the day still gives that
// day's date and is not rounded to the next. It stands outside the unnamed namespaces because the
// header declares it.
std::string calendarDay(double jd) {
  int y, m, d;
  double hours;
  calendarDate(jd, y, m, d, hours);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

namespace {

// The same i indexes r.events and r.sources, so the two lists must keep the same length and order.
Json eventJson(const EventsReport& r, size_t i) {
  const Event& e = r.events[i];
  return {{"date", formatEventDate(e.date)},
          {"kind", kindRow(e.kind).id},
          {"note", e.note},
          {"source", r.sources[i]}};
}

// Evidence for event i within one stretch. The event's number, date and kind are repeated here so
// that a reader of the JSON need not look them up in "events".
Json contactJson(const EventsReport& r, size_t i, const Contact& c) {
  Json j = {{"event", i},
            {"date", formatEventDate(r.events[i].date)},
            {"kind", kindRow(r.events[i].kind).id}};
  // A value of zero or less means that the event has no contact here. The entry is still written,
  // with a null technique and without the keys for points, aspect and orb, so a reader must test
  // "technique" first.
  if (c.value <= 0) {
    j["technique"] = nullptr;
    j["value"] = 0;
    return j;
  }
  j["technique"] = techniqueRow(c.technique).id;
  j["moving"] = movingPointName(c);
  j["natal"] = natalPointName(c);
  j["aspect"] = names::aspectNames(c.aspect).id;
  // Only directions carry a "key", the rate of arc to time, and only primary ones a "method"; for
  // other techniques both keys are absent rather than null.
  if (c.technique == Technique::PrimaryDirections) {
    j["method"] = c.method;
    j["key"] = "naibod";
  }
  if (c.technique == Technique::SymbolicDirections) j["key"] = "one-degree";
  j["separation"] = rounded(c.separation);
  j["orb"] = rounded(c.orb);
  j["value"] = rounded(c.value);
  // The Json(...) around both branches gives the conditional one common type; a string and nullptr
  // alone have none. An empty optional becomes null.
  j["exact"] = c.exactJd ? Json(calendarDay(*c.exactJd)) : Json(nullptr);
  j["closest"] = c.closestJd ? Json(calendarDay(*c.closestJd)) : Json(nullptr);
  return j;
}

// The range holds step indices, not seconds, so first, last and peak all go through secondOf
// before they are printed.
Json stretchJson(const EventsReport& r, const Stretch& s) {
  const Window& w = r.result.window;
  Json evidence = Json::array();
  // Evidence is matched to events by position: s.evidence[i] belongs to r.events[i]. Dropping or
  // sorting entries on one side would attach contacts to the wrong event.
  for (size_t i = 0; i < s.evidence.size(); ++i)
    evidence.push_back(contactJson(r, i, s.evidence[i]));
  return {{"from", clockText(w.secondOf(s.range.first))},
          {"to", clockText(w.secondOf(s.range.last))},
          {"peak", clockText(w.secondOf(s.range.peak))},
          {"score", rounded(s.range.score)},
          {"evidence", evidence}};
}

// A candidate's clock time on the person's clock, or null without one.
Json localClock(const EventsReport& r, int second) {
  return r.localOffset ? Json(clockText(second + *r.localOffset)) : Json(nullptr);
}

// The date of a second of the window (from 0h UT of the birth date), in UT or on the person's
// clock (null without one): a window past midnight holds two.
Json dateOf(const EventsReport& r, int second, bool local = false) {
  // This test must come before the dereference of localOffset below, which is undefined on an
  // empty optional.
  if (local && !r.localOffset) return nullptr;
  const int s = second + (local ? *r.localOffset : 0);
  // floor, not truncation, picks the day on both sides of midnight: s = 90000 gives 1, the next
  // day, and s = -3600 gives -1, the day before, where truncation would give 0.
  return calendarDay(julianDay(r.birth.year, r.birth.month, r.birth.day, 0) +
                     std::floor(s / 86400.0));
}

// One moment in both clocks, each with its own date, because near midnight the UT date and the
// local date can differ by a day.
Json momentJson(const EventsReport& r, int second) {
  return {{"ut", clockText(second)},
          {"local", localClock(r, second)},
          {"date", dateOf(r, second)},
          {"localDate", dateOf(r, second, true)}};
}

// For intervals of the birth time, which may be several separate stretches. Each goes to massOf as
// a list of one, so "probability" is the share of that stretch alone and not of the whole
// interval.
Json stretchesJson(const EventsReport& r, const std::vector<TimeStretch>& list) {
  const Window& w = r.result.window;
  const std::vector<double>& p = r.birthTime.posterior;
  Json out = Json::array();
  for (const TimeStretch& s : list)
    out.push_back({{"from", clockText(w.secondOf(s.first))},
                   {"to", clockText(w.secondOf(s.last))},
                   {"fromLocal", localClock(r, w.secondOf(s.first))},
                   {"toLocal", localClock(r, w.secondOf(s.last))},
                   {"fromDate", dateOf(r, w.secondOf(s.first))},
                   {"toDate", dateOf(r, w.secondOf(s.last))},
                   {"fromLocalDate", dateOf(r, w.secondOf(s.first), true)},
                   {"toLocalDate", dateOf(r, w.secondOf(s.last), true)},
                   {"probability", rounded(massOf(p, {s}))}});
  return out;
}

// Probabilities to nine places: they still sum to 1 within a millionth.
Json probabilities(const std::vector<double>& p) {
  Json out = Json::array();
  for (double x : p) out.push_back(std::round(x * 1e9) / 1e9);
  return out;
}

// Adds its keys to the caller's object instead of returning one, so they stand at the top level
// after those already set.
void birthTimeJson(const EventsReport& r, Json& j) {
  const BirthTime& bt = r.birthTime;
  const Window& w = r.result.window;
  // With an unknown recorded time "withinMinutes" is null, but the clock fields are still written
  // from recorded.second; "unknown" tells a reader how to take them.
  j["recorded"] = {
      {"ut", clockText(r.recorded.second)},
      {"local", localClock(r, r.recorded.second)},
      {"date", dateOf(r, r.recorded.second)},
      {"localDate", dateOf(r, r.recorded.second, true)},
      {"withinMinutes", r.recorded.unknown ? Json(nullptr) : Json(r.recorded.withinMinutes)},
      {"unknown", r.recorded.unknown},
      {"source", r.recordedSource}};
  j["posteriorIsPrior"] = bt.fromPrior;
  j["posteriorVerdict"] =
      bt.fromPrior ? "события не различают варианты: вероятность — по записанному времени"
                   : "вероятность — по записанному времени и событиям";
  j["prior"] = probabilities(bt.prior);
  j["posterior"] = probabilities(bt.posterior);
  // Without a posterior there is no index to convert, so the value is null and mostProbable is not
  // read.
  j["mostProbable"] =
      bt.posterior.empty() ? Json(nullptr) : momentJson(r, w.secondOf(bt.mostProbable));
  j["interval68"] = stretchesJson(r, bt.interval68);
  j["interval95"] = stretchesJson(r, bt.interval95);
  Json questions = Json::array();
  // fromYear 0 stands for a question without years and gives null; otherwise the pair is written
  // as a two-element array. Bits are kept to three places.
  for (const Question& q : bt.questions)
    questions.push_back(
        {{"text", q.text},
         {"kind", q.kind},
         {"years", q.fromYear ? Json::array({q.fromYear, q.toYear}) : Json(nullptr)},
         {"bits", std::round(q.bits * 1000) / 1000}});
  j["questions"] = questions;
}

}  // namespace

nlohmann::ordered_json eventsJson(const EventsReport& r) {
  const SearchResult& res = r.result;
  const Window& w = res.window;
  Json j;
  j["engine"] = {
      {"name", "Swiss Ephemeris"}, {"ephemeris", res.engine.mode()}, {"path", kEphemerisPath}};
  j["file"] = r.file;
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", r.birth.year, r.birth.month, r.birth.day);
  j["birthDate"] = date;
  j["latitude"] = r.birth.latitude;
  j["longitude"] = r.birth.longitude;
  j["houseSystem"] = houseSystemRow(r.birth.houses).id;
  // 0h UT of the birth date is the zero from which the window's seconds count. Whole days are
  // added to it by floor, as in dateOf, so a window ending at second 90000 has the next day as
  // "toDate".
  const double day0 = julianDay(r.birth.year, r.birth.month, r.birth.day, 0);
  j["window"] = {{"from", clockText(w.firstSecond)},
                 {"fromDate", calendarDay(day0 + std::floor(w.firstSecond / 86400.0))},
                 {"to", clockText(w.lastSecond)},
                 {"toDate", calendarDay(day0 + std::floor(w.lastSecond / 86400.0))},
                 {"stepMinutes", w.stepSeconds / 60},
                 {"pastMidnight", w.lastSecond >= 86400}};
  Json techniques = Json::array();
  // Only the techniques switched on in the options are listed, in the table's order and with the
  // table's weights and orbs.
  for (const TechniqueRow& t : techniqueTable())
    if (r.options.techniques.has(t.technique))
      techniques.push_back({{"id", t.id}, {"name", t.name}, {"weight", t.weight}, {"orb", t.orb}});
  j["techniques"] = techniques;
  Json events = Json::array();
  for (size_t i = 0; i < r.events.size(); ++i) events.push_back(eventJson(r, i));
  j["events"] = events;
  j["notices"] = r.notices;

  const Chance& c = res.chance;
  j["chance"] = {{"sets", c.sets},
                 {"seed", c.seed},
                 {"realBest", rounded(c.realBest)},
                 {"atLeastAsHigh", c.atLeastAsHigh},
                 {"p", rounded(c.p)},
                 {"discriminates", c.discriminates},
                 {"tooFewEvents", c.tooFewEvents},
                 {"verdict", chanceVerdictRu(c)}};
  // A single time only where the events point to one.
  if (res.namesTime() && !res.stretches.empty()) {
    // front() needs a non-empty list, which the condition above ensures. Otherwise "best" is null,
    // while "stretches" below still lists whatever was found.
    const StretchRange& b = res.stretches.front().range;
    j["best"] = {{"from", clockText(w.secondOf(b.first))}, {"to", clockText(w.secondOf(b.last))}};
  } else {
    j["best"] = nullptr;
  }
  Json stretches = Json::array();
  for (const Stretch& s : res.stretches) stretches.push_back(stretchJson(r, s));
  j["stretches"] = stretches;
  Json loo = Json::array();
  // One entry for each search repeated without one event; l.event is the index of the event left
  // out, the same number as "event" in the evidence.
  for (const LeaveOneOut& l : res.leaveOneOut) {
    Json one = {{"event", l.event},
                {"date", formatEventDate(r.events[l.event].date)},
                {"kind", kindRow(r.events[l.event].kind).id}};
    // When the remaining events score nothing there is no best range to convert, so the three
    // "best" keys are left out and only "staysBest" follows.
    if (l.best.score > 0) {
      one["bestFrom"] = clockText(w.secondOf(l.best.first));
      one["bestTo"] = clockText(w.secondOf(l.best.last));
      one["bestScore"] = rounded(l.best.score);
    }
    one["staysBest"] = l.staysBest;
    loo.push_back(one);
  }
  j["leaveOneOut"] = loo;
  Json signs = Json::array();
  for (const AngleSignChange& s : r.signChanges) {
    signs.push_back(
        {{"angle", s.ascendant ? "ASC" : "MC"},
         {"from", signName(s.fromSign)},
         {"to", signName(s.toSign)},
         {"meran", s.meranSecond ? Json(clockText(*s.meranSecond)) : Json(nullptr)},
         {"precise", s.preciseSecond ? Json(clockText(*s.preciseSecond)) : Json(nullptr)},
         {"engineSensitive", s.engineSensitive()}});
  }
  j["signChanges"] = signs;
  Json candidates = Json::array();
  // The position in res.score is the step index in the window, so the k-th score belongs to the
  // time secondOf(k).
  for (size_t k = 0; k < res.score.size(); ++k)
    candidates.push_back(
        {{"ut", clockText(w.secondOf(static_cast<int>(k)))}, {"score", rounded(res.score[k])}});
  j["candidates"] = candidates;
  birthTimeJson(r, j);
  return j;
}

}  // namespace zodrin
