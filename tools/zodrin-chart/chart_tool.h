// zodrin-chart's commands, dispatched from its arguments. The program comes in three parts:
// `zodrin-chart` holds the chart, a record's analysis, the sweep and the batch of them, with
// the C++ library linked in, so that one chart is one quick process; the commands that need
// the atlas, the zone history or the precise engine (--local, --find-place, --events,
// --batch --events, --sweep RECORD, --transits, --synastry, --directions, --progressed,
// --return, --precise)
// are `zodrin-chart-ext` beside it, and the documents (--pdf, --svg, --sheet) are
// `zodrin-chart-documents`, the same with the drawing; zodrin-chart runs them in its own place
// (the same arguments, the same output and exit code).
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace zodrin {

using CommandRun = int (*)(const std::vector<std::string_view>& args, std::ostream& out,
                           std::ostream& err);

// The commands of zodrin-chart-ext; null in zodrin-chart itself.
struct ChartExtras {
  CommandRun civil = nullptr;
  CommandRun events = nullptr;
  CommandRun documents = nullptr;
  CommandRun forecast = nullptr;    // --transits, --synastry
  CommandRun directions = nullptr;  // --directions, --progressed, --return, --precise
};

// Whether the arguments ask for a command of zodrin-chart-ext.
bool needsExtras(const std::vector<std::string_view>& args);

// Runs `program` (zodrin-chart-ext, zodrin-chart-documents), found beside this process's own
// file, in this process's place with the same arguments: nothing comes back unless it cannot
// be run (then the message, naming it and `what` it is for, and 1).
int runBeside(const char* program, char** argv, const char* what);

// Runs the command the arguments ask for: the exit code.
int chartTool(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
              std::ostream& err, const ChartExtras& extras);

}  // namespace zodrin
