#include "programs/forecasts/forecast_module.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "programs/common/archive_list.h"
#include "programs/common/module_screen.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "engine/civil/civil_time.h"
#include "engine/forecast/texts.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "platform/mouse/mouse.h"

namespace zodrin::modules {

using namespace zodrin::literals;
using forecast::CalendarMoment;

void drawCommands(const std::vector<Command>& commands) {
  for (const Command& c : commands)
    if (!c.caption.empty()) drawButton(c.box, c.caption, c.colour);
}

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

ForecastPerson forecastPerson(const std::string& file, const PersonRecord& record) {
  ForecastPerson p;
  p.file = file;
  p.record = record;
  p.name = record.name;
  while (!p.name.empty() && p.name.back() == ' ') p.name.pop_back();
  p.natal = forecast::natalChart(sky(), forecast::birthOf(record));
  const SideRead side = readSideFile(sideFileIn(dos::hostPath(kPersonsFolder), file), file);
  if (side.status == SideStatus::Unreadable) {
    p.notice = std::string("Не прочитан "_cp866) + sideFilePath(file) +
               std::string(": время всемирное"_cp866);
    return p;
  }
  if (side.status != SideStatus::Read) return p;
  // Where the person lives now sets the clock of the forecasts, else the birthplace.
  const std::optional<SidePlace>& residence = side.side.residence;
  const bool lives = residence && !residence->zone.empty();
  const std::optional<SidePlace>& place = lives ? residence : side.side.place;
  if (!place || place->zone.empty()) return p;
  if (civil::knownZone(place->zone)) {
    p.zone = place->zone;
    p.placeLongitude = place->longitude;
    if (lives) {
      p.residence = cp866(place->name);
      if (place->latitude && place->longitude) p.where = {*place->latitude, *place->longitude};
    }
  } else {
    p.notice = std::string("Неизвестный пояс "_cp866) + cp866(place->zone) +
               std::string(": время всемирное"_cp866);
  }
  return p;
}

std::optional<ForecastPerson> choosePerson(std::string_view title, std::string_view preselect) {
  ArchiveListOptions options;
  options.select = std::string(preselect);
  if (options.select.empty()) readExchangeFile(dos::hostPath(kExchangeFile), options.select);
  for (;;) {
    const ArchiveChoice choice = chooseFromArchive(title, options);
    if (choice.kind != ArchiveChoice::Person) return std::nullopt;
    PersonRecord record;
    options.select = choice.file;
    options.messageColour = gfx::LightRed;
    if (readPersonRecord(dos::hostPath(kArchiveFolder), choice.file, record) != DosCode::Ok) {
      options.message =
          std::string("НЕ ПРОЧИТАН: "_cp866) + std::string(kArchiveFolder) + choice.file;
      continue;
    }
    try {
      return forecastPerson(choice.file, record);
    } catch (const events::EngineError&) {
      // A birth the engine cannot compute (its files and theory end somewhere): another person.
      options.message =
          std::string(beyondEphemeris()) + ": " + std::string(kArchiveFolder) + choice.file;
    }
  }
}

namespace {

civil::DateTime dateTimeOf(const CalendarMoment& c) {
  return {c.year, c.month, c.day, c.hour, c.minute, c.second};
}

double jdOf(const civil::DateTime& t) {
  return forecast::julianDayOf(t.year, t.month, t.day,
                               t.hour + t.minute / 60.0 + t.second / 3600.0);
}

}  // namespace

CalendarMoment localOf(const ForecastPerson& p, double jdUt) {
  const CalendarMoment ut = forecast::calendarOf(jdUt);
  if (p.zone.empty()) return ut;
  civil::Reading reading;
  civil::DateTime local;
  if (!civil::toLocal(dateTimeOf(ut), p.zone, p.placeLongitude, reading, local)) return ut;
  return {local.year, local.month, local.day, local.hour, local.minute, local.second};
}

double localMidnight(const ForecastPerson& p, int year, int month, int day) {
  if (p.zone.empty()) return forecast::julianDayOf(year, month, day);
  civil::LocalEntry entry;
  entry.local = {year, month, day, 0, 0, 0};
  entry.zone = p.zone;
  entry.longitude = p.placeLongitude;
  const civil::Conversion c = civil::toUniversal(entry);
  // A midnight the clocks skipped begins the day at the change: the first reading's moment.
  if (!c || c.readings.empty()) return forecast::julianDayOf(year, month, day);
  return jdOf(c.readings.front().ut);
}

std::string clockName(const ForecastPerson& p) {
  if (p.zone.empty()) return std::string("время всемирное (UT)"_cp866);
  if (!p.residence.empty())
    return std::string("время места жительства ("_cp866) + p.residence + ", " + p.zone + ")";
  return std::string("время местное ("_cp866) + p.zone + ")";
}

CalendarMoment today(const ForecastPerson& p) {
  if (const char* forced = std::getenv("ZODRIN_TODAY")) {
    CalendarMoment c;
    if (std::sscanf(forced, "%d-%d-%d", &c.year, &c.month, &c.day) == 3 && c.month >= 1 &&
        c.month <= 12 && c.day >= 1 && c.day <= daysInMonth(c.year, c.month))
      return c;
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double jd = std::chrono::duration<double>(now).count() / 86400.0 + 2440587.5;
  CalendarMoment c = localOf(p, jd);
  c.hour = c.minute = c.second = 0;
  return c;
}

long dayNumber(int year, int month, int day) {
  // Days since 1 March of year 0: the leap day falls at the end of the counted year.
  const int y = month <= 2 ? year - 1 : year;
  const int m = month <= 2 ? month + 9 : month - 3;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * m + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

CalendarMoment dateOfDayNumber(long n) {
  const long era = (n >= 0 ? n : n - 146096) / 146097;
  const long doe = n - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  CalendarMoment c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
  return c;
}

int daysInMonth(int year, int month) {
  const int next = month == 12 ? 1 : month + 1;
  return static_cast<int>(dayNumber(month == 12 ? year + 1 : year, next, 1) -
                          dayNumber(year, month, 1));
}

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
  std::snprintf(s, sizeof s, "%02d.%02d.%02d", c.day, c.month, ((c.year % 100) + 100) % 100);
  return s;
}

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

void leaveModule() {
  writeStatus(Status::Escape);
  dos::exitProgram(0);
}

void runCommands(const std::vector<Command>& commands, const std::function<void(int id)>& run,
                 const std::function<void(int x, int y)>& pressAt) {
  for (;;) {
    if (con::keyPressed()) {
      const int key = readKeyCode();
      if (key == con::kEsc) leaveModule();
      run(commandOfKey(commands, key));
    } else if (mouse::mouseButtonDown()) {
      const int id = commandAtPointer(commands);
      int buttons = 0, x = 0, y = 0;
      if (pressAt) mouse::mouseRead(buttons, x, y);
      while (mouse::mouseButtonDown()) con::keyPressed();
      if (id >= 0)
        run(id);
      else if (pressAt)
        pressAt(x, y);
    }
  }
}

}  // namespace zodrin::modules
