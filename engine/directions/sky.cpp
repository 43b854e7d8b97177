#include "engine/directions/sky.h"

#include <swephexp.h>

#include <cmath>
#include <algorithm>
#include <string>

#include "engine/events/techniques.h"

namespace zodrin::directions {
namespace {

// "Sun" ... "Pluto" (the precise engine's ids of the ten bodies, the points' first ten),
// "Node", "MC", "ASC", "IC", "DSC".
constexpr std::array<const char*, kPointCount> kIds = [] {
  std::array<const char*, kPointCount> ids{};
  for (int k = 0; k < events::kBodyCount; ++k) ids[k] = events::bodyId(kTenBodies[k]);
  ids[static_cast<int>(Point::Node)] = "Node";
  ids[static_cast<int>(Point::MC)] = "MC";
  ids[static_cast<int>(Point::ASC)] = "ASC";
  ids[static_cast<int>(Point::IC)] = "IC";
  ids[static_cast<int>(Point::DSC)] = "DSC";
  return ids;
}();

// The library's number of a body point: the ten bodies (in chart order, as the points are)
// from the precise engine's table, and the true node.
int sweNumber(Point p) {
  return p == Point::Node ? SE_TRUE_NODE : events::kPreciseBodies[static_cast<int>(p)].number;
}

}  // namespace

const char* pointId(Point p) { return kIds[static_cast<int>(p)]; }

std::optional<Point> pointOfId(std::string_view id) {
  for (int k = 0; k < kPointCount; ++k)
    if (id == kIds[k]) return static_cast<Point>(k);
  return std::nullopt;
}

Ecliptic pointAt(Point p, double jdUt, Theory theory, EngineUse& use, double* speed) {
  // The obliquity call tells the library its folder before a thread's first position.
  thread_local const bool ready = (events::trueObliquity(2451545.0), true);
  (void)ready;
  double xx[6];
  char error[AS_MAXCH];
  const int32_t flags = (theory == Theory::Files ? SEFLG_SWIEPH : SEFLG_MOSEPH) | SEFLG_SPEED;
  const int32_t r = swe_calc_ut(jdUt, sweNumber(p), flags, xx, error);
  if (r < 0) throw events::EngineError(std::string("Swiss Ephemeris: ") + error);
  use.note(r);
  if (speed) *speed = xx[3];
  // The node's latitude is 0 by definition.
  return {xx[0], p == Point::Node ? 0.0 : xx[1]};
}

Sky skyAt(double jdUt, double latitude, double longitude, HouseSystem system, Theory theory) {
  Sky s;
  s.jd = jdUt;
  s.latitude = latitude;
  s.longitude = longitude;
  s.houses = events::preciseHouses(jdUt, latitude, longitude, system, theory);
  s.ramc = s.houses.angles.ramc;
  s.eps = s.houses.angles.obliquity;
  s.mc = s.houses.angles.mc;
  s.asc = s.houses.angles.asc;
  for (int k = 0; k < kBodyPoints; ++k)
    s.body[k] = pointAt(bodyPoint(k), jdUt, theory, s.use, &s.speed[k]);
  return s;
}

double longitudeOf(const Sky& s, Point p) {
  switch (p) {
    case Point::MC:
      return s.mc;
    case Point::ASC:
      return s.asc;
    case Point::IC:
      return events::norm360(s.mc + 180);
    case Point::DSC:
      return events::norm360(s.asc + 180);
    default:
      return s.body[static_cast<int>(p)].lon;
  }
}

}  // namespace zodrin::directions
