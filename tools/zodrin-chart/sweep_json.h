// The sweep as JSON, for use outside the program (zodrin-chart --sweep):
//
//   {"date": "YYYY-MM-DD", "second": birthSecond, "birth": "HH:MM" or null,
//    "steps": [96 × {"time": "HH:MM", "verdicts": [8, CriterionVerdict slots 1..8],
//                    "scores": [20, CriterionScore 1..20], "ascendant": Cusp[1],
//                    "midheaven": Cusp[10]}],
//    "variants": [{"from": "HH:MM", "to": "HH:MM", "verdicts": [8],
//                  "changes": [what differs from the previous variant:
//                              {"criterion": 1..8, "slot": 1..8, "from": v, "to": v} ...,
//                              {"sign": "ascendant" | "midheaven", "from": 0..11, "to": 0..11}]}]}
//
// The first variant's changes are empty. Verdict slot 7 holds criterion 8 and slot 8
// criterion 7, as in the chart record; a change names both.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/sweep/sweep.h"

namespace zodrin {

nlohmann::ordered_json sweepJson(const Sweep& sweep);

}  // namespace zodrin
