#include "tools/zodrin-chart/batch_command.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/text/cp866.h"
#include "store/records/records.h"
#include "engine/sweep/sweep.h"
#include "tools/zodrin-chart/analysis_json.h"
#include "tools/zodrin-chart/chart_json.h"
#include "tools/zodrin-chart/chart_line.h"
#include "tools/zodrin-chart/flags.h"
#include "tools/zodrin-chart/record_file.h"
#include "tools/zodrin-chart/sweep_json.h"

namespace zodrin {
namespace {

using Json = nlohmann::ordered_json;

enum class Mode { Chart, Sweep, Events };

struct LineError {
  std::string message;
};

const char* dosErrorWords(DosCode code) {
  switch (code) {
    case DosCode::FileNotFound:
      return "file not found";
    case DosCode::PathNotFound:
      return "path not found";
    case DosCode::AccessDenied:
      return "access denied";
    default:
      return "read error";
  }
}

// A record file read as the rectification program reads it (its name case-blind).
PersonRecord recordAt(const std::string& text) {
  const RecordFileName at = recordFileNameOf(text);
  PersonRecord person;
  if (const DosCode code = readPersonRecord(at.folder, at.file, person); code != DosCode::Ok)
    throw LineError{text + ": " + dosErrorWords(code)};
  return person;
}

std::string cp866Of(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int code = unicodeToCp866(cp866detail::decodeUtf8(utf8, i));
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

std::string text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return value.dump();
  throw LineError{"not a text or number: " + value.dump()};
}

char sexOf(const Json& value) {
  const std::string s = value.is_string() ? value.get<std::string>() : std::string();
  if (const auto letter = sexLetter(s)) return *letter;
  if (s == "m") return kSexMale;
  if (s == "f") return kSexFemale;
  throw LineError{"\"sex\": М or Ж expected, got " + value.dump()};
}

// The record's fields by name, as zodrin-archive writes them.
PersonRecord recordOfFields(const Json& r) {
  struct NumberField {
    const char* key;
    int16_t PersonRecord::*field;
  };
  static constexpr NumberField kNumbers[] = {
      {"birthDay", &PersonRecord::birthDay},         {"birthMonth", &PersonRecord::birthMonth},
      {"birthYear", &PersonRecord::birthYear},       {"birthHour", &PersonRecord::birthHour},
      {"birthMinute", &PersonRecord::birthMinute},   {"birthSecond", &PersonRecord::birthSecond},
      {"latitudeDeg", &PersonRecord::latitudeDeg},   {"latitudeMin", &PersonRecord::latitudeMin},
      {"longitudeDeg", &PersonRecord::longitudeDeg}, {"longitudeMin", &PersonRecord::longitudeMin},
  };
  PersonRecord p;
  for (const NumberField& f : kNumbers) {
    const auto it = r.find(f.key);
    if (it == r.end() || !it->is_number_integer() || *it < INT16_MIN || *it > INT16_MAX)
      throw LineError{std::string("\"") + f.key +
                      "\": a whole number from -32768 to 32767 expected"};
    p.*f.field = it->get<int16_t>();
  }
  if (r.contains("sex")) p.sex = sexOf(r["sex"]);
  if (r.contains("name")) p.name = cp866Of(text(r["name"])).substr(0, 16);
  if (r.contains("extraText")) p.extraText = cp866Of(text(r["extraText"])).substr(0, 15);
  return p;
}

// The moment and place as the flags give them, checked as the flags are.
PersonRecord recordOfFlags(const Json& j) {
  std::string why;
  auto field = [&](const char* key) {
    if (!j.contains(key)) throw LineError{std::string("\"") + key + "\" missing"};
    return text(j[key]);
  };
  auto refuse = [&](const char* key) {
    return LineError{std::string("\"") + key + "\": " + why + ", got " + j[key].dump()};
  };
  const auto date = chartflags::parseDate(field("date"), why);
  if (!date) throw refuse("date");
  const auto time = chartflags::parseClock(field("time"), why);
  if (!time) throw refuse("time");
  const auto lat = chartflags::parseAngle(field("lat"), 90, why);
  if (!lat) throw refuse("lat");
  const auto lon = chartflags::parseAngle(field("lon"), 180, why);
  if (!lon) throw refuse("lon");
  return personOf(chartInputsOf(*date, *time, *lat, *lon), j.contains("sex") ? sexOf(j["sex"]) : 0);
}

PersonRecord personOfLine(const std::string& line) {
  if (!line.starts_with('{')) return recordAt(line);
  const Json j = Json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw LineError{"not a JSON object"};
  if (j.contains("record")) {
    if (!j["record"].is_object()) throw LineError{"\"record\" is not an object"};
    return recordOfFields(j["record"]);
  }
  if (j.contains("birthDay")) return recordOfFields(j);
  if (j.contains("date")) return recordOfFlags(j);
  throw LineError{
      "a JSON line needs \"date\", \"time\", \"lat\", \"lon\", or a record's fields, or "
      "\"record\""};
}

// A command's own output, unindented; its message when it fails.
Json commandJson(CommandRun run, const std::vector<std::string_view>& args) {
  std::ostringstream out, err;
  if (run(args, out, err) != 0) {
    std::string message = err.str();
    const std::string prefix = "zodrin-chart: ";
    if (message.starts_with(prefix)) message.erase(0, prefix.size());
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw LineError{message.substr(0, message.find('\n'))};
  }
  return Json::parse(out.str());
}

}  // namespace

Json personChartJson(const PersonRecord& person) {
  std::string line;
  appendChartLine(line, person);
  return Json::parse(line);
}

bool isBatchCommand(const std::vector<std::string_view>& args) {
  for (std::string_view a : args)
    if (a == "--batch") return true;
  return false;
}

int batchCommand(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
                 std::ostream& err, CommandRun events) {
  std::vector<std::string_view> rest;
  for (std::string_view a : args)
    if (a != "--batch") rest.push_back(a);
  Mode mode = Mode::Chart;
  if (rest.size() == 1 && rest[0] == "--sweep") {
    mode = Mode::Sweep;
  } else if (!rest.empty() && rest[0] == "--events" && events) {
    mode = Mode::Events;
    rest.erase(rest.begin());
  } else if (!rest.empty()) {
    err << "zodrin-chart: --batch takes --sweep or --events [their flags], got '" << rest[0]
        << "'\nusage: zodrin-chart --batch [--sweep | --events [--event ...] [--window ...]]"
           " < LINES\n";
    return 2;
  }
  bool failed = false;
  std::string line, written;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    try {
      Json j;
      if (mode == Mode::Chart) {
        // Written straight from the chart: most of a chart's time would otherwise go into
        // building and writing a JSON tree.
        written.clear();
        appendChartLine(written, personOfLine(line));
        written += '\n';
        out.write(written.data(), static_cast<std::streamsize>(written.size()));
        continue;
      }
      if (mode == Mode::Sweep) {
        j = sweepJson(computeSweep(personOfLine(line)));
      } else {
        if (line.starts_with('{'))
          throw LineError{"--events takes record paths: the events are in the person's side file"};
        std::vector<std::string_view> eventArgs{"--events", line};
        eventArgs.insert(eventArgs.end(), rest.begin(), rest.end());
        j = commandJson(events, eventArgs);
      }
      out << j.dump() << '\n';
    } catch (const LineError& e) {
      failed = true;
      out << Json{{"line", number}, {"error", e.message}}.dump() << '\n';
      err << "zodrin-chart: line " << number << ": " << e.message << "\n";
    }
  }
  out.flush();
  return failed ? 1 : 0;
}

}  // namespace zodrin
