// screen1: the rectification summary.
#include <cstdio>

#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "engine/chart/criteria.h"
#include "views/screens/screen_frame.h"
#include "views/screens/screens.h"
#include "views/texts/words.h"
#include "views/wheel.h"

namespace zodrin {

namespace {

using namespace screens;
using words::cat;

// Eight rows from y = 86 at a pitch of 38 put the last one at 86 + 38 * 7 = 352 and its verdict
// box down to 378, clear of the tally line at 402.
constexpr int kRowY = 86, kRowH = 38, kBarX = 300, kBarW = 150;

// Only the bar's length is clamped to 0..kScoreMax; the number beside it shows the score as given.
// Adding 0.5 rounds the width to the nearest pixel, so half of kScoreMax fills 75 of the 150
// pixels.
void drawScoreBar(int y, double score) {
  const double clamped = score < 0 ? 0 : score > kScoreMax ? kScoreMax : score;
  const int w = static_cast<int>(clamped / kScoreMax * kBarW + 0.5);
  gfx::setColor(gfx::DarkGray);
  gfx::rectangle(kBarX, y, kBarX + kBarW, y + 7);
  if (w > 0) {
    gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
    gfx::bar(kBarX, y, kBarX + w, y + 7);
  }
  text(kBarX + kBarW + 8, y, gfx::Black, words::fixed(score, 2));
}

// The frame lies one pixel inside the filled box, so a rim of the verdict's colour stays visible
// around it.
void drawVerdict(int y, int16_t verdict) {
  const int colour = wheel::verdictColour(verdict);
  gfx::setFillStyle(gfx::FillPattern::Solid, colour);
  gfx::bar(500, y, 620, y + 26);
  gfx::setColor(gfx::Black);
  gfx::rectangle(501, y + 1, 619, y + 25);
  textCentred(560, y + 10,
              colour == gfx::Green || colour == gfx::DarkGray ? gfx::White : gfx::Black,
              words::verdictWord(verdict));
}

void drawCriterionRow(int k, const CriterionGroup& g) {
  const int y = kRowY + kRowH * (k - 1);
  text(20, y + 10, gfx::Black, cat(std::to_string(k), ". ", words::criterionTheme(k)));
  text(240, y + 10, gfx::Blue, words::criterionHouses(k));
  // Bars are 10 pixels apart and y + 13 is the middle of the 26-pixel verdict box: one bar starts
  // at y + 8, two at y + 3 and y + 13.
  const int top = y + 13 - 5 * g.count;  // the bars centred on the row
  for (int i = 0; i < g.count; ++i) drawScoreBar(top + 10 * i, g.score[i]);
  drawVerdict(y, g.verdict);
}

}  // namespace

int16_t screens::summaryScreen(const PersonRecord& person, double T, Coordinates place,
                               const std::array<CriterionGroup, 9>& groups) {
  drawScreenFrame("РЕКТИФИКАЦИЯ: ОЦЕНКА ВРЕМЕНИ РОЖДЕНИЯ"_cp866);
  char moment[64];
  std::snprintf(moment, sizeof moment, "%02d:%02d:%02d %02d.%02d.%d", person.birthHour,
                person.birthMinute, person.birthSecond, person.birthDay, person.birthMonth,
                person.birthYear);
  text(20, 48, gfx::Red,
       cat("Рождение: "_cp866, moment, "  T=", words::fixed(T, 8), "  ", words::latitudeText(place),
           " ", words::longitudeText(place)));
  text(20, 66, gfx::Blue, "Критерий"_cp866);
  text(240, 66, gfx::Blue, "Дома"_cp866);
  text(kBarX, 66, gfx::Blue, "Оценки"_cp866);
  text(500, 66, gfx::Blue, "Итог"_cp866);
  int tally[3] = {0, 0, 0};  // favourable, mixed, unfavourable
  for (int k = 1; k <= 8; ++k) {
    // The groups are indexed by verdict slot, not by row number, so k has to go through kCriteria
    // before the lookup.
    const CriterionGroup& g = groups[kCriteria[k].verdictSlot];
    drawCriterionRow(k, g);
    // Any verdict that is neither favourable nor unfavourable counts as mixed, so the three
    // tallies add up to 8.
    ++tally[g.verdict == kVerdictFavourable ? 0 : g.verdict == kVerdictUnfavourable ? 2 : 1];
  }
  text(20, 402, gfx::Red,
       cat("Благоприятно: "_cp866, std::to_string(tally[0]), "   смешанно: "_cp866,
           std::to_string(tally[1]), "   неблагоприятно: "_cp866, std::to_string(tally[2]),
           "   (из 8)"_cp866));
  return waitForLeave();
}

void screen1(double& T, double&, Coordinates place, const std::array<int16_t, 13>&,
             const Positions&, const std::array<CriterionGroup, 9>& groups) {
  runRecords().commandExitKey = screens::summaryScreen(runRecords().person, T, place, groups);
}

}  // namespace zodrin
