// The tolerances with which tests compare a value the code computes with the same value
// worked out another way (in another order, by another formula, from a worked example).
// Where the two must agree exactly a test says EXPECT_EQ, and the golden charts
// (data/golden) hold every number of a chart bit for bit; a tolerance is for the rest, and
// each is sized by what separates rounding from a fault.
#pragma once

namespace zodrin::tolerance {

// Angles in degrees. Both sides are a handful of operations on values of at most a
// million degrees, whose roundings stay below 1e-10; the smallest real fault, a lost second
// of time in RAMC (4e-3 degrees) or the smallest periodic term of a longitude (1.3e-3),
// is a million times the tolerance.
inline constexpr double kDegrees = 1e-9;

// Aspect weights, their sums and the criteria's scores. A sum is a dozen weights below 10
// added in an order the test need not copy, with roundings below 1e-13; a wrong window,
// weight or factor K moves the sums the tests take by 1e-2 or more. (A wrong
// degrees-per-radian factor moves a weight by only about 1e-11, below any tolerance: the
// golden charts pin the factors.)
inline constexpr double kWeights = 1e-9;

// Day counts in days. A count below 1e6 days through T = count / 36525 and back carries
// roundings near 1e-11 day; the smallest step a stored time can take, one second, is
// 1.2e-5 day.
inline constexpr double kDays = 1e-9;

// A town's coordinates from the atlas against the values a test writes down to four
// decimals: a thousandth of a degree (about 100 m) is above that rounding and far below the
// distance to another town of the same name.
inline constexpr double kAtlasDegrees = 1e-3;

}  // namespace zodrin::tolerance
