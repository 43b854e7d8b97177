#include "civil_time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

// date/tz's names clash with C++20 <chrono>'s (local_days, zoned_time, ...): this file is the
// only one that includes it, and every name from it is qualified with date::.
#include <date/julian.h>
#include <date/tz.h>

#include "engine/civil/posix_rule.h"

namespace zodrin::civil {

namespace {

using Seconds = std::chrono::seconds;
using SysSeconds = date::sys_time<Seconds>;

constexpr int kMaxOffset = 18 * 3600;
// Every period whose offset could put a local time into it lies within this of the moment.
constexpr long long kSearchWindow = 30 * 3600;

const date::time_zone* findZone(std::string_view name) {
  if (name.empty()) return nullptr;
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The birthplace's mean time: 15 degrees of longitude to the hour, to the nearest second.
int meanTimeOffset(double longitude) { return static_cast<int>(std::lround(longitude * 240.0)); }

struct Period {
  long long begin, end;  // UT seconds
  Reading reading;
};

constexpr const char* kZoneFolder = "/usr/share/zoneinfo/";
// A period that lasts past this never ends: the zone file's last.
constexpr long long kOpenEnd = 32503680000LL;  // 3000-01-01

// Debian's compiled zone files list the changes of the clocks up to 2037; from the last on,
// the POSIX TZ string on the file's last line holds, which date/tz does not read.
std::optional<PosixRule> closingRule(std::string_view zoneName) {
  if (zoneName.find("..") != std::string_view::npos) return std::nullopt;
  std::ifstream in(std::string(kZoneFolder) + std::string(zoneName), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 2 || bytes.back() != '\n') return std::nullopt;
  const auto start = bytes.rfind('\n', bytes.size() - 2);
  if (start == std::string::npos) return std::nullopt;
  return PosixRule::parse(std::string_view(bytes).substr(start + 1, bytes.size() - start - 2));
}

// The zone's period at a moment, by the closing rule past the file's last change.
ZonePeriod periodAt(const date::time_zone& zone, const std::optional<PosixRule>& rule,
                    long long at) {
  const date::sys_info info = zone.get_info(SysSeconds(Seconds(at)));
  ZonePeriod p{info.begin.time_since_epoch().count(), info.end.time_since_epoch().count(),
               static_cast<int>(info.offset.count()), info.save != std::chrono::minutes(0),
               info.abbrev};
  if (!rule || p.end < kOpenEnd) return p;
  ZonePeriod ruled = rule->at(at);
  ruled.begin = std::max(ruled.begin, p.begin);
  return ruled;
}

// Whether an abbreviation names a mean time: "LMT" or a city's ("MMT", "KMT", "PMT", "SJMT"),
// never Greenwich's, which is a standard time.
bool meanTimeAbbrev(std::string_view a) {
  if (a.size() < 3 || a.size() > 4 || a == "GMT" || a.substr(a.size() - 2) != "MT") return false;
  return std::all_of(a.begin(), a.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The zone's periods before its first standard time: each period's begin and how far its
// clock was ahead of the mean time it counted from (0 for a mean time itself, an hour or two
// for the summer times kept on a mean time, as Moscow's 1917–1919).
struct MeanEra {
  std::vector<std::pair<long long, int>> periods;  // begin, summer shift

  std::optional<int> shiftOf(long long begin) const {
    for (const auto& [b, shift] : periods)
      if (b == begin) return shift;
    return std::nullopt;
  }
};

constexpr long long kEarliest = -(1LL << 37);

MeanEra meanEraOf(const date::time_zone& zone, const std::optional<PosixRule>& rule) {
  MeanEra era;
  std::optional<int> meanOffset;
  for (ZonePeriod p = periodAt(zone, rule, kEarliest);; p = periodAt(zone, rule, p.end)) {
    const int shift = meanOffset ? p.offsetSeconds - *meanOffset : 0;
    if (meanTimeAbbrev(p.abbrev) && !p.summerTime) {
      meanOffset = p.offsetSeconds;
      era.periods.emplace_back(p.begin, 0);
    } else if (meanOffset && p.summerTime && shift != 0 && shift % 1800 == 0 &&
               std::abs(shift) <= 7200) {
      era.periods.emplace_back(p.begin, shift);
    } else {
      break;
    }
    if (p.end >= kOpenEnd) break;
  }
  return era;
}

// How a period of the zone reads a clock: its offset, or before the zone's first standard
// time the birthplace's own mean time (with the summer shift kept on it).
Reading readingOf(const ZonePeriod& period, const MeanEra& era, std::optional<double> longitude) {
  Reading r;
  r.abbrev = period.abbrev;
  r.offsetSeconds = period.offsetSeconds;
  r.zoneOffsetSeconds = period.offsetSeconds;
  r.summerTime = period.summerTime;
  if (!longitude) return r;
  if (const auto shift = era.shiftOf(period.begin)) {
    r.offsetSeconds = meanTimeOffset(*longitude) + *shift;
    r.meanTime = true;
    r.summerTime = *shift != 0;
  }
  return r;
}

// The zone's periods from a day before the local time to a day after.
std::vector<Period> periodsAround(const date::time_zone& zone, long long t,
                                  std::optional<double> longitude) {
  const auto rule = closingRule(zone.name());
  const MeanEra era = longitude ? meanEraOf(zone, rule) : MeanEra{};
  std::vector<Period> periods;
  ZonePeriod p = periodAt(zone, rule, t - kSearchWindow);
  for (;;) {
    periods.push_back({p.begin, p.end, readingOf(p, era, longitude)});
    if (p.end > t + kSearchWindow) break;
    p = periodAt(zone, rule, p.end);
  }
  return periods;
}

Reading at(const Period& p, long long t) {
  Reading r = p.reading;
  r.ut = dateTimeOf(t - r.offsetSeconds);
  return r;
}

void resolve(const std::vector<Period>& periods, long long t, Conversion& out) {
  for (const Period& p : periods) {
    const long long ut = t - p.reading.offsetSeconds;
    if (ut >= p.begin && ut < p.end) out.readings.push_back(at(p, t));
  }
  if (out.readings.size() == 1) {
    out.kind = LocalKind::Unique;
    return;
  }
  if (!out.readings.empty()) {
    out.kind = LocalKind::Doubled;
    return;
  }
  // Skipped: read with the offset before the change the moment falls after it, and with the
  // offset after the change it falls before it.
  out.kind = LocalKind::Missing;
  for (std::size_t i = 0; i + 1 < periods.size(); ++i) {
    const Period &p = periods[i], &q = periods[i + 1];
    if (t - p.reading.offsetSeconds >= p.end && t - q.reading.offsetSeconds < q.begin) {
      out.readings = {at(p, t), at(q, t)};
      return;
    }
  }
}

bool readInt(std::string_view s, std::size_t& pos, std::size_t digits, int& value) {
  if (pos + digits > s.size()) return false;
  auto [p, ec] = std::from_chars(s.data() + pos, s.data() + pos + digits, value);
  if (ec != std::errc() || p != s.data() + pos + digits) return false;
  pos += digits;
  return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string isoDate(const DateTime& t) {
  char s[32];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", t.year, t.month, t.day);
  return s;
}

std::string isoTime(const DateTime& t) {
  char s[32];
  std::snprintf(s, sizeof s, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return s;
}

std::string isoDateTime(const DateTime& t) { return isoDate(t) + "T" + isoTime(t); }

std::optional<DateTime> parseDateTime(std::string_view s) {
  DateTime t;
  std::size_t pos = 0;
  if (!readInt(s, pos, 4, t.year) || !expect(s, pos, '-') || !readInt(s, pos, 2, t.month) ||
      !expect(s, pos, '-') || !readInt(s, pos, 2, t.day))
    return std::nullopt;
  if (pos >= s.size() || (s[pos] != ' ' && s[pos] != 'T')) return std::nullopt;
  ++pos;
  if (!readInt(s, pos, 2, t.hour) || !expect(s, pos, ':') || !readInt(s, pos, 2, t.minute))
    return std::nullopt;
  if (pos < s.size() && (!expect(s, pos, ':') || !readInt(s, pos, 2, t.second)))
    return std::nullopt;
  if (pos != s.size()) return std::nullopt;
  return t;
}

std::string_view calendarName(Calendar c) { return c == Calendar::Julian ? "julian" : "gregorian"; }

std::optional<Calendar> calendarFromName(std::string_view name) {
  if (name == "gregorian") return Calendar::Gregorian;
  if (name == "julian") return Calendar::Julian;
  return std::nullopt;
}

bool validDate(const DateTime& t, Calendar calendar) {
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31)
    return false;
  const auto m = static_cast<unsigned>(t.month);
  const auto d = static_cast<unsigned>(t.day);
  if (calendar == Calendar::Julian)
    return julian::year_month_day(julian::year(t.year), julian::month(m), julian::day(d)).ok();
  return date::year_month_day(date::year(t.year), date::month(m), date::day(d)).ok();
}

bool validTime(const DateTime& t) {
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 59;
}

DateTime julianToGregorian(const DateTime& j) {
  const julian::year_month_day jd(julian::year(j.year),
                                  julian::month(static_cast<unsigned>(j.month)),
                                  julian::day(static_cast<unsigned>(j.day)));
  const date::year_month_day g{date::sys_days(jd)};
  DateTime out = j;
  out.year = static_cast<int>(g.year());
  out.month = static_cast<int>(static_cast<unsigned>(g.month()));
  out.day = static_cast<int>(static_cast<unsigned>(g.day()));
  return out;
}

long long secondsOf(const DateTime& t) {
  const date::sys_days day = date::year(t.year) / t.month / t.day;
  return day.time_since_epoch().count() * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

DateTime dateTimeOf(long long seconds) {
  const long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const long long rest = seconds - days * 86400;
  const date::year_month_day ymd{date::sys_days(date::days(days))};
  DateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

Conversion toUniversal(const LocalEntry& entry) {
  Conversion out;
  if (!validDate(entry.local, entry.calendar)) {
    out.error = CivilError::BadDate;
    return out;
  }
  if (!validTime(entry.local)) {
    out.error = CivilError::BadTime;
    return out;
  }
  if (entry.longitude && !(std::fabs(*entry.longitude) <= 180.0)) {
    out.error = CivilError::BadLongitude;
    return out;
  }
  out.gregorian = entry.calendar == Calendar::Julian ? julianToGregorian(entry.local) : entry.local;
  const long long t = secondsOf(out.gregorian);

  if (entry.offsetOverride) {
    if (std::abs(*entry.offsetOverride) > kMaxOffset) {
      out.error = CivilError::BadOffset;
      return out;
    }
    Reading r;
    r.offsetSeconds = r.zoneOffsetSeconds = *entry.offsetOverride;
    r.ut = dateTimeOf(t - r.offsetSeconds);
    out.readings.push_back(r);
    return out;
  }

  const date::time_zone* zone = findZone(entry.zone);
  if (!zone) {
    out.error = CivilError::UnknownZone;
    return out;
  }
  out.tzdata = tzdataVersion();
  resolve(periodsAround(*zone, t, entry.longitude), t, out);
  return out;
}

bool toLocal(const DateTime& ut, std::string_view zoneName, std::optional<double> longitude,
             Reading& reading, DateTime& local) {
  const date::time_zone* zone = findZone(zoneName);
  if (!zone) return false;
  const long long s = secondsOf(ut);
  const auto rule = closingRule(zone->name());
  reading = readingOf(periodAt(*zone, rule, s), longitude ? meanEraOf(*zone, rule) : MeanEra{},
                      longitude);
  reading.ut = ut;
  local = dateTimeOf(s + reading.offsetSeconds);
  return true;
}

bool knownZone(std::string_view zone) { return findZone(zone) != nullptr; }

std::string tzdataVersion() {
  // Debian's tzdata carries its version on the first line of the source it was compiled from;
  // date/tz reading the compiled files does not know it.
  for (const char* path : {"/usr/share/zoneinfo/tzdata.zi", "/usr/share/zoneinfo/+VERSION"}) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) continue;
    constexpr std::string_view kPrefix = "# version ";
    if (line.rfind(kPrefix, 0) == 0) line.erase(0, kPrefix.size());
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line.find(' ') == std::string::npos) return line;
  }
  return "unknown";
}

std::string formatOffset(int offsetSeconds) {
  const char sign = offsetSeconds < 0 ? '-' : '+';
  const int a = std::abs(offsetSeconds);
  char s[32];
  if (a % 60)
    std::snprintf(s, sizeof s, "%c%02d:%02d:%02d", sign, a / 3600, a / 60 % 60, a % 60);
  else
    std::snprintf(s, sizeof s, "%c%02d:%02d", sign, a / 3600, a / 60 % 60);
  return s;
}

std::optional<int> parseOffset(std::string_view s) {
  std::size_t pos = 0;
  int sign = 1;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) sign = s[pos++] == '-' ? -1 : 1;
  int parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const std::size_t start = pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 2) ++pos;
    if (pos == start) return std::nullopt;
    std::from_chars(s.data() + start, s.data() + pos, parts[i]);
    if (pos == s.size()) break;
    if (s[pos] != ':' || i == 2) return std::nullopt;
    ++pos;
    if (pos == s.size()) return std::nullopt;
  }
  if (parts[1] > 59 || parts[2] > 59) return std::nullopt;
  const int total = parts[0] * 3600 + parts[1] * 60 + parts[2];
  if (total > kMaxOffset) return std::nullopt;
  return sign * total;
}

}  // namespace zodrin::civil
