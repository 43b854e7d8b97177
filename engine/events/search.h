// The event search: for every candidate birth minute of a window, each event's best contact
// by the techniques, the candidate's score (their sum), the best stretches, the chance check
// and leaving each event out in turn.
//
// Only the angles depend on the candidate minute to first order; the bodies' places at the
// event dates hardly do. The search therefore computes once per birth the natal angles at
// every candidate and the bodies' courses over the life as interpolation tables (the Sun and
// the Moon over the progressed moments, the slow bodies over the years), and then scores an
// event over all candidates in one pass of plain arithmetic. The chance check scores its
// random dates with the same tables and the same arithmetic.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/event_date.h"
#include "engine/events/null_model.h"
#include "engine/events/house_systems.h"
#include "engine/events/precise.h"
#include "engine/events/primary_search.h"
#include "engine/events/techniques.h"

namespace zodrin::events {

// The birth date (UT) and place.
struct BirthPlace {
  int year = 0, month = 0, day = 0;
  double latitude = 0;   // degrees north
  double longitude = 0;  // degrees east
  // The cusps the axes other than the Ascendant's and the Midheaven's take (2/8, 3/9, 5/11,
  // 6/12).
  HouseSystem houses = HouseSystem::Placidus;
};

// The candidate birth times, in seconds from 0h UT of the birth date: first, first + step, ...
// up to last (a window may run past midnight: last above 86400).
struct Window {
  int firstSecond = 0;
  int lastSecond = 86340;
  int stepSeconds = 60;
  int count() const { return (lastSecond - firstSecond) / stepSeconds + 1; }
  int secondOf(int candidate) const { return firstSecond + candidate * stepSeconds; }
};
// "HH:MM:SS" of a second of the birth date (past midnight: the next day's clock time).
std::string clockText(int second);

// The sweep's day as a window: from the birth minute's place within its quarter hour (and the
// birth second), so that the recorded time is a candidate, through 24 hours, one candidate
// every stepMinutes.
Window sweepWindow(int birthMinute, int birthSecond, int stepMinutes = 1);

inline constexpr uint64_t kDefaultSeed = 20260115;
inline constexpr int kDefaultChanceSets = 200;
// The most events one search takes (a life's events are far fewer): callers keep to it and
// say what they left out.
inline constexpr size_t kMostEvents = 200;
// The chance check's sets for a search of `events` events: all of them up to 20 events, then
// fewer, so that its work stays that of 20 events (200 events: 40 of 200 sets).
int chanceSetsFor(int sets, size_t events);
// Below this chance figure the events point to a time.
inline constexpr double kChanceLimit = 0.05;
// With fewer events no single time is named.
inline constexpr int kFewestEventsForATime = 3;
// A stretch holds the candidates around its peak that score at least this share of it.
inline constexpr double kStretchShare = 0.75;
inline constexpr int kMostStretches = 10;

struct SearchOptions {
  TechniqueSet techniques;
  int chanceSets = kDefaultChanceSets;
  uint64_t seed = kDefaultSeed;
  double todayJd = 0;  // the end of the life so far: random dates are drawn up to it
  Theory theory = Theory::Files;
  // The threads of the chance check: 0, every processor the process may run on. The sets
  // are the same whatever the count.
  int threads = 0;
};

// An event's best contact at one candidate.
struct Contact {
  Technique technique = Technique::SolarArc;
  // The moving point (directed, progressed or transiting) and the natal one: a cusp number
  // 1..12 (1 ASC, 10 MC, 7 DSC, 4 IC), or 0 and a body.
  int movingCusp = 0;
  Body movingBody = Body::Sun;
  int natalCusp = 0;
  Body natalBody = Body::Sun;
  int aspect = 0;  // 0, 60, 90, 120 or 180
  // Primary directions: "mundane" or "zodiacal" (the key is Naibod's); empty otherwise.
  const char* method = "";
  // The contact's closest approach inside the event's span (its day, month or year): the
  // separation there, its moment, and the moment it is exact when it passes exact inside the
  // span (nearest the span's middle). A contact holds only within the technique's orb.
  double separation = 0;            // degrees from exact
  double orb = 0;                   // the technique's orb
  double value = 0;                 // what the event adds to the candidate's score; 0: no contact
  std::optional<double> closestJd;  // inside the span
  std::optional<double> exactJd;    // inside the span
};

// "directed MC", "progressed Moon", "transiting Saturn", "natal ASC", ...
std::string movingPointName(const Contact& c);
std::string natalPointName(const Contact& c);

// The tables of one birth and window (built once; the search reads them).
struct SearchTables;

struct TablesDeleter {
  void operator()(SearchTables* t) const;
};
using TablesPtr = std::unique_ptr<SearchTables, TablesDeleter>;

// lifeEndJd: the last moment any event or random date may have (today). Without
// primaryDirections the tables hold no primary directions (a search that leaves that
// technique out builds them so; the result's tables go with its techniques). threads: how
// many compute the minutes' cusps and the slow bodies' courses (the same tables whatever the
// count). longProgressions: the tables hold the Sun's course for the tertiary and the minor
// progressed angles too (without it those techniques find nothing).
TablesPtr buildTables(const BirthPlace& birth, const Window& window, double lifeEndJd,
                      Theory theory = Theory::Files, bool primaryDirections = true, int threads = 1,
                      bool longProgressions = false);
int candidateCount(const SearchTables& t);
const EngineUse& engineUse(const SearchTables& t);
const BirthPlace& birthOf(const SearchTables& t);

// Forgets the slow bodies' courses kept from earlier searches (they do not depend on the birth:
// a search of the same span takes them as they are), so that the next search is a first one.
void forgetKeptCourses();

// What the tables give at one candidate (for tests and the evidence screen): the natal
// places, and the moving points for an event moment.
struct NatalPoints {
  double ramc = 0;
  double asc = 0, mc = 0;
  std::array<double, 13> cusp{};  // the cusps the axes hold (1..12)
  std::array<double, kBodyCount> body{};
};
NatalPoints natalAt(const SearchTables& t, int candidate);

struct MovingPoints {
  double solarArc = 0;        // degrees the directed points have moved
  double progressedMoon = 0;  // longitude
  double progressedRamc = 0;
  double progressedMc = 0, progressedAsc = 0;
  std::array<double, 5> transit{};  // Jupiter .. Pluto at the moment
};
MovingPoints movingPointsAt(const SearchTables& t, int candidate, double eventJd);

// How far each technique's moving point travels over an event's span (a slow body: the
// extremes of its path, loops included), at the window's middle candidate.
struct EventTravel {
  double solarArc = 0, progressedMoon = 0, progressedAsc = 0, progressedMc = 0;
  std::array<double, 5> transit{};
};
EventTravel eventTravel(const SearchTables& t, const Event& e);

// One event's score at every candidate (size candidateCount): its best contact's value.
void eventScores(const SearchTables& t, const Event& e, const TechniqueSet& techniques, float* out);
// The event's best contact at one candidate, with the date it is exact.
Contact explainEvent(const SearchTables& t, const Event& e, const TechniqueSet& techniques,
                     int candidate);

// A run of candidates around a peak.
struct StretchRange {
  int first = 0, last = 0, peak = 0;
  float score = 0;  // the peak's
};
// Up to `most` stretches ranked best first: around each local peak in turn (highest first),
// the neighbours scoring at least kStretchShare of it and not yet in a better stretch.
std::vector<StretchRange> findStretches(const std::vector<float>& score, int most = kMostStretches);

struct Stretch {
  StretchRange range;
  std::vector<Contact> evidence;  // per event, at the peak
};

struct Chance {
  int sets = 0;
  uint64_t seed = 0;
  float realBest = 0;
  int atLeastAsHigh = 0;  // random sets whose best reaches the real best
  double p = 1;
  bool tooFewEvents = true;
  bool discriminates = false;
  std::vector<float> setBest;  // each random set's best score, in the order drawn
};

// The best score of `sets` sets of dates that carry no signal (each real date moved by one to
// four years within the life: shiftedDate), against the real best. With nullScores, each
// event's scores over those sets at every candidate are counted there too.
Chance chanceCheck(const SearchTables& t, const std::vector<Event>& events, float realBest,
                   const SearchOptions& options, std::vector<ScoreHistogram>* nullScores = nullptr);

// Random dates of one precision between the birth date and todayJd: a life whose dates carry
// no signal (for tests and the benchmarks).
EventDate randomDate(Precision precision, const BirthPlace& birth, double todayJd, uint64_t& state);

struct LeaveOneOut {
  int event = 0;
  StretchRange best;       // the best stretch without it
  bool staysBest = false;  // it overlaps the best stretch of all the events
};

struct SearchResult {
  Window window;
  std::vector<float> score;                    // per candidate
  std::vector<std::vector<float>> eventScore;  // per event, per candidate
  std::vector<Stretch> stretches;
  Chance chance;
  std::vector<LeaveOneOut> leaveOneOut;
  std::vector<ScoreHistogram> nullScores;  // per event, over the chance sets
  EngineUse engine;
  // The tables of the search and its techniques: the evidence at any other candidate.
  std::shared_ptr<const SearchTables> tables;
  TechniqueSet techniques;
  // A single time is named only with enough events that chance does not explain.
  bool namesTime() const { return chance.discriminates; }
};

SearchResult searchEvents(const BirthPlace& birth, const std::vector<Event>& events,
                          const Window& window, const SearchOptions& options);

// A birth moment at which a directed or progressed angle is exact for an event: the solar
// arc's directed angles, the progressed angles and the primary directions to the angles, at
// the event's date (its span's middle), by the conjunction or the opposition where the event's
// kind names the point or the body.
struct ExactMoment {
  int second = 0;  // from 0h UT of the birth date, to the second
  int event = 0;   // the event's index
  Contact contact;
};
// Every such moment inside the window, in time order (the separation passes exact between two
// neighbouring candidates; the second by linear interpolation between them).
std::vector<ExactMoment> exactAngleMoments(const SearchTables& t, const std::vector<Event>& events,
                                           const TechniqueSet& techniques);

// "события указывают на время" or "события не различают варианты" (UTF-8).
const char* chanceVerdictRu(const Chance& c);

}  // namespace zodrin::events
