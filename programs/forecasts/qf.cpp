// QF: the long-term forecast. For five years (from today; ← → move the span by a year) the
// transits of Jupiter .. Pluto to the natal bodies and angles, the solar-arc directions and
// the progressed Moon's aspects to the angles, as a list by date (first entry into the orb,
// exact dates, exit) with a sentence for the chosen contact, or as a time chart: one row per
// natal point, a bar wherever a contact is in orb, green when harmonious, red when tense.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "programs/forecasts/forecast_module.h"
#include "programs/common/module_screen.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "engine/forecast/texts.h"
#include "platform/mouse/mouse.h"

using namespace zodrin;
using namespace zodrin::literals;
using namespace zodrin::modules;
using forecast::CalendarMoment;
using forecast::Contact;

namespace {

// The end is the same date five years on, and its midnight closes the span: from 01.01.2027 it
// closes as 01.01.2032 begins, so 31.12.2031 is the last whole day.
constexpr int kSpanYears = 5;
// 25 rows of 12 pixels from 66 end at 366, above the sentence strip at 372. A change to one of
// these numbers has to keep that sum.
constexpr int kListTop = 66, kRowPitch = 12, kVisibleRows = 25, kListLeft = 12;
constexpr int kChartLeft = 80, kChartRight = 632, kChartTop = 70, kChartRowPitch = 25;
// Four lanes of 5 pixels, one pixel apart and 2 below the row's top, end on the 25th pixel of a
// chart row, so a fifth lane or a taller one would need a larger kChartRowPitch.
constexpr int kLanes = 4, kLaneHeight = 5;
constexpr int kSentenceTop = 372;

// These travel as Command::id and come back to run(). They count from 0, which keeps them apart
// from the -1 that stands for no command.
enum Id {
  Earlier,
  Later,
  Today,
  ListView,
  ChartView,
  File,
  Person,
  Up,
  Down,
  PageUp,
  PageDown,
  Leave
};

// Built once, on the first call, and used both to draw the foot and to answer input. Up, Down,
// PageUp and PageDown have no box or caption and work by key alone; Leave has only a button here,
// since runCommands handles the Esc key itself.
const std::vector<Command>& commands() {
  static const std::vector<Command> kCommands = {
      {Earlier, {}, con::scan::kLeft, {8, 410, 88, 429}, "<- Год"_cp866, gfx::LightCyan},
      {Later, {}, con::scan::kRight, {94, 410, 174, 429}, "Год ->"_cp866, gfx::LightCyan},
      {Today,
       fourKeys('T', U'Е'),
       con::scan::kHome,
       {180, 410, 260, 429},
       "Сегодня"_cp866,
       gfx::LightCyan},
      {ListView, fourKeys('K', U'Л'), -1, {266, 410, 336, 429}, "Список"_cp866, gfx::LightGreen},
      {ChartView, fourKeys('U', U'Г'), -1, {342, 410, 412, 429}, "График"_cp866, gfx::LightGreen},
      {File, fourKeys('A', U'Ф'), -1, {418, 410, 478, 429}, "Файл"_cp866, gfx::LightCyan},
      {Person, fourKeys('G', U'П'), -1, {484, 410, 548, 429}, "Персона"_cp866, gfx::Yellow},
      {Leave, {}, -1, {554, 410, 632, 429}, "Esc"_cp866, gfx::LightRed},
      {Up, {}, con::scan::kUp, {}, {}, 0},
      {Down, {}, con::scan::kDown, {}, {}, 0},
      {PageUp, {}, con::scan::kPgUp, {}, {}, 0},
      {PageDown, {}, con::scan::kPgDn, {}, {}, 0},
  };
  return kCommands;
}

// The screen's whole state. from, to, contacts and problem are derived from person and start, so
// compute() must follow a change of either; selected and first index contacts and mean nothing
// while it is empty.
struct Forecast {
  ForecastPerson person;
  CalendarMoment start;  // the span's first local date
  double from = 0, to = 0;
  std::vector<Contact> contacts;
  std::string problem;  // CP866: why there are none
  bool chart = false;
  int selected = 0, first = 0;
};

CalendarMoment yearsLater(CalendarMoment c, int years) {
  c.year += years;
  // Clamped after the year has changed, since the month's length depends on it: 29.02.2028 plus
  // five years becomes 28.02.2033.
  c.day = std::min(c.day, daysInMonth(c.year, c.month));  // 29 February of a common year
  return c;
}

void compute(Forecast& f) {
  const CalendarMoment end = yearsLater(f.start, kSpanYears);
  // Both ends are midnights of the person's own clock, so the same dates give other moments for a
  // person in another zone.
  f.from = localMidnight(f.person, f.start.year, f.start.month, f.start.day);
  f.to = localMidnight(f.person, end.year, end.month, end.day);
  try {
    f.contacts = forecast::longTermForecast(sky(), f.person.natal, f.from, f.to);
    // Cleared only after success, or the message of an earlier span beyond the ephemeris would
    // stay on the screen.
    f.problem.clear();
  } catch (const events::EngineError&) {
    // The old contacts belong to the previous span or person and must not be listed, charted or
    // reported under the new dates.
    f.contacts.clear();
    f.problem = beyondEphemeris();
  }
  // The new list may be shorter than the old one, so the old indices could point past its end.
  f.selected = f.first = 0;
}

std::string_view methodShort(forecast::Method m) {
  switch (m) {
    case forecast::Method::SolarArc:
      return "Дир"_cp866;
    case forecast::Method::ProgressedMoon:
      return "ПЛ"_cp866;
    default:
      return "Тран"_cp866;
  }
}

std::string rowText(const Forecast& f, const Contact& c) {
  std::string exact;
  const std::vector<double> dates = c.exactDates();
  for (std::size_t k = 0; k < dates.size() && k < 3; ++k)
    exact += shortDateText(localOf(f.person, dates[k])) + " ";
  // The column has room for three dates of nine characters, space included; the rest are only
  // counted, so five exact dates show three and "+2".
  if (dates.size() > 3) exact += "+" + std::to_string(dates.size() - 3);
  if (dates.empty()) exact = std::string("(не точно)"_cp866);
  // The entry's mark gives way to a space to keep the dates aligned; the exit's mark ends the line
  // and needs none.
  return pad(std::string(methodShort(c.method)), 4) + " " + pad(pointLabel(c.moving), 8) + " " +
         pad(cp866(forecast::aspectShortRu(c.aspect)), 4) + " " + pad(pointLabel(c.natal), 9) +
         " " + (c.openStart() ? "<" : " ") + shortDateText(localOf(f.person, c.entry())) + " " +
         pad(exact, 27) + shortDateText(localOf(f.person, c.exit())) + (c.openEnd() ? ">" : "");
}

void drawSentence(const Forecast& f) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  // Wiped even when there are no contacts, so that the sentence of an earlier choice does not
  // remain.
  gfx::bar(0, kSentenceTop, 640, 404);
  if (!f.contacts.empty()) {
    // In range because compute() resets the choice to 0 and chooseLine clamps every later one.
    const Contact& c = f.contacts[f.selected];
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
    gfx::setColor(gfx::White);
    const std::string what = cp866(forecast::movingNameRu(c)) + " - " +
                             cp866(forecast::aspectNameRu(c.aspect)) + " - " +
                             cp866(forecast::pointNameRu(c.natal));
    gfx::outTextXY(kListLeft, kSentenceTop + 6, what);
    gfx::setColor(natureColour(c.nature()));
    int y = kSentenceTop + 19;
    for (const std::string& line : wrapText(cp866(forecast::contactSentence(c)), 76)) {
      gfx::outTextXY(kListLeft, y, line);
      y += 11;
    }
  }
  mouse::mouseShow();
}

void drawList(const Forecast& f) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  // Clears the area that the list and the chart share, so switching views leaves nothing of the
  // other.
  gfx::bar(0, 52, 640, kSentenceTop - 2);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::LightCyan);
  gfx::outTextXY(kListLeft, 58,
                 "Метод Кто      Асп  Точка      Вход     Точно                      Выход"_cp866);
  for (int r = 0; r < kVisibleRows; ++r) {
    const int i = f.first + r;
    if (i >= static_cast<int>(f.contacts.size())) break;
    const int y = kListTop + r * kRowPitch;
    const Contact& c = f.contacts[i];
    // The chosen row gives up its colour of harmony or tension for black on grey; the sentence
    // below still shows it.
    if (i == f.selected) {
      gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGray);
      gfx::bar(kListLeft - 4, y, 632, y + kRowPitch - 2);
      gfx::setColor(gfx::Black);
    } else {
      gfx::setColor(natureColour(c.nature()));
    }
    gfx::outTextXY(kListLeft, y + kRowPitch / 2, rowText(f, c));
  }
  if (f.contacts.empty()) {
    gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
    gfx::setColor(gfx::Yellow);
    gfx::outTextXY(320, 200, "В этом периоде нет контактов"_cp866);
  }
  mouse::mouseShow();
}

int chartX(const Forecast& f, double jd) {
  // Moments outside the span land on the chart's edges: the middle of the span gives 80 + 276 =
  // 356, anything before it 80, anything after it 632.
  const double t = std::clamp((jd - f.from) / (f.to - f.from), 0.0, 1.0);
  return kChartLeft + static_cast<int>(t * (kChartRight - kChartLeft));
}

// Each contact of a row takes the first lane free over its whole stretch.
std::vector<int> lanesOf(const Forecast& f) {
  std::vector<int> lane(f.contacts.size(), 0);
  // For each natal point and lane, the pixel just after the last contact placed. A contact must
  // start beyond it, which leaves a gap: after one ending at 200, a start at 202 fits and one at
  // 201 does not. The initial 79 lets a contact start at the chart's left edge.
  std::vector<std::array<int, kLanes>> freeFrom(forecast::kPointCount);
  for (auto& row : freeFrom) row.fill(kChartLeft - 1);
  for (std::size_t k = 0; k < f.contacts.size(); ++k) {
    const Contact& c = f.contacts[k];
    auto& row = freeFrom[c.natal];
    const int x1 = chartX(f, c.entry()), x2 = chartX(f, c.exit());
    // With no lane free, the one that ends soonest is taken and the bars overlap: for ends 300,
    // 250, 400, 350 and a start at 200, lane 1.
    int best = 0;
    for (int l = 0; l < kLanes; ++l)
      if (row[l] < x1) {
        best = l;
        break;
      } else if (row[l] < row[best]) {
        best = l;
      }
    lane[k] = best;
    row[best] = x2 + 1;
  }
  return lane;
}

int laneTop(int natal, int lane) {
  // Point 2, lane 1: 70 + 50 + 2 + 6 = 128, inside the row that covers 120 to 144.
  return kChartTop + natal * kChartRowPitch + 2 + lane * (kLaneHeight + 1);
}

void drawChart(const Forecast& f) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, 52, 640, kSentenceTop - 2);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  for (int p = 0; p < forecast::kPointCount; ++p) {
    const int y = kChartTop + p * kChartRowPitch;
    gfx::setFillStyle(gfx::FillPattern::Solid, p % 2 ? gfx::Blue : gfx::Black);
    gfx::bar(kChartLeft, y, kChartRight, y + kChartRowPitch - 1);
    gfx::setColor(gfx::White);
    gfx::outTextXY(8, y + kChartRowPitch / 2, pointLabel(p));
  }
  // The years: a dotted line at every New Year, its number above.
  gfx::setLineStyle(gfx::LineStyle::Dotted);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  for (int y = f.start.year; y <= f.start.year + kSpanYears; ++y) {
    const double jd = localMidnight(f.person, y, 1, 1);
    // A span from 12.03.2027 skips the New Year of 2027 and draws 2028 to 2032; one from
    // 01.01.2027 draws six lines, both edges included.
    if (jd < f.from || jd > f.to) continue;
    const int x = chartX(f, jd);
    gfx::setColor(gfx::LightGray);
    gfx::line(x, kChartTop - 4, x, kChartTop + forecast::kPointCount * kChartRowPitch);
    gfx::setColor(gfx::LightCyan);
    // The number stands right of its line, but at the right edge it is held at 612 so that it
    // stays on the 640-pixel screen.
    gfx::outTextXY(std::min(x + 20, 612), 60, std::to_string(y));
  }
  // The line style persists between calls; without this the exact-date strokes and the frame below
  // would be dotted.
  gfx::setLineStyle(gfx::LineStyle::Solid);
  const std::vector<int> lane = lanesOf(f);
  for (std::size_t k = 0; k < f.contacts.size(); ++k) {
    const Contact& c = f.contacts[k];
    const int top = laneTop(c.natal, lane[k]);
    for (const forecast::Pass& p : c.passes) {
      // chartX would clamp a pass lying wholly outside the span to an edge and leave a false stub
      // there.
      if (p.exit < f.from || p.entry > f.to) continue;
      gfx::setFillStyle(gfx::FillPattern::Solid, natureColour(c.nature()));
      // Reaches at least one pixel past its start, so a pass of a few days stays visible on a
      // five-year scale.
      gfx::bar(chartX(f, p.entry), top, std::max(chartX(f, p.exit), chartX(f, p.entry) + 1),
               top + kLaneHeight - 1);
      for (double jd : p.exact) {
        if (jd < f.from || jd > f.to) continue;
        gfx::setColor(gfx::White);
        gfx::line(chartX(f, jd), top, chartX(f, jd), top + kLaneHeight - 1);
      }
    }
    if (static_cast<int>(k) == f.selected) {
      gfx::setColor(gfx::White);
      // Frames the contact from first entry to last exit, gaps between passes included; pressAt
      // accepts clicks in this same rectangle.
      gfx::rectangle(chartX(f, c.entry()) - 1, top - 1, chartX(f, c.exit()) + 1, top + kLaneHeight);
    }
  }
  mouse::mouseShow();
}

// Enough when only the choice or the view changes; a new person or span needs drawScreen, which
// also renews the person's line and the messages in the foot.
void drawBody(const Forecast& f) {
  if (f.chart)
    drawChart(f);
  else
    drawList(f);
  drawSentence(f);
}

void drawScreen(const Forecast& f) {
  drawModuleFrame("Долгосрочный прогноз"_cp866);
  const CalendarMoment end = yearsLater(f.start, kSpanYears);
  drawPersonLine(f.person,
                 std::string("Период: "_cp866) + dateText(f.start) + " - " + dateText(end));
  drawBody(f);
  drawFoot(commands(),
           "<- -> период  Е - сегодня  Л - список  Г - график  Ф - файл  П - персона  Esc"_cp866,
           f.problem, f.person.notice);
}

// The report: the span and every contact by the date it is exact (or closest) in the span;
// the client's document beside it with the time chart. PORTRAIT\<folder>\QF<the span's first date>.
void writeReport(const Forecast& f) {
  ForecastReport r;
  r.kind = documents::ForecastKind::LongTerm;
  r.title = "Долгосрочный прогноз"_cp866;
  r.span = std::string("Период: "_cp866) + dateText(f.start) + " - " +
           dateText(yearsLater(f.start, kSpanYears));
  r.from = f.from;
  r.to = f.to;
  r.contacts = f.contacts;
  char name[16];
  std::snprintf(name, sizeof name, "QF%04d%02d%02d", f.start.year, f.start.month, f.start.day);
  r.name = name;
  // When set, contacts is empty and writeForecastReport shows this text instead of writing files.
  r.problem = f.problem;
  writeForecastReport(f.person, r);
}

void select(Forecast& f, int i) {
  // Callers may pass an index out of range, as chooseLine clamps it: Up on the first line asks for
  // -1 and gets 0. An empty list returns false and nothing is redrawn.
  if (chooseLine(f.selected, f.first, i, static_cast<int>(f.contacts.size()), kVisibleRows))
    drawBody(f);
}

void moveSpan(Forecast& f, int years) {
  f.start = yearsLater(f.start, years);
  compute(f);
  drawScreen(f);
}

void run(Forecast& f, int id) {
  switch (id) {
    case Earlier:
      return moveSpan(f, -1);
    case Later:
      return moveSpan(f, 1);
    case Today:
      f.start = today(f.person);
      compute(f);
      return drawScreen(f);
    case ListView:
    case ChartView:
      // Both views share the list, the choice and the scroll position, so switching keeps the
      // chosen contact and computes nothing.
      f.chart = id == ChartView;
      return drawBody(f);
    case File:
      return writeReport(f);
    case Person:
      // The span's first date is kept for the new person, and compute() finds its midnights on
      // that person's clock. After Esc the old forecast stands, but the screen is still redrawn
      // because the archive list covered it.
      if (auto other = choosePerson("Долгосрочный прогноз: персона"_cp866, f.person.file)) {
        f.person = *other;
        compute(f);
      }
      return drawScreen(f);
    case Up:
      return select(f, f.selected - 1);
    case Down:
      return select(f, f.selected + 1);
    case PageUp:
      return select(f, f.selected - kVisibleRows);
    case PageDown:
      return select(f, f.selected + kVisibleRows);
    case Leave:
      leaveModule();
  }
}

// A press on a list row or a chart bar chooses that contact.
void pressAt(Forecast& f, int x, int y) {
  if (!f.chart) {
    const int r = (y - kListTop) / kRowPitch;
    // The test of y is needed because integer division rounds toward zero: a press at y = 60 gives
    // -6 / 12 = 0 and would choose the first row.
    if (y >= kListTop && r < kVisibleRows && f.first + r < static_cast<int>(f.contacts.size()))
      select(f, f.first + r);
    return;
  }
  // lanesOf depends on f alone, so this yields the same lanes that drawChart used.
  const std::vector<int> lane = lanesOf(f);
  for (std::size_t k = 0; k < f.contacts.size(); ++k) {
    const Contact& c = f.contacts[k];
    const int top = laneTop(c.natal, lane[k]);
    // Frames of neighbouring lanes share an edge and crowded bars may overlap; the contact earlier
    // in the list wins.
    if (y >= top - 1 && y <= top + kLaneHeight && x >= chartX(f, c.entry()) - 1 &&
        x <= chartX(f, c.exit()) + 1)
      return select(f, static_cast<int>(k));
  }
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "QF");
  std::optional<ForecastPerson> person = choosePerson("Долгосрочный прогноз: персона"_cp866);
  // leaveModule never returns, so person holds a value from here on.
  if (!person) leaveModule();
  Forecast f;
  f.person = *person;
  f.start = today(f.person);
  compute(f);
  drawScreen(f);
  // The callbacks refer to f in this frame, which stays alive because runCommands never returns.
  runCommands(
      commands(), [&](int id) { run(f, id); }, [&](int x, int y) { pressAt(f, x, y); });
}
