/*
 * Turns a computed sweep into one JSON object: the steps and the variants are first collected into
 * arrays, then sweepJson sets them beside the date and the birth time. The ordered JSON type keeps
 * the keys in the order they are written here. Engine tables that count from 1 become arrays that
 * count from 0.
 */
#include "tools/zodrin-chart/sweep_json.h"

#include <cstdio>

namespace zodrin {
namespace {

using Json = nlohmann::ordered_json;

Json verdictArray(const Verdicts& v) {
  Json a = Json::array();
  for (int slot = 1; slot <= kVerdictSlots; ++slot) a.push_back(v[slot]);
  return a;
}

Json stepJson(const SweepStep& s) {
  Json scores = Json::array();
  for (int k = 1; k <= 20; ++k) scores.push_back(s.chart.CriterionScore[k]);
  // Zero padding keeps the fields at a fixed width: 1963, 3, 16 gives "1963-03-16".
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", s.year, s.month, s.day);
  return {{"date", date},
          {"time", formatSweepTime(s)},
          {"verdicts", verdictArray(s.chart.CriterionVerdict)},
          {"scores", scores},
          {"ascendant", s.chart.Cusp[1]},
          {"midheaven", s.chart.Cusp[10]}};
}

// A null boundary gives an empty array and not a JSON null, so a reader can loop over the changes
// of the first variant too.
Json changesJson(const SweepBoundary* b) {
  Json changes = Json::array();
  if (b == nullptr) return changes;
  for (const VerdictChange& c : b->changes)
    changes.push_back(
        {{"criterion", c.criterion}, {"slot", c.slot}, {"from", c.from}, {"to", c.to}});
  if (b->ascendant.changed)
    changes.push_back(
        {{"sign", "ascendant"}, {"from", b->ascendant.from}, {"to", b->ascendant.to}});
  if (b->midheaven.changed)
    changes.push_back(
        {{"sign", "midheaven"}, {"from", b->midheaven.from}, {"to", b->midheaven.to}});
  return changes;
}

}  // namespace

nlohmann::ordered_json sweepJson(const Sweep& sweep) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", sweep.year, sweep.month, sweep.day);
  Json steps = Json::array();
  for (const SweepStep& s : sweep.steps) steps.push_back(stepJson(s));
  Json variants = Json::array();
  for (size_t v = 0; v < sweep.variants.size(); ++v) {
    // A variant holds step indexes, not times; both ends are looked up in the sweep's own steps.
    const SweepVariant& var = sweep.variants[v];
    variants.push_back({{"from", formatSweepTime(sweep.steps[var.firstStep])},
                        {"to", formatSweepTime(sweep.steps[var.lastStep])},
                        {"verdicts", verdictArray(var.verdicts)},
                        {"changes", changesJson(v == 0 ? nullptr : &sweep.boundaries[v - 1])}});
  }
  // A negative birthStep means no step is the birth, and it has to be caught before it is used as
  // an index.
  Json birth =
      sweep.birthStep < 0 ? Json(nullptr) : Json(formatSweepTime(sweep.steps[sweep.birthStep]));
  return {{"date", date},
          {"second", sweep.second},
          {"birth", birth},
          {"steps", steps},
          {"variants", variants}};
}

}  // namespace zodrin
