#include "engine/chart/chart.h"

#include "engine/chart/criteria.h"
#include "engine/chart/house_value.h"
#include "engine/chart/placement.h"
#include "engine/chart/strength.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/houses/houses.h"

namespace zodrin {

void computeChart(const BirthData& p, ChartRecord& chart) {
  // 1-2. The time argument and the local sidereal time of the birth moment.
  chart.T = DayT(p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute, p.birthSecond);
  chart.RAMC = SiderealTime(p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute,
                            p.birthSecond, p.longitudeDeg, p.longitudeMin);
  const double T = chart.T;

  // 3. Longitudes in body index order (bit for bit those of the single routines).
  chart.BodyLongitude[0] = 0;
  AllLongitudes(T, chart.BodyLongitude);

  // 4. Cusps 1..12.
  AllCusps(chart.RAMC, p.latitudeDeg, p.latitudeMin, chart.Cusp);

  // 5. Strength grades, in the order the grades have always been taken. Each grade finds
  // its body's house with HouseOf, from the same longitudes and cusps as step 6.
  // Every pair is reduced once for the aspect sums of steps 5 and 8.
  std::array<SeparationRow, 13> separation{};
  for (int b = 1; b <= kBodies; ++b) separation[b] = SeparationsFrom(chart.BodyLongitude, b);
  std::array<int16_t, 13> house{};
  for (int b : kStrengthOrder) {
    const StrengthParts s = BodyStrengthParts(chart, b, T, AspectSumFrom(separation[b], b));
    chart.BodyStrength[b] = s.grade;
    house[b] = s.house;
  }

  // 6. Houses.
  chart.HousePosition = house;

  // 7. House values: signs, and the retrograde test of Mercury to Pluto from their
  // longitudes a day either side (the Sun, the Moon and the nodes take no such test).
  BodyTable dayBefore{}, dayAfter{};
  PlanetLongitudes(T - kOneDay, dayBefore);
  PlanetLongitudes(T + kOneDay, dayAfter);
  chart.houseValue[0] = 0;
  for (int n = 1; n <= kBodies; ++n)
    chart.houseValue[n] = houseValueFrom(n, chart.BodyLongitude[n], dayBefore[n], dayAfter[n]);

  // 8. All harmony sums, then all tension sums.
  for (int k = 1; k <= kBodies; ++k) chart.HarmonySum[k] = HarmonySumFrom(separation[k], k);
  for (int k = 1; k <= kBodies; ++k) chart.TensionSum[k] = TensionSumFrom(separation[k], k);

  // 9. The rectification criteria.
  chart.CriterionScore = {};
  chart.CriterionVerdict = {};
  evaluateCriteria(chart, p.sex);
}

}  // namespace zodrin
