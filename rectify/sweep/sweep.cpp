/*
 * Computes a chart for each step of the birth date, with only the time of day changing, and groups
 * the steps by their criterion verdicts. Neighbouring steps with equal verdicts form a variant,
 * and each passage from one variant to the next becomes a boundary that lists what changed. The
 * steps keep the birth minute's remainder, so a valid birth time falls exactly on one of them.
 * Variants are built from finished steps and boundaries from finished variants, so computeSweep
 * must keep that order.
 */
#include "rectify/sweep/sweep.h"

#include <cstdio>

#include "rectify/analysis/criteria.h"

namespace zodrin {
namespace {

constexpr int kStepsPerHour = 60 / kSweepStepMinutes;

bool sameVerdicts(const ChartRecord& a, const ChartRecord& b) {
  // Slots count from 1; slot 0 is not compared.
  for (int slot = 1; slot <= kVerdictSlots; ++slot)
    if (a.CriterionVerdict[slot] != b.CriterionVerdict[slot]) return false;
  return true;
}

SignChange signChange(int from, int to) { return {from != to, from, to}; }

}  // namespace

int sweepMinuteOffset(const PersonRecord& person) {
  // A stored minute outside 0..59 still gives an offset in 0..14.
  return ((person.birthMinute % kSweepStepMinutes) + kSweepStepMinutes) % kSweepStepMinutes;
}

int16_t sweepStepHour(int step) { return static_cast<int16_t>(step / kStepsPerHour); }

int16_t sweepStepMinute(const PersonRecord& person, int step) {
  // A birth at 04:35 has offset 5, so step 18 is hour 4 and minute 2 * 15 + 5 = 35.
  return static_cast<int16_t>(step % kStepsPerHour * kSweepStepMinutes + sweepMinuteOffset(person));
}

PersonRecord personAtStep(const PersonRecord& person, int step) {
  PersonRecord p = person;
  p.birthHour = sweepStepHour(step);
  p.birthMinute = sweepStepMinute(person, step);
  return p;
}

// The inverse of the two functions above: 04:35 gives 4 * 4 + 2 = 18. A time outside the day, or
// one that lies between steps, gives -1.
int sweepStepAt(const PersonRecord& person, int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return -1;
  if (minute % kSweepStepMinutes != sweepMinuteOffset(person)) return -1;
  return hour * kStepsPerHour + minute / kSweepStepMinutes;
}

int signOf(double longitude) {
  // Signs are 30 degrees wide and count from 0, so 95 gives 3; the remainder brings 360 back to 0.
  const int sign = static_cast<int>(longitude / 30.0);
  return ((sign % 12) + 12) % 12;
}

Sweep computeSweep(const PersonRecord& person) {
  Sweep sweep;
  sweep.day = person.birthDay;
  sweep.month = person.birthMonth;
  sweep.year = person.birthYear;
  sweep.second = person.birthSecond;
  for (int s = 0; s < kSweepSteps; ++s) {
    SweepStep& step = sweep.steps[s];
    const PersonRecord trial = personAtStep(person, s);
    step.hour = trial.birthHour;
    step.minute = trial.birthMinute;
    computeChart(trial, step.chart);
    step.ascendantSign = signOf(step.chart.Cusp[1]);
    step.midheavenSign = signOf(step.chart.Cusp[10]);
  }
  sweep.variants = sweepVariants(sweep.steps);
  sweep.boundaries = sweepBoundaries(sweep.steps, sweep.variants);
  sweep.birthStep = sweepStepAt(person, person.birthHour, person.birthMinute);
  return sweep;
}

std::vector<SweepVariant> sweepVariants(const std::array<SweepStep, kSweepSteps>& steps) {
  std::vector<SweepVariant> variants;
  for (int s = 0; s < kSweepSteps; ++s) {
    // The empty check comes first because step 0 has no step before it. Comparing neighbours is
    // enough, since equality carries through the whole run.
    if (!variants.empty() && sameVerdicts(steps[s - 1].chart, steps[s].chart)) {
      variants.back().lastStep = s;
      continue;
    }
    variants.push_back({s, s, steps[s].chart.CriterionVerdict});
    variants.back().verdicts[0] = 0;
  }
  return variants;
}

std::vector<SweepBoundary> sweepBoundaries(const std::array<SweepStep, kSweepSteps>& steps,
                                           const std::vector<SweepVariant>& variants) {
  std::vector<SweepBoundary> boundaries;
  // The first variant has no predecessor and so no boundary, which also keeps s - 1 at 0 or above.
  for (size_t v = 1; v < variants.size(); ++v) {
    const int s = variants[v].firstStep;
    SweepBoundary b;
    b.step = s;
    for (int n = 1; n <= kVerdictSlots; ++n) {
      // Changes are listed in criterion order, and the table maps each criterion to its verdict
      // slot.
      const int slot = kCriteria[n].verdictSlot;
      const int16_t from = variants[v - 1].verdicts[slot], to = variants[v].verdicts[slot];
      if (from != to) b.changes.push_back({n, slot, from, to});
    }
    // Sign changes are recorded only where verdicts change too; one inside a variant leaves no
    // boundary.
    b.ascendant = signChange(steps[s - 1].ascendantSign, steps[s].ascendantSign);
    b.midheaven = signChange(steps[s - 1].midheavenSign, steps[s].midheavenSign);
    boundaries.push_back(std::move(b));
  }
  return boundaries;
}

int variantOfStep(const Sweep& sweep, int step) {
  for (size_t v = 0; v < sweep.variants.size(); ++v)
    if (step >= sweep.variants[v].firstStep && step <= sweep.variants[v].lastStep)
      return static_cast<int>(v);
  return -1;
}

// The pointer refers into the sweep, so it must not outlive it or a change of its boundaries.
const SweepBoundary* boundaryAt(const Sweep& sweep, int step) {
  for (const SweepBoundary& b : sweep.boundaries)
    if (b.step == step) return &b;
  return nullptr;
}

std::string formatSweepTime(const SweepStep& step) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", step.hour, step.minute);
  return text;
}

}  // namespace zodrin
