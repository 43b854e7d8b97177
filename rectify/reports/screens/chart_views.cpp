/*
 * Turns a computed chart into the values that screens show: the aspect between two bodies with its
 * orb, an aspect's texts and colour, the rulers of a sign, the bodies in a house and the balance.
 * The AspectKind that aspectBetween returns is the key for the three look-up functions. Everything
 * is worked out from the arguments and constant tables, so calls may come in any order.
 */
#include "rectify/reports/screens/chart_views.h"

#include <cmath>

#include "platform/cp866.h"
#include "rectify/analysis/placement.h"
#include "rectify/reports/texts/words.h"

namespace zodrin::views {

namespace {

// Separations in degrees; both bounds are exclusive, so exactly 93.5 is no square.
struct Window {
  AspectKind kind;
  double exact, lo, hi;
};
// The aspects beside the conjunction, with their open windows.
constexpr Window kWindows[] = {
    {AspectKind::SemiSextile, 30, 29, 31}, {AspectKind::SemiSquare, 45, 44, 46},
    {AspectKind::Sextile, 60, 56.5, 63.5}, {AspectKind::Square, 90, 86.5, 93.5},
    {AspectKind::Trine, 120, 116, 124},    {AspectKind::Sesquiquadrate, 135, 134, 136},
    {AspectKind::Quincunx, 150, 149, 151}, {AspectKind::Opposition, 180, 175.5, 184.5},
};

bool isNode(int b) { return b == NorthNodeBody || b == SouthNodeBody; }
bool isLuminary(int b) { return b == Sun || b == Moon; }

}  // namespace

Aspect aspectBetween(const std::array<double, 13>& longitude, int a, int b) {
  if (a == b || (isNode(a) && isNode(b))) return {};
  const double d = Separation(longitude[a], longitude[b]);
  // A node narrows the limit to 4 and takes precedence over a luminary's 6. At 5.5 degrees Sun and
  // Mars are conjunct, Venus and Mars are not.
  const double conjunction = isNode(a) || isNode(b) ? 4 : isLuminary(a) || isLuminary(b) ? 6 : 5;
  if (d > 0 && d < conjunction) return {AspectKind::Conjunction, d};
  if (isNode(a) || isNode(b)) return {};
  // The windows do not overlap, so the first match is the only one: 87.2 gives Square with orb
  // 2.8.
  for (const Window& w : kWindows)
    if (d > w.lo && d < w.hi) return {w.kind, std::fabs(d - w.exact)};
  return {};
}

namespace {
struct AspectLook {
  std::string_view abbreviation, name;
  int colour;
};
// By AspectKind: harmonious blue, tense red, conjunction black, quincunx magenta.
constexpr AspectLook kLooks[] = {
    {"", "", 0},
    {"Сд"_cp866, "соединение"_cp866, 0},
    {"пС"_cp866, "полусекстиль"_cp866, 1},
    {"пК"_cp866, "полуквадрат"_cp866, 4},
    {"Сс"_cp866, "секстиль"_cp866, 1},
    {"Кв"_cp866, "квадрат"_cp866, 4},
    {"Тр"_cp866, "трин"_cp866, 1},
    {"сК"_cp866, "полутораквадрат"_cp866, 4},
    {"Кн"_cp866, "квинконс"_cp866, 5},
    {"Оп"_cp866, "оппозиция"_cp866, 4},
};
// The enum value is the row index, unchecked, so a new kind needs its row at the same position.
const AspectLook& look(AspectKind k) { return kLooks[static_cast<int>(k)]; }
}  // namespace

std::string_view aspectAbbreviation(AspectKind k) { return look(k).abbreviation; }
std::string_view aspectName(AspectKind k) { return look(k).name; }
int aspectColour(AspectKind k) { return look(k).colour; }

Rulers rulersOf(int sign) {
  static constexpr Rulers kRulers[12] = {
      {Mars, 0},  {Venus, 0},    {Mercury, 0}, {Moon, 0},   {Sun, 0},         {Mercury, 0},
      {Venus, 0}, {Mars, Pluto}, {Jupiter, 0}, {Saturn, 0}, {Saturn, Uranus}, {Jupiter, Neptune}};
  // Signs count from 0, so 7 gives Mars and Pluto; an index outside 0 to 11 gives a default
  // Rulers.
  return sign >= 0 && sign < 12 ? kRulers[sign] : Rulers{};
}

std::vector<int> bodiesInHouse(const ChartRecord& c, int h) {
  std::vector<int> out;
  for (int b = 1; b <= kBodies; ++b)
    if (c.HousePosition[b] == h) out.push_back(b);
  return out;
}

Balance balanceOf(const ChartRecord& c) {
  Balance r;
  for (int b : kBalanceBodies) {
    const int sign = words::signOf(c.BodyLongitude[b]);
    r.element[elementOfSign(sign)].push_back(b);
    r.elementGrade[elementOfSign(sign)] += c.BodyStrength[b];
    r.mode[modeOfSign(sign)].push_back(b);
    r.modeGrade[modeOfSign(sign)] += c.BodyStrength[b];
    // House 8 counts as above and western, house 2 as below and eastern.
    const int h = c.HousePosition[b];
    (h >= 7 ? r.aboveHorizon : r.belowHorizon) += 1;
    (h >= 4 && h <= 9 ? r.western : r.eastern) += 1;
  }
  return r;
}

}  // namespace zodrin::views
