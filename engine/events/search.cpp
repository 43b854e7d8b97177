#include "engine/events/search.h"

#include "engine/events/null_model.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace zodrin::events {
std::string clockText(int second) {
  const int s = ((second % 86400) + 86400) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return text;
}

namespace {

using enum Body;

// Interpolation steps: four-point interpolation keeps the Moon within 0.0001 degrees at half
// a day, the slow bodies within 0.005 at 16 days (their yearly loops are the limit).
constexpr double kProgressedStep = 0.5;
constexpr double kNatalStep = 1.0 / 24;
constexpr double kTransitStep = 16;
// The Midheaven's and the Ascendant's distance from the right ascension, tabulated over the
// circle: the progressed angles read them instead of two arc tangents per candidate.
constexpr int kAngleSteps = 8192;
constexpr double kAngleStep = 360.0 / kAngleSteps;

// An axis is a cusp and the cusp opposite (Placidus cusps are exactly opposite in pairs).
constexpr int kAxes = 6;
constexpr int kAxisCusp[kAxes] = {1, 10, 2, 3, 5, 6};
constexpr int kAscAxis = 0;
constexpr int kMcAxis = 1;
constexpr int oppositeCusp(int cusp) { return cusp > 6 ? cusp - 6 : cusp + 6; }

constexpr Body kTransitBodies[5] = {Jupiter, Saturn, Uranus, Neptune, Pluto};

// The five folded separations a contact is judged at: 0 is the conjunction with the axis's
// cusp (or the opposition to the cusp opposite), and so on.
constexpr float kClassAngle[5] = {0, 60, 90, 120, 180};

// One quantity (degrees, without jumps at 360) at equal steps, read by four-point Lagrange
// interpolation.
struct Series {
  double start = 0;
  double step = 1;
  std::vector<double> v;

  double at(double t) const {
    const double x = (t - start) / step;
    int i = static_cast<int>(std::floor(x));
    i = std::clamp(i, 1, static_cast<int>(v.size()) - 3);
    const double u = x - i;
    const double a = v[i - 1], b = v[i], c = v[i + 1], d = v[i + 2];
    return a * (-u * (u - 1) * (u - 2) / 6) + b * ((u + 1) * (u - 1) * (u - 2) / 2) +
           c * (-(u + 1) * u * (u - 2) / 2) + d * ((u + 1) * u * (u - 1) / 6);
  }
  bool covers(double t) const {
    return !v.empty() && t >= start + step && t <= start + (v.size() - 2) * step;
  }
};

// The processors this process may run on.
int freeCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// work(from, to, use) over [0, count) in as many contiguous shares as threads (this thread
// takes the first), each share noting the engine's use apart; the uses are added into use.
// Each share computes exactly what one thread would: the engine's results do not depend on
// what a thread computed before.
template <class F>
void inShares(int threads, int count, EngineUse& use, F work) {
  const int shares = std::clamp(threads, 1, std::max(count, 1));
  std::vector<EngineUse> uses(shares);
  {
    std::vector<std::jthread> pool;
    for (int k = 1; k < shares; ++k)
      pool.emplace_back([&, k] {
        work(static_cast<int>(static_cast<long>(count) * k / shares),
             static_cast<int>(static_cast<long>(count) * (k + 1) / shares), uses[k]);
      });
    work(0, static_cast<int>(count / shares), uses[0]);
  }
  for (const EngineUse& u : uses) use.add(u);
}

// Several quantities at the same equal steps: value(jd, out, use) fills one value of each (the
// library computes faster when the bodies of one date come one after another), on `threads`
// threads; the jumps at 360 are then taken out in order.
template <int N, class F>
std::array<Series, N> makeSeries(double first, double last, double step, EngineUse& use,
                                 int threads, F value) {
  std::array<Series, N> s;
  const double start = first - step;
  const int count = static_cast<int>(std::ceil((last - start) / step)) + 3;
  for (Series& one : s) {
    one.start = start;
    one.step = step;
    one.v.resize(count);
  }
  std::vector<std::array<double, N>> x(count);
  inShares(threads, count, use, [&](int from, int to, EngineUse& own) {
    for (int k = from; k < to; ++k) value(start + k * step, x[k].data(), own);
  });
  for (int k = 0; k < count; ++k)
    for (int i = 0; i < N; ++i)
      s[i].v[k] = k == 0 ? x[k][i] : s[i].v[k - 1] + wrap180(x[k][i] - s[i].v[k - 1]);
  return s;
}

// The candidates go in blocks of kBlock: a job scores only the blocks its separation can
// bring within an orb, as the bounds of each block's values say.
constexpr int kBlock = 32;

// The least and greatest value of an angle array over each block, unwrapped from the block's
// first value (an angle jumping from 359.9 to 0.1 is 360.1 here).
struct Ranges {
  std::vector<float> lo, hi;
  void resize(int blocks) {
    lo.resize(blocks);
    hi.resize(blocks);
  }
};

// Built for the wider vector units too where the processor has them: the results are the
// same (no multiplication and addition is fused, which the wider units would allow; a block's
// bounds are the same least and greatest values found in another order).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZODRIN_WIDE \
  __attribute__((target_clones("arch=x86-64-v3", "default"), optimize("fp-contract=off")))
#else
#define ZODRIN_WIDE
#endif

// Eight floats side by side (the compiler's vectors: one instruction for the eight where the
// processor has the width).
typedef float Lanes __attribute__((vector_size(32)));
constexpr int kLanes = 8;
static_assert(kBlock % kLanes == 0);

// The bounds of each block; Unwrapped: each value taken within half a turn of the block's
// first (the arrays hold values in [-180, 360): one turn brings a difference there).
template <bool Unwrapped>
[[gnu::always_inline]] inline void rangesOf(const float* v, int n, Ranges& out) {
  const int blocks = (n + kBlock - 1) / kBlock;
  out.resize(blocks);
  for (int b = 0; b < blocks; ++b) {
    const int first = b * kBlock, last = std::min(n, first + kBlock);
    const float base = v[first];
    float lo = base, hi = base;
    if (last - first == kBlock) {
      const Lanes zero{}, from = zero + base, half = zero + 180.f, turn = zero + 360.f;
      Lanes l = from, h = from;
      for (int i = 0; i < kBlock; i += kLanes) {
        Lanes x;
        std::memcpy(&x, v + first + i, sizeof x);
        if constexpr (Unwrapped) {
          Lanes d = x - from;
          d = d > half ? d - turn : d < -half ? d + turn : d;
          x = from + d;
        }
        l = x < l ? x : l;
        h = x > h ? x : h;
      }
      for (int k = 0; k < kLanes; ++k) {
        lo = l[k] < lo ? l[k] : lo;
        hi = h[k] > hi ? h[k] : hi;
      }
    } else {
      for (int c = first + 1; c < last; ++c) {
        float x = v[c];
        if constexpr (Unwrapped) {
          float d = x - base;
          d = d > 180.f ? d - 360.f : d < -180.f ? d + 360.f : d;
          x = base + d;
        }
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
      }
    }
    out.lo[b] = lo;
    out.hi[b] = hi;
  }
}

// An array without jumps (the progressions' arcs and the progressed Moon), and one of angles.
ZODRIN_WIDE void plainRanges(const float* v, int n, Ranges& out) { rangesOf<false>(v, n, out); }
ZODRIN_WIDE void blockRanges(const float* v, int n, Ranges& out) { rangesOf<true>(v, n, out); }

// The slow bodies' courses over a span, at kTransitStep: they do not depend on the birth
// minute or place, so the last few are kept (a search run again for the same person, with
// other events or techniques, takes them as they are). The key is exact: the same span, theory
// and folder of the files give the same samples.
struct KeptCourses {
  double first, last;
  Theory theory;
  int folder;
  std::array<Series, 5> courses;
  EngineUse use;
};
std::mutex keptLock;
std::vector<KeptCourses> keptCourses;

std::array<Series, 5> transitCourses(double first, double last, Theory theory, EngineUse& use,
                                     int threads) {
  using Entry = KeptCourses;
  std::mutex& lock = keptLock;
  std::vector<Entry>& kept = keptCourses;
  constexpr size_t kKept = 4;
  const int folder = ephemerisFolderGeneration();
  {
    std::lock_guard<std::mutex> hold(lock);
    for (const Entry& e : kept)
      if (e.first == first && e.last == last && e.theory == theory && e.folder == folder) {
        use.add(e.use);
        return e.courses;
      }
  }
  EngineUse own;
  Entry e{first,
          last,
          theory,
          folder,
          makeSeries<5>(first, last, kTransitStep, own, threads,
                        [&](double jd, double* x, EngineUse& u) {
                          for (int b = 0; b < 5; ++b)
                            x[b] = bodyLongitude(kTransitBodies[b], jd, theory, u);
                        }),
          own};
  use.add(own);
  std::lock_guard<std::mutex> hold(lock);
  if (kept.size() >= kKept) kept.erase(kept.begin());
  kept.push_back(e);
  return e.courses;
}

}  // namespace

void forgetKeptCourses() {
  std::lock_guard<std::mutex> hold(keptLock);
  keptCourses.clear();
}

struct SearchTables {
  BirthPlace birth;
  Window window;
  Theory theory = Theory::Files;
  int n = 0;
  std::vector<double> jd;
  std::vector<double> ramc;
  double eps = 0;
  std::array<std::vector<float>, kAxes> axis;        // natal cusp of each axis, [0, 360)
  std::array<std::vector<float>, kBodyCount> natal;  // natal bodies, [0, 360)
  std::array<std::array<std::vector<float>, kBodyCount>, kAxes> diff;  // axis - body, wrapped
  std::vector<double> natalSun, natalSunRa;  // the series' values at each candidate
  Series sunLon, sunRa, moonLon;
  // The Sun's right ascension over the tertiary and the minor progressions' moments (empty
  // unless the tables were built for them).
  Series sunRaLong;
  std::array<Series, 5> transit;
  // Each block's bounds of the axes, the natal bodies and their differences.
  std::array<Ranges, kAxes> axisRange;
  std::array<Ranges, kBodyCount> natalRange;
  std::array<std::array<Ranges, kBodyCount>, kAxes> diffRange;
  std::vector<float> mcShift;   // MC(R) - R
  std::vector<float> ascShift;  // ASC(R) - R - 90
  PrimaryTables primary;
  EngineUse use;
};

Window sweepWindow(int birthMinute, int birthSecond, int stepMinutes) {
  const int step = std::max(stepMinutes, 1) * 60;
  const int offset = ((birthMinute % 15) + 15) % 15;
  Window w;
  w.firstSecond = offset * 60 + std::clamp(birthSecond, 0, 59);
  w.stepSeconds = step;
  w.lastSecond = w.firstSecond + (86400 - step) / step * step;
  return w;
}

void TablesDeleter::operator()(SearchTables* t) const { delete t; }

int candidateCount(const SearchTables& t) { return t.n; }
const EngineUse& engineUse(const SearchTables& t) { return t.use; }
const BirthPlace& birthOf(const SearchTables& t) { return t.birth; }

TablesPtr buildTables(const BirthPlace& birth, const Window& window, double lifeEndJd,
                      Theory theory, bool primaryDirections, int threads, bool longProgressions) {
  TablesPtr t(new SearchTables);
  t->birth = birth;
  t->window = window;
  t->theory = theory;
  t->n = std::max(window.count(), 0);
  const int n = t->n;
  const double day0 = julianDay(birth.year, birth.month, birth.day, 0);
  t->jd.resize(n);
  t->ramc.resize(n);
  for (auto& a : t->axis) a.resize(n);
  for (int c = 0; c < n; ++c) t->jd[c] = day0 + window.secondOf(c) / 86400.0;
  inShares(threads, n, t->use, [&](int from, int to, EngineUse&) {
    for (int c = from; c < to; ++c) {
      // The cusps alone (the obliquity of each minute is not needed).
      const Angles a =
          preciseCusps(t->jd[c], birth.latitude, birth.longitude, birth.houses, theory).angles;
      t->ramc[c] = a.ramc;
      // The Ascendant and the Midheaven themselves (Placidus' first and tenth cusps are they).
      for (int x = 0; x < kAxes; ++x)
        t->axis[x][c] = static_cast<float>(x == kAscAxis  ? a.asc
                                           : x == kMcAxis ? a.mc
                                                          : a.cusp[kAxisCusp[x]]);
    }
  });
  const double first = n > 0 ? t->jd.front() : day0;
  const double last = n > 0 ? t->jd.back() : day0;
  t->eps = trueObliquity((first + last) / 2, theory);

  // The progressed moments run from a year before the birth (a year-dated event in the
  // birth year) to the end of the life, with a margin for finding exact dates.
  const double progressedLast = last + (lifeEndJd - first) / kTropicalYear + 8;
  EngineUse& use = t->use;
  auto progressed = makeSeries<3>(first - 8, progressedLast, kProgressedStep, use, 1,
                                  [&](double jd, double* x, EngineUse& u) {
                                    x[0] = bodyLongitude(Sun, jd, theory, u);
                                    x[1] = bodyRightAscension(Sun, jd, theory, u);
                                    x[2] = bodyLongitude(Moon, jd, theory, u);
                                  });
  t->sunLon = std::move(progressed[0]);
  t->sunRa = std::move(progressed[1]);
  t->moonLon = std::move(progressed[2]);
  if (longProgressions)
    t->sunRaLong = std::move(
        makeSeries<1>(first - 8, last + (lifeEndJd - first) / kTropicalYear * kSiderealMonth + 60,
                      kProgressedStep, use, 1, [&](double jd, double* x, EngineUse& u) {
                        x[0] = bodyRightAscension(Sun, jd, theory, u);
                      })[0]);
  t->transit = transitCourses(first - 3 * 365.25, lifeEndJd + 3 * 365.25, theory, use, threads);
  const auto planets =
      makeSeries<kBodyCount - 2>(first - 2 * kNatalStep, last + 2 * kNatalStep, kNatalStep, use, 1,
                                 [&](double jd, double* x, EngineUse& u) {
                                   for (int b = 2; b < kBodyCount; ++b)
                                     x[b - 2] = bodyLongitude(kTenBodies[b], jd, theory, u);
                                 });

  t->natalSun.resize(n);
  t->natalSunRa.resize(n);
  for (auto& v : t->natal) v.resize(n);
  for (int b = 0; b < kBodyCount; ++b) {
    const Series& course = b == 0 ? t->sunLon : b == 1 ? t->moonLon : planets[b - 2];
    for (int c = 0; c < n; ++c) t->natal[b][c] = static_cast<float>(norm360(course.at(t->jd[c])));
  }
  for (int c = 0; c < n; ++c) {
    t->natalSun[c] = t->sunLon.at(t->jd[c]);
    t->natalSunRa[c] = t->sunRa.at(t->jd[c]);
  }
  for (int x = 0; x < kAxes; ++x)
    for (int b = 0; b < kBodyCount; ++b) {
      t->diff[x][b].resize(n);
      for (int c = 0; c < n; ++c)
        t->diff[x][b][c] = static_cast<float>(wrap180(double(t->axis[x][c]) - t->natal[b][c]));
    }

  for (int x = 0; x < kAxes; ++x) {
    blockRanges(t->axis[x].data(), n, t->axisRange[x]);
    for (int b = 0; b < kBodyCount; ++b) blockRanges(t->diff[x][b].data(), n, t->diffRange[x][b]);
  }
  for (int b = 0; b < kBodyCount; ++b) blockRanges(t->natal[b].data(), n, t->natalRange[b]);

  if (primaryDirections)
    t->primary = primaryTables(t->jd, t->ramc, t->eps, birth.latitude, theory, use);
  else
    t->primary.jd0 = n > 0 ? t->jd.front() : 0;
  t->mcShift.resize(kAngleSteps + 1);
  t->ascShift.resize(kAngleSteps + 1);
  for (int k = 0; k <= kAngleSteps; ++k) {
    const double r = k * kAngleStep;
    t->mcShift[k] = static_cast<float>(wrap180(midheavenOfRamc(r, t->eps) - r));
    t->ascShift[k] =
        static_cast<float>(wrap180(ascendantOfRamc(r, t->eps, birth.latitude) - r - 90));
  }
  return t;
}

namespace {

// ---- One event's setup: what its date gives every candidate ----

struct EventSetup {
  Span span;
  double middle = 0;
  // Half of each moving point's travel over the span: a contact holds when the closest
  // approach inside the span (the separation at its middle less this) is within the orb.
  float halfArc = 0, halfMoon = 0, halfSymbolic = 0;
  float halfAngle[2] = {0, 0};              // progressed ASC, MC
  float halfLong[2][2] = {{0, 0}, {0, 0}};  // tertiary, minor: ASC, MC
  float halfTransit[5] = {0, 0, 0, 0, 0};
  float transit[5] = {0, 0, 0, 0, 0};  // the middle of each slow body's path over the span
  float primaryArc = 0,
        halfPrimary = 0;  // the Naibod arc from the first candidate, its half travel
};

// Scratch arrays of one scoring pass.
struct Work {
  std::vector<float> arc, moon, angle[2], symbolic;
  Ranges arcRange, moonRange, angleRange[2], symbolicRange;
  std::vector<float> longAngle[2][2];  // tertiary, minor: ASC, MC
  Ranges longAngleRange[2][2];
  void resize(int n) {
    arc.resize(n);
    symbolic.resize(n);
    moon.resize(n);
    angle[0].resize(n);
    angle[1].resize(n);
  }
};

// The moving points of the progressions at candidate c for the event moment tm.
double arcAt(const SearchTables& t, int c, double tm) {
  const double age = ageInYears(tm, t.jd[c]);
  return t.sunLon.at(progressedMoment(t.jd[c], age)) - t.natalSun[c];
}
// The symbolic directions' arc: a degree (the key) a year of age.
double symbolicArcAt(const SearchTables& t, int c, double tm) {
  return ageInYears(tm, t.jd[c]) * kSymbolicRate;
}
// The directed points' arc of a directing technique (solar arc or symbolic).
double directedArcAt(Technique technique, const SearchTables& t, int c, double tm) {
  return technique == Technique::SymbolicDirections ? symbolicArcAt(t, c, tm) : arcAt(t, c, tm);
}
bool isDirecting(Technique technique) {
  return technique == Technique::SolarArc || technique == Technique::SymbolicDirections;
}
double raArcAt(const SearchTables& t, int c, double tm) {
  const double age = ageInYears(tm, t.jd[c]);
  return t.sunRa.at(progressedMoment(t.jd[c], age)) - t.natalSunRa[c];
}
double moonAt(const SearchTables& t, int c, double tm) {
  return t.moonLon.at(progressedMoment(t.jd[c], ageInYears(tm, t.jd[c])));
}
// The tertiary and the minor progressions: their moment, and the progressed Sun's arc in
// right ascension then.
bool isLongProgression(Technique technique) {
  return technique == Technique::TertiaryAngles || technique == Technique::MinorAngles;
}
double longMoment(Technique technique, double birthJd, double tm) {
  return technique == Technique::TertiaryAngles ? tertiaryMoment(birthJd, tm)
                                                : minorMoment(birthJd, tm);
}
double longRaArcAt(const SearchTables& t, Technique technique, int c, double tm) {
  return t.sunRaLong.at(longMoment(technique, t.jd[c], tm)) - t.sunRaLong.at(t.jd[c]);
}
// The progressed angle by the progressed Sun's arc in right ascension: secondary unless
// `technique` is a tertiary or a minor one.
double progressedAngleAt(const SearchTables& t, int c, double tm, int which,
                         Technique technique = Technique::ProgressedAngles) {
  const double r = t.ramc[c] + (isLongProgression(technique) ? longRaArcAt(t, technique, c, tm)
                                                             : raArcAt(t, c, tm));
  return which == kAscAxis ? ascendantOfRamc(r, t.eps, t.birth.latitude)
                           : midheavenOfRamc(r, t.eps);
}

// Four doubles side by side.
typedef double Doubles __attribute__((vector_size(32)));

// The cubic of Newton's form at every candidate, four at a time.
ZODRIN_WIDE void cubicAt(int n, const double* x, double y0, double d01, double d012, double d0123,
                         float* out) {
  typedef float Floats __attribute__((vector_size(16)));
  int c = 0;
  for (; c + 4 <= n; c += 4) {
    const Doubles u = Doubles{0, 1, 2, 3} + static_cast<double>(c);
    const Doubles v = y0 + (u - x[0]) * (d01 + (u - x[1]) * (d012 + (u - x[2]) * d0123));
    const Floats f = __builtin_convertvector(v, Floats);
    std::memcpy(out + c, &f, sizeof f);
  }
  for (; c < n; ++c) {
    const double u = c;
    out[c] = static_cast<float>(y0 + (u - x[0]) * (d01 + (u - x[1]) * (d012 + (u - x[2]) * d0123)));
  }
}

// Fills out[c] with f(c) for every candidate from four exact values and the cubic through
// them: the progressed quantities change smoothly (the Moon by some 13 degrees) over a
// window of at most a day, and this keeps them within 0.0001 degrees.
template <class F>
void fillCubic(int n, F f, float* out) {
  if (n <= 4) {
    for (int c = 0; c < n; ++c) out[c] = static_cast<float>(f(c));
    return;
  }
  double x[4], y[4];
  for (int k = 0; k < 4; ++k) {
    x[k] = std::round(k * (n - 1) / 3.0);
    y[k] = f(static_cast<int>(x[k]));
  }
  const double base = 360.0 * std::floor(y[0] / 360.0);
  for (double& v : y) v -= base;
  // Newton's divided differences.
  const double d01 = (y[1] - y[0]) / (x[1] - x[0]);
  const double d12 = (y[2] - y[1]) / (x[2] - x[1]);
  const double d23 = (y[3] - y[2]) / (x[3] - x[2]);
  const double d012 = (d12 - d01) / (x[2] - x[0]);
  const double d123 = (d23 - d12) / (x[3] - x[1]);
  const double d0123 = (d123 - d012) / (x[3] - x[0]);
  cubicAt(n, x, y[0], d01, d012, d0123, out);
}

// The extreme longitudes of a series over a span: a slow body's path in it, loops included.
struct Path {
  double lo = 0, hi = 0;
};
Path pathOver(const Series& s, const Span& span) {
  const int steps = std::max(1, static_cast<int>(std::ceil((span.end - span.first) / 8.0)));
  Path p{s.at(span.first), s.at(span.first)};
  for (int k = 1; k <= steps; ++k) {
    const double v = s.at(span.first + (span.end - span.first) * k / steps);
    p.lo = std::min(p.lo, v);
    p.hi = std::max(p.hi, v);
  }
  return p;
}

// The progressed Ascendant (into asc, which holds the right ascension arc of each candidate
// on the way in) and Midheaven from the progressed right ascension, read from the angle
// tables four candidates at a time, the same arithmetic as the general loop; false (and
// the arrays to be filled again) where a value lay beyond (-360, 720), which no progressed
// sky of a lifetime reaches.
ZODRIN_WIDE bool progressedAnglesNear(const SearchTables& t, int n, float* asc, float* mc) {
  typedef float Floats __attribute__((vector_size(16)));
  typedef int Ints __attribute__((vector_size(16)));
  typedef long Mask __attribute__((vector_size(32)));
  const float* ms = t.mcShift.data();
  const float* as = t.ascShift.data();
  Mask near = Mask{} - 1;
  int c = 0;
  for (; c + 4 <= n; c += 4) {
    Doubles ramc;
    Floats ra;
    std::memcpy(&ramc, t.ramc.data() + c, sizeof ramc);
    std::memcpy(&ra, asc + c, sizeof ra);
    const Doubles x = ramc + __builtin_convertvector(ra, Doubles);
    // norm360 without a branch for values in (-360, 720): a turn off is exact there.
    const Doubles zero{}, turn = zero + 360.0;
    Doubles r = x < zero ? x + turn : x >= turn ? x - turn : x;
    r = r >= turn ? zero : r;
    const Doubles pos = r / kAngleStep;
    Ints k = __builtin_convertvector(pos, Ints);
    k = k < kAngleSteps - 1 ? k : kAngleSteps - 1;
    const Doubles f = pos - __builtin_convertvector(k, Doubles);
    Doubles m0, md, a0, ad;
    for (int i = 0; i < 4; ++i) {
      m0[i] = ms[k[i]];
      md[i] = ms[k[i] + 1] - ms[k[i]];
      a0[i] = as[k[i]];
      ad[i] = as[k[i] + 1] - as[k[i]];
    }
    const Doubles m = r + m0 + f * md;
    const Doubles a = r + 90.0 + a0 + f * ad;
    near &= (x > -360.0) & (x < 720.0) & (m > -360.0) & (m < 720.0) & (a > -360.0) & (a < 720.0);
    Doubles mr = m < zero ? m + turn : m >= turn ? m - turn : m;
    mr = mr >= turn ? zero : mr;
    Doubles ar = a < zero ? a + turn : a >= turn ? a - turn : a;
    ar = ar >= turn ? zero : ar;
    const Floats mf = __builtin_convertvector(mr, Floats);
    const Floats af = __builtin_convertvector(ar, Floats);
    std::memcpy(mc + c, &mf, sizeof mf);
    std::memcpy(asc + c, &af, sizeof af);
  }
  bool all = true;
  for (int i = 0; i < 4; ++i) all &= near[i] != 0;
  for (; c < n && all; ++c) {
    const double x = t.ramc[c] + asc[c];
    const double r = norm360(x);
    const double pos = r / kAngleStep;
    const int k = std::min(static_cast<int>(pos), kAngleSteps - 1);
    const double f = pos - k;
    const double m = r + ms[k] + f * (ms[k + 1] - ms[k]);
    const double a = r + 90 + as[k] + f * (as[k + 1] - as[k]);
    mc[c] = static_cast<float>(norm360(m));
    asc[c] = static_cast<float>(norm360(a));
  }
  return all;
}

// angle[0] holds each candidate's arc in right ascension; the angle tables turn it into the
// progressed ASC (angle[0]) and MC (angle[1]).
void anglesOfArcs(const SearchTables& t, int n, std::vector<float>* angle) {
  for (int c = 0; c < n; ++c) {
    double r = norm360(t.ramc[c] + angle[0][c]);
    const double pos = r / kAngleStep;
    const int k = std::min(static_cast<int>(pos), kAngleSteps - 1);
    const double f = pos - k;
    const double mc = r + t.mcShift[k] + f * (t.mcShift[k + 1] - t.mcShift[k]);
    const double asc = r + 90 + t.ascShift[k] + f * (t.ascShift[k + 1] - t.ascShift[k]);
    angle[1][c] = static_cast<float>(norm360(mc));
    angle[0][c] = static_cast<float>(norm360(asc));
  }
}

EventSetup setupEvent(const SearchTables& t, const Event& e, const TechniqueSet& on, Work& w) {
  EventSetup s;
  s.span = spanOf(e.date);
  s.middle = s.span.middle();
  const double tm = s.middle;
  const int n = t.n;
  const int mid = n / 2;
  w.resize(n);
  if (n == 0) return s;
  if (on.has(Technique::SolarArc) || on.has(Technique::ProgressedAngles)) {
    fillCubic(
        n, [&](int c) { return arcAt(t, c, tm); }, w.arc.data());
    s.halfArc =
        static_cast<float>(std::fabs(arcAt(t, mid, s.span.end) - arcAt(t, mid, s.span.first)) / 2);
  }
  if (on.has(Technique::ProgressedMoon)) {
    fillCubic(
        n, [&](int c) { return moonAt(t, c, tm); }, w.moon.data());
    s.halfMoon = static_cast<float>(
        std::fabs(moonAt(t, mid, s.span.end) - moonAt(t, mid, s.span.first)) / 2);
  }
  if (on.has(Technique::ProgressedAngles)) {
    // The right ascension arc goes through the same cubic, then each candidate reads the
    // angle tables at its progressed right ascension.
    std::vector<float>& ra = w.angle[0];
    fillCubic(
        n, [&](int c) { return raArcAt(t, c, tm); }, ra.data());
    if (!progressedAnglesNear(t, n, w.angle[0].data(), w.angle[1].data())) {
      fillCubic(
          n, [&](int c) { return raArcAt(t, c, tm); }, ra.data());
      anglesOfArcs(t, n, w.angle);
    }
    for (int which : {kAscAxis, kMcAxis})
      s.halfAngle[which] =
          static_cast<float>(std::fabs(wrap180(progressedAngleAt(t, mid, s.span.end, which) -
                                               progressedAngleAt(t, mid, s.span.first, which))) /
                             2);
  }
  for (const Technique tech : {Technique::TertiaryAngles, Technique::MinorAngles}) {
    if (!on.has(tech) || t.sunRaLong.v.empty()) continue;
    const int k = tech == Technique::TertiaryAngles ? 0 : 1;
    std::vector<float>* angle = w.longAngle[k];
    angle[0].resize(n);
    angle[1].resize(n);
    for (int c = 0; c < n; ++c)
      angle[0][c] = static_cast<float>(norm360(longRaArcAt(t, tech, c, tm)));
    anglesOfArcs(t, n, angle);
    for (int which : {kAscAxis, kMcAxis}) {
      s.halfLong[k][which] = static_cast<float>(
          std::fabs(wrap180(progressedAngleAt(t, mid, s.span.end, which, tech) -
                            progressedAngleAt(t, mid, s.span.first, which, tech))) /
          2);
      blockRanges(angle[which].data(), n, w.longAngleRange[k][which]);
    }
  }
  if (on.has(Technique::SymbolicDirections)) {
    for (int c = 0; c < n; ++c) w.symbolic[c] = static_cast<float>(symbolicArcAt(t, c, tm));
    s.halfSymbolic =
        static_cast<float>((s.span.end - s.span.first) / kTropicalYear * kSymbolicRate / 2);
    plainRanges(w.symbolic.data(), n, w.symbolicRange);
  }
  if (on.has(Technique::PrimaryDirections)) {
    s.primaryArc = static_cast<float>((tm - t.primary.jd0) * kNaibodArcPerDay);
    s.halfPrimary = static_cast<float>((s.span.end - s.span.first) * kNaibodArcPerDay / 2);
  }
  if (on.has(Technique::Transits)) {
    for (int b = 0; b < 5; ++b) {
      const Path path = pathOver(t.transit[b], s.span);
      s.transit[b] = static_cast<float>(norm360((path.lo + path.hi) / 2));
      s.halfTransit[b] = static_cast<float>((path.hi - path.lo) / 2);
    }
  }
  if (on.has(Technique::SolarArc) || on.has(Technique::ProgressedAngles))
    plainRanges(w.arc.data(), n, w.arcRange);
  if (on.has(Technique::ProgressedMoon)) plainRanges(w.moon.data(), n, w.moonRange);
  if (on.has(Technique::ProgressedAngles))
    for (int which : {kAscAxis, kMcAxis})
      blockRanges(w.angle[which].data(), n, w.angleRange[which]);
  return s;
}

// ---- The families of contacts and their weights ----

// s = p + q, p - q, k - q; kExactOnly: k - q judged at the exact contact alone (the primary
// directions' arcs), a third of the work of the five classes.
enum Form { kPlus, kMinus, kConstMinus, kExactOnly };

struct Job {
  Form form = kPlus;
  const float* p = nullptr;
  const float* q = nullptr;
  const Ranges* pRange = nullptr;  // the blocks' bounds of p and q
  const Ranges* qRange = nullptr;
  float k = 0;
  float w[5] = {0, 0, 0, 0, 0};
  float slope[5] = {0, 0, 0, 0, 0};  // w / orb
  float half = 0;                    // the moving point's half travel over the event's span
  // How far from each class's angle the folded separation may lie and still score (more
  // than the arithmetic's reach by a margin for its rounding); below zero: never.
  float reach[5] = {-1, -1, -1, -1, -1};
  // Who the contact is between, for the evidence.
  Technique technique = Technique::SolarArc;
  bool movingIsAxis = false;  // the moving side is the axis (directed or progressed angle)
  int axisCusp = 1;
  Body body = Sun;
  int primaryTarget = -1;          // the primary direction's target in the tables
  const float* falling = nullptr;  // its arcs without jumps, falling (or null)
};

// How a folded separation class is named: the aspect to the axis's own cusp or the
// complementary aspect to the cusp opposite, whichever the kind weighs more.
struct Naming {
  int cusp;
  int aspect;
  double weight;
};

Naming namingOf(EventKind kind, int axisCusp, Body body, int cls) {
  static constexpr int kOwn[5] = {0, 60, 90, 120, 180};
  static constexpr int kOther[5] = {180, 120, 90, 60, 0};
  const int other = oppositeCusp(axisCusp);
  const double own = aspectOfAngle(kOwn[cls]).weight * concern(kind, axisCusp, body);
  const double opp = aspectOfAngle(kOther[cls]).weight * concern(kind, other, body);
  return own >= opp ? Naming{axisCusp, kOwn[cls], own} : Naming{other, kOther[cls], opp};
}

// A class scores where w - slope * max(|y - angle| - half, 0) > 0: within half + w / slope.
void reachOut(Job& j) {
  for (int cls = 0; cls < 5; ++cls)
    j.reach[cls] = j.w[cls] <= 0 ? -1.f
                   : j.slope[cls] > 0
                       ? static_cast<float>(double(j.half) + double(j.w[cls]) / j.slope[cls] + 0.01)
                       : 1000.f;
}

void weigh(Job& j, EventKind kind, float half) {
  const double tech = techniqueRow(j.technique).weight;
  const double orb = techniqueRow(j.technique).orb;
  j.half = half;
  for (int cls = 0; cls < 5; ++cls) {
    j.w[cls] = static_cast<float>(tech * namingOf(kind, j.axisCusp, j.body, cls).weight);
    j.slope[cls] = static_cast<float>(orb > 0 ? j.w[cls] / orb : 0);
  }
  reachOut(j);
}

// What of a job its event's date gives: the moving point's half travel over the span, a
// transiting body's place, and so the classes' reach.
void dateJob(Job& j, const EventSetup& s) {
  switch (j.technique) {
    case Technique::SolarArc:
      j.half = s.halfArc;
      break;
    case Technique::SymbolicDirections:
      j.half = s.halfSymbolic;
      break;
    case Technique::ProgressedMoon:
      j.half = s.halfMoon;
      break;
    case Technique::ProgressedAngles:
      j.half = s.halfAngle[j.axisCusp == 1 ? kAscAxis : kMcAxis];
      break;
    case Technique::TertiaryAngles:
    case Technique::MinorAngles:
      j.half = s.halfLong[j.technique == Technique::TertiaryAngles ? 0 : 1]
                         [j.axisCusp == 1 ? kAscAxis : kMcAxis];
      break;
    case Technique::Transits: {
      const int b = static_cast<int>(j.body) - static_cast<int>(Jupiter);
      j.half = s.halfTransit[b];
      j.k = s.transit[b];
      break;
    }
    case Technique::PrimaryDirections:
      j.half = s.halfPrimary;
      j.k = s.primaryArc;
      break;
  }
  reachOut(j);
}

// A primary direction holds at its exact arc only (class 0), named as the event's kind
// weighs its namings best.
Naming primaryNaming(const PrimaryTarget& g, EventKind kind) {
  Naming best{g.cusp[0], g.aspect[0], -1};
  for (int k = 0; k < g.namings; ++k) {
    const double w = aspectOfAngle(g.aspect[k]).weight * concern(kind, g.cusp[k], g.body);
    if (w > best.weight) best = {g.cusp[k], g.aspect[k], w};
  }
  return best;
}

void weighPrimary(Job& j, const PrimaryTarget& g, EventKind kind, float half) {
  const TechniqueRow& row = techniqueRow(Technique::PrimaryDirections);
  const Naming n = primaryNaming(g, kind);
  j.half = half;
  j.axisCusp = n.cusp;
  j.w[0] = static_cast<float>(row.weight * n.weight);
  j.slope[0] = static_cast<float>(j.w[0] / row.orb);
}

bool anyWeight(const Job& j) {
  return std::any_of(std::begin(j.w), std::end(j.w), [](float x) { return x > 0; });
}

std::vector<Job> jobsOf(const SearchTables& t, const Event& e, const TechniqueSet& on,
                        const EventSetup& s, const Work& w) {
  std::vector<int> axes;
  for (int x = 0; x < kAxes; ++x)
    if (concernsCusp(e.kind, kAxisCusp[x]) || concernsCusp(e.kind, oppositeCusp(kAxisCusp[x])))
      axes.push_back(x);
  std::vector<Job> jobs;
  auto add = [&](Job j, float half) {
    weigh(j, e.kind, half);
    if (anyWeight(j)) jobs.push_back(j);
  };
  // The directing techniques differ in their arc alone.
  struct Directing {
    Technique technique;
    const float* arc;
    const Ranges* range;
    float half;
  };
  for (const Directing& d : {Directing{Technique::SolarArc, w.arc.data(), &w.arcRange, s.halfArc},
                             Directing{Technique::SymbolicDirections, w.symbolic.data(),
                                       &w.symbolicRange, s.halfSymbolic}}) {
    if (!on.has(d.technique)) continue;
    for (int x : axes)
      for (int b = 0; b < kBodyCount; ++b) {
        Job j;
        j.technique = d.technique;
        j.axisCusp = kAxisCusp[x];
        j.body = kTenBodies[b];
        // The directed cusp to the natal body: axis + arc - body.
        j.form = kPlus;
        j.p = t.diff[x][b].data();
        j.q = d.arc;
        j.pRange = &t.diffRange[x][b];
        j.qRange = d.range;
        j.movingIsAxis = true;
        add(j, d.half);
        // The directed body to the natal cusp: body + arc - axis.
        j.form = kMinus;
        j.p = d.arc;
        j.q = t.diff[x][b].data();
        j.pRange = d.range;
        j.qRange = &t.diffRange[x][b];
        j.movingIsAxis = false;
        add(j, d.half);
      }
  }
  if (on.has(Technique::ProgressedMoon)) {
    for (int x : axes) {
      Job j;
      j.technique = Technique::ProgressedMoon;
      j.axisCusp = kAxisCusp[x];
      j.body = Moon;
      j.form = kMinus;
      j.p = w.moon.data();
      j.q = t.axis[x].data();
      j.pRange = &w.moonRange;
      j.qRange = &t.axisRange[x];
      add(j, s.halfMoon);
    }
  }
  // The progressed angles by each measure of time.
  struct Progressing {
    Technique technique;
    const std::vector<float>* angle;
    const Ranges* range;
    const float* half;
  };
  for (const Progressing& d :
       {Progressing{Technique::ProgressedAngles, w.angle, w.angleRange, s.halfAngle},
        Progressing{Technique::TertiaryAngles, w.longAngle[0], w.longAngleRange[0], s.halfLong[0]},
        Progressing{Technique::MinorAngles, w.longAngle[1], w.longAngleRange[1], s.halfLong[1]}}) {
    if (!on.has(d.technique) || (isLongProgression(d.technique) && t.sunRaLong.v.empty())) continue;
    for (int which : {kAscAxis, kMcAxis})
      for (int b = 0; b < kBodyCount; ++b) {
        Job j;
        j.technique = d.technique;
        j.axisCusp = kAxisCusp[which];
        j.body = kTenBodies[b];
        j.form = kMinus;
        j.p = d.angle[which].data();
        j.q = t.natal[b].data();
        j.pRange = &d.range[which];
        j.qRange = &t.natalRange[b];
        j.movingIsAxis = true;
        add(j, d.half[which]);
      }
  }
  if (on.has(Technique::PrimaryDirections)) {
    for (size_t g = 0; g < t.primary.target.size(); ++g) {
      Job j;
      j.technique = Technique::PrimaryDirections;
      j.body = t.primary.target[g].body;
      j.primaryTarget = static_cast<int>(g);
      j.form = kExactOnly;
      j.k = s.primaryArc;
      j.q = t.primary.arc[g].data();
      if (!t.primary.falling[g].empty()) j.falling = t.primary.falling[g].data();
      weighPrimary(j, t.primary.target[g], e.kind, s.halfPrimary);
      if (anyWeight(j)) jobs.push_back(j);
    }
  }
  if (on.has(Technique::Transits)) {
    for (int b = 0; b < 5; ++b)
      for (int x : axes) {
        Job j;
        j.technique = Technique::Transits;
        j.axisCusp = kAxisCusp[x];
        j.body = kTransitBodies[b];
        j.form = kConstMinus;
        j.k = s.transit[b];
        j.q = t.axis[x].data();
        j.qRange = &t.axisRange[x];
        add(j, s.halfTransit[b]);
      }
  }
  return jobs;
}

// ---- The arithmetic of a contact ----

// The separation folded into [0, 180]; s lies above -720.
[[gnu::always_inline]] inline float folded(float s) {
  float x = s + 720.f;
  x -= 360.f * static_cast<float>(static_cast<int>(x * (1.f / 360.f)));
  return std::min(x, 360.f - x);
}

inline float separationOf(const Job& j, int c) {
  switch (j.form) {
    case kPlus:
      return j.p[c] + j.q[c];
    case kMinus:
      return j.p[c] - j.q[c];
    case kConstMinus:
    case kExactOnly:
      break;
  }
  return j.k - j.q[c];
}

// Inlined into each build of runJobs below, so that each runs in its own instruction set.
// count: the candidates from first (a whole block's kBlock, once inlined, is a loop of a
// known length without a remainder).
template <Form F>
[[gnu::always_inline]] inline void runJob(const Job& j, float* __restrict out, int first,
                                          int count) {
  const int last = first + count;
  const float* __restrict p = j.p;
  const float* __restrict q = j.q;
  const float k = j.k;
  const float w0 = j.w[0], w1 = j.w[1], w2 = j.w[2], w3 = j.w[3], w4 = j.w[4];
  const float s0 = j.slope[0], s1 = j.slope[1], s2 = j.slope[2], s3 = j.slope[3], s4 = j.slope[4];
  const float h = j.half;
  for (int c = first; c < last; ++c) {
    float s;
    if constexpr (F == kPlus)
      s = p[c] + q[c];
    else if constexpr (F == kMinus)
      s = p[c] - q[c];
    else
      s = k - q[c];
    const float y = folded(s);
    float v = std::fma(-s0, std::max(std::fabs(y) - h, 0.f), w0);
    v = std::max(v, std::fma(-s1, std::max(std::fabs(y - 60.f) - h, 0.f), w1));
    v = std::max(v, std::fma(-s2, std::max(std::fabs(y - 90.f) - h, 0.f), w2));
    v = std::max(v, std::fma(-s3, std::max(std::fabs(y - 120.f) - h, 0.f), w3));
    v = std::max(v, std::fma(-s4, std::max(std::fabs(y - 180.f) - h, 0.f), w4));
    out[c] = std::max(out[c], v);
  }
}

// One class of the job over a whole block: runJob's arithmetic for that class.
template <Form F>
[[gnu::always_inline]] inline void runClass(const Job& j, int cls, float* __restrict out,
                                            int first) {
  const float* __restrict p = j.p;
  const float* __restrict q = j.q;
  const float k = j.k, a = kClassAngle[cls], w = j.w[cls], sl = j.slope[cls], h = j.half;
  for (int c = first; c < first + kBlock; ++c) {
    float s;
    if constexpr (F == kPlus)
      s = p[c] + q[c];
    else if constexpr (F == kMinus)
      s = p[c] - q[c];
    else
      s = k - q[c];
    const float y = folded(s);
    out[c] = std::max(out[c], std::fma(-sl, std::max(std::fabs(y - a) - h, 0.f), w));
  }
}

// The job over the blocks that may score: elsewhere every value is at most zero, which the
// maximum with the score so far (zero or more) would not change. A block's separations lie
// within `spread` of the middle of their bounds, and so do their folded values (folding
// moves no two separations further apart); a class scores only within its reach of its
// angle. The margin covers the float arithmetic's rounding.
template <Form F>
[[gnu::always_inline]] inline void runJobByBlocks(const Job& j, float* __restrict out, int n) {
  const int blocks = (n + kBlock - 1) / kBlock;
  constexpr int kMostBlocks = 256;
  if (blocks > kMostBlocks) {
    runJob<F>(j, out, 0, n);
    return;
  }
  // A class that never scores reaches below every folded value.
  float reach[5];
  for (int cls = 0; cls < 5; ++cls) reach[cls] = j.reach[cls] >= 0 ? j.reach[cls] : -1000.f;
  const float* __restrict pLo = j.pRange ? j.pRange->lo.data() : nullptr;
  const float* __restrict pHi = j.pRange ? j.pRange->hi.data() : nullptr;
  const float* __restrict qLo = j.qRange->lo.data();
  const float* __restrict qHi = j.qRange->hi.data();
  const float k = j.k;
  int may[kMostBlocks];
  for (int b = 0; b < blocks; ++b) {
    float lo, hi;
    if constexpr (F == kPlus) {
      lo = pLo[b] + qLo[b];
      hi = pHi[b] + qHi[b];
    } else if constexpr (F == kMinus) {
      lo = pLo[b] - qHi[b];
      hi = pHi[b] - qLo[b];
    } else {
      lo = k - qHi[b];
      hi = k - qLo[b];
    }
    const float y = folded(0.5f * (lo + hi));
    const float spread = 0.5f * (hi - lo) + 0.01f;
    // One bit for each class that may score in the block.
    may[b] = (std::fabs(y) <= reach[0] + spread ? 1 : 0) |
             (std::fabs(y - 60.f) <= reach[1] + spread ? 2 : 0) |
             (std::fabs(y - 90.f) <= reach[2] + spread ? 4 : 0) |
             (std::fabs(y - 120.f) <= reach[3] + spread ? 8 : 0) |
             (std::fabs(y - 180.f) <= reach[4] + spread ? 16 : 0);
  }
  // The whole blocks that may score, in order.
  const int whole = n / kBlock;
  int scored[kMostBlocks];
  int count = 0;
  for (int b = 0; b < whole; ++b) {
    scored[count] = b;
    count += may[b] != 0;
  }
  for (int i = 0; i < count; ++i) {
    const int b = scored[i];
    // A block where a single class may score takes that class alone: every other one's
    // value is below zero there and would change nothing.
    const unsigned classes = may[b];
    if (std::has_single_bit(classes))
      runClass<F>(j, std::countr_zero(classes), out, b * kBlock);
    else
      runJob<F>(j, out, b * kBlock, kBlock);
  }
  if (whole < blocks && may[whole]) runJob<F>(j, out, whole * kBlock, n - whole * kBlock);
}

// The exact contact alone: the same arithmetic as runJob's first class. Where the arcs fall
// steadily only the candidates within reach of the event's arc (k and its turns by 360) are
// scored: elsewhere the value is below 0 and out (never below 0) keeps its own.
[[gnu::always_inline]] inline void runExactOnly(const Job& j, float* __restrict out, int n) {
  const float* __restrict q = j.q;
  const float k = j.k, w0 = j.w[0], s0 = j.slope[0], h = j.half;
  auto score = [&](int c) {
    const float y = folded(k - q[c]);
    out[c] = std::max(out[c], std::fma(-s0, std::max(std::fabs(y) - h, 0.f), w0));
  };
  if (j.falling == nullptr || n == 0 || s0 <= 0) {
    for (int c = 0; c < n; ++c) score(c);
    return;
  }
  const float* u = j.falling;
  const double reach = w0 / s0 + h + 0.01;
  const double fall = n > 1 ? std::max((double(u[0]) - u[n - 1]) / (n - 1), 1e-9) : 1;
  for (double m = std::ceil((u[n - 1] - reach - k) / 360.0); k + 360 * m <= u[0] + reach; ++m) {
    const double target = k + 360 * m;
    // The first candidate whose arc is not above target + reach (u falls), as
    // std::lower_bound finds it: from where the arcs' mean fall puts it, a step or two either
    // way (the arcs fall nearly evenly; a search by halving waits on the memory at each step).
    const double top = target + reach;
    int c = static_cast<int>(std::clamp((u[0] - top) / fall, 0.0, n - 1.0));
    if (u[c] > top)
      while (c < n && u[c] > top) ++c;
    else
      while (c > 0 && !(u[c - 1] > top)) --c;
    for (; c < n && u[c] >= target - reach; ++c) score(c);
  }
}

// The hot loop of the whole search: built for the wider vector units too where the processor
// has them (the results are the same: no operation is fused or reordered).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void runJobs(const Job* jobs, int count, float* out, int n) {
  for (int i = 0; i < count; ++i) {
    switch (jobs[i].form) {
      case kPlus:
        runJobByBlocks<kPlus>(jobs[i], out, n);
        break;
      case kMinus:
        runJobByBlocks<kMinus>(jobs[i], out, n);
        break;
      case kConstMinus:
        runJobByBlocks<kConstMinus>(jobs[i], out, n);
        break;
      case kExactOnly:
        runExactOnly(jobs[i], out, n);
        break;
    }
  }
}

// The value and folded class of one job at one candidate (the same arithmetic as runJob).
float jobValue(const Job& j, int c, int& cls, float& y) {
  y = folded(separationOf(j, c));
  float best = 0;
  cls = -1;
  for (int k = 0; k < 5; ++k) {
    const float v = j.w[k] - j.slope[k] * std::max(std::fabs(y - kClassAngle[k]) - j.half, 0.f);
    if (v > best) {
      best = v;
      cls = k;
    }
  }
  return best;
}

// ---- Exact dates ----

struct Mover {
  const SearchTables* t;
  const Job* job;
  int c;
  double natal;  // the natal side's longitude for the forms read from a moving point
  double at(double tm) const {
    switch (job->technique) {
      case Technique::SolarArc:
      case Technique::SymbolicDirections: {
        const double arc = directedArcAt(job->technique, *t, c, tm);
        return job->movingIsAxis ? job->p[c] + arc : arc - job->q[c];
      }
      case Technique::ProgressedMoon:
        return moonAt(*t, c, tm) - natal;
      case Technique::ProgressedAngles:
      case Technique::TertiaryAngles:
      case Technique::MinorAngles:
        return progressedAngleAt(*t, c, tm, job->axisCusp == 1 ? kAscAxis : kMcAxis,
                                 job->technique) -
               natal;
      case Technique::PrimaryDirections:
        return (tm - t->primary.jd0) * kNaibodArcPerDay - natal;
      case Technique::Transits:
        break;
    }
    for (int b = 0; b < 5; ++b)
      if (kTransitBodies[b] == job->body) return t->transit[b].at(tm) - natal;
    return 0;
  }
};

bool inTables(const SearchTables& t, const Job& j, int c, double tm) {
  if (j.technique == Technique::Transits) return t.transit[0].covers(tm);
  if (isLongProgression(j.technique))
    return t.sunRaLong.covers(longMoment(j.technique, t.jd[c], tm));
  return t.sunLon.covers(progressedMoment(t.jd[c], ageInYears(tm, t.jd[c])));
}

// The closest approach to `target` inside the event's span: its moment, its distance from
// exact, and whether the contact is exact there (the separation passes the target inside
// the span; of several passes the one nearest the middle).
struct Approach {
  double jd = 0;
  double separation = 0;
  bool exact = false;
};

std::optional<Approach> closestApproach(const SearchTables& t, const Job& j, int c,
                                        const Span& span, double target) {
  Mover m{&t, &j, c, 0};
  if (!isDirecting(j.technique)) m.natal = j.q[c];
  auto f = [&](double x) { return wrap180(m.at(x) - target); };
  if (!inTables(t, j, c, span.first) || !inTables(t, j, c, span.end)) return std::nullopt;
  // Samples a day or two apart (the slow bodies' stations, the progressed Moon's 0.07
  // degrees), at least eight to a span.
  const double step = isDirecting(j.technique) || j.technique == Technique::ProgressedAngles ||
                              j.technique == Technique::PrimaryDirections
                          ? 10
                          : 2;
  // The span's end is the first moment after it (the next year, month or day): the samples
  // stop a minute before, so that the closest approach is never dated the day after.
  const double last = span.end - 1.0 / 1440;
  const int n = std::max(8, static_cast<int>(std::ceil((last - span.first) / step)));
  auto at = [&](int k) { return span.first + (last - span.first) * k / n; };
  const double middle = span.middle();
  std::optional<double> exact;
  double prev = f(at(0));
  Approach best{at(0), std::fabs(prev), false};
  for (int k = 1; k <= n; ++k) {
    const double x = at(k), v = f(x);
    if (std::fabs(v) < best.separation) best = {x, std::fabs(v), false};
    if ((v < 0) != (prev < 0) && std::fabs(v - prev) < 180) {
      double lo = at(k - 1), flo = prev, hi = x;
      for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        const double fm = f(mid);
        if ((fm < 0) == (flo < 0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      const double root = (lo + hi) / 2;
      if (!exact || std::fabs(root - middle) < std::fabs(*exact - middle)) exact = root;
    }
    prev = v;
  }
  if (exact) return Approach{*exact, 0, true};
  // Between samples (a station inside the span) the closest point by golden section.
  const int k = static_cast<int>(std::lround((best.jd - span.first) / (last - span.first) * n));
  double lo = at(std::max(k - 1, 0)), hi = at(std::min(k + 1, n));
  constexpr double kGolden = 0.6180339887498949;
  for (int i = 0; i < 60; ++i) {
    const double x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    if (std::fabs(f(x1)) < std::fabs(f(x2)))
      hi = x2;
    else
      lo = x1;
  }
  const double x = (lo + hi) / 2;
  if (std::fabs(f(x)) < best.separation) best = {x, std::fabs(f(x)), false};
  return best;
}

// ---- Random dates ----

float bestOf(const std::vector<float>& v) {
  float best = 0;
  for (float x : v) best = std::max(best, x);
  return best;
}

}  // namespace

namespace {

// Who a job's contact of a class is between, and by what aspect.
void nameContact(const SearchTables& t, const Job& j, EventKind kind, int cls, Contact& c) {
  const Naming naming = j.technique == Technique::PrimaryDirections
                            ? primaryNaming(t.primary.target[j.primaryTarget], kind)
                            : namingOf(kind, j.axisCusp, j.body, cls);
  c.technique = j.technique;
  if (j.technique == Technique::PrimaryDirections)
    c.method = t.primary.target[j.primaryTarget].mundane ? "mundane" : "zodiacal";
  c.aspect = naming.aspect;
  c.orb = techniqueRow(j.technique).orb;
  if (j.movingIsAxis) {
    c.movingCusp = naming.cusp;
    c.natalBody = j.body;
  } else {
    c.movingBody = j.body;
    c.natalCusp = naming.cusp;
  }
}

}  // namespace

void eventScores(const SearchTables& t, const Event& e, const TechniqueSet& techniques,
                 float* out) {
  Work w;
  const EventSetup s = setupEvent(t, e, techniques, w);
  const std::vector<Job> jobs = jobsOf(t, e, techniques, s, w);
  std::fill(out, out + t.n, 0.f);
  runJobs(jobs.data(), static_cast<int>(jobs.size()), out, t.n);
}

Contact explainEvent(const SearchTables& t, const Event& e, const TechniqueSet& techniques,
                     int candidate) {
  Work w;
  const EventSetup s = setupEvent(t, e, techniques, w);
  const std::vector<Job> jobs = jobsOf(t, e, techniques, s, w);
  Contact best;
  const Job* bestJob = nullptr;
  int bestCls = -1;
  float bestY = 0;
  for (const Job& j : jobs) {
    int cls;
    float y;
    const float v = jobValue(j, candidate, cls, y);
    if (v > best.value) {
      best.value = v;
      bestJob = &j;
      bestCls = cls;
      bestY = y;
    }
  }
  if (bestJob == nullptr) return best;
  const Job& j = *bestJob;
  nameContact(t, j, e.kind, bestCls, best);
  best.separation = std::max(std::fabs(bestY - kClassAngle[bestCls]) - j.half, 0.f);
  // The signed target: the separation lies near +angle or -angle of its class.
  const float s0 = separationOf(j, candidate);
  const double x = norm360(s0);
  const double a = kClassAngle[bestCls];
  const double target = (a == 0 || a == 180 || x < 180) ? a : 360 - a;
  if (const auto approach = closestApproach(t, j, candidate, s.span, target)) {
    best.separation = approach->separation;
    best.closestJd = approach->jd;
    if (approach->exact) best.exactJd = approach->jd;
  }
  return best;
}

NatalPoints natalAt(const SearchTables& t, int c) {
  NatalPoints p;
  p.ramc = t.ramc[c];
  for (int x = 0; x < kAxes; ++x) {
    p.cusp[kAxisCusp[x]] = t.axis[x][c];
    p.cusp[oppositeCusp(kAxisCusp[x])] = norm360(t.axis[x][c] + 180.0);
  }
  p.asc = p.cusp[1];
  p.mc = p.cusp[10];
  for (int b = 0; b < kBodyCount; ++b) p.body[b] = t.natal[b][c];
  return p;
}

MovingPoints movingPointsAt(const SearchTables& t, int c, double eventJd) {
  MovingPoints m;
  m.solarArc = arcAt(t, c, eventJd);
  m.progressedMoon = norm360(moonAt(t, c, eventJd));
  m.progressedRamc = norm360(t.ramc[c] + raArcAt(t, c, eventJd));
  m.progressedAsc = progressedAngleAt(t, c, eventJd, kAscAxis);
  m.progressedMc = progressedAngleAt(t, c, eventJd, kMcAxis);
  for (int b = 0; b < 5; ++b) m.transit[b] = norm360(t.transit[b].at(eventJd));
  return m;
}

EventTravel eventTravel(const SearchTables& t, const Event& e) {
  Work w;
  const EventSetup s = setupEvent(t, e, TechniqueSet{}, w);
  EventTravel o;
  o.solarArc = 2 * s.halfArc;
  o.progressedMoon = 2 * s.halfMoon;
  o.progressedAsc = 2 * s.halfAngle[kAscAxis];
  o.progressedMc = 2 * s.halfAngle[kMcAxis];
  for (int b = 0; b < 5; ++b) o.transit[b] = 2 * s.halfTransit[b];
  return o;
}

std::string movingPointName(const Contact& c) {
  const char* prefix = isDirecting(c.technique) || c.technique == Technique::PrimaryDirections
                           ? "directed "
                       : c.technique == Technique::Transits ? "transiting "
                                                            : "progressed ";
  return std::string(prefix) +
         (c.movingCusp ? std::string(pointName(c.movingCusp)) : bodyId(c.movingBody));
}

std::string natalPointName(const Contact& c) {
  return std::string("natal ") +
         (c.natalCusp ? std::string(pointName(c.natalCusp)) : bodyId(c.natalBody));
}

std::vector<StretchRange> findStretches(const std::vector<float>& score, int most) {
  const int n = static_cast<int>(score.size());
  std::vector<int> peaks;
  for (int c = 0; c < n; ++c) {
    if (score[c] <= 0) continue;
    if (c > 0 && score[c - 1] > score[c]) continue;
    if (c + 1 < n && score[c + 1] > score[c]) continue;
    peaks.push_back(c);
  }
  std::stable_sort(peaks.begin(), peaks.end(), [&](int a, int b) { return score[a] > score[b]; });
  std::vector<bool> used(n, false);
  std::vector<StretchRange> out;
  for (int p : peaks) {
    if (static_cast<int>(out.size()) >= most) break;
    if (used[p]) continue;
    const float floor = static_cast<float>(kStretchShare) * score[p];
    int lo = p, hi = p;
    while (lo > 0 && !used[lo - 1] && score[lo - 1] >= floor) --lo;
    while (hi + 1 < n && !used[hi + 1] && score[hi + 1] >= floor) ++hi;
    for (int k = lo; k <= hi; ++k) used[k] = true;
    out.push_back({lo, hi, p, score[p]});
  }
  return out;
}

EventDate randomDate(Precision precision, const BirthPlace& birth, double todayJd,
                     uint64_t& state) {
  int ty, tm, td;
  double hours;
  calendarDate(todayJd, ty, tm, td, hours);
  EventDate d;
  switch (precision) {
    case Precision::Year:
      d.year = birth.year + randomBelow(state, ty - birth.year + 1);
      return d;
    case Precision::Month: {
      const int first = birth.year * 12 + birth.month - 1;
      const int k = first + randomBelow(state, ty * 12 + tm - 1 - first + 1);
      d.year = k / 12;
      d.month = k % 12 + 1;
      return d;
    }
    case Precision::Day:
      break;
  }
  const double day0 = julianDay(birth.year, birth.month, birth.day, 0);
  const double today0 = julianDay(ty, tm, td, 0);
  const double jd = day0 + randomBelow(state, static_cast<int>(std::lround(today0 - day0)) + 1);
  calendarDate(jd + 0.5, d.year, d.month, d.day, hours);
  return d;
}

int chanceSetsFor(int sets, size_t events) {
  constexpr size_t kFullSetsUpTo = 20;
  if (events <= kFullSetsUpTo) return sets;
  const int scaled = static_cast<int>(static_cast<long long>(sets) * kFullSetsUpTo /
                                      static_cast<long long>(events));
  return std::min(sets, std::max(scaled, 40));
}

namespace {

// total += one, and each of one's scores counted in its ScoreHistogram bin where count is
// given: eight candidates at a time (binOf's arithmetic on the compiler's vectors).
ZODRIN_WIDE void addScores(const float* one, float* total, int n, int64_t* count) {
  typedef int Ints __attribute__((vector_size(32)));
  int c = 0;
  for (; c + kLanes <= n; c += kLanes) {
    Lanes v, sum;
    std::memcpy(&v, one + c, sizeof v);
    std::memcpy(&sum, total + c, sizeof sum);
    sum += v;
    std::memcpy(total + c, &sum, sizeof sum);
    if (count == nullptr) continue;
    const Lanes x = v * static_cast<float>(kScoreBins);
    Ints k = __builtin_convertvector(x, Ints);
    k -= __builtin_convertvector(k, Lanes) < x;  // a true comparison is -1
    k = k > 1 ? k : 1;
    k = x < static_cast<float>(kScoreBins) ? k : kScoreBins;
    k = v <= 0.f ? 0 : k;
    for (int i = 0; i < kLanes; ++i) ++count[k[i]];
  }
  for (; c < n; ++c) {
    total[c] += one[c];
    if (count) ++count[ScoreHistogram::binOf(one[c])];
  }
}

// One thread's share of the chance sets: its own scratch arrays and the jobs of each event
// (their weights come from the kind alone; a date changes their half travels and places).
struct ChanceWorker {
  Work w;
  std::vector<std::vector<Job>> jobs;
  std::vector<float> total, one;
  // Each event's scores counted by ScoreHistogram's bins (whole counts: the histograms' sums
  // are the same added one by one).
  std::vector<std::array<int64_t, kScoreBins + 1>> bins;

  ChanceWorker(const SearchTables& t, const std::vector<Event>& events, const TechniqueSet& on)
      : total(t.n), one(t.n), bins(events.size()) {
    for (const Event& e : events) jobs.push_back(jobsOf(t, e, on, setupEvent(t, e, on, w), w));
  }

  // The set's best total; its scores go into the histograms when asked.
  float run(const SearchTables& t, const std::vector<Event>& dated, const TechniqueSet& on,
            bool histograms) {
    std::fill(total.begin(), total.end(), 0.f);
    for (size_t i = 0; i < dated.size(); ++i) {
      const EventSetup s = setupEvent(t, dated[i], on, w);
      for (Job& j : jobs[i]) dateJob(j, s);
      std::fill(one.begin(), one.end(), 0.f);
      runJobs(jobs[i].data(), static_cast<int>(jobs[i].size()), one.data(), t.n);
      addScores(one.data(), total.data(), t.n, histograms ? bins[i].data() : nullptr);
    }
    return bestOf(total);
  }
};

}  // namespace

Chance chanceCheck(const SearchTables& t, const std::vector<Event>& events, float realBest,
                   const SearchOptions& options, std::vector<ScoreHistogram>* nullScores) {
  Chance ch;
  ch.sets = chanceSetsFor(std::max(options.chanceSets, 0), events.size());
  ch.seed = options.seed;
  ch.realBest = realBest;
  ch.tooFewEvents = static_cast<int>(events.size()) < kFewestEventsForATime;
  if (nullScores) nullScores->assign(events.size(), ScoreHistogram{});
  // The dates are drawn in order first; the sets are then independent of one another.
  uint64_t state = options.seed;
  const double birthJd = julianDay(t.birth.year, t.birth.month, t.birth.day, 0);
  std::vector<std::vector<Event>> dated(ch.sets, events);
  for (std::vector<Event>& set : dated)
    for (Event& e : set) e.date = shiftedDate(e.date, birthJd, options.todayJd, state);
  ch.setBest.assign(ch.sets, 0.f);
  const int threads =
      std::clamp(options.threads > 0 ? options.threads : freeCores(), 1, std::max(ch.sets, 1));
  std::vector<std::unique_ptr<ChanceWorker>> workers(threads);
  std::atomic<int> next{0};
  auto work = [&](int k) {
    workers[k] = std::make_unique<ChanceWorker>(t, events, options.techniques);
    for (int set; (set = next.fetch_add(1)) < ch.sets;)
      ch.setBest[set] = workers[k]->run(t, dated[set], options.techniques, nullScores != nullptr);
  };
  {
    std::vector<std::jthread> pool;
    for (int k = 1; k < threads; ++k) pool.emplace_back(work, k);
    work(0);
  }
  if (nullScores)
    for (const auto& worker : workers)
      for (size_t i = 0; i < events.size(); ++i) {
        ScoreHistogram& h = (*nullScores)[i];
        int64_t all = 0;
        for (size_t bin = 0; bin < h.count.size(); ++bin) {
          h.count[bin] += static_cast<double>(worker->bins[i][bin]);
          all += worker->bins[i][bin];
        }
        h.total += static_cast<double>(all);
      }
  for (float best : ch.setBest)
    if (realBest > 0 && best >= realBest) ++ch.atLeastAsHigh;
  // Without any contact at all the events point nowhere: every random set does as well.
  if (realBest <= 0) ch.atLeastAsHigh = ch.sets;
  ch.p = (1.0 + ch.atLeastAsHigh) / (ch.sets + 1.0);
  ch.discriminates = !ch.tooFewEvents && ch.p < kChanceLimit;
  return ch;
}

std::vector<ExactMoment> exactAngleMoments(const SearchTables& t, const std::vector<Event>& events,
                                           const TechniqueSet& techniques) {
  std::vector<ExactMoment> out;
  Work w;
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    const EventSetup s = setupEvent(t, e, techniques, w);
    for (const Job& j : jobsOf(t, e, techniques, s, w)) {
      const bool angle =
          (isDirecting(j.technique) && j.movingIsAxis && (j.axisCusp == 1 || j.axisCusp == 10)) ||
          j.technique == Technique::ProgressedAngles || isLongProgression(j.technique) ||
          j.technique == Technique::PrimaryDirections;
      if (!angle) continue;
      // The conjunction and the opposition of a point or a body the kind names.
      const double named = techniqueRow(j.technique).weight * aspectOfAngle(0).weight *
                           (kConcernNamed + kConcernOtherBody) / 2;
      for (int cls : {0, 4}) {
        if (j.w[cls] < named - 1e-6) continue;
        for (const float side : {1.f, -1.f}) {
          if (side < 0 && (cls == 0 || cls == 4)) continue;
          const float target = side * kClassAngle[cls];
          float before = 0;
          for (int c = 0; c < t.n; ++c) {
            const float now = static_cast<float>(wrap180(separationOf(j, c) - target));
            if (c > 0 && (before < 0) != (now < 0) && std::fabs(now - before) < 90) {
              ExactMoment m;
              m.event = static_cast<int>(i);
              const double f = before / (before - now);
              m.second = static_cast<int>(
                  std::lround(t.window.secondOf(c - 1) + f * t.window.stepSeconds));
              nameContact(t, j, e.kind, cls, m.contact);
              m.contact.value = j.w[cls];
              out.push_back(m);
            }
            before = now;
          }
        }
      }
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ExactMoment& a, const ExactMoment& b) { return a.second < b.second; });
  return out;
}

const char* chanceVerdictRu(const Chance& c) {
  return c.discriminates ? "события указывают на время" : "события не различают варианты";
}

SearchResult searchEvents(const BirthPlace& birth, const std::vector<Event>& events,
                          const Window& window, const SearchOptions& options) {
  SearchResult r;
  r.window = window;
  int ty, tm, td;
  double hours;
  calendarDate(options.todayJd, ty, tm, td, hours);
  const double lifeEnd = std::max(options.todayJd, spanOf(EventDate{ty, 0, 0}).end);
  TablesPtr t = buildTables(birth, window, lifeEnd, options.theory,
                            options.techniques.has(Technique::PrimaryDirections),
                            options.threads > 0 ? options.threads : freeCores(),
                            options.techniques.has(Technique::TertiaryAngles) ||
                                options.techniques.has(Technique::MinorAngles));
  const int n = t->n;
  r.score.assign(n, 0.f);
  r.eventScore.assign(events.size(), std::vector<float>(n, 0.f));
  for (size_t i = 0; i < events.size(); ++i) {
    eventScores(*t, events[i], options.techniques, r.eventScore[i].data());
    for (int c = 0; c < n; ++c) r.score[c] += r.eventScore[i][c];
  }
  for (const StretchRange& range : findStretches(r.score)) {
    Stretch s{range, {}};
    for (const Event& e : events)
      s.evidence.push_back(explainEvent(*t, e, options.techniques, range.peak));
    r.stretches.push_back(std::move(s));
  }
  r.chance = chanceCheck(*t, events, bestOf(r.score), options, &r.nullScores);
  if (events.size() >= 2 && !r.stretches.empty()) {
    const StretchRange& all = r.stretches.front().range;
    for (size_t i = 0; i < events.size(); ++i) {
      std::vector<float> rest(n, 0.f);
      for (size_t k = 0; k < events.size(); ++k)
        if (k != i)
          for (int c = 0; c < n; ++c) rest[c] += r.eventScore[k][c];
      LeaveOneOut l;
      l.event = static_cast<int>(i);
      const std::vector<StretchRange> best = findStretches(rest, 1);
      if (!best.empty()) {
        l.best = best.front();
        l.staysBest = l.best.first <= all.last && l.best.last >= all.first;
      }
      r.leaveOneOut.push_back(l);
    }
  }
  r.engine = t->use;
  r.techniques = options.techniques;
  r.tables = std::shared_ptr<const SearchTables>(t.release(), TablesDeleter{});
  return r;
}

}  // namespace zodrin::events
