// The archive as JSON lines for scripts: each person's record fields by name with the side
// file, and such lines back in as new persons.
#include <system_error>

#include "platform/files/files.h"

#include "store/exchange/archive_common.h"
#include "store/exchange/archive_exchange.h"
#include "store/records/records.h"
#include "store/records/side_file.h"

namespace zodrin::exchange {
namespace {

using Kind = ReportLine::Kind;
using Json = nlohmann::ordered_json;

// Ties a JSON key to a member of PersonRecord, so that recordJson and recordOf walk one table and
// cannot drift apart. The pointer type admits int16_t members only, which is also the range
// recordOf tests for.
struct NumberField {
  const char* key;
  int16_t PersonRecord::*field;
};
// The rows also set the order of the keys in an exported line, because ordered_json keeps the
// order of insertion. On import each key is required, so a row added here makes lines exported
// before it unacceptable.
constexpr NumberField kNumbers[] = {
    {"birthDay", &PersonRecord::birthDay},         {"birthMonth", &PersonRecord::birthMonth},
    {"birthYear", &PersonRecord::birthYear},       {"birthHour", &PersonRecord::birthHour},
    {"birthMinute", &PersonRecord::birthMinute},   {"birthSecond", &PersonRecord::birthSecond},
    {"latitudeDeg", &PersonRecord::latitudeDeg},   {"latitudeMin", &PersonRecord::latitudeMin},
    {"longitudeDeg", &PersonRecord::longitudeDeg}, {"longitudeMin", &PersonRecord::longitudeMin},
};

constexpr char kMale = static_cast<char>(0x8C), kFemale = static_cast<char>(0x86);  // М Ж

// The lines of text that hold more than blanks.
int nonBlankLines(std::string_view text) {
  // Steps from newline to newline. "a\n\n b" gives 2, since the middle line is empty. A last line
  // without a newline still counts, as its end is then the size of the text.
  int n = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    if (text.substr(at, end - at).find_first_not_of(" \t\r") != std::string_view::npos) ++n;
    at = end + 1;
  }
  return n;
}

// Line n (1 first) of a record as it is stored.
std::string storedLine(const std::string& bytes, int n) {
  // Skips n - 1 newlines to find the start of the line. With "a\nb\n" and n = 3 the start lands on
  // the size, 4, and the answer is empty, as it is for a record with too few lines.
  size_t start = 0;
  for (int k = 1; k < n && start != std::string::npos; ++k) {
    start = bytes.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start >= bytes.size()) return {};
  // Without a further newline find gives npos, and npos - start is still more than what is left,
  // so substr takes the rest of the record.
  std::string line = bytes.substr(start, bytes.find('\n', start) - start);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

Json recordJson(const PersonRecord& p, const std::string& bytes) {
  Json r = Json::object();
  // The texts as stored, not as read (a blank free text reads as 15 spaces), so that an
  // import writes the same lines again.
  r["name"] = detail::utf8OfCp866(p.name);
  // A byte other than the two letters goes out as its own character, so the export shows what is
  // stored. Coming back in, recordOf takes М, Ж, "m" or "f" and refuses the rest.
  r["sex"] = p.sex == kMale     ? "М"
             : p.sex == kFemale ? "Ж"
                                : detail::utf8OfCp866(std::string(1, p.sex));
  for (const NumberField& f : kNumbers) r[f.key] = p.*f.field;
  // The cut comes before the conversion: CP866 has one byte to a character, so 15 bytes are 15
  // characters and no UTF-8 sequence is split.
  r["extraText"] = detail::utf8OfCp866(storedLine(bytes, 13).substr(0, 15));
  // A record without grades gets no "grades" key at all, and recordOf reads a missing key as no
  // grades. The array is used from index 1, so item 0 of the JSON list is grade 1 and item 11 is
  // grade 12.
  if (const auto grades = detail::recordGrades(bytes)) {
    Json list = Json::array();
    for (int b = 1; b <= 12; ++b) list.push_back((*grades)[b]);
    r["grades"] = list;
  }
  return r;
}

// The record of a JSON line; a message naming the field at fault otherwise.
std::optional<PersonRecord> recordOf(const Json& r, std::optional<std::array<double, 13>>& grades,
                                     std::string& problem) {
  // Also catches a line with no "record" at all, for which importJson passes a null.
  if (!r.is_object()) {
    problem = "\"record\" is not an object";
    return std::nullopt;
  }
  PersonRecord p;
  // Cuts after recordText, so length counts bytes of the converted text and not of the UTF-8 in
  // the JSON. A text that is too long is shortened without a message; a missing or non-text value
  // sets problem.
  auto text = [&](const char* key, size_t length, std::string& out) {
    const auto it = r.find(key);
    if (it == r.end() || !it->is_string()) {
      problem = std::string("\"record.") + key + "\" is not a text";
      return false;
    }
    out = recordText(it->get<std::string>()).substr(0, length);
    return true;
  };
  std::string sex;
  // Two bytes of the sex are kept although one is stored: "male" becomes "ma" and fails the test
  // below, where a cut to one byte would let it pass as "m".
  if (!text("name", 16, p.name) || !text("sex", 2, sex)) return std::nullopt;
  if (sex == "m") sex = std::string(1, kMale);
  if (sex == "f") sex = std::string(1, kFemale);
  if (sex != std::string(1, kMale) && sex != std::string(1, kFemale)) {
    problem = "\"record.sex\" is not М or Ж";
    return std::nullopt;
  }
  p.sex = sex[0];
  for (const NumberField& f : kNumbers) {
    const auto it = r.find(f.key);
    // The range is tested before get<int16_t>, which narrows without a check: 40000 would turn
    // into -25536. A number written as 5.0 is a float to the parser and is refused too.
    if (it == r.end() || !it->is_number_integer() || *it < INT16_MIN || *it > INT16_MAX) {
      problem = std::string("\"record.") + f.key + "\" is not a whole number from -32768 to 32767";
      return std::nullopt;
    }
    p.*f.field = it->get<int16_t>();
  }
  if (!text("extraText", 15, p.extraText)) return std::nullopt;
  // Clears what the caller passed in, so that a missing key means no grades. When a later item is
  // at fault the list stays half filled, so grades may be read only if a record is returned.
  grades.reset();
  if (const auto it = r.find("grades"); it != r.end()) {
    if (!it->is_array() || it->size() != 12) {
      problem = "\"record.grades\" is not a list of 12 numbers";
      return std::nullopt;
    }
    // Starts with 13 zeros; index 0 is never filled and stays 0.
    grades.emplace();
    for (int b = 1; b <= 12; ++b) {
      if (!(*it)[b - 1].is_number()) {
        problem = "\"record.grades\" is not a list of 12 numbers";
        return std::nullopt;
      }
      (*grades)[b] = (*it)[b - 1].get<double>();
    }
  }
  return p;
}

}  // namespace

ExportResult exportJson(const Installation& inst, const std::optional<std::string>& person) {
  ExportResult result;
  std::vector<std::string> files;
  if (person) {
    files.push_back(*person);
    std::string bytes;
    // The name is tested first, and || stops there, so a name that fails is not used to open a
    // file.
    if (!isSafePersonFileName(*person) ||
        files::readFile((inst.archives() / *person).string(), bytes) != DosCode::Ok ||
        !looksLikePersonRecord(bytes)) {
      result.failure = (inst.archives() / *person).string() + ": no person record";
      return result;
    }
  } else {
    files = detail::personFiles(inst.archives(), result.failure);
  }
  for (const std::string& file : files) {
    // Declared inside the loop so that nothing of one person, such as a side file, carries over to
    // the next.
    std::string bytes;
    PersonRecord p;
    std::optional<PersonSide> side;
    // A person that readPerson turns down is left out and not counted, and the export goes on with
    // the next file.
    if (!detail::readPerson(inst, file, bytes, p, side, result.notes)) continue;
    Json line = Json::object();
    line["file"] = file;
    line["record"] = recordJson(p, bytes);
    std::string ignored;
    // The side file's text is parsed again so that it nests as an object and not as a quoted
    // string. No side file gives null, which importJson treats like a missing key.
    line["side"] = side ? Json::parse(formatSideFile(*side)) : Json();
    // Indent -1 keeps the whole object on one line, which the line-by-line import depends on;
    // newlines inside texts come out escaped. With replace, a malformed UTF-8 byte becomes U+FFFD,
    // where the default handler would throw.
    result.bytes += line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    ++result.persons;
  }
  return result;
}

// Takes each line on its own: a bad one is reported and passed over, while a failed write ends the
// import. Persons stored before that stay, and their names are in created.
ImportReport importJson(const Installation& inst, std::string_view bytes) {
  ImportReport report;
  report.encoding = "UTF-8";
  std::error_code ec;
  if (!std::filesystem::is_directory(inst.archives(), ec)) {
    report.failure =
        inst.archives().string() + ": no archive folder (is the installation folder right?)";
    return report;
  }
  // Blank lines are counted too, so that the numbers in the report match those in an editor.
  int number = 0;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view text = bytes.substr(start, end - start);
    // Moved on before any continue, so a skipped line cannot be read twice. When a write fails,
    // start already stands at the first line not yet tried.
    start = end + 1;
    ++number;
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    auto bad = [&](const std::string& why) {
      report.lines.push_back({Kind::Bad, number, "not imported: " + why});
      ++report.bad;
    };
    // Depth is measured on the raw text, before the parser builds a tree from it.
    if (!jsonDepthWithin(text)) {
      bad("lists or objects nested more than " + std::to_string(kJsonDepthLimit) + " deep");
      continue;
    }
    // The false turns exceptions off; a syntax error then comes back as a discarded value, tested
    // next.
    const Json line = Json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) {
      bad("not a JSON object");
      continue;
    }
    std::string problem;
    std::optional<std::array<double, 13>> grades;
    // contains comes first because operator[] on a const object must not be given a missing key.
    const std::optional<PersonRecord> person =
        recordOf(line.contains("record") ? line["record"] : Json(), grades, problem);
    if (!person) {
      bad(problem);
      continue;
    }
    std::optional<PersonSide> side;
    if (line.contains("side") && !line["side"].is_null()) {
      Json s = line["side"];
      if (s.is_object()) s["file"] = "0000";  // the name it gets is known only when stored
      side = parseSideFile(s.dump(), problem);
      if (!side) {
        bad("\"side\": " + problem);
        continue;
      }
      // The limit applies to the text formatSideFile makes, not to the JSON as it stood in the
      // line.
      if (const size_t size = formatSideFile(*side).size(); size > kSideFileLimit) {
        bad("\"side\": " + std::to_string(size) + " bytes, more than the " +
            std::to_string(kSideFileLimit >> 10) + " KiB a side file may hold");
        continue;
      }
    }
    std::string name, failedPath;
    const std::string record =
        grades ? detail::recordBytes(*person, *grades) : detail::recordBytes(*person);
    // Everything that can make a line bad has been tested by now, so a line reported as bad has
    // stored nothing.
    const DosCode code = detail::storePerson(inst, record, side, name, failedPath);
    if (code != DosCode::Ok) {
      report.failure =
          failedPath + ": cannot be written (code " + std::to_string(codeNumber(code)) + ")";
      // Counts the line that failed and the non-blank ones after it: a failure on the third of
      // five gives 1 + 2 = 3. The min is needed because start is one past the size after a last
      // line without a newline, where substr would throw.
      report.leftOut = 1 + nonBlankLines(bytes.substr(std::min(start, bytes.size())));
      return report;
    }
    // The old file name only goes into the report; the person is known by the name storePerson
    // handed back.
    std::string from;
    if (line.contains("file") && line["file"].is_string())
      from = " (was " + line["file"].get<std::string>() + ")";
    report.lines.push_back(
        {Kind::Imported, number,
         "imported as " + name + from + ": " + detail::utf8OfCp866(person->name)});
    report.created.push_back(name);
  }
  return report;
}

}  // namespace zodrin::exchange
