// The chance check's dates that carry no signal: each real date moved by one to four years,
// either way, to a date that still lies within the life (the birth to today), at the date's
// own precision. The kinds, the precision and the shape of the life stay as they are: a life
// that bunches its events in adulthood keeps them there, and nobody gets dates beyond it.
//
// And the distribution of one event's score over such dates, every candidate pooled: what a
// date of that kind and precision scores when nothing but chance lines it up.
#pragma once

#include <array>
#include <cstdint>

#include "engine/events/event_date.h"

namespace zodrin::events {

// splitmix64: the same sequence on every platform, unlike the standard distributions.
uint64_t nextRandom(uint64_t& state);
// Uniform in [0, count).
int randomBelow(uint64_t& state, int count);
// Uniform in [0, 1); standard normal (Box and Muller).
double randomUnit(uint64_t& state);
double randomNormal(uint64_t& state);

// The date moved by a random 1..4 years (12..48 months, 365..1461 days) earlier or later,
// among the moves that keep it within [birth, today]; the date itself when no move does (a
// life shorter than a year).
EventDate shiftedDate(const EventDate& date, double birthJd, double todayJd, uint64_t& state);

// One event's scores (each in [0, 1]) counted in bins: bin 0 holds no contact at all, bins
// 1..kScoreBins the scores in (0, 1] by equal widths.
inline constexpr int kScoreBins = 20;
struct ScoreHistogram {
  std::array<double, kScoreBins + 1> count{};
  double total = 0;
  static int binOf(float score) {
    if (score <= 0) return 0;
    // The ceiling of a positive x below the top bin, as std::ceil gives it, without its call.
    const float x = score * kScoreBins;
    if (!(x < kScoreBins)) return kScoreBins;
    int k = static_cast<int>(x);
    if (static_cast<float>(k) < x) ++k;
    return k > 1 ? k : 1;
  }
  void add(float score, double weight = 1);
  // The share of a bin with half a count added to every bin (no bin is ever impossible).
  double share(int bin) const;
};

}  // namespace zodrin::events
