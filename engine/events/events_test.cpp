#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/events/search.h"
#include "engine/events/sensitive.h"
#include "engine/houses/houses.h"

namespace zodrin::events {
namespace {

// ---- The formulas, against values worked by hand ----

TEST(EventFormulas, AgeArcAndProgressedRamc) {
  EXPECT_NEAR(ageInYears(2451545.0 + 30 * 365.2422, 2451545.0), 30.0, 1e-12);
  EXPECT_DOUBLE_EQ(progressedMoment(2440000.25, 30.5), 2440030.75);
  // 20.25 - 350.5 = -330.25, i.e. 29.75 once past Aries.
  EXPECT_NEAR(solarArc(350.5, 20.25), 29.75, 1e-12);
  // The Sun's right ascension grew from 10 to 40: the Midheaven's by the same 30, past 360.
  EXPECT_NEAR(progressedRamc(350, 10, 40), 20, 1e-12);
  // Naibod: 30 years x 0.98564733 = 29.5694199.
  EXPECT_NEAR(naibodRamc(100, 30), 129.5694199, 1e-9);
}

TEST(EventFormulas, AnglesOfARightAscension) {
  struct Case {
    double ramc, eps, phi, mc, asc;
    const char* why;
  } cases[] = {
      // At the equinoxes the Midheaven is the right ascension itself.
      {0, 23.4367, 0, 0, 90, "Aries on the meridian at the equator: Cancer rises"},
      {90, 23.44, 0, 90, 180, "Cancer on the meridian at the equator: Libra rises"},
      // tan MC = tan 30 / cos 23.4367 = 0.57735 / 0.917484 = 0.629275: MC 32.180753.
      {30, 23.4367, 55.75, 32.180753, -1, "the Midheaven leads the right ascension"},
      // tan(ASC) = 1 / -(tan 55.75 sin 23.4367) = 1 / -0.584513: ASC 180 - 59.7085 = 120.2915.
      {0, 23.4367, 55.75, 0, 120.291467, "far north, Aries on the meridian"},
      {150, 23.4367, -33.9, -1, 257.532194, "southern latitude"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.mc >= 0) {
      EXPECT_NEAR(midheavenOfRamc(c.ramc, c.eps), c.mc, 1e-6);
    }
    if (c.asc >= 0) {
      EXPECT_NEAR(ascendantOfRamc(c.ramc, c.eps, c.phi), c.asc, 1e-6);
    }
  }
}

TEST(EventFormulas, SeparationClosenessAndWidenedOrbs) {
  struct Case {
    double a, b;
    int angle;
    double separation;
  } cases[] = {
      {100, 10, 90, 0}, {10, 100, 90, 0},  {100.5, 10, 90, 0.5}, {10, 350, 0, 20}, {350, 10, 0, 20},
      {185, 4, 180, 1}, {130, 10, 120, 0}, {250, 10, 120, 0},    {72, 10, 60, 2},  {0, 180, 0, 180},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(aspectSeparation(c.a, c.b, c.angle), c.separation, 1e-12)
        << c.a << " to " << c.b << " at " << c.angle;
  EXPECT_DOUBLE_EQ(closeness(0, 1), 1);
  EXPECT_DOUBLE_EQ(closeness(0.25, 1), 0.75);
  EXPECT_DOUBLE_EQ(closeness(1, 1), 0);
  EXPECT_DOUBLE_EQ(closeness(1.2, 1), 0);
}

// ---- The precise engine ----

// 1963-03-17 04:35:20 UT at 55.75 N 37.62 E.
constexpr double kLat = 55.75, kLon = 37.62;
double birthJd() { return julianDay(1963, 3, 17, 4 + 35 / 60.0 + 20 / 3600.0); }

TEST(PreciseEngine, AgreesWithAnIndependentEphemeris) {
  // PyEphem 4.1.4 (apparent geocentric, of date) for the moment above; it and Swiss
  // Ephemeris agree to a fraction of an arcsecond here, so 0.001 degrees is generous.
  struct Case {
    Body body;
    double longitude, rightAscension;
  } cases[] = {
      {Body::Sun, 355.8673259, 356.2073629},
      {Body::Moon, 251.0911253, 250.0691726},
      {Body::Saturn, 318.5960801, 321.3041094},
  };
  EngineUse use;
  for (const Case& c : cases) {
    const BodyPosition p = bodyPosition(c.body, birthJd());
    EXPECT_NEAR(p.longitude, c.longitude, 1e-3) << bodyId(c.body);
    EXPECT_NEAR(p.rightAscension, c.rightAscension, 1e-3) << bodyId(c.body);
    use.note(p.flags);
  }
  EXPECT_EQ(use.mode(), "files");
  const Angles a = preciseAngles(birthJd(), kLat, kLon);
  EXPECT_NEAR(a.ramc, 280.4907569, 1e-3);  // PyEphem's local sidereal time
  // The angles follow from the right ascension by the formulas the progressions use.
  EXPECT_NEAR(a.mc, midheavenOfRamc(a.ramc, a.obliquity), 1e-9);
  EXPECT_NEAR(a.asc, ascendantOfRamc(a.ramc, a.obliquity, kLat), 1e-9);
  EXPECT_NEAR(a.cusp[1], a.asc, 1e-12);
  EXPECT_NEAR(a.cusp[10], a.mc, 1e-12);
  EXPECT_NEAR(a.obliquity, 23.44, 0.01);
}

TEST(PreciseEngine, FallsBackToMoshierWithoutItsFilesAndSaysSo) {
  const BodyPosition files = bodyPosition(Body::Saturn, birthJd());
  setEphemerisPath("/nonexistent-ephemeris-folder");
  const BodyPosition moshier = bodyPosition(Body::Saturn, birthJd());
  setEphemerisPath(kEphemerisPath);
  EXPECT_FALSE(files.flags & SEFLG_MOSEPH);
  EXPECT_TRUE(moshier.flags & SEFLG_MOSEPH);
  EngineUse use;
  use.note(moshier.flags);
  EXPECT_EQ(use.mode(), "moshier");
  use.note(files.flags);
  EXPECT_EQ(use.mode(), "files+moshier");
  // Moshier's theory is good to about an arcsecond for the planets in this century.
  EXPECT_NEAR(moshier.longitude, files.longitude, 0.001);
  EXPECT_NEAR(bodyPosition(Body::Moon, birthJd(), Theory::Moshier).longitude,
              bodyPosition(Body::Moon, birthJd()).longitude, 0.001);
}

// ---- Kinds and dates ----

TEST(EventKinds, TableIsCompleteAndReadsBack) {
  std::set<std::string> ids;
  for (const KindRow& row : kindTable()) {
    EXPECT_EQ(&kindRow(row.kind), &row);
    EXPECT_EQ(kindOfId(row.id), row.kind);
    EXPECT_GT(row.cusps.count, 0) << row.id;
    EXPECT_GT(row.bodies.count, 0) << row.id;
    ids.insert(row.id);
  }
  EXPECT_EQ(ids, (std::set<std::string>{"marriage", "divorce", "child", "death-father",
                                        "death-mother", "move", "career-rise", "career-loss",
                                        "accident", "illness", "studies"}));
  EXPECT_FALSE(kindOfId("wedding"));
  EXPECT_FALSE(kindOfId("Marriage"));
}

TEST(EventKinds, ConcernOfPointsAndBodies) {
  struct Case {
    EventKind kind;
    int cusp;
    Body body;
    double concern;
  } cases[] = {
      {EventKind::Marriage, 7, Body::Venus, 1.0},    // both named
      {EventKind::Marriage, 10, Body::Venus, 0.95},  // an angle it does not name
      {EventKind::Marriage, 10, Body::Pluto, 0.9},   // neither named
      {EventKind::Child, 5, Body::Jupiter, 1.0},
      {EventKind::Child, 11, Body::Jupiter, 0},  // a cusp it does not name: no contact
      {EventKind::Child, 1, Body::Saturn, 0.9},
      {EventKind::Move, 4, Body::Moon, 1.0},
      {EventKind::Studies, 9, Body::Mars, 0.95},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(concern(c.kind, c.cusp, c.body), c.concern, 1e-12)
        << kindRow(c.kind).id << " cusp " << c.cusp << " " << bodyId(c.body);
}

TEST(EventDates, ParseFormatAndSpans) {
  struct Case {
    const char* text;
    bool valid;
    Precision precision;
    double days;  // the span's length
  } cases[] = {
      {"2001", true, Precision::Year, 365},
      {"2000", true, Precision::Year, 366},
      {"2001-06", true, Precision::Month, 30},
      {"2000-02", true, Precision::Month, 29},
      {"2001-06-15", true, Precision::Day, 1},
      {"2000-02-29", true, Precision::Day, 1},
      {"2001-02-29", false, {}, 0},
      {"2001-13", false, {}, 0},
      {"2001-00", false, {}, 0},
      {"2001-06-00", false, {}, 0},
      {"201", false, {}, 0},
      {"02001", false, {}, 0},
      {"2001-6", false, {}, 0},
      {"2001/06", false, {}, 0},
      {"2001-06-15x", false, {}, 0},
      {"", false, {}, 0},
      {"0000", false, {}, 0},
      {"-001", false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = parseEventDate(c.text);
    ASSERT_EQ(d.has_value(), c.valid);
    if (!d) continue;
    EXPECT_EQ(d->precision(), c.precision);
    EXPECT_EQ(formatEventDate(*d), c.text);
    const Span s = spanOf(*d);
    EXPECT_DOUBLE_EQ(s.end - s.first, c.days);
  }
  EXPECT_DOUBLE_EQ(spanOf({2001, 6, 15}).first, julianDay(2001, 6, 15, 0));
  EXPECT_DOUBLE_EQ(spanOf({2001, 12, 0}).end, julianDay(2002, 1, 1, 0));

  const auto e = parseEventArgument("1999-12:death-mother");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->date, (EventDate{1999, 12, 0}));
  EXPECT_EQ(e->kind, EventKind::DeathMother);
  EXPECT_FALSE(parseEventArgument("1999-12"));
  EXPECT_FALSE(parseEventArgument("1999-12:funeral"));
  EXPECT_FALSE(parseEventArgument("12.1999:move"));

  // The birth year or month is not "before birth", nor the current one "in the future".
  const double birth = julianDay(1963, 3, 17, 0);
  EXPECT_TRUE(beforeBirth({1963, 3, 16}, birth));
  EXPECT_FALSE(beforeBirth({1963, 3, 17}, birth));
  EXPECT_FALSE(beforeBirth({1963, 3, 0}, birth));
  EXPECT_TRUE(beforeBirth({1963, 2, 0}, birth));
  EXPECT_FALSE(beforeBirth({1963, 0, 0}, birth));
  EXPECT_TRUE(beforeBirth({1962, 0, 0}, birth));
  const double today = julianDay(2025, 6, 1, 10);
  EXPECT_FALSE(inFuture({2025, 6, 1}, today));
  EXPECT_TRUE(inFuture({2025, 6, 2}, today));
  EXPECT_FALSE(inFuture({2025, 0, 0}, today));
  EXPECT_TRUE(inFuture({2026, 0, 0}, today));
}

// ---- The tables against the techniques worked step by step ----

class OneChart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One candidate: the birth minute itself.
    const int second = 4 * 3600 + 35 * 60 + 20;
    tables =
        buildTables({1963, 3, 17, kLat, kLon}, Window{second, second, 60}, julianDay(2026, 1, 1, 0))
            .release();
  }
  static void TearDownTestSuite() { TablesDeleter{}(tables); }
  static SearchTables* tables;

  static double lon(int body, double jd, int32_t flags = 0) {
    double xx[6];
    char error[AS_MAXCH];
    swe_calc_ut(jd, body, flags, xx, error);
    return xx[0];
  }
};
SearchTables* OneChart::tables = nullptr;

TEST_F(OneChart, NatalPlacesAreTheEnginesAtTheCandidate) {
  const NatalPoints n = natalAt(*tables, 0);
  const Angles a = preciseAngles(birthJd(), kLat, kLon);
  // Stored as float for the scoring arithmetic: 0.0001 degrees.
  constexpr double kFloat = 1e-4;
  EXPECT_NEAR(n.asc, a.asc, kFloat);
  EXPECT_NEAR(n.mc, a.mc, kFloat);
  for (int k = 1; k <= 12; ++k) EXPECT_NEAR(n.cusp[k], a.cusp[k], kFloat) << "cusp " << k;
  for (int b = 0; b < kBodyCount; ++b)
    EXPECT_NEAR(n.body[b], bodyPosition(kTenBodies[b], birthJd()).longitude, kFloat)
        << bodyId(kTenBodies[b]);
}

TEST_F(OneChart, MovingPointsFollowTheTechniquesStepByStep) {
  const double jdB = birthJd();
  const Angles natal = preciseAngles(jdB, kLat, kLon);
  struct Case {
    double eventJd;
    const char* when;
  } cases[] = {
      {julianDay(1963, 9, 1, 0), "half a year old"},
      {julianDay(1990, 7, 1, 12), "aged 27"},
      {julianDay(2024, 11, 20, 6), "aged 61"},
  };
  // The tables interpolate the Sun and Moon at half-day and the slow bodies at 16-day steps.
  constexpr double kInterpolation = 5e-4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const double age = (c.eventJd - jdB) / 365.2422;
    const double p = jdB + age;  // a day for a year
    const double arc = std::fmod(lon(SE_SUN, p) - lon(SE_SUN, jdB) + 360, 360);
    const double raArc =
        std::fmod(lon(SE_SUN, p, SEFLG_EQUATORIAL) - lon(SE_SUN, jdB, SEFLG_EQUATORIAL) + 360, 360);
    const double ramcP = std::fmod(natal.ramc + raArc, 360);
    const double r = ramcP * M_PI / 180, e = natal.obliquity * M_PI / 180;
    const double mcP =
        std::fmod(std::atan2(std::sin(r), std::cos(r) * std::cos(e)) * 180 / M_PI + 360, 360);
    const double ascP = std::fmod(
        std::atan2(std::cos(r),
                   -(std::sin(r) * std::cos(e) + std::tan(kLat * M_PI / 180) * std::sin(e))) *
                180 / M_PI +
            360,
        360);

    const MovingPoints m = movingPointsAt(*tables, 0, c.eventJd);
    EXPECT_NEAR(m.solarArc, arc, kInterpolation);
    EXPECT_NEAR(m.progressedMoon, lon(SE_MOON, p), kInterpolation);
    EXPECT_NEAR(m.progressedRamc, ramcP, kInterpolation);
    EXPECT_NEAR(m.progressedMc, mcP, kInterpolation);
    EXPECT_NEAR(m.progressedAsc, ascP, 3 * kInterpolation);  // the Ascendant runs faster
    const int slow[5] = {SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO};
    for (int b = 0; b < 5; ++b) EXPECT_NEAR(m.transit[b], lon(slow[b], c.eventJd), 5e-3) << b;
  }
}

// Each technique's travel over a date known to the day, the month and the year, which the
// test measures directly.
TEST_F(OneChart, TravelOverTheDatesSpan) {
  const double jdB = birthJd();
  const double ramc = preciseAngles(jdB, kLat, kLon).ramc;
  auto arcAt = [&](double t) { return lon(SE_SUN, jdB + (t - jdB) / 365.2422) - lon(SE_SUN, jdB); };
  auto moonAt = [&](double t) { return lon(SE_MOON, jdB + (t - jdB) / 365.2422); };
  auto travel = [](double a, double b) { return std::fabs(std::remainder(b - a, 360.0)); };
  auto slowTravel = [&](int body, const Span& s) {  // the extremes of the path, loops and all
    double lo = 1e9, hi = -1e9, prev = lon(body, s.first), acc = 0;
    for (double t = s.first; t <= s.end + 1e-9; t += 0.25) {
      const double v = lon(body, t);
      acc += std::remainder(v - prev, 360.0);
      prev = v;
      lo = std::min(lo, acc);
      hi = std::max(hi, acc);
    }
    return hi - lo;
  };
  struct Case {
    EventDate date;
    double arcTravel;   // EVENTS.md: 1/12 degree for a month, 1 for a year
    double moonTravel;  // about 1 degree a month
  } cases[] = {
      {{1990, 7, 1}, 1.0 / 365, 0.035},
      {{1990, 7, 0}, 1.0 / 12, 1.1},
      {{1990, 0, 0}, 1.0, 13.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(formatEventDate(c.date));
    const Span s = spanOf(c.date);
    const EventTravel o = eventTravel(*tables, {c.date, EventKind::Move, ""});
    EXPECT_NEAR(o.solarArc, travel(arcAt(s.first), arcAt(s.end)), 1e-3);
    EXPECT_NEAR(o.solarArc, c.arcTravel, 0.1 * c.arcTravel);
    EXPECT_NEAR(o.progressedMoon, travel(moonAt(s.first), moonAt(s.end)), 1e-3);
    EXPECT_NEAR(o.progressedMoon, c.moonTravel, 0.25 * c.moonTravel);
    // The progressed angles move with the Sun's right ascension.
    auto raArc = [&](double t) {
      const double p = jdB + (t - jdB) / 365.2422;
      return lon(SE_SUN, p, SEFLG_EQUATORIAL) - lon(SE_SUN, jdB, SEFLG_EQUATORIAL);
    };
    const double eps = preciseAngles(jdB, kLat, kLon).obliquity;
    EXPECT_NEAR(o.progressedMc,
                travel(midheavenOfRamc(ramc + raArc(s.first), eps),
                       midheavenOfRamc(ramc + raArc(s.end), eps)),
                1e-3);
    EXPECT_NEAR(o.progressedAsc,
                travel(ascendantOfRamc(ramc + raArc(s.first), eps, kLat),
                       ascendantOfRamc(ramc + raArc(s.end), eps, kLat)),
                2e-3);
    const int slow[5] = {SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO};
    for (int b = 0; b < 5; ++b)
      EXPECT_NEAR(o.transit[b], slowTravel(slow[b], s), 0.05) << "slow body " << b;
  }
}

// An event known only to its year or month: the contact is the closest approach inside that
// span, within the technique's own orb, or none. The transits' separations are checked
// against the engine's own course over the span.
TEST_F(OneChart, EvidenceStaysInsideTheEventsSpan) {
  const Angles natal = preciseAngles(birthJd(), kLat, kLon);
  const int slow[5] = {SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO};
  int contacts = 0, transits = 0;
  for (int year = 1964; year <= 2024; ++year)
    for (int month : {0, 5}) {
      const Event e{{year, month, 0}, EventKind::DeathFather, ""};
      const Span s = spanOf(e.date);
      const Contact c = explainEvent(*tables, e, TechniqueSet{}, 0);
      SCOPED_TRACE(formatEventDate(e.date) + " " + movingPointName(c) + " " + natalPointName(c));
      if (c.value <= 0) continue;
      ++contacts;
      EXPECT_LE(c.separation, c.orb + 1e-3);
      EXPECT_EQ(c.orb, techniqueRow(c.technique).orb);
      ASSERT_TRUE(c.closestJd);
      EXPECT_GE(*c.closestJd, s.first);
      EXPECT_LT(*c.closestJd, s.end);  // the end is the first moment after the span
      if (c.exactJd) {
        EXPECT_EQ(*c.exactJd, *c.closestJd);
        EXPECT_LT(c.separation, 1e-6);
      }
      if (c.technique != Technique::Transits) continue;
      ++transits;
      const int body = slow[static_cast<int>(c.movingBody) - static_cast<int>(Body::Jupiter)];
      double closest = 360;
      for (double t = s.first; t <= s.end; t += 0.25)
        closest =
            std::min(closest, aspectSeparation(lon(body, t), natal.cusp[c.natalCusp], c.aspect));
      EXPECT_NEAR(c.separation, closest, 0.07);  // a quarter day of the fastest, Jupiter
    }
  EXPECT_GT(contacts, 20);
  EXPECT_GT(transits, 3);
}

// The candidate where the events' scores add up highest.
int bestCandidate(const SearchTables& t, const std::vector<Event>& events, const TechniqueSet& on) {
  std::vector<float> score(candidateCount(t), 0.f), one(score.size());
  for (const Event& e : events) {
    eventScores(t, e, on, one.data());
    for (size_t c = 0; c < score.size(); ++c) score[c] += one[c];
  }
  return static_cast<int>(std::max_element(score.begin(), score.end()) - score.begin());
}

TEST(SymbolicDirections, APlantedEventIsFoundAtItsMinuteAndOnlyWithTheTechniqueOn) {
  // At one minute of the window the MC directed a degree a year meets three natal bodies
  // (or their opposition): each meeting's date from the definition, natal MC + age = the
  // body's longitude (+ 180).
  const Window w{4 * 3600, 5 * 3600, 60};
  const TablesPtr t = buildTables({1963, 3, 17, kLat, kLon}, w, julianDay(2026, 1, 1, 0));
  const int planted = 35;
  const double jd = julianDay(1963, 3, 17, 0) + w.secondOf(planted) / 86400.0;
  const NatalPoints n = natalAt(*t, planted);
  std::vector<Event> events;
  std::vector<double> exact;
  std::vector<int> aspect;
  std::vector<Body> body;
  for (int b = 0; b < kBodyCount && events.size() < 3; ++b) {
    const int a = b % 2 ? 180 : 0;
    const double age = norm360(n.body[b] + a - n.mc);  // years, a degree each
    if (age < 1 || age > 62) continue;
    exact.push_back(jd + age * kTropicalYear);
    aspect.push_back(a);
    body.push_back(kTenBodies[b]);
    int y, mo, d;
    double h;
    calendarDate(exact.back(), y, mo, d, h);
    events.push_back({{y, mo, d}, EventKind::CareerRise, ""});
  }
  ASSERT_EQ(events.size(), 3u);
  TechniqueSet only;
  for (const TechniqueRow& row : techniqueTable()) only.set(row.technique, false);
  only.set(Technique::SymbolicDirections, true);
  TechniqueSet withIt;
  withIt.set(Technique::SymbolicDirections, true);
  EXPECT_EQ(bestCandidate(*t, events, only), planted);
  std::vector<float> one(candidateCount(*t));
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(formatEventDate(events[i].date));
    for (const TechniqueSet& on : {only, withIt}) {
      const Contact c = explainEvent(*t, events[i], on, planted);
      EXPECT_EQ(c.technique, Technique::SymbolicDirections);
      // The directed MC opposite a body is the directed IC on it.
      EXPECT_TRUE((c.movingCusp == 10 && c.aspect == aspect[i]) ||
                  (c.movingCusp == 4 && c.aspect == 180 - aspect[i]))
          << movingPointName(c) << " " << c.aspect << " " << natalPointName(c);
      EXPECT_EQ(c.natalBody, body[i]);
      EXPECT_LT(c.separation, 0.01);
      ASSERT_TRUE(c.exactJd);
      EXPECT_NEAR(*c.exactJd, exact[i], 0.1);  // the natal places as floats: 1e-4 degrees
    }
    // Off by default, and then it gives nothing.
    EXPECT_NE(explainEvent(*t, events[i], TechniqueSet{}, planted).technique,
              Technique::SymbolicDirections);
    only.set(Technique::SymbolicDirections, false);
    eventScores(*t, events[i], only, one.data());
    for (float v : one) ASSERT_EQ(v, 0.f);
    only.set(Technique::SymbolicDirections, true);
  }
}

TEST(TertiaryAndMinorAngles, APlantedEventIsFoundAtItsMinuteAndOnlyWithTheTechniqueOn) {
  // The MC progressed by the Sun's arc in right ascension at the tertiary (a day after birth
  // for a sidereal month of life) or the minor moment (a sidereal month for a year), worked
  // here from the ephemeris: the dates it meets three natal bodies at one minute.
  const Window w{4 * 3600, 5 * 3600, 60};
  const TablesPtr t = buildTables({1963, 3, 17, kLat, kLon}, w, julianDay(2026, 1, 1, 0),
                                  Theory::Files, true, 1, true);
  const int planted = 35;
  const double jd = julianDay(1963, 3, 17, 0) + w.secondOf(planted) / 86400.0;
  const NatalPoints n = natalAt(*t, planted);
  auto sunRa = [](double at) {
    double xx[6];
    char error[AS_MAXCH];
    swe_calc_ut(at, SE_SUN, SEFLG_EQUATORIAL, xx, error);
    return xx[0];
  };
  double nut[6];
  char error[AS_MAXCH];
  swe_calc_ut(jd, SE_ECL_NUT, 0, nut, error);
  const double eps = nut[0] * M_PI / 180;
  for (const Technique tech : {Technique::TertiaryAngles, Technique::MinorAngles}) {
    SCOPED_TRACE(techniqueRow(tech).id);
    auto moment = [&](double at) {
      return tech == Technique::TertiaryAngles ? jd + (at - jd) / 27.321662
                                               : jd + (at - jd) / kTropicalYear * 27.321662;
    };
    auto mcMinus = [&](double at, double body) {
      const double r = (n.ramc + sunRa(moment(at)) - sunRa(jd)) * M_PI / 180;
      return wrap180(std::atan2(std::sin(r), std::cos(r) * std::cos(eps)) * 180 / M_PI - body);
    };
    std::vector<Event> events;
    std::vector<double> exact;
    std::vector<Body> body;
    for (int b = 0; b < kBodyCount && events.size() < 3; ++b) {
      double prev = mcMinus(jd + 365, n.body[b]);
      for (double at = jd + 370; at < julianDay(2024, 1, 1, 0); at += 5) {
        const double now = mcMinus(at, n.body[b]);
        if ((prev < 0) != (now < 0) && std::fabs(now - prev) < 90) {
          double lo = at - 5, hi = at;
          for (int i = 0; i < 50; ++i) {
            const double mid = (lo + hi) / 2;
            ((mcMinus(mid, n.body[b]) < 0) == (prev < 0) ? lo : hi) = mid;
          }
          exact.push_back((lo + hi) / 2);
          body.push_back(kTenBodies[b]);
          int y, mo, d;
          double h;
          calendarDate(exact.back(), y, mo, d, h);
          events.push_back({{y, mo, d}, EventKind::CareerRise, ""});
          break;
        }
        prev = now;
      }
    }
    ASSERT_EQ(events.size(), 3u);
    TechniqueSet only;
    for (const TechniqueRow& row : techniqueTable()) only.set(row.technique, false);
    only.set(tech, true);
    EXPECT_EQ(bestCandidate(*t, events, only), planted);
    for (size_t i = 0; i < events.size(); ++i) {
      SCOPED_TRACE(formatEventDate(events[i].date));
      const Contact c = explainEvent(*t, events[i], only, planted);
      EXPECT_EQ(c.technique, tech);
      EXPECT_TRUE((c.movingCusp == 10 && c.aspect == 0) || (c.movingCusp == 4 && c.aspect == 180))
          << movingPointName(c) << " " << c.aspect << " " << natalPointName(c);
      EXPECT_EQ(c.natalBody, body[i]);
      EXPECT_LT(c.separation, 0.01);
      ASSERT_TRUE(c.exactJd);
      EXPECT_NEAR(*c.exactJd, exact[i], 0.05);
      EXPECT_NE(explainEvent(*t, events[i], TechniqueSet{}, planted).technique, tech);
    }
  }
}

// ---- Stretches and random dates ----

TEST(EventStretches, AroundEachPeakBestFirst) {
  struct Case {
    std::vector<float> score;
    std::vector<StretchRange> expected;
    const char* what;
  } cases[] = {
      {{}, {}, "no candidates"},
      {{0, 0, 0}, {}, "nothing scores"},
      {{0, 1, 3, 4, 3, 1, 0}, {{2, 4, 3, 4}}, "one hill: its flanks make no stretch of their own"},
      {{4, 3.5, 0, 2, 2, 2, 0, 5},
       {{7, 7, 7, 5}, {0, 1, 0, 4}, {3, 5, 3, 2}},
       "an edge peak, a plateau"},
      {{1, 3.2f, 3, 3.1f, 1}, {{1, 3, 1, 3.2f}}, "a second peak above the share joins the first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = findStretches(c.score);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].first, c.expected[k].first) << k;
      EXPECT_EQ(got[k].last, c.expected[k].last) << k;
      EXPECT_EQ(got[k].peak, c.expected[k].peak) << k;
      EXPECT_FLOAT_EQ(got[k].score, c.expected[k].score) << k;
    }
  }
  std::vector<float> many(100);
  for (int k = 0; k < 100; ++k) many[k] = k % 2 ? 1.f + k : 0.f;
  EXPECT_EQ(findStretches(many).size(), static_cast<size_t>(kMostStretches));
  EXPECT_EQ(findStretches(many, 3).front().peak, 99);
}

TEST(EventChance, RandomDatesKeepThePrecisionStayInTheLifeAndRepeat) {
  const BirthPlace birth{1963, 3, 17, kLat, kLon};
  const double today = julianDay(2025, 6, 1, 10);
  for (Precision precision : {Precision::Day, Precision::Month, Precision::Year}) {
    uint64_t a = kDefaultSeed, b = kDefaultSeed;
    std::set<std::string> seen;
    for (int k = 0; k < 500; ++k) {
      const EventDate d = randomDate(precision, birth, today, a);
      EXPECT_EQ(d, randomDate(precision, birth, today, b));
      EXPECT_EQ(d.precision(), precision);
      EXPECT_FALSE(beforeBirth(d, julianDay(1963, 3, 17, 0))) << formatEventDate(d);
      EXPECT_FALSE(inFuture(d, today)) << formatEventDate(d);
      seen.insert(formatEventDate(d));
    }
    // Spread over the life, not stuck: 63 years, 747 months, 22,000 days.
    EXPECT_GT(seen.size(), precision == Precision::Year ? 55u : 300u);
  }
}

// ---- Where the engines disagree ----

TEST(EngineSensitive, EachSignChangeByBothEnginesToTheSecond) {
  const RecordPlace r{17, 3, 1963, 55, 45, 37, 37};
  const BirthPlace b = birthPlaceOf(r);
  const double day0 = julianDay(1963, 3, 17, 0);
  auto preciseSign = [&](int second, bool asc) {
    const Angles a = preciseAngles(day0 + second / 86400.0, b.latitude, b.longitude);
    return static_cast<int>((asc ? a.asc : a.mc) / 30);
  };
  auto meranSign = [&](int second, bool asc) {
    const double ramc = SiderealTime(17, 3, 1963, static_cast<int16_t>(second / 3600),
                                     static_cast<int16_t>(second / 60 % 60),
                                     static_cast<int16_t>(second % 60), 37, 37);
    return static_cast<int>((asc ? Ascendant(ramc, 55, 45) : MC(ramc)) / 30);
  };
  const std::vector<AngleSignChange> changes = angleSignChanges(r, Window{});
  int asc = 0, mc = 0, sensitive = 0;
  for (const AngleSignChange& c : changes) {
    SCOPED_TRACE((c.ascendant ? "ASC " : "MC ") + std::to_string(c.fromSign) + "->" +
                 std::to_string(c.toSign));
    EXPECT_EQ(c.toSign, (c.fromSign + 1) % 12);
    ASSERT_TRUE(c.preciseSecond && c.meranSecond) << "both engines see every change in the day";
    EXPECT_EQ(preciseSign(*c.preciseSecond - 1, c.ascendant), c.fromSign);
    EXPECT_EQ(preciseSign(*c.preciseSecond, c.ascendant), c.toSign);
    EXPECT_EQ(meranSign(*c.meranSecond - 1, c.ascendant), c.fromSign);
    EXPECT_EQ(meranSign(*c.meranSecond, c.ascendant), c.toSign);
    EXPECT_EQ(c.engineSensitive(), *c.meranSecond / 60 != *c.preciseSecond / 60);
    // MERAN's Midheaven is off by up to half a degree: two minutes of time; its Ascendant more.
    EXPECT_LE(c.lastSecond() - c.firstSecond(), c.ascendant ? 900 : 150);
    (c.ascendant ? asc : mc) += 1;
    sensitive += c.engineSensitive();
  }
  // The day from 00:00 to 23:59 holds all but at most one of each angle's twelve changes.
  EXPECT_GE(asc, 11);
  EXPECT_GE(mc, 11);
  EXPECT_GT(sensitive, 0);
  for (size_t k = 1; k < changes.size(); ++k)
    EXPECT_LE(changes[k - 1].firstSecond(), changes[k].firstSecond());

  // A window of a few minutes between changes holds none.
  const int quiet = changes.front().lastSecond() + 300;
  EXPECT_TRUE(angleSignChanges(r, Window{quiet, quiet + 120, 60}).empty());
}

}  // namespace
}  // namespace zodrin::events
