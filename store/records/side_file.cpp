/*
 * Turns a PersonSide into JSON text and back, and keeps that text in a file. Reading scans the
 * nesting depth, parses, then lets a Fields object take the known keys out of each JSON object, so
 * that the remainder becomes `extra`. The nested readers share one `problem` string, and a fault
 * put there refuses the whole file. Writing sets the known keys in a fixed order and adds `extra`
 * after them. The path functions answer an unsafe name with an empty path, which readSideFile
 * reports as Missing and writeSideFile refuses. Moments are compared as plain text, so both sides
 * need the same format.
 */
#include "store/records/side_file.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "store/records/records.h"

namespace zodrin {
namespace {

// Reads the known keys of one JSON object and keeps the rest: each `take` removes its key
// from `rest`, so what is left at the end is what another program wrote.
class Fields {
 public:
  // The object is copied, so taking keys leaves the caller's JSON whole. `problem` is held by
  // reference and must outlive the reader.
  Fields(const SideJson& object, std::string where, std::string& problem)
      : rest_(object), where_(std::move(where)), problem_(problem) {}

  bool ok() const { return problem_.empty(); }
  SideJson rest() const { return rest_; }

  // An absent key, a null and a wrong type each leave `out` as it was, but only the wrong type is
  // a fault. A caller that needs the key must check for it afterwards.
  void take(const char* key, std::string& out) {
    if (auto v = get(key, "a text", &SideJson::is_string)) out = v->get<std::string>();
  }
  void take(const char* key, std::optional<double>& out) {
    if (auto v = get(key, "a number", &SideJson::is_number)) out = v->get<double>();
  }
  // The library stores 3.0 as a float, so it is refused as not whole. A non-negative number is
  // parsed as unsigned and compared as such: 18446744073709551615 read as long long would become
  // -1 and pass the range test.
  void take(const char* key, std::optional<int>& out) {
    if (auto v = get(key, "a whole number", &SideJson::is_number_integer)) {
      // Compared as the widest type first: 2^32 + 10800 must not be read as 10800.
      const bool fits = v->is_number_unsigned()
                            ? v->get<unsigned long long>() <= INT_MAX
                            : v->get<long long>() >= INT_MIN && v->get<long long>() <= INT_MAX;
      if (fits)
        out = v->get<int>();
      else
        fail("\"" + where(key) + "\" is out of range");
    }
  }
  void take(const char* key, std::optional<bool>& out) {
    if (auto v = get(key, "true or false", &SideJson::is_boolean)) out = v->get<bool>();
  }
  std::optional<SideJson> object(const char* key) {
    return get(key, "an object", &SideJson::is_object);
  }
  std::optional<SideJson> array(const char* key) { return get(key, "a list", &SideJson::is_array); }
  // Only the first fault is kept, since the checks after it go on running and could otherwise
  // replace the cause with a later message.
  void fail(const std::string& message) {
    if (problem_.empty()) problem_ = message;
  }
  // Gives the path of a key for messages: "latitude" inside `place` becomes place.latitude, while
  // at the top level, where where_ is empty, the key stands alone.
  std::string where(const char* key) const { return where_.empty() ? key : where_ + "." + key; }

 private:
  std::optional<SideJson> get(const char* key, const char* what, bool (SideJson::*is)() const) {
    auto it = rest_.find(key);
    if (it == rest_.end()) return std::nullopt;
    // Copied before the erase, which ends the iterator. The erase comes before the null and type
    // checks, so a known key holding null does not land in `extra` and is not written back.
    SideJson v = *it;
    rest_.erase(it);
    if (v.is_null()) return std::nullopt;
    if (!(v.*is)()) {
      fail("\"" + where(key) + "\" is not " + what);
      return std::nullopt;
    }
    return v;
  }

  SideJson rest_;
  std::string where_;
  std::string& problem_;
};

// `key` serves only the fault messages, so that `place` and `residence` can share this reader and
// still be told apart.
SidePlace parsePlace(const SideJson& j, std::string& problem, const char* key = "place") {
  SidePlace p;
  Fields f(j, key, problem);
  f.take("name", p.name);
  f.take("region", p.region);
  f.take("country", p.country);
  f.take("latitude", p.latitude);
  f.take("longitude", p.longitude);
  f.take("zone", p.zone);
  f.take("source", p.source);
  p.extra = f.rest();
  return p;
}

SideLocal parseLocal(const SideJson& j, std::string& problem) {
  SideLocal l;
  Fields f(j, "local", problem);
  f.take("date", l.date);
  f.take("time", l.time);
  f.take("calendar", l.calendar);
  l.extra = f.rest();
  return l;
}

// The entries of a list, each an object read by `one`.
template <typename T, typename Read>
std::vector<T> parseList(const SideJson& list, const std::string& where, std::string& problem,
                         Read one) {
  std::vector<T> out;
  // Stops at the first fault, and reads nothing when an earlier field has already failed.
  // parseSideFile then drops the whole result, so a partial list does not reach its caller.
  for (std::size_t i = 0; i < list.size() && problem.empty(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!list[i].is_object()) {
      problem = "\"" + at + "\" is not an object";
      break;
    }
    Fields f(list[i], at, problem);
    // `one` has to take its keys before rest() is called, or they would be stored a second time in
    // `extra`.
    T entry = one(f);
    entry.extra = f.rest();
    out.push_back(std::move(entry));
  }
  return out;
}

// Writes a text only when there is one: an absent key and an empty text mean the same.
void put(SideJson& j, const char* key, const std::string& value) {
  if (!value.empty()) j[key] = value;
}
// Presence decides here, not the value: an offset of 0 or a `false` is written, and only an empty
// optional leaves its key out.
template <typename T>
void put(SideJson& j, const char* key, const std::optional<T>& value) {
  if (value) j[key] = *value;
}
// Runs after the known fields are set. A key already present keeps its value, so `extra` cannot
// overwrite a field.
void putExtra(SideJson& j, const SideJson& extra) {
  for (auto it = extra.begin(); it != extra.end(); ++it)
    if (!j.contains(it.key())) j[it.key()] = it.value();
}

}  // namespace

// The ordered JSON type keeps keys in the order they are first set, so the order of these
// statements is the order in the text.
std::string formatSideFile(const PersonSide& s) {
  SideJson j = SideJson::object();
  j["version"] = s.version;
  j["file"] = s.file;
  put(j, "fullName", s.fullName);
  put(j, "sex", s.sex);
  put(j, "comment", s.comment);
  auto place = [&](const char* key, const std::optional<SidePlace>& from) {
    if (!from) return;
    SideJson p = SideJson::object();
    put(p, "name", from->name);
    put(p, "region", from->region);
    put(p, "country", from->country);
    put(p, "latitude", from->latitude);
    put(p, "longitude", from->longitude);
    put(p, "zone", from->zone);
    put(p, "source", from->source);
    putExtra(p, from->extra);
    j[key] = p;
  };
  place("place", s.place);
  place("residence", s.residence);
  if (s.local) {
    SideJson l = SideJson::object();
    put(l, "date", s.local->date);
    put(l, "time", s.local->time);
    put(l, "calendar", s.local->calendar);
    putExtra(l, s.local->extra);
    j["local"] = l;
  }
  put(j, "offsetSeconds", s.offsetSeconds);
  put(j, "offsetSource", s.offsetSource);
  put(j, "zoneAbbrev", s.zoneAbbrev);
  put(j, "summerTime", s.summerTime);
  put(j, "meanTime", s.meanTime);
  put(j, "zoneOffsetSeconds", s.zoneOffsetSeconds);
  put(j, "tzdata", s.tzdata);
  put(j, "firstUt", s.firstUt);
  put(j, "recordedUt", s.recordedUt);
  // An empty list writes no key, and an absent key reads back as an empty vector.
  auto list = [&](const char* key, const auto& entries, auto fill) {
    if (entries.empty()) return;
    SideJson a = SideJson::array();
    for (const auto& e : entries) {
      SideJson o = SideJson::object();
      fill(o, e);
      putExtra(o, e.extra);
      a.push_back(o);
    }
    j[key] = a;
  };
  list("rectified", s.rectified, [](SideJson& o, const SideRectified& r) {
    o["ut"] = r.ut;
    o["saved"] = r.saved;
  });
  // Entry fields are set directly, not through `put`, so an event without a note still carries an
  // empty "note" key.
  list("events", s.events, [](SideJson& o, const SideEvent& e) {
    o["date"] = e.date;
    o["kind"] = e.kind;
    o["note"] = e.note;
  });
  list("history", s.history, [](SideJson& o, const SideHistory& h) {
    o["saved"] = h.saved;
    o["change"] = h.change;
  });
  putExtra(j, s.extra);
  // Invalid UTF-8 from elsewhere is replaced rather than failing the whole save.
  return j.dump(2, ' ', false, SideJson::error_handler_t::replace) + "\n";
}

// With maxDepth 2, `[[1]]` passes and `[[[` fails at its third bracket, without looking at the
// rest. Whether brackets match is left to the parser.
bool jsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // A backslash takes the next character with it, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::optional<PersonSide> parseSideFile(std::string_view text, std::string& problem) {
  problem.clear();
  if (!jsonDepthWithin(text)) {
    problem = "lists or objects nested more than " + std::to_string(kJsonDepthLimit) + " deep";
    return std::nullopt;
  }
  SideJson j;
  try {
    j = SideJson::parse(text.begin(), text.end());
  } catch (const SideJson::exception& e) {  // a syntax fault, a number beyond range (1e999)
    problem = std::string("not JSON: ") + e.what();
    return std::nullopt;
  }
  if (!j.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  PersonSide s;
  Fields f(j, "", problem);
  std::optional<int> version;
  f.take("version", version);
  f.take("file", s.file);
  // Checked straight after the two takes, so that a missing required key is reported ahead of
  // faults in the optional fields.
  if (f.ok() && !version) f.fail("no \"version\"");
  if (f.ok() && s.file.empty()) f.fail("no \"file\"");
  if (version) s.version = *version;
  f.take("fullName", s.fullName);
  f.take("sex", s.sex);
  f.take("comment", s.comment);
  if (auto p = f.object("place")) s.place = parsePlace(*p, problem);
  if (auto p = f.object("residence")) s.residence = parsePlace(*p, problem, "residence");
  if (auto l = f.object("local")) s.local = parseLocal(*l, problem);
  f.take("offsetSeconds", s.offsetSeconds);
  // The limits themselves are allowed: 64800 and -64800 pass, 64801 does not. If the take failed,
  // the optional is empty and this test is skipped.
  if (s.offsetSeconds &&
      (*s.offsetSeconds < -kMaxOffsetSeconds || *s.offsetSeconds > kMaxOffsetSeconds))
    f.fail("\"offsetSeconds\" is not within 18 hours (" + std::to_string(kMaxOffsetSeconds) +
           " seconds) of Universal time");
  f.take("offsetSource", s.offsetSource);
  f.take("zoneAbbrev", s.zoneAbbrev);
  f.take("summerTime", s.summerTime);
  f.take("meanTime", s.meanTime);
  f.take("zoneOffsetSeconds", s.zoneOffsetSeconds);
  f.take("tzdata", s.tzdata);
  f.take("firstUt", s.firstUt);
  f.take("recordedUt", s.recordedUt);
  if (auto a = f.array("rectified"))
    s.rectified = parseList<SideRectified>(*a, "rectified", problem, [](Fields& e) {
      SideRectified r;
      e.take("ut", r.ut);
      e.take("saved", r.saved);
      return r;
    });
  if (auto a = f.array("events"))
    s.events = parseList<SideEvent>(*a, "events", problem, [](Fields& e) {
      SideEvent ev;
      e.take("date", ev.date);
      e.take("kind", ev.kind);
      e.take("note", ev.note);
      return ev;
    });
  if (auto a = f.array("history"))
    s.history = parseList<SideHistory>(*a, "history", problem, [](Fields& e) {
      SideHistory h;
      e.take("saved", h.saved);
      e.take("change", h.change);
      return h;
    });
  // Must follow the last take, because whatever is still in `f` now counts as another program's
  // key.
  s.extra = f.rest();
  if (!problem.empty()) return std::nullopt;
  return s;
}

// The zero padding matters: sideFileOutOfDate compares texts, and "1978-5-1" would differ from
// "1978-05-01" for the same day.
std::string recordMoment(const BirthData& p) {
  char s[64];
  std::snprintf(s, sizeof s, "%04d-%02d-%02dT%02d:%02d:%02d", p.birthYear, p.birthMonth, p.birthDay,
                p.birthHour, p.birthMinute, p.birthSecond);
  return s;
}

// A side file without a recordedUt gives nothing to compare and counts as up to date.
bool sideFileOutOfDate(const PersonSide& side, const BirthData& person) {
  return !side.recordedUt.empty() && side.recordedUt != recordMoment(person);
}

// The record has to receive the same `ut`; otherwise sideFileOutOfDate will find the two apart.
void addRectified(PersonSide& side, std::string_view previousUt, std::string_view ut,
                  std::string_view saved) {
  if (side.firstUt.empty()) side.firstUt = std::string(previousUt);
  side.rectified.push_back({std::string(ut), std::string(saved)});
  side.recordedUt = std::string(ut);
}

std::string savedNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char s[32];
  std::strftime(s, sizeof s, "%Y-%m-%dT%H:%M:%S", &local);
  return s;
}

// The folder constant already ends in a backslash, so the name follows directly. sideFileIn builds
// the same file name with the host's own separator.
std::string sideFilePath(std::string_view personFileName) {
  if (!isSafePersonFileName(personFileName)) return {};
  return std::string(kPersonsFolder) + std::string(personFileName) + ".json";
}

std::filesystem::path sideFileIn(const std::filesystem::path& personsDir,
                                 std::string_view personFileName) {
  if (!isSafePersonFileName(personFileName)) return {};
  return personsDir / (std::string(personFileName) + ".json");
}

SideRead readSideFile(const std::filesystem::path& path, std::string_view personFileName) {
  SideRead r;
  if (path.empty()) return r;
  std::string bytes;
  const DosCode code = files::readFile(path.string(), bytes, kSideFileLimit);
  if (code == DosCode::FileNotFound || code == DosCode::PathNotFound) return r;
  // Set ahead of the checks so that each early return below reports Unreadable; only the end of
  // the function changes it to Read.
  r.status = SideStatus::Unreadable;
  if (code != DosCode::Ok) {
    r.problem =
        path.string() + ": cannot be read (DOS error " + std::to_string(codeNumber(code)) + ")";
    return r;
  }
  std::string problem;
  auto side = parseSideFile(bytes, problem);
  if (!side) {
    r.problem = path.string() + ": " + problem;
    return r;
  }
  // An empty personFileName skips this check; otherwise the names must match exactly, letter case
  // included.
  if (!personFileName.empty() && side->file != personFileName) {
    r.problem = path.string() + ": belongs to \"" + side->file + "\"";
    return r;
  }
  r.status = SideStatus::Read;
  r.side = std::move(*side);
  return r;
}

DosCode writeSideFile(const std::filesystem::path& path, const PersonSide& side) {
  if (path.empty()) return DosCode::AccessDenied;
  std::error_code ec;
  const auto dir = path.parent_path();
  // Makes only the last folder of the path, so the folder above it has to exist.
  if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
    std::filesystem::create_directory(dir, ec);
  const std::string bytes = formatSideFile(side);
  // Measured before the replacement, so a refused save leaves the old file untouched. Exactly
  // 1048576 bytes still pass.
  if (bytes.size() > kSideFileLimit) return DosCode::DiskWrite;
  return files::replaceFile(path.string(), bytes);
}

}  // namespace zodrin
