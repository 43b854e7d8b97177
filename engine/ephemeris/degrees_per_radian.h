// The four degrees-per-radian factors of the chart computation, side by side. They are not
// one value: each part of the method has always converted angles with its own factor, and
// the grades and verdicts depend on the last bits of every one of them, so each stays
// exactly as it is and each part keeps to its own. (The golden charts in data/golden hold
// all four in place.)
//
//   name                 value               what it is                        used by
//   DegPerRad            57.2957795129       a ten-place literal, below 180/pi  the ephemeris
//   kDegPerRad           57.29577951308232   180/pi in double precision         the house cusps
//   kPlacementDegPerRad  57.29577951290412   DegPerRad as a six-byte Real       harmony, tension
//   degreesPerRadian     57.29577951307874   180/pi as a six-byte Real          grades, parenthood
//
// (A six-byte Real keeps 40 significant bits; those two are the values such a number holds,
// carried over exactly into double precision.)
#pragma once

namespace zodrin {

// The ephemeris: every routine of the Sun, the Moon, the nodes and the planets, Kepler's
// equation and the Sun's nutation term.
inline constexpr double DegPerRad = 57.2957795129;

// The house code: the sidereal time's Midheaven, the Ascendant and the Placidus cusps.
inline constexpr double kDegPerRad = 57.29577951308232;

// The placement code: the weights of the harmony and tension sums (HarmonySum,
// TensionSum), from which the criteria's ratios and votes come.
inline constexpr double kPlacementDegPerRad = 57.29577951290412;

// The strength code and the parenthood findings: the aspect sum of the strength grades and
// the hard and soft sums of the parenthood panel.
inline constexpr double degreesPerRadian = 57.29577951307874;

}  // namespace zodrin
