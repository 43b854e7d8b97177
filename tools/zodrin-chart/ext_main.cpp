// zodrin-chart-ext: zodrin-chart with the commands that need the atlas, the zone history, the
// precise engine or the documents' drawing (--local, --find-place, --events, --batch --events,
// --pdf, --svg, --sheet, --transits, --synastry, --directions, --progressed, --return,
// --precise); zodrin-chart runs it for them. Any of
// zodrin-chart's arguments work here too.
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/zodrin-chart/benchmark_command.h"
#include "tools/zodrin-chart/chart_tool.h"
#include "tools/zodrin-chart/civil_command.h"
#include "tools/zodrin-chart/directions_command.h"
#include "tools/zodrin-chart/document_command.h"
#include "tools/zodrin-chart/events_command.h"
#include "tools/zodrin-chart/forecast_command.h"

namespace {

int events(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && args[0] == "--benchmark") return zodrin::benchmarkCommand(args, out, err);
  return zodrin::eventsCommand(args, out, err);
}

int documents(const std::vector<std::string_view>& args, std::ostream&, std::ostream& err) {
  return zodrin::documentCommand(args, err);
}

int forecasts(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  return zodrin::forecastCommand(args, out, err);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::ios::sync_with_stdio(false);
  return zodrin::chartTool(
      args, std::cin, std::cout, std::cerr,
      {zodrin::civilCommand, events, documents, forecasts, zodrin::directionsCommand});
}
