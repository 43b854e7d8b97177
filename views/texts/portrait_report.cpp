/*
 * Builds a person's portrait as CP866 lines and writes them to a report file. portraitLines joins
 * the title, the local birth lines and the generators' output; the generators' part takes its
 * person and chart from runRecords(), so records of its own are put in place first. The naming
 * functions only compute paths, while writeReportFile makes the folders and replaces the file.
 */
#include "views/texts/portrait_report.h"

#include <filesystem>

#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/files/files.h"
#include "engine/vocabulary/names.h"
#include "views/local_texts.h"
#include "views/reports.h"

namespace zodrin {
namespace {

// Pads 0..9 only: 7 gives "07", while negative values and 10 upwards stay unpadded.
std::string twoDigits(int v) { return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v); }

bool isFolder(std::string_view dosPath) {
  std::error_code ec;
  return std::filesystem::is_directory(dos::hostPath(dosPath), ec);
}

// Makes the folder when it is missing; false when it still is not there.
bool ensureFolder(std::string_view dosPath) {
  if (isFolder(dosPath)) return true;
  dos::mkDir(dosPath);
  // The second look decides, not mkDir's result.
  return isFolder(dosPath);
}

bool hasSeparator(std::string_view s) { return s.find_first_of("\\/:") != std::string_view::npos; }

}  // namespace

std::string_view genitiveMonthName(int month) {
  return month >= 1 && month <= 12 ? names::monthNames(month).genitive.cp866 : std::string_view();
}

std::vector<std::string> reportTitleLines(std::string_view name, std::string_view time,
                                          std::string_view dateInWords) {
  // A 16-character name gets (62 - 16) / 2 = 23 spaces; for an overlong name the count can turn
  // negative and is raised to 0 below.
  const int n = (62 - static_cast<int>(name.size())) / 2;
  const std::string indent(15, ' ');
  return {
      "",
      std::string(n > 0 ? n : 0, ' ') + std::string(name),
      "",
      indent + std::string("Предполагаемое время рождения:"_cp866),
      indent + std::string(time) + "  " + std::string(dateInWords) + std::string(" года."_cp866),
      "",
      ""};
}

std::vector<std::string> reportTitleLines(const PersonRecord& p) {
  // Trailing padding would count towards the length and push the name left of centre.
  std::string name = p.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const std::string time =
      twoDigits(p.birthHour) + ":" + twoDigits(p.birthMinute) + ":" + twoDigits(p.birthSecond);
  const std::string date = std::to_string(p.birthDay) + " " +
                           std::string(genitiveMonthName(p.birthMonth)) + " " +
                           std::to_string(p.birthYear);
  return reportTitleLines(name, time, date);
}

std::vector<std::string> reportGeneratorLines() {
  std::vector<std::string> lines;
  ReportFile sink(lines);
  runReportGenerators(sink, runRecords().person, runRecords().chart);
  return lines;
}

std::vector<std::string> portraitLines(const PersonRecord& person, const ChartRecord& chart,
                                       const civil::LocalBirth& localBirth) {
  std::vector<std::string> lines = reportTitleLines(person);
  for (std::string& line : local::reportLines(localBirth, person)) lines.push_back(std::move(line));
  RunRecords records;
  records.person = person;
  // Only short names are padded; a longer one keeps its full length.
  if (records.person.name.size() < kPortraitNameLength)
    records.person.name.resize(kPortraitNameLength, ' ');
  records.chart = chart;
  records.localBirth = localBirth;
  // Must exist before the generators run and until they return, since reportGeneratorLines reads
  // runRecords(). Declared after records, it is also destroyed before them.
  const UseRunRecords use(records);
  for (std::string& line : reportGeneratorLines()) lines.push_back(std::move(line));
  return lines;
}

std::string reportDirNameOf(std::string_view name) {
  std::string dir = convertName(std::string(name.substr(0, 255))).substr(0, 8);
  return dir.empty() ? "XXXXXXX" : dir;
}

std::string reportFolderPath(std::string_view reportDirName, std::string_view personFileName) {
  // "P0123" gives "012". The size check matters because substr(1) on an empty name would throw.
  const std::string_view suffix =
      personFileName.size() > 1 ? personFileName.substr(1, 3) : std::string_view();
  return std::string(kPortraitFolder) + "\\" + std::string(reportDirName) + "." +
         std::string(suffix);
}

std::string reportFileNameOf(const PersonRecord& p) {
  // Hyphens, because a DOS file name cannot hold a colon.
  return twoDigits(p.birthHour) + "-" + twoDigits(p.birthMinute) + "-" + twoDigits(p.birthSecond);
}

// Replaced whole like every file of the package: a full disk or a kill leaves an earlier
// report of the same birth time as it was, and a read-only one is kept.
std::string writeReportFile(const std::string& folder, const std::string& file,
                            const std::vector<std::string>& lines) {
  if (!ensureFolder(kPortraitFolder)) return std::string(kPortraitFolder);
  // The folder must begin with PORTRAIT and a separator: those nine characters are skipped, and
  // substr throws on a shorter path. A further separator in the rest is refused before that folder
  // is made.
  if (hasSeparator(folder.substr(kPortraitFolder.size() + 1)) || !ensureFolder(folder))
    return folder;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return files::replaceFile(dos::hostPath(file), bytes) == DosCode::Ok ? std::string() : file;
}

}  // namespace zodrin
