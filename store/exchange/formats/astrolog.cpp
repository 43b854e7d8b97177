// Astrolog's chart files: switch files that begin with "@AI" (one chart: -qb with month, day,
// year, time, daylight, zone, longitude and latitude, and -zi with name and place) or "@AL"
// (a chart list: one -qcl switch of ten parameters a chart, name and city last). Switches
// begin with '-' or '/'; text after ';' is a comment. The zone counts hours west of
// Greenwich (or carries W/E, or is an abbreviation such as EST); the daylight field (ST, DT
// or hours) adds to the clock. Bare coordinates are west and north. Dates are Julian up to
// 4 October 1582 and Gregorian from 15 October 1582, as an AAF record holds them.
#include <cmath>

#include "store/exchange/formats/detail.h"
#include "store/exchange/formats/formats.h"

namespace zodrin::exchange {
namespace {

using formats::trim;

std::string quoted(std::string_view s) { return "«" + std::string(s) + "»"; }

// The line's tokens: blanks separate them, double quotes hold a token with blanks, ';'
// outside quotes begins a comment.
std::vector<std::string> tokens(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (c == ';') break;
    if (c == '"') {
      const size_t end = line.find('"', i + 1);
      out.emplace_back(line.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
      i = end == std::string_view::npos ? line.size() : end + 1;
      continue;
    }
    const size_t end = line.find_first_of(" \t;\"", i);
    out.emplace_back(line.substr(i, end == std::string_view::npos ? end : end - i));
    i = end == std::string_view::npos ? line.size() : end;
  }
  return out;
}

bool isSwitch(const std::string& t) {
  return t.size() >= 2 && (t[0] == '-' || t[0] == '/') &&
         ((t[1] >= 'a' && t[1] <= 'z') || (t[1] >= 'A' && t[1] <= 'Z'));
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<int> monthOf(std::string_view text) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  const std::string t = lowerAscii(text);
  for (int m = 0; m < 12; ++m)
    if (t.size() >= 3 && t.substr(0, 3) == kMonths[m]) return m + 1;
  if (t.empty() || t.size() > 2) return std::nullopt;
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 12) return std::nullopt;
  return v;
}

std::optional<int> integer(std::string_view t) {
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || t.size() > 6) return std::nullopt;
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

// "7:25:00", "15:00", "3:00pm", "11:01am", "6:30p", "12:30a.m.", "12.5" (hours): seconds of
// the day.
std::optional<int> timeOfDay(std::string_view text) {
  std::string t = lowerAscii(text);
  int half = 0;  // -1 am, +1 pm
  for (std::string_view suffix : {"a.m.", "p.m.", "am", "pm", "a", "p"}) {
    if (t.size() > suffix.size() && t.ends_with(suffix)) {
      half = suffix[0] == 'a' ? -1 : 1;
      t.resize(t.size() - suffix.size());
      break;
    }
  }
  std::optional<int> seconds = formats::signedHours(t);
  if (!seconds || *seconds < 0) return std::nullopt;
  int s = *seconds;
  if (half != 0) {
    if (s >= 13 * 3600 || s < 3600) return std::nullopt;
    if (s >= 12 * 3600) s -= 12 * 3600;  // 12:30am is 00:30, 12:30pm is 12:30
    if (half > 0) s += 12 * 3600;
  }
  if (s >= 24 * 3600) return std::nullopt;
  return s;
}

// The zone as seconds west of Greenwich.
std::optional<int> zoneWest(std::string_view text) {
  static constexpr std::pair<std::string_view, int>
      kNamed[] = {{"gmt", 0},   {"utc", 0},  {"ut", 0},   {"wet", 0}, {"bst", -1}, {"cet", -1},
                  {"cest", -2}, {"eet", -2}, {"msk", -3}, {"est", 5}, {"edt", 4},  {"cst", 6},
                  {"cdt", 5},   {"mst", 7},  {"mdt", 6},  {"pst", 8}, {"pdt", 7},  {"hst", 10},
                  {"ast", 4},   {"ist", -5}};  // IST as India's (hours and a half below)
  std::string t = lowerAscii(trim(text));
  for (const auto& [name, hours] : kNamed)
    if (t == name) return name == "ist" ? -5 * 3600 - 1800 : hours * 3600;
  if (t.starts_with("h")) t.erase(0, 1);
  int sign = 1;  // west
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == 'w' || t[i] == 'e') {
      sign = t[i] == 'e' ? -1 : 1;
      // "5e30": the letter between hours and minutes.
      t[i] = i + 1 < t.size() ? ':' : ' ';
      break;
    }
  }
  const std::optional<int> s = formats::signedHours(trim(t));
  if (!s) return std::nullopt;
  return sign * *s;
}

std::optional<int> daylightSeconds(std::string_view text) {
  const std::string t = lowerAscii(trim(text));
  if (t == "st") return 0;
  if (t == "dt") return 3600;
  const std::optional<int> s = formats::signedHours(t);
  if (!s || *s < -3 * 3600 || *s > 3 * 3600) return std::nullopt;
  return s;
}

// One chart from the eight fields month, day, year, time, daylight, zone, longitude,
// latitude.
void readChart(int line, const std::vector<std::string>& p, size_t at, ForeignRecord& out) {
  AafRecord& r = out.record;
  r.line = line;
  r.b93Line = line;
  r.type = "";
  auto problem = [&](std::string text) { r.problems.push_back({line, std::move(text)}); };
  const std::optional<int> month = monthOf(p[at]);
  const std::optional<int> day = integer(p[at + 1]);
  const std::optional<int> year = integer(p[at + 2]);
  if (!month || !day || !year) {
    problem("дата " + quoted(p[at] + " " + p[at + 1] + " " + p[at + 2]) + " — не месяц день год");
  } else {
    const Date d{*year, *month, *day};
    if (!isValidWrittenDate(d))
      problem("дата " + quoted(p[at] + " " + p[at + 1] + " " + p[at + 2]) + " — нет такого дня");
    else
      r.date = d;
  }
  if (const std::optional<int> t = timeOfDay(p[at + 3]))
    r.time = DateTime{{}, *t / 3600, *t / 60 % 60, *t % 60};
  else
    problem("время " + quoted(p[at + 3]) + " не прочитано");
  const std::optional<int> daylight = daylightSeconds(p[at + 4]);
  const std::optional<int> west = zoneWest(p[at + 5]);
  if (!daylight) problem("летнее время " + quoted(p[at + 4]) + " — не ST, DT или часы");
  if (!west) problem("пояс " + quoted(p[at + 5]) + " не прочитан");
  if (daylight && west) {
    r.zone = -*west + *daylight;
    if (std::abs(*r.zone) > 18 * 3600) problem("пояс " + quoted(p[at + 5]) + " дальше 18 часов");
  }
  r.summer = {SummerTime::Kind::Hours, 0};
  r.longitude = formats::arcSeconds(p[at + 6], 'E', 'W', 180, -1, true);
  if (!r.longitude) problem("долгота " + quoted(p[at + 6]) + " не прочитана");
  r.latitude = formats::arcSeconds(p[at + 7], 'N', 'S', 90, 1, true);
  if (!r.latitude) problem("широта " + quoted(p[at + 7]) + " не прочитана");
  out.notes.push_back({line, "пол в файлах Astrolog не записан"});
}

}  // namespace

ForeignFile parseAstrolog(std::string_view utf8) {
  ForeignFile file;
  file.format = Format::Astrolog;
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  std::optional<ForeignRecord> info;  // the chart of an @AI file, filled switch by switch
  std::string infoName, infoPlace;
  auto finishInfo = [&] {
    if (!info) return;
    info->record.name = infoName;
    info->record.place = infoPlace;
    file.records.push_back(std::move(*info));
    info.reset();
  };
  for (const formats::Line& line : formats::lines(utf8)) {
    const std::vector<std::string> t = tokens(line.text);
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].starts_with("@")) continue;  // the file's type and version
      if (!isSwitch(t[i])) continue;        // a parameter of a switch this reader passes over
      const std::string name = lowerAscii(t[i].substr(1));
      auto missing = [&](size_t count) {
        if (i + count < t.size()) return false;
        file.problems.push_back({line.number, "ключу " + t[i] + " нужно " + std::to_string(count) +
                                                  " значений: строка пропущена"});
        i = t.size();
        return true;
      };
      if (name == "qb" || name == "qa") {
        if (missing(8)) break;
        finishInfo();
        info.emplace();
        readChart(line.number, t, i + 1, *info);
        i += 8;
      } else if (name == "zi") {
        if (missing(2)) break;
        infoName = t[i + 1];
        infoPlace = t[i + 2];
        i += 2;
      } else if (name == "qcl") {
        if (missing(10)) break;
        ForeignRecord record;
        readChart(line.number, t, i + 1, record);
        record.record.name = t[i + 9];
        record.record.place = t[i + 10];
        file.records.push_back(std::move(record));
        i += 10;
      }
    }
  }
  finishInfo();
  return file;
}

}  // namespace zodrin::exchange
