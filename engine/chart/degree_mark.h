// The marked degrees: windows of ecliptic longitude fixed against the stars, given for
// T = 0 and carried forward by the general precession.
#pragma once

#include <span>
#include <string_view>

namespace zodrin {

struct DegreeWindow {
  double lower, upper;  // degrees at T = 0, both bounds open
};

// General precession in longitude, degrees per Julian century.
inline constexpr double kPrecessionPerCentury = 1.3956;

// The windows of body b (empty for the nodes, Uranus, Neptune and Pluto).
std::span<const DegreeWindow> MarkedWindows(int b);

// Whether a longitude of body b lies in one of its windows moved to T (no wrap at 360).
bool OnMarkedDegree(int b, double longitude, double T);

// "  *  " when body b stands on a marked degree at T, else "     ". Computes the
// body's longitude itself with its own position routine.
std::string_view DegreeMark(int b, double T);

}  // namespace zodrin
