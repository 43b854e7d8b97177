// Forecasts from a natal chart: the transits of the bodies to the natal points, the solar-arc
// directions between the natal angles and bodies, the progressed Moon's aspects to the
// angles, and the day's Moon and rising and culminating points. Pure computation over a Sky,
// the ephemeris the forecasts read (the precise engine's, or a test's own).
//
// Every contact is a moving point at an aspect to a natal point, with the passes it makes
// within the orb: the first entry, the exact dates (three for a retrograde loop) and the last
// exit. Moments are Julian days (UT).
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/forecast/course.h"

namespace zodrin::forecast {

// The points the forecasts speak of: the ten bodies in chart order, then the two angles.
enum Point : int {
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
  Asc,
  Mc,
};
inline constexpr int kBodyCount = 10;
inline constexpr int kPointCount = 12;
inline constexpr bool isAngle(int p) { return p == Asc || p == Mc; }

// "Sun" ... "Pluto", "ASC", "MC" (the names in the JSON and on the command line).
const char* pointId(int p);
int pointOfId(std::string_view id);  // -1 when it is none

// The ecliptic angles of a moment and place.
struct Angles {
  double ramc = 0, mc = 0, asc = 0;
  double obliquity = 0;           // true obliquity of date
  std::array<double, 13> cusp{};  // Placidus, 1..12 (element 0 unused)
};

// What the forecasts need of an ephemeris.
class Sky {
 public:
  virtual ~Sky() = default;
  // A body's apparent geocentric tropical longitude of date and its speed.
  virtual Motion body(int body, double jdUt) const = 0;
  // The angles at jdUt for a place (latitude north, longitude east positive, degrees).
  virtual Angles angles(double jdUt, double latitude, double longitude) const = 0;
  // Whether several threads may ask at once: the forecasts then ask stretches of the span,
  // and the directions, on threads of their own (the same samples, the same dates, in a
  // fraction of the time). Otherwise one thread asks all, in time order.
  virtual bool askedConcurrently() const { return false; }
};

struct Birth {
  double jd = 0;  // UT
  double latitude = 0, longitude = 0;
};

struct NatalChart {
  Birth birth;
  std::array<double, kPointCount> place{};
  Angles angles;
};
NatalChart natalChart(const Sky& sky, const Birth& birth);

enum class Method { Transit, SolarArc, ProgressedMoon, Rising, Culminating };
const char* methodId(Method m);  // "transit", "solar-arc", "progressed-moon", ...

// The aspects of the forecasts, by angle.
inline constexpr std::array<int, 5> kAspects = {0, 60, 90, 120, 180};
const char* aspectId(int angle);  // "conjunction", "sextile", ...

// Harmonious (sextile, trine, and the conjunctions of Venus and Jupiter), tense (square,
// opposition, the conjunctions of Mars and the outer bodies) or neither.
enum class Nature { Harmonious, Tense, Neutral };
Nature natureOf(int aspect, int moving, int natal);
const char* natureId(Nature n);

struct Contact {
  Method method = Method::Transit;
  int moving = Sun;  // the transiting, directed or progressed point
  int natal = Sun;
  int aspect = 0;
  double orb = 0;
  std::vector<Pass> passes;  // one retrograde loop: the first entry to the last exit

  double entry() const { return passes.front().entry; }
  double exit() const { return passes.back().exit; }
  bool openStart() const { return passes.front().openStart; }
  bool openEnd() const { return passes.back().openEnd; }
  std::vector<double> exactDates() const;
  // The first exact date, or the moment of closest approach when it never becomes exact.
  double peak() const;
  bool inOrbDuring(double from, double to) const;
  Nature nature() const { return natureOf(aspect, moving, natal); }
};

// How a body is followed as a transiting point: its sampling step, its orb and how far
// beyond the span its course is read (so that a contact already in orb at the span's start
// gets its real first entry, and one still in orb at the end its exit).
struct TransitBody {
  double step;    // days
  double orb;     // degrees
  double margin;  // days
};
const TransitBody& transitBody(int body);

// The transits of `bodies` to the twelve natal points during [from, to], sorted by entry.
// The transiting bodies' courses, each at its own steps over the span with its margins (as
// sampleCourse takes them), the samples of all the bodies asked in time order: where bodies
// share a moment (Neptune's and Pluto's steps all, Uranus's with Jupiter's, the daily steps of
// the month's bodies) the ephemeris computes what they share, the Earth, the nutation and the
// obliquity, once and not once a body. The samples, and so the dates, are those of each body
// sampled alone. Where the sky allows it (Sky::askedConcurrently) the moments are asked in
// stretches of time on threads of their own, and transits() searches each body's passes on
// one.
std::vector<Course> transitCourses(const Sky& sky, std::span<const int> bodies, double from,
                                   double to);
std::vector<Contact> transits(const Sky& sky, const NatalChart& natal, double from, double to,
                              std::span<const int> bodies);

// The orb of directions and the progressed Moon: one degree, about a year of arc and about
// a month of the progressed Moon.
inline constexpr double kDirectionOrb = 1.0;
inline constexpr double kProgressedMoonOrb = 1.0;
inline constexpr double kTropicalYear = 365.2422;

// Solar-arc directions: the directed Ascendant and Midheaven to the natal bodies and the
// directed bodies to the natal angles.
std::vector<Contact> solarArcDirections(const Sky& sky, const NatalChart& natal, double from,
                                        double to);
// The progressed Moon to the natal Ascendant and Midheaven.
std::vector<Contact> progressedMoon(const Sky& sky, const NatalChart& natal, double from,
                                    double to);

// The long-term forecast: Jupiter .. Pluto in transit, the directions and the progressed
// Moon, sorted by entry.
inline constexpr std::array<int, 5> kSlowBodies = {Jupiter, Saturn, Uranus, Neptune, Pluto};
std::vector<Contact> longTermForecast(const Sky& sky, const NatalChart& natal, double from,
                                      double to);

// The month: the Sun, Mercury, Venus, Mars, Jupiter and Saturn in transit.
inline constexpr std::array<int, 6> kMonthBodies = {Sun, Mercury, Venus, Mars, Jupiter, Saturn};
std::vector<Contact> monthForecast(const Sky& sky, const NatalChart& natal, double from, double to);
// A day's tone: the harmonious contacts in orb during it less the tense ones.
int dayTone(const std::vector<Contact>& contacts, double dayStart, double dayEnd);

// The day: the Moon's aspects to the natal points, and the natal bodies rising (the
// Ascendant of the place passing over them) and culminating (the Midheaven passing). The
// rising is left out beyond the polar circles, where the Ascendant jumps.
inline constexpr double kMoonOrb = 1.0;
inline constexpr double kAngleOrb = 1.0;
inline constexpr double kPolarLimit = 66.5;
struct DayForecast {
  std::vector<Contact> moon;
  std::vector<Contact> angles;  // Method::Rising or Method::Culminating, conjunctions
  bool risingShown = true;
};
DayForecast dayForecast(const Sky& sky, const NatalChart& natal, double latitude, double longitude,
                        double from, double to);

// The formulas of the angles from the right ascension of the Midheaven.
double midheavenOfRamc(double ramc, double obliquity);
double ascendantOfRamc(double ramc, double obliquity, double latitude);
// The Earth turns 360.98564736629 degrees of right ascension of the Midheaven a day.
inline constexpr double kSiderealRate = 360.98564736629;

}  // namespace zodrin::forecast
