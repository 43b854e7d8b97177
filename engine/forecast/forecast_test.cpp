// The techniques on a sky of steady motions, where every date can be worked by hand, and the
// tables of natures, houses and synastry.
#include "engine/forecast/forecast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "engine/forecast/synastry.h"
#include "engine/forecast/texts.h"

namespace zodrin::forecast {
namespace {

constexpr double kJ0 = 2451545.0;  // 2000-01-01 12:00 UT

// Every body moves steadily from its place at kJ0; the sky turns at the sidereal rate;
// houses are equal from the Ascendant.
class SteadySky : public Sky {
 public:
  std::array<double, kBodyCount> base{10, 50, 20, 40, 200, 300, 130, 250, 310, 230};
  std::array<double, kBodyCount> rate{1, 12, 1.2, 1.1, 0.5, 0.08, 0.03, 0.01, 0.006, 0.004};
  Motion body(int b, double jd) const override {
    return {norm360(base[b] + rate[b] * (jd - kJ0)), rate[b]};
  }
  Angles angles(double jd, double latitude, double longitude) const override {
    Angles a;
    a.obliquity = 23.44;
    a.ramc = norm360(100 + longitude + kSiderealRate * (jd - kJ0));
    a.mc = midheavenOfRamc(a.ramc, a.obliquity);
    a.asc = ascendantOfRamc(a.ramc, a.obliquity, latitude);
    for (int h = 1; h <= 12; ++h) a.cusp[h] = norm360(a.asc + 30 * (h - 1));
    return a;
  }
};

const Contact* find(const std::vector<Contact>& cs, Method m, int moving, int natal, int aspect) {
  for (const Contact& c : cs)
    if (c.method == m && c.moving == moving && c.natal == natal && c.aspect == aspect) return &c;
  return nullptr;
}

TEST(SolarArc, TheDirectedMidheavenReachesABodyAYearPerDegree) {
  SteadySky sky;  // the Sun moves a degree a day: the arc is the age in years
  const NatalChart natal = natalChart(sky, {kJ0, 50, 30});
  // A natal Venus 30.4 degrees past the Midheaven: the directed MC meets it at 30.4 years.
  sky.base[Venus] = norm360(natal.place[Mc] + 30.4);
  const NatalChart n = natalChart(sky, {kJ0, 50, 30});
  const double exact = kJ0 + 30.4 * kTropicalYear;
  const auto cs = solarArcDirections(sky, n, exact - 400, exact + 400);
  const Contact* c = find(cs, Method::SolarArc, Mc, Venus, 0);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->exactDates().size(), 1u);
  EXPECT_NEAR(c->exactDates()[0], exact, 0.01);
  EXPECT_NEAR(c->entry(), exact - kTropicalYear, 0.01);
  EXPECT_NEAR(c->exit(), exact + kTropicalYear, 0.01);
  // And the directed Venus, 30.4 years on, squares nothing that the arc does not reach.
  for (const Contact& x : cs) {
    EXPECT_TRUE(isAngle(x.moving) != isAngle(x.natal)) << "angles to bodies, bodies to angles";
    EXPECT_LE(x.entry(), exact + 400);
    EXPECT_GE(x.exit(), exact - 400);
  }
}

TEST(ProgressedMoon, ADayOfTheMoonIsAYearOfLife) {
  SteadySky sky;
  const NatalChart n = natalChart(sky, {kJ0, 50, 30});
  // 12 degrees a progressed day: the square to the Ascendant after d / 12 years.
  const double d = norm360(n.place[Asc] + 90 - n.place[Moon]);
  const double exact = kJ0 + d / 12 * kTropicalYear;
  const auto cs = progressedMoon(sky, n, exact - 60, exact + 60);
  const Contact* c = find(cs, Method::ProgressedMoon, Moon, Asc, 90);
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->exactDates().at(0), exact, 0.01);
  EXPECT_NEAR(c->exit() - c->entry(), 2 * kTropicalYear / 12, 0.01);
}

TEST(Transits, EveryAspectOnBothSidesAndOnlyInTheSpan) {
  SteadySky sky;
  const NatalChart n = natalChart(sky, {kJ0, 50, 30});
  const double from = kJ0 + 1000, to = kJ0 + 1000 + 300;
  const int body[] = {Sun};
  const auto cs = transits(sky, n, from, to, body);
  // A degree a day for 300 days: every target from a degree behind the Sun's place at the
  // start to a degree beyond its place at the end is met once.
  const double start = sky.body(Sun, from).longitude;
  std::size_t expected = 0;
  for (int p = 0; p < kPointCount; ++p)
    for (int aspect : kAspects)
      for (int side : {1, -1}) {
        if (side == -1 && (aspect == 0 || aspect == 180)) continue;
        const double ahead = norm360(n.place[p] + side * aspect - start + 1);
        expected += ahead < 302 ? 1 : 0;
      }
  EXPECT_EQ(cs.size(), expected);
  for (const Contact& c : cs) {
    ASSERT_EQ(c.exactDates().size(), 1u);
    const double lon = sky.body(Sun, c.exactDates()[0]).longitude;
    const double sep = std::fabs(wrap180(lon - n.place[c.natal]));
    EXPECT_NEAR(sep, c.aspect, 1e-5) << pointId(c.natal) << " " << c.aspect;
    EXPECT_TRUE(c.inOrbDuring(from, to));
  }
  for (std::size_t k = 1; k < cs.size(); ++k) EXPECT_LE(cs[k - 1].entry(), cs[k].entry());
}

TEST(Transits, TheSkyIsAskedForEachBodysOwnSamplesInTimeOrder) {
  // The courses' samples are those of each body sampled alone; the moments come in time
  // order, so that bodies sharing a moment are asked one after another.
  struct RecordingSky : SteadySky {
    mutable std::vector<std::pair<double, int>> asked;
    Motion body(int b, double jd) const override {
      asked.push_back({jd, b});
      return SteadySky::body(b, jd);
    }
  } sky;
  const NatalChart natal = natalChart(SteadySky{}, Birth{kJ0 - 9000, 55.75, 37.62});
  const double from = kJ0 + 100, to = kJ0 + 900;
  for (std::span<const int> bodies :
       {std::span<const int>(kSlowBodies), std::span<const int>(kMonthBodies)}) {
    sky.asked.clear();
    transits(sky, natal, from, to, bodies);
    std::vector<std::pair<double, int>> alone;
    for (int b : bodies) {
      const TransitBody& t = transitBody(b);
      sampleCourse(
          [&](double jd) {
            alone.push_back({jd, b});
            return Motion{};
          },
          from - t.margin, to + t.margin, t.step);
    }
    EXPECT_TRUE(std::is_sorted(sky.asked.begin(), sky.asked.end(),
                               [](auto& a, auto& b) { return a.first < b.first; }));
    std::sort(alone.begin(), alone.end());
    std::vector<std::pair<double, int>> asked = sky.asked;
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, alone);
  }
}

TEST(Transits, AskedOnManyThreadsTheContactsAreThoseOfOne) {
  // A sky that may be asked concurrently has the span's stretches asked on threads of their
  // own: every contact, pass and date is the one of the sky asked by one thread. The yearly
  // wobble gives the slow bodies retrograde loops (several passes a contact).
  struct WobblingSky : SteadySky {
    bool concurrent = false;
    Motion body(int b, double jd) const override {
      const double w = 2 * std::numbers::pi / 365.25;
      Motion m = SteadySky::body(b, jd);
      m.longitude = norm360(m.longitude + 4 * std::sin(w * (jd - kJ0)));
      m.speed += 4 * w * std::cos(w * (jd - kJ0));
      return m;
    }
    bool askedConcurrently() const override { return concurrent; }
  } one, many;
  many.concurrent = true;
  const NatalChart natal = natalChart(one, Birth{kJ0 - 9000, 55.75, 37.62});
  const double from = kJ0, to = kJ0 + 20 * 365.25;
  for (const bool month : {false, true}) {
    const auto forecast = [&](const Sky& sky) {
      return month ? monthForecast(sky, natal, from, from + 400)
                   : longTermForecast(sky, natal, from, to);
    };
    const std::vector<Contact> a = forecast(one), b = forecast(many);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(a.size(), month ? 50u : 100u);
    std::size_t loops = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(a[k].method, b[k].method);
      EXPECT_EQ(a[k].moving, b[k].moving);
      EXPECT_EQ(a[k].natal, b[k].natal);
      EXPECT_EQ(a[k].aspect, b[k].aspect);
      ASSERT_EQ(a[k].passes.size(), b[k].passes.size());
      loops += a[k].passes.size() > 1;
      for (std::size_t p = 0; p < a[k].passes.size(); ++p) {
        EXPECT_EQ(a[k].passes[p].entry, b[k].passes[p].entry);
        EXPECT_EQ(a[k].passes[p].exit, b[k].passes[p].exit);
        EXPECT_EQ(a[k].passes[p].exact, b[k].passes[p].exact);
      }
    }
    if (!month) {
      EXPECT_GT(loops, 10u);
    }
  }
}

TEST(Nature, AspectsAndTheConjunctionsOfBeneficsAndMalefics) {
  struct Case {
    int aspect, moving, natal;
    Nature expected;
  } cases[] = {
      {60, Saturn, Sun, Nature::Harmonious}, {120, Pluto, Moon, Nature::Harmonious},
      {90, Jupiter, Venus, Nature::Tense},   {180, Sun, Moon, Nature::Tense},
      {0, Jupiter, Sun, Nature::Harmonious}, {0, Sun, Venus, Nature::Harmonious},
      {0, Saturn, Asc, Nature::Tense},       {0, Jupiter, Mars, Nature::Tense},
      {0, Sun, Mercury, Nature::Neutral},    {0, Moon, Mc, Nature::Neutral},
  };
  for (const Case& c : cases)
    EXPECT_EQ(natureOf(c.aspect, c.moving, c.natal), c.expected)
        << c.aspect << " " << pointId(c.moving) << " " << pointId(c.natal);
}

TEST(DayTone, HarmoniousLessTenseInOrbThatDay) {
  auto contact = [](int aspect, double entry, double exit) {
    Pass p;
    p.entry = entry;
    p.exit = exit;
    return Contact{Method::Transit, Sun, Mercury, aspect, 1, {p}};
  };
  const std::vector<Contact> cs = {contact(120, 0.5, 2.5), contact(60, 1.2, 1.4),
                                   contact(90, 1.9, 3), contact(0, 1, 2)};
  EXPECT_EQ(dayTone(cs, 0, 1), 1);
  EXPECT_EQ(dayTone(cs, 1, 2), 1);  // two harmonious, one tense, the neutral conjunction
  EXPECT_EQ(dayTone(cs, 2, 3), 0);
  EXPECT_EQ(dayTone(cs, 3, 4), 0);
}

TEST(Day, TheNatalBodiesRiseAndCulminateOnceADay) {
  SteadySky sky;
  const NatalChart n = natalChart(sky, {kJ0, 50, 30});
  const double from = kJ0 + 5000;
  const DayForecast day = dayForecast(sky, n, 50, 30, from, from + 1);
  EXPECT_TRUE(day.risingShown);
  int rising = 0, culminating = 0;
  for (const Contact& c : day.angles) {
    ASSERT_EQ(c.exactDates().size(), 1u);
    const Angles a = sky.angles(c.exactDates()[0], 50, 30);
    const double angle = c.method == Method::Rising ? a.asc : a.mc;
    // A thousandth of a degree: a quarter of a second of the Ascendant's motion.
    EXPECT_NEAR(wrap180(angle - n.place[c.natal]), 0, 1e-3) << pointId(c.natal);
    ++(c.method == Method::Rising ? rising : culminating);
  }
  // A sidereal day is a little shorter than the day: a point may come round twice.
  EXPECT_GE(rising, kBodyCount);
  EXPECT_LE(rising, kBodyCount + 1);
  EXPECT_GE(culminating, kBodyCount);
  const DayForecast polar = dayForecast(sky, n, 70, 30, from, from + 1);
  EXPECT_FALSE(polar.risingShown);
  for (const Contact& c : polar.angles) EXPECT_EQ(c.method, Method::Culminating);
  // The Moon's aspects of the day: 12 degrees a day pass a few targets.
  for (const Contact& c : day.moon) EXPECT_TRUE(c.inOrbDuring(from, from + 1));
  EXPECT_FALSE(day.moon.empty());
}

TEST(Synastry, WithOneselfEveryBodyIsConjunctItsOwnPlace) {
  SteadySky sky;
  const NatalChart n = natalChart(sky, {kJ0, 50, 30});
  const Synastry s = synastry(n, n);
  for (int p = 0; p < kPointCount; ++p) {
    bool found = false;
    for (const SynastryAspect& x : s.aspects)
      if (x.a == p && x.b == p) {
        found = true;
        EXPECT_EQ(x.aspect, 0) << pointId(p);
        EXPECT_EQ(x.separation, 0) << pointId(p);
      }
    EXPECT_TRUE(found) << pointId(p);
  }
  for (int p = 0; p < kBodyCount; ++p) EXPECT_EQ(s.aInB[p], s.bInA[p]);
  EXPECT_EQ(s.balanceA.element, s.balanceB.element);
  ASSERT_FALSE(s.strongest.empty());
  EXPECT_EQ(s.strongest[0].separation, 0);
}

TEST(Synastry, WindowsOfTheAnalysis) {
  struct Case {
    double a, b;
    int pa, pb;
    bool holds;
    int aspect;
  } cases[] = {
      {10, 15.5, Sun, Venus, true, 0},    // a luminary: within 6 degrees
      {10, 15.5, Mars, Venus, false, 0},  // two planets: within 5 only
      {10, 14.9, Mars, Venus, true, 0},  {10, 70, Mars, Venus, true, 60},
      {10, 73.6, Mars, Venus, false, 0}, {10, 190, Asc, Moon, true, 180},
      {350, 20, Mc, Saturn, true, 30},   {0, 150, Venus, Venus, true, 150},
  };
  for (const Case& c : cases) {
    SynastryAspect x;
    EXPECT_EQ(synastryAspect(c.a, c.pa, c.b, c.pb, x), c.holds) << c.a << " " << c.b;
    if (c.holds) {
      EXPECT_EQ(x.aspect, c.aspect) << c.a << " " << c.b;
    }
  }
}

TEST(Houses, ALongitudeBetweenTwoCuspsAcrossAries) {
  std::array<double, 13> cusp{};
  for (int h = 1; h <= 12; ++h) cusp[h] = norm360(300 + 30 * (h - 1));
  EXPECT_EQ(houseOf(300, cusp), 1);
  EXPECT_EQ(houseOf(329.9, cusp), 1);
  EXPECT_EQ(houseOf(330, cusp), 2);
  EXPECT_EQ(houseOf(5, cusp), 3);
  EXPECT_EQ(houseOf(299.9, cusp), 12);
}

TEST(Texts, EveryContactKindHasASentence) {
  for (int moving = 0; moving < kPointCount; ++moving)
    for (int natal = 0; natal < kPointCount; ++natal)
      for (int aspect : kAspects) {
        const Contact c{Method::Transit, moving, natal, aspect, 1, {Pass{}}};
        const std::string s = contactSentence(c);
        EXPECT_GT(s.size(), 20u);
        EXPECT_EQ(s.back(), '.');
      }
  EXPECT_EQ(contactSentence({Method::Transit, Saturn, Mc, 90, 1, {Pass{}}}),
            "Ограничения, нагрузка и проверка на прочность: карьера и положение.");
  EXPECT_EQ(movingNameRu({Method::SolarArc, Mc, Sun, 0, 1, {Pass{}}}),
            "дирекционная Середина неба");
}

}  // namespace
}  // namespace zodrin::forecast
