// A birth's sky as the directions, progressions and returns read it, from the precise engine
// (Swiss Ephemeris): the bodies' ecliptic longitude and latitude (geocentric, apparent,
// tropical, of date), the true node, the right ascension of the Midheaven, the true
// obliquity and the angles.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/events/house_systems.h"
#include "engine/events/precise.h"
#include "engine/events/spherical.h"

namespace zodrin::directions {

using events::EngineUse;
using events::HouseSystem;
using events::Theory;

// The points a direction moves or aims at: the ten bodies, the true node, the four angles.
enum class Point : int {
  Sun,
  Moon,
  Mercury,
  Venus,
  Mars,
  Jupiter,
  Saturn,
  Uranus,
  Neptune,
  Pluto,
  Node,
  MC,
  ASC,
  IC,
  DSC,
};
inline constexpr int kBodyPoints = 11;  // Sun .. Node
inline constexpr int kPointCount = 15;

// "Sun" .. "Pluto", "Node", "MC", "ASC", "IC", "DSC".
const char* pointId(Point p);
std::optional<Point> pointOfId(std::string_view id);
inline Point bodyPoint(int k) { return static_cast<Point>(k); }

struct Ecliptic {
  double lon = 0;  // degrees [0, 360)
  double lat = 0;  // degrees
};
using events::Equatorial;
using events::equatorialOf;

struct Sky {
  double jd = 0;  // UT
  double latitude = 0, longitude = 0;
  double ramc = 0, eps = 0;
  double mc = 0, asc = 0;
  std::array<Ecliptic, kBodyPoints> body{};  // Sun .. Pluto, the true node (latitude 0)
  std::array<double, kBodyPoints> speed{};   // degrees of longitude a day
  events::Houses houses;
  EngineUse use;
};

// The sky at jdUt for a place (latitude north, longitude east positive, degrees).
Sky skyAt(double jdUt, double latitude, double longitude,
          HouseSystem system = HouseSystem::Placidus, Theory theory = Theory::Files);

// One body's (or the node's) longitude and its speed at jdUt.
Ecliptic pointAt(Point p, double jdUt, Theory theory, EngineUse& use, double* speed = nullptr);

// The ecliptic longitude of a natal point: a body's, or an angle's.
double longitudeOf(const Sky& s, Point p);

}  // namespace zodrin::directions
