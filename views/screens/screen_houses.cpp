// screenH: the houses with their cusps, rulers and bodies.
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

// The widths fit the longest texts: "Юпитер/Нептун" has 13 characters and ends at 304, before the
// next column at 316, and "в VIII/VIII" ends at 404, before the bodies at 416.
constexpr int kHouseX = 20, kCuspX = 60, kRulerX = 200, kWhereX = 316, kBodiesX = 416;
constexpr int kRowY = 70, kRowH = 26;

std::string rulerNames(const views::Rulers& r) {
  std::string s(words::bodyName(r.ruler));
  // A coRuler of 0 means that the sign has a single ruler; body numbers start at 1, so 0 is free
  // for this.
  if (r.coRuler) s = cat(s, "/", words::bodyName(r.coRuler));
  return s;
}

// Keeps the order of rulerNames, so that the house before the slash belongs to the ruler named
// before the slash.
std::string rulerHouses(const ChartRecord& c, const views::Rulers& r) {
  std::string s = cat("в "_cp866, words::romanHouse(c.HousePosition[r.ruler]));
  if (r.coRuler) s = cat(s, "/", words::romanHouse(c.HousePosition[r.coRuler]));
  return s;
}

std::string bodyList(const std::vector<int>& bodies) {
  std::string s;
  for (int b : bodies)
    s = s.empty() ? std::string(words::bodyShortName(b)) : cat(s, " ", words::bodyShortName(b));
  // An empty house shows a dash, so its row does not look unfinished.
  return s.empty() ? std::string("-") : s;
}

}  // namespace

int16_t screens::housesScreen(const ChartRecord& c, char sex) {
  drawScreenFrame("ДОМА ГОРОСКОПА"_cp866);
  text(kHouseX, 50, gfx::Blue, "Дом"_cp866);
  text(kCuspX, 50, gfx::Blue, "Куспид"_cp866);
  text(kRulerX, 50, gfx::Blue, "Управитель"_cp866);
  text(kWhereX, 50, gfx::Blue, "Стоит"_cp866);
  text(kBodiesX, 50, gfx::Blue, "Тела в доме"_cp866);
  gfx::setColor(gfx::DarkGray);
  gfx::line(kHouseX, 62, 620, 62);
  for (int h = 1; h <= 12; ++h) {
    const int y = kRowY + kRowH * (h - 1);
    const int sign = words::signOf(c.Cusp[h]);
    const views::Rulers r = views::rulersOf(sign);
    // The angular houses, whose cusps are the Ascendant, the IC, the Descendant and the MC, are
    // picked out in red.
    const bool angle = h == 1 || h == 4 || h == 7 || h == 10;
    text(kHouseX, y, angle ? gfx::Red : gfx::Blue, words::romanHouse(h));
    text(kCuspX, y, gfx::Black, cat(words::signName(sign), " ", words::degreeInSign(c.Cusp[h])));
    text(kRulerX, y, gfx::Black, rulerNames(r));
    text(kWhereX, y, gfx::Black, rulerHouses(c, r));
    // A crowded house takes a second line.
    int line = y;
    // 25 characters from x = 416 end at 616, within the rule that ends at 620. Two lines end at y
    // + 18, inside the 26-pixel row, so that is the room a house has.
    for (const std::string& part : words::wrap(bodyList(views::bodiesInHouse(c, h)), 25)) {
      text(kBodiesX, line, gfx::Red, part);
      line += 10;
    }
  }
  text(kHouseX, 390, gfx::DarkGray,
       "Куспиды по Плацидусу. Управители: Скорпион - Марс/Плутон, Водолей -"_cp866);
  // The sex changes only this note; no row of the table depends on it.
  text(kHouseX, 403, gfx::DarkGray,
       cat("Сатурн/Уран, Рыбы - Юпитер/Нептун. Пол: "_cp866,
           words::isFemale(sex) ? "женский."_cp866 : "мужской."_cp866));
  return waitForLeave();
}

// Draws the chart handed in by the caller, not the one in the run records; only the exit key is
// stored there.
void screenH(char& sex, const ChartRecord& c, double, double, Coordinates) {
  runRecords().commandExitKey = screens::housesScreen(c, sex);
}

}  // namespace zodrin
