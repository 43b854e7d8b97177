// zodrin-chart: prints the chart of one birth moment and place as one JSON object.
//   zodrin-chart --date YYYY-MM-DD --time HH:MM[:SS] --lat DEG:MIN --lon DEG:MIN [--sex М|Ж]
//   zodrin-chart [--sex М|Ж] PERSON-RECORD-FILE      (read as the rectification program reads it)
//   zodrin-chart --sweep PERSON-RECORD-FILE             (the sweep of the birth day)
//   zodrin-chart --batch [--threads N] [--sweep | --events ...]  (batch_command.h)
//   zodrin-chart --local ... | --find-place TEXT        (local clock time; civil_command.h)
//   zodrin-chart --pdf | --svg | --sheet FILE RECORD    (documents; document_command.h)
//   zodrin-chart --events RECORD [--event ...]          (the event search; events_command.h)
//   zodrin-chart --transits RECORD ... | --synastry A B  (forecasts; forecast_command.h)
// Besides the chart it prints the analysis: strengths, houses, house values, aspect sums,
// criterion scores and verdicts, and the parenthood findings.
// The flags hold a real calendar date, a clock time and a place on the globe (tools/zodrin-chart/
// flags.h: 73 deg 58 min W is --lon -73:58, or -73.9667); anything else is a usage error that
// names the flag (exit 2). A record file is read as the rectification program reads it.
// The local-time, event, forecast and direction commands are zodrin-chart-ext's, the documents
// zodrin-chart-documents' (chart_tool.h): this program runs them in its own place.
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/zodrin-chart/chart_tool.h"
#include "tools/zodrin-chart/document_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (zodrin::isDocumentCommand(args))
    return zodrin::runBeside("zodrin-chart-documents", argv, "the document commands");
  if (zodrin::needsExtras(args))
    return zodrin::runBeside("zodrin-chart-ext", argv,
                             "the local-time, event, forecast and direction commands");
  std::ios::sync_with_stdio(false);
  return zodrin::chartTool(args, std::cin, std::cout, std::cerr, {});
}
