#include "engine/forecast/forecast.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>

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

namespace {

// How many stretches of time a course is asked in at once, each on a thread.
constexpr size_t kStretches = 6;

// Threads that live as long as the process and run the forecasts' parts: each keeps the
// ephemeris library's state of its thread (its open files, the stretch of them last read) from
// one forecast to the next, which a new thread would read again.
class Workers {
 public:
  // A piece of work, run once: by a worker or, when none has taken it yet, by the thread that
  // waits for it (so that no wait depends on a free worker).
  struct Job {
    std::function<void()> work;
    std::atomic<bool> taken{false};
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    void run() {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard<std::mutex> hold(lock);
      done = true;
      finished.notify_all();
    }
    void await() {
      if (!taken.exchange(true)) {
        run();
      } else {
        std::unique_lock<std::mutex> hold(lock);
        finished.wait(hold, [&] { return done; });
      }
      if (failure) std::rethrow_exception(failure);
    }
  };

  static Workers& shared() {
    static Workers workers(6);
    return workers;
  }
  void post(const std::shared_ptr<Job>& job) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      queue_.push_back(job);
    }
    wake_.notify_one();
  }
  ~Workers() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  explicit Workers(int count) {
    for (int k = 0; k < count; ++k) threads_.emplace_back([this] { serve(); });
  }
  void serve() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock<std::mutex> hold(lock_);
        wake_.wait(hold, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      if (!job->taken.exchange(true)) job->run();
    }
  }
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Runs each task, the first on this thread and the others on the workers when the sky may be
// asked concurrently, else one after another: their results in the tasks' order.
template <class Result>
std::vector<Result> runAll(const Sky& sky, const std::vector<std::function<Result()>>& tasks) {
  std::vector<Result> results(tasks.size());
  if (!sky.askedConcurrently()) {
    for (std::size_t k = 0; k < tasks.size(); ++k) results[k] = tasks[k]();
    return results;
  }
  std::vector<std::shared_ptr<Workers::Job>> jobs;
  for (std::size_t k = 1; k < tasks.size(); ++k) {
    auto job = std::make_shared<Workers::Job>();
    job->work = [&, k] { results[k] = tasks[k](); };
    Workers::shared().post(job);
    jobs.push_back(std::move(job));
  }
  std::exception_ptr failure;
  try {
    if (!tasks.empty()) results[0] = tasks[0]();
  } catch (...) {
    failure = std::current_exception();
  }
  // Every job is waited for, so that none outlives the results it writes.
  for (const auto& job : jobs) try {
      job->await();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  if (failure) std::rethrow_exception(failure);
  return results;
}

}  // namespace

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
  // Every body's moments in time order: (the body's place in `bodies`, the moment).
  std::vector<std::pair<size_t, double>> asks;
  std::vector<int> taken(courses.size(), 0);
  for (;;) {
    double next = 0;
    bool any = false;
    for (size_t i = 0; i < courses.size(); ++i)
      if (taken[i] < count[i]) {
        const double jd = courses[i].jdAt(taken[i]);
        next = any ? std::min(next, jd) : jd;
        any = true;
      }
    if (!any) break;
    for (size_t i = 0; i < courses.size(); ++i)
      if (taken[i] < count[i] && courses[i].jdAt(taken[i]) == next) {
        asks.push_back({i, next});
        ++taken[i];
      }
  }
  // Asked in stretches of time, each on a thread of its own where the sky allows it, and
  // never a moment split between two; the samples are the same in any case.
  const size_t stretches = sky.askedConcurrently() ? kStretches : 1;
  std::vector<size_t> bound{0};
  for (size_t k = 1; k < stretches; ++k) {
    size_t at = std::max(bound.back(), asks.size() * k / stretches);
    while (at > 0 && at < asks.size() && asks[at].second == asks[at - 1].second) ++at;
    bound.push_back(at);
  }
  bound.push_back(asks.size());
  std::vector<Motion> motion(asks.size());
  std::vector<std::function<int()>> tasks;
  for (size_t k = 0; k + 1 < bound.size(); ++k)
    tasks.push_back([&, k] {
      for (size_t j = bound[k]; j < bound[k + 1]; ++j)
        motion[j] = sky.body(bodies[asks[j].first], asks[j].second);
      return 0;
    });
  runAll(sky, tasks);
  for (size_t j = 0; j < asks.size(); ++j) courses[asks[j].first].append(motion[j]);
  return courses;
}

std::vector<Contact> transits(const Sky& sky, const NatalChart& natal, double from, double to,
                              std::span<const int> bodies) {
  const std::vector<Course> courses = transitCourses(sky, bodies, from, to);
  // Each body's passes searched on a thread of its own where the sky allows it, then
  // gathered in the bodies' order.
  std::vector<std::function<std::vector<Contact>()>> tasks;
  for (size_t i = 0; i < bodies.size(); ++i)
    tasks.push_back([&, i] {
      std::vector<Contact> found;
      const int b = bodies[i];
      for (int p = 0; p < kPointCount; ++p)
        collect(found, courses[i], Method::Transit, b, p, natal.place[p], 0, transitBody(b).orb,
                from, to);
      return found;
    });
  std::vector<Contact> out;
  for (std::vector<Contact>& found : runAll(sky, tasks))
    out.insert(out.end(), std::make_move_iterator(found.begin()),
               std::make_move_iterator(found.end()));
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
  std::vector<std::function<std::vector<Contact>()>> parts;
  for (auto* part : {&solarArcDirections, &progressedMoon})
    parts.push_back([&, part] { return part(sky, natal, from, to); });
  parts.insert(parts.begin(), [&] { return transits(sky, natal, from, to, kSlowBodies); });
  std::vector<Contact> out;
  for (std::vector<Contact>& more : runAll(sky, parts))
    out.insert(out.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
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
