// The import's report in Russian, as KOLT shows it: the same lines as reportText with the
// words of the importer's notes put into Russian, and the moment of a person taken written out
// as "по местному времени ..., это ... UT" instead of an arrow that reads like arithmetic.
// What no phrase here covers (a reader's own problem text) stays as the importer wrote it.
#include <cstring>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "store/exchange/archive_exchange.h"

namespace zodrin::exchange {

namespace {

// Longer phrases first, so that a phrase inside another is never put in on its own.
const std::pair<const char*, const char*> kPhrases[] = {
    {"not imported: ", "не принята: "},
    {"skipped: already in the archive as ", "пропущено: уже есть в архиве как "},
    {"skipped: an event, ", "пропущено: событие, "},
    {"skipped: a country, ", "пропущено: страна, "},
    {"skipped: a chart of kind '", "пропущено: карта вида '"},
    {"' (not a person), ", "' (не персона), "},
    {"sex unknown ('*'): m, f or w expected", "пол неизвестен ('*'): нужен m, f или w"},
    {"the record names no place", "место в записи не названо"},
    {"' is not in the atlas", "' нет в атласе"},
    {"the atlas's '", "в атласе '"},
    {") is far from the record's coordinates", ") далеко от координат записи"},
    {"' found in the atlas without the country '", "' найдено в атласе без страны '"},
    {" cannot read the date (years 1 to 9999)", " не читает дату (годы от 1 до 9999)"},
    {"zone from the atlas: ", "пояс по атласу: "},
    {"; the clocks skipped this local time: read with the offset before the change",
     "; часы пропустили это местное время: взято смещение до перевода"},
    {"; the clocks showed this local time twice: the earlier moment taken",
     "; часы показали это местное время дважды: взят более ранний момент"},
    {"birth time unknown ('*') and no Julian day in #B93",
     "время рождения неизвестно ('*'), и в #B93 нет юлианского дня"},
    {"birth date unknown ('*') and no Julian day in #B93",
     "дата рождения неизвестна ('*'), и в #B93 нет юлианского дня"},
    {"local date or time unknown: the moment is the Julian day's",
     "местная дата или время неизвестны: момент взят по юлианскому дню"},
    {": the local entry is not checked", ": местное время не проверено"},
    {"zone unknown and ", "пояс неизвестен, и "},
    {"rectified: recorded ", "ректификация: записано "},
    {", rectified ", ", ректифицировано "},
    {" (the Julian day's)", " (по юлианскому дню)"},
    {"; the Julian day's moment is stored", "; записан момент юлианского дня"},
    {", the Julian day ", ", юлианский день: "},
    {" s apart", " с разницы"},
    {" min apart", " мин разницы"},
    {" min ", " мин "},
    {" h ", " ч "},
    {" apart", " разницы"},
    {" at +", " при смещении +"},
    {" at -", " при смещении -"},
    {" gives ", " дает "},
    {"the local entry ", "местное время "},
    {" beyond what a record holds", " вне того, что может хранить запись"},
    {"no coordinates in #B93 and ", "в #B93 нет координат, и "},
    {"coordinates from the atlas: ", "координаты по атласу: "},
    {"no archive folder (is the installation folder right?)",
     "нет папки архива (та ли папка установки?)"},
    {"path not found", "путь не найден"},
    {"disk write error", "ошибка записи на диск"},
    {"cannot be written", "не записывается"},
    {"the zone ", "пояс "},
    {"year ", "год "},
    // The exchange file's own faults, as its reader names them.
    {"' is no day of the calendar", "': нет такого дня в календаре"},
    {"' is no number of days in range", "': не число дней в допустимых пределах"},
    {"' is not day.month.year", "': не день.месяц.год"},
    {"' is not hours:minutes[:seconds] of a day", "': не часы:минуты[:секунды] суток"},
    {"' is not 0, 1, 2, m (mean time) or *", "': не 0, 1, 2, m (среднее время) или *"},
    {"' is not like ", "': не вида "},
    {" before the first #A93 record", " до первой записи #A93"},
    {"text outside any chunk: '", "текст вне блоков: '"},
    {"a second #B93 in the record of line ", "второй #B93 в записи строки "},
    {"Julian day '", "юлианский день '"},
    {"summer time '", "летнее время '"},
    {"latitude '", "широта '"},
    {"longitude '", "долгота '"},
    {"date '", "дата '"},
    {"time '", "время '"},
    {"zone '", "пояс '"},
};

// Runs the whole table over the text, one phrase after another, so each pass sees what the earlier
// ones left. Text that matches no phrase passes through unchanged. A new phrase must stand above
// any it contains: with " apart" tried before " s apart", "5 s apart" would end as "5 s разницы".
std::string translated(std::string s) {
  // The search resumes after the Russian text just put in, so a replacement is not searched again
  // for its own phrase.
  for (const auto& [en, ru] : kPhrases)
    for (size_t at = s.find(en); at != std::string::npos; at = s.find(en, at + std::strlen(ru)))
      s.replace(at, std::strlen(en), ru);
  return s;
}

// "imported as 0006: Иван, 12.05.1978 07:35:00 +05:00 -> 12.05.1978 02:20:00 UT".
std::string importedLine(const std::string& s) {
  // Groups: 1 the archive name, 2 the person's name, 3 the local date and time (the date may be
  // absent), 4 the offset with its leading space, 5 its seconds, 6 the UT moment. The second group
  // is greedy, so a name with a comma in it stays whole and the cut falls at the last comma that a
  // local time follows. The patterns are static because building a regex is costly.
  static const std::regex line(
      R"(^imported as ([^:]+): (.*), ((?:\d\d\.\d\d\.-?\d+ )?\d\d:\d\d:\d\d)( [+-]\d\d:\d\d(:\d\d)?)? -> (.*) UT$)");
  static const std::regex noLocal(R"(^imported as ([^:]+): (.*), no local entry -> (.*) UT$)");
  std::smatch m;
  // An offset of " +05:00" loses its leading space and becomes " (UT+05:00)"; without an offset
  // the brackets are left out.
  if (std::regex_match(s, m, line))
    return "принята как " + m[1].str() + ": " + m[2].str() + ", " + m[3].str() +
           " по местному времени" + (m[4].matched ? " (UT" + m[4].str().substr(1) + ")" : "") +
           ", это " + m[6].str() + " UT";
  if (std::regex_match(s, m, noLocal))
    return "принята как " + m[1].str() + ": " + m[2].str() + ", местного времени нет; " +
           m[3].str() + " UT";
  // A line of neither shape still goes through the phrase table, so it is not lost.
  return translated(s);
}

}  // namespace

// Gives one line for each report line, in the same order, then the summary and, when the import
// broke off, the reason.
std::vector<std::string> reportTextRu(const ImportReport& report) {
  std::vector<std::string> out;
  for (const ReportLine& l : report.lines) {
    // A line number of 0 or less gets no line prefix.
    std::string prefix = l.line > 0 ? "строка " + std::to_string(l.line) + ": " : "";
    // Tested on the English text, before translation. A Bad line that does not open with "not
    // imported" is indented two blanks, so that it reads as a detail of one that does.
    if (l.kind == ReportLine::Kind::Bad && !l.text.starts_with("not imported")) prefix += "  ";
    if (l.kind == ReportLine::Kind::Note) prefix += "примечание: ";
    // Imported lines go to the regex first, so a person's name in a line it recognises is copied
    // as it is and not searched for phrases.
    out.push_back(prefix + (l.kind == ReportLine::Kind::Imported ? importedLine(l.text)
                                                                 : translated(l.text)));
  }
  std::string summary = "принято " + std::to_string(report.created.size());
  // The brackets hold the first and the last created name: three records 0006 to 0008 give
  // "принято 3 (0006..0008)", one gives "принято 1 (0006)". The check also keeps front() from
  // being called on an empty list.
  if (!report.created.empty())
    summary += " (" + report.created.front() +
               (report.created.size() > 1 ? ".." + report.created.back() : "") + ")";
  summary += "; пропущено: событий " + std::to_string(report.events) + ", стран " +
             std::to_string(report.countries);
  // Other kinds, duplicates and life events are named when there are some; events, countries and
  // records not imported are counted even at zero.
  if (report.otherKinds) summary += ", других карт " + std::to_string(report.otherKinds);
  if (report.duplicatesSkipped)
    summary += ", уже бывших в архиве " + std::to_string(report.duplicatesSkipped);
  summary += "; не принято " + std::to_string(report.bad);
  if (report.lifeEvents)
    summary += "; событий жизни в файлы персон: " + std::to_string(report.lifeEvents);
  out.push_back(summary);
  // Added after the summary, so the counts are shown for a broken import as well.
  if (!report.failure.empty()) out.push_back("импорт прерван: " + translated(report.failure));
  return out;
}

}  // namespace zodrin::exchange
