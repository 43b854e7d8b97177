/*
 * Turns the bytes of two text files, the exchange file and the person record, into values and
 * back, and moves them to and from disk. Reading goes from readBytes through splitLines into a
 * parse function, which fills gaps with defaults instead of failing; writing builds the whole text
 * in memory before it goes to replaceFile or files::createFile. Names given by a caller pass
 * isSafePersonFileName before recordPath makes a host path of them. No state is kept between
 * calls.
 */
#include "store/records/records.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace zodrin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kNameLength = 16;
constexpr size_t kExtraTextLength = 15;
constexpr size_t kPersonFileNameLength = 4;

// The lines of a DOS text file: CR LF ends a line (a lone CR or LF is taken as one too);
// Ctrl-Z ends the file. A last line without a line end still counts.
std::vector<std::string_view> splitLines(std::string_view bytes) {
  // The views returned point into the caller's bytes, which must outlive them.
  if (const size_t eof = bytes.find('\x1A'); eof != std::string_view::npos)
    bytes = bytes.substr(0, eof);
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.push_back(bytes.substr(start, i - start));
    // Step over the LF of a CR LF pair; otherwise it would count as an empty line of its own and
    // push the later fields down by one.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// A decimal integer with optional blanks and one sign before it, read up to the first other
// character; no digit there, or a value outside 16 bits, leaves the value as it was (false).
bool readInteger(std::string_view line, int16_t& value) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  // from_chars accepts a minus but no plus, so the plus is skipped by hand.
  if (line[i] == '+') {
    ++i;
    if (i < line.size() && line[i] == '-') return false;  // one sign only: "+-5" is no number
  }
  int v = 0;
  // A number too big for int fails here through ec; one that fits int but not 16 bits, such as
  // 70000, fails at the range check below. "1e3" stops at the e and gives 1.
  const auto [end, ec] = std::from_chars(line.data() + i, line.data() + line.size(), v);
  if (ec != std::errc() || end == line.data() + i) return false;
  if (v < INT16_MIN || v > INT16_MAX) return false;
  value = static_cast<int16_t>(v);
  return true;
}

// Text: no control characters but CR, LF and tab before a closing Ctrl-Z.
bool isRecordText(std::string_view bytes) {
  if (const auto eof = bytes.find('\x1A'); eof != std::string_view::npos)
    bytes = bytes.substr(0, eof);
  for (const char ch : bytes) {
    // CP866 letters lie at 0x80 and above; as a signed char they would be negative and fall below
    // 0x20.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\r' && c != '\n' && c != '\t') return false;
  }
  return true;
}

DosCode readBytes(const std::filesystem::path& path, std::string& bytes) {
  return files::readFile(path.string(), bytes);
}

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  return true;
}

// The record's host path: the name as given, or an existing file whose name differs only
// in case (DOS names are case-blind).
std::filesystem::path recordPath(const std::filesystem::path& dir, std::string_view name) {
  std::filesystem::path exact = dir / std::string(name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  // A folder that cannot be opened sets ec and gives an empty walk. The exact path then comes
  // back, as it does for a name not there yet, which lets a write create the file as named.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (sameIgnoringCase(entry.path().filename().string(), name)) return entry.path();
  }
  return exact;
}

}  // namespace

std::string parseExchangeFile(std::string_view bytes) {
  const std::vector<std::string_view> lines = splitLines(bytes);
  // Both lines go into the same four-character value: line 2 wins, and a missing line 2
  // reads as empty.
  std::string name;
  for (size_t n = 0; n < 2; ++n) {
    name =
        n < lines.size() ? std::string(lines[n].substr(0, kPersonFileNameLength)) : std::string();
  }
  return name;
}

std::string formatExchangeFile(Status status, std::string_view personFileName, bool withName) {
  std::string out(1, statusLetter(status));
  out += kLineEnd;
  if (withName) {
    out += personFileName;
    out += kLineEnd;
  }
  return out;
}

PersonRecord parsePersonRecord(std::string_view bytes) {
  const std::vector<std::string_view> lines = splitLines(bytes);
  // Counts from 1 like the record's lines and gives an empty view past the end, so a short file
  // needs no checks below.
  auto line = [&](size_t n) { return n <= lines.size() ? lines[n - 1] : std::string_view(); };
  PersonRecord p;
  p.name = std::string(line(1).substr(0, kNameLength));
  if (!line(2).empty()) p.sex = line(2)[0];
  int16_t* numbers[] = {&p.birthDay,     &p.birthMonth,  &p.birthYear,   &p.birthHour,
                        &p.birthMinute,  &p.birthSecond, &p.latitudeDeg, &p.latitudeMin,
                        &p.longitudeDeg, &p.longitudeMin};
  for (size_t i = 0; i < 10; ++i) readInteger(line(3 + i), *numbers[i]);
  p.extraText = std::string(line(13).substr(0, kExtraTextLength));
  // A blank free-text line is shown as a line of spaces.
  if (p.extraText.empty() || p.extraText[0] == ' ')
    p.extraText = std::string(kExtraTextLength, ' ');
  return p;
}

std::string formatGrade(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10E", value);
  std::string s = buf;
  // The blank takes the minus sign's column, so 3.5 and -0.5 both come out 17 characters wide. A
  // three-digit exponent would make it 18.
  if (s[0] != '-') s.insert(s.begin(), ' ');
  return s;
}

std::string formatPersonRecord(const PersonRecord& p, const std::array<double, 13>& grades) {
  std::string out;
  auto line = [&](std::string_view text) {
    out += text;
    out += kLineEnd;
  };
  line(p.name);
  line(p.sex == 0 ? std::string() : std::string(1, p.sex));
  for (int16_t v : {p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute,
                    p.birthSecond, p.latitudeDeg, p.latitudeMin, p.longitudeDeg, p.longitudeMin})
    line(std::to_string(v));
  line(p.extraText);
  for (int b = 1; b <= 12; ++b) line(formatGrade(grades[b]));
  return out;
}

bool isSafePersonFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 4 is given so that the zero byte belongs to the set; without it the view would end
  // before that byte.
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

DosCode readExchangeFile(const std::filesystem::path& bufPath, std::string& personFileName) {
  std::string bytes;
  const DosCode code = readBytes(bufPath, bytes);
  personFileName = parseExchangeFile(bytes);
  return code;
}

DosCode readPersonRecord(const std::filesystem::path& archivesDir, std::string_view personFileName,
                         PersonRecord& person, bool* isRecord) {
  std::string bytes;
  // An unsafe name keeps this code and never reaches the disk, so the caller sees the same result
  // as for a missing record.
  DosCode code = DosCode::FileNotFound;
  if (isSafePersonFileName(personFileName))
    code = readBytes(recordPath(archivesDir, personFileName), bytes);
  // On failure an empty text is parsed, which resets person instead of leaving the caller's
  // earlier values in it.
  person = parsePersonRecord(code == DosCode::Ok ? bytes : std::string());
  if (isRecord) *isRecord = code == DosCode::Ok && hasPersonRecordValues(bytes);
  return code;
}

DosCode replaceFile(const std::filesystem::path& path, std::string_view bytes,
                    std::string* failedPath) {
  return files::replaceFile(path.string(), bytes, failedPath);
}

bool hasPersonRecordValues(std::string_view bytes) {
  if (!isRecordText(bytes)) return false;
  const std::vector<std::string_view> lines = splitLines(bytes);
  if (lines.size() < 12) return false;
  int16_t value = 0;
  for (size_t n = 3; n <= 12; ++n)
    if (!readInteger(lines[n - 1], value)) return false;
  return true;
}

bool looksLikePersonRecord(std::string_view bytes) {
  if (const auto eof = bytes.find('\x1A'); eof != std::string_view::npos)
    bytes = bytes.substr(0, eof);
  int lines = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      ++lines;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c < 0x20 && c != '\t') {
      return false;
    }
  }
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') ++lines;
  return lines == 13 || lines == 25;
}

DosCode createPersonRecord(const std::filesystem::path& archivesDir, std::string_view bytes,
                           std::string& name) {
  char candidate[8];
  for (int n = 1; n <= 9999; ++n) {
    std::snprintf(candidate, sizeof candidate, "%04d", n);
    std::error_code ec;
    // A shortcut past names already in use; two programs may both pass it, and then createFile's
    // taken flag settles who gets the name.
    if (std::filesystem::exists(recordPath(archivesDir, candidate), ec)) continue;
    bool taken = false;
    const DosCode code = files::createFile((archivesDir / candidate).string(), bytes, taken);
    if (taken) continue;  // another program saved under it meanwhile: the next one
    // A failure other than a taken name ends the search with that code and an empty name.
    name = code == DosCode::Ok ? candidate : "";
    return code;
  }
  name.clear();
  return DosCode::AccessDenied;
}

DosCode writeExchangeFile(const std::filesystem::path& bufPath, Status status,
                          std::string_view personFileName, bool withName, std::string* failedPath) {
  return replaceFile(bufPath, formatExchangeFile(status, personFileName, withName), failedPath);
}

DosCode writePersonRecord(const std::filesystem::path& archivesDir, std::string_view personFileName,
                          const PersonRecord& person, const std::array<double, 13>& grades,
                          std::string* failedPath) {
  if (!isSafePersonFileName(personFileName)) return DosCode::AccessDenied;
  return replaceFile(recordPath(archivesDir, personFileName), formatPersonRecord(person, grades),
                     failedPath);
}

}  // namespace zodrin
