// The questions that would settle the birth time: for each, the probability of every answer
// at every candidate, and the information the answer is expected to give about the candidate
// (the mutual information of answer and time under the posterior, in bits).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "engine/events/birth_time.h"
#include "engine/vocabulary/names.h"

namespace zodrin::events {
namespace {

// How much more likely an event is in years a contact of the candidate times: the share of
// events that a contact times, as the likelihood assumes in its middle.
constexpr double kTimedShare = 0.5;
// Candidates below this share of the most probable one are left out of the sums.
constexpr double kNegligible = 1e-6;

double entropy(const std::vector<double>& p) {
  double h = 0;
  for (double x : p)
    if (x > 0) h -= x * std::log2(x);
  return h;
}

struct Group {
  std::vector<EventKind> kinds;
  const char* text;  // printf with the two years
  double base;       // the chance of such an event in three years without a contact
};

const std::vector<Group>& groups() {
  static const std::vector<Group> g = {
      {{EventKind::Move, EventKind::CareerRise, EventKind::CareerLoss},
       "Был ли переезд или смена работы в %d–%d?",
       0.35},
      {{EventKind::Marriage, EventKind::Divorce}, "Был ли брак или развод в %d–%d?", 0.15},
      {{EventKind::Illness, EventKind::Accident},
       "Были ли болезнь или несчастный случай в %d–%d?",
       0.15},
  };
  return g;
}

struct YearQuestion {
  EventKind kind;
  const char* text;
  int fromAge, toAge;
  double meanAge, sdAge;
};

constexpr YearQuestion kYearQuestions[] = {
    {EventKind::Child, "В каком году родился первый ребенок?", 18, 45, 27, 5},
    {EventKind::Marriage, "В каком году был первый брак?", 18, 45, 26, 5},
};

constexpr const char* kSignsRu[12] = {"Овен", "Телец",    "Близнецы", "Рак",     "Лев",     "Дева",
                                      "Весы", "Скорпион", "Стрелец",  "Козерог", "Водолей", "Рыбы"};

// The house (1..12) a longitude lies in among the cusps.
int houseOf(const NatalPoints& p, double lon) {
  for (int h = 1; h <= 12; ++h) {
    const double a = p.cusp[h], b = p.cusp[h % 12 + 1];
    if (norm360(lon - a) < norm360(b - a)) return h;
  }
  return 1;
}

// A chart question: the trait's value at each candidate; asked where two or more values
// each hold at least 1 %. The answer settles the trait, so it gives its entropy.
std::optional<Question> chartQuestion(const std::vector<int>& cands, const std::vector<double>& p,
                                      const std::vector<int>& value, const std::string& head,
                                      const std::function<std::string(int)>& name) {
  std::map<int, double> share;
  for (size_t k = 0; k < cands.size(); ++k) share[value[k]] += p[cands[k]];
  std::vector<std::pair<double, int>> ranked;
  for (auto [v, s] : share)
    if (s >= 0.01) ranked.push_back({s, v});
  if (ranked.size() < 2) return std::nullopt;
  std::sort(ranked.rbegin(), ranked.rend());
  std::vector<double> all;
  for (auto [v, s] : share) all.push_back(s);
  std::string text = head;
  for (size_t k = 0; k < ranked.size() && k < 3; ++k)
    text += (k == 0                                        ? ""
             : k + 1 == std::min<size_t>(ranked.size(), 3) ? " или "
                                                           : ", ") +
            name(ranked[k].second);
  text += "?";
  return Question{text, "chart", 0, 0, entropy(all)};
}

}  // namespace

std::vector<Question> settlingQuestions(const SearchResult& r, const std::vector<Event>& events,
                                        const std::vector<double>& posterior,
                                        const SearchOptions& options, int most) {
  std::vector<Question> out;
  if (!r.tables || posterior.empty()) return out;
  const SearchTables& t = *r.tables;
  const double top = *std::max_element(posterior.begin(), posterior.end());
  std::vector<int> cands;
  double held = 0;
  for (int c = 0; c < static_cast<int>(posterior.size()); ++c)
    if (posterior[c] >= top * kNegligible) {
      cands.push_back(c);
      held += posterior[c];
    }
  std::vector<double> p(posterior.size(), 0.0);
  for (int c : cands) p[c] = posterior[c] / held;
  const int m = static_cast<int>(cands.size());
  const int n = candidateCount(t);

  const BirthPlace& b = birthOf(t);
  int ty, tm, td;
  double hours;
  calendarDate(options.todayJd, ty, tm, td, hours);
  // A year-dated event's score at every candidate, as needed.
  std::map<std::pair<int, int>, std::vector<float>> yearScore;
  auto scoreOf = [&](EventKind kind, int year) -> const std::vector<float>& {
    auto [it, fresh] = yearScore.try_emplace({static_cast<int>(kind), year});
    if (fresh) {
      it->second.resize(n);
      eventScores(t, Event{{year, 0, 0}, kind, ""}, r.techniques, it->second.data());
    }
    return it->second;
  };
  auto known = [&](EventKind kind, int from, int to) {
    return std::any_of(events.begin(), events.end(), [&](const Event& e) {
      return e.kind == kind && e.date.year >= from && e.date.year <= to;
    });
  };

  // Was there an event of these kinds in these three years?
  for (const Group& g : groups()) {
    for (int y = b.year + 16; y + 2 < ty; ++y) {
      if (std::any_of(g.kinds.begin(), g.kinds.end(),
                      [&](EventKind k) { return known(k, y, y + 2); }))
        continue;
      double yes = 0, given = 0;
      for (int k = 0; k < m; ++k) {
        float h = 0;
        for (EventKind kind : g.kinds)
          for (int year = y; year <= y + 2; ++year) h = std::max(h, scoreOf(kind, year)[cands[k]]);
        const double q = g.base + (1 - g.base) * kTimedShare * h;
        const double pc = p[cands[k]];
        yes += pc * q;
        given += pc * entropy({q, 1 - q});
      }
      const double bits = entropy({yes, 1 - yes}) - given;
      char text[160];
      std::snprintf(text, sizeof text, g.text, y, y + 2);
      out.push_back({text, "events", y, y + 2, std::max(bits, 0.0)});
    }
  }

  // In which year did it happen (when the events hold none of its kind)?
  for (const YearQuestion& yq : kYearQuestions) {
    if (known(yq.kind, 0, 9999)) continue;
    const int from = b.year + yq.fromAge, to = std::min(b.year + yq.toAge, ty);
    if (to - from < 2) continue;
    std::vector<double> base;
    double baseSum = 0;
    for (int y = from; y <= to; ++y) {
      const double z = (y - b.year - yq.meanAge) / yq.sdAge;
      base.push_back(std::exp(-z * z / 2));
      baseSum += base.back();
    }
    for (double& x : base) x /= baseSum;
    std::vector<double> mixed(base.size(), 0.0);
    double given = 0;
    std::vector<double> answer(base.size());
    for (int k = 0; k < m; ++k) {
      double timed = 0;
      for (size_t i = 0; i < base.size(); ++i)
        timed += base[i] * scoreOf(yq.kind, from + static_cast<int>(i))[cands[k]];
      for (size_t i = 0; i < base.size(); ++i) {
        const double s = scoreOf(yq.kind, from + static_cast<int>(i))[cands[k]];
        answer[i] =
            (1 - kTimedShare) * base[i] + kTimedShare * (timed > 0 ? base[i] * s / timed : base[i]);
        mixed[i] += p[cands[k]] * answer[i];
      }
      given += p[cands[k]] * entropy(answer);
    }
    out.push_back({yq.text, "year", from, to, std::max(entropy(mixed) - given, 0.0)});
  }

  // Traits of the chart that differ between the leading variants.
  std::vector<int> sign(m);
  std::vector<NatalPoints> points;
  for (int k = 0; k < m; ++k) {
    points.push_back(natalAt(t, cands[k]));
    sign[k] = static_cast<int>(norm360(points.back().asc) / 30);
  }
  auto signName = [](int s) { return std::string(kSignsRu[s]); };
  if (auto q = chartQuestion(cands, p, sign, "Знак асцендента: ", signName)) out.push_back(*q);
  for (int body = 0; body < kBodyCount; ++body) {
    std::vector<int> house(m);
    for (int k = 0; k < m; ++k) house[k] = houseOf(points[k], points[k].body[body]);
    const std::string name(names::bodyNames(kTenBodies[body]).nominative.utf8);
    if (auto q = chartQuestion(cands, p, house, "В каком доме " + name + ": ",
                               [](int h) { return std::to_string(h); }))
      out.push_back(*q);
  }

  std::stable_sort(out.begin(), out.end(),
                   [](const Question& x, const Question& y) { return x.bits > y.bits; });
  if (static_cast<int>(out.size()) > most) out.resize(most);
  return out;
}

}  // namespace zodrin::events
