/*
 * Turns arbitrary bytes into inputs for the parsers, the chart computation, the file layer and the
 * archive exchange, and returns a text naming the first broken expectation, or an empty one.
 * Several entries rest on a round trip: what was parsed is written, parsed again and compared. The
 * chart entry decodes fixed fields and checks ranges and repeatability instead. The file-layer
 * entry spends its first bytes on the starting state and the operation, hands the rest to FakeOs
 * as faults, and then inspects the nodes left behind. Stored inputs depend on these byte layouts,
 * so a changed order of reading gives them another meaning.
 */
#include "fuzz/entries.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "fuzz/fake_os.h"
#include "platform/files/files.h"
#include "platform/headless/script.h"
#include "engine/chart/chart.h"
#include "engine/houses/houses.h"
#include "engine/parenthood/findings.h"
#include "store/exchange/archive_exchange.h"
#include "store/exchange/formats/formats.h"
#include "store/records/records.h"
#include "store/records/side_file.h"

namespace zodrin::fuzz {
namespace {

// The view copies nothing, so the input must outlive it; the explicit size keeps NUL bytes inside
// the text.
std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// No line end or end-of-file byte can survive into a field: each would split or end the
// line when the field is written back.
bool holdsLineBreak(std::string_view field) {
  // The length 3 is given explicitly so that the set is exactly CR, LF and 0x1A.
  return field.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string_view::npos;
}

// Fields are compared one by one, so a field added to PersonRecord takes part in the round-trip
// check only once it is named here.
bool sameRecord(const PersonRecord& a, const PersonRecord& b) {
  return a.name == b.name && a.sex == b.sex && a.birthDay == b.birthDay &&
         a.birthMonth == b.birthMonth && a.birthYear == b.birthYear && a.birthHour == b.birthHour &&
         a.birthMinute == b.birthMinute && a.birthSecond == b.birthSecond &&
         a.latitudeDeg == b.latitudeDeg && a.latitudeMin == b.latitudeMin &&
         a.longitudeDeg == b.longitudeDeg && a.longitudeMin == b.longitudeMin &&
         a.extraText == b.extraText;
}

// Counts CR LF pairs; a lone CR or LF does not count. Stepping by 2 passes the whole pair, so
// "a\r\nb\r\n" gives 2.
size_t countLines(std::string_view bytes) {
  size_t n = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string_view::npos;
       at = bytes.find("\r\n", at + 2))
    ++n;
  return n;
}

// Both ends are allowed, so a value rounded up to exactly 360 passes, while NaN and the infinities
// fail.
bool isAngle(double x) { return std::isfinite(x) && x >= 0 && x <= 360; }

// Gives, for example, "Cusp[3] = 400.000000": std::to_string writes a double with six decimals.
std::string badValue(const char* what, int index, double value) {
  return std::string(what) + "[" + std::to_string(index) + "] = " + std::to_string(value);
}

PersonRecord personFromFields(const uint8_t* data, size_t size) {
  // Ten two-byte fields and the sex byte make 21. The zeros stand in for what a short input lacks,
  // and bytes past the 21st are ignored.
  uint8_t bytes[21] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  auto field = [&](int k) {
    // The low byte comes first: D0 07 gives 0x07D0 = 2000. The cast to a signed type makes FF FF
    // into -1, so negative fields are reachable.
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8)));
  };
  PersonRecord p;
  // The order of these pointers is the input's layout: field k is read from bytes 2k and 2k + 1.
  int16_t* fields[] = {&p.birthDay,     &p.birthMonth,  &p.birthYear,   &p.birthHour,
                       &p.birthMinute,  &p.birthSecond, &p.latitudeDeg, &p.latitudeMin,
                       &p.longitudeDeg, &p.longitudeMin};
  // Nothing is clamped, so a month of -1 or a minute of 30000 reaches computeChart, which must
  // still give a chart that passes checkChart.
  for (int k = 0; k < 10; ++k) *fields[k] = field(k);
  p.sex = static_cast<char>(bytes[20]);
  p.name = "FUZZ";
  // Fifteen spaces is the blank form of this field, the same one that personRecordInput accepts.
  p.extraText = std::string(15, ' ');
  return p;
}

// Stops at the first value out of range and names it with its index; an empty text means that the
// whole chart passed.
std::string checkChart(const PersonRecord& p, const ChartRecord& c) {
  if (!std::isfinite(c.T)) return "T = " + std::to_string(c.T);
  if (!isAngle(c.RAMC)) return "RAMC = " + std::to_string(c.RAMC);
  // One index serves the bodies and the houses, since there are twelve of each; both count from 1
  // and element 0 is not looked at.
  for (int b = 1; b <= kBodies; ++b) {
    if (!isAngle(c.BodyLongitude[b])) return badValue("BodyLongitude", b, c.BodyLongitude[b]);
    if (!isAngle(c.Cusp[b])) return badValue("Cusp", b, c.Cusp[b]);
    if (!std::isfinite(c.BodyStrength[b])) return badValue("BodyStrength", b, c.BodyStrength[b]);
    if (c.HousePosition[b] < 1 || c.HousePosition[b] > 12)
      return badValue("HousePosition", b, c.HousePosition[b]);
    if (!std::isfinite(c.HarmonySum[b])) return badValue("HarmonySum", b, c.HarmonySum[b]);
    if (!std::isfinite(c.TensionSum[b])) return badValue("TensionSum", b, c.TensionSum[b]);
  }
  for (int k = 1; k <= 20; ++k)
    if (!std::isfinite(c.CriterionScore[k]))
      return badValue("CriterionScore", k, c.CriterionScore[k]);
  for (int k = 1; k <= 8; ++k) {
    // A verdict is one of three codes, 2, 7 or 10, so a zero left from initialisation is reported
    // as well.
    const int16_t v = c.CriterionVerdict[k];
    if (v != 2 && v != 7 && v != 10) return badValue("CriterionVerdict", k, v);
  }
  // Beyond the polar limit the cusps are those of the equator.
  const double latitude = p.latitudeDeg + p.latitudeMin / 60.0;
  // Degrees and minutes were added with their signs, so -70 and -30 make -70.5; the absolute value
  // applies the limit to both hemispheres.
  if (std::fabs(latitude) > PolarLimit) {
    std::array<double, 13> equator{};
    // Latitude 0° 0' with the chart's own RAMC gives the expected cusps. They are compared
    // exactly, without a tolerance, so the chart must take them from the same calculation.
    AllCusps(c.RAMC, 0, 0, equator);
    for (int n = 1; n <= 12; ++n)
      if (equator[n] != c.Cusp[n]) return badValue("polar Cusp", n, c.Cusp[n]);
  }
  return {};
}

}  // namespace

// Any bytes must yield a name of at most four bytes, possibly empty, that comes back unchanged
// after being written.
std::string exchangeFileInput(const uint8_t* data, size_t size) {
  const std::string name = parseExchangeFile(asText(data, size));
  if (name.size() > 4) return "person file name longer than 4: " + name;
  if (holdsLineBreak(name)) return "person file name holds a line break";
  // The status and the flag are fixed because only the name is compared after the second parse.
  const std::string written = formatExchangeFile(Status::Rectified, name, true);
  if (parseExchangeFile(written) != name)
    return "person file name does not survive a save: " + name;
  return {};
}

// The limits on the parsed fields come first; the save and the second parse then show that nothing
// is cut or shifted.
std::string personRecordInput(const uint8_t* data, size_t size) {
  const PersonRecord p = parsePersonRecord(asText(data, size));
  if (p.name.size() > 16) return "name longer than 16: " + p.name;
  // The text holds 1 to 15 bytes; a blank one is stored as spaces and not as an empty string.
  if (p.extraText.empty() || p.extraText.size() > 15)
    return "extraText of " + std::to_string(p.extraText.size());
  // A leading space is allowed only when the field is the fifteen spaces of the blank form.
  if (p.extraText[0] == ' ' && p.extraText != std::string(15, ' '))
    return "extraText begins with a space";
  // The sex is a single char, so it is compared with the same three bytes by hand.
  if (holdsLineBreak(p.name) || holdsLineBreak(p.extraText) || p.sex == '\r' || p.sex == '\n' ||
      p.sex == '\x1A')
    return "a field holds a line break";
  std::array<double, 13> grades{};
  // The grades run from -5.5 to 5.5, so the save has to write negative, positive and fractional
  // numbers.
  for (int b = 1; b <= kBodies; ++b) grades[b] = b - 6.5;
  const std::string saved = formatPersonRecord(p, grades);
  // A saved record has exactly 25 CR LF line ends; a break that slipped into a field would change
  // the count.
  if (countLines(saved) != 25)
    return "a save writes " + std::to_string(countLines(saved)) + " lines";
  if (!sameRecord(parsePersonRecord(saved), p)) return "the record does not survive a save";
  return {};
}

// Computes the chart twice from one record, then passes its T and RAMC, already checked, on to the
// parenthood findings.
std::string chartInput(const uint8_t* data, size_t size) {
  const PersonRecord p = personFromFields(data, size);
  ChartRecord chart;
  computeChart(p, chart);
  if (std::string fault = checkChart(p, chart); !fault.empty()) return fault;
  // Nothing is remembered between calls.
  ChartRecord again;
  computeChart(p, again);
  // The bytes are compared, not the values, so even 0.0 against -0.0 counts as a difference.
  for (int b = 1; b <= kBodies; ++b)
    if (std::memcmp(&chart.BodyStrength[b], &again.BodyStrength[b], sizeof(double)) != 0 ||
        std::memcmp(&chart.Cusp[b], &again.Cusp[b], sizeof(double)) != 0)
      return "a second computation differs for body " + std::to_string(b);
  const ParenthoodFindings f =
      parenthoodFindings(chart.T, chart.RAMC, p.latitudeDeg, p.latitudeMin, p.sex);
  // The count is kept beside the list of lines, and the two must agree.
  if (f.n != static_cast<int>(f.lines.size())) return "findings count differs from the lines";
  return {};
}

// A script may be refused, but only by a std::runtime_error that names its place; one that parses
// must hold actions within their ranges.
std::string scriptInput(const uint8_t* data, size_t size) {
  const std::string fileName = "fuzz.script";
  std::vector<script::Section> sections;
  try {
    sections = script::parseScript(std::string(asText(data, size)), fileName);
  } catch (const std::runtime_error& e) {
    // The message must begin with "fuzz.script:", the 11 characters of the file name and the
    // colon, hence the size plus 1.
    if (std::string_view(e.what()).substr(0, fileName.size() + 1) != fileName + ":")
      return std::string("error without its place: ") + e.what();
    // A refusal with its place is a correct outcome, so the input counts as passed.
    return {};
  } catch (const std::exception& e) {
    return std::string("unexpected exception: ") + e.what();
  }
  // The parser must give at least one section, and the first has no program; each later one must
  // name its program.
  if (sections.empty() || !sections[0].program.empty()) return "no unnamed first section";
  for (size_t s = 0; s < sections.size(); ++s) {
    if (s > 0 && sections[s].program.empty()) return "a section without a program";
    for (const script::Action& a : sections[s].actions) {
      const std::string at = "line " + std::to_string(a.line) + ": ";
      switch (a.kind) {
        case script::Action::Key:
          // With an empty codes list the key is in a; otherwise the typed codes are what counts
          // and a is not checked.
          if (a.codes.empty() && (a.a < 0 || a.a > 255))
            return at + "key code " + std::to_string(a.a);
          for (int code : a.codes)
            if (code < 0 || code > 255) return at + "typed code " + std::to_string(code);
          break;
        case script::Action::ExtendedKey:
          // Unlike a key code, a scan code may not be 0, so the range is 1 to 255.
          if (a.a <= 0 || a.a > 255) return at + "scan code " + std::to_string(a.a);
          break;
        case script::Action::Wait:
          if (a.a < 0) return at + "negative wait";
          break;
        case script::Action::Shot:
          // Without a slash or two dots in a row, the name cannot lead into another folder.
          if (a.name.empty() || a.name.find('/') != std::string::npos ||
              a.name.find("..") != std::string::npos)
            return at + "shot name " + a.name;
          break;
        default:
          break;
      }
    }
  }
  return {};
}

namespace {

using Kind = FakeOs::Kind;
// The operations work on kTarget. kTemporary is a second name in the same folder that may already
// be occupied, and kOutside must come through each run unchanged.
constexpr const char* kTarget = "D/BUF";
constexpr const char* kTemporary = "D/BUF.zodrin-new";
constexpr const char* kOutside = "O/OUTSIDE";

// What stands at a name before the operation: none, or a node of the fuzzer's choice.
void plant(FakeOs& fs, const std::string& path, uint8_t choice, const std::string& bytes) {
  FakeOs::Node n;
  // Nine starting states are picked by the remainder: a byte of 20 gives 20 % 9 = 2, the hard
  // link.
  switch (choice % 9) {
    case 0:
      return;
    case 1:
      *n.bytes = bytes;
      break;
    case 2:
      // Copying the node copies its pointer to the bytes, so writing in place through the planted
      // name would also change the file outside. That file must therefore exist before this call.
      n = fs.nodes[kOutside];
      break;  // a hard link to the file outside
    case 3:
      n.kind = Kind::Link;
      n.linkTarget = kOutside;
      break;
    case 4:
      n.kind = Kind::Fifo;
      break;
    case 5:
      n.kind = Kind::Folder;
      break;
    case 6:  // a folder that is not empty
      n.kind = Kind::Folder;
      // One entry below the folder is enough for FakeOs::rmdir to refuse it with ENOTEMPTY.
      fs.nodes[path + "/inside"] = FakeOs::Node{};
      break;
    case 7:
      n.kind = Kind::Device;
      break;
    case 8:  // 3 GB, sparse
      *n.bytes = bytes;
      // Only the reported size is large, 3221225472 bytes, while the stored bytes stay few, so
      // code that trusts the size shows itself. size_t keeps the shift from overflowing an int.
      n.apparentSize = size_t{3} << 30;
      break;
  }
  fs.nodes[path] = n;
}

// Kind, contents and link target make up the description; the mode and the apparent size take no
// part in it.
std::string describeNode(const FakeOs::Node& n) {
  return std::to_string(static_cast<int>(n.kind)) + ":" + *n.bytes + ":" + n.linkTarget;
}

// One text for the nodes outside D, so that a single comparison finds a changed, added or removed
// one. rfind with position 0 tests only whether the path begins with "D/".
std::string outsideSnapshot(const FakeOs& fs) {
  std::string s;
  for (const auto& [path, node] : fs.nodes)
    if (path.rfind("D/", 0) != 0 && path != "D") s += path + "=" + describeNode(node) + ";";
  return s;
}

}  // namespace

// Plants the starting state, runs one operation under faults and judges the result by the nodes,
// whatever code the operation returned.
std::string fileLayerInput(const uint8_t* data, size_t size) {
  // An exhausted input gives zeros, so a short one still describes a complete case.
  auto take = [&]() -> uint8_t {
    if (size == 0) return 0;
    --size;
    return *data++;
  };
  // The declarators are initialised from left to right, so these are bytes 0 to 3 of the input.
  const uint8_t targetKind = take(), temporaryKind = take(), flags = take(), op = take();
  // The lengths are 0 to 63 bytes; flag 0x80 adds 70000 to the new one. FakeOs::write takes at
  // most 16384 bytes a call, so such a text needs at least five writes.
  const std::string oldBytes(take() % 64, 'o'),
      newBytes(take() % 64 + (flags & 0x80 ? 70000 : 0), 'n');
  // take() has moved data and size forward, so FakeOs gets only the unread rest as its source of
  // faults.
  FakeOs fs(data, size);
  // The folders come first: FakeOs::open answers ENOENT when the parent folder is not among the
  // nodes.
  fs.nodes["D"].kind = Kind::Folder;
  fs.nodes["O"].kind = Kind::Folder;
  *fs.nodes[kOutside].bytes = "outside";
  plant(fs, kTarget, targetKind, oldBytes);
  // Mode 0444 lacks the owner's write bit, so FakeOs::access refuses. The count comes first
  // because operator[] would create a missing node.
  if (fs.nodes.count(kTarget) && (flags & 1)) fs.nodes[kTarget].mode = 0444;
  plant(fs, kTemporary, temporaryKind, "leftover");
  // A hard link to the outside file counts as a file here, while a symbolic link does not.
  const bool targetWasFile = fs.nodes.count(kTarget) && fs.nodes[kTarget].kind == Kind::File;
  // Taken after planting, so the planting itself is not mistaken for a change.
  const std::string before = outsideSnapshot(fs);
  // A copy is needed, since the operation may change the node's bytes.
  const std::string oldTarget = targetWasFile ? *fs.nodes[kTarget].bytes : std::string();
  // What a read may give: the plain file the name leads to, through a link or not.
  const FakeOs::Node* readable = fs.nodes.count(kTarget) ? &fs.nodes[kTarget] : nullptr;
  // One step is enough: a planted link leads straight to the file outside.
  if (readable && readable->kind == Kind::Link) readable = &fs.nodes[readable->linkTarget];
  const bool readsAFile = readable && readable->kind == Kind::File;
  const std::string readableBytes = readsAFile ? *readable->bytes : std::string();

  DosCode code = DosCode::Ok;
  {
    // The operation runs in this block; the checks after it look at fs directly, without drawing
    // fault bytes.
    files::ScopedOs scoped(fs);
    switch (op % 4) {
      case 0:
        code = files::replaceFile(kTarget, newBytes);
        break;
      case 1: {
        std::string bytes;
        code = files::readFile(kTarget, bytes);
        // Only a success is judged, because an injected fault may rightly end the read with an
        // error.
        if (code == DosCode::Ok && (!readsAFile || bytes != readableBytes))
          return "a read gave what the file does not hold";
        if (code == DosCode::Ok && bytes.size() > files::kSmallFileLimit)
          return "a read went past its limit";
        break;
      }
      case 2: {
        bool taken = false;
        code = files::createFile(kTarget, newBytes, taken);
        // A file stood at the name beforehand, so an exclusive creation has to report an error and
        // not Ok.
        if (code == DosCode::Ok && fs.nodes.count(kTarget) && targetWasFile)
          return "an existing name was taken";
        break;
      }
      case 3: {
        std::string name;
        code = readExchangeFile(kTarget, name);
        // The length is checked whatever the code, so a failed read may not leave a long name
        // either.
        if (name.size() > 4) return "a person file name longer than 4";
        break;
      }
    }
  }
  // This holds after failures too: each early exit of the file layer has to close what it opened.
  if (fs.openDescriptors() != 0) return "a descriptor left open";
  if (outsideSnapshot(fs) != before) return "something outside the folder changed";
  const auto target = fs.nodes.find(kTarget);
  const bool writes = op % 4 == 0 || op % 4 == 2;
  // After a success a plain file must stand at the name itself; a planted link with the new bytes
  // written behind it would not do.
  if (writes && code == DosCode::Ok &&
      (target == fs.nodes.end() || target->second.kind != Kind::File ||
       *target->second.bytes != newBytes))
    return "a success without the new bytes in place";
  // Checked after an error as well: an interrupted replacement may leave the old bytes or the new
  // ones, but no mixture, no empty file and no missing name.
  if (targetWasFile) {
    if (target == fs.nodes.end() || target->second.kind != Kind::File) return "the target went";
    const std::string& now = *target->second.bytes;
    if (now != oldTarget && now != newBytes) return "the target is neither old nor new";
    if (op % 4 == 2 && now != oldTarget) return "an exclusive creation replaced a file";
  }
  return {};
}

// One input goes through five parsers, whatever format it resembles, and their records are held to
// common ranges.
std::string foreignFileInput(const uint8_t* data, size_t size) {
  using namespace exchange;
  const std::string_view bytes = asText(data, size);
  // Three parsers take text converted to UTF-8; the other two are given the raw bytes.
  const std::string text = toUtf8(bytes, Encoding::Utf8);
  const ForeignFile files[] = {parseZet(text), parseZeus(text), parseAstrolog(text),
                               parseAstroDatabank(bytes),
                               parseSolarFire(bytes, Encoding::Windows1252)};
  for (const ForeignFile& f : files) {
    for (const ForeignRecord& fr : f.records) {
      const AafRecord& r = fr.record;
      // A record with problems has been reported as faulty by its parser, so its fields may be out
      // of range.
      if (!r.problems.empty()) continue;
      const std::string where =
          std::string(formatName(f.format)) + " line " + std::to_string(r.line);
      if (r.date && !isValidWrittenDate(*r.date)) return where + ": no day of the calendar";
      // Second 60 is allowed, as a leap second is written that way.
      if (r.time && (r.time->hour > 23 || r.time->minute > 59 || r.time->second > 60))
        return where + ": no clock time";
      // The coordinates are in seconds of arc: 90 * 3600 = 324000 is the pole.
      if (r.latitude && std::abs(*r.latitude) > 90 * 3600) return where + ": latitude";
      if (r.longitude && std::abs(*r.longitude) > 180 * 3600) return where + ": longitude";
      // The limit is 68400 seconds, nineteen hours either way.
      if (r.zone && std::abs(*r.zone) > 18 * 3600 + 3600) return where + ": offset";
      for (const ForeignEvent& e : fr.events)
        if (e.date.size() != 10) return where + ": event date '" + e.date + "'";
    }
  }
  return {};
}

// Refusing the input is fine if a reason is given; what is accepted must format to a text that is
// stable under a second parse and format.
std::string sideFileInput(const uint8_t* data, size_t size) {
  std::string problem;
  const std::optional<PersonSide> side = parseSideFile(asText(data, size), problem);
  if (!side) return problem.empty() ? "refused without a reason" : std::string();
  const std::string text = formatSideFile(*side);
  const std::optional<PersonSide> again = parseSideFile(text, problem);
  if (!again) return "its own text does not parse: " + problem;
  // Comparing the two texts covers what the format writes without needing an equality for
  // PersonSide.
  if (formatSideFile(*again) != text) return "formatted twice, two texts";
  return {};
}

namespace {

// The folder of this process's installations in the temporary folder.
std::filesystem::path fuzzFolder() {
  // The process number keeps fuzzers running side by side from deleting each other's folders.
  return std::filesystem::temp_directory_path() / ("zodrin-fuzz-" + std::to_string(::getpid()));
}

// An empty installation of this process in the temporary folder, made anew for each input.
exchange::Installation freshInstallation(const char* name) {
  namespace fs = std::filesystem;
  const fs::path root = fuzzFolder() / name;
  std::error_code ec;
  // Persons left from an earlier input would be exported along with the new ones and upset the
  // counts. The error code keeps these calls from throwing.
  fs::remove_all(root, ec);
  fs::create_directories(root / "UTIL" / "ARCHIVES", ec);
  return {root};
}

// The first 13 lines of each record the import made, in its order.
std::vector<std::string> importedRecords(const exchange::Installation& inst,
                                         const exchange::ImportReport& report) {
  std::vector<std::string> records;
  for (const std::string& name : report.created) {
    std::string bytes;
    files::readFile((inst.archives() / name).string(), bytes);
    size_t end = 0;
    // Each turn moves end past one line feed. With fewer than 13 lines end becomes npos, and
    // substr then takes the whole file.
    for (int k = 0; k < 13 && end != std::string::npos; ++k) {
      end = bytes.find('\n', end);
      if (end != std::string::npos) ++end;
    }
    records.push_back(bytes.substr(0, end));
  }
  return records;
}

}  // namespace

namespace {

// The first import may refuse persons, since its input is arbitrary; from there on the counts and
// the records must match exactly.
std::string roundTrip(const uint8_t* data, size_t size) {
  using namespace exchange;
  const Installation first = freshInstallation("first"), second = freshInstallation("second");
  const ImportReport in = importAaf(first, asText(data, size), Encoding::Utf8);
  if (!in.failure.empty()) return "the first import stopped: " + in.failure;
  const ExportResult out = exportAaf(first, std::nullopt, Encoding::Utf8);
  if (out.persons != static_cast<int>(in.created.size()))
    return std::to_string(in.created.size()) + " imported, " + std::to_string(out.persons) +
           " exported";
  const ImportReport back = importAaf(second, out.bytes, Encoding::Utf8);
  // The second import reads the program's own export, so here even one refused person is a fault.
  if (back.created.size() != in.created.size() || back.bad != 0)
    return std::to_string(in.created.size()) + " persons went out, " +
           std::to_string(back.created.size()) + " came back and " + std::to_string(back.bad) +
           " were refused";
  // Records are paired by their place in the created lists, not by file name, so export and import
  // must keep the order. The sizes were found equal above, which keeps b[k] in range.
  const std::vector<std::string> a = importedRecords(first, in), b = importedRecords(second, back);
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k]) return "person " + in.created[k] + " came back with another record";
  return {};
}

}  // namespace

// The work is in a separate function so that its several early returns all pass through the
// clean-up here.
std::string exchangeRoundTripInput(const uint8_t* data, size_t size) {
  std::string fault = roundTrip(data, size);
  std::error_code ec;
  std::filesystem::remove_all(fuzzFolder(), ec);  // nothing left in the temporary folder
  return fault;
}

}  // namespace zodrin::fuzz
