// screenCentre: a compact summary over the centre of the wheel. The chart screen puts back
// what the panel covers, so it is not rebuilt afterwards.
#include <cstdio>

#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "engine/chart/criteria.h"
#include "views/screens/screen_frame.h"
#include "views/screens/screens.h"
#include "views/wheel.h"
#include "views/texts/words.h"
#include "platform/mouse/mouse.h"

namespace zodrin {

namespace {

using namespace screens;
using words::cat;

// The panel is centred on (320, 240). Its text starts at x = 198, so a line can hold 31 characters
// before the inner frame at 452.
constexpr int kX1 = 186, kY1 = 126, kX2 = 454, kY2 = 354;

// The label must arrive already padded to six characters, or the signs will not line up below one
// another.
std::string position(std::string_view label, double longitude) {
  return cat(label, words::signName(words::signOf(longitude)), " ", words::degreeInSign(longitude));
}

// A body's line: the first four letters of its name in a column of six (CP866: a byte a
// letter), as the angles' labels stand.
std::string bodyPosition(Body b, double longitude) {
  std::string label(words::bodyName(b).substr(0, 4));
  // Pads with spaces whatever is left of the name: four letters get two spaces, a shorter name
  // gets more.
  label.resize(6, ' ');
  return position(label, longitude);
}

// Body numbers start at 1, so the search does too. On a tie the lower number stays: strengths 4.2,
// 5.1, 5.1 give body 2.
int strongestBody(const ChartRecord& c) {
  int best = 1;
  for (int b = 2; b <= kBodies; ++b)
    if (c.BodyStrength[b] > c.BodyStrength[best]) best = b;
  return best;
}

// Spaces at the end would count towards the width and push the centred name to the left. A name of
// spaces alone becomes empty.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

int16_t screens::centrePanel(const PersonRecord& person, const ChartRecord& chart, double T,
                             double siderealTime, Coordinates place) {
  // This panel does not go through drawScreenFrame, so it has to hide the cursor itself before
  // drawing; waitForLeave shows it again.
  mouse::mouseHide();
  drawPanel(kX1, kY1, kX2, kY2);
  gfx::setColor(gfx::Blue);
  gfx::rectangle(kX1 + 2, kY1 + 2, kX2 - 2, kY2 - 2);
  const int cx = (kX1 + kX2) / 2;
  textCentred(cx, kY1 + 8, gfx::Blue, "ЦЕНТР КАРТЫ"_cp866);
  textCentred(cx, kY1 + 22, gfx::Red, trimmed(person.name));
  char moment[64];
  std::snprintf(moment, sizeof moment, "%02d.%02d.%d %02d:%02d:%02d", person.birthDay,
                person.birthMonth, person.birthYear, person.birthHour, person.birthMinute,
                person.birthSecond);
  textCentred(cx, kY1 + 36, gfx::Black, moment);
  int tally[3] = {0, 0, 0};
  for (int k = 1; k <= 8; ++k) {
    const int16_t v = chart.CriterionVerdict[k];
    // Slot 0 counts favourable, 2 unfavourable, and 1 takes every other value, so the three always
    // add up to 8: three favourable and two unfavourable leave three mixed.
    ++tally[v == kVerdictFavourable ? 0 : v == kVerdictUnfavourable ? 2 : 1];
  }
  const int best = strongestBody(chart);
  const std::string lines[] = {
      position("Асц   "_cp866, chart.Cusp[1]),
      position("MC    "_cp866, chart.Cusp[10]),
      bodyPosition(Sun, chart.BodyLongitude[Sun]),
      bodyPosition(Moon, chart.BodyLongitude[Moon]),
      cat("T = ", words::fixed(T, 10)),
      cat("Зв.вр. "_cp866, words::angleAsTime(siderealTime)),
      cat(words::latitudeText(place), " ", words::longitudeText(place)),
      cat("Сильнее всех: "_cp866, words::bodyName(best), " ",
          words::fixed(chart.BodyStrength[best], 2)),
      cat("Благ. "_cp866, std::to_string(tally[0]), "  смеш. "_cp866, std::to_string(tally[1]),
          "  небл. "_cp866, std::to_string(tally[2])),
  };
  // The nine lines run from y = 182 to 310. One more would still fit at 326; the hint below stands
  // at 338.
  int y = kY1 + 56;
  for (const std::string& l : lines) {
    text(kX1 + 12, y, gfx::Black, l);
    y += 16;
  }
  textCentred(cx, kY2 - 16, gfx::DarkGray, "Esc - назад к карте"_cp866);
  // waitForLeave answers to a click inside wheel::kEscButton, so the button has to be visible here
  // as on the full screens.
  wheel::drawEscButton();
  return waitForLeave();
}

void screenCentre(double T, double siderealTime, Coordinates place) {
  runRecords().commandExitKey =
      screens::centrePanel(runRecords().person, runRecords().chart, T, siderealTime, place);
}

}  // namespace zodrin
