#include "civil_time.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace zodrin::civil {
namespace {

DateTime at(int y, int mo, int d, int h, int mi, int s = 0) { return {y, mo, d, h, mi, s}; }

Conversion convert(const char* zone, DateTime local, std::optional<double> longitude = {},
                   Calendar calendar = Calendar::Gregorian) {
  LocalEntry e;
  e.zone = zone;
  e.local = local;
  e.longitude = longitude;
  e.calendar = calendar;
  return toUniversal(e);
}

// The same tzdata read by other code: Python's zoneinfo. For each local time, the offsets
// it gives with fold 0 and fold 1 (PEP 495: the earlier and the later reading of a doubled
// time; before and after the change for a skipped one) and whether summer time applies.
struct Oracle {
  int offset0, offset1;
  bool summer0, summer1;
};

std::vector<Oracle> zoneinfoOracle(const std::vector<std::pair<std::string, DateTime>>& cases) {
  // Named by the process: builds and test runs side by side must not share the script.
  const auto script = std::filesystem::temp_directory_path() /
                      ("zodrin_zoneinfo_oracle_" + std::to_string(::getpid()) + ".py");
  {
    std::ofstream py(script);
    py << "import datetime, zoneinfo\n"
          "cases = [\n";
    for (const auto& [zone, t] : cases)
      py << "  ('" << zone << "', datetime.datetime(" << t.year << ", " << t.month << ", " << t.day
         << ", " << t.hour << ", " << t.minute << ", " << t.second << ")),\n";
    py << "]\n"
          "for zone, t in cases:\n"
          "  z = zoneinfo.ZoneInfo(zone)\n"
          "  a, b = t.replace(tzinfo=z), t.replace(tzinfo=z, fold=1)\n"
          "  print(int(a.utcoffset().total_seconds()), int(b.utcoffset().total_seconds()),\n"
          "        int(bool(a.dst())), int(bool(b.dst())))\n";
  }
  FILE* p = popen(("python3 " + script.string()).c_str(), "r");
  EXPECT_NE(p, nullptr) << "python3 is needed as the independent reading of tzdata";
  std::vector<Oracle> out;
  if (!p) return out;
  Oracle o;
  int s0, s1;
  while (std::fscanf(p, "%d %d %d %d", &o.offset0, &o.offset1, &s0, &s1) == 4) {
    o.summer0 = s0, o.summer1 = s1;
    out.push_back(o);
  }
  EXPECT_EQ(pclose(p), 0);
  std::filesystem::remove(script);
  return out;
}

struct ZoneCase {
  const char* what;
  const char* zone;
  DateTime local;
  LocalKind kind;
  int expectedOffset;  // hand-worked offset of the first reading, seconds
};

const ZoneCase kZoneCases[] = {
    {"Moscow before the first Soviet summer time", "Europe/Moscow", at(1981, 3, 15, 12, 0),
     LocalKind::Unique, 3 * 3600},
    {"Moscow in the first Soviet summer time (+4)", "Europe/Moscow", at(1981, 6, 15, 12, 0),
     LocalKind::Unique, 4 * 3600},
    {"Moscow: the hour skipped when it began", "Europe/Moscow", at(1981, 4, 1, 0, 30),
     LocalKind::Missing, 3 * 3600},
    {"Moscow the day before decree time", "Europe/Moscow", at(1930, 6, 20, 12, 0),
     LocalKind::Unique, 2 * 3600},
    {"Moscow the day after decree time", "Europe/Moscow", at(1930, 6, 22, 12, 0), LocalKind::Unique,
     3 * 3600},
    {"Samara in the summer of 1991 (on Moscow time)", "Europe/Samara", at(1991, 6, 15, 12, 0),
     LocalKind::Unique, 3 * 3600},
    {"Samara after it went back to its own time, 1991", "Europe/Samara", at(1991, 10, 25, 12, 0),
     LocalKind::Unique, 4 * 3600},
    {"Kyiv, summer 1991", "Europe/Kyiv", at(1991, 6, 15, 12, 0), LocalKind::Unique, 3 * 3600},
    {"Kyiv, winter 1991 (the atlas's Europe/Kiev)", "Europe/Kiev", at(1991, 12, 15, 12, 0),
     LocalKind::Unique, 2 * 3600},
    {"New York, 20 March under the old US rule", "America/New_York", at(2006, 3, 20, 12, 0),
     LocalKind::Unique, -5 * 3600},
    {"New York, 20 March under the 2007 rule", "America/New_York", at(2007, 3, 20, 12, 0),
     LocalKind::Unique, -4 * 3600},
    {"New York, 31 October under the old rule", "America/New_York", at(2006, 10, 31, 12, 0),
     LocalKind::Unique, -5 * 3600},
    {"New York, 31 October under the 2007 rule", "America/New_York", at(2007, 10, 31, 12, 0),
     LocalKind::Unique, -4 * 3600},
    {"New York, skipped 02:30", "America/New_York", at(2007, 3, 11, 2, 30), LocalKind::Missing,
     -5 * 3600},
    {"New York, doubled 01:30", "America/New_York", at(2007, 11, 4, 1, 30), LocalKind::Doubled,
     -4 * 3600},
    // After 2037 the zone files' closing POSIX rule holds.
    {"New York, summer 2050", "America/New_York", at(2050, 7, 1, 12, 0), LocalKind::Unique,
     -4 * 3600},
    {"New York, doubled 01:30 in 2050", "America/New_York", at(2050, 11, 6, 1, 30),
     LocalKind::Doubled, -4 * 3600},
    {"Sydney, summer 2060 (the southern rule across the new year)", "Australia/Sydney",
     at(2060, 1, 15, 12, 0), LocalKind::Unique, 11 * 3600},
    {"Moscow 1900: Moscow mean time, tzdata's MMT", "Europe/Moscow", at(1900, 3, 13, 12, 0),
     LocalKind::Unique, 2 * 3600 + 30 * 60 + 17},
    {"Yekaterinburg zone before standard time, no place given: the city's LMT",
     "Asia/Yekaterinburg", at(1850, 3, 1, 12, 0), LocalKind::Unique, 4 * 3600 + 2 * 60 + 33},
};

TEST(CivilTime, AgreesWithPythonZoneinfoOnTheZoneHistory) {
  std::vector<std::pair<std::string, DateTime>> cases;
  for (const auto& c : kZoneCases) cases.emplace_back(c.zone, c.local);
  const auto oracle = zoneinfoOracle(cases);
  ASSERT_EQ(oracle.size(), std::size(kZoneCases));
  for (std::size_t i = 0; i < oracle.size(); ++i) {
    const ZoneCase& c = kZoneCases[i];
    SCOPED_TRACE(c.what);
    const Conversion r = convert(c.zone, c.local);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.readings[0].offsetSeconds, c.expectedOffset);
    EXPECT_EQ(r.readings[0].offsetSeconds, oracle[i].offset0);
    EXPECT_EQ(r.readings[0].summerTime, oracle[i].summer0);
    EXPECT_EQ(r.readings[0].ut, dateTimeOf(secondsOf(c.local) - oracle[i].offset0));
    EXPECT_FALSE(r.readings[0].meanTime);
    // Once the zone keeps standard time, the birthplace's longitude changes nothing.
    if (c.local.year >= 1930) {
      const Conversion placed = convert(c.zone, c.local, 30.0);
      EXPECT_EQ(placed.readings[0].offsetSeconds, oracle[i].offset0);
      EXPECT_EQ(placed.kind, c.kind);
    }
    EXPECT_EQ(r.readings.size(), c.kind == LocalKind::Unique ? 1u : 2u);
    if (c.kind == LocalKind::Unique) {
      EXPECT_EQ(oracle[i].offset0, oracle[i].offset1);
      continue;
    }
    EXPECT_EQ(r.readings[1].offsetSeconds, oracle[i].offset1);
    EXPECT_EQ(r.readings[1].summerTime, oracle[i].summer1);
    // A doubled time's readings are the earlier and the later moment; a skipped one's two
    // readings straddle the change the other way round.
    const long long first = secondsOf(r.readings[0].ut), second = secondsOf(r.readings[1].ut);
    EXPECT_EQ(second - first, c.kind == LocalKind::Doubled ? 3600 : -3600);
  }
}

TEST(CivilTime, NamesTheZoneAbbreviationAndTheTzdataVersion) {
  const Conversion summer = convert("Europe/Moscow", at(1981, 6, 15, 12, 0));
  EXPECT_EQ(summer.readings[0].abbrev, "MSD");
  EXPECT_TRUE(summer.readings[0].summerTime);
  const Conversion ny = convert("America/New_York", at(2007, 11, 4, 1, 30));
  EXPECT_EQ(ny.readings[0].abbrev, "EDT");
  EXPECT_EQ(ny.readings[1].abbrev, "EST");
  EXPECT_FALSE(ny.readings[1].summerTime);
  EXPECT_EQ(summer.tzdata, tzdataVersion());
  EXPECT_NE(tzdataVersion(), "unknown");
  EXPECT_EQ(tzdataVersion().size(), 5u);  // "2025b"
}

// Before a zone's first standard time the clocks kept the mean time of their own town:
// longitude / 15 hours, worked out by hand from the town's longitude.
TEST(CivilTime, BeforeStandardTimeTheBirthplaceKeepsItsOwnMeanTime) {
  struct Case {
    const char* what;
    const char* zone;
    double longitude;
    DateTime local, ut;
    int offset;
  } cases[] = {
      // 68.2546° × 240 s = 16381.1 s = 4:33:01, half an hour from Yekaterinburg's 4:02:33.
      {"Tobolsk 1850", "Asia/Yekaterinburg", 68.2546, at(1850, 3, 1, 12, 0),
       at(1850, 3, 1, 7, 26, 59), 16381},
      // 49.1221° × 240 = 11789.3 s = 3:16:29; Moscow's own LMT ended in 1880.
      {"Kazan 1870", "Europe/Moscow", 49.1221, at(1870, 1, 1, 0, 10), at(1869, 12, 31, 20, 53, 31),
       11789},
      // West of Greenwich: −74.006° × 240 = −17761.4 s = −4:56:01.
      {"New York 1850", "America/New_York", -74.0060, at(1850, 7, 4, 9, 0),
       at(1850, 7, 4, 13, 56, 1), -17761},
      // Periods named after the zone's city were that city's mean time, not the birthplace's.
      // Petrograd 30.3141° × 240 = 7275.4 s = 2:01:15 (tzdata's MMT: Moscow's 2:30:17).
      {"Petrograd 1915", "Europe/Moscow", 30.3141, at(1915, 6, 1, 12, 0), at(1915, 6, 1, 9, 58, 45),
       7275},
      // Kazan 1897: 3:16:29, 46 minutes from Moscow's.
      {"Kazan 1897", "Europe/Moscow", 49.1221, at(1897, 3, 1, 6, 0), at(1897, 3, 1, 2, 43, 31),
       11789},
      // Kharkiv 36.2527° × 240 = 8700.6 s = 2:25:01 (tzdata's KMT: Kyiv's 2:02:04).
      {"Kharkiv 1910", "Europe/Kyiv", 36.2527, at(1910, 1, 1, 12, 0), at(1910, 1, 1, 9, 34, 59),
       8701},
      // Nizhny Novgorod 44.0021° × 240 = 10560.5 s = 2:56:01 (rounded half up).
      {"Nizhny Novgorod 1900", "Europe/Moscow", 44.0021, at(1900, 1, 1, 0, 0),
       at(1899, 12, 31, 21, 3, 59), 10561},
      // Murmansk 33.0827° × 240 = 7939.8 s = 2:12:20.
      {"Murmansk 1917", "Europe/Moscow", 33.0827, at(1917, 3, 1, 12, 0), at(1917, 3, 1, 9, 47, 40),
       7940},
      // Vilnius 25.2798° × 240 = 6067.2 s = 1:41:07 (tzdata's WMT: Warsaw's 1:24:00).
      {"Vilnius 1900", "Europe/Vilnius", 25.2798, at(1900, 6, 1, 12, 0), at(1900, 6, 1, 10, 18, 53),
       6067},
      // Yekaterinburg 60.6122° × 240 = 14546.9 s = 4:02:27 (tzdata's PMT 1916–1919: Perm's).
      {"Yekaterinburg 1918", "Asia/Yekaterinburg", 60.6122, at(1918, 1, 1, 12, 0),
       at(1918, 1, 1, 7, 57, 33), 14547},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Conversion r = convert(c.zone, c.local, c.longitude);
    ASSERT_TRUE(r);
    ASSERT_EQ(r.kind, LocalKind::Unique);
    EXPECT_TRUE(r.readings[0].meanTime);
    EXPECT_FALSE(r.readings[0].summerTime);
    EXPECT_EQ(r.readings[0].offsetSeconds, c.offset);
    EXPECT_EQ(r.readings[0].ut, c.ut);
    Reading back;
    DateTime local;
    ASSERT_TRUE(toLocal(c.ut, c.zone, c.longitude, back, local));
    EXPECT_EQ(local, c.local);
    EXPECT_TRUE(back.meanTime);
  }
  // After the first standard time the longitude changes nothing.
  const Conversion later = convert("Asia/Yekaterinburg", at(1950, 3, 1, 12, 0), 68.2546);
  EXPECT_FALSE(later.readings[0].meanTime);
  EXPECT_EQ(later.readings[0].offsetSeconds, 5 * 3600);
  // The zone's own offset it replaced is kept beside it.
  const Conversion petrograd = convert("Europe/Moscow", at(1915, 6, 1, 12, 0), 30.3141);
  EXPECT_EQ(petrograd.readings[0].abbrev, "MMT");
  EXPECT_EQ(petrograd.readings[0].zoneOffsetSeconds, 9017);
}

// The summer time of 1917–1919 was kept on each town's own clock: Petrograd's 2:01:15 an hour
// ahead in July 1917 (tzdata's MST, Moscow's 3:31:19) and two in June 1918 (MDST).
TEST(CivilTime, SummerTimeBeforeStandardTimeIsKeptOnTheBirthplacesMeanTime) {
  const Conversion july = convert("Europe/Moscow", at(1917, 7, 15, 12, 0), 30.3141);
  ASSERT_EQ(july.kind, LocalKind::Unique);
  EXPECT_TRUE(july.readings[0].meanTime);
  EXPECT_TRUE(july.readings[0].summerTime);
  EXPECT_EQ(july.readings[0].offsetSeconds, 7275 + 3600);
  const Conversion june = convert("Europe/Moscow", at(1918, 6, 15, 12, 0), 30.3141);
  EXPECT_EQ(june.readings[0].offsetSeconds, 7275 + 7200);
  // From 1 July 1919 (MSD, +4) the longitude changes nothing.
  const Conversion standard = convert("Europe/Moscow", at(1919, 7, 15, 12, 0), 30.3141);
  EXPECT_FALSE(standard.readings[0].meanTime);
  EXPECT_EQ(standard.readings[0].offsetSeconds, 4 * 3600);
}

// A change of the zone city's clock is no change of the birthplace's: tzdata's LMT became
// Moscow's MMT at the start of 1880 (both Moscow's +2:30:17, so a Petrograd birth at its own
// 2:01:15 would meet a 29-minute gap), and MMT was measured anew on 3 July 1916 (+2:31:19, a
// 62-second gap). Neither is a skipped time in Petrograd.
TEST(CivilTime, TheZoneCitysMeanTimeMakesNoSkippedOrDoubledTimeElsewhere) {
  for (const DateTime& t : {at(1879, 12, 31, 23, 50), at(1880, 1, 1, 0, 10),
                            at(1916, 7, 3, 0, 0, 30), at(1916, 7, 2, 23, 59, 59)}) {
    SCOPED_TRACE(isoDateTime(t));
    const Conversion r = convert("Europe/Moscow", t, 30.3141);
    ASSERT_EQ(r.kind, LocalKind::Unique);
    EXPECT_EQ(r.readings[0].offsetSeconds, 7275);
  }
}

// Khabarovsk (135.0719° E, 9:00:17) lies in the Vladivostok zone, whose mean time ended on
// 15 November 1922 at 00:00 of Vladivostok's 8:47:31 (14 November 15:12:29 UT). Khabarovsk's
// clocks then went back 17 seconds to +9: those 17 seconds happened twice.
TEST(CivilTime, TheEndOfTheBirthplacesMeanTimeCanDoubleAMoment) {
  const double khabarovsk = 135.0719;  // × 240 = 32417.3 s
  const Conversion r = convert("Asia/Vladivostok", at(1922, 11, 15, 0, 12, 35), khabarovsk);
  ASSERT_EQ(r.kind, LocalKind::Doubled);
  EXPECT_TRUE(r.readings[0].meanTime);
  EXPECT_EQ(r.readings[0].ut, at(1922, 11, 14, 15, 12, 18));
  EXPECT_FALSE(r.readings[1].meanTime);
  EXPECT_EQ(r.readings[1].ut, at(1922, 11, 14, 15, 12, 35));
  EXPECT_EQ(convert("Asia/Vladivostok", at(1922, 11, 15, 0, 12, 50), khabarovsk).kind,
            LocalKind::Unique);
}

// Julian to Gregorian worked out by hand: the calendars were 12 days apart from 1 March 1700
// (Julian) to 28 February 1900 and 13 days from then until 2100; 1900 was a Julian leap year.
TEST(CivilTime, AJulianDateBecomesTheGregorianDateTheChartUses) {
  struct Case {
    DateTime julian, gregorian;
  } cases[] = {
      {at(1900, 2, 28, 12, 0), at(1900, 3, 12, 12, 0)},
      {at(1900, 2, 29, 12, 0), at(1900, 3, 13, 12, 0)},  // no such Gregorian day
      {at(1900, 3, 1, 12, 0), at(1900, 3, 14, 12, 0)},
      {at(1899, 12, 31, 23, 0), at(1900, 1, 12, 23, 0)},
      {at(1918, 1, 31, 8, 0), at(1918, 2, 13, 8, 0)},  // the last Julian day in Russia
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(isoDateTime(c.julian));
    const Conversion r = convert("Europe/Moscow", c.julian, 37.6156, Calendar::Julian);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.gregorian, c.gregorian);
    EXPECT_EQ(r.readings[0].ut, dateTimeOf(secondsOf(c.gregorian) - r.readings[0].offsetSeconds));
    // Moscow's own mean time: 37.6156° × 240 = 9027.7 s = 2:30:28.
    if (c.gregorian.year == 1900) {
      EXPECT_EQ(r.readings[0].offsetSeconds, 9028);
    }
  }
  EXPECT_FALSE(convert("Europe/Moscow", at(1900, 2, 29, 12, 0)));  // Gregorian: no such day
}

LocalEntry entry(DateTime local, const char* zone, std::optional<double> longitude = {},
                 std::optional<int> offset = {}) {
  LocalEntry e;
  e.local = local;
  e.zone = zone;
  e.longitude = longitude;
  e.offsetOverride = offset;
  return e;
}

TEST(CivilTime, ABadEntryIsRefusedWithWhatIsWrong) {
  struct Case {
    const char* what;
    LocalEntry entry;
    CivilError error;
  } cases[] = {
      {"30 February", entry(at(1990, 2, 30, 12, 0), "Europe/Moscow"), CivilError::BadDate},
      {"month 13", entry(at(1990, 13, 1, 12, 0), "Europe/Moscow"), CivilError::BadDate},
      {"year 0", entry(at(0, 1, 1, 12, 0), "Europe/Moscow"), CivilError::BadDate},
      {"hour 25", entry(at(1990, 1, 1, 25, 0), "Europe/Moscow"), CivilError::BadTime},
      {"minute 60", entry(at(1990, 1, 1, 12, 60), "Europe/Moscow"), CivilError::BadTime},
      {"unknown zone", entry(at(1990, 1, 1, 12, 0), "Mars/Olympus"), CivilError::UnknownZone},
      {"no zone", entry(at(1990, 1, 1, 12, 0), ""), CivilError::UnknownZone},
      {"longitude 200", entry(at(1990, 1, 1, 12, 0), "Europe/Moscow", 200.0),
       CivilError::BadLongitude},
      {"offset 19 h", entry(at(1990, 1, 1, 12, 0), "", {}, 19 * 3600), CivilError::BadOffset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Conversion r = toUniversal(c.entry);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.readings.empty());
  }
}

TEST(CivilTime, AnOffsetGivenByHandWinsOverTheZone) {
  LocalEntry e = entry(at(1981, 6, 15, 0, 30), "Europe/Moscow", 37.6, 5 * 3600);
  const Conversion r = toUniversal(e);
  ASSERT_TRUE(r);
  ASSERT_EQ(r.readings.size(), 1u);
  EXPECT_EQ(r.readings[0].ut, at(1981, 6, 14, 19, 30));
  EXPECT_EQ(r.readings[0].offsetSeconds, 5 * 3600);
  EXPECT_FALSE(r.readings[0].summerTime);
  EXPECT_TRUE(r.tzdata.empty());
  e.zone.clear();  // a village by hand: no zone needed
  EXPECT_TRUE(toUniversal(e));
}

TEST(CivilTime, UniversalTimeBackToTheLocalClock) {
  Reading r;
  DateTime local;
  ASSERT_TRUE(toLocal(at(2007, 11, 4, 5, 30), "America/New_York", {}, r, local));
  EXPECT_EQ(local, at(2007, 11, 4, 1, 30));
  EXPECT_EQ(r.abbrev, "EDT");
  ASSERT_TRUE(toLocal(at(2007, 11, 4, 6, 30), "America/New_York", {}, r, local));
  EXPECT_EQ(local, at(2007, 11, 4, 1, 30));
  EXPECT_EQ(r.abbrev, "EST");
  EXPECT_FALSE(toLocal(at(2007, 11, 4, 6, 30), "Nowhere/Town", {}, r, local));
}

TEST(CivilTime, TextForms) {
  EXPECT_EQ(parseDateTime("1978-05-12 02:52"), at(1978, 5, 12, 2, 52));
  EXPECT_EQ(parseDateTime("1978-05-12T02:52:07"), at(1978, 5, 12, 2, 52, 7));
  EXPECT_EQ(parseDateTime("1978-05-12 25:00"), at(1978, 5, 12, 25, 0));  // range is checked later
  for (const char* bad : {"", "1978-05-12", "1978-5-12 02:52",
                          "1978-05-12 02:52:", "12.05.1978 2:52", "1978-05-12 02:52:07x"})
    EXPECT_FALSE(parseDateTime(bad)) << bad;
  EXPECT_EQ(isoDateTime(at(1978, 5, 11, 23, 52)), "1978-05-11T23:52:00");
  EXPECT_EQ(dateTimeOf(secondsOf(at(1850, 2, 28, 23, 59, 59)) + 1), at(1850, 3, 1, 0, 0));
  EXPECT_EQ(dateTimeOf(-1), at(1969, 12, 31, 23, 59, 59));

  EXPECT_EQ(formatOffset(10800), "+03:00");
  EXPECT_EQ(formatOffset(-17762), "-04:56:02");
  EXPECT_EQ(parseOffset("+3"), 10800);
  EXPECT_EQ(parseOffset("3:30"), 12600);
  EXPECT_EQ(parseOffset("-4:56:02"), -17762);
  EXPECT_EQ(parseOffset("+0"), 0);
  for (const char* bad : {"", "+", "3:", "3:75", "19", "+3h", "1:2:3:4"})
    EXPECT_FALSE(parseOffset(bad)) << bad;
}

}  // namespace
}  // namespace zodrin::civil
