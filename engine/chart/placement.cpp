#include "engine/chart/placement.h"

#include <cmath>

#include "engine/ephemeris/degrees_per_radian.h"
#include "engine/ephemeris/ephemeris.h"

namespace zodrin {
namespace {

constexpr double kNoAspects = 0.0001;

bool isNode(int b) { return b == NorthNodeBody || b == SouthNodeBody; }

using Aspect = AspectWindow;
double weight(const Aspect& a, double d) { return AspectWeight(a, d, kPlacementDegPerRad); }

// The windows: kHarmonious, kHarmoniousConjunction, kTense and kSouthNodeConjunction
// (engine/chart/aspect_orbs.h).
constexpr WindowCells kHarmoniousCells = windowCells(kHarmonious);
constexpr WindowCells kTenseCells = windowCells(kTense);

}  // namespace

double Separation(double x, double y) {
  // Either side is as likely: a selection (see engine/ephemeris/ephemeris.h).
  const double d = Norm360(x - y);
  return branchlessSelect(d > 180, std::fabs(d - 360), d);
}

namespace {

// Whether Norm360(z) lies below and above 180. Norm360 of a z within (-360, 360) is z or
// z + 360 to a few units of the last place (below 1e-12); a z more than 1e-6 away from
// -180, 0 and 180 therefore gives the same answers from z itself, without the division. Any
// other z (the borders, a tiny or large or non-finite z) is reduced.
struct HalfTurnSide {
  bool below, above;
};

HalfTurnSide sideOf180(double z) {
  const double a = std::fabs(z);
  if ((a > 1e-6 || z == 0) && a < 359 && std::fabs(a - 180) > 1e-6) {
    const double turn = z < 0 ? -180.0 : 180.0;  // z < turn: Norm360(z) < 180
    return {z<turn, z> turn};
  }
  const double r = Norm360(z);
  return {r<180, r> 180};
}

}  // namespace

int16_t HouseOf(double x, const BodyTable& cusp) {
  // The house test needs only the side of 180 on which the body stands past each cusp
  // (cusp 13 is cusp 1 again).
  std::array<HalfTurnSide, 14> side{};
  for (int n = 1; n <= 12; ++n) side[n] = sideOf180(x - cusp[n]);
  side[13] = side[1];
  int16_t house = 0;
  for (int n = 1; n <= 12; ++n)
    house = (int{side[n].below} & int{side[n + 1].above}) ? static_cast<int16_t>(n) : house;
  if (house != 0) return house;
  // behind[n]: how far the body stands past cusp n.
  std::array<double, 13> behind{};
  for (int n = 1; n <= 12; ++n) behind[n] = Norm360(x - cusp[n]);
  // Disordered cusps: the house whose cusp lies nearest behind the body (house 1 when
  // nothing compares, as with a longitude that is not a number).
  house = 1;
  double nearest = 1e9;
  for (int n = 1; n <= 12; ++n) {
    if (behind[n] < nearest) {
      nearest = behind[n];
      house = static_cast<int16_t>(n);
    }
  }
  return house;
}

int16_t HouseOf(const ChartRecord& chart, int b) {
  return HouseOf(chart.BodyLongitude[b], chart.Cusp);
}

SeparationRow SeparationsFrom(const BodyTable& longitude, int a) {
  SeparationRow d{};
  for (int i = 1; i <= 12; ++i) d[i] = Separation(longitude[a], longitude[i]);
  return d;
}

double HarmonySumFrom(const SeparationRow& d, int a) {
  if (isNode(a)) return kNoAspects;
  double sum = 0;
  for (int i = 1; i <= 12; ++i) {
    if (isNode(i)) continue;
    sum += CellWeight(kHarmonious, kHarmoniousCells, d[i], kPlacementDegPerRad);
    if (i == Venus || i == Jupiter) sum += weight(kHarmoniousConjunction, d[i]);
  }
  return sum == 0 ? kNoAspects : sum;
}

double TensionSumFrom(const SeparationRow& d, int a) {
  if (isNode(a)) return kNoAspects;
  double sum = 0;
  for (int i = 1; i <= 12; ++i) {
    if (i == NorthNodeBody) continue;
    sum += (i == SouthNodeBody) ? weight(kSouthNodeConjunction, d[i])
                                : CellWeight(kTense, kTenseCells, d[i], kPlacementDegPerRad);
  }
  return sum == 0 ? kNoAspects : sum;
}

double HarmonySum(const BodyTable& longitude, int a) {
  return HarmonySumFrom(SeparationsFrom(longitude, a), a);
}

double TensionSum(const BodyTable& longitude, int a) {
  return TensionSumFrom(SeparationsFrom(longitude, a), a);
}

double HarmonyRatio(const ChartRecord& chart, int k) {
  return chart.HarmonySum[k] / chart.TensionSum[k];
}

void Tally(const ChartRecord& chart, int k, double& good, double& bad) {
  const double r = HarmonyRatio(chart, k);
  if (r > 3) good += 1;
  if (r < 0.3) bad += 1;
  if (r >= 0.3 && r <= 3) {
    good += 1;
    bad += 1;
  }
}

void TallyWeighted(const ChartRecord& chart, int16_t mark, int k, double grade, double& good,
                   double& bad) {
  const double r = HarmonyRatio(chart, k);
  if (r > 3) good += 1;
  if (r < 0.3) bad += 1;
  if (r < 0.3 || r > 3) return;
  const bool strongAndDirect = grade >= 3 && mark >= 0;
  switch (k) {
    case Sun:
    case NorthNodeBody:
    case Mercury:
    case Venus:
    case Jupiter:
      if (strongAndDirect) good += 1;
      break;
    case Moon:
    case Mars:
    case Neptune:
      if (strongAndDirect) good += 1;
      bad += 1;
      break;
    default:  // South node, Saturn, Uranus, Pluto
      bad += 1;
      break;
  }
}

}  // namespace zodrin
