// WEMS: the portrait of the person handed over in UTIL\BUF: the same text the rectification
// program writes as its report (views/texts/portrait_report.h), computed from the
// record, shown on the screen to scroll through, and written to the same file on a key.
#include <algorithm>
#include <string>
#include <vector>

#include "programs/common/current_person.h"
#include "programs/common/module_screen.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "store/records/side_file.h"
#include "views/local_texts.h"
#include "views/reports.h"
#include "views/texts/portrait_report.h"
#include "platform/mouse/mouse.h"

using namespace zodrin;
using namespace zodrin::literals;
using namespace zodrin::modules;

namespace {

// Forty rows: the chart table and the cusps after the portrait's first lines stand on one page.
constexpr int kTextLeft = 32, kTextTop = 40, kRowHeight = 9, kRows = 40;
constexpr Rect kUpButton{40, 410, 110, 429};
constexpr Rect kDownButton{120, 410, 190, 429};
constexpr Rect kWriteButton{250, 410, 400, 429};
constexpr Rect kEscButton{460, 410, 520, 429};
constexpr int kF2 = kExtended + 60;
constexpr std::array<int, 4> kWriteKeys = {'A', 'a', 148, 228};  // A a Ф ф

struct Portrait {
  CurrentPerson current;
  std::vector<std::string> lines;
  int first = 0;  // the top line shown
};

Portrait makePortrait(const CurrentPerson& c) {
  Portrait p{c, {}, 0};
  ChartRecord chart;
  prepareChart();
  computeChart(c.person, chart);
  // The portrait says, after its first lines, that its times are UT, with the person's own
  // clock and place when the side file gives them.
  const civil::LocalBirth localBirth = civil::localBirthOf(
      readSideFile(sideFileIn(dos::hostPath(kPersonsFolder), c.file), c.file), c.person);
  p.lines = portraitLines(c.person, chart, localBirth);
  return p;
}

int lastFirst(const Portrait& p) { return std::max(0, static_cast<int>(p.lines.size()) - kRows); }

void drawText(const Portrait& p) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, kTextTop - 6, 640, kTextTop + kRows * kRowHeight);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
  gfx::setColor(gfx::White);
  for (int r = 0; r < kRows && p.first + r < static_cast<int>(p.lines.size()); ++r)
    gfx::outTextXY(kTextLeft, kTextTop + r * kRowHeight, p.lines[p.first + r]);
  const int shownTo = std::min(static_cast<int>(p.lines.size()), p.first + kRows);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, 456, 640, 476);
  drawHelpLine(std::string("Строки "_cp866) + std::to_string(p.first + 1) + "-" +
               std::to_string(shownTo) + std::string(" из "_cp866) +
               std::to_string(p.lines.size()) +
               std::string("   ↑↓ PgUp PgDn Home End   F2 - записать   Esc - выход"_cp866));
  mouse::mouseShow();
}

void drawScreen(const Portrait& p) {
  std::string name = p.current.person.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  drawModuleFrame(std::string("Портрет: "_cp866) + name);
  drawButton(kUpButton, "PgUp"_cp866, gfx::LightCyan);
  drawButton(kDownButton, "PgDn"_cp866, gfx::LightCyan);
  drawButton(kWriteButton, "Записать (F2)"_cp866, gfx::LightGreen);
  drawButton(kEscButton, "Esc"_cp866, gfx::LightRed);
  drawText(p);
}

void scrollTo(Portrait& p, int first) {
  first = std::clamp(first, 0, lastFirst(p));
  if (first == p.first) return;
  p.first = first;
  drawText(p);
}

// The report file MERAN would write for this birth time, replaced whole.
void writePortrait(const Portrait& p) {
  const std::string folder =
      reportFolderPath(reportDirNameOf(p.current.person.name), p.current.file);
  const std::string file = folder + "\\" + reportFileNameOf(p.current.person);
  const std::string failed = writeReportFile(folder, file, p.lines);
  if (failed.empty())
    showMessage(std::string("Записан: "_cp866) + file, gfx::Yellow);
  else
    showMessage(std::string("НЕ ЗАПИСАН: "_cp866) + failed, gfx::LightRed);
}

[[noreturn]] void leave() {
  writeStatus(Status::Escape);
  dos::exitProgram(0);
}

void onKey(Portrait& p, int key) {
  if (key == con::kEsc) leave();
  if (key == kF2 || std::find(kWriteKeys.begin(), kWriteKeys.end(), key) != kWriteKeys.end())
    return writePortrait(p);
  switch (key - kExtended) {
    case con::scan::kUp:
      return scrollTo(p, p.first - 1);
    case con::scan::kDown:
      return scrollTo(p, p.first + 1);
    case con::scan::kPgUp:
      return scrollTo(p, p.first - kRows);
    case con::scan::kPgDn:
      return scrollTo(p, p.first + kRows);
    case con::scan::kHome:
      return scrollTo(p, 0);
    case con::scan::kEnd:
      return scrollTo(p, lastFirst(p));
  }
}

void onPress(Portrait& p) {
  if (pressedIn(kEscButton)) leave();
  if (pressedIn(kWriteButton)) writePortrait(p);
  if (pressedIn(kUpButton)) scrollTo(p, p.first - kRows);
  if (pressedIn(kDownButton)) scrollTo(p, p.first + kRows);
  while (mouse::mouseButtonDown()) con::keyPressed();
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "WEMS");
  const CurrentPerson c = readCurrentPerson();
  if (!c.problem.empty()) leaveWithProblem("Портрет"_cp866, c.problem);
  Portrait p = makePortrait(c);
  drawScreen(p);
  for (;;) {
    if (con::keyPressed())
      onKey(p, readKeyCode());
    else if (mouse::mouseButtonDown())
      onPress(p);
  }
}
