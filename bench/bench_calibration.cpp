// The birth time's calibration: planted births whose events are dated by the techniques
// themselves from the planted minute (the best contact near the age a real population has
// the event at, a lag of kEventLagDays, the date's precision), a quarter of them events no
// contact times; the true minute drawn from the recorded time's prior. Then each birth
// rectified blind: how often the 68 % and 95 % stretches hold the planted minute, and the
// same births with their events at the population's ages alone (no signal) or with the planted
// dates each moved by one to four years: how often the chance check fires and how often the
// stretches hold the minute then; and with every event timed and dated to the day.
//
// bench_calibration [BIRTHS [THREADS [SEED]]]  (300 births, 8 threads, seed 1 by default)
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/events/birth_time.h"

namespace {

using namespace zodrin::events;

// The kinds of a life, how often a life has them and at what ages (mean, spread in years):
// first marriage in the middle twenties, children a few years later, the father's death
// some years before the mother's, moves and changes of work through the working years.
struct LifeEvent {
  EventKind kind;
  double chance, meanAge, sdAge;
};
constexpr LifeEvent kLife[] = {
    {EventKind::Studies, 0.6, 18, 1.5},     {EventKind::Marriage, 0.8, 26, 4},
    {EventKind::Child, 0.7, 28, 4},         {EventKind::Child, 0.45, 31, 4},
    {EventKind::Divorce, 0.25, 36, 7},      {EventKind::DeathFather, 0.85, 50, 12},
    {EventKind::DeathMother, 0.85, 55, 12}, {EventKind::Move, 0.7, 24, 6},
    {EventKind::Move, 0.5, 35, 10},         {EventKind::CareerRise, 0.6, 33, 8},
    {EventKind::CareerRise, 0.4, 42, 9},    {EventKind::CareerLoss, 0.4, 40, 10},
    {EventKind::Illness, 0.35, 50, 14},     {EventKind::Accident, 0.2, 32, 14},
};

struct Birth {
  BirthPlace place;
  double todayJd = 0;
  RecordedTime recorded;
  Window window;
  int truth = 0;  // candidate
  std::vector<Event> planted, plain, shifted, strong;
};

Birth makeBirth(uint64_t seed) {
  uint64_t s = seed;
  Birth b;
  b.place.year = 1930 + randomBelow(s, 66);
  b.place.month = 1 + randomBelow(s, 12);
  b.place.day = 1 + randomBelow(s, 28);
  b.place.latitude = 35 + 25 * randomUnit(s);
  b.place.longitude = -10 + 70 * randomUnit(s);
  b.todayJd = julianDay(2026, 1, 1, 0);
  // The recorded clock: on the hour, the half hour, a multiple of five or any minute.
  const double roundness = randomUnit(s);
  int minute = randomBelow(s, 1440);
  if (roundness < 0.35)
    minute = minute / 60 * 60;
  else if (roundness < 0.5)
    minute = minute / 60 * 60 + 30;
  else if (roundness < 0.8)
    minute = minute / 5 * 5;
  b.recorded = {minute * 60, recordedUncertainty(minute), false};
  b.window = {minute * 60 - 43200, minute * 60 + 43200 - 60, 60};
  // The true minute from the prior.
  const std::vector<double> prior = priorOver(b.window, b.recorded);
  double u = randomUnit(s);
  b.truth = static_cast<int>(prior.size()) - 1;
  for (int c = 0; c < static_cast<int>(prior.size()); ++c)
    if ((u -= prior[c]) < 0) {
      b.truth = c;
      break;
    }
  // The life at the population's ages.
  const double birthJd = julianDay(b.place.year, b.place.month, b.place.day, 0);
  std::vector<std::pair<EventKind, double>> life;
  for (const LifeEvent& e : kLife) {
    if (randomUnit(s) >= e.chance) continue;
    const double jd = birthJd + (e.meanAge + e.sdAge * randomNormal(s)) * kTropicalYear;
    if (jd > birthJd + 5 * kTropicalYear && jd < b.todayJd - 30) life.push_back({e.kind, jd});
  }
  while (life.size() < 5) {
    const double jd = birthJd + (18 + randomUnit(s) * 40) * kTropicalYear;
    if (jd < b.todayJd - 30) life.push_back({EventKind::Move, jd});
  }
  const int second = b.window.secondOf(b.truth);
  const TablesPtr t = buildTables(b.place, {second, second, 60}, b.todayJd);
  const TechniqueSet all;
  const double timedShare = 0.25 * (1 + randomBelow(s, 3));
  for (const auto& [kind, jd] : life) {
    const double p = randomUnit(s);
    const Precision precision = p < 0.45   ? Precision::Day
                                : p < 0.75 ? Precision::Month
                                           : Precision::Year;
    const EventDate plain = laggedDate(jd, precision, birthJd, b.todayJd, s);
    b.plain.push_back({plain, kind, ""});
    const ContactGrid grid = contactGrid(*t, kind, all, jd, b.todayJd);
    b.strong.push_back(
        {laggedDate(grid.bestDate(0), Precision::Day, birthJd, b.todayJd, s), kind, ""});
    if (randomUnit(s) < timedShare)
      b.planted.push_back(
          {laggedDate(grid.bestDate(0), precision, birthJd, b.todayJd, s), kind, ""});
    else
      b.planted.push_back(b.plain.back());
    // The test of a life without signal: each date moved by one to four years.
    b.shifted.push_back(b.planted.back());
    b.shifted.back().date = shiftedDate(b.planted.back().date, birthJd, b.todayJd, s);
  }
  return b;
}

struct Outcome {
  bool fired = false, hold68 = false, hold95 = false;
  int width95 = 0;
  double mass68 = 0, mass95 = 0;  // what the stretches hold by the posterior
};

bool holds(const std::vector<TimeStretch>& s, int c) {
  return std::any_of(s.begin(), s.end(),
                     [&](const TimeStretch& x) { return x.first <= c && c <= x.last; });
}

Outcome rectify(const Birth& b, const std::vector<Event>& events) {
  SearchOptions o;
  o.todayJd = b.todayJd;
  const SearchResult r = searchEvents(b.place, events, b.window, o);
  const BirthTime bt = estimateBirthTime(r, events, b.recorded, o);
  Outcome out;
  out.fired = r.chance.discriminates;
  out.hold68 = holds(bt.interval68, b.truth);
  out.hold95 = holds(bt.interval95, b.truth);
  out.mass68 = massOf(bt.posterior, bt.interval68);
  out.mass95 = massOf(bt.posterior, bt.interval95);
  for (const TimeStretch& x : bt.interval95) out.width95 += x.last - x.first + 1;
  return out;
}

void report(const char* what, const std::vector<Outcome>& v) {
  int fired = 0, h68 = 0, h95 = 0;
  double m68 = 0, m95 = 0;
  std::vector<int> widths;
  for (const Outcome& o : v) {
    fired += o.fired;
    h68 += o.hold68;
    h95 += o.hold95;
    m68 += o.mass68;
    m95 += o.mass95;
    widths.push_back(o.width95);
  }
  std::sort(widths.begin(), widths.end());
  const double n = static_cast<double>(v.size());
  std::printf(
      "%-12s births %zu  check fires %5.1f %%  68 %% stretches hold %5.1f %% (they hold %4.1f %%)"
      "  95 %% hold %5.1f %% (%4.1f %%)  median 95 %% width %d min\n",
      what, v.size(), 100 * fired / n, 100 * h68 / n, 100 * m68 / n, 100 * h95 / n, 100 * m95 / n,
      widths[widths.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  const int births = argc > 1 ? std::atoi(argv[1]) : 300;
  const int threads = argc > 2 ? std::atoi(argv[2]) : 8;
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  std::vector<Outcome> planted(births), plain(births), shifted(births), strong(births);
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int k = 0; k < threads; ++k)
    pool.emplace_back([&] {
      for (int i; (i = next++) < births;) {
        uint64_t s = seed * 1000003 + i;
        const Birth b = makeBirth(nextRandom(s));
        planted[i] = rectify(b, b.planted);
        plain[i] = rectify(b, b.plain);
        shifted[i] = rectify(b, b.shifted);
        strong[i] = rectify(b, b.strong);
      }
    });
  for (std::thread& t : pool) t.join();
  report("planted", planted);
  report("no signal", plain);
  report("moved 1-4 y", shifted);
  report("all timed", strong);
  return 0;
}
