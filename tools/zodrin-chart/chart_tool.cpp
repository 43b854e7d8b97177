/*
 * Runs the command the arguments ask for, or prints the chart of one birth as indented JSON when
 * they name none. chartTool works on a copy of the arguments, turns away commands whose function
 * pointers it was not given, then tries the command predicates in a fixed order, because one set
 * of arguments can satisfy several. What is left is a single chart: the sex is taken out first,
 * and the rest is either a record path or the four birth flags, both ending in one PersonRecord. A
 * usage error there gives exit code 2, a record that cannot be read gives 1.
 */
#include "tools/zodrin-chart/chart_tool.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/records/records.h"
#include "tools/zodrin-chart/record_file.h"
#include "tools/zodrin-chart/analysis_json.h"
#include "tools/zodrin-chart/batch_command.h"
#include "tools/zodrin-chart/chart_json.h"
#include "tools/zodrin-chart/civil_command.h"
#include "tools/zodrin-chart/directions_command.h"
#include "tools/zodrin-chart/document_command.h"
#include "tools/zodrin-chart/events_command.h"
#include "tools/zodrin-chart/forecast_command.h"
#include "tools/zodrin-chart/flags.h"
#include "tools/zodrin-chart/sweep_command.h"

namespace zodrin {
namespace {

constexpr const char* kUsage =
    "usage: zodrin-chart --date YYYY-MM-DD --time HH:MM[:SS] --lat DEG:MIN --lon DEG:MIN"
    " [--sex М|Ж]\n"
    "       zodrin-chart [--sex М|Ж] PERSON-RECORD-FILE\n"
    "       zodrin-chart --sweep PERSON-RECORD-FILE\n"
    "       zodrin-chart --events PERSON-RECORD-FILE [--event YYYY[-MM[-DD]]:KIND]..."
    " [--only-given] [--window HH:MM-HH:MM] [--step MINUTES]\n"
    "                    [--techniques ID[,ID...]] [--recorded-within MINUTES|unknown]"
    " [--house-system S]\n"
    "       zodrin-chart --benchmark FILE [--seed N] [--today YYYY-MM-DD] [--house-system S]\n"
    "       zodrin-chart --local \"YYYY-MM-DD HH:MM[:SS]\" (--place NAME | --zone ZONE --lat D:M"
    " --lon D:M) [--julian]\n"
    "       zodrin-chart --find-place TEXT\n"
    "       zodrin-chart [--pdf FILE] --transits PERSON-RECORD-FILE [--from YYYY-MM-DD]"
    " [--to YYYY-MM-DD] [--bodies BODY[,BODY...]] [--house-system S]\n"
    "       zodrin-chart [--pdf FILE] --synastry PERSON-RECORD-FILE PERSON-RECORD-FILE"
    " [--house-system S]\n"
    "       zodrin-chart --directions PERSON-RECORD-FILE [--method M] [--key K] [--converse]"
    " [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--house-system S]\n"
    "       zodrin-chart --progressed PERSON-RECORD-FILE --date YYYY-MM-DD [--kind K]"
    " [--house-system S]\n"
    "       zodrin-chart --return PERSON-RECORD-FILE --year YYYY [--lunar --month MM]"
    " [--lat D:M --lon D:M] [--house-system S]\n"
    "       zodrin-chart --precise (PERSON-RECORD-FILE | --date YYYY-MM-DD --time HH:MM[:SS]"
    " --lat D:M --lon D:M) [--house-system S]\n"
    "       zodrin-chart (--pdf | --svg | --sheet) OUTPUT-FILE PERSON-RECORD-FILE"
    " [--house-system S]\n"
    "       zodrin-chart --batch [--threads N] [--sweep | --events [--event ...]...] < LINES"
    "   (a record path or a JSON object a line)";

struct UsageError {
  std::string message;
};

// A flag's position here is its index in parseArguments: values[f] and the numbers given to refuse
// both follow it, so a new order here has to be carried through there.
constexpr std::string_view kFlags[] = {"--date", "--time", "--lat", "--lon"};

// Every flag is checked (chartflags): a wrong value names its flag and what it takes.
zodrin::ChartInputs parseArguments(const std::vector<std::string_view>& args) {
  std::optional<std::string_view> values[std::size(kFlags)];
  for (std::size_t k = 0; k < args.size(); ++k) {
    std::size_t f = 0;
    while (f < std::size(kFlags) && kFlags[f] != args[k]) ++f;
    if (f == std::size(kFlags)) {
      throw UsageError{"unknown argument '" + std::string(args[k]) + "'"};
    }
    if (values[f]) throw UsageError{std::string(kFlags[f]) + " given twice"};
    if (k + 1 == args.size()) throw UsageError{std::string(kFlags[f]) + " needs a value"};
    // The next argument is the value whatever it looks like, so the negative angle in --lon -74:0
    // is not taken for a flag.
    values[f] = args[++k];
  }
  for (std::size_t f = 0; f < std::size(kFlags); ++f) {
    if (!values[f]) throw UsageError{"missing " + std::string(kFlags[f])};
  }
  std::string why;
  // Holds why by reference and reads it when called, so it belongs directly after the parser that
  // failed, before another parser can write to the same string.
  auto refuse = [&](std::size_t f) {
    return UsageError{std::string(kFlags[f]) + ": " + why + ", got '" + std::string(*values[f]) +
                      "'"};
  };
  const auto date = zodrin::chartflags::parseDate(*values[0], why);
  if (!date) throw refuse(0);
  const auto time = zodrin::chartflags::parseClock(*values[1], why);
  if (!time) throw refuse(1);
  const auto lat = zodrin::chartflags::parseAngle(*values[2], 90, why);
  if (!lat) throw refuse(2);
  const auto lon = zodrin::chartflags::parseAngle(*values[3], 180, why);
  if (!lon) throw refuse(3);
  return chartInputsOf(*date, *time, *lat, *lon);
}

// Takes "--sex LETTER" out of the arguments wherever it stands.
std::optional<char> takeSex(std::vector<std::string_view>& args) {
  std::optional<char> sex;
  // The loop header has no step: after the erase, the argument that followed the pair sits at
  // index k and has to be looked at there, or a second --sex right behind the first would be
  // missed.
  for (std::size_t k = 0; k < args.size();) {
    if (args[k] != "--sex") {
      ++k;
      continue;
    }
    if (sex) throw UsageError{"--sex given twice"};
    if (k + 1 == args.size()) throw UsageError{"--sex needs a value"};
    sex = zodrin::sexLetter(args[k + 1]);
    if (!sex) throw UsageError{"--sex: expected М or Ж, got '" + std::string(args[k + 1]) + "'"};
    args.erase(args.begin() + k, args.begin() + k + 2);
  }
  return sex;
}

}  // namespace

int runBeside(const char* program, char** argv, const char* what) {
  char self[PATH_MAX];
  // readlink returns a length and writes no ending zero, hence the string built from n. When it
  // fails, argv[0] serves as the path instead.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
  // Keeps the path up to its last slash, so /opt/bin/zodrin-chart gives /opt/bin/ and then the
  // program's name. Without a slash rfind returns npos, adding 1 wraps to 0, and the name stands
  // alone.
  path = path.substr(0, path.rfind('/') + 1) + program;
  argv[0] = path.data();
  // A successful execv does not return, so the lines after it are the failure path.
  execv(path.c_str(), argv);
  std::cerr << "zodrin-chart: " << path << ": " << std::strerror(errno) << " (" << what
            << " are that program's)\n";
  return 1;
}

// Also true for --batch with --events, because isEventsCommand looks for that flag at every
// position; chartTool counts on this to refuse such a batch before it starts.
bool needsExtras(const std::vector<std::string_view>& args) {
  return isCivilCommand(args) || isEventsCommand(args) || isDocumentCommand(args) ||
         isForecastCommand(args) || isDirectionsCommand(args);
}

int chartTool(const std::vector<std::string_view>& argsGiven, std::istream& input,
              std::ostream& output, std::ostream& errors, const ChartExtras& extras) {
  std::vector<std::string_view> args = argsGiven;
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    output << kUsage << "\n";
    return 0;
  }
  // All five pointers must be set, not just the one this command would call, so the calls further
  // down need no null check of their own.
  if (needsExtras(args) && (!extras.civil || !extras.events || !extras.documents ||
                            !extras.forecast || !extras.directions)) {
    errors << "zodrin-chart: this command is zodrin-chart-ext's, which is not part of this "
              "program\n";
    return 1;
  }
  // The batch is tested first because its arguments may hold --events, which isEventsCommand would
  // claim. Documents come before forecasts for a similar reason: --transits with --pdf satisfies
  // both predicates.
  if (isBatchCommand(args)) return batchCommand(args, input, output, errors, extras.events);
  if (isCivilCommand(args)) return extras.civil(args, output, errors);
  if (isDocumentCommand(args)) return extras.documents(args, output, errors);
  if (isEventsCommand(args)) return extras.events(args, output, errors);
  if (isForecastCommand(args)) return extras.forecast(args, output, errors);
  if (isDirectionsCommand(args)) return extras.directions(args, output, errors);
  if (args.size() == 2 && args[0] == "--sweep")
    return sweepCommand(std::string(args[1]), output, errors);
  zodrin::ChartInputs in;
  std::optional<char> sex;
  bool recordFile = false;
  try {
    sex = takeSex(args);
    // Decided once --sex is gone, so a single argument without leading dashes is a record path.
    // Everything else goes to parseArguments, even an empty list, which is then reported as a
    // missing --date.
    recordFile = args.size() == 1 && !args[0].starts_with("--");
    if (!recordFile) in = parseArguments(args);
  } catch (const UsageError& e) {
    errors << "zodrin-chart: " << e.message << "\n" << kUsage << "\n";
    return 2;
  }
  zodrin::PersonRecord person = zodrin::personOf(in, sex.value_or(0));
  if (recordFile) {
    if (std::string problem; !zodrin::readRecordArgument(std::string(args[0]), person, problem)) {
      errors << "zodrin-chart: " << problem << "\n";
      return 1;
    }
    // A letter given on the command line wins over the record's; without one the record keeps its
    // own.
    if (sex) person.sex = *sex;
  }
  // Doubles are written with as many digits as they need to read back exactly (at most 17).
  output << zodrin::personChartJson(person).dump(2) << "\n";
  return 0;
}

}  // namespace zodrin
