// QZ: the day, hour by hour, in the local time of the person's place when the side file gives
// its zone (else in Universal time). The Moon's aspects to the natal bodies and angles, and
// the natal bodies rising (the Ascendant of the birthplace passing over them) and culminating
// (the Midheaven passing), as an hour strip coloured by the hour's tone with the risings and
// culminations marked, and as a list by time with a sentence for the chosen line.
#include <algorithm>
#include <cmath>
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

// The strip is 600 pixels wide, 25 for an hour of a 24-hour day.
constexpr int kStripLeft = 16, kStripRight = 616, kStripTop = 70, kStripBottom = 96;
constexpr int kMarkTop = 99, kMarkBottom = 109;
// Nineteen rows of 12 pixels end at y = 360, above the sentence at 372.
constexpr int kListTop = 132, kRowPitch = 12, kVisibleRows = 19, kListLeft = 16;
constexpr int kSentenceTop = 372;

enum Id { Earlier, Later, Today, File, Person, Up, Down, PageUp, PageDown, Leave };

const std::vector<Command>& commands() {
  static const std::vector<Command> kCommands = {
      {Earlier, {}, con::scan::kLeft, {8, 410, 98, 429}, "<- День"_cp866, gfx::LightCyan},
      {Later, {}, con::scan::kRight, {104, 410, 194, 429}, "День ->"_cp866, gfx::LightCyan},
      {Today,
       fourKeys('T', U'Е'),
       con::scan::kHome,
       {200, 410, 300, 429},
       "Сегодня"_cp866,
       gfx::LightCyan},
      {File, fourKeys('A', U'Ф'), -1, {306, 410, 376, 429}, "Файл"_cp866, gfx::LightCyan},
      {Person, fourKeys('G', U'П'), -1, {382, 410, 492, 429}, "Персона"_cp866, gfx::Yellow},
      {Leave, {}, -1, {554, 410, 632, 429}, "Esc"_cp866, gfx::LightRed},
      {Up, {}, con::scan::kUp, {}, {}, 0},
      {Down, {}, con::scan::kDown, {}, {}, 0},
      {PageUp, {}, con::scan::kPgUp, {}, {}, 0},
      {PageDown, {}, con::scan::kPgDn, {}, {}, 0},
  };
  return kCommands;
}

// A line of the list: a contact and the moment it is shown at (its exact time in the day, or
// its closest approach, or where it enters the day).
struct Line {
  // Points into the forecast lists of the same Day and owns nothing. Replacing or changing those
  // lists makes the lines invalid until compute rebuilds them, and a copied Day would have lines
  // that still point into the first one.
  const Contact* contact;
  double at;
};

// The person and the date are the input; compute fills the rest and must run after either changes,
// before drawing. selected and first are indexes into lines, both 0 when the list is empty.
struct Day {
  ForecastPerson person;
  CalendarMoment date;
  double from = 0, to = 0;  // local midnights
  forecast::DayForecast forecast;
  std::string problem;  // CP866: why there is nothing
  std::vector<Line> lines;
  int selected = 0, first = 0;
};

// Rounding matters because the difference of two midnights is inexact: a 23-hour day may come out
// as 22.9999, which a plain cast would make 22. The minimum of 1 protects the divisions by this
// count.
int hours(const Day& d) { return std::max(1, static_cast<int>(std::lround((d.to - d.from) * 24))); }

void compute(Day& d) {
  d.from = localMidnight(d.person, d.date.year, d.date.month, d.date.day);
  // The day number carries over month and year ends: after 31 December comes 1 January. Taking the
  // next local midnight, and not from + 1, gives the day its true length.
  const CalendarMoment next = dateOfDayNumber(dayNumber(d.date.year, d.date.month, d.date.day) + 1);
  d.to = localMidnight(d.person, next.year, next.month, next.day);
  // The day's risings and culminations where the person is: the residence when given.
  const forecast::Birth& birth = d.person.natal.birth;
  const double latitude = d.person.clock().where ? d.person.clock().where->first : birth.latitude;
  const double longitude =
      d.person.clock().where ? d.person.clock().where->second : birth.longitude;
  try {
    d.forecast = forecast::dayForecast(sky(), d.person.natal, latitude, longitude, d.from, d.to);
    d.problem.clear();
  } catch (const events::EngineError&) {
    d.forecast = {};
    d.problem = beyondEphemeris();
  }
  d.lines.clear();
  // The addresses are taken from d.forecast itself after it has its final contents, since a later
  // change to the vectors would leave them dangling.
  for (const auto* list : {&d.forecast.moon, &d.forecast.angles})
    for (const Contact& c : *list) d.lines.push_back({&c, documents::datedAt(c, d.from, d.to)});
  // The Moon's contacts were added first, so the stable sort puts them before risings and
  // culminations of the same moment.
  std::stable_sort(d.lines.begin(), d.lines.end(),
                   [](const Line& a, const Line& b) { return a.at < b.at; });
  // Positions from the previous day could lie beyond the end of the new list.
  d.selected = d.first = 0;
}

// Maps a moment to a pixel in proportion to the day's real length: noon of a 24-hour day gives 16
// + 300 = 316. Moments outside the day are pinned to the nearer end.
int stripX(const Day& d, double jd) {
  const double t = std::clamp((jd - d.from) / (d.to - d.from), 0.0, 1.0);
  return kStripLeft + static_cast<int>(t * (kStripRight - kStripLeft));
}

std::string lineText(const Day& d, const Line& l) {
  const Contact& c = *l.contact;
  const std::string at = timeText(localOf(d.person, l.at));
  if (c.method == forecast::Method::Rising)
    return at + std::string("  Восходит        "_cp866) + pointLabel(c.natal);
  if (c.method == forecast::Method::Culminating)
    return at + std::string("  Кульминирует    "_cp866) + pointLabel(c.natal);
  // The line counts as exact when its moment equals the contact's first exact date, compared
  // without tolerance; otherwise "~" marks the time as approximate. Both prefixes are two
  // characters wide, so the columns hold.
  const bool exact = !c.exactDates().empty() && l.at == c.exactDates().front();
  // The window is cut to the day, with "<" or ">" where the orb reaches past it. A contact in orb
  // since yesterday evening is shown from this midnight with "<" before the time.
  std::string window =
      std::string("(в орбисе "_cp866) + (c.entry() < d.from ? std::string("<") : "") +
      timeText(localOf(d.person, std::max(c.entry(), d.from))) + " - " +
      timeText(localOf(d.person, std::min(c.exit(), d.to))) + (c.exit() > d.to ? ">" : "") + ")";
  return at + (exact ? "  " : std::string(" ~"_cp866)) +
         cp866(forecast::pointNameRu(forecast::Moon)) + " " +
         pad(cp866(forecast::aspectShortRu(c.aspect)), 5) + pad(pointLabel(c.natal), 10) + window;
}

// The tone of an hour: the Moon's harmonious aspects in orb during it less the tense ones.
int hourTone(const Day& d, int h) {
  // The bounds divide the day as drawStrip does, so the tone belongs to the bar it colours. h runs
  // from 0 to hours(d) - 1. Risings and culminations do not count towards the tone.
  const double a = d.from + (d.to - d.from) * h / hours(d),
               b = d.from + (d.to - d.from) * (h + 1) / hours(d);
  return forecast::dayTone(d.forecast.moon, a, b);
}

void drawStrip(const Day& d) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, 52, 640, kListTop - 4);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  const int n = hours(d);
  for (int h = 0; h < n; ++h) {
    const double start = d.from + (d.to - d.from) * h / n;
    // The right edge is one pixel before the next hour's start, found by the same expression as
    // the next x1, so the bars meet without gap or overlap however the pixels round.
    const int x1 = stripX(d, start), x2 = stripX(d, d.from + (d.to - d.from) * (h + 1) / n) - 1;
    const int tone = hourTone(d, h);
    gfx::setFillStyle(gfx::FillPattern::Solid, tone > 0   ? gfx::Green
                                               : tone < 0 ? gfx::Red
                                                          : gfx::DarkGray);
    gfx::bar(x1, kStripTop, x2, kStripBottom);
    gfx::setColor(gfx::LightCyan);
    char label[8];
    // The label is read from the local clock and not from h, as the two can differ on a day that
    // is not 24 hours long. The added 1e-6 of a day, about 0.09 seconds, keeps a start that rounds
    // to just before the hour from showing the previous one.
    std::snprintf(label, sizeof label, "%02d", localOf(d.person, start + 1e-6).hour);
    gfx::outTextXY((x1 + x2 + 1) / 2, 62, label);
    if (tone != 0) {
      gfx::setColor(gfx::White);
      gfx::outTextXY((x1 + x2 + 1) / 2, (kStripTop + kStripBottom) / 2,
                     (tone > 0 ? "+" : "") + std::to_string(tone));
    }
  }
  // Risings in yellow, culminations in light cyan, at their minute.
  for (const Contact& c : d.forecast.angles)
    for (double jd : c.exactDates()) {
      // Without this test stripX would pin an outside moment to an end of the strip and show a
      // mark there.
      if (jd < d.from || jd >= d.to) continue;
      gfx::setColor(c.method == forecast::Method::Rising ? gfx::Yellow : gfx::LightCyan);
      const int x = stripX(d, jd);
      gfx::line(x, kMarkTop, x, kMarkBottom);
      gfx::line(x - 1, kMarkTop + 2, x + 1, kMarkTop + 2);
    }
  // The legend, piece after piece in its colour.
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  int x = kStripLeft;
  // piece captures x by reference and moves it past the text it drew plus 16 pixels, so the legend
  // adapts when the rising text is the longer one.
  auto piece = [&](std::string_view text, int colour) {
    gfx::setColor(colour);
    gfx::outTextXY(x, 118, text);
    x += gfx::textWidth(text) + 16;
  };
  piece("Тон часа: аспекты Луны"_cp866, gfx::LightGray);
  piece(d.forecast.risingShown ? "| восход"_cp866 : "восход не за полярным кругом"_cp866,
        gfx::Yellow);
  piece("| кульминация"_cp866, gfx::LightCyan);
  mouse::mouseShow();
}

// Risings and culminations have the colours of their marks in the strip, so a mark can be matched
// to its line.
int lineColour(const Line& l) {
  const Contact& c = *l.contact;
  if (c.method == forecast::Method::Rising) return gfx::Yellow;
  if (c.method == forecast::Method::Culminating) return gfx::LightCyan;
  return natureColour(c.nature());
}

void drawList(const Day& d) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  // The cleared area reaches over the sentence too, so a shorter sentence leaves no rest of a
  // longer one.
  gfx::bar(0, kListTop - 2, 640, 404);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  for (int r = 0; r < kVisibleRows && d.first + r < static_cast<int>(d.lines.size()); ++r) {
    const int i = d.first + r;
    const int y = kListTop + r * kRowPitch;
    if (i == d.selected) {
      gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGray);
      gfx::bar(kListLeft - 4, y, 632, y + kRowPitch - 2);
      gfx::setColor(gfx::Black);
    } else {
      gfx::setColor(lineColour(d.lines[i]));
    }
    gfx::outTextXY(kListLeft, y + kRowPitch / 2, lineText(d, d.lines[i]));
  }
  // With no lines selected is still 0, and reading lines[0] would go past the end.
  if (!d.lines.empty()) {
    const Contact& c = *d.lines[d.selected].contact;
    gfx::setColor(lineColour(d.lines[d.selected]));
    int y = kSentenceTop + 6;
    // The text becomes CP866 before wrapping, so a character is one byte and 76 counts characters.
    // Rows fall at y = 378, 389 and 400 within the area cleared to 404.
    for (const std::string& line : wrapText(cp866(forecast::contactSentence(c)), 76)) {
      gfx::outTextXY(kListLeft, y, line);
      y += 11;
    }
  }
  mouse::mouseShow();
}

void drawScreen(const Day& d) {
  drawModuleFrame("Прогноз на день"_cp866);
  drawPersonLine(d.person, dateText(d.date) + ", " + clockName(d.person));
  drawStrip(d);
  drawList(d);
  drawFoot(commands(), "<- -> день   Е - сегодня   Ф - файл   П - персона   Esc - выход"_cp866,
           d.problem, d.person.notice);
}

void select(Day& d, int i) {
  if (chooseLine(d.selected, d.first, i, static_cast<int>(d.lines.size()), kVisibleRows))
    drawList(d);
}

// The report: the day's contacts by the time each is exact (or closest), and the client's
// document beside it. PORTRAIT\<folder>\QZ<the date>.
void writeReport(const Day& d) {
  ForecastReport r;
  r.kind = documents::ForecastKind::Day;
  r.title = "Прогноз на день"_cp866;
  r.span = std::string("День: "_cp866) + dateText(d.date);
  r.from = d.from;
  r.to = d.to;
  // These are copies in the forecast's order, the Moon's contacts first, and not in the time order
  // of the screen's list.
  for (const auto* list : {&d.forecast.moon, &d.forecast.angles})
    r.contacts.insert(r.contacts.end(), list->begin(), list->end());
  r.risingShown = d.forecast.risingShown;
  char name[16];
  std::snprintf(name, sizeof name, "QZ%04d%02d%02d", d.date.year, d.date.month, d.date.day);
  r.name = name;
  r.problem = d.problem;
  writeForecastReport(d.person, r);
}

// Going through the day number lets a step cross months and years: one day back from 1 March finds
// the right end of February.
void moveDay(Day& d, int by) {
  d.date = dateOfDayNumber(dayNumber(d.date.year, d.date.month, d.date.day) + by);
  compute(d);
  drawScreen(d);
}

void run(Day& d, int id) {
  switch (id) {
    case Earlier:
      return moveDay(d, -1);
    case Later:
      return moveDay(d, 1);
    case Today:
      d.date = today(d.person);
      compute(d);
      return drawScreen(d);
    case File:
      return writeReport(d);
    case Person:
      // Another person keeps the date on the screen, but their clock and place may differ, so the
      // midnights and the forecast are computed again.
      if (auto other = choosePerson("Прогноз на день: персона"_cp866, d.person.file)) {
        d.person = *other;
        compute(d);
      }
      return drawScreen(d);
    case Up:
      return select(d, d.selected - 1);
    case Down:
      return select(d, d.selected + 1);
    case PageUp:
      return select(d, d.selected - kVisibleRows);
    case PageDown:
      return select(d, d.selected + kVisibleRows);
    case Leave:
      leaveModule();
  }
}

// A press in the strip chooses the first line at or after that hour; one in the list, its line.
void pressAt(Day& d, int x, int y) {
  if (y >= kStripTop && y <= kMarkBottom && x >= kStripLeft && x <= kStripRight) {
    const int n = hours(d);
    // x = 200 gives 184 * 24 / 600 = 7, the hour that begins at seven. The right edge, x = 616,
    // gives 24 and is held to 23.
    const int h = std::min(n - 1, (x - kStripLeft) * n / (kStripRight - kStripLeft));
    const double start = d.from + (d.to - d.from) * h / n;
    // lines is sorted by time, so the first match is the earliest. When nothing follows that hour
    // the choice stays as it was.
    for (std::size_t k = 0; k < d.lines.size(); ++k)
      if (d.lines[k].at >= start) return select(d, static_cast<int>(k));
    return;
  }
  // Integer division rounds towards zero, so a press at y = 125 also gives row 0; the test of y
  // against kListTop is what rejects it. x is not tested, so a row answers across the full width.
  const int r = (y - kListTop) / kRowPitch;
  if (y >= kListTop && r < kVisibleRows && d.first + r < static_cast<int>(d.lines.size()))
    select(d, d.first + r);
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "QZ");
  std::optional<ForecastPerson> person = choosePerson("Прогноз на день: персона"_cp866);
  if (!person) leaveModule();
  Day d;
  d.person = *person;
  // The date is today by the person's own clock, so the person must be set first; compute then
  // needs both.
  d.date = today(d.person);
  compute(d);
  drawScreen(d);
  runCommands(
      commands(), [&](int id) { run(d, id); }, [&](int x, int y) { pressAt(d, x, y); });
}
