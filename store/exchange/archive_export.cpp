// The archive out to exchange files: each person record with its side file as one AAF
// record, and the export written beside nothing it would replace unasked.
#include <cerrno>
#include <cmath>
#include <system_error>

#include "platform/files/files.h"
#include "platform/text/utf8.h"
#include "store/exchange/archive_common.h"
#include "store/exchange/archive_exchange.h"
#include "store/records/records.h"
#include "store/records/side_file.h"

namespace zodrin::exchange {
namespace {

std::string trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

std::string jsonText(const SideJson& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Name and first name: those the person came in with when they still make the full name,
// else the full name split after its first word ("Анна Соколова": first name Анна).
void splitName(const std::string& fullName, const SideJson& aaf, AafRecord& r) {
  const std::string name = jsonText(aaf, "name"), first = jsonText(aaf, "firstName");
  const std::string joined = !first.empty() && !name.empty() ? first + " " + name : name + first;
  if (!joined.empty() && joined == fullName) {
    r.name = name;
    r.firstName = first;
    return;
  }
  const size_t space = fullName.find(' ');
  if (space == std::string::npos) {
    r.name = fullName;
    return;
  }
  r.firstName = fullName.substr(0, space);
  r.name = trimmed(fullName.substr(space + 1));
}

// A date and time of the side file in its calendar, as an exchange file writes it: in the
// Julian calendar before the reform, the Gregorian after it.
std::optional<int64_t> localEntryMoment(const SideLocal& local) {
  DateTime t;
  if (std::sscanf(local.date.c_str(), "%d-%d-%d", &t.date.year, &t.date.month, &t.date.day) != 3 ||
      std::sscanf(local.time.c_str(), "%d:%d:%d", &t.hour, &t.minute, &t.second) != 3)
    return std::nullopt;
  const Calendar calendar = local.calendar == "julian" ? Calendar::Julian : Calendar::Gregorian;
  if (!isValidDate(t.date, calendar) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59)
    return std::nullopt;
  return momentOf(t, calendar);
}

void setLocal(AafRecord& r, int64_t localMoment) {
  // The day as written in the file's convention: find the calendar the date falls in.
  DateTime t = dateTimeOf(localMoment, Calendar::Gregorian);
  if (writtenCalendar(t.date) == Calendar::Julian) t = dateTimeOf(localMoment, Calendar::Julian);
  r.date = t.date;
  r.time = DateTime{{}, t.hour, t.minute, t.second};
}

// A tag a kept chunk may be written under: not one the format reads itself (a kept "A93"
// would be a person of its own), and one that reads back as the same tag.
bool keptTagWritable(std::string_view tag) {
  static constexpr std::string_view kReserved[] = {"A93", "B93", "ZNAM", "COM", "SRC"};
  if (tag.empty() || tag.size() > 32) return false;
  for (const char c : tag)
    if (c == ':' || c == '#' || c == ',' || static_cast<unsigned char>(c) <= ' ') return false;
  std::string upper(tag);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::string_view reserved : kReserved)
    if (upper == reserved) return false;
  return true;
}

struct PersonExport {
  AafRecord record;
  std::vector<std::string> notes;
};

PersonExport personToAaf(const std::string& file, const PersonRecord& p,
                         const std::optional<PersonSide>& side) {
  PersonExport out;
  AafRecord& r = out.record;
  const int64_t ut = detail::chartMoment(p);
  const SideJson aaf = side && side->extra.contains("aaf") && side->extra["aaf"].is_object()
                           ? side->extra["aaf"]
                           : SideJson::object();
  splitName(side && !side->fullName.empty() ? side->fullName : trimmed(detail::utf8OfCp866(p.name)),
            aaf, r);
  r.type = p.sex == static_cast<char>(0x8C) ? "m" : p.sex == static_cast<char>(0x86) ? "f" : "";
  r.julianDay = julianDayOf(ut);
  r.latitude = (p.latitudeDeg * 60 + p.latitudeMin) * 60;
  r.longitude = (p.longitudeDeg * 60 + p.longitudeMin) * 60;
  const bool outOfDate = side && sideFileOutOfDate(*side, p);
  if (outOfDate)
    out.notes.push_back(file +
                        ": the side file is out of date (the record was changed since): "
                        "the local entry is left out, the record's UT is written");
  // The local entry when the side file describes this moment, else Universal time itself.
  std::optional<int64_t> local;
  if (side && !outOfDate && side->local) local = localEntryMoment(*side->local);
  std::optional<int64_t> recorded = ut;
  if (side && !side->rectified.empty() && !side->firstUt.empty())
    recorded = detail::parseIsoMoment(side->firstUt);
  // Only a zone the format can carry (an import reads it back): else Universal time.
  const bool meanTime = side && side->meanTime.value_or(false);
  const int summer = side && !meanTime && side->summerTime.value_or(false) ? 1 : 0;
  const std::optional<int> zone = local && side->offsetSeconds
                                      ? std::optional<int>(*side->offsetSeconds - 3600 * summer)
                                      : std::nullopt;
  // A rectified person's chart lines hold the rectified moment, #A93 on the client's clock,
  // so that other programs read one moment; the client's own entry goes on a line of its own.
  const bool rectified = side && !side->rectified.empty() && recorded && *recorded != ut;
  if (zone && parseZone(formatZone(*zone))) {
    setLocal(r, rectified ? ut + *side->offsetSeconds : *local);
    r.zone = *zone;
    r.summer = meanTime ? SummerTime{SummerTime::Kind::MeanTime, 0}
                        : SummerTime{SummerTime::Kind::Hours, summer};
    r.zoneName = side->zoneAbbrev;
  } else {
    if (zone)
      out.notes.push_back(file + ": the offset " + std::to_string(*side->offsetSeconds) +
                          " s is beyond what the format writes: the UT is written");
    else if (local)
      out.notes.push_back(file + ": the local entry has no offset: the UT is written");
    setLocal(r, ut);
    r.zone = 0;
    r.summer = {SummerTime::Kind::Hours, 0};
    r.zoneName = "UT";
  }
  if (side && side->place) {
    r.place = side->place->name;
    r.country = side->place->country;
  }
  if (const std::string country = jsonText(aaf, "country"); !country.empty()) r.country = country;
  r.source = jsonText(aaf, "source");
  if (aaf.contains("chunks") && aaf["chunks"].is_array())
    for (const auto& c : aaf["chunks"]) {
      if (!c.is_object()) continue;
      const std::string tag = jsonText(c, "tag");
      if (keptTagWritable(tag))
        r.other.push_back({0, tag, jsonText(c, "text")});
      else
        out.notes.push_back(file + ": a kept chunk tagged '" + quotedExcerpt(tag, 40) +
                            "' is left out: the tag is the format's own or no tag");
    }
  // The free text, and for a rectified person both moments on a line of their own.
  const std::string freeText = trimmed(detail::utf8OfCp866(p.extraText));
  r.comment = side && !side->comment.empty() ? side->comment : freeText;
  if (side && !side->comment.empty() &&
      trimmed(detail::freeTextOf(side->comment)) != trimmed(p.extraText))
    out.notes.push_back(file + ": the record's free text '" + freeText +
                        "' is not the start of the comment: the comment is written");
  if (rectified)
    r.comment += (r.comment.empty() ? "" : "\n") + detail::rectifiedLine(*recorded, ut);
  // The rest of the side file that AAF has no field for, on lines other programs show as text.
  if (side) {
    detail::ZodrinLines z{side->events, side->rectified, side->history, std::nullopt};
    if (rectified && local && side->offsetSeconds) z.clientEntry = side->local;
    for (const std::string& line : detail::zodrinLinesOf(z))
      r.comment += (r.comment.empty() ? "" : "\n") + line;
  }
  return out;
}

// The persons to export: one, or every record of the archive.
std::vector<std::string> chosen(const Installation& inst, const std::optional<std::string>& person,
                                std::string& failure) {
  if (!person) return detail::personFiles(inst.archives(), failure);
  if (!isSafePersonFileName(*person)) {
    failure = "'" + *person + "' is no person file name";
    return {};
  }
  std::string bytes;
  const std::filesystem::path path = inst.archives() / *person;
  if (files::readFile(path.string(), bytes) != DosCode::Ok || !looksLikePersonRecord(bytes)) {
    failure = path.string() + ": no person record";
    return {};
  }
  return {*person};
}

}  // namespace

namespace detail {

bool readPerson(const Installation& inst, const std::string& file, std::string& bytes,
                PersonRecord& person, std::optional<PersonSide>& side,
                std::vector<std::string>& notes) {
  if (files::readFile((inst.archives() / file).string(), bytes) != DosCode::Ok) {
    notes.push_back(file + ": cannot be read: left out");
    return false;
  }
  person = parsePersonRecord(bytes);
  const SideRead read = readSideFile(sideFileIn(inst.persons(), file), file);
  side.reset();
  if (read.status == SideStatus::Read) side = read.side;
  if (read.status == SideStatus::Unreadable)
    notes.push_back(read.problem + ": the record alone is written");
  return true;
}

}  // namespace detail

ExportResult exportAaf(const Installation& inst, const std::optional<std::string>& person,
                       Encoding encoding) {
  ExportResult result;
  std::vector<AafRecord> records;
  for (const std::string& file : chosen(inst, person, result.failure)) {
    std::string bytes;
    PersonRecord p;
    std::optional<PersonSide> side;
    if (!detail::readPerson(inst, file, bytes, p, side, result.notes)) continue;
    PersonExport e = personToAaf(file, p, side);
    records.push_back(std::move(e.record));
    for (std::string& n : e.notes) result.notes.push_back(std::move(n));
  }
  int unmappable = 0;
  result.bytes =
      fromUtf8(std::string(kAafExportHeader) + formatAaf(records), encoding, &unmappable);
  result.persons = static_cast<int>(records.size());
  if (unmappable > 0)
    result.notes.push_back(std::to_string(unmappable) + " character(s) that " +
                           std::string(encodingName(encoding)) + " lacks written as '?'");
  return result;
}

std::string exportPlaceProblem(const Installation& inst, const std::filesystem::path& target) {
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::weakly_canonical(inst.root, ec);
  const std::filesystem::path to =
      ec ? std::filesystem::path() : std::filesystem::weakly_canonical(target, ec);
  if (ec || root.empty()) return target.string() + ": the path cannot be followed";
  const auto within = [&](const std::filesystem::path& folder) {
    const std::string f = folder.string(), t = to.string();
    return t.size() > f.size() && t.compare(0, f.size(), f) == 0 &&
           (f.ends_with('/') || t[f.size()] == '/');
  };
  if (!within(root)) return target.string() + ": outside the installation " + root.string();
  if (to == root / "UTIL" || within(root / "UTIL"))
    return target.string() + ": inside UTIL, where the archive is";
  return {};
}

std::string writeExport(const std::filesystem::path& target, std::string_view bytes, bool replace) {
  DosCode code = DosCode::Ok;
  std::string failed;
  if (replace) {
    code = files::writeOutputFile(target.string(), bytes, &failed);
  } else {
    bool taken = false;
    code = files::createFile(target.string(), bytes, taken);
    if (taken) return target.string() + ": exists already (--force replaces it)";
  }
  if (code == DosCode::Ok) return {};
  std::string_view what = code == DosCode::DiskWrite && files::lastWriteError() == ENOSPC
                              ? "disk full"
                              : files::codeWords(code);
  if (code == DosCode::FileNotFound || what.empty()) what = "cannot be written";
  return target.string() + ": " + std::string(what);
}

}  // namespace zodrin::exchange
