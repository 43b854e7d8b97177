// Zeus's chart files: UTF-8, one record a line, 16 fields separated by ';': name, chart type
// (2 horary, 3 to 5 events, else a birth), date (day.month.year, "Jc" after it for the Julian
// calendar), clock time, offset from UT (±HH:MM:SS, east positive), place, latitude
// (N55.45.00), longitude (E037.37.00), sex (M, F, -), Rodden rating, '+' when rectified,
// notes ("||" between paragraphs), then fields this reader keeps only as they are.
#include "store/exchange/formats/detail.h"
#include "store/exchange/formats/formats.h"

namespace zodrin::exchange {
namespace {

using formats::trim;

constexpr size_t kFields = 16;

std::string quoted(std::string_view s) { return "«" + std::string(s) + "»"; }

// Expects exactly kFields fields: they are indexed here without a check, so parseZeus must refuse
// other lines first. A field that cannot be read adds a problem and reading goes on, so one line
// can report several faults at once.
void readRecord(const formats::Line& line, const std::vector<std::string_view>& f,
                ForeignRecord& out) {
  AafRecord& r = out.record;
  r.line = line.number;
  r.b93Line = line.number;
  auto problem = [&](std::string text) { r.problems.push_back({line.number, std::move(text)}); };
  r.name = std::string(f[0]);
  const std::string sex = formats::lowerText(f[8]);
  const std::string_view type = f[1];
  // The chart type is judged before the sex: type 2 gives "h" whatever the sex says, and a sex of
  // "-" makes an event of a birth too. A sex letter not understood leaves the type empty, which
  // earns a note and not a problem.
  if (type == "2")
    r.type = "h";
  else if (type == "3" || type == "4" || type == "5" || sex == "-")
    r.type = "e";
  else
    r.type = sex == "m" ? "m" : sex == "f" ? "f" : "";
  if (r.type.empty())
    out.notes.push_back({line.number, "пол " + quoted(f[8]) + " не понят (M, F или -)"});
  // The date, with its Julian mark.
  std::string_view dateText = f[2];
  Calendar calendar = Calendar::Gregorian;
  if (dateText.size() > 2) {
    const std::string tail = formats::lowerText(dateText.substr(dateText.size() - 2));
    if (tail == "jc") {
      calendar = Calendar::Julian;
      dateText = trim(dateText.substr(0, dateText.size() - 2));
    }
  }
  const std::optional<Date> date = parseDate(dateText);
  // The day must exist in its own calendar: 29.02.1700 passes isValidDate as a Julian date and
  // fails as a Gregorian one, since 1700 is a leap year in the Julian calendar alone.
  if (!date || !isValidDate(*date, calendar)) {
    problem("дата " + quoted(f[2]) + " — не день.месяц.год");
  } else {
    r.date = formats::asWritten(*date, calendar);
    if (calendar == Calendar::Julian) {
      out.julianEntry = true;
      // enteredDate keeps the day as the file gives it, while the note shows it converted through
      // the day number: 29.02.1700 Julian is day 2342042, which is 11 March 1700 Gregorian.
      out.enteredDate = *date;
      const Date g = dateOfDayNumber(dayNumber(*date, Calendar::Julian), Calendar::Gregorian);
      out.notes.push_back({line.number, "дата " + quoted(f[2]) + " по юлианскому календарю = " +
                                            formats::isoDate(g) + " по григорианскому"});
    }
  }
  if (!f[3].empty()) {
    r.time = parseClockTime(f[3]);
    if (!r.time) problem("время " + quoted(f[3]) + " — не часы:минуты:секунды");
  }
  r.zone = formats::signedHours(f[4]);
  if (!r.zone) problem("смещение " + quoted(f[4]) + " — не ±ЧЧ:ММ:СС от UT");
  // The field holds the whole offset from UT, so summer time is set to zero hours and adds nothing
  // to it.
  r.summer = {SummerTime::Kind::Hours, 0};
  r.place = std::string(f[5]);
  r.latitude = formats::arcSeconds(f[6], 'N', 'S', 90, 1, true);
  if (!r.latitude) problem("широта " + quoted(f[6]) + " не прочитана (N55.45.00)");
  r.longitude = formats::arcSeconds(f[7], 'E', 'W', 180, 1, true);
  if (!r.longitude) problem("долгота " + quoted(f[7]) + " не прочитана (E037.37.00)");
  if (!f[9].empty()) out.kept.push_back({"rating", std::string(f[9])});
  if (f[10] == "+") {
    out.kept.push_back({"rectified", "+"});
    out.notes.push_back({line.number, "в файле время отмечено как ректифицированное"});
  }
  std::string notes(f[11]);
  // The search starts again from the front each time and still ends, because a line break holds no
  // bar: "a|||b" becomes a, a line break and "|b".
  for (size_t at; (at = notes.find("||")) != std::string::npos;) notes.replace(at, 2, "\n");
  r.comment = notes;
  if (!f[13].empty()) out.kept.push_back({"reference", std::string(f[13])});
}

}  // namespace

ForeignFile parseZeus(std::string_view utf8) {
  ForeignFile file;
  file.format = Format::Zeus;
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  for (const formats::Line& line : formats::lines(utf8)) {
    const std::string_view text = trim(line.text);
    if (text.empty()) continue;
    std::vector<std::string_view> f = formats::split(text, ';');
    // A ';' after the last field yields a seventeenth, empty one, which is dropped; with text in
    // it the line is refused below.
    if (f.size() == kFields + 1 && f.back().empty()) f.pop_back();
    if (f.size() != kFields) {
      file.problems.push_back({line.number, "в строке " + std::to_string(f.size()) +
                                                " полей, у Zeus их 16: строка пропущена"});
      continue;
    }
    ForeignRecord record;
    readRecord(line, f, record);
    file.records.push_back(std::move(record));
  }
  return file;
}

}  // namespace zodrin::exchange
