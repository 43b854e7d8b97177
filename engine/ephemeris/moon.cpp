// The Moon from its mean elements and the twenty main periodic terms; the true node from the
// mean node and one solar term.
#include <array>

#include "engine/ephemeris/degrees.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/ephemeris/sun_view.h"

namespace zodrin {

using namespace ephemeris_detail;

namespace {

// One periodic term: coefficient * sin(d D + m M + mp M' + f F), times E where marked.
struct MoonTerm {
  double coefficient;
  int d, m, mp, f;
  bool timesE;
};

// In the order they are added (term 1 goes in before the mean longitude).
static constexpr std::array<MoonTerm, 20> kMoonTerms{{
    {+6.28875, 0, 0, 1, 0, false},    //  M'
    {+1.274018, 2, 0, -1, 0, false},  //  2D - M'
    {+0.658309, 2, 0, 0, 0, false},   //  2D
    {+0.213616, 0, 0, 2, 0, false},   //  2M'
    {-0.185596, 0, 1, 0, 0, true},    //  M
    {-0.114336, 0, 0, 0, 2, false},   //  2F
    {+0.058793, 2, 0, -2, 0, false},  //  2D - 2M'
    {+0.057212, 2, -1, -1, 0, true},  //  2D - M - M'
    {+0.05332, 2, 0, 1, 0, false},    //  2D + M'
    {+0.045874, 2, -1, 0, 0, true},   //  2D - M
    {+0.041024, 0, -1, 1, 0, true},   //  M' - M
    {-0.034718, 1, 0, 0, 0, false},   //  D
    {-0.030465, 0, 1, 1, 0, true},    //  M + M'
    {+0.015326, 2, 0, 0, -2, false},  //  2D - 2F
    {-0.012528, 0, 0, 1, 2, false},   //  2F + M'
    {-0.01098, 0, 0, -1, 2, false},   //  2F - M'
    {+0.010674, 4, 0, -1, 0, false},  //  4D - M'
    {+0.010034, 0, 0, 3, 0, false},   //  3M'
    {+0.008548, 4, 0, -2, 0, false},  //  4D - 2M'
    {-0.00791, 2, 1, -1, 0, true},    //  M - M' + 2D
}};

}  // namespace

double MoonLongitude(double T) {
  // The elements are not reduced; only the final longitude is.
  double Lp = 270.434164 + 481267.8831 * T;
  double M = 358.475833 + 35999.0498 * T;
  double Mp = 296.104608 + 477198.8491 * T + 0.009192 * T * T;
  double D = 350.737486 + 445267.1142 * T;
  double F = 11.250889 + 483202.0251 * T - 0.003211 * T * T;
  double E = 1 - 0.002495 * T;

  // All arguments first, then all sines (staged, see ephemeris.h).
  std::array<double, kMoonTerms.size()> argument{}, sine{};
  for (std::size_t k = 0; k < kMoonTerms.size(); ++k) {
    const MoonTerm& t = kMoonTerms[k];
    argument[k] = rad(t.d * D + t.m * M + t.mp * Mp + t.f * F);
  }
  for (std::size_t k = 0; k < kMoonTerms.size(); ++k) sine[k] = std::sin(argument[k]);
  double lambda = 0;
  for (std::size_t k = 0; k < kMoonTerms.size(); ++k) {
    const MoonTerm& t = kMoonTerms[k];
    double term = t.coefficient * sine[k];
    lambda += t.timesE ? term * E : term;
    if (k == 0) lambda += Lp;
  }
  return Norm360(lambda);
}

double NorthNode(double T) { return ephemeris_detail::northNode(T, SunLongitude(T)); }

double ephemeris_detail::northNode(double T, double S) {
  double T2 = T * T;
  double meanNode = 259.183275 - 1934.142 * T + 0.002078 * T2 + 0.0000022 * T2 * T;
  // The true node swings with twice the Sun's distance from the mean node.
  double node = meanNode + sinDeg(2 * (S - meanNode)) * (1.66 - 0.16 * cosDeg(95 - S));
  return Norm360(node);
}

double oppositeNode(double n) { return n > 180 ? n - 180 : n + 180; }

double SouthNode(double T) { return oppositeNode(NorthNode(T)); }

}  // namespace zodrin
