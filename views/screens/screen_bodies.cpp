// screen4: the body table with the parts of every grade.
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "engine/chart/strength.h"
#include "engine/vocabulary/names.h"
#include "views/screens/screen_frame.h"
#include "views/screens/screens.h"
#include "views/texts/words.h"

namespace zodrin {

namespace {

using namespace screens;
using words::cat;

// Column positions.
constexpr int kName = 16, kSign = 96, kDeg = 166, kHouse = 220, kRetro = 256, kTerms = 276,
              kTermStep = 26, kX = 462, kY = 508, kZ = 526, kTotal = 544, kGrade = 592;
// Row b stands at 70 + 22 * (b - 1). A twelfth row would start at 312, which still clears the
// legend at 340.
constexpr int kRowY = 70, kRowH = 22;

// Takes a double so that the whole terms A to G and the fractional X and total share one rule for
// colour.
int termColour(double v) { return v > 0 ? gfx::Green : v < 0 ? gfx::Red : gfx::DarkGray; }

// std::to_string writes the minus itself, so only a positive value needs its sign added: 3 gives
// "+3", 0 gives "0", -2 gives "-2".
std::string signed0(int v) { return v > 0 ? cat("+", std::to_string(v)) : std::to_string(v); }

void drawHeadings() {
  text(kName, 50, gfx::Blue, "Тело"_cp866);
  text(kSign, 50, gfx::Blue, "Знак"_cp866);
  text(kDeg, 50, gfx::Blue, "Градус"_cp866);
  text(kHouse, 50, gfx::Blue, "Дом"_cp866);
  static constexpr std::string_view kTermNames[7] = {"A", "B", "C", "D", "E", "F", "G"};
  // A signed value such as "+3" is 16 pixels wide, so shifting the 8-pixel letter by 4 centres it
  // above the value.
  for (int i = 0; i < 7; ++i) text(kTerms + kTermStep * i + 4, 50, gfx::Blue, kTermNames[i]);
  text(kX + 8, 50, gfx::Blue, "X");
  text(kY, 50, gfx::Blue, "Y");
  text(kZ, 50, gfx::Blue, "Z");
  text(kTotal, 50, gfx::Blue, "Сумма"_cp866);
  text(kGrade, 50, gfx::Blue, "Сила"_cp866);
  gfx::setColor(gfx::DarkGray);
  gfx::line(kName, 62, 624, 62);
}

void drawRow(int b, double longitude, int16_t house, double grade, const StrengthParts& p,
             bool retrograde) {
  const int y = kRowY + kRowH * (b - 1);
  text(kName, y, gfx::Black, names::bodyNames(Body(b)).tableName.cp866);
  text(kSign, y, gfx::Black, words::signName(words::signOf(longitude)));
  text(kDeg, y, gfx::Black, words::degreeInSign(longitude));
  text(kHouse, y, gfx::Blue, words::romanHouse(house));
  if (retrograde) text(kRetro, y, gfx::Red, "R");
  // The order must follow kTermNames in drawHeadings, since the column is found by position alone.
  const int16_t terms[7] = {p.A, p.B, p.C, p.D, p.E, p.F, p.G};
  for (int i = 0; i < 7; ++i)
    text(kTerms + kTermStep * i, y, termColour(terms[i]), signed0(terms[i]));
  // X gets two decimals because it is half a sum of aspects; Y and Z hold whole points and get
  // none.
  text(kX, y, termColour(p.X), words::fixed(p.X, 2));
  text(kY, y, termColour(p.Y), words::fixed(p.Y, 0));
  text(kZ, y, termColour(p.Z), words::fixed(p.Z, 0));
  text(kTotal, y, termColour(p.total), words::fixed(p.total, 1));
  // By the legend's formula a grade of 3 or more comes from a positive sum, for example 3 + 1.5 /
  // 3 = 3.5, so red marks the bodies whose merits outweigh their faults.
  text(kGrade, y, grade >= 3 ? gfx::Red : gfx::Black, words::fixed(grade, 2));
}

void drawLegend() {
  static constexpr std::string_view kLines[] = {
      "A - управитель знака Солнца, B - Солнце в знаке экзальтации тела,"_cp866,
      "C - управитель знака Асцендента, D - управитель знака MC,"_cp866,
      "E - обитель (+) или изгнание (-), F - экзальтация (+) или падение (-),"_cp866,
      "G - дом силы (+) или слабости (-), X - аспекты (половина суммы, до 3),"_cp866,
      "Y - отмеченный градус (3), Z - на Асценденте (2) или на MC (1)."_cp866,
      "Сила: сумма<0: 1.0; =0: 2.0; до 3: 3+сумма/3; выше: 4+0.19*сумма, до 5.9"_cp866,
  };
  int y = 340;
  for (std::string_view l : kLines) {
    text(kName, y, gfx::DarkGray, l);
    y += 13;
  }
}

}  // namespace

int16_t screens::bodiesScreen(const ChartRecord& chart, double T,
                              const std::array<int16_t, 13>& houses, const Positions& pos) {
  drawScreenFrame("ПЛАНЕТЫ: ПОЛОЖЕНИЕ И СИЛА"_cp866);
  drawHeadings();
  // The grade comes ready in pos, while its parts are worked out again from the chart and T;
  // houses, pos, chart and T must therefore belong to the same moment, or the terms will not
  // explain the grade. Bodies count from 1, and a houseValue of -1 is what puts the "R" in the
  // row.
  for (int b = 1; b <= kBodies; ++b)
    drawRow(b, pos.longitude[b], houses[b], pos.grade[b], BodyStrengthParts(chart, b, T),
            chart.houseValue[b] == -1);
  drawLegend();
  return waitForLeave();
}

// The sidereal time and the place are not used; the houses and positions come from the caller, the
// chart from the run records.
void screen4(double& T, double&, Coordinates, const std::array<int16_t, 13>& houses,
             const Positions& pos) {
  runRecords().commandExitKey = screens::bodiesScreen(runRecords().chart, T, houses, pos);
}

}  // namespace zodrin
