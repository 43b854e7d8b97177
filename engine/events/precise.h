// The precise engine of the event work: Swiss Ephemeris, geocentric apparent tropical
// longitudes of date, Placidus cusps, the right ascension of the Midheaven and the true
// obliquity. MERAN's own ephemeris stays what the grades and verdicts are defined by; event
// timing needs the angles to a few hundredths of a degree, which only this engine gives.
//
// Swiss Ephemeris reads its files from kEphemerisPath; where a file is missing (or a date
// lies outside the files' span) it computes with its built-in Moshier theory. Every result
// carries the flags the library returned, so that callers can say which theory was used.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ephemeris/body.h"

namespace zodrin::events {

inline constexpr const char* kEphemerisPath = "/usr/share/libswe/ephe";

// The ten bodies the techniques use (kTenBodies, in chart order); the engine computes no node.
inline constexpr int kBodyCount = static_cast<int>(kTenBodies.size());

// The one table from the package's bodies to the precise engine's: each of the ten bodies with
// its Swiss Ephemeris number and its id ("Sun", "Moon", ...: the names in the JSON).
struct PreciseBody {
  Body body;
  int number;
  const char* id;
};
inline constexpr std::array<PreciseBody, kBodyCount> kPreciseBodies{{
    {Sun, 0, "Sun"},
    {Moon, 1, "Moon"},
    {Mercury, 2, "Mercury"},
    {Venus, 3, "Venus"},
    {Mars, 4, "Mars"},
    {Jupiter, 5, "Jupiter"},
    {Saturn, 6, "Saturn"},
    {Uranus, 7, "Uranus"},
    {Neptune, 8, "Neptune"},
    {Pluto, 9, "Pluto"},
}};
// The body's row of kPreciseBodies; a node has none (std::out_of_range).
constexpr const PreciseBody& preciseBody(Body b) {
  const int i = tenBodyIndex(b);
  if (i < 0) throw std::out_of_range("the precise engine computes no such body");
  return kPreciseBodies[i];
}
constexpr const char* bodyId(Body b) { return preciseBody(b).id; }

// Which theory a computation asks for. Files falls back to Moshier by itself.
enum class Theory { Files, Moshier };

// What a run of computations used: any result from the files, any from Moshier.
struct EngineUse {
  bool files = false;
  bool moshier = false;
  void note(int32_t returnedFlags);
  void add(const EngineUse& other) {
    files |= other.files;
    moshier |= other.moshier;
  }
  // "files", "moshier" or "files+moshier" (some dates beyond the files' span); "" when unused.
  std::string mode() const;
};

// A computation the library refused (a date outside every theory's span).
struct EngineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Julian day (UT) of a proleptic Gregorian date and time of day in hours.
double julianDay(int year, int month, int day, double hours);
// The Gregorian date of a Julian day (UT): year, month, day and the hours of the day.
void calendarDate(double jd, int& year, int& month, int& day, double& hours);

struct BodyPosition {
  double longitude = 0;       // degrees, [0, 360)
  double rightAscension = 0;  // degrees, [0, 360)
  double speed = 0;           // degrees of longitude a day
  int32_t flags = 0;          // as returned by the library
};

// The body's apparent geocentric tropical place of date at jdUt.
BodyPosition bodyPosition(Body b, double jdUt, Theory theory = Theory::Files);
// The longitude alone, or the right ascension alone (one library call each), noting the
// theory used.
double bodyLongitude(Body b, double jdUt, Theory theory, EngineUse& use);
double bodyRightAscension(Body b, double jdUt, Theory theory, EngineUse& use);
// The ecliptic longitude and latitude (one library call), noting the theory used.
void bodyEcliptic(Body b, double jdUt, Theory theory, EngineUse& use, double& longitude,
                  double& latitude);
// The longitude and its speed in degrees a day (one library call), noting the theory used:
// what the forecasts sample their courses with.
double bodyLongitudeSpeed(Body b, double jdUt, Theory theory, EngineUse& use, double& speed);

struct Angles {
  double ramc = 0;  // right ascension of the Midheaven, degrees
  double mc = 0;
  double asc = 0;
  std::array<double, 13> cusp{};  // Placidus, 1..12 (element 0 unused)
  double obliquity = 0;           // true obliquity of date
};

// The angles and Placidus cusps at jdUt for a birthplace (latitude north, longitude east
// positive, degrees).
Angles preciseAngles(double jdUt, double latitude, double longitude, Theory theory = Theory::Files);

// True obliquity of the ecliptic at jdUt, degrees.
double trueObliquity(double jdUt, Theory theory = Theory::Files);

// The Midheaven and the Ascendant of a right ascension of the Midheaven, for the obliquity
// eps and the latitude phi (degrees): the formulas the progressed angles use.
double midheavenOfRamc(double ramc, double eps);
double ascendantOfRamc(double ramc, double eps, double phi);

// The library calls the precise engine makes, to time them alone (the benchmarks set the
// cost of a computation beside the cost of its own calls): while a thread records, each of its
// calls is noted with what it asked for; a replay makes the same calls again and keeps nothing.
struct EngineCall {
  enum Kind : char { Calc, Houses, HousesOfRamc } kind = Calc;
  double time = 0;  // the Julian day (UT), or for HousesOfRamc the right ascension
  int body = 0;     // the library's body number (Calc)
  int32_t flags = 0;
  double latitude = 0, longitude = 0;  // the houses': longitude is the obliquity for HousesOfRamc
  char system = 'P';
};
// Starts noting this thread's calls into `into` (nullptr stops).
void recordEngineCalls(std::vector<EngineCall>* into);
void replayEngineCalls(const std::vector<EngineCall>& calls);

namespace detail {
// The library's swe_calc_ut, swe_houses_ex and swe_houses_armc, noted where a recording is on
// (every call of the engine goes through them).
int32_t calcUt(double jdUt, int body, int32_t flags, double* xx, char* error);
int housesEx(double jdUt, int32_t flags, double latitude, double longitude, char system,
             double* cusps, double* ascmc);
int housesOfRamc(double ramc, double latitude, double obliquity, char system, double* cusps,
                 double* ascmc);
}  // namespace detail

// Points the files to another folder (tests of the fallback), for every thread of the
// process (the library keeps its state in each thread apart; each is told the folder).
void setEphemerisPath(const std::string& path);
// Counts the folders set so far: what a cache of the engine's results is keyed by.
int ephemerisFolderGeneration();

}  // namespace zodrin::events
