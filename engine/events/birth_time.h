// The honest birth time: a probability for every candidate minute of the window, from the
// recorded clock time (the prior) and the events' scores (their likelihood, calibrated on the
// chance check's dates that carry no signal and on dates planted in the person's own chart),
// the smallest stretches that hold 68 % and 95 % of it, the most probable minute, and the
// questions whose answers would narrow it most.
//
// The likelihood of candidate c: each event is either timed by a contact of c (a share pi of
// them, unknown: averaged over a few values) or not; a timed event's score at c follows the
// distribution of scores of dates planted near the exact dates of c's own contacts, an untimed
// one the chance dates' distribution. The ratio of the two, per event and multiplied over the
// events, is the weight of c against no signal at all; prior times that weight, normalised, is
// the posterior. Where the chance check finds that the events do not discriminate, the
// posterior is the prior, and says so.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/events/search.h"

namespace zodrin::events {

// The recorded clock time's uncertainty in minutes, by its roundness: on the hour ±30, on the
// half hour ±15, on a multiple of five ±5, otherwise ±2.
int recordedUncertainty(int localMinuteOfDay);

struct RecordedTime {
  int second = 0;  // the recorded moment, in the window's seconds (from 0h UT of the birth date)
  int withinMinutes = 30;  // its uncertainty either way
  bool unknown = false;    // time unknown: even over the window
};

// The recorded time of a birth: its second in the window's reckoning, the clock minute the
// client gave (its roundness sets the uncertainty), and what the astrologer set instead (the
// time unknown, or minutes either way).
RecordedTime recordedTimeOf(int second, int clockMinuteOfDay, bool timeUnknown,
                            std::optional<int> withinMinutes);

// 24 hours of candidates from firstSecond, one every stepMinutes.
Window dayWindowFrom(int firstSecond, int stepMinutes = 1);

// The share of the prior spread over the whole window: a recorded time may be plainly wrong.
inline constexpr double kPriorOutside = 0.05;
// The prior: 1 - kPriorOutside even over the candidates within the uncertainty (the nearest
// candidate when none is), the rest even over the window; even over the window when the time
// is unknown. Sums to 1.
std::vector<double> priorOver(const Window& w, const RecordedTime& recorded);

// A run of candidates, first..last.
struct TimeStretch {
  int first = 0, last = 0;
  bool operator==(const TimeStretch&) const = default;
};
// The smallest set of candidates holding at least `mass` of p (equal values: the nearer to
// `centre` first), as stretches in time order.
std::vector<TimeStretch> credibleStretches(const std::vector<double>& p, double mass, int centre);
// The stretches' share of p.
double massOf(const std::vector<double>& p, const std::vector<TimeStretch>& s);

// A question whose answer would split the probability: its text (UTF-8), "events" (was there
// an event of these kinds in these years), "year" (in which year did it happen) or "chart" (a
// trait that differs between the leading variants), its years, and the expected information
// it gives in bits.
struct Question {
  std::string text;
  std::string kind;
  int fromYear = 0, toYear = 0;
  double bits = 0;
};

struct BirthTime {
  std::vector<double> prior, posterior;  // per candidate, each summing to 1
  bool fromPrior = true;                 // the events do not discriminate: posterior = prior
  int mostProbable = 0;
  std::vector<TimeStretch> interval68, interval95;
  std::vector<Question> questions;  // most informative first
};

// How far an event lies from the exact date of the contact that timed it: normal, this
// standard deviation in days (the simulation plants its dates so).
inline constexpr double kEventLagDays = 90;
// Planted events lie within this many years of an event's date (its own or the simulated one).
inline constexpr int kPlantingYears = 2;

// A day-dated event's score at every candidate, on a date every five days within
// kPlantingYears of `middle` (and within the life): where each candidate's contacts lie.
struct ContactGrid {
  int candidates = 0;
  std::vector<double> jd;    // the dates (0h UT)
  std::vector<float> score;  // [date * candidates + candidate]
  // The date of the candidate's best contact on the grid.
  double bestDate(int candidate) const;
  // The score of the grid date nearest jd.
  float scoreNear(double jd, int candidate) const;
};
ContactGrid contactGrid(const SearchTables& t, EventKind kind, const TechniqueSet& techniques,
                        double middle, double todayJd);

// A date timed by a contact: `exact` moved by a lag (kEventLagDays) and cut to the precision,
// within the life.
EventDate laggedDate(double exact, Precision precision, double birthJd, double todayJd,
                     uint64_t& state);

// The distribution of an event's score at candidates whose contacts timed it: for every
// candidate the best contact within kPlantingYears of the event's date, a lag, the event's
// precision. Deterministic by state.
ScoreHistogram plantedScores(const SearchTables& t, const Event& e, const TechniqueSet& techniques,
                             double todayJd, uint64_t& state);

// Per candidate, the log of the events' likelihood against no signal.
std::vector<double> logLikelihood(const std::vector<std::vector<float>>& eventScore,
                                  const std::vector<ScoreHistogram>& nullScores,
                                  const std::vector<ScoreHistogram>& planted);

// The whole estimate for a search (its tables, events and null scores) and the recorded time.
BirthTime estimateBirthTime(const SearchResult& r, const std::vector<Event>& events,
                            const RecordedTime& recorded, const SearchOptions& options);

// The questions alone (for a posterior already known).
std::vector<Question> settlingQuestions(const SearchResult& r, const std::vector<Event>& events,
                                        const std::vector<double>& posterior,
                                        const SearchOptions& options, int most = 6);

}  // namespace zodrin::events
