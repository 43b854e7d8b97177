#include "rectify/analysis/chart.h"

#include "rectify/analysis/criteria.h"
#include "rectify/analysis/house_value.h"
#include "rectify/analysis/placement.h"
#include "rectify/analysis/strength.h"
#include "rectify/ephemeris/ephemeris.h"
#include "rectify/houses/houses.h"

namespace zodrin {

void computeChart(const PersonRecord& p, ChartRecord& chart) {
  // 1-2. The time argument and the local sidereal time of the birth moment.
  chart.T = DayT(p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute, p.birthSecond);
  chart.RAMC = SiderealTime(p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute,
                            p.birthSecond, p.longitudeDeg, p.longitudeMin);
  const double T = chart.T;

  // 3. Longitudes in body index order.
  chart.BodyLongitude[0] = 0;
  for (int b = 1; b <= kBodies; ++b) chart.BodyLongitude[b] = BodyLongitudeAt(b, T);

  // 4. Cusps 1..12.
  AllCusps(chart.RAMC, p.latitudeDeg, p.latitudeMin, chart.Cusp);

  // 5. Strength grades, in the order the grades have always been taken.
  for (int b : kStrengthOrder) chart.BodyStrength[b] = BodyStrength(chart, b, T);

  // 6. Houses.
  for (int b = 1; b <= kBodies; ++b) chart.HousePosition[b] = HouseOf(chart, b);

  // 7. House values (the longitude at T is the one just stored).
  for (int n = 1; n <= kBodies; ++n) chart.houseValue[n] = houseValueWith(n, T, chart.BodyLongitude[n]);

  // 8. All harmony sums, then all tension sums.
  for (int k = 1; k <= kBodies; ++k) chart.HarmonySum[k] = HarmonySum(chart.BodyLongitude, k);
  for (int k = 1; k <= kBodies; ++k) chart.TensionSum[k] = TensionSum(chart.BodyLongitude, k);

  // 9. The rectification criteria.
  chart.CriterionScore = {};
  chart.CriterionVerdict = {};
  evaluateCriteria(chart, p.sex);
}

}  // namespace zodrin
