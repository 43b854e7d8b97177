/*
 * Copies flag values into a ChartInputs and computes the JSON chart from one, T leading to the
 * longitudes and RAMC, with the latitude, to the cusps.
 */
#include "tools/zodrin-chart/chart_json.h"

#include <array>

#include "engine/ephemeris/ephemeris.h"
#include "engine/houses/houses.h"

namespace zodrin {

ChartInputs chartInputsOf(const chartflags::Date& date, const chartflags::Clock& time,
                          const chartflags::Angle& lat, const chartflags::Angle& lon) {
  ChartInputs in;
  in.year = date.year;
  in.month = date.month;
  in.day = date.day;
  in.hour = time.hour;
  in.minute = time.minute;
  in.second = time.second;
  // No sign is adjusted here: -73:58 must already arrive as -73 and -58.
  in.latitudeDeg = lat.deg;
  in.latitudeMin = lat.min;
  in.longitudeDeg = lon.deg;
  in.longitudeMin = lon.min;
  return in;
}

nlohmann::ordered_json chartJson(const ChartInputs& in) {
  double T = DayT(in.day, in.month, in.year, in.hour, in.minute, in.second);
  double ramc = SiderealTime(in.day, in.month, in.year, in.hour, in.minute, in.second,
                             in.longitudeDeg, in.longitudeMin);
  // Bodies and cusps are numbered from 1, so 13 elements make index 12 valid and element 0 stays
  // out of the output.
  std::array<double, 13> longitude{};
  AllLongitudes(T, longitude);
  nlohmann::ordered_json longitudes = nlohmann::ordered_json::array();
  for (int b = 1; b <= 12; ++b) longitudes.push_back(longitude[b]);
  std::array<double, 13> cusp{};
  AllCusps(ramc, in.latitudeDeg, in.latitudeMin, cusp);
  nlohmann::ordered_json cusps = nlohmann::ordered_json::array();
  for (int n = 1; n <= 12; ++n) cusps.push_back(cusp[n]);
  return {{"T", T}, {"RAMC", ramc}, {"longitudes", longitudes}, {"cusps", cusps}};
}

}  // namespace zodrin
