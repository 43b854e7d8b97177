/*
 * Computes 96 charts a quarter hour apart, groups neighbouring ones with equal verdicts into
 * variants, and records what changes where one variant gives way to the next. Both forms of
 * computeSweep build a trial birth for each step, pass it to fillStep for the chart and the two
 * angle signs, and then call finish. The steps must all be filled before finish, and the variants
 * must exist before the boundaries, which are read off them. The lookups at the end only search a
 * completed sweep.
 */
#include "engine/sweep/sweep.h"

#include <cstdio>

#include "engine/chart/criteria.h"

namespace zodrin {
namespace {

constexpr int kStepsPerHour = 60 / kSweepStepMinutes;

// Compares slots 1 to 8 and ignores element 0, which holds no verdict.
bool sameVerdicts(const ChartRecord& a, const ChartRecord& b) {
  for (int slot = 1; slot <= kVerdictSlots; ++slot)
    if (a.CriterionVerdict[slot] != b.CriterionVerdict[slot]) return false;
  return true;
}

SignChange signChange(int from, int to) { return {from != to, from, to}; }

// Days since 1970-01-01 of a Gregorian date, and back (H. Hinnant's civil-date algorithms).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // is the last day of its year.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down. This keeps
  // yoe in 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0: 1 March gives 0 and 29 February gives 337 + 29 - 1 = 365.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days, and the last term moves day 0 to 1970-01-01.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing by 365. For the last day of an era, doe
  // 146096, this is (146096 - 100 + 4 - 1) / 365 = 399, where plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the following civil year, so m must already be set here.
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Whether the stored moment is a date and a time of the Gregorian calendar the sweep can step
// across midnight from (a year short of the 16-bit ends, so that a day either side fits).
bool steppable(const BirthData& p) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays. Year 32766 leaves room for a step into 32767,
  // the largest int16_t.
  if (p.birthYear < 2 || p.birthYear > 32766 || p.birthMonth < 1 || p.birthMonth > 12) return false;
  const int days = kDays[p.birthMonth - 1] + (p.birthMonth == 2 && isLeap(p.birthYear) ? 1 : 0);
  return p.birthDay >= 1 && p.birthDay <= days && p.birthHour >= 0 && p.birthHour <= 23 &&
         p.birthMinute >= 0 && p.birthMinute <= 59;
}

void fillStep(SweepStep& step, const BirthData& trial) {
  step.day = trial.birthDay;
  step.month = trial.birthMonth;
  step.year = trial.birthYear;
  step.hour = trial.birthHour;
  step.minute = trial.birthMinute;
  // The chart must be computed before the signs, which are read from its cusps.
  computeChart(trial, step.chart);
  step.ascendantSign = signOf(step.chart.Cusp[1]);
  step.midheavenSign = signOf(step.chart.Cusp[10]);
}

void finish(Sweep& sweep) {
  sweep.variants = sweepVariants(sweep.steps);
  sweep.boundaries = sweepBoundaries(sweep.steps, sweep.variants);
}

}  // namespace

int sweepMinuteOffset(const BirthData& person) {
  // A stored minute outside 0..59 still gives an offset in 0..14.
  return ((person.birthMinute % kSweepStepMinutes) + kSweepStepMinutes) % kSweepStepMinutes;
}

int16_t sweepStepHour(int step) { return static_cast<int16_t>(step / kStepsPerHour); }

// Step 30 with a birth minute of 5 gives 30 % 4 * 15 + 5 = 35, in hour 7. The largest result is 45
// + 14 = 59, so the minute never spills into the next hour.
int16_t sweepStepMinute(const BirthData& person, int step) {
  return static_cast<int16_t>(step % kStepsPerHour * kSweepStepMinutes + sweepMinuteOffset(person));
}

BirthData birthAtStep(const BirthData& person, int step) {
  BirthData p = person;
  p.birthHour = sweepStepHour(step);
  p.birthMinute = sweepStepMinute(person, step);
  return p;
}

int sweepStepAt(const BirthData& person, int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return -1;
  // A time between the trial times is refused, not rounded: for a birth at 07:05, 07:20 is step 7
  // * 4 + 20 / 15 = 29, but 07:21 gives -1.
  if (minute % kSweepStepMinutes != sweepMinuteOffset(person)) return -1;
  return hour * kStepsPerHour + minute / kSweepStepMinutes;
}

int signOf(double longitude) {
  const int sign = static_cast<int>(longitude / 30.0);
  // The remainder wraps 360, which divides to 12, back to 0, and the result stays within 0..11.
  return ((sign % 12) + 12) % 12;
}

Sweep computeSweep(const BirthData& person) {
  Sweep sweep;
  sweep.day = person.birthDay;
  sweep.month = person.birthMonth;
  sweep.year = person.birthYear;
  sweep.second = person.birthSecond;
  for (int s = 0; s < kSweepSteps; ++s) fillStep(sweep.steps[s], birthAtStep(person, s));
  finish(sweep);
  // This is -1 when the stored hour or minute is out of range; the 96 charts are computed all the
  // same.
  sweep.birthStep = sweepStepAt(person, person.birthHour, person.birthMinute);
  return sweep;
}

Sweep computeSweep(const BirthData& person, int stepsBefore) {
  if (!steppable(person) || stepsBefore < 0 || stepsBefore >= kSweepSteps)
    return computeSweep(person);
  Sweep sweep;
  sweep.day = person.birthDay;
  sweep.month = person.birthMonth;
  sweep.year = person.birthYear;
  sweep.second = person.birthSecond;
  // The recorded moment as minutes since 1970-01-01 00:00, so that stepping across a day, month or
  // year is plain addition.
  const long long birth = daysFromCivil(person.birthYear, static_cast<unsigned>(person.birthMonth),
                                        static_cast<unsigned>(person.birthDay)) *
                              1440 +
                          person.birthHour * 60 + person.birthMinute;
  for (int s = 0; s < kSweepSteps; ++s) {
    const long long minutes = birth + static_cast<long long>(s - stepsBefore) * kSweepStepMinutes;
    // Rounds down for moments before 1970 as well: minute -1 gives day -1 and leaves 1439, which
    // is 23:59. Plain division would give day 0 and a negative time.
    const long long day = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    int y = 0, m = 0, d = 0;
    civilFromDays(day, y, m, d);
    // Starting from a copy keeps the seconds and the rest of the birth data; only date, hour and
    // minute are replaced.
    BirthData trial = person;
    trial.birthYear = static_cast<int16_t>(y);
    trial.birthMonth = static_cast<int16_t>(m);
    trial.birthDay = static_cast<int16_t>(d);
    trial.birthHour = static_cast<int16_t>((minutes - day * 1440) / 60);
    trial.birthMinute = static_cast<int16_t>((minutes - day * 1440) % 60);
    fillStep(sweep.steps[s], trial);
  }
  finish(sweep);
  sweep.birthStep = stepsBefore;
  return sweep;
}

int sweepStepOf(const Sweep& sweep, int day, int month, int year, int hour, int minute) {
  for (int s = 0; s < kSweepSteps; ++s) {
    const SweepStep& st = sweep.steps[s];
    if (st.day == day && st.month == month && st.year == year && st.hour == hour &&
        st.minute == minute)
      return s;
  }
  return -1;
}

std::vector<SweepVariant> sweepVariants(const std::array<SweepStep, kSweepSteps>& steps) {
  std::vector<SweepVariant> variants;
  for (int s = 0; s < kSweepSteps; ++s) {
    // A non-empty list means s is at least 1, so steps[s - 1] exists. Comparing neighbours is
    // enough, because equality carries along the whole run.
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
  for (size_t v = 1; v < variants.size(); ++v) {
    // From the second variant on, firstStep is at least 1, so the step before it exists. A single
    // variant gives no boundaries.
    const int s = variants[v].firstStep;
    SweepBoundary b;
    b.step = s;
    for (int n = 1; n <= kVerdictSlots; ++n) {
      const int slot = kCriteria[n].verdictSlot;
      const int16_t from = variants[v - 1].verdicts[slot], to = variants[v].verdicts[slot];
      if (from != to) b.changes.push_back({n, slot, from, to});
    }
    // Signs come from the two steps that meet here. A sign change inside a variant, where the
    // verdicts stay equal, appears in no boundary.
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

// The pointer refers into sweep.boundaries, so it is valid only while that sweep lives and its
// list is unchanged. Step 0 has no boundary and gives nullptr.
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
