#include "engine/events/primary_search.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/events/spherical.h"

namespace zodrin::events {
namespace {

constexpr float kNoDirection = 270;

// The aspect a separation is, or -1.
int aspectOf(double separation) {
  const double d = std::fabs(wrap180(separation));
  for (int a : {0, 60, 90, 120, 180})
    if (std::fabs(d - a) < 1e-9) return a;
  return -1;
}

// The points the directions carry: each body as it stands (in mundo), then its eight
// ecliptic aspect points (in zodiaco).
constexpr int kOffsets[8] = {0, 60, 90, 120, 180, 240, 270, 300};
constexpr int kPoints = kBodyCount * 9;

// A point's right ascension and ascensional difference; none for a circumpolar point.
struct Oblique {
  double ra = 0, ad = 0;
  bool valid = false;
};

// The points an hour apart over the candidates, read by four-point interpolation: within a
// few millionths of a degree of the exact values even for the Moon.
struct Samples {
  double start = 0;
  std::vector<std::array<Oblique, kPoints>> at;
  Oblique of(int p, double jd) const {
    const double x = (jd - start) * 24;
    const int i = std::clamp(static_cast<int>(std::floor(x)), 1, static_cast<int>(at.size()) - 3);
    const double u = x - i;
    const Oblique* q[4] = {&at[i - 1][p], &at[i][p], &at[i + 1][p], &at[i + 2][p]};
    for (const Oblique* o : q)
      if (!o->valid) return {};
    const double c[4] = {-u * (u - 1) * (u - 2) / 6, (u + 1) * (u - 1) * (u - 2) / 2,
                         -(u + 1) * u * (u - 2) / 2, (u + 1) * u * (u - 1) / 6};
    double ra = 0, ad = 0;
    for (int k = 0; k < 4; ++k) {
      ra += c[k] * (q[1]->ra + wrap180(q[k]->ra - q[1]->ra));
      ad += c[k] * q[k]->ad;
    }
    return {ra, ad, true};
  }
};

Samples samplesOver(double first, double last, double eps, double latitude, Theory theory,
                    EngineUse& use) {
  Samples s;
  s.start = first - 2.0 / 24;
  const int count = static_cast<int>(std::ceil((last - s.start) * 24)) + 4;
  s.at.resize(count);
  auto oblique = [&](const Equatorial& q) {
    const auto ad = ascensionalDifference(q.dec, latitude);
    return ad ? Oblique{q.ra, *ad, true} : Oblique{};
  };
  for (int k = 0; k < count; ++k)
    for (int b = 0; b < kBodyCount; ++b) {
      double lon, lat;
      bodyEcliptic(kTenBodies[b], s.start + k / 24.0, theory, use, lon, lat);
      s.at[k][b] = oblique(equatorialOf(lon, lat, eps));
      for (int o = 0; o < 8; ++o)
        s.at[k][kBodyCount + 8 * b + o] = oblique(equatorialOf(lon + kOffsets[o], 0, eps));
    }
  return s;
}

}  // namespace

PrimaryTables primaryTables(const std::vector<double>& jd, const std::vector<double>& ramc,
                            double eps, double latitude, Theory theory, EngineUse& use) {
  PrimaryTables t;
  const int n = static_cast<int>(jd.size());
  t.jd0 = n > 0 ? jd.front() : 0;
  // In mundo: the twelve positions; each is named by its aspects to the angles (0 MC, 90 DSC,
  // 180 IC, 270 ASC).
  constexpr int kAngleCusp[4] = {10, 7, 4, 1};
  for (int b = 0; b < kBodyCount; ++b)
    for (int pos = 0; pos < 360; pos += 30) {
      PrimaryTarget g;
      g.body = kTenBodies[b];
      for (int a = 0; a < 4; ++a)
        if (const int asp = aspectOf(pos - 90 * a); asp >= 0) {
          g.cusp[g.namings] = kAngleCusp[a];
          g.aspect[g.namings++] = asp;
        }
      t.target.push_back(g);
    }
  // In zodiaco: the eight aspect points onto the meridian (MC; the point opposite on the IC)
  // and onto the eastern horizon (ASC; the point opposite on the DSC).
  for (int b = 0; b < kBodyCount; ++b)
    for (int o : kOffsets)
      for (int axis : {10, 1}) {
        PrimaryTarget g;
        g.body = kTenBodies[b];
        g.mundane = false;
        g.namings = 2;
        g.cusp = {axis, axis == 10 ? 4 : 7, 0, 0};
        g.aspect = {aspectOf(o), aspectOf(o + 180), 0, 0};
        t.target.push_back(g);
      }
  t.arc.assign(t.target.size(), std::vector<float>(n, kNoDirection));
  if (n == 0) return t;
  const Samples samples = samplesOver(jd.front(), jd.back(), eps, latitude, theory, use);
  for (int c = 0; c < n; ++c) {
    const double lead = (jd[c] - t.jd0) * kNaibodArcPerDay;
    size_t k = 0;
    for (int b = 0; b < kBodyCount; ++b) {
      const Oblique q = samples.of(b, jd[c]);
      for (int pos = 0; pos < 360; pos += 30, ++k)
        if (q.valid)
          t.arc[k][c] = static_cast<float>(placidusArcOf(q.ra, q.ad, pos, ramc[c]) + lead);
    }
    for (int p = kBodyCount; p < kPoints; ++p) {
      const Oblique q = samples.of(p, jd[c]);
      for (int target : {0, 270}) {
        if (q.valid)
          t.arc[k][c] = static_cast<float>(placidusArcOf(q.ra, q.ad, target, ramc[c]) + lead);
        ++k;
      }
    }
  }
  t.falling.resize(t.target.size());
  for (size_t g = 0; g < t.target.size(); ++g) {
    const std::vector<float>& q = t.arc[g];
    std::vector<float> u(q);
    bool steady = true;
    for (int c = 1; c < n && steady; ++c) {
      if (q[c] == kNoDirection || q[c - 1] == kNoDirection) steady = false;
      u[c] = u[c - 1] + static_cast<float>(wrap180(double(q[c]) - q[c - 1]));
      if (!(u[c] < u[c - 1])) steady = false;
    }
    if (steady && n > 0 && q[0] != kNoDirection) t.falling[g] = std::move(u);
  }
  return t;
}

double primaryArcAt(const PrimaryTables& t, int target, int c, const std::vector<double>& jd) {
  return t.arc[target][c] - (jd[c] - t.jd0) * kNaibodArcPerDay;
}

}  // namespace zodrin::events
