// What the forecast and compatibility modules (QF, QJ, QZ, YUH) share: choosing the person from
// the archive list, the person's natal chart on the precise engine and local clock, the
// dates they show, their commands (four keys and a button each), the colours of harmony and
// tension, and leaving with "E".
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp866.h"
#include "platform/rect.h"
#include "store/records/person_record.h"
#include "engine/forecast/engine_sky.h"
#include "engine/forecast/forecast.h"
#include "views/documents/forecast_documents.h"

namespace zodrin::modules {

// The four keys of a command: the Latin capital and small letter and the Cyrillic capital and
// small letter on the same key of a Russian keyboard (CP866 codes).
struct Keys {
  std::array<int, 4> codes{-1, -1, -1, -1};
  bool matches(int key) const {
    for (int c : codes)
      if (c == key) return true;
    return false;
  }
};
constexpr Keys fourKeys(char latinCapital, char32_t cyrillicCapital) {
  const int small =
      cyrillicCapital == U'Ё' ? 0xF1 : cp866detail::fromUnicode(cyrillicCapital + 0x20);
  return {
      {latinCapital, latinCapital - 'A' + 'a', cp866detail::fromUnicode(cyrillicCapital), small}};
}

// A command: its keys (or an extended key's scan code), its button and caption (CP866).
struct Command {
  int id = 0;
  Keys keys;
  int scan = -1;  // an extended key: ← → Home ...
  Rect box{};
  std::string_view caption;
  int colour = 0;
};
void drawCommands(const std::vector<Command>& commands);
// The foot of a screen: the commands, the help line under them, and the message line with why
// the screen shows nothing (in red) or else the person's notice; the pointer shown.
void drawFoot(const std::vector<Command>& commands, std::string_view help,
              std::string_view problem = {}, std::string_view notice = {});
// The command of a key as readKeyCode gives it, or of a press at the pointer; -1 for none.
int commandOfKey(const std::vector<Command>& commands, int key);
int commandAtPointer(const std::vector<Command>& commands);

// A scrolled list of n lines with `rows` shown: the chosen line becomes i (clamped) and the
// first shown line moves just enough to keep it in view. False for an empty list.
bool chooseLine(int& selected, int& first, int i, int n, int rows);

// The person a module works on: the record, its natal chart on the precise engine, and the
// local clock of the side file's residence (where the person lives now) when it names a zone,
// else of the birthplace.
struct ForecastPerson {
  std::string file;
  PersonRecord record;
  std::string name;  // CP866, without trailing spaces
  forecast::NatalChart natal;
  // The clock (clock.zone empty for Universal time; clock.where: the residence's place when
  // it sets the clock) and what the client's documents say of the person.
  documents::ForecastPersonFacts facts;
  const documents::ForecastClock& clock() const { return facts.clock; }
  std::string notice;  // CP866: why the side file's zone is not used, or empty
};

// The archive list under the title, starting at `preselect` (UTIL\BUF's person when empty);
// nothing after Esc.
std::optional<ForecastPerson> choosePerson(std::string_view title, std::string_view preselect = {});
// The person of a record (the side file read beside it).
ForecastPerson forecastPerson(const std::string& file, const PersonRecord& record);

// What a screen says when a span or a birth lies beyond the precise engine's dates (CP866).
std::string_view beyondEphemeris();

// The one sky of the run (the engine keeps no state but its file handles).
const forecast::Sky& sky();

// Today's date: ZODRIN_TODAY (YYYY-MM-DD, for tests and pictures) or the system clock's, in
// the person's local clock.
forecast::CalendarMoment today(const ForecastPerson& p);

// The person's local clock (Universal time without a zone).
forecast::CalendarMoment localOf(const ForecastPerson& p, double jdUt);
// The moment the local date begins, as a Julian day (UT).
double localMidnight(const ForecastPerson& p, int year, int month, int day);
// "время местное (Europe/Moscow)", "время места жительства (Москва, Europe/Moscow)" or
// "время всемирное (UT)".
std::string clockName(const ForecastPerson& p);

// A day count of the proleptic Gregorian calendar, for stepping dates: days since 1 March 0.
long dayNumber(int year, int month, int day);
forecast::CalendarMoment dateOfDayNumber(long n);
int daysInMonth(int year, int month);
int weekday(int year, int month, int day);  // 0 Monday .. 6 Sunday

std::string dateText(const forecast::CalendarMoment& c);       // "12.03.2027"
std::string shortDateText(const forecast::CalendarMoment& c);  // "12.03.27"
std::string timeText(const forecast::CalendarMoment& c);       // "07:42"
std::string_view monthNameRu(int month);                       // CP866, "Март"

int natureColour(forecast::Nature n);
std::string cp866(std::string_view utf8);
// A point as the lists name it (CP866): "Асц", "MC", or its full name.
std::string pointLabel(int p);

// The person's line under the title: name, file and what the screen covers.
void drawPersonLine(const ForecastPerson& p, std::string_view what);
// Breaks a CP866 text into lines of at most `width` characters at spaces.
std::vector<std::string> wrapText(std::string_view text, std::size_t width);

// The reports' lines are at most this wide.
inline constexpr std::size_t kReportWidth = 72;

// A forecast's report and its client's document: the head (the title centred, the person with
// the birth moment in UT, the clock of the dates, what it covers) and every contact by the
// moment it is dated by (documents::datedAt), in time order: that date (the time for a day's),
// what it is, when it is in orb and exact, what it brings. Written as writeModuleReport does.
struct ForecastReport {
  documents::ForecastKind kind = documents::ForecastKind::LongTerm;
  std::string title;  // CP866
  std::string span;   // CP866: the report's line of what it covers
  double from = 0, to = 0;
  std::vector<forecast::Contact> contacts;
  bool risingShown = true;  // the day's risings, left out beyond the polar circles
  std::string name;         // the report's file name
  std::string problem;      // CP866: why there are no contacts to write (shown instead)
};
void writeForecastReport(const ForecastPerson& p, const ForecastReport& report);

// Writes a module's report (CP866 lines, CR LF) as PORTRAIT\<the person's folder>\<name>
// and its client's document beside it as <name>.pdf, then shows the folder and the files
// over the screen until a key or a click (the screen as it was after); a file that could not
// be written is named in red on the message line.
void writeModuleReport(const ForecastPerson& p, const std::string& name,
                       const std::vector<std::string>& lines,
                       const std::function<std::string(std::string& error)>& pdf);

[[noreturn]] void leaveModule();  // "E" into UTIL\BUF, and the end

// The module's loop, never ending: a key or a command's button runs the command, Esc leaves;
// a press beside the buttons goes to pressAt with the pointer's place, when there is one.
[[noreturn]] void runCommands(const std::vector<Command>& commands,
                              const std::function<void(int id)>& run,
                              const std::function<void(int x, int y)>& pressAt = {});

}  // namespace zodrin::modules
