// The JSON of one analysed chart as text, written straight from the chart record: the one
// place that says what zodrin-chart prints for a person (the single run reads it back and
// indents it, the batch writes it as it is, a line a chart).
//   {"T", "RAMC", "longitudes": 12 in body index order, "cusps": 12 from cusp 1,
//    "strengths", "houses", "houseValues", "harmony", "tension": 12 each, "scores": 20,
//    "verdicts": 8, "parenthood": {"heading", "lines"} (UTF-8, blanks kept)}
// Each number is written with the fewest digits that read back as the same double.
#pragma once

#include <string>

#include "store/records/person_record.h"

namespace zodrin {

void appendChartLine(std::string& out, const PersonRecord& person);

}  // namespace zodrin
