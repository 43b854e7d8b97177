// Where the two engines disagree on the verdicts' boundaries: the minutes at which MERAN's own
// ephemeris and the precise engine put each sign change of the Ascendant and the Midheaven
// within a window of candidate times. Where they differ, the stretch between them is
// engine-sensitive: a verdict that turns on the angle's sign is uncertain there.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/events/search.h"

namespace zodrin::events {

// The birth date (UT) and place as the person record holds them (both parts of an angle
// signed, east and north positive).
struct RecordPlace {
  int16_t day = 0, month = 0, year = 0;
  int16_t latitudeDeg = 0, latitudeMin = 0;
  int16_t longitudeDeg = 0, longitudeMin = 0;
};
BirthPlace birthPlaceOf(const RecordPlace& r);

struct AngleSignChange {
  bool ascendant = true;         // or the Midheaven
  int fromSign = 0, toSign = 0;  // 0 Aries .. 11 Pisces
  // The first second (from 0h UT of the birth date) with the new sign, by each engine;
  // missing where that engine has no such change inside the window.
  std::optional<int> meranSecond, preciseSecond;
  bool engineSensitive() const;
  // The stretch between the two (the one change where the other is missing).
  int firstSecond() const;
  int lastSecond() const;
};

// Every sign change of the two angles inside the window, in time order.
std::vector<AngleSignChange> angleSignChanges(const RecordPlace& r, const Window& w,
                                              Theory theory = Theory::Files);

}  // namespace zodrin::events
