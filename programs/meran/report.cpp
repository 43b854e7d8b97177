// The portrait report: PORTRAIT\<folder>\<birth time>, the header lines written here, then
// the report generators appending their texts to the same file.
#include <algorithm>
#include <filesystem>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/files/files.h"
#include "platform/graphics.h"
#include "views/local_texts.h"
#include "views/reports.h"
#include "views/texts/portrait_report.h"
#include "views/wheel.h"
#include "programs/meran/shell.h"
#include "platform/mouse/mouse.h"

namespace zodrin {
namespace {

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

// Where the report went: the folder and the four files written, over the wheel until a key
// or a press, then the screen as it was.
void showWritten(const std::string& folder, const std::string& reportName) {
  constexpr int kX1 = 110, kY1 = 170, kX2 = 530, kY2 = 296;
  const gfx::SavedArea under = gfx::saveArea(kX1, kY1, kX2, kY2);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::White);
  gfx::bar(kX1, kY1, kX2, kY2);
  gfx::setColor(gfx::Blue);
  gfx::rectangle(kX1 + 2, kY1 + 2, kX2 - 2, kY2 - 2);
  int y = kY1 + 18;
  auto line = [&](int colour, const std::string& s) {
    message(kX1 + 12, y, colour, s);
    y += 14;
  };
  line(gfx::Blue, std::string("ПОРТРЕТ ЗАПИСАН В ПАПКУ "_cp866) + folder);
  const std::pair<const char*, std::string_view> files[] = {{"", "отчёт (CP866)"_cp866},
                                                            {".pdf", "документ для клиента"_cp866},
                                                            {".svg", "карта (SVG)"_cp866},
                                                            {".sheet.pdf", "лист астролога"_cp866}};
  for (const auto& [suffix, what] : files) {
    std::string name = reportName + suffix;
    name.resize(std::max<std::size_t>(name.size() + 2, 22), ' ');
    line(gfx::Black, "  " + name + std::string(what));
  }
  y += 6;
  line(gfx::DarkGray, std::string("Любая клавиша или щелчок - дальше"_cp866));
  mouse::mouseShow();
  while (mouse::mouseButtonDown()) con::keyPressed();  // the press that chose the command
  for (;;) {
    if (con::keyPressed()) {
      if (con::readKey() == 0) con::readKey();
      break;
    }
    if (mouse::mouseButtonDown()) {
      while (mouse::mouseButtonDown()) con::keyPressed();
      break;
    }
  }
  mouse::mouseHide();
  gfx::restoreArea(under);
}

}  // namespace

std::vector<std::string> reportHeaderLines(std::string_view name, const MomentTexts& t,
                                           std::string_view month) {
  return reportTitleLines(name, t.hour + ":" + t.minute + ":" + t.second,
                          t.day + " " + std::string(month) + " " + t.year);
}

void reportCommand() {
  mouse::mouseHide();
  outlineReportButton(gfx::Green);
  mouse::mouseShow();
  con::delay(500);
  mouse::mouseHide();
  outlineReportButton(gfx::LightGreen);
  mouse::mouseShow();

  std::string& name = runRecords().person.name;
  const std::string reportDirName = reportDirNameOf(name);
  for (int i = 0; i < 17 && !name.empty() && name.back() == ' '; ++i) name.pop_back();
  const std::string folder = reportFolderPath(reportDirName, shellState().personFileName);
  const std::string file = folder + "\\" + shellState().reportFileName;

  mouse::mouseHide();
  message(10, 328, gfx::Blue, "Ж Д И Т Е ..."_cp866);
  message(10, 344, gfx::Blue, "идёт запись в"_cp866);
  message(10, 360, gfx::Blue, "файл "_cp866);
  message(50, 360, gfx::Red, shellState().reportFileName);

  if (name.size() < kPortraitNameLength) name.resize(kPortraitNameLength, ' ');
  // The same lines as WEMS shows: the title, the times in UT with the person's own clock and
  // place, the generators' texts.
  const std::vector<std::string> lines =
      portraitLines(runRecords().person, runRecords().chart, runRecords().localBirth);
  std::string failed = writeReportFile(folder, file, lines);
  if (failed.empty()) failed = writeReportDocuments(file);
  clearMessageArea();
  // A report or a document beside it that could not be written says so where the waiting
  // lines stood.
  if (!failed.empty())
    showFailure(failed);
  else
    showWritten(folder, shellState().reportFileName);
  mouse::mouseShow();
}

}  // namespace zodrin
