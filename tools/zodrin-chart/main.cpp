// zodrin-chart: prints the chart of one birth moment and place as one JSON object.
//   zodrin-chart --date YYYY-MM-DD --time HH:MM:SS --lat DEG:MIN --lon DEG:MIN [--sex М|Ж]
//   zodrin-chart [--sex М|Ж] PERSON-RECORD-FILE      (read as the rectification program reads it)
//   zodrin-chart --local ... | --find-place TEXT      (local clock time; civil_command.h)
//   zodrin-chart --events RECORD [--event ...]          (the event search; events_command.h)
// Besides the chart it prints the analysis: strengths, houses, house values, aspect sums,
// criterion scores and verdicts, and the parenthood findings.
// Every field is a signed whole number as a person record stores it (73 deg 58 min W is
// --lon -73:-58). A missing, malformed or non-numeric argument is a usage error (exit 2).
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rectify/records/records.h"
#include "tools/zodrin-chart/analysis_json.h"
#include "tools/zodrin-chart/chart_json.h"
#include "tools/zodrin-chart/civil_command.h"
#include "tools/zodrin-chart/events_command.h"
#include "tools/zodrin-chart/sweep_command.h"

namespace {

constexpr const char* kUsage =
    "usage: zodrin-chart --date YYYY-MM-DD --time HH:MM:SS --lat DEG:MIN --lon DEG:MIN"
    " [--sex М|Ж]\n"
    "       zodrin-chart [--sex М|Ж] PERSON-RECORD-FILE\n"
    "       zodrin-chart --sweep PERSON-RECORD-FILE\n"
    "       zodrin-chart --events PERSON-RECORD-FILE [--event YYYY[-MM[-DD]]:KIND]..."
    " [--only-given] [--window HH:MM-HH:MM] [--step MINUTES]\n"
    "       zodrin-chart --local \"YYYY-MM-DD HH:MM[:SS]\" (--place NAME | --zone ZONE --lat D:M"
    " --lon D:M) [--julian]\n"
    "       zodrin-chart --find-place TEXT";

struct UsageError {
  std::string message;
};

// Splits text at sep into exactly count signed 16-bit whole numbers ("-5" is a field of
// its own after a separator: "2000--1-05" is month -1).
std::optional<std::vector<int16_t>> parseFields(std::string_view text, char sep, int count) {
  std::vector<int16_t> fields;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int k = 0; k < count; ++k) {
    if (k > 0) {
      if (p == end || *p != sep) return std::nullopt;
      ++p;
    }
    if (p != end && *p == '+') {  // from_chars takes '-' only
      ++p;
      if (p != end && *p == '-') return std::nullopt;
    }
    int16_t value = 0;
    auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc() || next == p) return std::nullopt;
    fields.push_back(value);
    p = next;
  }
  if (p != end) return std::nullopt;
  return fields;
}

struct Flag {
  std::string_view name;
  char sep;
  int count;
  const char* form;
};

constexpr Flag kFlags[] = {
    {"--date", '-', 3, "YYYY-MM-DD"},
    {"--time", ':', 3, "HH:MM:SS"},
    {"--lat", ':', 2, "DEG:MIN"},
    {"--lon", ':', 2, "DEG:MIN"},
};

zodrin::ChartInputs parseArguments(const std::vector<std::string_view>& args) {
  std::optional<std::vector<int16_t>> values[std::size(kFlags)];
  for (std::size_t k = 0; k < args.size(); ++k) {
    std::size_t f = 0;
    while (f < std::size(kFlags) && kFlags[f].name != args[k]) ++f;
    if (f == std::size(kFlags)) {
      throw UsageError{"unknown argument '" + std::string(args[k]) + "'"};
    }
    const Flag& flag = kFlags[f];
    if (values[f]) throw UsageError{std::string(flag.name) + " given twice"};
    if (k + 1 == args.size()) throw UsageError{std::string(flag.name) + " needs a value"};
    std::string_view text = args[++k];
    values[f] = parseFields(text, flag.sep, flag.count);
    if (!values[f]) {
      throw UsageError{std::string(flag.name) + ": expected " + flag.form +
                       " (whole numbers from -32768 to 32767), got '" + std::string(text) + "'"};
    }
  }
  for (std::size_t f = 0; f < std::size(kFlags); ++f) {
    if (!values[f]) throw UsageError{"missing " + std::string(kFlags[f].name)};
  }
  const auto& date = *values[0];
  const auto& time = *values[1];
  zodrin::ChartInputs in;
  in.year = date[0];
  in.month = date[1];
  in.day = date[2];
  in.hour = time[0];
  in.minute = time[1];
  in.second = time[2];
  in.latitudeDeg = (*values[2])[0];
  in.latitudeMin = (*values[2])[1];
  in.longitudeDeg = (*values[3])[0];
  in.longitudeMin = (*values[3])[1];
  return in;
}

// Takes "--sex LETTER" out of the arguments wherever it stands.
std::optional<char> takeSex(std::vector<std::string_view>& args) {
  std::optional<char> sex;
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

const char* dosErrorText(zodrin::DosCode code) {
  switch (code) {
    case zodrin::DosCode::FileNotFound:
      return "file not found";
    case zodrin::DosCode::PathNotFound:
      return "path not found";
    case zodrin::DosCode::AccessDenied:
      return "access denied";
    default:
      return "read error";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage << "\n";
    return 0;
  }
  if (zodrin::isCivilCommand(args)) return zodrin::civilCommand(args, std::cout, std::cerr);
  if (zodrin::isEventsCommand(args)) return zodrin::eventsCommand(args, std::cout, std::cerr);
  if (args.size() == 2 && args[0] == "--sweep")
    return zodrin::sweepCommand(std::string(args[1]), std::cout, std::cerr);
  zodrin::ChartInputs in;
  std::optional<char> sex;
  bool recordFile = false;
  try {
    sex = takeSex(args);
    recordFile = args.size() == 1 && !args[0].starts_with("--");
    if (!recordFile) in = parseArguments(args);
  } catch (const UsageError& e) {
    std::cerr << "zodrin-chart: " << e.message << "\n" << kUsage << "\n";
    return 2;
  }
  zodrin::PersonRecord person = zodrin::personOf(in, sex.value_or(0));
  if (recordFile) {
    const std::filesystem::path path{std::string(args[0])};
    const zodrin::DosCode code =
        zodrin::readPersonRecord(path.parent_path(), path.filename().string(), person);
    if (code != zodrin::DosCode::Ok) {
      std::cerr << "zodrin-chart: " << path.string() << ": " << dosErrorText(code) << "\n";
      return 1;
    }
    if (sex) person.sex = *sex;
  }
  // Doubles are written with as many digits as they need to read back exactly (at most 17).
  nlohmann::ordered_json j = zodrin::chartJson(zodrin::inputsOf(person));
  zodrin::addAnalysisJson(j, person);
  std::cout << j.dump(2) << "\n";
  return 0;
}
