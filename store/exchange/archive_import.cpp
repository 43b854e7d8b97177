// Exchange files into the archive: each AAF record checked and turned into a person record
// and its side file, stored under a newly claimed name.
#include <cmath>
#include <cstdio>
#include <functional>
#include <system_error>

#include "platform/files/files.h"
#include "platform/text/utf8.h"
#include "engine/civil/atlas.h"
#include "engine/civil/civil_time.h"
#include "store/exchange/archive_common.h"
#include "store/exchange/archive_exchange.h"
#include "store/exchange/formats/detail.h"
#include "store/exchange/formats/formats.h"
#include "store/records/records.h"
#include "store/records/side_file.h"

namespace zodrin::exchange {
namespace {

using Kind = ReportLine::Kind;
using detail::RectifiedMoments;

// The country marks of exchange files (the international vehicle codes) as the ISO codes
// the atlas narrows by; two-letter ISO codes pass as they are.
constexpr std::pair<std::string_view, std::string_view> kCountryCodes[] = {
    {"A", "AT"},  {"AUS", "AU"}, {"B", "BE"},   {"BG", "BG"},  {"BY", "BY"},  {"CDN", "CA"},
    {"CH", "CH"}, {"CZ", "CZ"},  {"D", "DE"},   {"DK", "DK"},  {"E", "ES"},   {"EST", "EE"},
    {"F", "FR"},  {"FIN", "FI"}, {"GB", "GB"},  {"GR", "GR"},  {"H", "HU"},   {"HR", "HR"},
    {"I", "IT"},  {"IL", "IL"},  {"IND", "IN"}, {"IRL", "IE"}, {"IS", "IS"},  {"J", "JP"},
    {"KZ", "KZ"}, {"L", "LU"},   {"LT", "LT"},  {"LV", "LV"},  {"MEX", "MX"}, {"N", "NO"},
    {"NL", "NL"}, {"NZ", "NZ"},  {"P", "PT"},   {"PL", "PL"},  {"RA", "AR"},  {"RC", "CN"},
    {"RO", "RO"}, {"RUS", "RU"}, {"S", "SE"},   {"SK", "SK"},  {"SLO", "SI"}, {"SRB", "RS"},
    {"SU", "RU"}, {"TR", "TR"},  {"UA", "UA"},  {"USA", "US"}, {"ZA", "ZA"},  {"BR", "BR"},
};

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string isoCountry(std::string_view country) {
  const std::string code = upper(country);
  for (const auto& [mark, iso] : kCountryCodes)
    if (mark == code) return std::string(iso);
  return code;
}

// The largest distance in degrees between a file's coordinates and the atlas's town of the
// same name for the town to stand for the place (its zone then holds there too).
constexpr double kNearDegrees = 1.5;

std::string twoDigits(int v) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d", v);
  return s;
}

std::string localText(const Date& d, const DateTime& t) {
  return twoDigits(d.day) + "." + twoDigits(d.month) + "." + std::to_string(d.year) + " " +
         twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

std::string utText(int64_t moment) {
  const DateTime t = dateTimeOf(moment, Calendar::Gregorian);
  return localText(t.date, t) + " UT";
}

std::string offsetText(int seconds) { return civil::formatOffset(seconds); }

std::string spanText(int64_t seconds) {
  seconds = std::llabs(seconds);
  if (seconds < 3600)
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
  return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
}

// The clock time of a local entry more than this away from the Julian day is reported.
constexpr int64_t kLocalEntryTolerance = 60;

// What one AAF record becomes.
struct Outcome {
  enum class What { Person, Event, Country, OtherKind, Bad } what = What::Bad;
  PersonRecord person;
  PersonSide side;
  std::string summary;
  std::vector<ReportLine> notes;
};

class RecordImport {
 public:
  explicit RecordImport(const AafRecord& r) : r_(r) {}

  Outcome run() {
    capFields();
    if (!kind()) return std::move(out_);
    if (!r_.problems.empty()) {
      for (const Problem& p : r_.problems) bad(p.line, p.text);
      return std::move(out_);
    }
    if (!moment() || !coordinates()) return std::move(out_);
    fillRecord();
    fillSide();
    out_.what = Outcome::What::Person;
    return std::move(out_);
  }

 private:
  int b93Line() const { return r_.b93Line ? r_.b93Line : r_.line; }
  void note(int line, std::string text) {
    out_.notes.push_back({Kind::Note, line, std::move(text)});
  }
  bool bad(int line, std::string text) {
    out_.what = Outcome::What::Bad;
    out_.notes.push_back({Kind::Bad, line, std::move(text)});
    return false;
  }

  // Texts within what a side file holds: each cut at its limit, and said so.
  void capFields() {
    const auto cap = [&](std::string& text, size_t limit, const char* what) {
      const size_t had = text.size();
      if (cutUtf8(text, limit))
        note(r_.line, std::string(what) + " cut to " + std::to_string(text.size()) + " of its " +
                          std::to_string(had) + " bytes");
    };
    cap(r_.name, kNameLimit, "the name");
    cap(r_.firstName, kNameLimit, "the first name");
    cap(r_.place, kNameLimit, "the place");
    cap(r_.country, kNameLimit, "the country");
    cap(r_.zoneName, kNameLimit, "the zone name");
    cap(r_.comment, kCommentLimit, "the comment");
    cap(r_.source, kCommentLimit, "the source");
    if (r_.other.size() > kKeptChunks) {
      note(r_.line, std::to_string(r_.other.size() - kKeptChunks) + " of its " +
                        std::to_string(r_.other.size()) + " other chunks left out (" +
                        std::to_string(kKeptChunks) + " are kept)");
      r_.other.resize(kKeptChunks);
    }
    for (Chunk& c : r_.other) cap(c.text, kChunkLimit, ("#" + c.tag + " chunk").c_str());
  }

  std::string displayName() const {
    if (!r_.firstName.empty() && !r_.name.empty()) return r_.firstName + " " + r_.name;
    return r_.name.empty() ? r_.firstName : r_.name;
  }

  // Persons only: events, countries and the other kinds of chart are counted and passed over.
  bool kind() {
    const std::string& t = r_.type;
    if (t == "m" || t == "f") return true;
    const std::string what = "'" + displayName() + "'";
    if (t == "e") {
      out_.what = Outcome::What::Event;
      out_.notes.push_back({Kind::Skipped, r_.line, "skipped: an event, " + what});
    } else if (t == "l") {
      out_.what = Outcome::What::Country;
      out_.notes.push_back({Kind::Skipped, r_.line, "skipped: a country, " + what});
    } else if (!t.empty()) {
      out_.what = Outcome::What::OtherKind;
      out_.notes.push_back(
          {Kind::Skipped, r_.line, "skipped: a chart of kind '" + t + "' (not a person), " + what});
    } else if (r_.problems.empty()) {
      // Other programs write '*' for a sex their source does not give: the person is kept.
      note(r_.line,
           "sex unknown ('*'): stored as '*' until it is set (the analysis reads it "
           "as male)");
      return true;
    } else {
      return true;  // the #A93 itself is faulty: its problems say so
    }
    return false;
  }

  // The atlas's town for the record's place: narrowed by its country, the one nearest the
  // file's coordinates when it has them. Nothing, with the reason in `why`, when there is
  // none that fits.
  std::optional<civil::Town> atlasPlace(std::string& why) {
    if (atlasTried_) {
      why = atlasWhy_;
      return atlas_;
    }
    atlasTried_ = true;
    std::vector<civil::Town> found;
    bool narrowed = false;
    if (!r_.place.empty()) {
      if (!r_.country.empty()) {
        found = civil::findTowns(r_.place + ", " + isoCountry(r_.country), 20);
        if (found.empty()) found = civil::findTowns(r_.place + ", " + r_.country, 20);
        narrowed = !found.empty();
      }
      if (found.empty()) found = civil::findTowns(r_.place, 20);
    }
    if (found.empty()) {
      atlasWhy_ =
          r_.place.empty() ? "the record names no place" : "'" + r_.place + "' is not in the atlas";
      why = atlasWhy_;
      return std::nullopt;
    }
    const civil::Town* best = &found.front();
    if (r_.latitude && r_.longitude) {
      auto distance = [&](const civil::Town& p) {
        return std::max(std::fabs(p.latitude - *r_.latitude / 3600.0),
                        std::fabs(p.longitude - *r_.longitude / 3600.0));
      };
      for (const civil::Town& p : found)
        if (distance(p) < distance(*best)) best = &p;
      if (distance(*best) > kNearDegrees) {
        char where[64];
        std::snprintf(where, sizeof where, "%.2f, %.2f", best->latitude, best->longitude);
        atlasWhy_ = "the atlas's '" + best->nameLatin + "' (" + where +
                    ") is far from the record's coordinates";
        why = atlasWhy_;
        return std::nullopt;
      }
    }
    if (!narrowed && !r_.country.empty())
      note(r_.line,
           "'" + r_.place + "' found in the atlas without the country '" + r_.country + "'");
    atlas_ = *best;
    return atlas_;
  }

  std::optional<double> longitudeDegrees() {
    if (r_.longitude) return *r_.longitude / 3600.0;
    std::string why;
    if (auto place = atlasPlace(why)) return place->longitude;
    return std::nullopt;
  }

  // The local entry read through the atlas's zone: its UT, or nothing with a note why.
  std::optional<int64_t> localThroughAtlas(int64_t local, std::string& why) {
    const std::optional<civil::Town> place = atlasPlace(why);
    if (!place) return std::nullopt;
    civil::LocalEntry entry;
    const DateTime t = dateTimeOf(local, recordCalendar(r_));
    entry.local = {t.date.year, t.date.month, t.date.day, t.hour, t.minute, t.second};
    entry.calendar = recordCalendar(r_) == Calendar::Julian ? civil::Calendar::Julian
                                                            : civil::Calendar::Gregorian;
    entry.zone = place->zone;
    entry.longitude = longitudeDegrees();
    const civil::Conversion c = civil::toUniversal(entry);
    if (!c) {
      why = "the zone " + place->zone + " cannot read the date (years 1 to 9999)";
      return std::nullopt;
    }
    const civil::Reading& reading = c.readings.front();
    offset_ = reading.offsetSeconds;
    offsetSource_ = "atlas";
    zone_ = place->zone;
    abbrev_ = reading.abbrev;
    summer_ = reading.summerTime;
    mean_ = reading.meanTime;
    if (reading.meanTime) zoneOffset_ = reading.zoneOffsetSeconds;
    tzdata_ = c.tzdata;
    std::string text = "zone from the atlas: " + place->nameLatin + ", " + place->countryLatin +
                       " (" + place->zone + ", " + reading.abbrev + " " +
                       offsetText(reading.offsetSeconds) + ")";
    if (c.kind == civil::LocalKind::Missing)
      text += "; the clocks skipped this local time: read with the offset before the change";
    if (c.kind == civil::LocalKind::Doubled)
      text += "; the clocks showed this local time twice: the earlier moment taken";
    note(b93Line(), text);
    return civil::secondsOf(reading.ut) + momentOf({{1970, 1, 1}, 0, 0, 0}, Calendar::Gregorian);
  }

  bool moment() {
    std::optional<RectifiedMoments> rectified;
    comment_ = detail::withoutZodrinLines(r_.comment, zodrin_, rectified);
    const std::optional<int64_t> fromJd = utFromJulianDay(r_);
    const std::optional<int64_t> local = localMoment(r_);
    if (r_.date && !r_.time && !fromJd)
      return bad(r_.line, "birth time unknown ('*') and no Julian day in #B93");
    if (!r_.date && !fromJd)
      return bad(r_.line, "birth date unknown ('*') and no Julian day in #B93");
    if (!local) note(r_.line, "local date or time unknown: the moment is the Julian day's");
    // The moment as entered: from the file's zone and summer time, else through the atlas.
    std::optional<int64_t> fromLocal;
    std::string why;
    if (local) {
      if (const std::optional<int> offset = offsetSeconds(r_)) {
        offset_ = *offset;
        offsetSource_ = "manual";
        summer_ = r_.summer.kind == SummerTime::Kind::Hours && r_.summer.hours > 0;
        mean_ = r_.summer.kind == SummerTime::Kind::MeanTime;
        fromLocal = *local - *offset;
        if (r_.summer.kind == SummerTime::Kind::Unknown)
          note(b93Line(), "summer time unknown ('*'): the file's own offset " +
                              offsetText(*offset) + " is the clock's; the atlas is not asked");
      } else {
        fromLocal = localThroughAtlas(*local, why);
      }
    }
    if (!fromJd && !fromLocal) return bad(b93Line(), "zone unknown and " + why);
    ut_ = fromJd ? *fromJd : *fromLocal;
    if (fromJd && local && !fromLocal)
      note(b93Line(), "zone unknown and " + why + ": the local entry is not checked");
    if (rectified && fromJd && rectified->rectified == *fromJd) {
      rectified_ = rectified;
      note(r_.line, "rectified: recorded " + utText(rectified->recorded) + ", rectified " +
                        utText(rectified->rectified) + " (the Julian day's)");
    }
    // The local entry stands for the moment as first recorded, unless the file says that its
    // chart lines hold the rectified one (the client's own entry is then on a line of its own).
    const int64_t entered = rectified_ && !zodrin_.clientEntry ? rectified_->recorded : ut_;
    if (fromJd && fromLocal && std::llabs(*fromLocal - entered) > kLocalEntryTolerance)
      note(b93Line(),
           "the local entry " + localText(*r_.date, *r_.time) + " at " + offsetText(*offset_) +
               " gives " + utText(*fromLocal) + ", the Julian day " + utText(entered) + ": " +
               spanText(*fromLocal - entered) + " apart; the Julian day's moment is stored");
    if (!offset_ && local) {
      // The offset the file implies: its local entry against the stored moment, when it is
      // one a clock can have (a Julian day far from the entry gives none).
      const int64_t implied = *local - entered;
      if (std::llabs(implied) <= kMaxOffsetSeconds) {
        offset_ = static_cast<int>(implied);
        offsetSource_ = "manual";
      } else {
        note(b93Line(), "the local entry is " + spanText(implied) +
                            " from the Julian day, more than a clock's 18 hours: no offset is "
                            "stored");
      }
    }
    const DateTime t = dateTimeOf(ut_, Calendar::Gregorian);
    if (t.date.year < INT16_MIN || t.date.year > INT16_MAX)
      return bad(r_.line, "year " + std::to_string(t.date.year) + " beyond what a record holds");
    return true;
  }

  bool coordinates() {
    if (r_.latitude && r_.longitude) {
      latitude_ = *r_.latitude / 3600.0;
      longitude_ = *r_.longitude / 3600.0;
      coordinateSource_ = "manual";
      return true;
    }
    std::string why;
    const std::optional<civil::Town> place = atlasPlace(why);
    if (!place) return bad(b93Line(), "no coordinates in #B93 and " + why);
    latitude_ = place->latitude;
    longitude_ = place->longitude;
    coordinateSource_ = "atlas";
    note(b93Line(), "coordinates from the atlas: " + place->nameLatin);
    return true;
  }

  static void splitMinutes(double degrees, int16_t& deg, int16_t& min) {
    // Whole arc minutes, both parts carrying the sign, as the record stores them.
    const long minutes = std::lround(degrees * 60.0);
    deg = static_cast<int16_t>(minutes / 60);
    min = static_cast<int16_t>(minutes % 60);
  }

  void fillRecord() {
    PersonRecord& p = out_.person;
    p.name = recordText(displayName()).substr(0, 16);
    p.sex = sexLetter();
    const DateTime t = dateTimeOf(ut_, Calendar::Gregorian);
    p.birthDay = static_cast<int16_t>(t.date.day);
    p.birthMonth = static_cast<int16_t>(t.date.month);
    p.birthYear = static_cast<int16_t>(t.date.year);
    p.birthHour = static_cast<int16_t>(t.hour);
    p.birthMinute = static_cast<int16_t>(t.minute);
    p.birthSecond = static_cast<int16_t>(t.second);
    splitMinutes(latitude_, p.latitudeDeg, p.latitudeMin);
    splitMinutes(longitude_, p.longitudeDeg, p.longitudeMin);
    p.extraText = detail::freeTextOf(comment_);
  }

  char sexLetter() const {  // М, Ж, or '*' when unknown
    if (r_.type.empty()) return '*';
    return static_cast<char>(r_.type == "m" ? 0x8C : 0x86);
  }

  void fillSide() {
    PersonSide& s = out_.side;
    s.fullName = displayName();
    s.sex = r_.type;
    s.comment = comment_;
    SidePlace place;
    place.name = r_.place;
    place.country = r_.country;
    place.latitude = latitude_;
    place.longitude = longitude_;
    place.source = coordinateSource_;
    if (atlas_) {
      place.region = atlas_->region;
      place.country = atlas_->country;
      place.zone = atlas_->zone;
    }
    if (!zone_.empty()) place.zone = zone_;
    s.place = place;
    if (const std::optional<int64_t> local = localMoment(r_)) {
      const Calendar calendar = recordCalendar(r_);
      const DateTime t = dateTimeOf(*local, calendar);
      char date[32], time[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", t.date.year, t.date.month, t.date.day);
      std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
      s.local = SideLocal{date, time, calendar == Calendar::Julian ? "julian" : "gregorian", {}};
    }
    s.offsetSeconds = offset_;
    if (offset_) s.offsetSource = offsetSource_;
    s.zoneAbbrev = !r_.zoneName.empty() ? r_.zoneName : abbrev_;
    if (offset_) {
      s.summerTime = summer_;
      s.meanTime = mean_;
      s.zoneOffsetSeconds = zoneOffset_;
    }
    s.tzdata = tzdata_;
    const std::string recorded = zodrin::recordMoment(out_.person);
    s.firstUt = rectified_ ? detail::isoMoment(rectified_->recorded) : recorded;
    s.recordedUt = recorded;
    if (!zodrin_.rectified.empty())
      s.rectified = zodrin_.rectified;
    else if (rectified_)
      s.rectified.push_back({recorded, savedNow(), SideJson::object()});
    s.events = zodrin_.events;
    s.history = zodrin_.history;
    if (zodrin_.clientEntry) s.local = zodrin_.clientEntry;
    // What the exchange file had that only it holds, for a faithful export.
    SideJson aaf = SideJson::object();
    if (!r_.name.empty()) aaf["name"] = r_.name;
    if (!r_.firstName.empty()) aaf["firstName"] = r_.firstName;
    if (!r_.country.empty()) aaf["country"] = r_.country;
    if (!r_.source.empty()) aaf["source"] = r_.source;
    if (r_.julianDay) aaf["julianDay"] = *r_.julianDay;
    for (const Chunk& c : r_.other) {
      aaf["chunks"].push_back({{"tag", c.tag}, {"text", c.text}});
      // Other programs give the source's rating on a #CWORD line.
      if (c.tag == "CWORD") aaf["rating"] = std::string(formats::trim(c.text));
    }
    s.extra["aaf"] = aaf;
    const DateTime t = dateTimeOf(ut_, Calendar::Gregorian);
    out_.summary = "imported as %s: " + displayName() + ", " + localOrUt() + " -> " +
                   localText(t.date, t) + " UT";
  }

  std::string localOrUt() const {
    if (!r_.date || !r_.time) return "no local entry";
    return localText(*r_.date, *r_.time) + (offset_ ? " " + offsetText(*offset_) : "");
  }

  // What a person's side file keeps of an exchange record, in bytes: far more than any real
  // entry, and all of them together well within the side file's limit.
  static constexpr size_t kNameLimit = 1000, kCommentLimit = 16 * 1024, kChunkLimit = 4096,
                          kKeptChunks = 64;

  AafRecord r_;  // a copy: its texts are cut to the limits
  Outcome out_;
  std::string comment_;
  int64_t ut_ = 0;
  std::optional<RectifiedMoments> rectified_;
  detail::ZodrinLines zodrin_;
  std::optional<int> offset_;
  std::string offsetSource_, zone_, abbrev_, tzdata_, coordinateSource_;
  bool summer_ = false, mean_ = false;
  std::optional<int> zoneOffset_;  // the zone city's mean time the birthplace's replaced
  double latitude_ = 0, longitude_ = 0;
  bool atlasTried_ = false;
  std::optional<civil::Town> atlas_;
  std::string atlasWhy_;
};

std::string failureText(DosCode code, const std::string& path) {
  std::string what(files::codeWords(code));
  if (code == DosCode::AccessDenied) what += " (or no free name left)";
  if (code == DosCode::FileNotFound || what.empty()) what = "cannot be written";
  return path + ": " + what + " (code " + std::to_string(codeNumber(code)) + ")";
}

// The archive folder must be there: an import never makes an installation.
bool archiveReady(const Installation& inst, ImportReport& report) {
  std::error_code ec;
  if (std::filesystem::is_directory(inst.archives(), ec)) return true;
  report.failure =
      inst.archives().string() + ": no archive folder (is the installation folder right?)";
  return false;
}

void stored(ImportReport& report, int line, const std::string& summary, const std::string& name) {
  std::string text = summary;
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  report.lines.push_back({Kind::Imported, line, text});
  report.created.push_back(name);
}

}  // namespace

namespace detail {

// Stores a person under the next name that is free in the archive and has no side file
// lying about. The record is claimed first (linked into place, so that a name another
// program took meanwhile is passed over); the side file is then created beside it the same
// way, and when that fails the record just made is removed again.
DosCode storePerson(const Installation& inst, const std::string& record,
                    std::optional<PersonSide> side, std::string& name, std::string& failedPath) {
  std::error_code ec;
  if (side) std::filesystem::create_directories(inst.persons(), ec);
  char candidate[8];
  for (int n = 1; n <= 9999; ++n) {
    std::snprintf(candidate, sizeof candidate, "%04d", n);
    const std::filesystem::path recordPath = inst.archives() / candidate;
    const std::filesystem::path sidePath = sideFileIn(inst.persons(), candidate);
    if (std::filesystem::exists(recordPath, ec) || std::filesystem::exists(sidePath, ec)) continue;
    bool taken = false;
    DosCode code = files::createFile(recordPath.string(), record, taken);
    if (taken) continue;
    if (code != DosCode::Ok) {
      failedPath = recordPath.string();
      return code;
    }
    if (side) {
      side->file = candidate;
      code = files::createFile(sidePath.string(), formatSideFile(*side), taken);
      if (code != DosCode::Ok) {
        std::filesystem::remove(recordPath, ec);
        if (taken) continue;
        failedPath = sidePath.string();
        return code;
      }
    }
    name = candidate;
    return DosCode::Ok;
  }
  failedPath = inst.archives().string();
  return DosCode::AccessDenied;
}

}  // namespace detail

namespace {

// What a foreign reader adds to a person once its record is read: events, kept fields, the
// Julian entry. Called with the record's index and its outcome.
using Finish = std::function<void(size_t, Outcome&)>;

// The most lines a report keeps (a file of millions of bad records must not take the memory
// of their messages); the rest are counted.
constexpr size_t kReportLines = 10000;

// The persons the archive holds, by name and moment, read once for an import.
struct Held {
  std::vector<std::pair<std::string, PersonRecord>> persons;
  bool read = false;

  const std::string* find(const Installation& inst, const PersonRecord& p) {
    if (!read) {
      read = true;
      std::string problem;
      for (const std::string& file : detail::personFiles(inst.archives(), problem)) {
        std::string bytes;
        if (files::readFile((inst.archives() / file).string(), bytes) == DosCode::Ok)
          persons.emplace_back(file, parsePersonRecord(bytes));
      }
    }
    auto same = [&](const PersonRecord& q) {
      return q.name == p.name && q.birthYear == p.birthYear && q.birthMonth == p.birthMonth &&
             q.birthDay == p.birthDay && q.birthHour == p.birthHour &&
             q.birthMinute == p.birthMinute && q.birthSecond == p.birthSecond;
    };
    for (const auto& [file, q] : persons)
      if (same(q)) return &file;
    return nullptr;
  }
};

// Puts a person in the place of a stored one: the record, then its side file (or none).
DosCode replacePerson(const Installation& inst, const std::string& file, const Outcome& o,
                      std::string& failedPath) {
  const std::string recordPath = (inst.archives() / file).string();
  DosCode code = files::replaceFile(recordPath, detail::recordBytes(o.person), &failedPath);
  if (code != DosCode::Ok) return code;
  PersonSide side = o.side;
  side.file = file;
  const std::filesystem::path sidePath = sideFileIn(inst.persons(), file);
  code = writeSideFile(sidePath, side);
  if (code != DosCode::Ok) failedPath = sidePath.string();
  return code;
}

// The records into the archive, each stored under a newly claimed name or reported.
void importRecords(const Installation& inst, const std::vector<const AafRecord*>& records,
                   const Finish& finish, ImportReport& report, const DuplicateChoice& duplicates) {
  Held held;
  for (size_t index = 0; index < records.size(); ++index) {
    const AafRecord& r = *records[index];
    Outcome o = RecordImport(r).run();
    if (finish) finish(index, o);
    switch (o.what) {
      case Outcome::What::Event:
        ++report.events;
        break;
      case Outcome::What::Country:
        ++report.countries;
        break;
      case Outcome::What::OtherKind:
        ++report.otherKinds;
        break;
      case Outcome::What::Bad:
        ++report.bad;
        break;
      case Outcome::What::Person: {
        std::string name, failedPath;
        const std::string* existing = held.find(inst, o.person);
        const DateTime t = dateTimeOf(detail::chartMoment(o.person), Calendar::Gregorian);
        const Duplicate d{r.line, existing ? *existing : "",
                          o.side.fullName + ", " + localText(t.date, t) + " UT"};
        const OnDuplicate choice = !existing
                                       ? OnDuplicate::ImportAnyway
                                       : (duplicates ? duplicates(d) : OnDuplicate::ImportAnyway);
        if (existing && choice == OnDuplicate::Skip) {
          ++report.duplicatesSkipped;
          report.lines.push_back(
              {Kind::Skipped, r.line,
               "skipped: already in the archive as " + d.existing + ": " + d.who});
          continue;
        }
        if (existing && choice == OnDuplicate::Replace) {
          const DosCode code = replacePerson(inst, d.existing, o, failedPath);
          if (code != DosCode::Ok) {
            report.failure = failureText(code, failedPath);
            return;
          }
          report.replaced.push_back(d.existing);
          std::string text = o.summary;
          if (const size_t at = text.find("imported as %s"); at != std::string::npos)
            text.replace(at, 14, "put in the place of " + d.existing);
          report.lines.push_back({Kind::Imported, r.line, text});
          break;
        }
        const DosCode code =
            detail::storePerson(inst, detail::recordBytes(o.person), o.side, name, failedPath);
        if (code != DosCode::Ok) {
          report.failure = failureText(code, failedPath);
          report.leftOut = static_cast<int>(records.size() - index);
          return;
        }
        stored(report, r.line, o.summary, name);
        if (existing)
          report.lines.push_back(
              {Kind::Note, r.line,
               "already in the archive as " + d.existing + ": imported anyway as " + name});
        held.persons.emplace_back(name, o.person);
        break;
      }
    }
    if (o.what == Outcome::What::Bad && !o.notes.empty() && o.notes.front().kind == Kind::Bad)
      o.notes.front().text = "not imported: " + o.notes.front().text;
    for (ReportLine& n : o.notes) {
      if (report.lines.size() < kReportLines)
        report.lines.push_back(std::move(n));
      else
        ++report.unlisted;
    }
  }
}

}  // namespace

ImportReport importAaf(const Installation& inst, std::string_view bytes,
                       std::optional<Encoding> encoding, const DuplicateChoice& duplicates) {
  ImportReport report;
  const Encoding used = encoding.value_or(detectEncoding(bytes));
  report.encoding = std::string(encodingName(used)) + (encoding ? "" : ", detected");
  if (!archiveReady(inst, report)) return report;
  const AafFile file = parseAaf(toUtf8(bytes, used));
  for (const Problem& p : file.problems) report.lines.push_back({Kind::Note, p.line, p.text});
  if (file.unlistedProblems > 0)
    report.lines.push_back(
        {Kind::Note, 0,
         std::to_string(file.unlistedProblems) + " more line(s) outside any record, not listed"});
  std::vector<const AafRecord*> records;
  for (const AafRecord& r : file.records) records.push_back(&r);
  importRecords(inst, records, {}, report, duplicates);
  return report;
}

namespace {

// A report's text as a terminal may show it: control characters (ESC of an escape sequence,
// a CR that would go back over the line, the C1 controls) from a file's names become '?'.
std::string printable(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c < 0x20 || c == 0x7F) {
      out += '?';
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      out += '?';
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> reportText(const ImportReport& report) {
  std::vector<std::string> out;
  for (const ReportLine& l : report.lines) {
    std::string prefix = l.line > 0 ? "line " + std::to_string(l.line) + ": " : "";
    if (l.kind == Kind::Bad && !l.text.starts_with("not imported")) prefix += "  ";
    if (l.kind == Kind::Note) prefix += "note: ";
    out.push_back(prefix + printable(l.text));
  }
  if (report.unlisted > 0)
    out.push_back(std::to_string(report.unlisted) + " more report line(s) not listed");
  std::string summary = std::to_string(report.created.size()) + " imported";
  if (!report.created.empty())
    summary += " (" + report.created.front() +
               (report.created.size() > 1 ? ".." + report.created.back() : "") + ")";
  summary += "; skipped: " + std::to_string(report.events) + " event(s), " +
             std::to_string(report.countries) + " country record(s)";
  if (report.otherKinds) summary += ", " + std::to_string(report.otherKinds) + " other chart(s)";
  if (report.duplicatesSkipped)
    summary += ", " + std::to_string(report.duplicatesSkipped) + " already in the archive";
  if (!report.replaced.empty())
    summary += "; " + std::to_string(report.replaced.size()) + " replaced";
  summary += "; " + std::to_string(report.bad) + " not imported";
  if (report.lifeEvents)
    summary += "; " + std::to_string(report.lifeEvents) + " life event(s) into the side files";
  out.push_back(summary);
  if (!report.failure.empty())
    out.push_back("import stopped: " + report.failure + "; " + std::to_string(report.leftOut) +
                  " record(s) left out");
  return out;
}

namespace {

// A foreign record's additions to the person stored from it.
void finishForeign(const ForeignRecord& f, Format format, Outcome& o, ImportReport& report) {
  for (const Problem& n : f.notes) o.notes.push_back({Kind::Note, n.line, n.text});
  if (o.what != Outcome::What::Person) return;
  PersonSide& side = o.side;
  for (const ForeignEvent& e : f.events) {
    side.events.push_back({e.date, e.kind, e.text, SideJson::object()});
    ++report.lifeEvents;
    if (e.kind.empty())
      o.notes.push_back(
          {Kind::Note, e.line,
           "событие «" + e.text + "» (" + e.date + ") без вида: укажите вид в списке событий"});
  }
  SideJson kept = SideJson::object();
  kept["format"] = std::string(formatName(format));
  kept["line"] = f.record.line;
  for (const auto& [key, value] : f.kept) kept[key] = value;
  side.extra["import"] = kept;
  if (f.julianEntry && side.local) {
    side.local->date = formats::isoDate(f.enteredDate);
    side.local->calendar = "julian";
  }
}

}  // namespace

ImportReport importFile(const Installation& inst, std::string_view bytes, Format format,
                        std::optional<Encoding> encoding, const DuplicateChoice& duplicates) {
  if (format == Format::Aaf) return importAaf(inst, bytes, encoding, duplicates);
  if (format == Format::Json) return importJson(inst, bytes);
  ImportReport report;
  report.format = std::string(formatName(format));
  ForeignFile file;
  if (format == Format::AstroDatabank) {
    report.encoding = "UTF-8";
    if (!archiveReady(inst, report)) return report;
    file = parseAstroDatabank(bytes);
  } else if (format == Format::SolarFire) {
    const Encoding used = encoding.value_or(Encoding::Windows1252);
    report.encoding = std::string(encodingName(used));
    if (!archiveReady(inst, report)) return report;
    file = parseSolarFire(bytes, used);
  } else {
    // ZET's tables are CP1251 on a Russian Windows unless they are UTF-8; Zeus writes UTF-8.
    Encoding used = encoding.value_or(detectEncoding(bytes));
    if (!encoding && format == Format::Zet && used == Encoding::Windows1252)
      used = Encoding::Cp1251;
    report.encoding = std::string(encodingName(used)) + (encoding ? "" : ", detected");
    if (!archiveReady(inst, report)) return report;
    const std::string text = toUtf8(bytes, used);
    file = format == Format::Zet    ? parseZet(text)
           : format == Format::Zeus ? parseZeus(text)
                                    : parseAstrolog(text);
  }
  for (const Problem& p : file.problems) report.lines.push_back({Kind::Note, p.line, p.text});
  std::vector<const AafRecord*> records;
  for (const ForeignRecord& f : file.records) records.push_back(&f.record);
  importRecords(
      inst, records,
      [&](size_t index, Outcome& o) { finishForeign(file.records[index], format, o, report); },
      report, duplicates);
  return report;
}

}  // namespace zodrin::exchange
