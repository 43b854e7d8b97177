// ZET's chart tables: one record a line, fields separated by ';' (padded with blanks): name,
// date (day.month.year, Gregorian), local clock time, the whole difference of local time from
// Universal time (east positive, summer time included), place, latitude, longitude, sex
// ('-' for an event), then a comment that may hold further ';'. A line whose name begins
// with '-' is a life event of the person on the lines above.
#include <cstdio>

#include "store/exchange/formats/detail.h"
#include "store/exchange/formats/formats.h"

namespace zodrin::exchange {
namespace {

using formats::split;
using formats::trim;

constexpr size_t kCoreFields = 8;

std::string quoted(std::string_view s) { return "«" + std::string(s) + "»"; }

std::string sexOf(std::string_view field) {
  const std::string s = formats::lowerText(field);
  if (s == "m" || s == "м" || s == "male" || s == "муж" || s == "мужской") return "m";
  if (s == "f" || s == "ж" || s == "w" || s == "female" || s == "жен" || s == "женский") return "f";
  if (s == "-") return "e";
  return "";
}

// The date of a ZET line: day.month.year in the Gregorian calendar.
std::optional<Date> gregorianDate(std::string_view field) {
  const std::optional<Date> d = parseDate(field);
  if (!d || !isValidDate(*d, Calendar::Gregorian)) return std::nullopt;
  return d;
}

// Whether a birth is most likely Russian (the old-style question): its place is written in
// Cyrillic or it lies in the lands of the former Russian Empire.
bool russian(const AafRecord& r) {
  if (formats::hasCyrillic(r.place) || formats::hasCyrillic(r.name)) return true;
  if (!r.latitude || !r.longitude) return false;
  const double lat = *r.latitude / 3600.0, lon = *r.longitude / 3600.0;
  return lat > 38 && lat < 78 && lon > 19 && lon < 180;
}

void readPerson(const formats::Line& line, const std::vector<std::string_view>& f,
                ForeignRecord& out) {
  AafRecord& r = out.record;
  r.line = line.number;
  r.b93Line = line.number;
  auto problem = [&](std::string text) { r.problems.push_back({line.number, std::move(text)}); };
  r.name = std::string(f[0]);
  r.type = sexOf(f[7]);
  if (r.type.empty())
    out.notes.push_back({line.number, "пол " + quoted(f[7]) + " не понят (М или Ж)"});
  const std::optional<Date> date = gregorianDate(f[1]);
  if (!date) {
    problem("дата " + quoted(f[1]) + " — не день.месяц.год");
  } else {
    r.date = formats::asWritten(*date, Calendar::Gregorian);
  }
  if (!f[2].empty()) {
    r.time = parseClockTime(f[2]);
    if (!r.time) problem("время " + quoted(f[2]) + " — не часы:минуты[:секунды]");
  }
  if (f[3].empty()) {
    r.zone = 0;
  } else {
    r.zone = formats::signedHours(f[3]);
    if (!r.zone) problem("пояс " + quoted(f[3]) + " — не часы[:минуты[:секунды]] от UT");
  }
  r.summer = {SummerTime::Kind::Hours, 0};
  r.place = std::string(f[4]);
  if (!f[5].empty()) {
    r.latitude = formats::arcSeconds(f[5], 'N', 'S', 90, 1, false);
    if (!r.latitude) problem("широта " + quoted(f[5]) + " не прочитана");
  }
  if (!f[6].empty()) {
    r.longitude = formats::arcSeconds(f[6], 'E', 'W', 180, 1, false);
    if (!r.longitude) problem("долгота " + quoted(f[6]) + " не прочитана");
  }
  if (f.size() > kCoreFields) r.comment = std::string(f[kCoreFields]);
  if (date && formats::beforeRussianReform(*date) && russian(r))
    out.notes.push_back({line.number, "дата " + quoted(f[1]) +
                                          " раньше 14.02.1918: ZET хранит даты по новому стилю, "
                                          "но источник мог иметь в виду старый — проверьте"});
}

}  // namespace

ForeignFile parseZet(std::string_view utf8) {
  ForeignFile file;
  file.format = Format::Zet;
  for (const formats::Line& line : formats::lines(utf8)) {
    const std::string_view text = trim(line.text);
    if (text.empty()) continue;
    if (text.find(';') == std::string_view::npos) {
      file.problems.push_back({line.number, "строка без полей «;» пропущена"});
      continue;
    }
    const std::vector<std::string_view> f = split(text, ';', kCoreFields + 1);
    if (f.size() < kCoreFields) {
      file.problems.push_back({line.number, "в строке " + std::to_string(f.size()) +
                                                " полей, нужно не меньше 8 (имя, дата, время, "
                                                "пояс, место, широта, долгота, пол)"});
      continue;
    }
    if (f[0].starts_with("-")) {
      ForeignEvent e;
      e.line = line.number;
      e.text = std::string(trim(f[0].substr(1)));
      if (f.size() > kCoreFields && !f[kCoreFields].empty())
        e.text += e.text.empty() ? std::string(f[kCoreFields]) : "; " + std::string(f[kCoreFields]);
      const std::optional<Date> date = gregorianDate(f[1]);
      // A side file dates an event with four digits of year.
      if (!date || date->year < 1 || date->year > 9999) {
        file.problems.push_back(
            {line.number, "событие " + quoted(e.text) + ": дата " + quoted(f[1]) + " не понята"});
        continue;
      }
      e.date = formats::isoDate(*date);
      e.kind = eventKindOf(e.text);
      if (file.records.empty()) {
        file.problems.push_back(
            {line.number, "событие " + quoted(e.text) + " без человека над ним пропущено"});
        continue;
      }
      file.records.back().events.push_back(std::move(e));
      continue;
    }
    ForeignRecord record;
    readPerson(line, f, record);
    file.records.push_back(std::move(record));
  }
  return file;
}

}  // namespace zodrin::exchange
