/*
 * Gathers what the documents say about one person into a DocumentFacts, then has the three
 * documents made and written. The facts grow in layers: factsOf starts from the records in
 * Universal Time alone, the side file then adds name, place, local clocks and events, and
 * useHouseSystem can afterwards swap the cusps and houses. personFacts runs the first two layers
 * in the order they depend on each other, the sweep window before the events weighed over it. The
 * small text helpers turn dates, offsets and places into the Russian wording, and writeDocuments
 * reports each file's outcome separately.
 */
#include "views/documents/documents.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/files/files.h"
#include "engine/chart/placement.h"
#include "engine/vocabulary/names.h"
#include "engine/civil/local_birth.h"
#include "engine/forecast/engine_sky.h"
#include "engine/sweep/sweep.h"

namespace zodrin::documents {

namespace {

// The starting note of every set of facts; addSideTimes clears it only once both the recorded and
// the rectified time have a local clock.
constexpr const char* kUtOnlyNote =
    "Время указано всемирное (UT, по Гринвичу): местное время и часовой пояс места рождения в "
    "записи не сохранены.";
constexpr const char* kOutOfDateNote =
    "Время указано всемирное (UT, по Гринвичу): запись изменена после того, как было введено "
    "местное время, и прежнее местное время к ней больше не относится.";

civil::DateTime momentOf(const PersonRecord& p) {
  return {p.birthYear, p.birthMonth, p.birthDay, p.birthHour, p.birthMinute, p.birthSecond};
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The sign stays outside the padding: 5 gives "05", -5 gives "-05", and 123 keeps its three
// digits.
std::string two(int v) {
  std::string s = std::to_string(v < 0 ? -v : v);
  return (v < 0 ? "-" : "") + (s.size() < 2 ? "0" + s : s);
}

std::string clock(const civil::DateTime& t) {
  return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
}

}  // namespace

// Both times start without a local clock, so the UT note is right until a side file is added. The
// name and the coordinates come from the rectified record; the recorded one gives only its moment.
DocumentFacts factsOf(const PersonRecord& rectified, const ChartRecord& chart,
                      const PersonRecord& recorded, const civil::DateTime& written) {
  DocumentFacts f;
  f.name = cp866ToUtf8(trimmed(rectified.name));
  // Tested after trimming, so a name field of nothing but spaces also gets the placeholder.
  if (f.name.empty()) f.name = "Без имени";
  f.sex = rectified.sex;
  f.coordinates = coordinatesOf(rectified);
  f.recorded.ut = momentOf(recorded);
  f.rectified.ut = momentOf(rectified);
  f.written = written;
  f.person = rectified;
  f.chart = chart;
  f.timeNote = kUtOnlyNote;
  return f;
}

namespace {

struct EventKind {
  std::string_view id, words;
};
constexpr EventKind kEventKinds[] = {{"marriage", "брак"},
                                     {"divorce", "развод"},
                                     {"child", "рождение ребенка"},
                                     {"death-father", "смерть отца"},
                                     {"death-mother", "смерть матери"},
                                     {"move", "переезд"},
                                     {"career-rise", "подъем в карьере"},
                                     {"career-loss", "потеря работы"},
                                     {"accident", "несчастный случай"},
                                     {"illness", "болезнь"},
                                     {"studies", "учеба"}};

// An id missing from the table is shown as it stands, so an event of an unknown kind still appears
// in the list.
std::string eventWords(std::string_view kind) {
  for (const EventKind& k : kEventKinds)
    if (k.id == kind) return std::string(k.words);
  return std::string(kind);
}

// "2001", "июнь 2001", "12 июня 2001 г."; anything else as it stands.
std::string eventDate(const std::string& date) {
  int y = 0, m = 0, d = 0;
  // Catches trailing text: "%c" converts only if something follows the date, so "2001-06-12"
  // counts 3 conversions but "2001-06-12x" counts 4 and is refused.
  char tail = 0;
  if (std::sscanf(date.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) == 3 && m >= 1 && m <= 12)
    return dateInWords({y, m, d, 0, 0, 0});
  // The length of 7 admits "2001-06" and leaves "2001-6" as written. A bare "2001" converts one
  // number only and falls through to the last return.
  if (std::sscanf(date.c_str(), "%d-%d%c", &y, &m, &tail) == 2 && m >= 1 && m <= 12 &&
      date.size() == 7)
    return std::string(names::monthNames(m).nominative.utf8) + " " + std::to_string(y);
  return date;
}

// "MSK, UT+03:00"; "местное среднее время, UT+02:30:17".
std::string zoneText(const std::string& abbrev, int offsetSeconds, bool meanTime) {
  const std::string offset = "UT" + civil::formatOffset(offsetSeconds);
  if (meanTime) return "местное среднее время, " + offset;
  return abbrev.empty() ? offset : abbrev + ", " + offset;
}

// Empty parts leave no stray comma, and a region equal to the place's own name is dropped:
// "Москва", "Москва", "Россия" gives "Москва, Россия".
std::string placeName(const SidePlace& p) {
  std::string name = p.name;
  if (!p.region.empty() && p.region != p.name) name += (name.empty() ? "" : ", ") + p.region;
  if (!p.country.empty()) name += (name.empty() ? "" : ", ") + p.country;
  return name;
}

constexpr int kMostOffset = 18 * 3600;
// An absent offset fails too, so callers may dereference the optional once this holds. Both ends
// of the range, 64800 seconds either way, are accepted.
bool plausibleOffset(const std::optional<int>& offset) {
  return offset && *offset >= -kMostOffset && *offset <= kMostOffset;
}

// A moment on the birthplace's clock: the zone's history when the place has one, the offset
// given by hand (or the only one known) otherwise.
void onLocalClock(StatedTime& t, const PersonSide& side) {
  // Only a calendar date the zone data can hold, and an offset a clock can have (what the
  // civil time unit itself accepts); anything else stays in UT alone.
  if (!civil::validDate(t.ut) || !civil::validTime(t.ut)) return;
  civil::Reading reading;
  civil::DateTime local;
  // A manual offset outside the range does not count as manual, so the zone's history is still
  // tried.
  const bool manual = side.offsetSource == "manual" && plausibleOffset(side.offsetSeconds);
  // When toLocal fails, control passes to the branch below and the stored offset is used if it is
  // plausible. If that fails as well, hasLocal stays false.
  if (!manual && side.place && !side.place->zone.empty() &&
      civil::toLocal(t.ut, side.place->zone, side.place->longitude, reading, local)) {
    t.hasLocal = true;
    t.local = local;
    t.zone = zoneText(reading.abbrev, reading.offsetSeconds, reading.meanTime);
  } else if (plausibleOffset(side.offsetSeconds)) {
    t.hasLocal = true;
    // Adding in seconds carries over midnight, months and years: 23:30 UT with an offset of 10800
    // becomes 02:30 on the next day.
    t.local = civil::dateTimeOf(civil::secondsOf(t.ut) + *side.offsetSeconds);
    t.zone = zoneText(side.zoneAbbrev, *side.offsetSeconds, side.meanTime.value_or(false));
  }
}

}  // namespace

void addSideTimes(DocumentFacts& f, const PersonSide& side, const PersonRecord& record) {
  if (!side.fullName.empty()) f.name = side.fullName;
  f.rectifiedPerson = !side.rectified.empty();
  if (side.place) f.place = placeName(*side.place);
  // The name, the place and the rectified flag are already set and stay; the return keeps the
  // outdated clock entry away from both times.
  if (sideFileOutOfDate(side, record)) {
    f.timeNote = kOutOfDateNote;
    return;
  }
  // The time as the client gave it: the local entry and the moment it stands for. An entry
  // corrected after it was first made leaves firstUt at the moment first entered, so the
  // moment stated is the entry's own on its offset; firstUt speaks only without an entry.
  if (const auto first = civil::parseDateTime(side.firstUt)) f.recorded.ut = *first;
  // Without a plausible offset the entry cannot be turned into UT, so it is passed over and the
  // zone gets its chance further down.
  if (side.local && plausibleOffset(side.offsetSeconds)) {
    const bool julian = side.local->calendar == "julian";
    const auto local = civil::parseDateTime(side.local->date + " " + side.local->time);
    // The date is checked in its own calendar: 29 February 1900 exists in the Julian one but not
    // in the Gregorian.
    if (local && civil::validTime(*local) &&
        civil::validDate(*local, julian ? civil::Calendar::Julian : civil::Calendar::Gregorian)) {
      // Local minus offset gives UT: 12:00 at 10800 seconds is 09:00 UT. A Julian date is
      // converted first, 29 February 1900 becoming 13 March, while the local field below keeps the
      // date as the client gave it.
      f.recorded.ut =
          civil::dateTimeOf(civil::secondsOf(julian ? civil::julianToGregorian(*local) : *local) -
                            *side.offsetSeconds);
      f.recorded.hasLocal = true;
      f.recorded.local = *local;
      f.recorded.zone =
          zoneText(side.zoneAbbrev, *side.offsetSeconds, side.meanTime.value_or(false));
      if (julian) f.recorded.zone += ", дата по старому стилю";
    }
  }
  // Guarded so that the client's own entry is not replaced by a clock time computed from the zone.
  if (!f.recorded.hasLocal) onLocalClock(f.recorded, side);
  onLocalClock(f.rectified, side);
  f.timeNote = f.recorded.hasLocal && f.rectified.hasLocal ? std::string() : kUtOnlyNote;
}

// The event rows must exist before addEventEvidence, which fills in their empty last field. They
// are added even when the side file is out of date, since only the times depend on that check.
void addSideFile(DocumentFacts& f, const PersonSide& side, const PersonRecord& record) {
  for (const SideEvent& e : side.events)
    f.events.push_back({eventDate(e.date), eventWords(e.kind), e.note, {}});
  addSideTimes(f, side, record);
  addEventEvidence(f, side);
}

DocumentFacts personFacts(const PersonRecord& rectified, const ChartRecord& chart,
                          const PersonRecord& recorded, const std::filesystem::path& personsDir,
                          std::string_view personFileName, std::string* sideProblem) {
  DocumentFacts f = factsOf(rectified, chart, recorded, writingDate());
  const std::filesystem::path path = sideFileIn(personsDir, personFileName);
  if (path.empty()) {
    f.sweepStepsBefore = kSweepSteps / 2;  // no clock: the chart screen's ± 12 hours
    return f;
  }
  const SideRead read = readSideFile(path, personFileName);
  // The strip's window first: the events are weighed over it.
  f.localBirth = civil::localBirthOf(read, recorded);
  // The clock is taken from the recorded birth, but the window is counted back from the rectified
  // moment, the one the chart is drawn for.
  f.sweepStepsBefore = civil::sweepStepsBefore(f.localBirth, civil::recordUt(rectified),
                                               kSweepStepMinutes, kSweepSteps);
  // Compared with the recorded record, not the rectified one, so that trying another time does not
  // by itself make the side file look out of date.
  if (read.status == SideStatus::Read) addSideFile(f, read.side, recorded);
  if (read.status == SideStatus::Unreadable && sideProblem) *sideProblem = read.problem;
  return f;
}

civil::DateTime writingDate() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch && *epoch) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise discard a good value. Empty, overflowing or partly numeric text falls through to
    // today's date.
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (errno == 0 && end && *end == '\0') return civil::dateTimeOf(seconds);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The tm fields count years from 1900 and months from 0: 126 and 2 stand for March 2026.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string dateInWords(const civil::DateTime& d) {
  const char* month =
      d.month >= 1 && d.month <= 12 ? names::monthNames(d.month).genitive.utf8.data() : "?";
  return std::to_string(d.day) + " " + month + " " + std::to_string(d.year) + " г.";
}

std::string timeInWords(const StatedTime& t) {
  const std::string ut = dateInWords(t.ut) + ", " + clock(t.ut) + " UT";
  if (!t.hasLocal) return ut;
  return dateInWords(t.local) + ", " + clock(t.local) + " по местному времени (" + t.zone + "); " +
         ut;
}

void useHouseSystem(DocumentFacts& f, events::HouseSystem system) {
  const forecast::Birth b = forecast::birthOf(f.person);
  const events::Houses h = events::preciseHouses(b.jd, b.latitude, b.longitude, system);
  // The cusps go in before the houses are worked out, because HouseOf reads them from the same
  // chart; in the other order the bodies would keep houses of the old system.
  for (int k = 1; k <= 12; ++k) f.chart.Cusp[k] = h.angles.cusp[k];
  for (int body = 1; body <= kBodies; ++body) f.chart.HousePosition[body] = HouseOf(f.chart, body);
  // Names the system really used, which differs from the one asked for after a fallback; the note
  // then explains the difference.
  f.houseSystem = events::houseSystemRow(h.used).nameRu;
  f.houseSystemNote = houseSystemNote(h);
}

std::string houseSystemNote(const events::Houses& h) {
  if (!h.fellBack()) return "";
  return std::string("За полярным кругом у системы ") + events::houseSystemRow(h.asked).nameRu +
         " нет куспидов: даны куспиды системы " + events::houseSystemRow(h.used).nameRu + ".";
}

std::string writeDocumentFile(const std::string& hostPath, const std::string& bytes,
                              const std::string& makeError) {
  // A document that could not be made is never written, so the empty bytes do not replace an
  // earlier file.
  if (!makeError.empty()) return makeError;
  const DosCode code = files::writeOutputFile(hostPath, bytes);
  // A full disk is told apart from other write failures by the system error kept from the last
  // write, so it has to be read before another file is written.
  if (code == DosCode::DiskWrite && files::lastWriteError() == ENOSPC) return "disk full";
  return code == DosCode::Ok ? std::string() : std::string(dos::errorMessage(code));
}

// A failure does not stop the rest: each document gets its own entry with its own error, in the
// order client PDF, wheel, desk sheet.
std::vector<WrittenDocument> writeDocuments(const DocumentFacts& facts,
                                            const std::string& reportHostPath) {
  std::vector<WrittenDocument> out;
  std::string error;
  std::string bytes = clientPdf(facts, error);
  out.push_back(
      {reportHostPath + ".pdf", writeDocumentFile(reportHostPath + ".pdf", bytes, error)});
  // The wheel's maker reports no error, hence the empty reason; only the writing can fail here.
  out.push_back({reportHostPath + ".svg",
                 writeDocumentFile(reportHostPath + ".svg", wheelSvgDocument(facts), {})});
  bytes = deskSheetPdf(facts, error);
  out.push_back({reportHostPath + ".sheet.pdf",
                 writeDocumentFile(reportHostPath + ".sheet.pdf", bytes, error)});
  return out;
}

}  // namespace zodrin::documents
