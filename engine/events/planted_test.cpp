// A birth at a known minute and events placed on the dates of its contacts, the dates found
// here with Swiss Ephemeris directly (not through the search's tables): the search must find
// the minute, move with the dates, and call random dates what they are.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/birth_time.h"
#include "engine/events/search.h"

namespace zodrin::events {
namespace {

constexpr int kYear = 1963, kMonth = 3, kDay = 17;
constexpr double kLat = 55.75, kLon = 37.62;

double lon(int body, double jd, int32_t flags = 0) {
  double xx[6];
  char error[AS_MAXCH];
  swe_calc_ut(jd, body, flags, xx, error);
  return xx[0];
}

double wrap(double x) { return std::remainder(x, 360.0); }

// The first moment in [a, b] where f changes sign (scanned at `step`, then bisected).
double firstRoot(const std::function<double(double)>& f, double a, double b, double step) {
  double prev = a, fPrev = f(a);
  for (double t = a + step; t <= b; t += step) {
    const double ft = f(t);
    if ((ft < 0) != (fPrev < 0) && std::fabs(ft - fPrev) < 90) {
      double lo = prev, hi = t, fLo = fPrev;
      for (int k = 0; k < 60; ++k) {
        const double m = (lo + hi) / 2, fm = f(m);
        if ((fm < 0) == (fLo < 0)) {
          lo = m;
          fLo = fm;
        } else {
          hi = m;
        }
      }
      return (lo + hi) / 2;
    }
    prev = t;
    fPrev = ft;
  }
  return NAN;
}

EventDate dayOf(double jd) {
  int y, m, d;
  double h;
  swe_revjul(jd, SE_GREG_CAL, &y, &m, &d, &h);
  return {y, m, d};
}

struct Planted {
  int minute = 0;  // of the birth day, UT
  std::vector<Event> events;
  std::vector<std::string> contacts;
};

// The chart: its Midheaven 30 degrees before natal Saturn, so that the directed Midheaven
// meets Saturn at about 30; then every solar-arc direction of that Midheaven to a natal body
// by conjunction or opposition within the life, the Saturn transit over the Ascendant and the
// progressed Moon's conjunction with the Midheaven.
const Planted& planted() {
  static const Planted p = [] {
    swe_set_ephe_path(const_cast<char*>(kEphemerisPath));
    Planted out;
    const double day0 = julianDay(kYear, kMonth, kDay, 0);
    double cusps[13], ascmc[10];
    auto mcAt = [&](double jd) {
      swe_houses_ex(jd, 0, kLat, kLon, 'P', cusps, ascmc);
      return ascmc[SE_MC];
    };
    const double found =
        firstRoot([&](double jd) { return wrap(mcAt(jd) - lon(SE_SATURN, jd) + 30); }, day0,
                  day0 + 1, 1.0 / 96);
    out.minute = static_cast<int>(std::lround((found - day0) * 1440));
    const double jb = day0 + out.minute / 1440.0;
    swe_houses_ex(jb, 0, kLat, kLon, 'P', cusps, ascmc);
    const double mc = ascmc[SE_MC], asc = ascmc[SE_ASC];
    const double sun = lon(SE_SUN, jb);
    const double today = julianDay(2025, 6, 1, 0);
    auto progressed = [&](double t) { return jb + (t - jb) / 365.2422; };
    auto add = [&](double jd, EventKind kind, std::string what) {
      ASSERT_FALSE(std::isnan(jd)) << what;
      out.events.push_back({dayOf(jd), kind, ""});
      out.contacts.push_back(what + " " + formatEventDate(out.events.back().date));
    };
    const int bodies[10] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                            SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
    for (int body : bodies) {
      for (double aspect : {0.0, 180.0}) {
        const double natal = lon(body, jb);
        const double needed = std::fmod(natal + aspect - mc + 720, 360);
        if (needed < 3 || needed > 55) continue;  // within the life so far
        add(firstRoot(
                [&](double t) {
                  return wrap(mc + lon(SE_SUN, progressed(t)) - sun - natal - aspect);
                },
                jb + 30, today, 20),
            body == SE_SATURN ? EventKind::CareerLoss : EventKind::CareerRise,
            "directed MC " + std::to_string(int(aspect)) + " natal body " + std::to_string(body));
      }
    }
    add(firstRoot([&](double t) { return wrap(lon(SE_SATURN, t) - asc); }, jb + 365, today, 5),
        EventKind::Illness, "transiting Saturn on the ASC");
    add(firstRoot([&](double t) { return wrap(lon(SE_MOON, progressed(t)) - mc); }, jb + 30, today,
                  5),
        EventKind::CareerRise, "progressed Moon on the MC");
    return out;
  }();
  return p;
}

SearchOptions options() {
  SearchOptions o;
  o.todayJd = julianDay(2025, 6, 1, 0);
  return o;
}

const BirthPlace kBirth{kYear, kMonth, kDay, kLat, kLon};

std::string describe(const Planted& p) {
  std::string s = "planted minute " + std::to_string(p.minute) + ":";
  for (const std::string& c : p.contacts) s += "\n  " + c;
  return s;
}

TEST(PlantedTime, TheBestStretchHoldsThePlantedMinute) {
  const Planted& p = planted();
  SCOPED_TRACE(describe(p));
  ASSERT_GE(p.events.size(), 4u);
  const SearchResult r = searchEvents(kBirth, p.events, Window{}, options());
  ASSERT_FALSE(r.stretches.empty());
  const StretchRange& best = r.stretches.front().range;
  EXPECT_LE(best.first, p.minute);
  EXPECT_GE(best.last, p.minute);
  EXPECT_LE(best.last - best.first, 6) << "a stretch of a few minutes, not an hour";
  EXPECT_TRUE(r.chance.discriminates) << "p " << r.chance.p;
  EXPECT_LT(r.chance.p, kChanceLimit);
  EXPECT_EQ(r.engine.mode(), "files");

  // Each event's evidence is the contact it was placed on, exact on (or next to) its date.
  const Stretch& s = r.stretches.front();
  ASSERT_EQ(s.evidence.size(), p.events.size());
  for (size_t i = 0; i < p.events.size(); ++i) {
    SCOPED_TRACE(p.contacts[i]);
    const Contact& c = s.evidence[i];
    EXPECT_GT(c.value, 0.8);
    EXPECT_LT(c.separation, 0.25);
    ASSERT_TRUE(c.exactJd);
    EXPECT_NEAR(*c.exactJd, spanOf(p.events[i].date).middle(), 3.0);
  }
  // Leaving any one out keeps the same best stretch: they all agree.
  ASSERT_EQ(r.leaveOneOut.size(), p.events.size());
  for (const LeaveOneOut& l : r.leaveOneOut) EXPECT_TRUE(l.staysBest) << "event " << l.event;
}

// The three contacts alone: the directed Midheaven on Saturn, Saturn's transit over the
// Ascendant and the progressed Moon on the Midheaven.
TEST(PlantedTime, ThreeContactsAloneFindTheMinute) {
  const Planted& p = planted();
  SCOPED_TRACE(describe(p));
  std::vector<Event> three;
  for (size_t i = 0; i < p.events.size(); ++i)
    if (p.contacts[i].find("body 6") != std::string::npos ||
        p.contacts[i].find("transiting") == 0 || p.contacts[i].find("progressed Moon") == 0)
      three.push_back(p.events[i]);
  ASSERT_EQ(three.size(), 3u);
  const SearchResult r = searchEvents(kBirth, three, Window{}, options());
  ASSERT_FALSE(r.stretches.empty());
  EXPECT_LE(r.stretches.front().range.first, p.minute);
  EXPECT_GE(r.stretches.front().range.last, p.minute);
}

// A year later every direction has travelled about a degree more, so the Midheaven that meets
// its body is a degree earlier: about four minutes of birth time.
TEST(PlantedTime, ShiftingTheDatesByAYearMovesTheBestTimeByADegreesWorth) {
  const Planted& p = planted();
  SCOPED_TRACE(describe(p));
  std::vector<Event> later = p.events;
  for (Event& e : later) e.date.year += 1;
  const SearchResult r = searchEvents(kBirth, later, Window{}, options());
  ASSERT_FALSE(r.stretches.empty());
  const int moved = r.stretches.front().range.peak - p.minute;
  EXPECT_GE(moved, -6);
  EXPECT_LE(moved, -3);
}

TEST(PlantedTime, RandomDatesDoNotDiscriminate) {
  const Planted& p = planted();
  uint64_t state = 7;
  for (int trial = 0; trial < 3; ++trial) {
    std::vector<Event> random = p.events;
    for (Event& e : random) e.date = randomDate(Precision::Day, kBirth, options().todayJd, state);
    const SearchResult r = searchEvents(kBirth, random, Window{}, options());
    EXPECT_FALSE(r.chance.discriminates) << "trial " << trial << " p " << r.chance.p;
    EXPECT_STREQ(chanceVerdictRu(r.chance), "события не различают варианты");
  }
}

TEST(PlantedTime, FewerThanThreeEventsNameNoTime) {
  const Planted& p = planted();
  const std::vector<Event> two(p.events.begin(), p.events.begin() + 2);
  const SearchResult r = searchEvents(kBirth, two, Window{}, options());
  EXPECT_TRUE(r.chance.tooFewEvents);
  EXPECT_FALSE(r.chance.discriminates);
  EXPECT_FALSE(r.namesTime());
  const SearchResult none = searchEvents(kBirth, {}, Window{}, options());
  EXPECT_TRUE(none.stretches.empty());
  EXPECT_DOUBLE_EQ(none.chance.p, 1.0);
  EXPECT_FALSE(none.namesTime());
}

// The chance figure repeats run after run, and a different seed draws other dates.
TEST(PlantedTime, TheChanceCheckRepeats) {
  const Planted& p = planted();
  const std::vector<Event> three(p.events.end() - 3, p.events.end());
  SearchOptions o = options();
  o.chanceSets = 40;
  const TablesPtr t = buildTables(kBirth, Window{}, julianDay(2026, 1, 1, 0));
  // Against the three events' own best: about how often chance does as well.
  const SearchResult real = searchEvents(kBirth, three, Window{}, options());
  const float best = real.chance.realBest;
  const Chance a = chanceCheck(*t, three, best, o);
  const Chance b = chanceCheck(*t, three, best, o);
  EXPECT_EQ(a.atLeastAsHigh, b.atLeastAsHigh);
  EXPECT_DOUBLE_EQ(a.p, (1.0 + a.atLeastAsHigh) / 41.0);
  EXPECT_LT(a.atLeastAsHigh, 10);
  EXPECT_EQ(chanceCheck(*t, three, 10.f, o).atLeastAsHigh, 0);
  EXPECT_EQ(chanceCheck(*t, three, 0.01f, o).atLeastAsHigh, 40);
}

// Switching a technique off takes its contacts away, and only those.
TEST(PlantedTime, TechniquesSwitchOff) {
  const Planted& p = planted();
  const Event& transit = p.events[p.events.size() - 2];
  const TablesPtr t = buildTables(kBirth, Window{}, julianDay(2026, 1, 1, 0));
  TechniqueSet all;
  const Contact c = explainEvent(*t, transit, all, p.minute);
  EXPECT_EQ(c.technique, Technique::Transits);
  EXPECT_EQ(movingPointName(c), "transiting Saturn");
  EXPECT_EQ(c.natalCusp == 1 ? "ASC" : "other", std::string("ASC"));
  TechniqueSet noTransits;
  noTransits.set(Technique::Transits, false);
  EXPECT_NE(explainEvent(*t, transit, noTransits, p.minute).technique, Technique::Transits);
  TechniqueSet none;
  for (const TechniqueRow& row : techniqueTable()) none.set(row.technique, false);
  std::vector<float> out(candidateCount(*t), 1.f);
  eventScores(*t, transit, none, out.data());
  for (float v : out) ASSERT_EQ(v, 0.f);
}

// The birth time's probability: planted dates and a time recorded on the hour put the planted
// minute inside a 95 % stretch far narrower than the hour; random dates give the prior back.
TEST(PlantedTime, TheProbabilityNarrowsAroundThePlantedMinute) {
  const Planted& p = planted();
  SCOPED_TRACE(describe(p));
  const RecordedTime recorded{(p.minute / 60) * 3600 + 1800, 30, false};
  const SearchResult r = searchEvents(kBirth, p.events, Window{}, options());
  const BirthTime bt = estimateBirthTime(r, p.events, recorded, options());
  ASSERT_FALSE(bt.fromPrior);
  double sum = 0;
  for (double x : bt.posterior) sum += x;
  EXPECT_NEAR(sum, 1, 1e-9);
  EXPECT_NEAR(bt.mostProbable, p.minute, 3);
  auto holds = [&](const std::vector<TimeStretch>& s) {
    return std::any_of(s.begin(), s.end(), [&](const TimeStretch& x) {
      return x.first <= p.minute && x.last >= p.minute;
    });
  };
  EXPECT_TRUE(holds(bt.interval95));
  int wide = 0;
  for (const TimeStretch& s : bt.interval95) wide += s.last - s.first + 1;
  EXPECT_LT(wide, 30);
  EXPECT_GE(massOf(bt.posterior, bt.interval68), 0.68);
  EXPECT_GE(massOf(bt.posterior, bt.interval95), 0.95);
  for (const Question& q : bt.questions) {
    EXPECT_GE(q.bits, 0) << q.text;
    EXPECT_FALSE(q.text.empty());
  }
  for (size_t k = 1; k < bt.questions.size(); ++k)
    EXPECT_GE(bt.questions[k - 1].bits, bt.questions[k].bits);

  uint64_t state = 11;
  std::vector<Event> random = p.events;
  for (Event& e : random) e.date = randomDate(Precision::Day, kBirth, options().todayJd, state);
  const SearchResult none = searchEvents(kBirth, random, Window{}, options());
  const BirthTime flat = estimateBirthTime(none, random, recorded, options());
  EXPECT_TRUE(flat.fromPrior);
  EXPECT_EQ(flat.posterior, flat.prior);
}

}  // namespace
}  // namespace zodrin::events
