/*
 * Gives the forecast programs their common ground: choosing a person, reading dates on that
 * person's clock, running a screen of commands and writing the reports. choosePerson loads a
 * record from the archive and forecastPerson adds the natal chart and the side file's facts, which
 * the other functions then take as one ForecastPerson. Moments are kept as Julian days in UT and
 * turned into clock dates only for display. runCommands drives a screen until leaveModule ends the
 * program. Reports pass through writeModuleReport, which writes the text first and the PDF after
 * it.
 */
#include "programs/forecasts/forecast_module.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "programs/common/archive_list.h"
#include "programs/common/current_person.h"
#include "programs/common/module_screen.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "engine/civil/civil_time.h"
#include "engine/forecast/texts.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "views/texts/portrait_report.h"
#include "platform/mouse/mouse.h"

namespace zodrin::modules {

using namespace zodrin::literals;
using forecast::CalendarMoment;

// A command with an empty caption works by key only: it is not drawn here, and commandAtPointer
// skips it too.
void drawCommands(const std::vector<Command>& commands) {
  for (const Command& c : commands)
    if (!c.caption.empty()) drawButton(c.box, c.caption, c.colour);
}

// A problem hides the notice. When both are empty showMessage is not called, so this function does
// not clear an earlier message. The pointer is turned on last, once everything under it is drawn.
void drawFoot(const std::vector<Command>& commands, std::string_view help, std::string_view problem,
              std::string_view notice) {
  drawCommands(commands);
  drawHelpLine(help);
  if (!problem.empty())
    showMessage(problem, gfx::LightRed);
  else if (!notice.empty())
    showMessage(notice, gfx::LightGray);
  mouse::mouseShow();
}

// The first match in list order wins, so two commands sharing a key depend on their order. A
// negative scan means the command has no extended key. The result is -1 when nothing matches.
int commandOfKey(const std::vector<Command>& commands, int key) {
  for (const Command& c : commands)
    if (c.keys.matches(key) || (c.scan >= 0 && key == kExtended + c.scan)) return c.id;
  return -1;
}

int commandAtPointer(const std::vector<Command>& commands) {
  for (const Command& c : commands)
    if (!c.caption.empty() && pressedIn(c.box)) return c.id;
  return -1;
}

// Built on the first call and kept until the program ends, so callers may hold the reference and
// all share one engine.
const forecast::Sky& sky() {
  static const forecast::EngineSky engine;
  return engine;
}

bool chooseLine(int& selected, int& first, int i, int n, int rows) {
  if (n == 0) return false;
  selected = std::clamp(i, 0, n - 1);
  if (selected < first) first = selected;
  if (selected >= first + rows) first = selected - rows + 1;
  return true;
}

std::string_view beyondEphemeris() { return "Даты вне пределов эфемериды"_cp866; }

std::string cp866(std::string_view utf8) { return utf8ToCp866(utf8); }

std::string pointLabel(int p) {
  if (p == forecast::Asc) return std::string("Асц"_cp866);
  if (p == forecast::Mc) return "MC";
  return cp866(forecast::pointNameRu(p));
}

// The natal chart comes from the record alone; the side file supplies facts such as the clock. An
// engine error on a birth it cannot compute passes through to the caller, and choosePerson turns
// it into a message.
ForecastPerson forecastPerson(const std::string& file, const PersonRecord& record) {
  ForecastPerson p;
  p.file = file;
  p.record = record;
  p.name = record.name;
  while (!p.name.empty() && p.name.back() == ' ') p.name.pop_back();
  p.natal = forecast::natalChart(sky(), forecast::birthOf(record));
  const SideRead side = readSideFile(sideFileIn(dos::hostPath(kPersonsFolder), file), file);
  p.facts = documents::forecastPersonFacts(record, side);
  // Either trouble leaves the person usable and only sets a notice that times are shown in UT. An
  // unreadable side file is reported ahead of an unknown zone.
  if (side.status == SideStatus::Unreadable)
    p.notice = std::string("Не прочитан "_cp866) + sideFilePath(file) +
               std::string(": время всемирное"_cp866);
  else if (!p.clock().unknownZone.empty())
    p.notice = std::string("Неизвестный пояс "_cp866) + cp866(p.clock().unknownZone) +
               std::string(": время всемирное"_cp866);
  return p;
}

// Asks until a person can be both read and computed. The result is empty only when the archive
// list is left without choosing a person.
std::optional<ForecastPerson> choosePerson(std::string_view title, std::string_view preselect) {
  ArchiveListOptions options;
  options.select = std::string(preselect);
  // With no person named by the caller, the one in the exchange file is preselected.
  if (options.select.empty()) readExchangeFile(dos::hostPath(kExchangeFile), options.select);
  for (;;) {
    const ArchiveChoice choice = chooseFromArchive(title, options);
    if (choice.kind != ArchiveChoice::Person) return std::nullopt;
    PersonRecord record;
    // Set before anything can fail, so that the list reopens on the same person with the message
    // explaining the failure.
    options.select = choice.file;
    options.messageColour = gfx::LightRed;
    if (readPersonRecord(dos::hostPath(kArchiveFolder), choice.file, record) != DosCode::Ok) {
      options.message =
          std::string("НЕ ПРОЧИТАН: "_cp866) + std::string(kArchiveFolder) + choice.file;
      continue;
    }
    // Only engine errors are turned into another round of the list; other exceptions pass on.
    try {
      return forecastPerson(choice.file, record);
    } catch (const events::EngineError&) {
      // A birth the engine cannot compute (its files and theory end somewhere): another person.
      options.message =
          std::string(beyondEphemeris()) + ": " + std::string(kArchiveFolder) + choice.file;
    }
  }
}

CalendarMoment localOf(const ForecastPerson& p, double jdUt) {
  const civil::DateTime t = documents::onClock(p.clock(), jdUt);
  return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

double localMidnight(const ForecastPerson& p, int year, int month, int day) {
  return documents::midnightOn(p.clock(), year, month, day);
}

std::string clockName(const ForecastPerson& p) { return cp866(documents::clockName(p.clock())); }

// The current date on the person's clock, which near midnight can differ from the UT date.
// ZODRIN_TODAY, written as year-month-day, replaces it; a value that does not parse or names no
// real date is ignored.
CalendarMoment today(const ForecastPerson& p) {
  if (const char* forced = std::getenv("ZODRIN_TODAY")) {
    CalendarMoment c;
    // The month is tested before daysInMonth is called with it, so that function gets only 1 to
    // 12.
    if (std::sscanf(forced, "%d-%d-%d", &c.year, &c.month, &c.day) == 3 && c.month >= 1 &&
        c.month <= 12 && c.day >= 1 && c.day <= daysInMonth(c.year, c.month))
      return c;
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // 2440587.5 is the Julian day of 1 January 1970, 00:00 UT, where the system clock's count
  // begins.
  const double jd = std::chrono::duration<double>(now).count() / 86400.0 + 2440587.5;
  CalendarMoment c = localOf(p, jd);
  c.hour = c.minute = c.second = 0;
  return c;
}

// Gregorian rules apply to all years, those before the calendar's introduction included. The date
// is not checked. 29 February 2000 gives 730484 and 1 March 730485.
long dayNumber(int year, int month, int day) {
  // Days since 1 March of year 0: the leap day falls at the end of the counted year.
  const int y = month <= 2 ? year - 1 : year;
  // March becomes 0 and February 11.
  const int m = month <= 2 ? month + 9 : month - 3;
  // Division in C++ rounds towards zero, so negative years are shifted to round down: year -1
  // falls in era -1 as its year 399, which keeps yoe within 0 to 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Gives the days before month m without a table: 31 for April (m = 1), 61 for May (m = 2), 337
  // for February (m = 11).
  const long doy = (153 * m + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 Gregorian years.
  return era * 146097 + doe;
}

// The inverse of dayNumber, using the same eras and years that begin in March.
CalendarMoment dateOfDayNumber(long n) {
  const long era = (n >= 0 ? n : n - 146096) / 146097;
  const long doe = n - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, the sum is
  // 146096 - 100 + 4 - 1 = 145999, giving year 399; without the final term it would be 146000 and
  // give year 400.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Undoes the month formula: day 365 of the counted year gives month 11, February, and 365 - 337
  // + 1 makes it the 29th.
  const long mp = (5 * doy + 2) / 153;
  CalendarMoment c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the year before, so they get the 1 back.
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
  return c;
}

// The distance between the first days of two neighbouring months, so leap years need no rule here.
// December runs to January of the next year.
int daysInMonth(int year, int month) {
  const int next = month == 12 ? 1 : month + 1;
  return static_cast<int>(dayNumber(month == 12 ? year + 1 : year, next, 1) -
                          dayNumber(year, month, 1));
}

// Monday is 0 and Sunday 6. Day number 0 gives 2, Wednesday; adding 7 after the remainder keeps
// days before it within the range.
int weekday(int year, int month, int day) {
  // 1 March 0 was a Wednesday.
  const long n = dayNumber(year, month, day);
  return static_cast<int>(((n + 2) % 7 + 7) % 7);
}

std::string dateText(const CalendarMoment& c) {
  char s[32];
  std::snprintf(s, sizeof s, "%02d.%02d.%04d", c.day, c.month, c.year);
  return s;
}

std::string shortDateText(const CalendarMoment& c) {
  char s[32];
  // The double remainder keeps two digits for negative years: -5 gives 95 and not -5.
  std::snprintf(s, sizeof s, "%02d.%02d.%02d", c.day, c.month, ((c.year % 100) + 100) % 100);
  return s;
}

// Seconds are dropped, not rounded, so 12:59:59 reads 12:59.
std::string timeText(const CalendarMoment& c) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d:%02d", c.hour, c.minute);
  return s;
}

std::string_view monthNameRu(int month) {
  static constexpr std::string_view kMonths[12] = {
      "Январь"_cp866,   "Февраль"_cp866, "Март"_cp866,   "Апрель"_cp866,
      "Май"_cp866,      "Июнь"_cp866,    "Июль"_cp866,   "Август"_cp866,
      "Сентябрь"_cp866, "Октябрь"_cp866, "Ноябрь"_cp866, "Декабрь"_cp866};
  // A month outside 1 to 12 gives the nearest end of the table, not a read beyond it.
  return kMonths[std::clamp(month, 1, 12) - 1];
}

int natureColour(forecast::Nature n) {
  switch (n) {
    case forecast::Nature::Harmonious:
      return gfx::LightGreen;
    case forecast::Nature::Tense:
      return gfx::LightRed;
    case forecast::Nature::Neutral:
      break;
  }
  return gfx::Yellow;
}

// The whole band is repainted first, so a longer text from the last call leaves nothing behind.
// The two texts are not measured against each other.
void drawPersonLine(const ForecastPerson& p, std::string_view what) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, 34, 640, 50);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::White);
  gfx::outTextXY(8, 42, p.name + " (" + p.file + ")");
  gfx::setTextJustify(gfx::HJust::Right, gfx::VJust::Centre);
  gfx::setColor(gfx::Yellow);
  gfx::outTextXY(632, 42, what);
  mouse::mouseShow();
}

// Fills each line with as many words as fit. At width 5, "ab cd ef" gives "ab cd" and "ef". A word
// longer than the width is not split and stands on a line of its own, so a result can be too wide.
// Width is counted in bytes, which equals characters for CP866. Empty text gives no lines.
std::vector<std::string> wrapText(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

namespace {

std::vector<std::string> reportHead(const ForecastPerson& p, std::string_view title,
                                    std::string_view span) {
  // std::min keeps the unsigned subtraction from wrapping round when the title is wider than the
  // page; such a title simply starts at the left edge.
  return {"",
          std::string((kReportWidth - std::min(kReportWidth, title.size())) / 2, ' ') +
              std::string(title),
          "",
          "  " + p.name + " (" + p.file + ")  " + momentText(p.record) + " UT",
          std::string("  Даты: "_cp866) + clockName(p),
          "  " + std::string(span),
          ""};
}

// Writes the date or time with the contact's name, then the span in orb, then the sentence about
// it. byTime suits a report on a single day, where the date would be the same throughout.
void addContactLines(std::vector<std::string>& out, const ForecastPerson& p,
                     const forecast::Contact& c, double at, bool byTime) {
  auto when = [&](double jd) {
    return byTime ? timeText(localOf(p, jd)) : dateText(localOf(p, jd));
  };
  // The width of the stamp and two blanks: 5 + 2 for "12:30", 10 + 2 for "15.06.1981". Further
  // lines start under the text of the first.
  const std::string indent(byTime ? 7 : 12, ' ');
  // A rising or culmination is a single moment with no aspect, so it gets no orb span and no list
  // of exact dates.
  const bool angle =
      c.method == forecast::Method::Rising || c.method == forecast::Method::Culminating;
  const std::string what =
      angle ? std::string(c.method == forecast::Method::Rising ? "Восходит: "_cp866
                                                               : "Кульминирует: "_cp866) +
                  cp866(forecast::pointNameRu(c.natal))
            : cp866(forecast::movingNameRu(c)) + " - " + cp866(forecast::aspectNameRu(c.aspect)) +
                  " - " + cp866(forecast::pointNameRu(c.natal));
  out.push_back(pad(when(at), indent.size()) + what);
  if (!angle) {
    // The marks < and > stand at an end that the contact reports as open, so the date there is not
    // read as the true entry or exit.
    std::string span = std::string("в орбисе "_cp866) + (c.openStart() ? "<" : "") +
                       when(c.entry()) + " - " + when(c.exit()) + (c.openEnd() ? ">" : "");
    const std::vector<double> exact = c.exactDates();
    if (!exact.empty()) span += std::string("; точно"_cp866);
    for (std::size_t k = 0; k < exact.size(); ++k) span += (k ? ", " : " ") + when(exact[k]);
    for (const std::string& line : wrapText(span, kReportWidth - indent.size()))
      out.push_back(indent + line);
  }
  for (const std::string& line :
       wrapText(cp866(forecast::contactSentence(c)), kReportWidth - indent.size()))
    out.push_back(indent + line);
}

// Where the report went: the folder and the two files, over the screen until a key or a
// press, then the screen as it was.
void showWritten(const std::string& folder, const std::string& name) {
  constexpr int kX1 = 110, kY1 = 170, kX2 = 530, kY2 = 268;
  mouse::mouseHide();
  // The pointer has to be hidden before the area is saved, or its image would be put back with the
  // screen. It is hidden again before the restore.
  const gfx::SavedArea under = gfx::saveArea(kX1, kY1, kX2, kY2);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::White);
  gfx::bar(kX1, kY1, kX2, kY2);
  gfx::setColor(gfx::Blue);
  gfx::rectangle(kX1 + 2, kY1 + 2, kX2 - 2, kY2 - 2);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
  int y = kY1 + 18;
  auto line = [&](int colour, const std::string& s) {
    gfx::setColor(colour);
    gfx::outTextXY(kX1 + 12, y, s);
    y += 14;
  };
  line(gfx::Blue, std::string("ЗАПИСАНО В ПАПКУ "_cp866) + folder);
  line(gfx::Black, "  " + pad(name, 20) + std::string("отчёт (CP866)"_cp866));
  line(gfx::Black, "  " + pad(name + ".pdf", 20) + std::string("документ для клиента"_cp866));
  y += 6;
  line(gfx::DarkGray, std::string("Любая клавиша или щелчок - дальше"_cp866));
  mouse::mouseShow();
  waitKeyOrClick();
  mouse::mouseHide();
  gfx::restoreArea(under);
  mouse::mouseShow();
}

}  // namespace

// Tries the PDF only after the text is written. If the PDF fails, the text stays on disk, and the
// message names just the file that failed.
void writeModuleReport(const ForecastPerson& p, const std::string& name,
                       const std::vector<std::string>& lines,
                       const std::function<std::string(std::string& error)>& pdf) {
  const std::string folder = reportFolderPath(reportDirNameOf(p.record.name), p.file);
  const std::string file = folder + "\\" + name;
  std::string failed = writeReportFile(folder, file, lines);
  if (failed.empty()) {
    std::string error;
    // Has to be a statement of its own before the write: pdf fills error, and writeDocumentFile is
    // then given both.
    const std::string bytes = pdf(error);
    if (!documents::writeDocumentFile(dos::hostPath(file) + ".pdf", bytes, error).empty())
      failed = file + ".pdf";
  }
  if (!failed.empty())
    return showMessage(std::string("НЕ ЗАПИСАН: "_cp866) + failed, gfx::LightRed);
  // An empty message clears what an earlier failure may have left.
  showMessage({}, gfx::Yellow);
  showWritten(folder, name);
}

// A report that carries a problem is not written; its problem is shown instead.
void writeForecastReport(const ForecastPerson& p, const ForecastReport& r) {
  if (!r.problem.empty()) return showMessage(r.problem, gfx::LightRed);
  const bool byTime = r.kind == documents::ForecastKind::Day;
  std::vector<std::string> lines = reportHead(p, r.title, r.span);
  documents::ForecastFacts facts;
  facts.person = p.facts;
  facts.kind = r.kind;
  facts.from = r.from;
  facts.to = r.to;
  facts.risingShown = r.risingShown;
  // The items are worked out once, and both the text and the PDF are made from them, so the two
  // list the same contacts in the same order.
  facts.items = documents::datedItems(r.contacts, r.from, r.to);
  for (const documents::ForecastItem& item : facts.items) {
    addContactLines(lines, p, item.contact, item.at, byTime);
    lines.emplace_back();
  }
  if (facts.items.empty())
    lines.push_back(byTime ? std::string("  В этот день нет контактов."_cp866)
                           : std::string("  В этом периоде нет контактов."_cp866));
  if (!r.risingShown)
    lines.push_back(std::string("  За полярным кругом восход планет не рассчитывается."_cp866));
  // facts is captured by reference, which holds because writeModuleReport calls the function
  // before it returns.
  writeModuleReport(p, r.name, lines,
                    [&](std::string& error) { return documents::forecastPdf(facts, error); });
}

// The status has to be written first, as the program ends on the next line.
void leaveModule() {
  writeStatus(Status::Escape);
  dos::exitProgram(0);
}

// The loop has no way out of its own. Esc leaves the program before the commands are searched, so
// a command bound to Esc would not be reached. A key that matches nothing still calls run with -1,
// which run has to accept.
void runCommands(const std::vector<Command>& commands, const std::function<void(int id)>& run,
                 const std::function<void(int x, int y)>& pressAt) {
  for (;;) {
    if (con::keyPressed()) {
      const int key = readKeyCode();
      if (key == con::kEsc) leaveModule();
      run(commandOfKey(commands, key));
    } else if (mouse::mouseButtonDown()) {
      // The command and the position are taken while the button is still down. The action waits
      // for the release, so one press gives one command however long it is held.
      const int id = commandAtPointer(commands);
      int buttons = 0, x = 0, y = 0;
      if (pressAt) mouse::mouseRead(buttons, x, y);
      while (mouse::mouseButtonDown()) con::keyPressed();
      // A button takes the press ahead of pressAt; with neither, the press is dropped.
      if (id >= 0)
        run(id);
      else if (pressAt)
        pressAt(x, y);
    }
  }
}

}  // namespace zodrin::modules
