/*
 * Turns a person's local birth record into CP866 text for display: label and value rows, a
 * one-line notice and a wrapped report paragraph. rows and reportLines ask civil::clockAt for the
 * clock at a moment in UT and put its parts into words through the small text functions, while
 * notice looks at the record's state alone. No state is kept between calls.
 */
#include "views/local_texts.h"

#include <cstdio>

#include "platform/text/cp866.h"
#include "engine/civil/atlas.h"

namespace zodrin::local {

using namespace zodrin::literals;
using civil::LocalBirth;

namespace {

constexpr std::size_t kReportWidth = 72;
// The indent counts towards the width, which leaves 72 - 15 = 57 characters for words.
constexpr std::size_t kReportIndent = 15;

std::string cp(const std::string& utf8) { return utf8ToCp866(civil::plainSpelling(utf8)); }

// Words of a paragraph on lines of the report's width, each after the indent.
std::vector<std::string> wrapped(const std::string& text) {
  // Lengths are counted in bytes, which equal characters only because the text is already CP866;
  // UTF-8 Cyrillic would break lines too early.
  std::vector<std::string> lines;
  const std::string indent(kReportIndent, ' ');
  std::string line = indent;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // A line of 60 characters still takes a word of 11 (60 + 1 + 11 = 72), but one of 12 starts a
    // new line. The first test keeps a line of bare indent from being pushed.
    if (line.size() > indent.size() && line.size() + 1 + word.size() > kReportWidth) {
      lines.push_back(line);
      line = indent;
    }
    // The double space inside momentText's result yields an empty word, which adds one space here,
    // so the gap survives within a line.
    if (line.size() > indent.size()) line += ' ';
    line += word;
    start = end + 1;
  }
  if (line.size() > indent.size()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string momentText(const civil::DateTime& t) {
  char s[48];
  std::snprintf(s, sizeof s, "%02d.%02d.%d  %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                t.minute, t.second);
  return s;
}

// A clock set by hand is tested first, so neither zone nor abbreviation is shown for it.
std::string zoneText(const LocalBirth& birth, const civil::LocalClock& clock) {
  if (clock.manual) return std::string("задано вручную"_cp866);
  if (clock.meanTime) return birth.zone + std::string(": местное среднее время"_cp866);
  return birth.zone + " (" + clock.abbrev + ")";
}

std::string offsetText(const civil::LocalClock& clock) {
  std::string s = civil::formatOffset(clock.offsetSeconds);
  // Summer time is mentioned only when the offset is neither typed by hand nor local mean time.
  if (!clock.manual && !clock.meanTime)
    s += std::string(clock.summerTime ? ", летнее время: да"_cp866 : ", летнее время: нет"_cp866);
  return s;
}

std::string placeText(const LocalBirth& birth) { return cp(birth.place); }

std::vector<std::pair<std::string, std::string>> rows(const LocalBirth& birth,
                                                      const civil::DateTime& ut) {
  const std::string label = std::string("Местное время рождения"_cp866);
  switch (birth.state) {
    case LocalBirth::State::None:
      return {};
    case LocalBirth::State::OutOfDate:
      return {{label, std::string("устарело: запись изменена"_cp866)}};
    case LocalBirth::State::Unreadable:
      return {{label, std::string("файл персоны не прочитан"_cp866)}};
    case LocalBirth::State::Current:
      break;
  }
  // Even a current record may give no clock for this moment; one row then says the zone is
  // unknown.
  const auto clock = civil::clockAt(birth, ut);
  if (!clock) return {{label, std::string("часовой пояс неизвестен"_cp866)}};
  std::vector<std::pair<std::string, std::string>> out = {
      {label, momentText(clock->local)},
      {std::string("Часовой пояс"_cp866), zoneText(birth, *clock)},
      {std::string("Смещение от Гринвича"_cp866), offsetText(*clock)},
  };
  if (!birth.place.empty()) out.push_back({std::string("Место рождения"_cp866), placeText(birth)});
  return out;
}

// A record that is current or absent gives an empty string.
std::string notice(const LocalBirth& birth, const std::string& sideFileDosPath) {
  if (birth.state == LocalBirth::State::Unreadable)
    return std::string("НЕ ПРОЧИТАН: "_cp866) + sideFileDosPath;
  if (birth.state == LocalBirth::State::OutOfDate)
    return std::string("МЕСТНОЕ ВРЕМЯ УСТАРЕЛО: ЗАПИСЬ ИЗМЕНЕНА"_cp866);
  return {};
}

std::vector<std::string> reportLines(const LocalBirth& birth, const PersonRecord& person) {
  std::string text = std::string("Время указано всемирное (UT)."_cp866);
  const auto clock = civil::clockAt(birth, civil::recordUt(person));
  if (clock) {
    text += std::string(" Местное время рождения: "_cp866) + momentText(clock->local);
    if (!birth.place.empty()) text += ", " + placeText(birth);
    if (clock->manual)
      text += std::string("; смещение задано вручную: "_cp866);
    else if (clock->meanTime)
      text += std::string("; местное среднее время "_cp866);
    else
      text += std::string("; пояс "_cp866) + birth.zone + ", " + clock->abbrev + " ";
    text += civil::formatOffset(clock->offsetSeconds) + ".";
    // The client's time is brought to the Gregorian calendar before the comparison, so that a mere
    // difference of calendar isn't reported as another time: Julian 01.01.1900 is Gregorian
    // 13.01.1900. The text below still prints it as given, marked as old style.
    const civil::DateTime given = birth.calendar == civil::Calendar::Julian
                                      ? civil::julianToGregorian(birth.local)
                                      : birth.local;
    if (birth.rectified && given != clock->local) {
      text += std::string(" Время, названное клиентом: "_cp866) + momentText(birth.local);
      if (birth.calendar == civil::Calendar::Julian) text += std::string(" по старому стилю"_cp866);
      text += ".";
    }
  } else if (birth.state == LocalBirth::State::OutOfDate) {
    text += std::string(" Местное время не указано: запись изменена после ввода."_cp866);
  }
  std::vector<std::string> lines = wrapped(text);
  lines.push_back("");
  return lines;
}

}  // namespace zodrin::local
