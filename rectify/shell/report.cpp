// The portrait report: PORTRAIT\<folder>\<birth time>, the header lines written here, then
// the report generators appending their texts to the same file.
#include <filesystem>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/files/files.h"
#include "platform/graphics.h"
#include "rectify/reports/reports.h"
#include "rectify/reports/wheel.h"
#include "rectify/shell/shell.h"
#include "shared/mouse/mouse.h"

namespace zodrin {
namespace {

constexpr size_t kNameLength = 16;
constexpr std::string_view kPortraitFolder = "PORTRAIT";

void outlineReportButton(int colour) {
  gfx::setLineStyle(gfx::LineStyle::Solid);
  gfx::setColor(colour);
  const Rect& r = wheel::kReportButton;
  gfx::rectangle(r.x1, r.y1, r.x2, r.y2);
}

void message(int x, int y, int colour, std::string_view s) {
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
  gfx::setColor(colour);
  gfx::outTextXY(x, y, s);
}

void clearMessageArea() {
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGray);
  gfx::bar(0, 305, 140, 375);
}

bool isFolder(std::string_view dosPath) {
  std::error_code ec;
  return std::filesystem::is_directory(dos::hostPath(dosPath), ec);
}

// Makes the folder when it is missing; false when it still is not there.
bool ensureFolder(std::string_view dosPath) {
  if (isFolder(dosPath)) return true;
  dos::mkDir(dosPath);
  return isFolder(dosPath);
}

// The failed path in the message area, broken after each "\" so that it fits beside
// the wheel.
void showFailure(std::string_view dosPath) {
  clearMessageArea();
  message(10, 320, gfx::Red, "НЕ ЗАПИСАН:"_cp866);
  int y = 336;
  for (size_t start = 0; start < dosPath.size() && y <= 368; y += 16) {
    size_t end = dosPath.find('\\', start);
    end = end == std::string_view::npos ? dosPath.size() : end + 1;
    message(10, y, gfx::Red, dosPath.substr(start, end - start));
    start = end;
  }
}

bool hasSeparator(std::string_view s) { return s.find_first_of("\\/:") != std::string_view::npos; }

// Writes the header lines and the generators' texts; the DOS path that failed, or empty.
// The report is replaced whole like every file of the package: a full disk or a kill leaves
// an earlier report of the same birth time as it was, and a read-only one is kept.
std::string writeReport(const std::string& folder, const std::string& file,
                        const std::vector<std::string>& header) {
  if (!ensureFolder(kPortraitFolder)) return std::string(kPortraitFolder);
  if (hasSeparator(folder.substr(kPortraitFolder.size() + 1)) || !ensureFolder(folder))
    return folder;
  PersonRecord& person = runRecords.person;
  if (person.name.size() < kNameLength) person.name.resize(kNameLength, ' ');
  auto write = [&](int fd, const std::string& temporary) {
    std::string lines;
    for (const std::string& line : header) lines += line + "\r\n";
    if (const DosCode code = files::writeAll(fd, lines); code != DosCode::Ok) return code;
    ReportFile report(temporary);
    if (report.ok()) runReportGenerators(report, person, runRecords.chart);
    report.close();
    return report.ok() ? DosCode::Ok : DosCode::DiskWrite;
  };
  return files::replaceFileWith(dos::hostPath(file), write) == DosCode::Ok ? std::string() : file;
}

}  // namespace

std::string reportFolderPath(std::string_view reportDirName, std::string_view fileName) {
  const std::string_view suffix = fileName.size() > 1 ? fileName.substr(1, 3) : std::string_view();
  return std::string(kPortraitFolder) + "\\" + std::string(reportDirName) + "." +
         std::string(suffix);
}

std::vector<std::string> reportHeaderLines(std::string_view name, const MomentTexts& t,
                                           std::string_view month) {
  const int n = (62 - static_cast<int>(name.size())) / 2;
  const std::string indent(15, ' ');
  return {"",
          std::string(n > 0 ? n : 0, ' ') + std::string(name),
          "",
          indent + std::string("Предполагаемое время рождения:"_cp866),
          indent + t.hour + ":" + t.minute + ":" + t.second + "  " + t.day + " " +
              std::string(month) + " " + t.year + std::string(" года."_cp866),
          "",
          ""};
}

void reportCommand() {
  mouse::mouseHide();
  outlineReportButton(gfx::Green);
  mouse::mouseShow();
  con::delay(500);
  mouse::mouseHide();
  outlineReportButton(gfx::LightGreen);
  mouse::mouseShow();

  std::string& name = runRecords.person.name;
  std::string reportDirName = convertName(name.substr(0, 255)).substr(0, 8);
  if (reportDirName.empty()) reportDirName = "XXXXXXX";
  for (int i = 0; i < 17 && !name.empty() && name.back() == ' '; ++i) name.pop_back();
  const std::string folder = reportFolderPath(reportDirName, shellState.personFileName);
  const std::string file = folder + "\\" + shellState.reportFileName;

  mouse::mouseHide();
  message(10, 328, gfx::Blue, "Ж Д И Т Е ..."_cp866);
  message(10, 344, gfx::Blue, "идёт запись в"_cp866);
  message(10, 360, gfx::Blue, "файл "_cp866);
  message(50, 360, gfx::Red, shellState.reportFileName);

  const std::string failed = writeReport(
      folder, file, reportHeaderLines(name, shellState.birthTexts, shellState.monthName));
  if (name.size() < kNameLength) name.resize(kNameLength, ' ');
  clearMessageArea();
  // A report that could not be written says so where the waiting lines stood.
  if (!failed.empty()) showFailure(failed);
  mouse::mouseShow();
}

}  // namespace zodrin
