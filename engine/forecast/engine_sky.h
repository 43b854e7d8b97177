// The forecasts' sky from the precise engine (Swiss Ephemeris, engine/events), and the
// birth of a person record in its terms.
#pragma once

#include <mutex>

#include "engine/chart/chart.h"
#include "engine/events/precise.h"
#include "engine/forecast/forecast.h"

namespace zodrin::forecast {

class EngineSky : public Sky {
 public:
  explicit EngineSky(events::Theory theory = events::Theory::Files) : theory_(theory) {}
  Motion body(int body, double jdUt) const override;
  Angles angles(double jdUt, double latitude, double longitude) const override;
  // The library keeps its state in each thread apart.
  bool askedConcurrently() const override { return true; }
  // Which theory the computations so far used ("files", "moshier", "files+moshier").
  events::EngineUse use() const;

 private:
  events::Theory theory_;
  mutable std::mutex useLock_;
  mutable events::EngineUse use_;
};

// The record's UT moment (31 February is 3 March, as the record's day count makes it) and
// place (each part signed as stored: 73 -58 is 73°58' W).
Birth birthOf(const BirthData& person);

// Julian day (UT) of a Gregorian date and time of day, and back.
double julianDayOf(int year, int month, int day, double hours = 0);
struct CalendarMoment {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// Rounded to the second.
CalendarMoment calendarOf(double jd);

}  // namespace zodrin::forecast
