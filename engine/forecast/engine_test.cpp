// The forecasts on the precise engine against an independent ephemeris: PyEphem (Debian's
// python3-ephem), whose own root of each exact date is found here by bisection of its
// apparent longitudes of date.
#include "engine/forecast/engine_sky.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/forecast/synastry.h"

namespace zodrin::forecast {
namespace {

// The script answers one line per question: "transit BODY TARGET GUESS", "arc NATALJD TARGET
// GUESS" (the solar arc) or "pmoon NATALJD TARGET GUESS" (the progressed Moon), with the
// Julian day (UT) where PyEphem's separation from TARGET changes sign within a bracket around
// GUESS, or "none". Longitudes are PyEphem's apparent right ascension and declination of date
// turned into ecliptic longitude with the true obliquity (IAU 1980 mean obliquity and the
// four largest nutation terms), as the engine's are.
constexpr const char* kScript = R"PY(
import ephem, math, sys
def lon(name, jd):
    b = getattr(ephem, name)()
    b.compute(ephem.Date(jd - 2415020.0))
    T = (jd - 2451545.0) / 36525
    eps0 = (84381.448 - 46.8150 * T - 0.00059 * T * T + 0.001813 * T ** 3) / 3600
    om = math.radians(125.04452 - 1934.136261 * T)
    L = math.radians(280.4665 + 36000.7698 * T)
    Lp = math.radians(218.3165 + 481267.8813 * T)
    deps = (9.20 * math.cos(om) + 0.57 * math.cos(2 * L) + 0.10 * math.cos(2 * Lp)
            - 0.09 * math.cos(2 * om)) / 3600
    e = math.radians(eps0 + deps)
    ra, dec = float(b.g_ra), float(b.g_dec)
    return math.degrees(math.atan2(math.sin(ra) * math.cos(e) + math.tan(dec) * math.sin(e),
                                   math.cos(ra))) % 360
def wrap(x):
    return (x + 180) % 360 - 180
def root(f, a, b):
    fa, fb = f(a), f(b)
    if (fa < 0) == (fb < 0):
        return None
    for _ in range(60):
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0) == (fa < 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)
Y = 365.2422
for line in sys.stdin:
    w = line.split()
    if not w:
        continue
    target, guess = float(w[2]), float(w[3])
    if w[0] == 'transit':
        r = root(lambda t: wrap(lon(w[1], t) - target), guess - 0.5, guess + 0.5)
    else:
        jd0 = float(w[1])
        body = 'Sun' if w[0] == 'arc' else 'Moon'
        base = lon('Sun', jd0) if w[0] == 'arc' else 0
        r = root(lambda t: wrap(lon(body, jd0 + (t - jd0) / Y) - base - target),
                 guess - 10, guess + 10)
    print('none' if r is None else repr(r))
)PY";

// Asks the script; one answer per question.
std::vector<double> askPyEphem(const std::vector<std::string>& questions) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string tag = std::to_string(getpid());
  const auto script = dir / ("forecast-oracle-" + tag + ".py");
  const auto input = dir / ("forecast-oracle-" + tag + ".txt");
  std::ofstream(script) << kScript;
  {
    std::ofstream in(input);
    for (const std::string& q : questions) in << q << "\n";
  }
  // Debian's interpreter, which python3-ephem is installed for.
  const std::string command = "/usr/bin/python3 " + script.string() + " < " + input.string();
  std::vector<double> answers;
  if (FILE* p = popen(command.c_str(), "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, p))
      answers.push_back(std::string(line).starts_with("none") ? NAN : std::atof(line));
    pclose(p);
  }
  std::filesystem::remove(script);
  std::filesystem::remove(input);
  return answers;
}

std::string question(const char* kind, const std::string& what, double target, double guess) {
  std::ostringstream s;
  s.precision(17);
  s << kind << " " << what << " " << target << " " << guess;
  return s.str();
}

// A birth on 11 May 1978, 23:52 UT, in Moscow.
Birth demoBirth() {
  BirthData p;
  p.birthDay = 11, p.birthMonth = 5, p.birthYear = 1978;
  p.birthHour = 23, p.birthMinute = 52;
  p.latitudeDeg = 55, p.latitudeMin = 45, p.longitudeDeg = 37, p.longitudeMin = 37;
  return birthOf(p);
}

constexpr double kHour = 1.0 / 24;
// PyEphem's Pluto drifts from Swiss Ephemeris' (and the JPL ephemeris' it follows): -5" in
// 2009 to -11" in 2032 measured here, where the other slow bodies agree within 1.5". Pluto's
// dates are held to the time it takes to move 12".
constexpr double kPyEphemPlutoArcsec = 12;
// Directions within a day, as the solar arc and the progressed Moon are read.
constexpr double kDirectionDays = 1.0;

TEST(EngineForecast, ExactDatesAgreeWithPyEphem) {
  const EngineSky sky;
  const NatalChart natal = natalChart(sky, demoBirth());
  const double from = julianDayOf(2027, 1, 1), to = julianDayOf(2032, 1, 1);
  const std::vector<Contact> contacts = longTermForecast(sky, natal, from, to);
  std::vector<std::string> questions;
  struct Asked {
    const Contact* contact;
    double jd;
    double allowed;  // days
  };
  std::vector<Asked> asked;
  bool sawLoop = false;
  for (const Contact& c : contacts) {
    const std::vector<double> exact = c.exactDates();
    if (c.method == Method::Transit && exact.size() == 3) sawLoop = true;
    for (double jd : exact) {
      if (jd < from || jd > to) continue;
      if (c.method == Method::Transit) {
        double target = 0;
        for (double t : {natal.place[c.natal] + c.aspect, natal.place[c.natal] - c.aspect})
          if (std::fabs(wrap180(sky.body(c.moving, jd).longitude - t)) < 1e-3) target = norm360(t);
        const double speed = std::fabs(sky.body(c.moving, jd).speed);
        const double allowed =
            c.moving == Pluto ? std::max(kHour, kPyEphemPlutoArcsec / 3600 / speed) : kHour;
        questions.push_back(question("transit", pointId(c.moving), target, jd));
        asked.push_back({&c, jd, allowed});
      } else if (c.method == Method::SolarArc) {
        // The arc that brings the directed point onto its target.
        const double arc = norm360(
            sky.body(Sun, natal.birth.jd + (jd - natal.birth.jd) / kTropicalYear).longitude -
            natal.place[Sun]);
        std::ostringstream jd0;
        jd0.precision(17);
        jd0 << natal.birth.jd;
        questions.push_back(question("arc", jd0.str(), arc, jd));
        asked.push_back({&c, jd, kDirectionDays});
      } else {
        std::ostringstream jd0;
        jd0.precision(17);
        jd0 << natal.birth.jd;
        const double moon =
            sky.body(Moon, natal.birth.jd + (jd - natal.birth.jd) / kTropicalYear).longitude;
        questions.push_back(question("pmoon", jd0.str(), moon, jd));
        asked.push_back({&c, jd, kDirectionDays});
      }
    }
  }
  EXPECT_TRUE(sawLoop) << "five years should hold a retrograde loop of a slow body";
  ASSERT_GT(asked.size(), 40u);
  const std::vector<double> answers = askPyEphem(questions);
  ASSERT_EQ(answers.size(), asked.size()) << "python3-ephem is the independent ephemeris";
  int transits = 0, directions = 0;
  double worstHours = 0;
  for (std::size_t k = 0; k < asked.size(); ++k) {
    const Contact& c = *asked[k].contact;
    const std::string what = std::string(methodId(c.method)) + " " + pointId(c.moving) + " " +
                             aspectId(c.aspect) + " " + pointId(c.natal);
    ASSERT_FALSE(std::isnan(answers[k])) << what << " at JD " << asked[k].jd;
    EXPECT_NEAR(answers[k], asked[k].jd, asked[k].allowed) << what << " at JD " << asked[k].jd;
    if (c.method == Method::Transit) {
      ++transits;
      if (c.moving != Pluto)
        worstHours = std::max(worstHours, std::fabs(answers[k] - asked[k].jd) * 24);
    } else {
      ++directions;
    }
  }
  EXPECT_GT(transits, 20);
  EXPECT_GT(directions, 3);
  std::printf("%d transit and %d direction dates; worst transit of Jupiter..Neptune %.3f h\n",
              transits, directions, worstHours);
}

TEST(EngineForecast, ARetrogradeLoopHasItsThreeExactDatesInOrder) {
  const EngineSky sky;
  const NatalChart natal = natalChart(sky, demoBirth());
  const double from = julianDayOf(2027, 1, 1), to = julianDayOf(2032, 1, 1);
  int loopsSeen = 0;
  for (const Contact& c : transits(sky, natal, from, to, kSlowBodies)) {
    const std::vector<double> exact = c.exactDates();
    if (exact.size() != 3) continue;
    ++loopsSeen;
    // Direct, retrograde, direct: the speed changes sign between the passes.
    const double s0 = sky.body(c.moving, exact[0]).speed, s1 = sky.body(c.moving, exact[1]).speed,
                 s2 = sky.body(c.moving, exact[2]).speed;
    EXPECT_GT(s0, 0) << pointId(c.moving);
    EXPECT_LT(s1, 0) << pointId(c.moving);
    EXPECT_GT(s2, 0) << pointId(c.moving);
    EXPECT_LT(c.entry(), exact[0]);
    EXPECT_GT(c.exit(), exact[2]);
  }
  EXPECT_GT(loopsSeen, 0);
}

TEST(EngineSynastry, WithOneselfEveryBodyIsConjunctItsOwnPlace) {
  const EngineSky sky;
  const NatalChart n = natalChart(sky, demoBirth());
  const Synastry s = synastry(n, n);
  for (int p = 0; p < kPointCount; ++p) {
    int found = 0;
    for (const SynastryAspect& x : s.aspects)
      if (x.a == p && x.b == p && x.aspect == 0 && x.separation == 0) ++found;
    EXPECT_EQ(found, 1) << pointId(p);
  }
}

TEST(EngineDates, CalendarRoundsToTheSecond) {
  const double jd = julianDayOf(2027, 3, 31, 23 + 59 / 60.0 + 59.7 / 3600);
  const CalendarMoment c = calendarOf(jd);
  EXPECT_EQ(c.year, 2027);
  EXPECT_EQ(c.month, 4);
  EXPECT_EQ(c.day, 1);
  EXPECT_EQ(c.hour * 3600 + c.minute * 60 + c.second, 0);
  const CalendarMoment d = calendarOf(julianDayOf(1978, 5, 11, 23 + 52 / 60.0));
  EXPECT_EQ(d.day, 11);
  EXPECT_EQ(d.hour, 23);
  EXPECT_EQ(d.minute, 52);
  EXPECT_EQ(d.second, 0);
}

}  // namespace
}  // namespace zodrin::forecast
