/*
 * Finds when the Ascendant and the Midheaven change sign across a window, once by SiderealTime,
 * Ascendant and MC and once by preciseAngles, then sets the two lists side by side. One sampler,
 * changesOf, serves both engines through a callable that maps a second to its signs.
 * angleSignChanges matches changes at the same boundary, keeps the unmatched ones with one time
 * missing, and sorts the result by the earlier time.
 */
#include "engine/events/sensitive.h"

#include <algorithm>
#include <cmath>

#include "engine/houses/houses.h"

namespace zodrin::events {
namespace {

struct Signs {
  int asc = 0, mc = 0;
};

// Signs count from 0: 95.5 degrees gives 3. The remainder folds a quotient of 12, should rounding
// yield 360, back to 0.
int signOfLongitude(double lon) { return static_cast<int>(norm360(lon) / 30.0) % 12; }

Signs meranSigns(const RecordPlace& r, int second) {
  // The program's own clock: hours past 24 run on into the next day.
  const auto h = static_cast<int16_t>(second / 3600);
  const auto m = static_cast<int16_t>(second / 60 % 60);
  const auto s = static_cast<int16_t>(second % 60);
  const double ramc = SiderealTime(r.day, r.month, r.year, h, m, s, r.longitudeDeg, r.longitudeMin);
  return {signOfLongitude(Ascendant(ramc, r.latitudeDeg, r.latitudeMin)),
          signOfLongitude(MC(ramc))};
}

Signs preciseSigns(const BirthPlace& b, double day0, int second, Theory theory) {
  const Angles a = preciseAngles(day0 + second / 86400.0, b.latitude, b.longitude, theory);
  return {signOfLongitude(a.asc), signOfLongitude(a.mc)};
}

struct Change {
  bool ascendant;
  int from, to, second;
};

// The sign changes of one engine, each to the second: sampled every minute, then bisected.
template <class F>
std::vector<Change> changesOf(const Window& w, F signs) {
  std::vector<Change> out;
  const int step = 60;
  int prevSecond = w.firstSecond;
  Signs prev = signs(prevSecond);
  // The bound lets one last short step through, clipped to lastSecond: a window of 0 to 90 is
  // sampled at 0, 60 and 90.
  for (int s = w.firstSecond + step; s <= w.lastSecond + step - 1; s += step) {
    const int at = std::min(s, w.lastSecond);
    if (at <= prevSecond) break;
    const Signs now = signs(at);
    for (bool asc : {true, false}) {
      const int a = asc ? prev.asc : prev.mc, b = asc ? now.asc : now.mc;
      if (a == b) continue;
      int lo = prevSecond, hi = at;  // sign a at lo, b at hi
      // Halves the gap until lo and hi are neighbours, which leaves hi on the new sign's first
      // second; a full minute takes at most six rounds.
      while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const Signs m = signs(mid);
        ((asc ? m.asc : m.mc) == a ? lo : hi) = mid;
      }
      out.push_back({asc, a, b, hi});
    }
    prev = now;
    prevSecond = at;
  }
  return out;
}

}  // namespace

// Both parts carry the sign, so -33 and -30 give -33.5. The house system stays at BirthPlace's
// default.
BirthPlace birthPlaceOf(const RecordPlace& r) {
  return {r.year, r.month, r.day, r.latitudeDeg + r.latitudeMin / 60.0,
          r.longitudeDeg + r.longitudeMin / 60.0};
}

bool AngleSignChange::engineSensitive() const {
  if (!meranSecond || !preciseSecond) return true;
  // Compares clock minutes, not the distance: 119 and 120 differ, 60 and 119 do not.
  return *meranSecond / 60 != *preciseSecond / 60;
}

int AngleSignChange::firstSecond() const {
  if (meranSecond && preciseSecond) return std::min(*meranSecond, *preciseSecond);
  // At least one of the two seconds must be set; angleSignChanges fills one or both.
  return meranSecond ? *meranSecond : *preciseSecond;
}

int AngleSignChange::lastSecond() const {
  if (meranSecond && preciseSecond) return std::max(*meranSecond, *preciseSecond);
  return meranSecond ? *meranSecond : *preciseSecond;
}

std::vector<AngleSignChange> angleSignChanges(const RecordPlace& r, const Window& w,
                                              Theory theory) {
  const BirthPlace b = birthPlaceOf(r);
  const double day0 = julianDay(b.year, b.month, b.day, 0);
  const std::vector<Change> meran = changesOf(w, [&](int s) { return meranSigns(r, s); });
  const std::vector<Change> precise =
      changesOf(w, [&](int s) { return preciseSigns(b, day0, s, theory); });
  // The same boundary by both engines: the same angle, the same signs, within an hour.
  constexpr int kSameBoundary = 3600;
  std::vector<AngleSignChange> out;
  std::vector<bool> paired(meran.size(), false);
  for (const Change& p : precise) {
    AngleSignChange c{p.ascendant, p.from, p.to, std::nullopt, p.second};
    for (size_t k = 0; k < meran.size(); ++k) {
      const Change& m = meran[k];
      if (paired[k] || m.ascendant != p.ascendant || m.from != p.from || m.to != p.to) continue;
      // A day-long window can meet the same boundary twice, about 23h56m apart; the hour limit
      // keeps those two from pairing.
      if (std::abs(m.second - p.second) > kSameBoundary) continue;
      paired[k] = true;
      c.meranSecond = m.second;
      break;
    }
    out.push_back(c);
  }
  for (size_t k = 0; k < meran.size(); ++k)
    if (!paired[k])
      out.push_back(
          {meran[k].ascendant, meran[k].from, meran[k].to, meran[k].second, std::nullopt});
  std::sort(out.begin(), out.end(), [](const AngleSignChange& x, const AngleSignChange& y) {
    return x.firstSecond() < y.firstSecond();
  });
  return out;
}

}  // namespace zodrin::events
