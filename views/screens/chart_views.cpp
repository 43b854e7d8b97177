#include "views/screens/chart_views.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/chart/aspect_orbs.h"
#include "engine/chart/placement.h"
#include "engine/vocabulary/names.h"
#include "views/texts/words.h"

namespace zodrin::views {

namespace {

// The kinds by AspectKind, each with its exact angle (which names it in the vocabulary) and
// its colour: harmonious blue, tense red, conjunction black, quincunx magenta. The aspects
// beside the conjunction are the strength grades' kStrengthAspects
// (engine/chart/aspect_orbs.h), row by row.
struct Kind {
  AspectKind kind;
  int exact;
  int colour;
};
constexpr Kind kConjunction = {AspectKind::Conjunction, 0, 0};
constexpr Kind kKinds[] = {
    {AspectKind::SemiSextile, 30, 1}, {AspectKind::SemiSquare, 45, 4},
    {AspectKind::Sextile, 60, 1},     {AspectKind::Square, 90, 4},
    {AspectKind::Trine, 120, 1},      {AspectKind::Sesquiquadrate, 135, 4},
    {AspectKind::Quincunx, 150, 5},   {AspectKind::Opposition, 180, 4},
};
constexpr bool kindsMatchTheWindows() {
  if (std::size(kKinds) != std::size(kStrengthAspects)) return false;
  for (std::size_t k = 0; k < std::size(kKinds); ++k)
    if (kKinds[k].exact != kStrengthAspects[k].E) return false;
  return true;
}
static_assert(kindsMatchTheWindows(), "one kind for each window of kStrengthAspects");

bool isNode(int b) { return b == NorthNodeBody || b == SouthNodeBody; }
bool isLuminary(int b) { return b == Sun || b == Moon; }

}  // namespace

Aspect aspectBetween(const std::array<double, 13>& longitude, int a, int b) {
  if (a == b || (isNode(a) && isNode(b))) return {};
  const double d = Separation(longitude[a], longitude[b]);
  // A pair with a node is named by the node window either way round (a node's own grade
  // would take its partner's window: see aspect_orbs.h).
  const AspectWindow& conjunction = isNode(a) || isNode(b)           ? kStrengthConjunctionNode
                                    : isLuminary(a) || isLuminary(b) ? kStrengthConjunctionLuminary
                                                                     : kStrengthConjunctionPlanet;
  if (d > conjunction.lo && d < conjunction.hi) return {AspectKind::Conjunction, d};
  if (isNode(a) || isNode(b)) return {};
  for (std::size_t k = 0; k < std::size(kStrengthAspects); ++k) {
    const AspectWindow& w = kStrengthAspects[k];
    if (d > w.lo && d < w.hi) return {kKinds[k].kind, std::fabs(d - w.E)};
  }
  return {};
}

namespace {
// The kind's row; nullptr for None.
const Kind* kindRow(AspectKind k) {
  if (k == kConjunction.kind) return &kConjunction;
  for (const Kind& row : kKinds)
    if (row.kind == k) return &row;
  return nullptr;
}
}  // namespace

std::string_view aspectAbbreviation(AspectKind k) {
  const Kind* row = kindRow(k);
  return row ? names::aspectNames(row->exact).abbreviation.cp866 : std::string_view();
}
std::string_view aspectName(AspectKind k) {
  const Kind* row = kindRow(k);
  return row ? names::aspectNames(row->exact).name.cp866 : std::string_view();
}
int aspectColour(AspectKind k) {
  const Kind* row = kindRow(k);
  return row ? row->colour : 0;
}

Rulers rulersOf(int sign) {
  static constexpr Rulers kRulers[12] = {
      {Mars, 0},  {Venus, 0},    {Mercury, 0}, {Moon, 0},   {Sun, 0},         {Mercury, 0},
      {Venus, 0}, {Mars, Pluto}, {Jupiter, 0}, {Saturn, 0}, {Saturn, Uranus}, {Jupiter, Neptune}};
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
    const int h = c.HousePosition[b];
    (h >= 7 ? r.aboveHorizon : r.belowHorizon) += 1;
    (h >= 4 && h <= 9 ? r.western : r.eastern) += 1;
  }
  return r;
}

}  // namespace zodrin::views
