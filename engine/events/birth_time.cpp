/*
 * Weighs each candidate birth minute by combining a prior around the recorded time with how well
 * the events fit it, then reads the likeliest minute and the credible stretches from the result.
 * For each event a coarse grid of dates gives every candidate its best contact, lagged dates drawn
 * around those contacts are scored into a histogram, and the ratio of that histogram to the null
 * one becomes the event's evidence. One random state is passed by reference through all the draws,
 * so the order of events and candidates affects the numbers. When the evidence cannot be used, the
 * prior passes through unchanged as the posterior.
 */
#include "engine/events/birth_time.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace zodrin::events {

int recordedUncertainty(int localMinuteOfDay) {
  // The remainder keeps the sign of a negative minute, so 60 is added before the second one: -10
  // becomes 50 and counts as a multiple of five.
  const int m = ((localMinuteOfDay % 60) + 60) % 60;
  if (m == 0) return 30;
  if (m == 30) return 15;
  if (m % 5 == 0) return 5;
  return 2;
}

RecordedTime recordedTimeOf(int second, int clockMinuteOfDay, bool timeUnknown,
                            std::optional<int> withinMinutes) {
  RecordedTime t;
  t.second = second;
  t.unknown = timeUnknown;
  t.withinMinutes = withinMinutes.value_or(recordedUncertainty(clockMinuteOfDay));
  return t;
}

Window dayWindowFrom(int firstSecond, int stepMinutes) {
  const int step = std::max(stepMinutes, 1) * 60;
  // The last candidate is the latest whole step that still ends within the day: 7 minutes gives
  // 204 * 420 = 85680 seconds. A step longer than a day divides to 0 and leaves firstSecond alone.
  return {firstSecond, firstSecond + (86400 - step) / step * step, step};
}

std::vector<double> priorOver(const Window& w, const RecordedTime& recorded) {
  const int n = std::max(w.count(), 0);
  std::vector<double> p(n, n > 0 ? 1.0 / n : 0.0);
  if (recorded.unknown || n == 0) return p;
  std::vector<int> inside;
  int nearest = 0;
  for (int c = 0; c < n; ++c) {
    const int d = std::abs(w.secondOf(c) - recorded.second);
    if (d <= recorded.withinMinutes * 60) inside.push_back(c);
    if (d < std::abs(w.secondOf(nearest) - recorded.second)) nearest = c;
  }
  // Without this fallback the main share would go to nobody and the prior would sum to 0.05.
  if (inside.empty()) inside.push_back(nearest);
  for (double& x : p) x = kPriorOutside / n;
  // With 1440 candidates and 61 inside, each inside one gets 0.05 / 1440 + 0.95 / 61, about
  // 0.0156. The outside share stays above zero, which keeps the logarithm of the prior finite
  // later.
  for (int c : inside) p[c] += (1 - kPriorOutside) / static_cast<double>(inside.size());
  return p;
}

std::vector<TimeStretch> credibleStretches(const std::vector<double>& p, double mass, int centre) {
  const int n = static_cast<int>(p.size());
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Taking the largest values first makes the set smallest. Two separate peaks give two stretches:
  // {0.5, 0.1, 0.4} at mass 0.68 yields 0..0 and 2..2.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (p[a] != p[b]) return p[a] > p[b];
    return std::abs(a - centre) < std::abs(b - centre);
  });
  std::vector<bool> in(n, false);
  double held = 0;
  for (int c : order) {
    // The tolerance stops a rounding error in the running sum from pulling in one more candidate.
    if (held >= mass - 1e-12) break;
    in[c] = true;
    held += p[c];
  }
  std::vector<TimeStretch> out;
  for (int c = 0; c < n; ++c) {
    if (!in[c]) continue;
    if (!out.empty() && out.back().last == c - 1)
      out.back().last = c;
    else
      out.push_back({c, c});
  }
  return out;
}

double massOf(const std::vector<double>& p, const std::vector<TimeStretch>& s) {
  double m = 0;
  for (const TimeStretch& x : s)
    for (int c = x.first; c <= x.last; ++c) m += p[c];
  return m;
}

namespace {

EventDate dateAt(double jd, Precision p) {
  EventDate d;
  double hours;
  calendarDate(jd, d.year, d.month, d.day, hours);
  // Parts finer than the precision are zeroed, so a lagged date is scored as coarsely as the event
  // it imitates.
  if (p != Precision::Day) d.day = 0;
  if (p == Precision::Year) d.month = 0;
  return d;
}

// The shares of timed events the likelihood averages over.
constexpr double kTimedShares[] = {0, 0.25, 0.5, 0.75};

}  // namespace

// A tie keeps the earliest date. The grid must hold at least one date, which contactGrid ensures.
double ContactGrid::bestDate(int candidate) const {
  int best = 0;
  for (int k = 1; k < static_cast<int>(jd.size()); ++k)
    if (score[static_cast<size_t>(k) * candidates + candidate] >
        score[static_cast<size_t>(best) * candidates + candidate])
      best = k;
  return jd[best];
}

namespace {
constexpr int kStride = 5;
// Julian days begin at noon, so 0h falls on a half: 2460000.3 goes back to 2459999.5.
double lastDayOf(double todayJd) { return std::floor(todayJd - 0.5) + 0.5; }
}  // namespace

float ContactGrid::scoreNear(double x, int candidate) const {
  const int g = static_cast<int>(jd.size());
  // The index comes from division, which relies on dates exactly kStride apart; 12 days after
  // jd[0] gives 2.4, hence row 2. Dates beyond either end take the edge row.
  const int k = std::clamp(static_cast<int>(std::lround((x - jd[0]) / kStride)), 0, g - 1);
  return score[static_cast<size_t>(k) * candidates + candidate];
}

ContactGrid contactGrid(const SearchTables& t, EventKind kind, const TechniqueSet& techniques,
                        double middle, double todayJd) {
  ContactGrid grid;
  grid.candidates = candidateCount(t);
  const BirthPlace& b = birthOf(t);
  const double birthJd = julianDay(b.year, b.month, b.day, 0);
  const double last = lastDayOf(todayJd);
  for (double x = std::floor(middle - kPlantingYears * kTropicalYear) + 0.5;
       x <= middle + kPlantingYears * kTropicalYear; x += kStride)
    if (x >= birthJd && x <= last) grid.jd.push_back(x);
  if (grid.jd.empty()) grid.jd.push_back(std::clamp(std::floor(middle) + 0.5, birthJd, last));
  grid.score.resize(grid.jd.size() * grid.candidates);
  for (size_t k = 0; k < grid.jd.size(); ++k)
    eventScores(t, Event{dateAt(grid.jd[k], Precision::Day), kind, ""}, techniques,
                grid.score.data() + k * grid.candidates);
  return grid;
}

EventDate laggedDate(double exact, Precision precision, double birthJd, double todayJd,
                     uint64_t& state) {
  // The clamp requires birthJd to be no later than the last day.
  const double x =
      std::clamp(exact + kEventLagDays * randomNormal(state), birthJd, lastDayOf(todayJd));
  return dateAt(x, precision);
}

ScoreHistogram plantedScores(const SearchTables& t, const Event& e, const TechniqueSet& techniques,
                             double todayJd, uint64_t& state) {
  ScoreHistogram h;
  const int n = candidateCount(t);
  if (n == 0) return h;
  const BirthPlace& b = birthOf(t);
  const double birthJd = julianDay(b.year, b.month, b.day, 0);
  const ContactGrid grid = contactGrid(t, e.kind, techniques, spanOf(e.date).middle(), todayJd);
  // The scores of the event's own precision, by the date's first day, as they are needed.
  const Precision precision = e.date.precision();
  // Many draws land in the same month or year, so each period is scored once for all candidates
  // and kept under its first day.
  std::map<long, std::vector<float>> own;
  auto ownScores = [&](const EventDate& d) -> const std::vector<float>& {
    auto [it, fresh] = own.try_emplace(std::lround(spanOf(d).first));
    if (fresh) {
      it->second.resize(n);
      eventScores(t, Event{d, e.kind, ""}, techniques, it->second.data());
    }
    return it->second;
  };
  constexpr int kLags = 3;
  for (int c = 0; c < n; ++c) {
    const double exact = grid.bestDate(c);
    for (int l = 0; l < kLags; ++l) {
      const EventDate d = laggedDate(exact, precision, birthJd, todayJd, state);
      // Day dates would rarely repeat, so they read the nearest grid row instead of scoring every
      // candidate again.
      h.add(precision == Precision::Day ? grid.scoreNear(spanOf(d).first, c) : ownScores(d)[c]);
    }
  }
  return h;
}

std::vector<double> logLikelihood(const std::vector<std::vector<float>>& eventScore,
                                  const std::vector<ScoreHistogram>& nullScores,
                                  const std::vector<ScoreHistogram>& planted) {
  const size_t events = eventScore.size();
  const int n = events ? static_cast<int>(eventScore[0].size()) : 0;
  // Each event's ratio of the two distributions by bin.
  std::vector<std::array<double, kScoreBins + 1>> ratio(events);
  for (size_t i = 0; i < events; ++i)
    for (int b = 0; b <= kScoreBins; ++b)
      ratio[i][b] = planted[i].share(b) / nullScores[i].share(b);
  std::vector<double> ll(n, 0.0);
  constexpr int kShares = std::size(kTimedShares);
  for (int c = 0; c < n; ++c) {
    double per[kShares];
    for (int s = 0; s < kShares; ++s) {
      const double pi = kTimedShares[s];
      double sum = 0;
      for (size_t i = 0; i < events; ++i)
        sum += std::log((1 - pi) + pi * ratio[i][ScoreHistogram::binOf(eventScore[i][c])]);
      per[s] = sum;
    }
    // Taking out the largest term keeps the exponentials in range. Share 0 always sums to 0, so a
    // candidate's result cannot fall below log(1/4), about -1.39, however badly its events fit.
    const double top = *std::max_element(per, per + kShares);
    double total = 0;
    for (double v : per) total += std::exp(v - top);
    ll[c] = top + std::log(total / kShares);
  }
  return ll;
}

BirthTime estimateBirthTime(const SearchResult& r, const std::vector<Event>& events,
                            const RecordedTime& recorded, const SearchOptions& options) {
  BirthTime bt;
  const Window& w = r.window;
  bt.prior = priorOver(w, recorded);
  const int n = static_cast<int>(bt.prior.size());
  bt.posterior = bt.prior;
  bt.fromPrior = !r.chance.discriminates || !r.tables || events.empty() ||
                 r.nullScores.size() != events.size();
  if (!bt.fromPrior) {
    // The state depends on the seed alone, so repeating a search repeats its estimate.
    uint64_t state = options.seed ^ 0x5bd1e995u;
    std::vector<ScoreHistogram> planted;
    for (const Event& e : events)
      planted.push_back(plantedScores(*r.tables, e, r.techniques, options.todayJd, state));
    const std::vector<double> ll = logLikelihood(r.eventScore, r.nullScores, planted);
    double top = -INFINITY;
    // Subtracting the best log weight makes the top candidate exp(0) = 1, so the total cannot
    // vanish before the division.
    for (int c = 0; c < n; ++c) top = std::max(top, std::log(bt.prior[c]) + ll[c]);
    double total = 0;
    for (int c = 0; c < n; ++c)
      total += bt.posterior[c] = std::exp(std::log(bt.prior[c]) + ll[c] - top);
    for (double& x : bt.posterior) x /= total;
  }
  // The recorded candidate: where equal probabilities are broken.
  int centre = 0;
  for (int c = 0; c < n; ++c)
    if (std::abs(w.secondOf(c) - recorded.second) < std::abs(w.secondOf(centre) - recorded.second))
      centre = c;
  if (recorded.unknown) centre = n / 2;
  bt.mostProbable = centre;
  // Starting at centre keeps it when the posterior is flat. With centre 10 and equal peaks at 4
  // and 12, the nearer 12 wins.
  for (int c = 0; c < n; ++c)
    if (bt.posterior[c] > bt.posterior[bt.mostProbable] ||
        (bt.posterior[c] == bt.posterior[bt.mostProbable] &&
         std::abs(c - centre) < std::abs(bt.mostProbable - centre)))
      bt.mostProbable = c;
  // Both calls rank candidates identically, so the 68 % set lies within the 95 % set and each
  // contains mostProbable.
  bt.interval68 = credibleStretches(bt.posterior, 0.68, bt.mostProbable);
  bt.interval95 = credibleStretches(bt.posterior, 0.95, bt.mostProbable);
  bt.questions = settlingQuestions(r, events, bt.posterior, options);
  return bt;
}

}  // namespace zodrin::events
