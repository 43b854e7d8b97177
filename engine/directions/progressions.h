// Progressions (the sky of a moment after the birth read for a later date), the solar and
// lunar returns and the annual profections.
#pragma once

#include <optional>
#include <string_view>

#include "engine/directions/sky.h"

namespace zodrin::directions {

enum class Progression : int { Secondary, Tertiary, Minor };
const char* progressionId(Progression p);  // "secondary", "tertiary", "minor"
std::optional<Progression> progressionOfId(std::string_view id);

// The sidereal month in days.
inline constexpr double kSiderealMonth = 27.321662;

// The moment whose sky a progression reads for the date jd: secondary a day after the birth
// for each tropical year of life, tertiary a day for each sidereal month of life, minor a
// sidereal month for each year.
double progressedMomentOf(Progression p, double birthJd, double jd);

// The progressed sky: the bodies at the progressed moment; the Midheaven's right ascension
// moved by the progressed Sun's gain in right ascension (the solar arc in right ascension),
// the Midheaven, Ascendant and cusps from it at the birth latitude and obliquity.
struct Progressed {
  Progression kind = Progression::Secondary;
  double moment = 0;  // UT
  std::array<Ecliptic, kBodyPoints> body{};
  double ramc = 0;
  events::Houses houses;
};
Progressed progressedSky(const Sky& natal, Progression p, double jd, HouseSystem system,
                         Theory theory, EngineUse& use);

// The moment the Sun (or the Moon) is back at its natal longitude: the solar return of a year
// (the one nearest the birthday in it), the first lunar return from a moment on. Found to
// about a millisecond.
double solarReturn(const Sky& natal, int year, Theory theory, EngineUse& use);
double lunarReturn(const Sky& natal, double fromJd, Theory theory, EngineUse& use);

// The annual profection at an age in whole years: the Ascendant moved a sign a year, its sign
// (0 Aries .. 11 Pisces) and the sign's traditional ruler.
struct Profection {
  int age = 0;
  double ascendant = 0;
  int sign = 0;
  Body ruler = Body::Sun;
};
Profection profection(double natalAsc, int age);
// "Aries" .. "Pisces".
const char* signId(int sign);

}  // namespace zodrin::directions
