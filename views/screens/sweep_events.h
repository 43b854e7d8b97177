// The sweep's event parts: the events' score over the birth day (computed by the caller with
// the precise engine, one candidate a minute over the sweep's day), the stretches that score
// best, each variant's score, the sign changes of the Ascendant and the Midheaven by both
// engines, and the evidence screen for the cursor's time: each event with its best contact.
#pragma once

#include <string>
#include <vector>

#include "store/records/person_record.h"
#include "engine/events/birth_time.h"
#include "engine/events/search.h"
#include "engine/events/sensitive.h"
#include "engine/sweep/sweep.h"

namespace zodrin {

struct SweepLocalTimes;

struct SweepEvents {
  std::vector<events::Event> events;
  // Where each event stands in the side file's list (the events screen's row); empty when the
  // events came from elsewhere.
  std::vector<int> sideIndex;
  events::SearchResult search;  // over sweepEventWindow: 15 candidates a step
  std::vector<events::AngleSignChange> signChanges;
  // The birth time's probability per candidate (as search.score), its stretches and the
  // questions; empty without events.
  events::BirthTime birthTime;
};

// The sweep's 96 quarter hours as the event search's window: one candidate a minute from the
// first step's moment (in seconds from 0h UT of the person's birth date, which the search
// counts from), so that candidate 15 k is step k.
events::Window sweepEventWindow(const Sweep& sweep, const PersonRecord& person);

// The best score among a step's candidates; among a variant's.
float stepScore(const SweepEvents& e, int step);
float variantScore(const SweepEvents& e, const SweepVariant& v);
// The steps a run of seconds of the sweep's window covers (clamped to the day).
struct StepRange {
  int first = 0, last = 0;
};
StepRange stepsOfSeconds(const events::Window& w, int firstSecond, int lastSecond);
// The probability of a step (its candidates' sum), and the steps of the 95 % stretches.
double stepProbability(const SweepEvents& e, int step);
std::vector<StepRange> stretchSteps95(const SweepEvents& e);
// The colour of a score on the event row: dark grey for none, then blue, light blue, light
// cyan and white up to the day's best.
int scoreColour(float score, float best);

// CP866 texts: the chance check's verdict in short ("указывают на время, p 0.010"), and the
// lines of the evidence screen for a step's time.
std::string eventsVerdictText(const SweepEvents& e);
// The times are on the person's clock first with UT beside them when `local` gives that clock.
std::vector<std::string> evidenceLines(const SweepEvents& e, const Sweep& sweep, int step,
                                       const SweepLocalTimes* local = nullptr);
std::string evidenceTitle(const Sweep& sweep, int step, const SweepLocalTimes* local);
// Leaving each event out in turn, in words: "Лучшее время держится без события 4 и уходит
// без событий 1, 2 и 3."
std::string leaveOneOutText(const std::vector<events::LeaveOneOut>& all);
// "точно 04:36:50 UT 22.06.1985 брак: дир. ASC соединение Венера": the exact moment, the event
// and the contact; with the person's clock, that comes first and UT beside it ("точно 08:36
// (04:36:50 UT) 22.06.1985 …"); briefAspect: the aspect's short name ("соед"), as the jump
// list's rows have it.
std::string exactMomentText(const SweepEvents& e, const events::ExactMoment& m,
                            const SweepLocalTimes* local = nullptr, bool briefAspect = false);

// The jumps of ] (Ъ) and [ (Х) to the moments at which a directed or progressed angle is exact
// for one of the events, as the sweep and the events screen share them: the moments, the one
// jumped to, and where the screen's cursor stood before the first jump (Backspace goes back).
struct ExactJumps {
  std::vector<events::ExactMoment> moments;  // in time order
  int shown = -1;                            // the moment jumped to, -1 none
  int before = -1;                           // the cursor before the first jump, -1 none
  int chosen = -1;  // the moment chosen in the open list of them, -1 when it is closed
  const events::ExactMoment* current() const { return shown >= 0 ? &moments[shown] : nullptr; }
  bool listOpen() const { return chosen >= 0; }
  // С (the key of C): the list opens on the moment shown, else on the first at or after
  // `fromSecond` (the last when none is); whether there is a moment to list.
  bool openList(int fromSecond);
  // A jump (direction +1 next, -1 previous): from the moment shown, else from `fromSecond`
  // (the first moment at or after it, the last before it); `cursor` is kept for back().
  // Whether there was a moment to go to.
  bool jump(int direction, int fromSecond, int cursor);
  // Backspace: the cursor before the jumps, which end; -1 when there were none.
  int back();
};
// The jumps of the events' search (none without its tables).
ExactJumps exactJumpsOf(const SweepEvents& e);
// The direction of a jump key: +1 for ] Ъ ъ, -1 for [ Х х, 0 for any other.
int jumpDirection(int code);
// Whether a key opens the list of the moments: С с C c (one physical key).
bool isJumpListKey(int code);
// A key in the open list: ↑ ↓ PgUp PgDn Home End choose (Redraw); Enter jumps to the chosen
// moment as ] does (Jump: `cursor` is kept for back(), the list closes); Esc closes it.
enum class JumpListAction { None, Redraw, Jump, Close };
JumpListAction jumpListKey(ExactJumps& jumps, int code, bool extended, int cursor);
// The open list as a panel over the screen: the moments around the chosen one (on the
// person's clock first with UT beside it when `local` is given), the event and the contact,
// the one shown marked → and in yellow, the chosen one on a blue bar.
void drawJumpList(const SweepEvents& e, const ExactJumps& jumps,
                  const SweepLocalTimes* local = nullptr);
// A press in the open list: on a moment's row it chooses that moment and stands for Enter, off
// the panel for Esc, elsewhere on it for no key (0).
int jumpListPress(ExactJumps& jumps, int x, int y);
namespace jumplist {
inline constexpr int kLeft = 16, kRight = 623, kTop = 52;
inline constexpr int kPitch = 12;
inline constexpr int kRowsShown = 24;
constexpr int rowY(int shownRow) { return kTop + 22 + shownRow * kPitch; }
inline constexpr int kBottom = rowY(kRowsShown) + 20;
}  // namespace jumplist

// The evidence screen: its lines until a key or a press leaves it (the caller redraws).
void evidenceScreen(const PersonRecord& person, const SweepEvents& e, const Sweep& sweep, int step,
                    const SweepLocalTimes* local = nullptr);

}  // namespace zodrin
