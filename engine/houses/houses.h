// Time and houses: the day count and time argument T of a stored birth moment, the local
// sidereal time RAMC, the Midheaven, the Ascendant and the Placidus house cusps.
// The birth time is used exactly as stored and read as Greenwich time; latitudes and
// longitudes are whole degrees and minutes, both parts carrying the sign (north and east
// positive). Every routine is a pure function of its arguments.
#pragma once

#include <array>
#include <cstdint>

namespace zodrin {

// Julian centuries from 1899 December 31, 12h, of a Gregorian (proleptic) date and time.
// 1900-01-01 0h is day 0.5; 2000-01-01 12h gives exactly T = 1.
double DayT(int16_t day, int16_t month, int16_t year, int16_t hour, int16_t minute, int16_t second);

// Local sidereal time of the moment at the given longitude, as an angle in degrees
// (Norm360 range).
double SiderealTime(int16_t day, int16_t month, int16_t year, int16_t hour, int16_t minute,
                    int16_t second, int16_t longitudeDeg, int16_t longitudeMin);

// Beyond this latitude (degrees) the cusps are computed as for the equator.
inline constexpr double PolarLimit = 66.56;

// Cusp 10.
double MC(double RAMC);

// Cusp 1.
double Ascendant(double RAMC, int16_t latitudeDeg, int16_t latitudeMin);

// Cusps 1, 2, 3, 5, 6: a closed estimate followed by exactly one correction step against
// the Placidus condition. Any other n throws std::out_of_range.
double HouseCusp(int n, double RAMC, int16_t latitudeDeg, int16_t latitudeMin);

// The Placidus condition: the oblique ascension of the point (lambda, beta) for house n,
// degrees; -1.0 when the point never rises at this latitude.
double HouseObliqueAscension(double lambda, double beta, int n, int16_t latitudeDeg,
                             int16_t latitudeMin);

// Cusps 4, 7, 8, 9, 11, 12: exactly opposite cusps 10, 1, 2, 3, 5, 6. Any other n throws
// std::out_of_range.
double OppositeCusp(int n, double RAMC, int16_t latitudeDeg, int16_t latitudeMin);

// Fills cusp[1..12] (cusp[0] is left alone), each bit for bit as MC, HouseCusp and
// OppositeCusp give it.
void AllCusps(double RAMC, int16_t latitudeDeg, int16_t latitudeMin, std::array<double, 13>& cusp);

}  // namespace zodrin
