#include "engine/chart/strength.h"

#include <algorithm>
#include <cmath>

#include "engine/chart/aspect_orbs.h"
#include "engine/chart/degree_mark.h"
#include "engine/chart/dignity.h"
#include "engine/chart/house_value.h"
#include "engine/ephemeris/ephemeris.h"

namespace zodrin {
namespace {

using Aspect = AspectWindow;

// The windows are kStrengthConjunction* and kStrengthAspects (engine/chart/aspect_orbs.h).
constexpr WindowCells kStrengthAspectCells = windowCells(kStrengthAspects);

double weight(const Aspect& a, double d) { return AspectWeight(a, d, degreesPerRadian); }

bool isLuminary(int b) { return b == Sun || b == Moon; }
bool isNode(int b) { return b == NorthNodeBody || b == SouthNodeBody; }

// Term value of the last rule whose signs hold x; closed ranges include both ends.
int16_t signTerm(const SignRules& rules, double x, bool closed) {
  // Every rule is tested (unused ones hold 0 and never match) and a match selected rather
  // than branched to: where the longitude falls is as good as random.
  int16_t value = 0;
  for (const SignRule& r : rules) {
    const double lo = 30.0 * r.first, hi = 30.0 * (r.last + 1);
    const bool inside = (r.value != 0) & (lo <= x) & (closed ? x <= hi : x < hi);
    value = inside ? r.value : value;
  }
  return value;
}

int16_t houseTerm(const DignityRow& row, int house) {
  for (int8_t h : row.plusOne)
    if (h == house) return 1;
  for (int8_t h : row.minusOne)
    if (h == house) return -1;
  return 0;
}

bool nearAngle(double x, double angle) {
  const double d = Norm360(x - angle);
  return d < 3 || d > 357;
}

}  // namespace

double AspectSum(const BodyTable& longitude, int p) {
  return AspectSumFrom(SeparationsFrom(longitude, p), p);
}

double AspectSumFrom(const SeparationRow& row, int p) {
  double sum = 0;
  for (int i = 1; i <= 12; ++i) {
    const double d = row[i];
    if (isNode(p)) {
      if (isLuminary(i))
        sum += weight(kStrengthConjunctionLuminary, d);
      else if (!isNode(i))
        sum += weight(kStrengthConjunctionPlanet, d);
      continue;
    }
    if (isNode(i)) {
      sum += weight(kStrengthConjunctionNode, d);
      continue;
    }
    sum += weight(isLuminary(i) ? kStrengthConjunctionLuminary : kStrengthConjunctionPlanet, d);
    sum += CellWeight(kStrengthAspects, kStrengthAspectCells, d, degreesPerRadian);
  }
  return sum;
}

double StrengthGrade(double total) {
  double grade;
  if (total < 0)
    grade = 1.0;
  else if (total == 0)
    grade = 2.0;
  else if (total <= 3)
    grade = 3 + total / 3;
  else
    grade = 4 + 1.9 * total / 10;
  return std::min(grade, 5.9);
}

StrengthParts BodyStrengthParts(const ChartRecord& chart, int b, double T) {
  return BodyStrengthParts(chart, b, T, AspectSum(chart.BodyLongitude, b));
}

StrengthParts BodyStrengthParts(const ChartRecord& chart, int b, double T, double aspectSum) {
  StrengthParts s;
  const double x = chart.BodyLongitude[b];
  const double sun = chart.BodyLongitude[Sun];
  const double ascendant = chart.Cusp[1], midheaven = chart.Cusp[10];

  // 1. The house, found afresh: the chart's stored house positions come later.
  s.house = HouseOf(x, chart.Cusp);

  // 2. Dignity terms.
  const DignityRow& row = kDignityTable[b];
  s.A = signTerm(row.A, sun, false);
  s.B = signTerm(row.B, sun, !row.bHalfOpen);
  s.C = signTerm(row.C, ascendant, false);
  s.D = signTerm(row.D, midheaven, false);
  s.E = signTerm(row.E, x, false);
  s.F = signTerm(row.F, x, true);
  s.G = houseTerm(row, s.house);
  s.dignityScore = static_cast<int16_t>(s.A + s.B + s.C + s.D + s.E + s.F + s.G);

  // 3. Aspect term: a node gains from every conjunction; any other body is judged by
  // how strongly it is aspected, and an unaspected one loses.
  s.aspectSum = aspectSum;
  if (isNode(b))
    s.X = s.aspectSum + 1;
  else if (s.aspectSum > 0)
    s.X = std::min(s.aspectSum / 2, 3.0);
  else
    s.X = -3;

  // 4. Marked degree. The marked-degree test takes the body's longitude at T; for the
  // chart's own T that is the stored longitude, so it is not computed twice.
  if (!MarkedWindows(b).empty()) {
    const double atT = (T == chart.T) ? x : BodyLongitudeAt(b, T);
    s.Y = OnMarkedDegree(b, atT, T) ? 3 : 0;
  }

  // 5. Angles: the Midheaven test overwrites the Ascendant test.
  if (nearAngle(x, ascendant)) s.Z = 2;
  if (nearAngle(x, midheaven)) s.Z = 1;

  // 6. and 7.
  s.total = ((s.dignityScore + s.X) + s.Y) + s.Z;
  s.grade = StrengthGrade(s.total);
  return s;
}

double BodyStrength(const ChartRecord& chart, int b, double T) {
  return BodyStrengthParts(chart, b, T).grade;
}

}  // namespace zodrin
