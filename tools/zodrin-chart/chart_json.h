// The chart part of zodrin-chart: from a stored birth moment and place to the JSON object
// the tool prints. Kept apart from the command line so that more fields can be added.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "tools/zodrin-chart/flags.h"

namespace zodrin {

// A birth moment and place as a person record stores them (Greenwich time; both parts of
// latitude and longitude carry the sign, north and east positive).
struct ChartInputs {
  int16_t day = 0, month = 0, year = 0;
  int16_t hour = 0, minute = 0, second = 0;
  int16_t latitudeDeg = 0, latitudeMin = 0;
  int16_t longitudeDeg = 0, longitudeMin = 0;
};
// The inputs of flag values already checked.
ChartInputs chartInputsOf(const chartflags::Date& date, const chartflags::Clock& time,
                          const chartflags::Angle& lat, const chartflags::Angle& lon);

// {"T", "RAMC", "longitudes": 12 in body index order, "cusps": 12, cusp 1 first}.
nlohmann::ordered_json chartJson(const ChartInputs& in);

}  // namespace zodrin
