// zodrin-chart --sweep RECORD: the sweep of the person in a person record file, as JSON.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "store/records/person_record.h"

namespace zodrin {

// The steps of a person's sweep before the recorded moment: MERAN's one rule (the moment ±
// 12 hours, the local day of birth when the time is unknown).
using SweepStepsBefore = std::function<int(const PersonRecord&)>;

// Reads the person record at the host path recordPath, writes the sweep's JSON (indented by
// 2) and a line end to out and returns 0; a record that cannot be read gives one line on err
// naming the file and returns 1. Without `stepsBefore` the sweep is the recorded moment ± 12
// hours (kSweepSteps / 2 steps before it).
int sweepCommand(const std::string& recordPath, std::ostream& out, std::ostream& err,
                 const SweepStepsBefore& stepsBefore = {});

}  // namespace zodrin
