// YUH: compatibility of two persons. The first is chosen from the archive (UTIL\BUF's person
// preselected), then the partner. Four views: the aspect grid between the two charts (the
// analysis's aspect windows), each one's bodies in the other's houses, the element and mode
// balance side by side, and a summary of the strongest contacts of the Sun, the Moon, Venus,
// Mars and the angles. A a Ф ф writes all of it as a report file beside the first person's
// portrait (CP866, CR LF): PORTRAIT\<folder>\SYN<partner's file>, and the client's document
// beside it as SYN<partner's file>.pdf.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "programs/common/current_person.h"
#include "programs/forecasts/forecast_module.h"
#include "programs/common/module_screen.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "engine/forecast/synastry.h"
#include "engine/forecast/texts.h"
#include "engine/vocabulary/names.h"
#include "views/texts/portrait_report.h"
#include "platform/mouse/mouse.h"

using namespace zodrin;
using namespace zodrin::literals;
using namespace zodrin::modules;
using forecast::Synastry;
using forecast::SynastryAspect;

namespace {

// Columns start at x = 92 + 44j and rows at y = 76 + 22i, so twelve of each fill x 92..619 and y
// 76..339. The text lines drawn from y = 352 down rely on the rows ending there.
constexpr int kGridLeft = 92, kGridTop = 76, kCellWidth = 44, kCellHeight = 22;

// The first four ids must stay in the order of View, because run() turns an id into a view by
// subtracting Grid. New commands belong after Summary.
enum Id { Grid, Houses, Balance, Summary, File, Partner, Leave };
enum class View { Grid, Houses, Balance, Summary };

// Built on the first call and shared afterwards, so the foot's buttons and the command loop work
// from one table. The rectangles start at y = 410, below the area clearBody() repaints, so
// changing the view leaves the buttons standing.
const std::vector<Command>& commands() {
  static const std::vector<Command> kCommands = {
      {Grid, fourKeys('F', U'А'), -1, {8, 410, 96, 429}, "Аспекты"_cp866, gfx::LightGreen},
      {Houses, fourKeys('L', U'Д'), -1, {102, 410, 170, 429}, "Дома"_cp866, gfx::LightGreen},
      {Balance, fourKeys('C', U'С'), -1, {176, 410, 256, 429}, "Стихии"_cp866, gfx::LightGreen},
      {Summary, fourKeys('B', U'И'), -1, {262, 410, 330, 429}, "Итог"_cp866, gfx::LightGreen},
      {File, fourKeys('A', U'Ф'), -1, {336, 410, 404, 429}, "Файл"_cp866, gfx::LightCyan},
      {Partner, fourKeys('G', U'П'), -1, {410, 410, 500, 429}, "Партнер"_cp866, gfx::Yellow},
      {Leave, {}, -1, {554, 410, 632, 429}, "Esc"_cp866, gfx::LightRed},
  };
  return kCommands;
}

// The synastry is derived from a and b: whoever replaces either person must call compute() before
// drawing or writing a report. The view is independent of them and survives a change of partner.
struct Pair {
  ForecastPerson a, b;
  Synastry synastry;
  View view = View::Grid;
};

// The argument order sets the meaning of every result: a's points come first in the aspects, aInB
// holds a's bodies in b's houses, and balanceA is a's.
void compute(Pair& p) { p.synastry = forecast::synastry(p.a.natal, p.b.natal); }

// Right-aligns by bytes, which are characters in CP866: "7" in a width of 3 becomes two spaces and
// "7". Text already n long or longer comes back whole, so it can push a column out but is never
// cut.
std::string padLeft(std::string s, std::size_t n) {
  return s.size() >= n ? s : std::string(n - s.size(), ' ') + s;
}

// Takes everything before the first space, or the whole name when there is none. A name that
// begins with a space gives an empty string.
std::string firstName(const ForecastPerson& p) {
  const std::size_t space = p.name.find(' ');
  return space == std::string::npos ? p.name : p.name.substr(0, space);
}

// The pair is ordered: a is a point of the first person and b one of the second, so (Sun, Moon)
// and (Moon, Sun) are different cells. The result points into s.aspects and is valid only until
// the synastry is computed again; null means no aspect.
const SynastryAspect* aspectOf(const Synastry& s, int a, int b) {
  for (const SynastryAspect& x : s.aspects)
    if (x.a == a && x.b == b) return &x;
  return nullptr;
}

std::string degreesText(double d) {
  // Rounding the total minutes before splitting them carries into the degrees: 2.999 gives 179.94,
  // then 180, printed as 3°00', where splitting first could show 2°60'. The split expects a
  // non-negative angle, since a negative one would put a sign on the minutes.
  const int minutes = static_cast<int>(std::lround(d * 60));
  char s[16];
  std::snprintf(s, sizeof s, "%d°%02d'", minutes / 60, minutes % 60);
  return cp866(s);
}

// The sentence is composed in UTF-8 while the names are held in CP866, so the names are converted
// on the way in and the whole sentence on the way out.
std::string sentence(const Pair& p, const SynastryAspect& x) {
  return cp866(
      forecast::synastrySentence(x, cp866ToUtf8(firstName(p.a)), cp866ToUtf8(firstName(p.b))));
}

void clearBody() {
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  // Stops short of the persons' strip above (y 34..50) and the buttons below (from 410), which
  // drawScreen() paints and a change of view does not repaint.
  gfx::bar(0, 52, 640, 404);
}

// The grid's rows have room for ten characters: the Midheaven's name is shortened as a
// whole word rather than cut in the middle of one.
std::string rowLabel(int point) {
  if (point == forecast::Mc) return std::string("Сер. неба"_cp866);
  // The cut follows the conversion because a CP866 character is one byte; cutting the UTF-8 text
  // could split a letter. Ten characters of 8 pixels from x = 8 end at 88, just before the grid.
  return cp866(forecast::pointNameRu(point)).substr(0, 10);
}

// The grid's legend: the short name and the name of each major aspect (those of the
// forecasts), or of each minor one, in the order of the vocabulary.
std::string aspectLegend(bool major) {
  std::string legend;
  for (const names::AspectNames& a : names::kAspectNames) {
    // An aspect is major when its angle is found in the forecasts' list, so the legend's two
    // halves follow that list without a second table to maintain.
    const bool isMajor = std::find(forecast::kAspects.begin(), forecast::kAspects.end(), a.angle) !=
                         forecast::kAspects.end();
    if (isMajor != major) continue;
    if (!legend.empty()) legend += ", ";
    legend += std::string(a.brief.cp866) + " " + std::string(a.name.cp866);
  }
  return legend;
}

void drawGrid(const Pair& p) {
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::LightCyan);
  // Six cell widths from the left edge is the middle of a twelve-column grid; the 6 has to change
  // if the number of points does.
  gfx::outTextXY(kGridLeft + 6 * kCellWidth, 60,
                 firstName(p.b) + std::string(" - по столбцам,  "_cp866) + firstName(p.a) +
                     std::string(" - по строкам"_cp866));
  for (int j = 0; j < forecast::kPointCount; ++j) {
    gfx::setColor(gfx::Yellow);
    gfx::outTextXY(kGridLeft + j * kCellWidth + kCellWidth / 2, kGridTop - 6,
                   cp866(forecast::pointShortRu(j)));
  }
  for (int i = 0; i < forecast::kPointCount; ++i) {
    const int y = kGridTop + i * kCellHeight;
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
    gfx::setColor(gfx::White);
    gfx::outTextXY(8, y + kCellHeight / 2, rowLabel(i));
    for (int j = 0; j < forecast::kPointCount; ++j) {
      const int x = kGridLeft + j * kCellWidth;
      // The squares alternate by the parity of i + j. Each cell is filled before its sign is
      // drawn, as the bar would otherwise cover the text.
      gfx::setFillStyle(gfx::FillPattern::Solid, (i + j) % 2 ? gfx::Blue : gfx::Black);
      gfx::bar(x, y, x + kCellWidth - 1, y + kCellHeight - 1);
      // Row i is the first person's point and column j the second's, as the title says. A cell
      // without an aspect keeps only its background.
      if (const SynastryAspect* x2 = aspectOf(p.synastry, i, j)) {
        gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
        gfx::setColor(natureColour(x2->nature));
        gfx::outTextXY(x + kCellWidth / 2, y + kCellHeight / 2,
                       cp866(forecast::aspectShortRu(x2->aspect)));
      }
    }
  }
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::LightGray);
  char sums[96];
  std::snprintf(sums, sizeof sums, "%.1f / %.1f", p.synastry.harmony, p.synastry.tension);
  gfx::outTextXY(8, 352, std::string("Гармония / напряжение: "_cp866) + sums);
  gfx::setColor(gfx::White);
  gfx::outTextXY(8, 366, cp866(forecast::synastryVerdictRu(p.synastry)));
  gfx::setColor(gfx::LightGray);
  // The legend is one list split over two lines, so the comma here joins the major aspects to the
  // minor ones below.
  gfx::outTextXY(8, 384, aspectLegend(true) + ",");
  gfx::outTextXY(8, 396, aspectLegend(false));
}

void drawHouses(const Pair& p) {
  // The house array is indexed by body and must belong to the same direction as the two persons:
  // who's bodies counted in other's houses. The calls below swap all three together.
  auto column = [&](int x, const ForecastPerson& who, const ForecastPerson& other,
                    const std::array<int, forecast::kBodyCount>& house) {
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
    gfx::setColor(gfx::LightCyan);
    gfx::outTextXY(x, 64, std::string("Планеты: "_cp866) + firstName(who));
    gfx::outTextXY(x, 78, std::string("в домах: "_cp866) + firstName(other));
    for (int b = 0; b < forecast::kBodyCount; ++b) {
      gfx::setColor(gfx::White);
      gfx::outTextXY(x, 100 + b * 18,
                     pad(cp866(forecast::pointNameRu(b)), 10) +
                         padLeft(std::to_string(house[b]), 3) + std::string(" дом"_cp866));
    }
  };
  column(40, p.a, p.b, p.synastry.aInB);
  column(340, p.b, p.a, p.synastry.bInA);
}

void drawBalance(const Pair& p) {
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::LightCyan);
  gfx::outTextXY(200, 64, firstName(p.a));
  gfx::outTextXY(420, 64, firstName(p.b));
  // Draws one category for both persons, 18 pixels per body less a gap of 2: a count of 3 on the
  // left runs from x = 200 to 252. Even ten bodies end at 378, clear of the second person's number
  // at 400.
  auto row = [&](int y, std::string_view name, int countA, int countB) {
    gfx::setColor(gfx::White);
    gfx::outTextXY(16, y, name);
    for (int side = 0; side < 2; ++side) {
      const int count = side ? countB : countA, x = side ? 420 : 200;
      gfx::setFillStyle(gfx::FillPattern::Solid, side ? gfx::LightMagenta : gfx::LightGreen);
      // With a count of zero the right edge would be x - 2, left of the start, and a sliver could
      // still be painted, so the bar is skipped and only the number shows.
      if (count > 0) gfx::bar(x, y - 5, x + count * 18 - 2, y + 5);
      gfx::setColor(gfx::Yellow);
      gfx::outTextXY(x - 20, y, std::to_string(count));
    }
  };
  for (int e = 0; e < 4; ++e)
    row(96 + e * 24, cp866(forecast::elementNameRu(e)), p.synastry.balanceA.element[e],
        p.synastry.balanceB.element[e]);
  for (int m = 0; m < 3; ++m)
    row(210 + m * 24, cp866(forecast::modeNameRu(m)), p.synastry.balanceA.mode[m],
        p.synastry.balanceB.mode[m]);
  gfx::setColor(gfx::LightGray);
  gfx::outTextXY(16, 300, "Десять тел каждой карты по стихиям и крестам знаков."_cp866);
}

void drawSummary(const Pair& p) {
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::White);
  gfx::outTextXY(16, 64, cp866(forecast::synastryVerdictRu(p.synastry)));
  int y = 88;
  for (const SynastryAspect& x : p.synastry.strongest) {
    gfx::setColor(natureColour(x.nature));
    // A sentence may wrap, so y advances by line and not by contact: two lines take 24 pixels plus
    // the gap of 6. The 74 characters of 8 pixels from x = 16 end at 608, inside the screen.
    for (const std::string& line : wrapText(sentence(p, x), 74)) {
      gfx::outTextXY(16, y, line);
      y += 12;
    }
    y += 6;
  }
  if (p.synastry.strongest.empty()) {
    gfx::setColor(gfx::Yellow);
    gfx::outTextXY(16, y, "Между личными точками нет аспектов."_cp866);
  }
}

// Repaints only the area of the current view, with the pointer hidden so that it is not drawn over
// or left behind in the picture.
void drawBody(const Pair& p) {
  mouse::mouseHide();
  clearBody();
  switch (p.view) {
    case View::Grid:
      drawGrid(p);
      break;
    case View::Houses:
      drawHouses(p);
      break;
    case View::Balance:
      drawBalance(p);
      break;
    case View::Summary:
      drawSummary(p);
      break;
  }
  mouse::mouseShow();
}

// The full repaint, needed at the start and after a person list has taken the screen. The pointer
// is shown again before drawBody(), which does its own hide and show.
void drawScreen(const Pair& p) {
  drawModuleFrame("Совместимость"_cp866);
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, 34, 640, 50);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::White);
  gfx::outTextXY(320, 42, p.a.name + " (" + p.a.file + ")  +  " + p.b.name + " (" + p.b.file + ")");
  mouse::mouseShow();
  drawBody(p);
  drawFoot(commands(),
           "А - аспекты  Д - дома  С - стихии  И - итог  Ф - файл  П - партнер  Esc"_cp866);
}

// ---- The report ----

std::string birthLine(const ForecastPerson& p) {
  return "  " + pad(p.name + " (" + p.file + ")", 26) + momentText(p.record) + " UT";
}

// Returns the report as CP866 lines without line ends. The tables are laid out by byte counts, so
// text must be converted before it is padded or measured.
std::vector<std::string> reportLines(const Pair& p) {
  std::vector<std::string> out;
  // Takes the line by value because it trims trailing spaces in place. Callers may therefore pad
  // freely, and a neutral aspect, whose last column is empty, leaves no blanks at the end.
  auto add = [&](std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(std::move(line));
  };
  auto paragraph = [&](std::string_view text, std::string_view indent) {
    // The indent is taken off the wrapping width, so an indented line still fits within
    // kReportWidth.
    for (const std::string& line : wrapText(text, kReportWidth - indent.size()))
      add(std::string(indent) + line);
  };
  const std::string title = std::string("Совместимость"_cp866);
  add("");
  add(std::string((kReportWidth - title.size()) / 2, ' ') + title);
  add("");
  add(birthLine(p.a));
  add(birthLine(p.b));
  add("");
  add(std::string("Аспекты между картами (первый - второй, отклонение):"_cp866));
  for (const SynastryAspect& x : p.synastry.aspects)
    add("  " + pad(cp866(forecast::pointNameRu(x.a)), 14) +
        pad(cp866(forecast::aspectNameRu(x.aspect)), 16) +
        pad(cp866(forecast::pointNameRu(x.b)), 14) + padLeft(degreesText(x.separation), 7) + "  " +
        (x.nature == forecast::Nature::Harmonious ? std::string("гарм."_cp866)
         : x.nature == forecast::Nature::Tense    ? std::string("напр."_cp866)
                                                  : std::string()));
  add("");
  for (int side = 0; side < 2; ++side) {
    const ForecastPerson& who = side ? p.b : p.a;
    const ForecastPerson& other = side ? p.a : p.b;
    // Chosen with the same side as who and other above; all three must switch together, or the
    // houses would be credited to the wrong person.
    const auto& house = side ? p.synastry.bInA : p.synastry.aInB;
    add(std::string("Планеты: "_cp866) + who.name + std::string(" - в домах: "_cp866) + other.name);
    std::string line = "  ";
    for (int b = 0; b < forecast::kBodyCount; ++b) {
      const std::string item = cp866(forecast::pointNameRu(b)) + " " + std::to_string(house[b]);
      // The 2 reserves room for the comma and space that may follow the item. The line is flushed
      // before the item is added, so the final add() after the loop always has at least one item
      // to write.
      if (line.size() + item.size() + 2 > kReportWidth) {
        add(line);
        line = "  ";
      }
      line += item + (b + 1 < forecast::kBodyCount ? ", " : "");
    }
    add(line);
    add("");
  }
  // The heading's 24 characters equal the rows' indent of 2 plus their 22, which keeps the counts
  // under the names.
  add(pad(std::string("Стихии и кресты"_cp866), 24) + padLeft(firstName(p.a), 14) +
      padLeft(firstName(p.b), 14));
  for (int e = 0; e < 4; ++e)
    add("  " + pad(cp866(forecast::elementNameRu(e)), 22) +
        padLeft(std::to_string(p.synastry.balanceA.element[e]), 14) +
        padLeft(std::to_string(p.synastry.balanceB.element[e]), 14));
  for (int m = 0; m < 3; ++m)
    add("  " + pad(cp866(forecast::modeNameRu(m)), 22) +
        padLeft(std::to_string(p.synastry.balanceA.mode[m]), 14) +
        padLeft(std::to_string(p.synastry.balanceB.mode[m]), 14));
  add("");
  add(std::string("Итог:"_cp866));
  paragraph(cp866(forecast::synastryVerdictRu(p.synastry)), "  ");
  for (const SynastryAspect& x : p.synastry.strongest) paragraph(sentence(p, x), "  ");
  return out;
}

void writeReport(const Pair& p) {
  const documents::SynastryFacts facts{p.a.facts, p.b.facts, p.synastry};
  // The report is named after the partner but written for the first person: with partner file 0007
  // the name is SYN0007. The lambda borrows facts, a local, so it must be called before this
  // function returns.
  writeModuleReport(p.a, "SYN" + p.b.file, reportLines(p),
                    [&](std::string& error) { return documents::synastryPdf(facts, error); });
}

// With no partner yet, the list opens on the first person's own file; the partner command passes
// the current partner instead, so the list opens where the user left it.
std::optional<ForecastPerson> choosePartner(const ForecastPerson& a, std::string_view preselect) {
  return choosePerson(std::string("Совместимость: партнер"_cp866),
                      preselect.empty() ? a.file : preselect);
}

void run(Pair& p, int id) {
  switch (id) {
    case Grid:
    case Houses:
    case Balance:
    case Summary:
      // Works because Id and View list the views in the same order: Balance - Grid is 2, which is
      // View::Balance.
      p.view = static_cast<View>(id - Grid);
      drawBody(p);
      return showMessage({}, gfx::Yellow);
    case File:
      return writeReport(p);
    case Partner:
      // Backing out of the list leaves the old partner and the old synastry in place, still
      // matching each other. A new partner is stored first and computed next, before anything is
      // drawn.
      if (auto other = choosePartner(p.a, p.b.file)) {
        p.b = *other;
        compute(p);
      }
      // Runs whether or not a partner was picked, because the list has covered the screen either
      // way.
      return drawScreen(p);
    case Leave:
      leaveModule();
  }
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "YUH");
  Pair p;
  // Esc in the partner's list goes back to the first person's; Esc there leaves.
  for (;;) {
    std::optional<ForecastPerson> a = choosePerson("Совместимость: первый партнер"_cp866);
    // Relies on leaveModule() not returning: the next line dereferences a.
    if (!a) leaveModule();
    std::optional<ForecastPerson> b = choosePartner(*a, {});
    if (!b) continue;
    // The pair is filled only once both choices are made, so a first person whose partner was
    // never chosen leaves no trace in it.
    p.a = *a;
    p.b = *b;
    break;
  }
  // Has to come before drawScreen(), which reads the synastry for the opening grid view.
  compute(p);
  drawScreen(p);
  runCommands(commands(), [&](int id) { run(p, id); });
}
