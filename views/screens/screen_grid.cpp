// screenPeriod: the aspect grid with orbs.
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "views/screens/chart_views.h"
#include "views/screens/screen_frame.h"
#include "views/screens/screens.h"
#include "views/texts/words.h"

namespace zodrin {

namespace {

using namespace screens;
using words::cat;

// Twelve bodies would reach x = 64 + 12 * 46 = 616 and y = 66 + 12 * 26 = 378, just inside the
// panel and above the legend at 384. A larger cell needs both sums checked again.
constexpr int kGridX = 64, kGridY = 66, kCellW = 46, kCellH = 26;

// Columns and rows count from 1, like the bodies. Neighbouring cells share a border: the first
// spans x = 64 to 110, and the second starts at 110.
int cellX(int column) { return kGridX + kCellW * (column - 1); }
int cellY(int row) { return kGridY + kCellH * (row - 1); }

void drawLabels() {
  for (int b = 1; b <= kBodies; ++b) {
    text(20, cellY(b) + 9, gfx::Blue, words::bodyShortName(b));
    text(cellX(b) + 11, kGridY - 12, gfx::Blue, words::bodyShortName(b));
  }
}

// The diagonal cell of a body: its harmony sum above, its tension sum below.
void drawSums(const ChartRecord& c, int b) {
  const int x = cellX(b), y = cellY(b);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGray);
  // The fill stays one pixel inside the cell, so the lines already drawn by drawGrid survive. It
  // also has to come before the two sums, which it would otherwise cover.
  gfx::bar(x + 1, y + 1, x + kCellW - 1, y + kCellH - 1);
  text(x + 3, y + 4, gfx::Blue, words::fixed(c.HarmonySum[b], 1));
  text(x + 3, y + 14, gfx::Red, words::fixed(c.TensionSum[b], 1));
}

void drawAspect(const ChartRecord& c, int row, int column) {
  const views::Aspect a = views::aspectBetween(c.BodyLongitude, row, column);
  // A pair without an aspect leaves its cell blank.
  if (a.kind == views::AspectKind::None) return;
  const int x = cellX(column), y = cellY(row);
  const int colour = views::aspectColour(a.kind);
  text(x + 4, y + 4, colour, views::aspectAbbreviation(a.kind));
  text(x + 4, y + 14, colour, words::fixed(a.orb, 1));
}

void drawGrid() {
  gfx::setColor(gfx::DarkGray);
  // Only the lower triangle with its diagonal is drawn, because an aspect between two bodies is
  // the same in either order. Three bodies give six cells: three for the sums, three for the
  // pairs.
  for (int row = 1; row <= kBodies; ++row)
    for (int column = 1; column <= row; ++column)
      gfx::rectangle(cellX(column), cellY(row), cellX(column) + kCellW, cellY(row) + kCellH);
}

void drawLegend() {
  using views::AspectKind;
  static constexpr AspectKind kKinds[] = {
      AspectKind::Conjunction,    AspectKind::SemiSextile, AspectKind::SemiSquare,
      AspectKind::Sextile,        AspectKind::Square,      AspectKind::Trine,
      AspectKind::Sesquiquadrate, AspectKind::Quincunx,    AspectKind::Opposition};
  int x = 20, y = 384;
  for (AspectKind k : kKinds) {
    std::string item = cat(views::aspectAbbreviation(k), " ", views::aspectName(k));
    // A character is 8 pixels wide and one CP866 byte, so size() gives the width. An item of 20
    // characters at x = 500 would end at 660, past 620, and moves to the next line.
    if (x + 8 * static_cast<int>(item.size()) > 620) x = 20, y += 12;
    text(x, y, views::aspectColour(k), item);
    // The two extra characters are the gap before the next item.
    x += 8 * static_cast<int>(item.size() + 2);
  }
  // Placed from the y the loop ended on, so the note moves down when the legend takes more lines:
  // with two lines it stands at 396 + 14 = 410.
  text(20, y + 14, gfx::DarkGray,
       "Под знаком - орбис в градусах; по диагонали - суммы гармонии и напряжения."_cp866);
}

}  // namespace

int16_t screens::aspectsScreen(const ChartRecord& chart) {
  drawScreenFrame("АСПЕКТЫ И ОРБИСЫ"_cp866);
  drawLabels();
  drawGrid();
  for (int row = 1; row <= kBodies; ++row) {
    drawSums(chart, row);
    // Stops before the diagonal, which drawSums has filled, so each pair is looked up once and no
    // body is compared with itself.
    for (int column = 1; column < row; ++column) drawAspect(chart, row, column);
  }
  drawLegend();
  return waitForLeave();
}

void screenPeriod(char&, double, double, Coordinates) {
  runRecords().commandExitKey = screens::aspectsScreen(runRecords().chart);
}

}  // namespace zodrin
