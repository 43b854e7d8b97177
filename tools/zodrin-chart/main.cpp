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
// The local-time, event, forecast and document commands are zodrin-chart-ext's (chart_tool.h): this
// program runs it in its own place.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zodrin-chart/chart_tool.h"

namespace {

// zodrin-chart-ext beside this program, in this process's place: nothing comes back unless
// it cannot be run.
int runExtras(char** argv) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
  path = path.substr(0, path.rfind('/') + 1) + "zodrin-chart-ext";
  argv[0] = path.data();
  execv(path.c_str(), argv);
  std::cerr << "zodrin-chart: " << path << ": " << std::strerror(errno)
            << " (the local-time, event, forecast and document commands are that program's)\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (zodrin::needsExtras(args)) return runExtras(argv);
  std::ios::sync_with_stdio(false);
  return zodrin::chartTool(args, std::cin, std::cout, std::cerr, {});
}
