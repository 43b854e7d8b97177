// QJ: the month. The transits of the Sun, Mercury, Venus, Mars, Jupiter and Saturn to the natal
// bodies and angles during the chosen month (this month at first; PgUp PgDn move it), as a
// calendar whose days are coloured by their tone (the harmonious contacts in orb that day
// less the tense ones) and a list of the month's contacts with their exact days. The chosen
// day (← → ↑ ↓ or a click) lists its own contacts with their sentences.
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

// Seven columns of 40 pixels run from x = 12 to 292, and six week rows of 32 from y = 70 to 262,
// so the longest layout of a month stays above the day's list at 276.
constexpr int kGridLeft = 12, kGridTop = 70, kCellWidth = 40, kCellHeight = 32;
constexpr int kDayListTop = 276, kDayListBottom = 404;
// The 28 rows of 12 pixels end at y = 402, just inside the area that drawMonthList clears down to
// 404; a new pitch or count has to keep that sum.
constexpr int kMonthListLeft = 304, kMonthListTop = 66, kMonthRowPitch = 12, kMonthRows = 28;

enum Id { Earlier, Later, Today, File, Person, Left, Right, Up, Down, Leave };

// The table is built at the first call and returned by reference. The same table goes to
// runCommands and to drawFoot, and its ids are the cases of run.
const std::vector<Command>& commands() {
  static const std::vector<Command> kCommands = {
      {Earlier, {}, con::scan::kPgUp, {8, 410, 118, 429}, "<- Месяц"_cp866, gfx::LightCyan},
      {Later, {}, con::scan::kPgDn, {124, 410, 234, 429}, "Месяц ->"_cp866, gfx::LightCyan},
      {Today,
       fourKeys('T', U'Е'),
       con::scan::kHome,
       {240, 410, 340, 429},
       "Сегодня"_cp866,
       gfx::LightCyan},
      {File, fourKeys('A', U'Ф'), -1, {346, 410, 416, 429}, "Файл"_cp866, gfx::LightCyan},
      {Person, fourKeys('G', U'П'), -1, {422, 410, 532, 429}, "Персона"_cp866, gfx::Yellow},
      {Leave, {}, -1, {554, 410, 632, 429}, "Esc"_cp866, gfx::LightRed},
      {Left, {}, con::scan::kLeft, {}, {}, 0},
      {Right, {}, con::scan::kRight, {}, {}, 0},
      {Up, {}, con::scan::kUp, {}, {}, 0},
      {Down, {}, con::scan::kDown, {}, {}, 0},
  };
  return kCommands;
}

// The person, year and month are the input, and compute derives midnight, contacts, problem and
// tone from them; a change to one of the three needs compute before the next drawing. In a 30-day
// month midnight has 31 entries, and day 30 lies between [29] and [30].
struct Month {
  ForecastPerson person;
  int year = 0, month = 0, day = 1;  // the chosen day
  std::vector<double> midnight;      // local midnights: day d begins at [d - 1], ends at [d]
  std::vector<Contact> contacts;
  std::string problem;    // CP866: why there are none
  std::vector<int> tone;  // 1..days
};

int days(const Month& m) { return daysInMonth(m.year, m.month); }

void compute(Month& m) {
  const int n = days(m);
  m.midnight.clear();
  // The extra midnight closes the last day. Day numbers carry it over the month's end: in April d
  // = 31 gives 1 May. Each midnight comes from its own date and not from adding 1.0, since a local
  // day need not last 24 hours.
  for (int d = 1; d <= n + 1; ++d) {
    const CalendarMoment c = dateOfDayNumber(dayNumber(m.year, m.month, 1) + d - 1);
    m.midnight.push_back(localMidnight(m.person, c.year, c.month, c.day));
  }
  // When the forecast fails the old contacts must go, or they would be listed under the new
  // month's heading. The steps below then run over an empty list, and tone still gets its full
  // length.
  try {
    m.contacts =
        forecast::monthForecast(sky(), m.person.natal, m.midnight.front(), m.midnight.back());
    m.problem.clear();
  } catch (const events::EngineError&) {
    m.contacts.clear();
    m.problem = beyondEphemeris();
  }
  // The month's list runs by the first exact date in the month, or by the entry (the month's
  // start for a contact in orb already) when none is exact then.
  const double from = m.midnight.front(), to = m.midnight.back();
  // The month is half-open, so a contact exact at the closing midnight counts for the next month.
  // drawMonthList picks the date it prints by the same test, which keeps the order and the printed
  // dates in step.
  auto key = [&](const Contact& c) {
    for (double jd : c.exactDates())
      if (jd >= from && jd < to) return jd;
    return std::max(c.entry(), from);
  };
  // Contacts in orb since before the month and not exact in it share the key from; the stable sort
  // leaves them in the forecast's order.
  std::stable_sort(m.contacts.begin(), m.contacts.end(),
                   [&](const Contact& a, const Contact& b) { return key(a) < key(b); });
  // One element more than the days lets tone[day] take the day's number as it is; element 0 is a
  // filler.
  m.tone.assign(n + 1, 0);
  for (int d = 1; d <= n; ++d)
    m.tone[d] = forecast::dayTone(m.contacts, m.midnight[d - 1], m.midnight[d]);
  // The drawing code indexes tone and midnight with m.day, so it must lie within the month just
  // built.
  m.day = std::clamp(m.day, 1, n);
}

// The headings begin with Monday, so weekday has to count from 0 there. In a month that begins on
// a Wednesday the offset is 2, and day 10 gives k = 11: column 4, row 1, with its corner at x =
// 172, y = 102. The 2 pixels taken off leave a gap between cells.
Rect cellOf(const Month& m, int day) {
  const int offset = weekday(m.year, m.month, 1);
  const int k = offset + day - 1;
  const int x = kGridLeft + (k % 7) * kCellWidth, y = kGridTop + (k / 7) * kCellHeight;
  return {x, y, x + kCellWidth - 2, y + kCellHeight - 2};
}

int toneColour(int tone) { return tone > 0 ? gfx::Green : tone < 0 ? gfx::Red : gfx::DarkGray; }

std::string toneText(int tone) { return (tone > 0 ? "+" : "") + std::to_string(tone); }

// The widths follow the heading of the month's list: 5 characters of date, 2 spaces, 8 and a space
// put the aspect at column 16, and 4 and a space put the natal point at column 21.
std::string contactText(const Contact& c) {
  return pad(pointLabel(c.moving), 8) + " " + pad(cp866(forecast::aspectShortRu(c.aspect)), 4) +
         " " + pointLabel(c.natal);
}

// The frame colour depends on m.day, so the choice must be updated before a cell is redrawn. The
// callers hide the mouse pointer around this.
void drawCell(const Month& m, int day) {
  const Rect r = cellOf(m, day);
  gfx::setFillStyle(gfx::FillPattern::Solid, toneColour(m.tone[day]));
  gfx::bar(r.x1, r.y1, r.x2, r.y2);
  gfx::setColor(day == m.day ? gfx::Yellow : gfx::Blue);
  gfx::rectangle(r.x1, r.y1, r.x2, r.y2);
  // A second frame inside the first makes the border two pixels thick. For a day not chosen it is
  // blue like the background, which wipes out an earlier yellow one.
  gfx::rectangle(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
  gfx::setColor(gfx::White);
  gfx::outTextXY(r.x1 + 4, r.y1 + 4, std::to_string(day));
  gfx::setTextJustify(gfx::HJust::Right, gfx::VJust::Bottom);
  gfx::setColor(m.tone[day] == 0 ? gfx::LightGray : gfx::Yellow);
  gfx::outTextXY(r.x2 - 3, r.y2 - 3, toneText(m.tone[day]));
}

void drawCalendar(const Month& m) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  // Clearing the whole area removes cells left by a longer month or one with another offset.
  gfx::bar(0, 52, kMonthListLeft - 6, kDayListTop - 4);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  static constexpr std::string_view kWeekdays[7] = {"Пн"_cp866, "Вт"_cp866, "Ср"_cp866, "Чт"_cp866,
                                                    "Пт"_cp866, "Сб"_cp866, "Вс"_cp866};
  for (int k = 0; k < 7; ++k) {
    gfx::setColor(k >= 5 ? gfx::LightRed : gfx::LightCyan);
    gfx::outTextXY(kGridLeft + k * kCellWidth + kCellWidth / 2, 62, kWeekdays[k]);
  }
  // drawCell leaves the text justified right and bottom, which is why the other drawing functions
  // set their own justification first.
  for (int d = 1; d <= days(m); ++d) drawCell(m, d);
  mouse::mouseShow();
}

bool inOrbOn(const Month& m, const Contact& c, int day) {
  return c.inOrbDuring(m.midnight[day - 1], m.midnight[day]);
}

void drawMonthList(const Month& m) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(kMonthListLeft - 4, 52, 640, kDayListBottom);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::LightCyan);
  gfx::outTextXY(kMonthListLeft, 58, "Точно  Транзит  Асп  Точка"_cp866);
  // The list scrolls so that the chosen day's first contact is in view.
  int first = 0;
  // With 50 contacts and the first match at 30, first is 30 - 14 = 16; with the match at 45 it
  // would be 31, and the limit below brings it to 22 so that the last page is full. A list shorter
  // than 28 starts at 0.
  for (std::size_t k = 0; k < m.contacts.size(); ++k)
    if (inOrbOn(m, m.contacts[k], m.day)) {
      first = std::max(0, static_cast<int>(k) - kMonthRows / 2);
      break;
    }
  first = std::min(first, std::max(0, static_cast<int>(m.contacts.size()) - kMonthRows));
  for (int r = 0; r < kMonthRows && first + r < static_cast<int>(m.contacts.size()); ++r) {
    const Contact& c = m.contacts[first + r];
    const int y = kMonthListTop + r * kMonthRowPitch;
    // Five characters, as wide as "dd.mm", so the columns stay aligned when there is no exact date
    // in the month.
    std::string when = "  -  ";
    for (double jd : c.exactDates())
      if (jd >= m.midnight.front() && jd < m.midnight.back()) {
        const CalendarMoment t = localOf(m.person, jd);
        char s[8];
        std::snprintf(s, sizeof s, "%02d.%02d", t.day, t.month);
        when = s;
        break;
      }
    if (inOrbOn(m, c, m.day)) {
      gfx::setFillStyle(gfx::FillPattern::Solid, gfx::DarkGray);
      gfx::bar(kMonthListLeft - 4, y, 636, y + kMonthRowPitch - 2);
    }
    gfx::setColor(natureColour(c.nature()));
    gfx::outTextXY(kMonthListLeft, y + kMonthRowPitch / 2, when + "  " + contactText(c));
  }
  if (m.contacts.empty()) {
    gfx::setColor(gfx::Yellow);
    gfx::outTextXY(kMonthListLeft, 80, "В этом месяце нет контактов"_cp866);
  }
  mouse::mouseShow();
}

void drawDay(const Month& m) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, kDayListTop - 2, kMonthListLeft - 6, kDayListBottom);
  const CalendarMoment c{m.year, m.month, m.day};
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::White);
  gfx::outTextXY(kGridLeft, kDayListTop + 4,
                 dateText(c) + std::string(": тон "_cp866) + toneText(m.tone[m.day]));
  int y = kDayListTop + 18;
  for (const Contact& k : m.contacts) {
    // Rows run from y = 294 in steps of 11, so ten fit, the last at 393. Further contacts are left
    // out here but remain in the month's list.
    if (!inOrbOn(m, k, m.day) || y > kDayListBottom - 10) continue;
    std::string exact;
    for (double jd : k.exactDates())
      if (jd >= m.midnight[m.day - 1] && jd < m.midnight[m.day])
        exact = std::string(" точно "_cp866) + timeText(localOf(m.person, jd));
    gfx::setColor(natureColour(k.nature()));
    gfx::outTextXY(kGridLeft, y, contactText(k) + exact);
    y += 11;
  }
  mouse::mouseShow();
}

void drawScreen(const Month& m) {
  drawModuleFrame("Прогноз на месяц"_cp866);
  drawPersonLine(m.person, std::string(monthNameRu(m.month)) + " " + std::to_string(m.year) + ", " +
                               clockName(m.person));
  drawCalendar(m);
  drawMonthList(m);
  drawDay(m);
  drawFoot(commands(), "<- -> день  PgUp PgDn месяц  Е - сегодня  Ф - файл  П - персона  Esc"_cp866,
           m.problem, m.person.notice);
}

// The report: the month's contacts by the date each is exact (or closest) in the month, and
// the client's document beside it. PORTRAIT\<folder>\QJ<year><month>.
void writeReport(const Month& m) {
  // A failed forecast does not stop the report: it goes out with no contacts and with the
  // problem's text. The contacts are already in the order compute gave them.
  ForecastReport r;
  r.kind = documents::ForecastKind::Month;
  r.title = "Прогноз на месяц"_cp866;
  r.span = std::string("Месяц: "_cp866) + std::string(monthNameRu(m.month)) + " " +
           std::to_string(m.year);
  r.from = m.midnight.front();
  r.to = m.midnight.back();
  r.contacts = m.contacts;
  char name[16];
  std::snprintf(name, sizeof name, "QJ%04d%02d", m.year, m.month);
  r.name = name;
  r.problem = m.problem;
  writeForecastReport(m.person, r);
}

void chooseDay(Month& m, int day) {
  // Day numbers make overshooting simple: day 0 is the last day of the previous month, and day 35
  // of a 31-day month is the 4th of the next. A new month needs compute and the whole screen.
  if (day < 1 || day > days(m)) {
    // Beyond the month: on into the next or the previous one.
    const CalendarMoment c = dateOfDayNumber(dayNumber(m.year, m.month, 1) + day - 1);
    m.year = c.year;
    m.month = c.month;
    m.day = c.day;
    compute(m);
    return drawScreen(m);
  }
  // m.day changes before the two cells are drawn, so the old one loses its yellow frame and the
  // new one gains it. The month's list follows because its grey bars and scroll position depend on
  // the day.
  const int old = m.day;
  m.day = day;
  mouse::mouseHide();
  drawCell(m, old);
  drawCell(m, day);
  mouse::mouseShow();
  drawMonthList(m);
  drawDay(m);
}

void moveMonth(Month& m, int by) {
  int month = m.month + by, year = m.year;
  while (month < 1) month += 12, --year;
  while (month > 12) month -= 12, ++year;
  m.year = year;
  m.month = month;
  // From 31 January a step forward lands on the last day of February, and a further step keeps
  // that day, since the 31 is not remembered.
  m.day = std::min(m.day, daysInMonth(year, month));
  compute(m);
  drawScreen(m);
}

// Also gives a new Month its first date and contents, so the person must be set before the call.
void goToday(Month& m) {
  const CalendarMoment t = today(m.person);
  m.year = t.year;
  m.month = t.month;
  m.day = t.day;
  compute(m);
  drawScreen(m);
}

void run(Month& m, int id) {
  switch (id) {
    case Earlier:
      return moveMonth(m, -1);
    case Later:
      return moveMonth(m, 1);
    case Today:
      return goToday(m);
    case File:
      return writeReport(m);
    case Person:
      // An empty result keeps the present person. A new one keeps the chosen date, but the
      // midnights and contacts are computed again. The screen is redrawn in both cases.
      if (auto other = choosePerson("Прогноз на месяц: персона"_cp866, m.person.file)) {
        m.person = *other;
        compute(m);
      }
      return drawScreen(m);
    case Left:
      return chooseDay(m, m.day - 1);
    case Right:
      return chooseDay(m, m.day + 1);
    case Up:
      return chooseDay(m, m.day - 7);
    case Down:
      return chooseDay(m, m.day + 7);
    case Leave:
      leaveModule();
  }
}

// The hit test uses the rectangles that drawCell paints; a press in a gap or on a blank place
// before day 1 changes nothing.
void pressAt(Month& m, int x, int y) {
  for (int d = 1; d <= days(m); ++d)
    if (cellOf(m, d).contains(x, y)) return chooseDay(m, d);
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "QJ");
  std::optional<ForecastPerson> person = choosePerson("Прогноз на месяц: персона"_cp866);
  // The code below relies on leaveModule not returning, since it reads *person.
  if (!person) leaveModule();
  Month m;
  m.person = *person;
  goToday(m);
  runCommands(
      commands(), [&](int id) { run(m, id); }, [&](int x, int y) { pressAt(m, x, y); });
}
