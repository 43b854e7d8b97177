/*
 * Turns the result of a birth time search by life events into what the sweep shows: step scores
 * and colours, jumps between exact moments with their pop-up list, and a full page of evidence for
 * one step. Three units of time meet here: seconds counted by the search window, candidates
 * (minutes from the window's start) and sweep steps of kSweepStepMinutes candidates each.
 * ExactJumps carries the state of the jumps between calls, with -1 for "none" in its indexes and
 * its saved cursor. Texts are built in CP866, so UTF-8 names pass through utf8ToCp866 before they
 * are joined.
 */
#include "views/screens/sweep_events.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "engine/vocabulary/names.h"
#include "views/texts/words.h"
#include "platform/mouse/mouse.h"
#include "views/screens/sweep_screen.h"

namespace zodrin {
namespace {

namespace g = gfx;
namespace ev = events;

// The format must take exactly one double; a result longer than 31 characters is cut.
std::string fmt(const char* format, double a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, a);
  return buf;
}

std::string dayOf(double jd) {
  int y, m, d;
  double hours;
  ev::calendarDate(jd, y, m, d, hours);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
  return buf;
}

// A zero month or day means that part is unknown, and the date shrinks to what is left: day 0,
// month 7, year 1985 gives "07.1985". The month is tested first, so a day without a month is not
// shown.
std::string dateOf(const ev::EventDate& d) {
  char buf[16];
  if (d.month == 0)
    std::snprintf(buf, sizeof buf, "%04d", d.year);
  else if (d.day == 0)
    std::snprintf(buf, sizeof buf, "%02d.%04d", d.month, d.year);
  else
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
  return buf;
}

// A point of a contact in Russian: an angle by its Latin letters as astrologers write them,
// another cusp by its number, a body by its name.
std::string pointText(int cusp, Body body) {
  // A cusp number above 0 takes precedence over the body, which is read only when the cusp is 0 or
  // less.
  if (cusp == 1) return "ASC";
  if (cusp == 7) return "DSC";
  if (cusp == 10) return "MC";
  if (cusp == 4) return "IC";
  if (cusp > 0) return std::string("куспид "_cp866) + std::to_string(cusp);
  return std::string(words::bodyName(body));
}

// How a contact's moving point is marked: by its technique.
const char* movingPrefix(ev::Technique t) {
  switch (t) {
    case ev::Technique::SolarArc:
      return "дир. ";
    case ev::Technique::SymbolicDirections:
      return "симв.дир.(1°/год) ";
    case ev::Technique::Transits:
      return "транз. ";
    case ev::Technique::PrimaryDirections:
      return "перв.дир. ";
    default:
      return "прогр. ";
  }
}

// "дир. MC соединение натал. Сатурн  0.12°/1.00°  точно 10.07.1985": the moving point, the
// aspect, the natal point, the separation of the orb allowed, the date it is exact inside the
// event's span, else the date of its closest approach there ("ближе всего").
std::string contactText(const ev::Contact& c) {
  // The prefix is a UTF-8 literal and needs converting; the pieces marked _cp866 are converted
  // already, and converting them again would garble them.
  std::string s = utf8ToCp866(movingPrefix(c.technique)) + pointText(c.movingCusp, c.movingBody) +
                  " " + std::string(names::aspectNames(c.aspect).name.cp866) + " " +
                  std::string("натал. "_cp866) + pointText(c.natalCusp, c.natalBody) + "  " +
                  fmt("%.2f", c.separation) + std::string("°/"_cp866) + fmt("%.2f", c.orb) +
                  std::string("°"_cp866);
  if (c.exactJd)
    s += std::string("  точно "_cp866) + dayOf(*c.exactJd);
  else if (c.closestJd)
    s += std::string("  ближе всего "_cp866) + dayOf(*c.closestJd);
  return s;
}

}  // namespace

// One line for an exact moment: clock, event date, event kind and contact. The clock is UT alone,
// or the person's clock with UT in brackets when there is a local time for every sweep step.
std::string exactMomentText(const SweepEvents& e, const ev::ExactMoment& m,
                            const SweepLocalTimes* local, bool briefAspect) {
  const ev::Event& event = e.events[m.event];
  const ev::Contact& c = m.contact;
  // Seconds can lie before or after the day they are counted from, and % keeps the sign in C++, so
  // the day is added before the second modulo: -30 becomes 86370, shown as 23:59:30.
  const int s = ((m.second % 86400) + 86400) % 86400;
  char clock[40];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d UT ", s / 3600, s / 60 % 60, s % 60);
  if (local != nullptr && local->at.size() == static_cast<std::size_t>(kSweepSteps)) {
    // On the person's clock first: the step's clock moved on by the seconds from the step.
    const ev::Window& w = e.search.window;
    const int step = stepsOfSeconds(w, m.second, m.second).first;
    const civil::DateTime& t = local->at[step];
    // The seconds since the step began are added to the step's own clock, then wrapped the same
    // way: a step at 23:59:30 and a moment 45 seconds into it give 00:00.
    const int l = (((t.hour * 60 + t.minute) * 60 + t.second + m.second -
                    w.secondOf(step * kSweepStepMinutes)) %
                       86400 +
                   86400) %
                  86400;
    std::snprintf(clock, sizeof clock, "%02d:%02d (%02d:%02d:%02d UT) ", l / 3600, l / 60 % 60,
                  s / 3600, s / 60 % 60, s % 60);
  }
  // drawJumpList strips this leading word by comparing it with its own copy, so the two have to
  // change together.
  return std::string("точно "_cp866) + clock + dateOf(event.date) + " " +
         utf8ToCp866(ev::kindRow(event.kind).nameRu) + ": " +
         utf8ToCp866(movingPrefix(c.technique)) + pointText(c.movingCusp, c.movingBody) + " " +
         std::string(briefAspect ? names::aspectNames(c.aspect).brief.cp866
                                 : names::aspectNames(c.aspect).name.cp866) +
         " " + pointText(c.natalCusp, c.natalBody);
}

// Moves to the next (direction 1) or previous (-1) exact moment and returns false, with nothing
// changed, when there is none. The search by time relies on the moments being in ascending order.
bool ExactJumps::jump(int direction, int fromSecond, int cursor) {
  const int n = static_cast<int>(moments.size());
  int to = -1;
  // Once a moment is shown, a jump goes to its neighbour in the list and fromSecond no longer
  // counts.
  if (shown >= 0) {
    to = shown + direction;
  } else {
    // Forward keeps the first moment at or after fromSecond, backward the last one strictly before
    // it. With moments at 100, 200 and 300 and fromSecond 200, forward finds index 1 and backward
    // index 0.
    for (int k = 0; k < n; ++k)
      if (direction > 0 ? moments[k].second >= fromSecond && to < 0
                        : moments[k].second < fromSecond)
        to = k;
  }
  if (to < 0 || to >= n) return false;
  // Saved on the first jump of a series only, so that back() returns to where the cursor stood
  // before all of them.
  if (before < 0) before = cursor;
  shown = to;
  return true;
}

// Ends the series of jumps and hands over the saved cursor, or -1 when no jump was made; the
// caller has to check for that before using it as a position.
int ExactJumps::back() {
  const int cursor = before;
  before = shown = -1;
  return cursor;
}

// Preselects the moment shown now, else the first at or after fromSecond, else the last one. An
// empty list stays closed and returns false.
bool ExactJumps::openList(int fromSecond) {
  const int n = static_cast<int>(moments.size());
  if (n == 0) return false;
  chosen = shown;
  for (int k = 0; k < n && chosen < 0; ++k)
    if (moments[k].second >= fromSecond) chosen = k;
  if (chosen < 0) chosen = n - 1;
  return true;
}

bool isJumpListKey(int code) { return code == 0x91 || code == 0xE1 || code == 'C' || code == 'c'; }

// Handles one key while the list is open and tells the caller what to do next. The moments must
// not be empty: with n = 0 the clamp below would get an upper bound under its lower one. The
// extended flag separates scan codes from plain characters of the same value.
JumpListAction jumpListKey(ExactJumps& j, int code, bool extended, int cursor) {
  const int n = static_cast<int>(j.moments.size());
  if (!extended) {
    if (code == con::kEsc) {
      j.chosen = -1;
      return JumpListAction::Close;
    }
    if (code != con::kEnter) return JumpListAction::None;
    // Enter counts as a jump like those of ExactJumps::jump, so it saves the cursor under the same
    // condition and back() works after either. Setting chosen to -1 marks the list as closed.
    if (j.before < 0) j.before = cursor;
    j.shown = j.chosen;
    j.chosen = -1;
    return JumpListAction::Jump;
  }
  int to = j.chosen;
  switch (code) {
    case con::scan::kUp:
      --to;
      break;
    case con::scan::kDown:
      ++to;
      break;
    case con::scan::kPgUp:
      to -= jumplist::kRowsShown;
      break;
    case con::scan::kPgDn:
      to += jumplist::kRowsShown;
      break;
    case con::scan::kHome:
      to = 0;
      break;
    case con::scan::kEnd:
      to = n - 1;
      break;
    default:
      return JumpListAction::None;
  }
  // Paging past an end stops at the first or last moment; if that leaves the choice where it was,
  // no redraw is asked for.
  to = std::clamp(to, 0, n - 1);
  if (to == j.chosen) return JumpListAction::None;
  j.chosen = to;
  return JumpListAction::Redraw;
}

namespace {
// Keeps the chosen row near the middle, except at the ends of the list. If kRowsShown were 10 with
// 30 moments, choice 12 would start the list at 7, while choice 28 would start it at 20 so that
// the last rows stay filled. A list shorter than the box starts at 0.
int firstListed(const ExactJumps& j) {
  const int n = static_cast<int>(j.moments.size());
  return std::clamp(j.chosen - jumplist::kRowsShown / 2, 0, std::max(n - jumplist::kRowsShown, 0));
}
}  // namespace

// Translates a press into a key code: Esc outside the box, Enter on a row, which also becomes the
// chosen one, and 0 on the title or below the last row.
int jumpListPress(ExactJumps& j, int x, int y) {
  using namespace jumplist;
  if (x < kLeft || x > kRight || y < kTop || y > kBottom) return con::kEsc;
  if (y < rowY(0) - 1) return 0;
  // Uses the same firstListed as drawJumpList, so the row hit is the row drawn. The extra 1
  // matches the highlight, which begins one pixel above the text.
  const int k = firstListed(j) + (y - rowY(0) + 1) / kPitch;
  if (k >= static_cast<int>(j.moments.size()) || k >= firstListed(j) + kRowsShown) return 0;
  j.chosen = k;
  return con::kEnter;
}

// Draws the whole box afresh, so it serves for opening and for every change of choice. Blue marks
// the chosen row, yellow text and an arrow the moment last jumped to; one row can carry both.
void drawJumpList(const SweepEvents& e, const ExactJumps& j, const SweepLocalTimes* local) {
  using namespace jumplist;
  const int n = static_cast<int>(j.moments.size());
  const int top = firstListed(j);
  g::setFillStyle(g::FillPattern::Solid, g::Black);
  g::bar(kLeft, kTop, kRight, kBottom);
  g::setColor(g::Yellow);
  g::rectangle(kLeft, kTop, kRight, kBottom);
  g::setTextStyle(g::Font::Default, g::Direction::Horizontal, 1);
  g::setTextJustify(g::HJust::Left, g::VJust::Top);
  g::outTextXY(kLeft + 8, kTop + 6,
               std::string("ТОЧНЫЕ МОМЕНТЫ, "_cp866) + std::to_string(j.chosen + 1) +
                   std::string(" из "_cp866) + std::to_string(n));
  constexpr std::string_view kPrefix = "точно "_cp866;
  for (int k = top; k < std::min(n, top + kRowsShown); ++k) {
    const int y = rowY(k - top);
    if (k == j.chosen) {
      g::setFillStyle(g::FillPattern::Solid, g::Blue);
      g::bar(kLeft + 2, y - 1, kRight - 2, y + 9);
    }
    // The aspect's short name, so that the natal point stays in the row.
    std::string line = exactMomentText(e, j.moments[k], local, true);
    if (line.starts_with(kPrefix)) line.erase(0, kPrefix.size());
    g::setColor(k == j.shown ? g::Yellow : g::White);
    if (k == j.shown) g::outTextXY(kLeft + 8, y, "→"_cp866);
    // CP866 has one byte per character, so cutting at 72 bytes cannot split a letter.
    g::outTextXY(kLeft + 24, y, line.substr(0, 72));
  }
  g::setColor(g::LightGray);
  g::outTextXY(kLeft + 8, kBottom - 14, "↑ ↓ выбор   Enter перейти   Esc закрыть"_cp866);
}

ExactJumps exactJumpsOf(const SweepEvents& e) {
  ExactJumps j;
  // Without events or tables the list stays empty, and jump and openList then return false.
  if (!e.events.empty() && e.search.tables)
    j.moments = ev::exactAngleMoments(*e.search.tables, e.events, e.search.techniques);
  return j;
}

// Returns 0 for a key that is no jump key. Callers must test for it, since ExactJumps::jump takes
// anything not above 0 as backward when it searches by time.
int jumpDirection(int code) {
  if (code == ']' || code == 0x9A || code == 0xEA) return 1;
  if (code == '[' || code == 0x95 || code == 0xE5) return -1;
  return 0;
}

// Builds the search window of the sweep, one candidate per minute, in seconds from midnight of the
// recorded birth date. A sweep that begins at 21:00:00 the day before starts at -86400 + 75600 =
// -10800, which is why readers of these seconds wrap them into a day.
ev::Window sweepEventWindow(const Sweep& sweep, const PersonRecord& person) {
  const SweepStep& first = sweep.steps[0];
  const double days = ev::julianDay(first.year, first.month, first.day, 0) -
                      ev::julianDay(person.birthYear, person.birthMonth, person.birthDay, 0);
  ev::Window w;
  w.firstSecond = static_cast<int>(std::lround(days * 86400)) + first.hour * 3600 +
                  first.minute * 60 + sweep.second;
  w.stepSeconds = 60;
  // The last candidate is the final minute inside the sweep, hence the -1.
  w.lastSecond = w.firstSecond + (kSweepSteps * kSweepStepMinutes - 1) * 60;
  return w;
}

// A step scores as its best minute. With steps of 4 minutes, step 3 would cover candidates 12 to
// 15; candidates outside the score table are skipped, and a step with none scores 0.
float stepScore(const SweepEvents& e, int step) {
  const std::vector<float>& s = e.search.score;
  float best = 0;
  for (int k = step * kSweepStepMinutes; k < (step + 1) * kSweepStepMinutes; ++k)
    if (k >= 0 && k < static_cast<int>(s.size())) best = std::max(best, s[k]);
  return best;
}

float variantScore(const SweepEvents& e, const SweepVariant& v) {
  float best = 0;
  for (int step = v.firstStep; step <= v.lastStep; ++step)
    best = std::max(best, stepScore(e, step));
  return best;
}

// Maps two seconds of the window to the steps that contain them. Seconds outside the window land
// on the first or last step, so the result can index the sweep's steps directly.
StepRange stepsOfSeconds(const ev::Window& w, int firstSecond, int lastSecond) {
  constexpr int kStep = kSweepStepMinutes * 60;
  auto stepOf = [&](int second) {
    return std::clamp((second - w.firstSecond) / kStep, 0, kSweepSteps - 1);
  };
  return {stepOf(firstSecond), stepOf(lastSecond)};
}

// Probabilities of separate minutes add up, so this sums where stepScore takes the maximum.
double stepProbability(const SweepEvents& e, int step) {
  const std::vector<double>& p = e.birthTime.posterior;
  double sum = 0;
  for (int k = step * kSweepStepMinutes; k < (step + 1) * kSweepStepMinutes; ++k)
    if (k >= 0 && k < static_cast<int>(p.size())) sum += p[k];
  return sum;
}

std::vector<StepRange> stretchSteps95(const SweepEvents& e) {
  std::vector<StepRange> out;
  const ev::Window& w = e.search.window;
  // The stretches hold candidate numbers, so each end goes through seconds before it becomes a
  // step.
  for (const ev::TimeStretch& s : e.birthTime.interval95)
    out.push_back(stepsOfSeconds(w, w.secondOf(s.first), w.secondOf(s.last)));
  return out;
}

// Colours a score by its share of the best one, with strict limits: 1.3 against a best of 2.0 is
// 0.65 and gives LightCyan. The first test also keeps the division away from a best of 0.
int scoreColour(float score, float best) {
  if (score <= 0 || best <= 0) return g::DarkGray;
  const float share = score / best;
  if (share > 0.85f) return g::White;
  if (share > 0.6f) return g::LightCyan;
  if (share > 0.35f) return g::LightBlue;
  return g::Blue;
}

std::string eventsVerdictText(const SweepEvents& e) {
  const ev::Chance& c = e.search.chance;
  // Tested first, since with too few events neither a verdict nor a p value is given.
  if (c.tooFewEvents) return std::string("меньше трёх событий: время не называется"_cp866);
  const std::string p = fmt(", p %.3f", c.p);
  return c.discriminates ? std::string("события указывают на время"_cp866) + p
                         : std::string("события не различают варианты"_cp866) + p;
}

namespace {

// "HH:MM" of a candidate on the person's clock (the step's clock and its minutes into the
// step), or "" without one.
std::string localClockOf(const SweepLocalTimes* local, int candidate) {
  // An empty string is the sign for "no local clock", and the callers choose between local time
  // and UT by it.
  if (local == nullptr || local->at.size() != static_cast<std::size_t>(kSweepSteps)) return {};
  const int step = std::clamp(candidate / kSweepStepMinutes, 0, kSweepSteps - 1);
  const civil::DateTime& t = local->at[step];
  // Wraps past midnight: a step at 23:58 and a candidate 3 minutes into it give 1441 % 1440 = 1,
  // shown as "00:01".
  const int minute = (t.hour * 60 + t.minute + candidate - step * kSweepStepMinutes) % 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

// "1", "1 и 2", "1, 2 и 3".
std::string listInWords(const std::vector<int>& numbers) {
  std::string s;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) s += i + 1 == numbers.size() ? std::string(" и "_cp866) : std::string(", ");
    s += std::to_string(numbers[i]);
  }
  return s;
}

// The noun takes the case needed after "без", singular for one number and plural for several, so
// the phrase fits only there.
std::string eventsInWords(const std::vector<int>& numbers) {
  return std::string(numbers.size() == 1 ? "события "_cp866 : "событий "_cp866) +
         listInWords(numbers);
}

}  // namespace

// Event indexes count from 0, and the added 1 makes them match the numbering in evidenceLines. An
// empty list would read as "holds without any one event", so the caller checks for that first.
std::string leaveOneOutText(const std::vector<ev::LeaveOneOut>& all) {
  std::vector<int> stays, moves;
  for (const ev::LeaveOneOut& l : all) (l.staysBest ? stays : moves).push_back(l.event + 1);
  if (moves.empty()) return std::string("Лучшее время держится без любого одного события."_cp866);
  if (stays.empty()) return std::string("Лучшее время уходит без любого одного события."_cp866);
  return std::string("Лучшее время держится без "_cp866) + eventsInWords(stays) +
         std::string(" и уходит без "_cp866) + eventsInWords(moves) + ".";
}

std::string evidenceTitle(const Sweep& sweep, int step, const SweepLocalTimes* local) {
  const SweepStep& s = sweep.steps[step];
  char ut[32];
  std::snprintf(ut, sizeof ut, "%02d:%02d:%02d", s.hour, s.minute, sweep.second);
  const std::string clock = localClockOf(local, step * kSweepStepMinutes);
  return std::string("ДОВОДЫ СОБЫТИЙ ДЛЯ "_cp866) +
         (clock.empty() ? std::string(ut) + " UT"
                        : clock + std::string(" местн. ("_cp866) + ut + " UT)");
}

// Composes the evidence page as plain lines. evidenceScreen colours them by position and indent:
// the first two lines are the summary and the verdict, and three leading spaces mark a detail
// line, so both conventions must be kept here.
std::vector<std::string> evidenceLines(const SweepEvents& e, const Sweep& sweep, int step,
                                       const SweepLocalTimes* local) {
  const ev::SearchResult& r = e.search;
  const int candidate = step * kSweepStepMinutes;
  std::vector<std::string> lines;
  const ev::Window& w = r.window;
  // The step is represented by its first minute, as in the contacts explained below, whereas
  // stepScore takes the best minute; the two numbers can differ.
  const float here = candidate < static_cast<int>(r.score.size()) ? r.score[candidate] : 0.f;
  std::string summary = std::string("Оценка "_cp866) + fmt("%.2f", here);
  if (!r.stretches.empty()) {
    // Named as the day's highest score in the text, which relies on the best stretch being first
    // in the list.
    const ev::StretchRange& b = r.stretches.front().range;
    const std::string from = localClockOf(local, b.first), to = localClockOf(local, b.last);
    summary += std::string("; наибольшая за сутки "_cp866) + fmt("%.2f", b.score) +
               std::string(" в "_cp866);
    if (from.empty())
      summary +=
          ev::clockText(w.secondOf(b.first)) + "-" + ev::clockText(w.secondOf(b.last)) + " UT";
    else
      summary += from + "-" + to + std::string(" местн. ("_cp866) +
                 ev::clockText(w.secondOf(b.first)).substr(0, 5) + "-" +
                 ev::clockText(w.secondOf(b.last)).substr(0, 5) + " UT)";
  }
  lines.push_back(summary);
  lines.push_back(eventsVerdictText(e) + std::string(" (случайных наборов "_cp866) +
                  std::to_string(r.chance.sets) + ")");
  lines.push_back("");
  // Contacts can only be explained from the tables; without them the page ends after the summary
  // and the verdict.
  if (!r.tables) return lines;
  for (size_t i = 0; i < e.events.size(); ++i) {
    const ev::Event& event = e.events[i];
    const ev::Contact c = ev::explainEvent(*r.tables, event, r.techniques, candidate);
    std::string head = std::to_string(i + 1) + ". " + dateOf(event.date) + " " +
                       utf8ToCp866(ev::kindRow(event.kind).nameRu) + ": " + fmt("%.2f", c.value);
    if (c.value > 0) head += " (" + utf8ToCp866(ev::techniqueRow(c.technique).shortRu) + ")";
    lines.push_back(head);
    lines.push_back("   " + (c.value > 0 ? contactText(c) : std::string("контактов нет"_cp866)));
  }
  if (!r.leaveOneOut.empty()) {
    lines.push_back("");
    lines.push_back(leaveOneOutText(r.leaveOneOut));
  }
  const ev::BirthTime& bt = e.birthTime;
  if (!bt.posterior.empty()) {
    // The stretches on the person's clock first with UT beside them (two of them then, so that
    // the line keeps to the screen), else in UT.
    const bool onClock = !localClockOf(local, 0).empty();
    const std::size_t most = onClock ? 2 : 3;
    // Joins at most `most` stretches and adds "..." when more exist. Cutting the UT text to 5
    // characters keeps hours and minutes.
    auto stretchText = [&](const std::vector<ev::TimeStretch>& list, bool clock) {
      std::string t;
      for (size_t k = 0; k < list.size() && k < most; ++k)
        t += (k ? ", " : "") +
             (clock ? localClockOf(local, list[k].first) + "-" + localClockOf(local, list[k].last)
                    : ev::clockText(w.secondOf(list[k].first)).substr(0, 5) + "-" +
                          ev::clockText(w.secondOf(list[k].last)).substr(0, 5));
      if (list.size() > most) t += " ...";
      return t;
    };
    auto onClockAndUt = [&](const char* share, const std::vector<ev::TimeStretch>& list) {
      return std::string(share) + stretchText(list, true) + std::string(" местн. ("_cp866) +
             stretchText(list, false) + " UT)";
    };
    const std::string ut = ev::clockText(w.secondOf(bt.mostProbable));
    lines.push_back("");
    lines.push_back(
        std::string("Вероятнее всего "_cp866) +
        (onClock
             ? localClockOf(local, bt.mostProbable) + std::string(" местн. ("_cp866) + ut + " UT)"
             : ut + " UT") +
        (bt.fromPrior ? std::string(" (по записанному времени)"_cp866) : std::string()));
    if (onClock) {
      lines.push_back(onClockAndUt("95 %: ", bt.interval95));
      lines.push_back(onClockAndUt("68 %: ", bt.interval68));
    } else {
      lines.push_back(std::string("95 %: ") + stretchText(bt.interval95, false) +
                      "  68 %: " + stretchText(bt.interval68, false) + " UT");
    }
    for (const ev::Question& q : bt.questions)
      if (q.bits >= 0.01)
        lines.push_back("   " + utf8ToCp866(q.text) + fmt(" %.2f", q.bits) +
                        std::string(" бит"_cp866));
  }
  (void)sweep;
  return lines;
}

// Shows the evidence and blocks until a key or a new left click. The pointer is hidden while the
// page is drawn and again on return, so showing it afterwards is up to the caller.
void evidenceScreen(const PersonRecord& person, const SweepEvents& e, const Sweep& sweep, int step,
                    const SweepLocalTimes* local) {
  const std::vector<std::string> lines = evidenceLines(e, sweep, step, local);
  mouse::mouseHide();
  g::setFillStyle(g::FillPattern::Solid, g::Black);
  g::bar(0, 0, g::kMaxX, g::kMaxY);
  g::setTextStyle(g::Font::Default, g::Direction::Horizontal, 1);
  g::setTextJustify(g::HJust::Left, g::VJust::Top);
  g::setColor(g::Yellow);
  g::outTextXY(8, 6, evidenceTitle(sweep, step, local));
  std::string name = person.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  g::setTextJustify(g::HJust::Right, g::VJust::Top);
  g::setColor(g::White);
  g::outTextXY(632, 6, name);
  g::setTextJustify(g::HJust::Left, g::VJust::Top);
  // The 34th line stands at 26 + 12 * 33 = 422, above the footer at 466; further lines are
  // dropped.
  constexpr int kMostLines = 34;
  for (size_t i = 0; i < lines.size() && i < kMostLines; ++i) {
    g::setColor(i < 2 ? g::LightGreen : lines[i].starts_with("   ") ? g::LightGray : g::White);
    g::outTextXY(8, 26 + 12 * static_cast<int>(i), lines[i].substr(0, 78));
  }
  g::setColor(g::LightGray);
  g::outTextXY(8, 466, "Любая клавиша или щелчок - назад"_cp866);
  mouse::mouseShow();
  int buttons = 0, x = 0, y = 0;
  mouse::mouseRead(buttons, x, y);
  // A button still held from the previous screen counts as already down, so it has to be released
  // and pressed again to close the page.
  bool wasDown = buttons & 1;
  for (;;) {
    if (con::keyPressed()) {
      // An extended key arrives as 0 followed by a scan code; both are read, or the second would
      // reach the caller as a key of its own.
      if (con::readKey() == 0) con::readKey();
      break;
    }
    mouse::mouseRead(buttons, x, y);
    const bool down = buttons & 1;
    if (down && !wasDown) {
      // Waits for the release, so that the screen underneath does not see the same press.
      for (mouse::mouseRead(buttons, x, y); buttons & 1; mouse::mouseRead(buttons, x, y))
        con::delay(10);
      break;
    }
    wasDown = down;
  }
  mouse::mouseHide();
}

}  // namespace zodrin
