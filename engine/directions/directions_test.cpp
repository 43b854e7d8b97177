// The rectifier's toolbox against computations of its own: the cusps against swetest, the
// primary directions against the semi-arc formula, the angles' formulas and the library's
// house cusps turned by hand, the solar-arc key and the returns against root searches here.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "engine/directions/primary.h"
#include "engine/directions/progressions.h"
#include "engine/events/search.h"
#include "engine/events/techniques.h"

namespace zodrin::directions {
namespace {

using events::HouseSystem;
using events::norm360;
using events::wrap180;

constexpr double kRad = M_PI / 180.0;
double sind(double x) { return std::sin(x * kRad); }
double tand(double x) { return std::tan(x * kRad); }
double asind(double x) { return std::asin(x) / kRad; }

// Moscow, 1 April 1985 10:30 UT.
constexpr double kLat = 55.75, kLon = 37.6167;
double birthJd() { return events::julianDay(1985, 4, 1, 10.5); }

// swetest's cusps for a system letter.
std::array<double, 13> swetestCusps(double lat, double lon, char letter) {
  char command[200];
  std::snprintf(command, sizeof command,
                "swetest -b1.4.1985 -ut10:30:00 -house%.4f,%.4f,%c -fPl -p -head -eswe 2>&1", lon,
                lat, letter);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
  std::array<double, 13> cusp{};
  char line[256];
  while (pipe && std::fgets(line, sizeof line, pipe.get())) {
    int n = 0;
    double v = 0;
    if (std::sscanf(line, "house %d %lf", &n, &v) == 2 && n >= 1 && n <= 12) cusp[n] = v;
  }
  return cusp;
}

TEST(HouseSystems, CuspsAsSwetestGivesThemAndPorphyryBeyondThePolarCircle) {
  for (const events::HouseSystemRow& row : events::houseSystemTable()) {
    for (double lat : {kLat, -33.87, 70.0}) {
      const events::Houses h = events::preciseHouses(birthJd(), lat, kLon, row.system);
      // Only the systems built on the semi-arcs lose their cusps up north.
      const bool fallsBack =
          lat > 66.6 && (row.system == HouseSystem::Placidus || row.system == HouseSystem::Koch);
      EXPECT_EQ(h.fellBack(), fallsBack) << row.id << " " << lat;
      const auto expected = swetestCusps(lat, kLon, fallsBack ? 'O' : row.letter);
      for (int k = 1; k <= 12; ++k)
        EXPECT_NEAR(wrap180(h.angles.cusp[k] - expected[k]), 0, 1e-4)
            << row.id << " " << lat << " cusp " << k;
      if (fallsBack) {
        EXPECT_NE(events::fallbackNotice(h).find("Porphyry"), std::string::npos);
      }
    }
  }
  EXPECT_EQ(events::houseSystemOfId("whole-sign"), HouseSystem::WholeSign);
  EXPECT_FALSE(events::houseSystemOfId("Placidus"));
}

// A sky made by hand: the significator and the promissor where a case needs them.
Sky handSky(double ramc, double phi) {
  Sky s;
  s.jd = birthJd();
  s.latitude = phi;
  s.ramc = ramc;
  s.eps = 23.44;
  const events::Houses h = events::housesOfRamc(ramc, phi, s.eps, HouseSystem::Placidus);
  s.mc = h.angles.mc;
  s.asc = h.angles.asc;
  for (int k = 0; k < kBodyPoints; ++k) s.body[k] = {norm360(37.0 * k + 11), 1.5 - 0.4 * k};
  return s;
}

std::optional<double> arcIn(const std::vector<Direction>& v, Point p, Point sig, int aspect,
                            int side = 1) {
  for (const Direction& d : v)
    if (d.promissor == p && d.significator == sig && d.aspect == aspect && d.side == side)
      return d.arc;
  return std::nullopt;
}

struct Oblique {
  double ra, dec, ad;
};
Oblique obliqueOf(double lon, double lat, double eps, double phi) {
  // Right ascension and declination by the textbook formulas.
  const double dec = asind(sind(lat) * std::cos(eps * kRad) +
                           std::cos(lat * kRad) * std::sin(eps * kRad) * sind(lon));
  const double ra =
      norm360(std::atan2(sind(lon) * std::cos(eps * kRad) - tand(lat) * std::sin(eps * kRad),
                         std::cos(lon * kRad)) /
              kRad);
  return {ra, dec, asind(tand(phi) * tand(dec))};
}

TEST(PrimaryDirections, ToTheAnglesByTheirFormulasInEveryMethod) {
  for (double ramc : {12.0, 133.0, 251.0, 347.0}) {
    const Sky s = handSky(ramc, kLat);
    for (Method m :
         {Method::Mundane, Method::Zodiacal, Method::Regiomontanus, Method::Topocentric}) {
      const auto direct = primaryArcs(s, m, false), converse = primaryArcs(s, m, true);
      for (int k : {0, 3, 6}) {  // Sun, Venus, Saturn
        const Ecliptic& b = s.body[k];
        const Oblique o = obliqueOf(b.lon, m == Method::Mundane ? b.lat : 0, s.eps, kLat);
        const double expected[4] = {norm360(o.ra - ramc), norm360(o.ra - o.ad - (ramc + 90)),
                                    norm360(o.ra - ramc - 180), norm360(o.ra + o.ad - (ramc - 90))};
        const Point angles[4] = {Point::MC, Point::ASC, Point::IC, Point::DSC};
        for (int a = 0; a < 4; ++a) {
          const auto arc = arcIn(direct, bodyPoint(k), angles[a], 0);
          const auto back = arcIn(converse, bodyPoint(k), angles[a], 0);
          ASSERT_TRUE(arc && back) << methodId(m) << " " << k << " " << a;
          EXPECT_NEAR(wrap180(*arc - expected[a]), 0, 0.01) << methodId(m) << " " << a;
          EXPECT_NEAR(wrap180(*back + expected[a]), 0, 0.01) << methodId(m) << " " << a;
        }
      }
    }
  }
}

TEST(PrimaryDirections, MundaneBySemiArcProportion) {
  // arc = MD_P - (MD_S / SA_S) * SA_P from the same meridian, in the same half of the circle.
  for (double ramc : {20.0, 110.0, 200.0, 290.0}) {
    const Sky s = handSky(ramc, kLat);
    const auto direct = primaryArcs(s, Method::Mundane, false);
    for (int p = 2; p < kBodyPoints; ++p)
      for (int g : {0, 1}) {
        const Oblique P = obliqueOf(s.body[p].lon, s.body[p].lat, s.eps, kLat);
        const Oblique S = obliqueOf(s.body[g].lon, s.body[g].lat, s.eps, kLat);
        const double hs = wrap180(ramc - S.ra);  // west positive
        double target;
        if (std::fabs(hs) <= 90 + S.ad)
          target = hs / (90 + S.ad) * (90 + P.ad);
        else
          target = 180 + wrap180(hs - 180) / (90 - S.ad) * (90 - P.ad);
        const double expected = norm360(target - norm360(ramc - P.ra));
        const auto arc = arcIn(direct, bodyPoint(p), bodyPoint(g), 0);
        ASSERT_TRUE(arc);
        EXPECT_NEAR(wrap180(*arc - expected), 0, 0.01) << ramc << " " << p << " to " << g;
      }
  }
}

TEST(PrimaryDirections, ToAPointOnACuspTheSkyTurnsTheCuspOntoThePromissor) {
  // A significator on a cusp of the method's own houses: the arc is the turn of the sky
  // after which that cusp stands on the promissor's ecliptic point.
  struct Case {
    Method method;
    char letter;
  };
  for (const Case c : {Case{Method::Zodiacal, 'P'}, Case{Method::Regiomontanus, 'R'},
                       Case{Method::Topocentric, 'T'}}) {
    for (int cusp : {11, 12, 2, 3, 5, 6, 8, 9}) {
      const double ramc = 77, phi = c.method == Method::Topocentric ? -41.3 : kLat, eps = 23.44;
      auto cuspAt = [&](double r) {
        double cusps[13], ascmc[10];
        swe_houses_armc(norm360(r), phi, eps, c.letter, cusps, ascmc);
        return cusps[cusp];
      };
      Sky s = handSky(ramc, phi);
      s.eps = eps;
      s.body[0] = {cuspAt(ramc), 0};           // the Sun on the cusp
      const double promissor = s.body[4].lon;  // Mars
      // The library's cusp moves on as the sky turns: the first turn where it meets Mars.
      double lo = 0, hi = 0;
      for (double t = 0; t < 360; t += 0.5)
        if (wrap180(cuspAt(ramc + t) - promissor) < 0 &&
            wrap180(cuspAt(ramc + t + 0.5) - promissor) >= 0) {
          lo = t;
          hi = t + 0.5;
          break;
        }
      for (int k = 0; k < 50; ++k) {
        const double mid = (lo + hi) / 2;
        (wrap180(cuspAt(ramc + mid) - promissor) < 0 ? lo : hi) = mid;
      }
      const auto arc = arcIn(primaryArcs(s, c.method, false), Point::Mars, Point::Sun, 0);
      ASSERT_TRUE(arc) << methodId(c.method) << " cusp " << cusp;
      EXPECT_NEAR(*arc, lo, 0.01) << methodId(c.method) << " cusp " << cusp;
    }
  }
}

TEST(PrimaryDirections, AspectsAndKeys) {
  const Sky s = handSky(133, kLat);
  // In the zodiac an aspect is the ecliptic point: Mars' square to the MC is the point 90
  // degrees on culminating.
  const Oblique sq = obliqueOf(s.body[4].lon + 90, 0, s.eps, kLat);
  EXPECT_NEAR(*arcIn(primaryArcs(s, Method::Zodiacal, false), Point::Mars, Point::MC, 90),
              norm360(sq.ra - 133), 0.01);
  // In mundo a sextile is two thirds of a semi-arc past the significator's place: to the MC,
  // two thirds of the diurnal semi-arc west of the meridian.
  const Oblique m = obliqueOf(s.body[4].lon, s.body[4].lat, s.eps, kLat);
  EXPECT_NEAR(*arcIn(primaryArcs(s, Method::Mundane, false), Point::Mars, Point::MC, 60),
              norm360(2.0 / 3 * (90 + m.ad) - norm360(133 - m.ra)), 0.01);

  EngineUse use;
  EXPECT_DOUBLE_EQ(*yearsOfArc(Key::Ptolemy, 30, birthJd(), Theory::Files, use), 30);
  EXPECT_NEAR(*yearsOfArc(Key::Naibod, 30, birthJd(), Theory::Files, use), 30 / 0.985647, 1e-12);
  // The solar arc in right ascension: the day after birth whose Sun has gained the arc.
  auto raSun = [](double jd) {
    double xx[6];
    char err[256];
    swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, err);
    return xx[0];
  };
  for (double arc : {0.5, 17.3, 64.0}) {
    double lo = 0, hi = 100;
    for (int k = 0; k < 60; ++k) {
      const double mid = (lo + hi) / 2;
      (norm360(raSun(birthJd() + mid) - raSun(birthJd())) < arc ? lo : hi) = mid;
    }
    EXPECT_NEAR(*yearsOfArc(Key::SolarArc, arc, birthJd(), Theory::Files, use), lo, 1e-6) << arc;
  }
  EXPECT_FALSE(yearsOfArc(Key::SolarArc, 200, birthJd(), Theory::Files, use, 120));
}

TEST(PrimaryDirections, DatesWithinTheSpanByDate) {
  const Sky s = skyAt(birthJd(), kLat, kLon);
  EngineUse use;
  const double from = birthJd() + 20 * 365.2422, to = birthJd() + 40 * 365.2422;
  const auto v =
      directionsBetween(s, Method::Mundane, Key::Naibod, false, from, to, Theory::Files, use);
  ASSERT_FALSE(v.empty());
  for (size_t k = 0; k < v.size(); ++k) {
    EXPECT_GE(v[k].jd, from);
    EXPECT_LE(v[k].jd, to);
    EXPECT_NEAR(v[k].jd, birthJd() + v[k].arc / 0.985647 * 365.2422, 1e-6);
    if (k) {
      EXPECT_LE(v[k - 1].jd, v[k].jd);
    }
  }
  // Symbolic: a point moves a degree a year along the ecliptic onto another's aspect.
  const auto sym =
      directionsBetween(s, Method::Symbolic, Key::Ptolemy, false, s.jd, to, Theory::Files, use);
  ASSERT_FALSE(sym.empty());
  for (const Direction& d : sym) {
    // An angle never aims at its own axis (MC to IC would be exact at every arc of an aspect).
    EXPECT_FALSE((d.promissor == Point::MC && d.significator == Point::IC) ||
                 (d.promissor == Point::ASC && d.significator == Point::DSC))
        << pointId(d.promissor) << " " << d.aspect;
    EXPECT_NEAR(wrap180(longitudeOf(s, d.promissor) + d.years - longitudeOf(s, d.significator) -
                        d.side * d.aspect),
                0, 1e-9);
  }
}

TEST(PrimaryDirections, TheEventSearchFindsAnEventOnADirectionsDate) {
  // A birth minute of the window; a direction by the toolbox's own computation at that minute
  // gives the date; the search's evidence at that minute is that direction, exact then.
  using namespace events;
  const BirthPlace birth{1963, 3, 17, 55.75, 37.62};
  Window w;
  w.firstSecond = 4 * 3600;
  w.lastSecond = 5 * 3600;
  const TablesPtr t = buildTables(birth, w, julianDay(2025, 6, 1, 0));
  const int c = 35;
  const double jd = julianDay(1963, 3, 17, 0) + w.secondOf(c) / 86400.0;
  const Sky s = skyAt(jd, birth.latitude, birth.longitude);
  TechniqueSet only;
  for (const TechniqueRow& row : techniqueTable()) only.set(row.technique, false);
  only.set(Technique::PrimaryDirections, true);
  // The bodies' conjunctions with the four angles within the life (the search follows the
  // ten bodies, not the node).
  int checked = 0;
  for (Method m : {Method::Mundane, Method::Zodiacal})
    for (const Direction& d : primaryArcs(s, m, false)) {
      if (d.aspect != 0 || d.arc < 3 || d.arc > 55 || d.promissor == Point::Node ||
          static_cast<int>(d.significator) < static_cast<int>(Point::MC))
        continue;
      ++checked;
      const double exact = jd + d.arc / 0.985647 * kTropicalYear;
      int y, mo, day;
      double h;
      calendarDate(exact, y, mo, day, h);
      const Event e{{y, mo, day}, EventKind::CareerRise, ""};
      const Contact got = explainEvent(*t, e, only, c);
      const std::string what =
          std::string(methodId(m)) + " " + pointId(d.promissor) + " " + pointId(d.significator);
      EXPECT_EQ(got.technique, Technique::PrimaryDirections) << what;
      EXPECT_EQ(got.movingBody, kTenBodies[static_cast<int>(d.promissor)]) << what;
      EXPECT_STREQ(got.method, methodId(m)) << what;
      EXPECT_LT(got.separation, 0.01) << what;
      ASSERT_TRUE(got.exactJd) << what;
      EXPECT_NEAR(*got.exactJd, exact, 1.0) << what;
      EXPECT_EQ(movingPointName(got), std::string("directed ") + pointId(d.promissor));
    }
  EXPECT_GE(checked, 3);
}

TEST(PrimaryDirections, TheMomentsADirectedAngleIsExactForAnEvent) {
  // The solar arc's directed angles: at each moment the list gives, a window of that one
  // second has the directed angle on the natal body (or opposite it).
  using namespace events;
  const BirthPlace birth{1963, 3, 17, 55.75, 37.62};
  Window w;
  w.firstSecond = 3 * 3600;
  w.lastSecond = 6 * 3600;
  const double today = julianDay(2025, 6, 1, 0);
  const TablesPtr t = buildTables(birth, w, today);
  TechniqueSet only;
  for (const TechniqueRow& row : techniqueTable()) only.set(row.technique, false);
  only.set(Technique::SolarArc, true);
  const std::vector<Event> events{{{1985, 6, 22}, EventKind::Marriage, ""},
                                  {{1994, 11, 3}, EventKind::DeathFather, ""}};
  const std::vector<ExactMoment> moments = exactAngleMoments(*t, events, only);
  ASSERT_GE(moments.size(), 4u);
  for (size_t k = 0; k < moments.size(); ++k) {
    const ExactMoment& m = moments[k];
    if (k) {
      EXPECT_LE(moments[k - 1].second, m.second);
    }
    EXPECT_GE(m.second, w.firstSecond);
    EXPECT_LE(m.second, w.lastSecond);
    ASSERT_TRUE(m.contact.movingCusp == 1 || m.contact.movingCusp == 4 ||
                m.contact.movingCusp == 7 || m.contact.movingCusp == 10);
    EXPECT_TRUE(m.contact.aspect == 0 || m.contact.aspect == 180);
    Window one;
    one.firstSecond = one.lastSecond = m.second;
    const TablesPtr at = buildTables(birth, one, today);
    const double middle = spanOf(events[m.event].date).middle();
    const NatalPoints natal = natalAt(*at, 0);
    const double directed =
        natal.cusp[m.contact.movingCusp] + movingPointsAt(*at, 0, middle).solarArc;
    EXPECT_NEAR(std::fabs(wrap180(directed - natal.body[tenBodyIndex(m.contact.natalBody)] -
                                  m.contact.aspect)),
                0, 0.01)
        << m.second << " " << movingPointName(m.contact) << " " << natalPointName(m.contact);
  }
}

TEST(Returns, SolarAndLunarToTheSecond) {
  const Sky s = skyAt(birthJd(), kLat, kLon);
  auto lon = [](int body, double jd) {
    double xx[6];
    char err[256];
    swe_calc_ut(jd, body, SEFLG_SWIEPH, xx, err);
    return xx[0];
  };
  // Our own root: bisection over a bracket the body is known to cross.
  auto root = [&](int body, double target, double lo, double hi) {
    for (int k = 0; k < 60; ++k) {
      const double mid = (lo + hi) / 2;
      (wrap180(lon(body, mid) - target) < 0 ? lo : hi) = mid;
    }
    return lo;
  };
  EngineUse use;
  for (int year : {1986, 2000, 2024}) {
    const double jd = events::julianDay(year, 4, 1, 10.5);
    EXPECT_NEAR(solarReturn(s, year, Theory::Files, use),
                root(SE_SUN, s.body[0].lon, jd - 3, jd + 3), 1.0 / 86400)
        << year;
  }
  const double may = events::julianDay(2010, 5, 1, 0);
  const double lunar = lunarReturn(s, may, Theory::Files, use);
  EXPECT_GE(lunar, may);
  EXPECT_LT(lunar, may + 27.4);
  EXPECT_NEAR(lunar, root(SE_MOON, s.body[1].lon, lunar - 0.5, lunar + 0.5), 1.0 / 86400);
}

TEST(Progressions, MomentsAndTheProgressedMidheaven) {
  const Sky s = skyAt(birthJd(), kLat, kLon);
  const double jd = birthJd() + 30 * 365.2422;
  EXPECT_NEAR(progressedMomentOf(Progression::Secondary, birthJd(), jd), birthJd() + 30, 1e-9);
  EXPECT_NEAR(progressedMomentOf(Progression::Tertiary, birthJd(), jd),
              birthJd() + 30 * 365.2422 / 27.321662, 1e-9);
  EXPECT_NEAR(progressedMomentOf(Progression::Minor, birthJd(), jd), birthJd() + 30 * 27.321662,
              1e-9);
  EngineUse use;
  const Progressed p =
      progressedSky(s, Progression::Secondary, jd, HouseSystem::Placidus, Theory::Files, use);
  // MC_p = atan2(sin RAMC_p, cos RAMC_p cos eps), RAMC_p by the Sun's gain in right ascension.
  EXPECT_NEAR(
      wrap180(p.houses.angles.mc -
              std::atan2(sind(p.ramc), std::cos(p.ramc * kRad) * std::cos(s.eps * kRad)) / kRad),
      0, 1e-6);
  EXPECT_NEAR(wrap180(p.ramc - s.ramc), 30 * 0.9856, 2.5);
  EXPECT_NEAR(p.body[0].lon, pointAt(Point::Sun, birthJd() + 30, Theory::Files, use).lon, 1e-9);
}

TEST(Profections, ASignAYearAndItsRuler) {
  struct Case {
    double asc;
    int age, sign;
    Body ruler;
  };
  for (const Case c : {Case{10, 0, 0, Body::Mars}, Case{10, 4, 4, Body::Sun},
                       Case{355, 1, 0, Body::Mars}, Case{100, 25, 4, Body::Sun},
                       Case{200, 7, 1, Body::Venus}, Case{290, 1, 10, Body::Saturn}}) {
    const Profection p = profection(c.asc, c.age);
    EXPECT_EQ(p.sign, c.sign) << c.asc << " " << c.age;
    EXPECT_EQ(p.ruler, c.ruler) << c.asc << " " << c.age;
  }
}

}  // namespace
}  // namespace zodrin::directions
