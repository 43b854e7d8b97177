/*
 * Draws repeatable random dates for the chance check and counts the scores such dates earn. The
 * caller owns the generator state and each draw advances it, so the same seed and the same order
 * of calls give the same dates. shiftedDate works in whole units of the date's own precision,
 * while ScoreHistogram gathers weighted scores and smooths them into shares.
 */
#include "engine/events/null_model.h"

#include <algorithm>
#include <cmath>

namespace zodrin::events {

uint64_t nextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int randomBelow(uint64_t& state, int count) {
  // A count of 0 or 1 returns 0 without a draw, which also avoids a modulo by zero.
  return count <= 1 ? 0 : static_cast<int>(nextRandom(state) % static_cast<uint64_t>(count));
}

double randomUnit(uint64_t& state) { return (nextRandom(state) >> 11) * 0x1.0p-53; }

double randomNormal(uint64_t& state) {
  // Taking 1 - u gives a value in (0, 1], so the logarithm never meets 0.
  const double u = 1 - randomUnit(state), v = randomUnit(state);
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
}

namespace {

// A date as a count of its own units (years, months or days) and back.
long unitOf(const EventDate& d) {
  switch (d.precision()) {
    case Precision::Year:
      return d.year;
    case Precision::Month:
      // Months run on from year to year: 1987-02 is 1987 * 12 + 1 = 23845, and dateOfUnit divides
      // it back into 1987 and 1 + 1.
      return d.year * 12L + d.month - 1;
    case Precision::Day:
      break;
  }
  return std::lround(julianDay(d.year, d.month, d.day, 0));
}

EventDate dateOfUnit(Precision p, long u) {
  switch (p) {
    case Precision::Year:
      return {static_cast<int>(u), 0, 0};
    case Precision::Month:
      return {static_cast<int>(u / 12), static_cast<int>(u % 12) + 1, 0};
    case Precision::Day:
      break;
  }
  EventDate d;
  double hours;
  calendarDate(static_cast<double>(u) + 0.5, d.year, d.month, d.day, hours);
  return d;
}

}  // namespace

EventDate shiftedDate(const EventDate& date, double birthJd, double todayJd, uint64_t& state) {
  const Precision p = date.precision();
  EventDate birth, today;
  double hours;
  calendarDate(birthJd, birth.year, birth.month, birth.day, hours);
  calendarDate(todayJd, today.year, today.month, today.day, hours);
  // The ends of the life lose the fields the date lacks, so all three unit counts compare at one
  // precision.
  auto cut = [p](EventDate d) {
    if (p != Precision::Day) d.day = 0;
    if (p == Precision::Year) d.month = 0;
    return d;
  };
  const long first = unitOf(cut(birth)), last = unitOf(cut(today)), u = unitOf(date);
  const long lo = p == Precision::Year ? 1 : p == Precision::Month ? 12 : 365;
  const long hi = p == Precision::Year ? 4 : p == Precision::Month ? 48 : 1461;
  // The moves that stay in the life: later by lo..min(hi, last - u), earlier likewise.
  const long later = std::max(0L, std::min(hi, last - u) - lo + 1);
  // For the year 2023 in a life from 1963 to 2025, later is 2 and earlier 4; k = 1 gives 2025, k =
  // 2 gives 2022 and k = 5 gives 2019.
  const long earlier = std::max(0L, std::min(hi, u - first) - lo + 1);
  if (later + earlier == 0) return date;
  const long k = randomBelow(state, static_cast<int>(later + earlier));
  return dateOfUnit(p, k < later ? u + lo + k : u - lo - (k - later));
}

void ScoreHistogram::add(float score, double weight) {
  count[binOf(score)] += weight;
  total += weight;
}

double ScoreHistogram::share(int bin) const {
  // An empty histogram gives each of its 21 bins 0.5 / 10.5 = 1/21.
  return (count[bin] + 0.5) / (total + 0.5 * (kScoreBins + 1));
}

}  // namespace zodrin::events
