// zodrin-chart-ext: zodrin-chart with the commands that need the atlas, the zone history or the
// precise engine (--local, --find-place, --events, --batch --events, --transits, --synastry,
// --directions, --progressed, --return, --precise); zodrin-chart runs it for them. Built a
// second time with the documents' drawing as zodrin-chart-documents (--pdf, --svg, --sheet,
// and --pdf with --transits or --synastry),
// which the other two run for those: cairo, the fonts and X11 that it brings load only there,
// so that the rest starts without them. Any of zodrin-chart's arguments work in both.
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
#ifdef ZODRIN_CHART_DOCUMENTS
#include "tools/zodrin-chart/forecast_document_command.h"
#endif

namespace {

int events(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && args[0] == "--benchmark") return zodrin::benchmarkCommand(args, out, err);
  if (args.size() == 2 && args[0] == "--sweep")
    return zodrin::recordSweepCommand(args[1], out, err);
  return zodrin::eventsCommand(args, out, err);
}

#ifdef ZODRIN_CHART_DOCUMENTS
int documents(const std::vector<std::string_view>& args, std::ostream&, std::ostream& err) {
  if (zodrin::isForecastCommand(args)) return zodrin::forecastDocumentCommand(args, err);
  return zodrin::documentCommand(args, err);
}
#else
// Never reached: main hands the documents on first.
int documents(const std::vector<std::string_view>&, std::ostream&, std::ostream&) { return 1; }
#endif

int forecasts(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  return zodrin::forecastCommand(args, out, err);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
#ifndef ZODRIN_CHART_DOCUMENTS
  if (zodrin::isDocumentCommand(args))
    return zodrin::runBeside("zodrin-chart-documents", argv, "the document commands");
#endif
  std::ios::sync_with_stdio(false);
  return zodrin::chartTool(
      args, std::cin, std::cout, std::cerr,
      {zodrin::civilCommand, events, documents, forecasts, zodrin::directionsCommand});
}
