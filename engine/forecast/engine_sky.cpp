/*
 * Answers the forecasts' questions about body places and chart angles from the precise engine, and
 * turns birth records and Julian days into each other's terms. Body queries also add to a tally of
 * the theories used, shared between threads under a lock.
 */
#include "engine/forecast/engine_sky.h"

#include <cmath>
#include <stdexcept>

namespace zodrin::forecast {

Motion EngineSky::body(int body, double jdUt) const {
  if (body < 0 || body >= kBodyCount) throw std::out_of_range("EngineSky::body: not a body");
  Motion m;
  events::EngineUse used;
  m.longitude = events::bodyLongitudeSpeed(kTenBodies[body], jdUt, theory_, used, m.speed);
  // Taken only after the ephemeris call, so threads compute in parallel and wait only to add to
  // the tally.
  const std::lock_guard<std::mutex> lock(useLock_);
  use_.add(used);
  return m;
}

events::EngineUse EngineSky::use() const {
  const std::lock_guard<std::mutex> lock(useLock_);
  return use_;
}

Angles EngineSky::angles(double jdUt, double latitude, double longitude) const {
  // Angles leave the tally alone: use() reflects body() calls only.
  const events::Angles e = events::preciseAngles(jdUt, latitude, longitude, theory_);
  Angles a;
  a.ramc = e.ramc;
  a.mc = e.mc;
  a.asc = e.asc;
  a.obliquity = e.obliquity;
  a.cusp = e.cusp;
  return a;
}

Birth birthOf(const BirthData& p) {
  Birth b;
  b.jd = julianDayOf(p.birthYear, p.birthMonth, p.birthDay,
                     p.birthHour + p.birthMinute / 60.0 + p.birthSecond / 3600.0);
  b.latitude = p.latitudeDeg + p.latitudeMin / 60.0;
  b.longitude = p.longitudeDeg + p.longitudeMin / 60.0;
  return b;
}

double julianDayOf(int year, int month, int day, double hours) {
  return events::julianDay(year, month, day, hours);
}

CalendarMoment calendarOf(double jd) {
  // Rounding the moment to the second first keeps 23:59:59.7 from becoming 24:00:00.
  const double seconds = std::round((jd - 0.5 - std::floor(jd - 0.5)) * 86400.0);
  // Julian days turn at noon, so the half day shifts to midnight: 2451545.0 gives 2451544.5 and
  // 43200 seconds, 12:00:00.
  const double midnight = std::floor(jd - 0.5) + 0.5;
  CalendarMoment c;
  double hours;
  // A count rounded up to 86400 moves to the next date, and the remainder below makes it 00:00:00.
  events::calendarDate(midnight + (seconds >= 86400 ? 1 : 0), c.year, c.month, c.day, hours);
  const int s = static_cast<int>(seconds) % 86400;
  c.hour = s / 3600;
  c.minute = s / 60 % 60;
  c.second = s % 60;
  return c;
}

}  // namespace zodrin::forecast
