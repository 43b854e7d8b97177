// A fixed event search: one person, ten events of mixed precision, every technique and the
// 200-set chance check. The golden test holds its result bit for bit to data/golden/events.txt
// and the benchmark times the same search.
#pragma once

#include <string>
#include <vector>

#include "engine/events/search.h"

namespace zodrin::events {

inline const BirthPlace kGoldenBirth{1963, 3, 17, 55.75, 37.62};
inline double goldenToday() { return julianDay(2025, 6, 1, 0); }

inline std::vector<Event> goldenEvents() {
  return {
      {{1985, 6, 22}, EventKind::Marriage, ""},  {{1987, 2, 0}, EventKind::Child, ""},
      {{1990, 0, 0}, EventKind::Move, ""},       {{1994, 11, 3}, EventKind::DeathFather, ""},
      {{1998, 4, 0}, EventKind::CareerRise, ""}, {{2001, 9, 14}, EventKind::Divorce, ""},
      {{2004, 0, 0}, EventKind::Illness, ""},    {{2008, 7, 30}, EventKind::CareerLoss, ""},
      {{2012, 1, 0}, EventKind::Accident, ""},   {{2016, 10, 5}, EventKind::DeathMother, ""},
  };
}

}  // namespace zodrin::events
