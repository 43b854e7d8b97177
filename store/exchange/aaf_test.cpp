/*
 * Checks the AAF reader and writer on single fields, on fixture files and on short texts built in
 * place. Field tests call the parse and format functions directly with tables of good and bad
 * spellings. File tests take the bytes of a fixture through encoding detection and conversion to
 * UTF-8 into parseAaf, then look at the records, their problems and the times computed from them.
 * The last two tests send records back through formatAaf and parse the result again. The tests
 * share no state and can run in any order.
 */
#include "store/exchange/aaf.h"

#include <gtest/gtest.h>

#include "store/exchange/encoding.h"
#include "tests/support/files.h"

namespace zodrin::exchange {

// GoogleTest finds this by the namespace of Problem, so it has to stay outside the unnamed
// namespace below; inside it the lookup would miss it and a failure would not print as line and
// text.
void PrintTo(const Problem& p, std::ostream* os) { *os << p.line << ": " << p.text; }

namespace {

// Gives the bytes in the file's own encoding, so that detectEncoding can be tested on them. The
// build has to define ZODRIN_SOURCE_DIR.
std::string fixture(const std::string& name) {
  return test::readWhole(std::string(ZODRIN_SOURCE_DIR) + "/data/fixtures/aaf/" + name);
}

AafFile parseFixture(const std::string& name) {
  const std::string bytes = fixture(name);
  return parseAaf(toUtf8(bytes, detectEncoding(bytes)));
}

// The reference points into the file passed in. A caller that passes a temporary must copy the
// record within the same statement, as the Walsh case below does. With equal names the first
// record wins; a missing name throws, which fails the test.
const AafRecord& named(const AafFile& file, std::string_view name) {
  for (const AafRecord& r : file.records)
    if (r.name == name) return r;
  throw std::runtime_error("no record " + std::string(name));
}

// The digits before the letters are hours, those after them minutes, with seconds after a colon:
// 0e21:48 is 21 * 60 + 48 = 1308. West makes the whole value negative, so 3hw30 is -(3 * 3600 + 30
// * 60) = -12600. Zero needs no direction, any other hour does: 0h is read, 1h is not.
TEST(AafFields, Zones) {
  struct Case {
    const char* text;
    std::optional<int> seconds;
  } cases[] = {
      {"1he", 3600},
      {"1he00", 3600},
      {"5hw", -5 * 3600},
      {"5hw00", -5 * 3600},
      {"0e21:48", 1308},
      {"0he21:48", 1308},
      {"3hw30", -12600},
      {"5he45", 20700},
      {"0", 0},
      {"0h", 0},
      {"12he", 43200},
      {"1HE00", 3600},
      {"16he", std::nullopt},
      {"1h", std::nullopt},
      {"1hx", std::nullopt},
      {"1he60", std::nullopt},
      {"e1", std::nullopt},
      {"1he00x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseZone(c.text), c.seconds) << c.text;
  // Goes through the writer and back. -1308 checks that the sign survives when the hours are zero
  // and only minutes and seconds carry the value.
  for (int s : {3600, -18000, 1308, -1308, 20700, 0}) EXPECT_EQ(parseZone(formatZone(s)), s);
}

// The limit holds for the whole value, not for the degrees alone: 180w00 passes and 90n01 fails
// although its degrees are within 90. A letter of the other axis (49e05 as a latitude) is refused,
// which catches swapped fields.
TEST(AafFields, Coordinates) {
  struct Case {
    const char* text;
    char positive, negative;
    int max;
    std::optional<int> arcSeconds;
  } cases[] = {
      {"49n05", 'n', 's', 90, 49 * 3600 + 300},
      {"33s52", 'n', 's', 90, -(33 * 3600 + 52 * 60)},
      {"8e11", 'e', 'w', 180, 8 * 3600 + 660},
      {"71w04", 'e', 'w', 180, -(71 * 3600 + 240)},
      {"55N45:30", 'n', 's', 90, 55 * 3600 + 45 * 60 + 30},
      {"0n", 'n', 's', 90, 0},
      {"180w00", 'e', 'w', 180, -180 * 3600},
      {"91n00", 'n', 's', 90, std::nullopt},
      {"90n01", 'n', 's', 90, std::nullopt},
      {"49e05", 'n', 's', 90, std::nullopt},
      {"49n60", 'n', 's', 90, std::nullopt},
      {"49.5", 'n', 's', 90, std::nullopt},
      {"n05", 'n', 's', 90, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseCoordinate(c.text, c.positive, c.negative, c.max), c.arcSeconds) << c.text;
  // Minutes are padded to two digits, and seconds are written only when they are not zero.
  EXPECT_EQ(formatCoordinate(-(71 * 3600 + 240), 'e', 'w'), "71w04");
  EXPECT_EQ(formatCoordinate(55 * 3600 + 45 * 60 + 30, 'n', 's'), "55n45:30");
}

TEST(AafFields, DatesTimesSummerTimeAndJulianDays) {
  EXPECT_EQ(parseDate("19.1.1839"), (Date{1839, 1, 19}));
  EXPECT_EQ(parseDate("01.02.-500"), (Date{-500, 2, 1}));
  EXPECT_EQ(parseDate("1839-01-19"), std::nullopt);
  EXPECT_EQ(parseDate("19.1."), std::nullopt);
  // The date part must stay at its default, since the comparison covers it too.
  EXPECT_EQ(parseClockTime("1:00"), (DateTime{{}, 1, 0, 0}));
  EXPECT_EQ(parseClockTime("23:59:59"), (DateTime{{}, 23, 59, 59}));
  EXPECT_EQ(parseClockTime("24:00"), std::nullopt);
  EXPECT_EQ(parseClockTime("12:60"), std::nullopt);
  EXPECT_EQ(parseClockTime("12"), std::nullopt);
  EXPECT_EQ(parseSummerTime("0"), (SummerTime{SummerTime::Kind::Hours, 0}));
  EXPECT_EQ(parseSummerTime("1"), (SummerTime{SummerTime::Kind::Hours, 1}));
  EXPECT_EQ(parseSummerTime("m"), (SummerTime{SummerTime::Kind::MeanTime, 0}));
  EXPECT_EQ(parseSummerTime("L"), (SummerTime{SummerTime::Kind::MeanTime, 0}));
  // A star gives a value of kind Unknown, not an empty optional, so an unknown summer time stays
  // distinct from an unreadable one such as 3.
  EXPECT_EQ(parseSummerTime("*"), SummerTime{});
  EXPECT_EQ(parseSummerTime("3"), std::nullopt);
  EXPECT_EQ(parseSummerTime("yes"), std::nullopt);
  EXPECT_EQ(parseJulianDay("2392758.526528"), 2392758.526528);
  EXPECT_EQ(parseJulianDay("0034561.34000"), 34561.34);
  EXPECT_EQ(parseJulianDay("2392758,5"), std::nullopt);
  EXPECT_EQ(parseJulianDay("nan"), std::nullopt);
  // A finite number, yet far too large for a moment held in 64 bits, so being a valid double is
  // not enough.
  EXPECT_EQ(parseJulianDay("1e300"), std::nullopt);
  // Seven digits before the point and six after it. The last place is 0.0864 seconds, fine enough
  // to keep the second.
  EXPECT_EQ(formatJulianDay(34561.34), "0034561.340000");
}

// Other programs' exports: a calendar mark after the year, '*' for the summer time beside
// the zone (the zone is then the clock's whole offset), '*' for the sex, a comment over
// lines without '#', the source's rating on #CWORD.
TEST(AafFile, ReadsWhatOtherProgramsWrite) {
  const AafFile file = parseFixture("other_programs.aaf");
  EXPECT_TRUE(file.problems.empty());
  ASSERT_EQ(file.records.size(), 4u);
  // The message is evaluated only when the check fails, so problems[0] is not touched on an empty
  // list.
  for (const AafRecord& r : file.records) EXPECT_TRUE(r.problems.empty()) << r.problems[0].text;
  const AafRecord &zofia = file.records[0], &georg = file.records[1], &petr = file.records[2],
                  &alex = file.records[3];
  EXPECT_EQ(zofia.calendarMark, Calendar::Gregorian);
  EXPECT_EQ(georg.date, (Date{1809, 1, 19}));
  EXPECT_EQ(recordCalendar(georg), Calendar::Gregorian);
  EXPECT_EQ(recordCalendar(petr), Calendar::Julian);  // after 1582: only the mark says so
  // 3 March 1799 (Julian) is 14 March (Gregorian): 11:00 at +2:30:17 is 08:29:43 UT.
  EXPECT_EQ(utFromLocalEntry(petr), momentOf({{1799, 3, 14}, 8, 29, 43}, Calendar::Gregorian));
  EXPECT_EQ(offsetSeconds(zofia), 84 * 60);
  EXPECT_EQ(offsetSeconds(georg), 46 * 60 + 20);
  EXPECT_EQ(offsetSeconds(alex), -5 * 3600);
  EXPECT_EQ(alex.type, "");
  // The indent of the third line belongs to the comment and is kept.
  EXPECT_EQ(zofia.comment,
            "Born at dawn according to the parish register;\n"
            "the family's letters say \"before sunrise\".\n"
            "   Copied from a biography, p. 12.");
  ASSERT_EQ(zofia.other.size(), 1u);
  EXPECT_EQ(zofia.other[0].tag, "CWORD");
  // A mark names the calendar the day is checked in: 29 February 1900 was a Julian day only.
  EXPECT_TRUE(parseAaf("#A93:A,*,m,29.2.1900J,12:00,*,*").records[0].problems.empty());
  EXPECT_FALSE(parseAaf("#A93:A,*,m,29.2.1900G,12:00,*,*").records[0].problems.empty());
  EXPECT_FALSE(parseAaf("#A93:A,*,m,1.2.1900X,12:00,*,*").records[0].problems.empty());
  EXPECT_NE(formatAaf({petr}).find(",m,3.3.1799J,11:00,"), std::string::npos);
}

TEST(AafFile, ReadsTheHandWrittenSample) {
  const AafFile file = parseFixture("sample.aaf");
  EXPECT_TRUE(file.problems.empty());
  ASSERT_EQ(file.records.size(), 8u);

  const AafRecord& anna = file.records[0];
  // Lines are counted from the start of the file, including what stands before the first record.
  EXPECT_EQ(anna.line, 2);
  EXPECT_EQ(anna.name, "Соколова");
  EXPECT_EQ(anna.firstName, "Анна");
  EXPECT_EQ(anna.type, "f");
  EXPECT_EQ(anna.date, (Date{1978, 5, 12}));
  EXPECT_EQ(anna.time, (DateTime{{}, 2, 52, 0}));
  EXPECT_EQ(anna.place, "Москва");
  EXPECT_EQ(anna.country, "RU");
  EXPECT_EQ(anna.b93Line, 3);
  EXPECT_EQ(anna.latitude, 55 * 3600 + 45 * 60);
  EXPECT_EQ(anna.longitude, 37 * 3600 + 37 * 60);
  EXPECT_EQ(anna.zone, 3 * 3600);
  EXPECT_EQ(anna.summer, (SummerTime{SummerTime::Kind::Hours, 0}));
  EXPECT_EQ(anna.zoneName, "MSK");
  EXPECT_EQ(anna.comment, "Записано со слов матери.\nВремя по роддому.");
  // The comma stays in the text: #SRC is not split into fields.
  EXPECT_EQ(anna.source, "AA,свидетельство о рождении");
  EXPECT_TRUE(anna.problems.empty());

  const AafRecord& klaus = named(file, "Brandt");
  EXPECT_EQ(klaus.julianDay, std::nullopt);
  EXPECT_EQ(klaus.zone, std::nullopt);
  EXPECT_EQ(klaus.summer.kind, SummerTime::Kind::Unknown);
  EXPECT_EQ(offsetSeconds(klaus), std::nullopt);
  EXPECT_EQ(named(file, "Stadtfest").type, "e");
  EXPECT_EQ(named(file, "Stadtfest").time, std::nullopt);
  EXPECT_EQ(named(file, "Walsh").type, "f");  // w
  EXPECT_EQ(named(file, "Lindqvist").b93Line, 0);

  const AafRecord& jan = named(file, "Kowalski");
  // The impossible date is reported once and the field left empty, so no later computation can use
  // it.
  ASSERT_EQ(jan.problems.size(), 1u);
  EXPECT_EQ(jan.problems[0], (Problem{11, "date '31.2.1980' is no day of the calendar"}));
  EXPECT_EQ(jan.date, std::nullopt);
}

// The Julian day of #B93 against the local entry with its zone and summer time, for every
// record of the fixtures that has both: they agree to the second, but for the one record
// written with a wrong Julian day.
TEST(AafFile, JulianDayAgreesWithTheLocalEntry) {
  // Guards the loop against passing because every record was skipped: a reader that lost all
  // Julian days would otherwise go unnoticed.
  int compared = 0;
  for (const char* name : {"sample.aaf", "cp1251.aaf", "windows1252.aaf"}) {
    for (const AafRecord& r : parseFixture(name).records) {
      const std::optional<int64_t> fromJd = utFromJulianDay(r), fromLocal = utFromLocalEntry(r);
      if (!fromJd || !fromLocal) continue;
      ++compared;
      SCOPED_TRACE(r.name);
      // The sign matters: Novak's Julian day lies before the local entry.
      EXPECT_EQ(*fromJd - *fromLocal, r.name == "Novak" ? -300 : 0);
    }
  }
  EXPECT_EQ(compared, 6);
  const AafRecord walsh = named(parseFixture("sample.aaf"), "Walsh");
  // An absolute time, since the comparison above would not see an error common to both ways.
  EXPECT_EQ(dateTimeOf(*utFromJulianDay(walsh), Calendar::Gregorian),
            (DateTime{{1962, 7, 5}, 3, 40, 0}));
}

TEST(AafFile, MeanTimeFromTheLongitude) {
  const AafFile file =
      parseAaf("#A93:A,*,m,19.1.1839,1:00,Aix-En-Provence,F\n#B93:2392758.526528,43n31,5e27,*,L\n");
  ASSERT_EQ(file.records.size(), 1u);
  // 5 deg 27 min east is 21 min 48 s of time.
  EXPECT_EQ(offsetSeconds(file.records[0]), 1308);
  // 1:00:00 less 21:48 is 0:38:12. The fraction .526528 of a day is 45492 seconds, or 12:38:12
  // after the noon at which a Julian day begins, hence also 0:38:12.
  EXPECT_EQ(utFromLocalEntry(file.records[0]), utFromJulianDay(file.records[0]));
}

// Both code pages use one byte per letter and give the same byte different letters: 0xFC is ü in
// Windows-1252 and ь in Windows-1251. A wrong guess therefore yields wrong names rather than an
// error.
TEST(AafFile, ReadsTheCodePages) {
  const std::string cyrillic = fixture("cp1251.aaf");
  EXPECT_EQ(detectEncoding(cyrillic), Encoding::Cp1251);
  const AafFile a = parseFixture("cp1251.aaf");
  ASSERT_EQ(a.records.size(), 1u);
  EXPECT_EQ(a.records[0].name, "Кузнецов");
  EXPECT_EQ(a.records[0].place, "Санкт-Петербург");
  EXPECT_EQ(a.records[0].comment, "Старший сын, роды в срок.");
  EXPECT_EQ(detectEncoding(fixture("windows1252.aaf")), Encoding::Windows1252);
  const AafFile w = parseFixture("windows1252.aaf");
  ASSERT_EQ(w.records.size(), 1u);
  EXPECT_EQ(w.records[0].firstName, "Jürgen");
  EXPECT_EQ(w.records[0].place, "München");
}

TEST(AafFile, NamesTheLineOfEachFault) {
  const AafFile file = parseAaf(
      "stray words\n"                           // 1: no chunk to continue
      "#B93:2440000.5,1n00,1e00,0,0\n"          // 2: before any record
      "#A93:One,*,m,1.1.1990,12:00,Here\n"      // 3: six fields
      "#A93:Two,*,m,1.1.1990,25:00,Here,X\n"    // 4: bad time
      "#B93:2447893.0,91n00,1e00,1hx,0\n"       // 5: bad latitude and zone
      "#B93:2447893.0,1n00,1e00,1he,0\n"        // 6: a second #B93
      "#A93 no colon\n"                         // 7
      "#A93:Three,*,m,1.1.1990,12:00,Here,X\n"  // 8
      "#B93:2447893.0,1n00,1e00,1he\n");        // 9: four fields
  // Comparing whole lists also fixes the order and shows that nothing else was reported. The line
  // without a colon goes to the file's problems, although record Two is open at that point.
  EXPECT_EQ(file.problems, (std::vector<Problem>{
                               {1, "text outside any chunk: 'stray words'"},
                               {2, "#B93 before the first #A93 record"},
                               {7, "'#A93 no colon' is no chunk: '#', a tag and ':' expected"}}));
  ASSERT_EQ(file.records.size(), 3u);
  EXPECT_EQ(file.records[0].problems,
            (std::vector<Problem>{{3,
                                   "#A93 has 6 fields; 7 expected (name, first name, sex, "
                                   "date, time, place, country)"}}));
  EXPECT_EQ(file.records[1].problems,
            (std::vector<Problem>{{4, "time '25:00' is not hours:minutes[:seconds] of a day"},
                                  {5, "latitude '91n00' is not like 49n05 (at most 90)"},
                                  {5, "zone '1hx' is not like 1he00, 5hw or 0e21:48"},
                                  {6, "a second #B93 in the record of line 4"}}));
  EXPECT_EQ(file.records[2].problems,
            (std::vector<Problem>{{9,
                                   "#B93 has 4 fields; 5 expected (Julian day, latitude, "
                                   "longitude, zone, summer time)"}}));
}

TEST(AafFile, WritesWhatItReads) {
  for (const char* name : {"sample.aaf", "cp1251.aaf", "windows1252.aaf", "other_programs.aaf"}) {
    SCOPED_TRACE(name);
    const AafFile first = parseFixture(name);
    const std::string written = formatAaf(first.records);
    const AafFile again = parseAaf(written);
    ASSERT_EQ(again.records.size(), first.records.size());
    // Line numbers and problems are left out: a faulty date was dropped on reading and is written
    // as a star, so the second reading finds no fault there.
    for (size_t k = 0; k < first.records.size(); ++k) {
      const AafRecord &a = first.records[k], &b = again.records[k];
      SCOPED_TRACE(a.name);
      EXPECT_EQ(b.name, a.name);
      EXPECT_EQ(b.firstName, a.firstName);
      EXPECT_EQ(b.type, a.type);
      EXPECT_EQ(b.date, a.date);
      EXPECT_EQ(b.calendarMark, a.calendarMark);
      EXPECT_EQ(b.time, a.time);
      EXPECT_EQ(b.place, a.place);
      EXPECT_EQ(b.country, a.country);
      // Compared as moments, because the writer rounds the Julian day to six decimals and the
      // doubles themselves may differ.
      EXPECT_EQ(utFromJulianDay(b), utFromJulianDay(a));
      EXPECT_EQ(b.latitude, a.latitude);
      EXPECT_EQ(b.longitude, a.longitude);
      EXPECT_EQ(b.zone, a.zone);
      EXPECT_EQ(b.summer, a.summer);
      EXPECT_EQ(b.zoneName, a.zoneName);
      EXPECT_EQ(b.comment, a.comment);
      EXPECT_EQ(b.source, a.source);
    }
    // Written once, the text is what the writer writes again.
    EXPECT_EQ(formatAaf(again.records), written);
  }
  // 2:52 at three hours east is 23:52 UT of the day before, 11 h 52 min after noon: 42720 / 86400
  // = .494444.
  const std::string anna = formatAaf({parseFixture("sample.aaf").records[0]});
  EXPECT_EQ(anna,
            "#A93:Соколова,Анна,f,12.5.1978,2:52,Москва,RU\r\n"
            "#B93:2443640.494444,55n45,37e37,3he00,0\r\n"
            "#ZNAM:MSK\r\n"
            "#COM:Записано со слов матери.\r\nВремя по роддому.\r\n"
            "#SRC:AA,свидетельство о рождении\r\n");
}

TEST(AafFile, WritingKeepsFieldsAndLinesApart) {
  AafRecord r;
  r.name = "Smith, Jr.";
  r.type = "m";
  // Holds both a line feed and a lone carriage return, each followed by '#'. Written unchanged,
  // the last line would begin a new record on reading.
  r.comment = "first\n#not a chunk\r#A93:nor this";
  r.other.push_back({0, "VIA", "an archive"});
  const std::string text = formatAaf({r});
  // The comma in the name becomes a semicolon, since a comma would shift the fields after it; this
  // change is not undone on reading. There is no #B93, as the record has neither coordinates nor a
  // Julian day.
  EXPECT_EQ(text,
            "#A93:Smith; Jr.,*,m,*,*,*,*\r\n#COM:first\r\n #not a chunk\r\n #A93:nor this\r\n"
            "#VIA:an archive\r\n");
  // The blank before '#' is the writer's, not the comment's: it does not grow on each trip.
  const AafFile back = parseAaf(text);
  ASSERT_EQ(back.records.size(), 1u);
  // The lone carriage return comes back as a line feed, so line ends are unified, not preserved.
  EXPECT_EQ(back.records[0].comment, "first\n#not a chunk\n#A93:nor this");
  EXPECT_EQ(back.records[0].other.size(), 1u);
}

}  // namespace
}  // namespace zodrin::exchange
