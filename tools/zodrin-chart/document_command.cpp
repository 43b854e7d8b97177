/*
 * Turns a person record into one document, a PDF, an SVG wheel or a one-page sheet, as the first
 * argument chooses. The arguments are checked before the record is read; then the chart is
 * computed, the facts are gathered, a requested house system is applied to them, and the chosen
 * builder's bytes go to the output file. Usage errors return 2, reading and writing failures 1.
 */
#include "tools/zodrin-chart/document_command.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "views/documents/documents.h"
#include "views/documents/glyphs.h"
#include "store/records/records.h"
#include "tools/zodrin-chart/record_file.h"

namespace zodrin {

int documentCommand(const std::vector<std::string_view>& argsGiven, std::ostream& err) {
  constexpr const char* kUsage =
      "usage: zodrin-chart (--pdf | --svg | --sheet) OUTPUT-FILE PERSON-RECORD-FILE"
      " [--house-system S]\n";
  // --house-system S after the document's flag: the wheel's cusps and the bodies' houses.
  std::vector<std::string_view> args = argsGiven;
  std::optional<events::HouseSystem> system;
  // The search starts past args[0], so the caller must pass at least one argument.
  if (auto at = std::find(args.begin() + 1, args.end(), "--house-system"); at != args.end()) {
    // Testing for the end first keeps at[1] from being read when the flag comes last; a missing
    // value and an unknown name both leave system empty.
    system = at + 1 == args.end() ? std::nullopt : events::houseSystemOfId(at[1]);
    if (!system) {
      err << "zodrin-chart: --house-system: "
          << (at + 1 == args.end() ? std::string("needs a value")
                                   : "unknown system '" + std::string(at[1]) + "'")
          << " (" << events::houseSystemIds() << ")\n"
          << kUsage;
      return 2;
    }
    // With the pair gone, --pdf F --house-system koch R becomes the three arguments counted below.
    args.erase(at, at + 2);
  }
  if (args.size() != 3 || args[1].empty() || args[2].empty()) {
    err << "zodrin-chart: " << args[0] << " needs an output file and a person record file\n"
        << kUsage;
    return 2;
  }
  const std::filesystem::path out{std::string(args[1])}, record{std::string(args[2])};
  PersonRecord person;
  if (std::string problem; !readRecordArgument(record.string(), person, problem)) {
    err << "zodrin-chart: " << problem << "\n";
    return 1;
  }
  ChartRecord chart;
  computeChart(person, chart);
  // A record of an installation lies in UTIL/ARCHIVES: its UTIL has the stroked glyphs and
  // the side files; elsewhere the symbols of the DejaVu face stand in.
  const std::filesystem::path util = std::filesystem::absolute(record).parent_path().parent_path();
  documents::loadStrokedGlyphs(util.string());
  std::string sideProblem;
  // For /x/UTIL/ARCHIVES/0001 this passes /x/UTIL/PERSONS and the name 0001.
  documents::DocumentFacts facts = documents::personFacts(person, chart, person, util / "PERSONS",
                                                          record.filename().string(), &sideProblem);
  // Only a warning: the document is still made and the exit code can be 0.
  if (!sideProblem.empty()) err << "zodrin-chart: " << sideProblem << "; left out\n";
  if (system) documents::useHouseSystem(facts, *system);
  std::string error, bytes;
  if (args[0] == "--pdf") bytes = documents::clientPdf(facts, error);
  if (args[0] == "--svg") bytes = documents::wheelSvgDocument(facts);
  if (args[0] == "--sheet") bytes = documents::deskSheetPdf(facts, error);
  error = documents::writeDocumentFile(out.string(), bytes, error);
  if (!error.empty()) {
    err << "zodrin-chart: " << out.string() << ": not written (" << error << ")\n";
    return 1;
  }
  return 0;
}

}  // namespace zodrin
