/*
 * Reads a person record, computes its sweep and prints it as JSON; the reading comes first, so a
 * record that fails leaves out untouched and ends with 1.
 */
#include "tools/zodrin-chart/sweep_command.h"

#include "tools/zodrin-chart/record_file.h"
#include "tools/zodrin-chart/sweep_json.h"

namespace zodrin {

int sweepCommand(const std::string& recordPath, std::ostream& out, std::ostream& err,
                 const SweepStepsBefore& stepsBefore) {
  PersonRecord person;
  if (std::string problem; !readRecordArgument(recordPath, person, problem)) {
    err << "zodrin-chart: " << problem << "\n";
    return 1;
  }
  const int before = stepsBefore ? stepsBefore(person) : kSweepSteps / 2;
  out << sweepJson(computeSweep(person, before)).dump(2) << "\n";
  return 0;
}

}  // namespace zodrin
