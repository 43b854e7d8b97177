// The motherhood / fatherhood findings read from the fifth house: the heading and the
// short statements the panel lists, computed from the panel's own chart copy.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/chart/placement.h"

namespace zodrin {

struct ParenthoodFindings {
  std::string heading;             // CP866, leading blanks kept
  std::vector<std::string> lines;  // CP866, in the order printed; a two-line entry is two lines
  int n = 0;                       // number of lines (sizes the box)
};

// The two rulers (body indices) of the sign holding a cusp longitude; 330 and above
// count as Pisces.
std::pair<int, int> SignRulers(double cuspLongitude);

// Hard and soft aspect sums of body k against the Sun, Moon, planets (and, for the hard
// sum, a conjunction with the South node); the North node adds nothing.
double HardSum(const BodyTable& longitude, int k);
double SoftSum(const BodyTable& longitude, int k);
// SoftSum / HardSum >= 2; a body without any hard aspect counts as well aspected.
bool WellAspected(const BodyTable& longitude, int k);

// Body a squares (difference within 3.5 of 90 or 270) or opposes (within 4.5 of 180) b.
bool SquaresOrOpposes(const BodyTable& longitude, int a, int b);

// The findings of a chart given by its twelve longitudes and cusps (index 1..12).
ParenthoodFindings parenthoodFindingsFor(const BodyTable& longitude, const BodyTable& cusp,
                                         char sex);

// The findings for the moment T, sidereal time RAMC and latitude, from a fresh chart copy.
ParenthoodFindings parenthoodFindings(double T, double RAMC, int16_t latDeg, int16_t latMin,
                                      char sex);

}  // namespace zodrin
