#include "engine/forecast/forecast.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/events/precise.h"
#include "engine/vocabulary/names.h"

namespace zodrin::forecast {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// "Sun" ... "Pluto" (the precise engine's ids of the ten bodies, the points' first ten), "ASC",
// "MC".
constexpr std::array<const char*, kPointCount> kPointIds = [] {
  std::array<const char*, kPointCount> ids{};
  for (int p = 0; p < kBodyCount; ++p) ids[p] = events::bodyId(kTenBodies[p]);
  ids[Asc] = "ASC";
  ids[Mc] = "MC";
  return ids;
}();

// The steps keep every body's Hermite curve within a thousandth of an arcsecond of the
// ephemeris; the margins hold a whole retrograde loop in orb (Pluto can stay within 1.5
// degrees of a point for two and a half years).
// clang-format off
constexpr TransitBody kTransitBodies[kBodyCount] = {
    //  step     orb   margin
    {1.0,       1.0,   10},     // Sun
    {1.0 / 24,  1.0,   1},      // Moon
    {1.0,       1.0,   60},     // Mercury
    {1.0,       1.0,   80},     // Venus
    {2.0,       1.0,   120},    // Mars
    {8.0,       1.5,   400},    // Jupiter
    {10.0,      1.5,   550},    // Saturn
    {16.0,      1.5,   1000},   // Uranus
    {16.0,      1.5,   1100},   // Neptune
    {16.0,      1.5,   1100},   // Pluto
};
// clang-format on

// The solar arc and the progressed Moon are read from the sky of the progressed moment: a
// step of 120 (30) days of life is a third of a day (two hours) of the progressed sky. A
// direction stays within its degree of orb for about two years, the progressed Moon for
// about two months: the margins reach a contact's entry when its exit falls in the span.
constexpr double kArcStep = 120, kArcMargin = 800;
constexpr double kProgressedMoonStep = 30, kProgressedMoonMargin = 120;
// The angles turn a degree in about four minutes; five-minute samples follow them closely.
constexpr double kAngleStep = 5.0 / 1440;
constexpr double kMoonDayMargin = 1.0;

bool isMalefic(int p) {
  return p == Mars || p == Saturn || p == Uranus || p == Neptune || p == Pluto;
}
bool isBenefic(int p) { return p == Venus || p == Jupiter; }

// The targets of an aspect to a natal place: one for the conjunction and the opposition, one
// on each side for the others.
int targetsOf(double natal, int aspect, double out[2]) {
  out[0] = norm360(natal + aspect);
  if (aspect == 0 || aspect == 180) return 1;
  out[1] = norm360(natal - aspect);
  return 2;
}

// Every loop of the course over one aspect of a natal place (the course's longitude less
// `offset`: a directed point's course is the solar arc, the natal point added), kept when it
// is in orb during [from, to].
void collect(std::vector<Contact>& out, const Course& course, Method method, int moving, int natal,
             double natalPlace, double offset, double orb, double from, double to,
             std::span<const int> aspects = kAspects) {
  for (int aspect : aspects) {
    double targets[2];
    const int n = targetsOf(natalPlace, aspect, targets);
    for (int k = 0; k < n; ++k) {
      const double target = norm360(targets[k] - offset);
      const std::vector<Pass> passes = passesOver(course, target, orb);
      for (std::vector<Pass>& loop : loops(course, target, passes)) {
        Contact c{method, moving, natal, aspect, orb, std::move(loop)};
        if (c.entry() <= to && c.exit() >= from) out.push_back(std::move(c));
      }
    }
  }
}

void sortByEntry(std::vector<Contact>& contacts) {
  std::stable_sort(contacts.begin(), contacts.end(), [](const Contact& a, const Contact& b) {
    return a.entry() != b.entry() ? a.entry() < b.entry() : a.peak() < b.peak();
  });
}

double age(double jd, const Birth& b) { return (jd - b.jd) / kTropicalYear; }

}  // namespace

const char* pointId(int p) { return p >= 0 && p < kPointCount ? kPointIds[p] : "?"; }

int pointOfId(std::string_view id) {
  for (int p = 0; p < kPointCount; ++p)
    if (id == kPointIds[p]) return p;
  return -1;
}

const char* methodId(Method m) {
  switch (m) {
    case Method::Transit:
      return "transit";
    case Method::SolarArc:
      return "solar-arc";
    case Method::ProgressedMoon:
      return "progressed-moon";
    case Method::Rising:
      return "rising";
    case Method::Culminating:
      return "culminating";
  }
  return "?";
}

const char* aspectId(int angle) {
  const names::AspectNames* row = names::findAspect(angle);
  return row ? row->id : "?";
}

Nature natureOf(int aspect, int moving, int natal) {
  if (aspect == 60 || aspect == 120) return Nature::Harmonious;
  if (aspect == 90 || aspect == 180) return Nature::Tense;
  if (isMalefic(moving) || isMalefic(natal)) return Nature::Tense;
  if (isBenefic(moving) || isBenefic(natal)) return Nature::Harmonious;
  return Nature::Neutral;
}

const char* natureId(Nature n) {
  return n == Nature::Harmonious ? "harmonious" : n == Nature::Tense ? "tense" : "neutral";
}

std::vector<double> Contact::exactDates() const {
  std::vector<double> dates;
  for (const Pass& p : passes) dates.insert(dates.end(), p.exact.begin(), p.exact.end());
  return dates;
}

double Contact::peak() const {
  for (const Pass& p : passes)
    if (!p.exact.empty()) return p.exact.front();
  const Pass* best = &passes.front();
  for (const Pass& p : passes)
    if (p.closest < best->closest) best = &p;
  return best->closestJd;
}

bool Contact::inOrbDuring(double from, double to) const {
  for (const Pass& p : passes)
    if (p.entry < to && p.exit > from) return true;
  return false;
}

const TransitBody& transitBody(int body) {
  return kTransitBodies[std::clamp(body, 0, kBodyCount - 1)];
}

NatalChart natalChart(const Sky& sky, const Birth& birth) {
  NatalChart n;
  n.birth = birth;
  for (int b = 0; b < kBodyCount; ++b) n.place[b] = sky.body(b, birth.jd).longitude;
  n.angles = sky.angles(birth.jd, birth.latitude, birth.longitude);
  n.place[Asc] = n.angles.asc;
  n.place[Mc] = n.angles.mc;
  return n;
}

std::vector<Course> transitCourses(const Sky& sky, std::span<const int> bodies, double from,
                                   double to) {
  std::vector<Course> courses;
  std::vector<int> count;
  for (int b : bodies) {
    const TransitBody& t = transitBody(b);
    Course c;
    c.first = from - t.margin;
    c.step = t.step;
    count.push_back(
        std::max(2, static_cast<int>(std::ceil((to + t.margin - c.first) / t.step)) + 1));
    c.longitude.reserve(count.back());
    c.speed.reserve(count.back());
    courses.push_back(std::move(c));
  }
  for (;;) {
    double next = 0;
    bool any = false;
    for (size_t i = 0; i < courses.size(); ++i)
      if (courses[i].size() < count[i]) {
        const double jd = courses[i].jdAt(courses[i].size());
        next = any ? std::min(next, jd) : jd;
        any = true;
      }
    if (!any) break;
    for (size_t i = 0; i < courses.size(); ++i)
      if (courses[i].size() < count[i] && courses[i].jdAt(courses[i].size()) == next)
        courses[i].append(sky.body(bodies[i], next));
  }
  return courses;
}

std::vector<Contact> transits(const Sky& sky, const NatalChart& natal, double from, double to,
                              std::span<const int> bodies) {
  std::vector<Contact> out;
  const std::vector<Course> courses = transitCourses(sky, bodies, from, to);
  for (size_t i = 0; i < bodies.size(); ++i) {
    const int b = bodies[i];
    for (int p = 0; p < kPointCount; ++p)
      collect(out, courses[i], Method::Transit, b, p, natal.place[p], 0, transitBody(b).orb, from,
              to);
  }
  sortByEntry(out);
  return out;
}

std::vector<Contact> solarArcDirections(const Sky& sky, const NatalChart& natal, double from,
                                        double to) {
  std::vector<Contact> out;
  const Birth& b = natal.birth;
  const double start = std::max(from - kArcMargin, b.jd);
  if (to < start) return out;
  const double sun = natal.place[Sun];
  // SA(a) = λSun(birth + a days) - λSun(birth); it grows by the progressed Sun's daily
  // motion every year of life.
  const Course arc = sampleCourse(
      [&](double jd) {
        const Motion m = sky.body(Sun, b.jd + age(jd, b));
        return Motion{norm360(m.longitude - sun), m.speed / kTropicalYear};
      },
      start, to + kArcMargin, kArcStep);
  for (int angle : {Asc, Mc})
    for (int body = 0; body < kBodyCount; ++body) {
      collect(out, arc, Method::SolarArc, angle, body, natal.place[body], natal.place[angle],
              kDirectionOrb, from, to);
      collect(out, arc, Method::SolarArc, body, angle, natal.place[angle], natal.place[body],
              kDirectionOrb, from, to);
    }
  sortByEntry(out);
  return out;
}

std::vector<Contact> progressedMoon(const Sky& sky, const NatalChart& natal, double from,
                                    double to) {
  std::vector<Contact> out;
  const Birth& b = natal.birth;
  const double start = std::max(from - kProgressedMoonMargin, b.jd);
  if (to < start) return out;
  const Course moon = sampleCourse(
      [&](double jd) {
        const Motion m = sky.body(Moon, b.jd + age(jd, b));
        return Motion{m.longitude, m.speed / kTropicalYear};
      },
      start, to + kProgressedMoonMargin, kProgressedMoonStep);
  for (int angle : {Asc, Mc})
    collect(out, moon, Method::ProgressedMoon, Moon, angle, natal.place[angle], 0,
            kProgressedMoonOrb, from, to);
  sortByEntry(out);
  return out;
}

std::vector<Contact> longTermForecast(const Sky& sky, const NatalChart& natal, double from,
                                      double to) {
  std::vector<Contact> out = transits(sky, natal, from, to, kSlowBodies);
  for (auto* part : {&solarArcDirections, &progressedMoon}) {
    std::vector<Contact> more = part(sky, natal, from, to);
    out.insert(out.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
  }
  sortByEntry(out);
  return out;
}

std::vector<Contact> monthForecast(const Sky& sky, const NatalChart& natal, double from,
                                   double to) {
  return transits(sky, natal, from, to, kMonthBodies);
}

int dayTone(const std::vector<Contact>& contacts, double dayStart, double dayEnd) {
  int tone = 0;
  for (const Contact& c : contacts) {
    if (!c.inOrbDuring(dayStart, dayEnd)) continue;
    const Nature n = c.nature();
    tone += n == Nature::Harmonious ? 1 : n == Nature::Tense ? -1 : 0;
  }
  return tone;
}

double midheavenOfRamc(double ramc, double obliquity) {
  const double r = ramc * kRad;
  return norm360(std::atan2(std::sin(r), std::cos(r) * std::cos(obliquity * kRad)) / kRad);
}

double ascendantOfRamc(double ramc, double obliquity, double latitude) {
  const double r = ramc * kRad, e = obliquity * kRad;
  return norm360(std::atan2(std::cos(r), -(std::sin(r) * std::cos(e) +
                                           std::tan(latitude * kRad) * std::sin(e))) /
                 kRad);
}

DayForecast dayForecast(const Sky& sky, const NatalChart& natal, double latitude, double longitude,
                        double from, double to) {
  DayForecast day;
  const TransitBody& t = transitBody(Moon);
  const Course moon = sampleCourse([&](double jd) { return sky.body(Moon, jd); },
                                   from - kMoonDayMargin, to + kMoonDayMargin, t.step);
  for (int p = 0; p < kPointCount; ++p)
    collect(day.moon, moon, Method::Transit, Moon, p, natal.place[p], 0, kMoonOrb, from, to);
  sortByEntry(day.moon);

  // Over a day the right ascension of the Midheaven grows at the sidereal rate; nutation and
  // precession change the obliquity by far less than an arcsecond meanwhile.
  const Angles start = sky.angles(from, latitude, longitude);
  const double eps = start.obliquity;
  auto angleTrack = [&](bool rising) {
    return [=](double jd) {
      auto at = [&](double ramc) {
        return rising ? ascendantOfRamc(ramc, eps, latitude) : midheavenOfRamc(ramc, eps);
      };
      const double ramc = start.ramc + kSiderealRate * (jd - from);
      constexpr double d = 1e-3;  // degrees of RAMC
      const double slope = wrap180(at(ramc + d) - at(ramc - d)) / (2 * d);
      return Motion{at(ramc), slope * kSiderealRate};
    };
  };
  day.risingShown = std::fabs(latitude) <= kPolarLimit;
  for (bool rising : {true, false}) {
    if (rising && !day.risingShown) continue;
    const Course course = sampleCourse(angleTrack(rising), from - 0.05, to + 0.05, kAngleStep);
    static constexpr int kConjunction[] = {0};
    for (int body = 0; body < kBodyCount; ++body)
      collect(day.angles, course, rising ? Method::Rising : Method::Culminating, rising ? Asc : Mc,
              body, natal.place[body], 0, kAngleOrb, from, to, kConjunction);
  }
  sortByEntry(day.angles);
  return day;
}

}  // namespace zodrin::forecast
