// The window the sweep runs over: the person's local calendar day of birth when the side
// file gives their clock, else the recorded moment ± 12 hours — so that the hours before a
// birth just after midnight UT are there too — and the person's clock at every step.
#include "engine/civil/local_birth.h"
#include "views/reports.h"
#include "programs/meran/shell.h"

namespace zodrin {

Sweep sweepOfPerson(SweepLocalTimes& local) {
  const PersonRecord& person = runRecords().person;
  const civil::LocalBirth& birth = runRecords().localBirth;
  Sweep sweep = computeSweep(person, civil::sweepStepsBefore(birth, civil::recordUt(person),
                                                             kSweepStepMinutes, kSweepSteps));
  local.at.clear();
  if (!birth.hasClock()) return sweep;
  for (const SweepStep& step : sweep.steps) {
    const auto clock = civil::clockAt(
        birth, {step.year, step.month, step.day, step.hour, step.minute, sweep.second});
    if (!clock) {
      local.at.clear();
      break;
    }
    local.at.push_back(clock->local);
  }
  return sweep;
}

}  // namespace zodrin
