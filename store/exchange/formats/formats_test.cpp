/*
 * Checks the readers of other programs' chart files on text and bytes built inside the tests,
 * without an archive or fixture files. Each reader returns records with their problems and notes,
 * and the tests reduce a record to UT seconds, an offset and arc seconds so that different
 * notations can be compared. Solar Fire is binary, so its input is assembled field by field at the
 * offsets parseSolarFire reads; the builder and the reader have to change together. The last tests
 * call format detection, event wording and number parsing directly.
 */
#include "store/exchange/formats/formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstring>

#include "store/exchange/formats/detail.h"

namespace zodrin::exchange {
namespace {

// The moment a record stands for: its Julian day, else its local entry and offset.
int64_t utOf(const AafRecord& r) {
  if (const auto jd = utFromJulianDay(r)) return *jd;
  const auto ut = utFromLocalEntry(r);
  // EXPECT lets the test continue, and the 0 returned below then normally fails the caller's
  // comparison as well. The name in the message tells which record had neither a Julian day nor a
  // usable local entry.
  EXPECT_TRUE(ut.has_value()) << r.name;
  return ut.value_or(0);
}

// The result is in seconds of Universal time, so a test may subtract an offset in seconds from it
// directly. The arguments are always read as Gregorian, also when the file under test holds a
// Julian date.
int64_t moment(int y, int mo, int d, int h, int mi, int s = 0) {
  return momentOf({{y, mo, d}, h, mi, s}, Calendar::Gregorian);
}

// front() is reached only when the expectation fails, that is when there is at least one problem,
// because the streamed message is not evaluated on success. Notes are left out on purpose of this
// check: a record with notes still passes, and tests that care about them count them separately.
void expectClean(const ForeignFile& f) {
  EXPECT_TRUE(f.problems.empty()) << f.problems.front().text;
  for (const ForeignRecord& r : f.records)
    for (const Problem& p : r.record.problems) ADD_FAILURE() << r.record.name << ": " << p.text;
}

// A Solar Fire chart file of the given charts, written byte by byte as the layout says.
struct SfChart {
  // Charts are written as positional brace lists, so the order of these members is part of every
  // call; swapping two of the same type would compile and silently change the test data.
  std::string name, city, region;
  // Degrees with west positive, the opposite of the records' sign: Moscow at 37°37' E is entered
  // as -37.616667, and the reader negates it.
  float lonWest, lat;
  int year, month, day, hour, minute, second;
  // Hours with west positive, so UTC+3 is entered as -3.
  float zoneWest;
  // A value of 1 in lmt makes the reader mark the time as mean time; kind becomes the record's
  // type, with 1 read as "m" and 2 as "f".
  int lmt, kind;
  std::vector<std::pair<std::string, std::array<int, 3>>> subCharts;  // name, y m d
  // May hold NUL bytes, since its length is written in front of it.
  std::string notes;
};
// Low byte first, matching Bytes::u16. Masking also gives a negative year its two's complement
// bytes, which i16 turns back.
void put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, uint32_t v) {
  for (int k = 0; k < 4; ++k) b += static_cast<char>((v >> (8 * k)) & 0xFF);
}
// Copies the bit pattern into an integer first, so the bytes come out low end first whatever the
// order of the machine running the test.
void putF(std::string& b, float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  put32(b, v);
}
// Cuts or pads to exactly n bytes, because a field of another width would shift every offset after
// it. The blanks are trimmed again by Bytes::text.
void putText(std::string& b, const std::string& s, size_t n) {
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  b += t;
}
std::string solarFire(const std::vector<SfChart>& charts) {
  std::string b;
  put16(b, 3);
  putText(b, "test charts", 80);
  // Lands at offset 82, after 2 bytes of version and 80 of description, where the reader takes the
  // number of charts. The zero after it completes the 86 bytes of header.
  put16(b, static_cast<int>(charts.size()));
  put16(b, 0);
  for (const SfChart& c : charts) {
    // Charts vary in length with their sub-charts and notes, so the fixed part has to be measured
    // from here and not from the start of the file.
    const size_t start = b.size();
    put16(b, 0x0101);
    putText(b, c.name, 50);
    putText(b, c.city, 20);
    putText(b, c.region, 20);
    putF(b, c.lonWest);
    putF(b, c.lat);
    put16(b, c.year);
    // One byte each at offsets 102 to 106, after the two-byte year at 100. The zone that follows
    // therefore starts at the odd offset 107.
    for (int v : {c.month, c.day, c.hour, c.minute, c.second}) b += static_cast<char>(v);
    putF(b, c.zoneWest);
    putText(b, "", 5);
    b += static_cast<char>(c.lmt);
    b += static_cast<char>(c.kind);
    putText(b, "AA", 32);
    // The fields so far end at 118 + 32 = 150. Zeros fill the rest up to 292, where the reader
    // expects the count of sub-charts; that count closes the 296 fixed bytes.
    b.resize(start + 292, '\0');
    put32(b, static_cast<uint32_t>(c.subCharts.size()));
    for (const auto& [name, ymd] : c.subCharts) {
      const size_t sub = b.size();
      putText(b, name, 50);
      putText(b, c.city, 20);
      putText(b, c.region, 20);
      putF(b, c.lonWest);
      putF(b, c.lat);
      put16(b, ymd[0]);
      // Noon stands in for the time of day, which the reader does not take from a sub-chart; it
      // uses only the name and the date.
      for (int v : {ymd[1], ymd[2], 12, 0, 0}) b += static_cast<char>(v);
      putF(b, c.zoneWest);
      putText(b, "", 5);
      b += '\0';
      // Guards the builder itself: 50 + 20 + 20 + 4 + 4 + 2 + 5 + 4 + 5 + 1 = 115. A wrong width
      // would otherwise show up only as a puzzling failure in the reader.
      EXPECT_EQ(b.size() - sub, 115u);
      // The length of the sub-chart's own notes, which the reader expects even when there are
      // none.
      put32(b, 0);
    }
    put32(b, static_cast<uint32_t>(c.notes.size()));
    b += c.notes;
  }
  return b;
}

// The same birth in every format: Moscow, 14.03.1962 07:25 MSK, 55°45' N 37°37' E.
TEST(ForeignFormats, TheSameBirthInEveryFormatGivesTheSameMomentAndPlace) {
  // 07:25 less three hours. The XML entry reaches it by its Julian day instead: .684028 of a day
  // is 59100.02 seconds, or 16 h 25 min after noon of 13 March, which is 04:25 on the 14th.
  const int64_t ut = moment(1962, 3, 14, 4, 25);
  // In arc seconds, north and east positive: 200700 and 135420.
  const int lat = 55 * 3600 + 45 * 60, lon = 37 * 3600 + 37 * 60;
  const std::vector<std::pair<std::string, ForeignFile>> files = {
      {"ZET", parseZet("Орлова Вера; 14.03.1962; 07:25:00;  3; Москва; 55°45'00\"N; "
                       "37°37'00\"E; Ж; роды в срок\r\n")},
      {"ZET, old notation", parseZet("Orlova Vera; 14.03.1962; 07:25; 3:00; Moscow; 55n45; 37e37; "
                                     "F;\n")},
      {"Zeus", parseZeus("Orlova Vera;0;14.03.1962;07:25:00;+03:00:00;Moscow;N55.45.00;"
                         "E037.37.00;F;A;;;;;0;;\n")},
      {"Astro-Databank",
       parseAstroDatabank(
           "<astrodatabank_export export_format=\"160715\"><adb_entry adb_id=\"1\"><public_data>"
           "<name>Orlova, Vera</name><sflname>Vera Orlova</sflname><gender csex=\"f\">F</gender>"
           "<bdata><sbdate ccalendar=\"g\" iyear=\"1962\" imonth=\"3\" iday=\"14\">1962/03/14"
           "</sbdate><sbtime ctimetype=\"s\" stmerid=\"h3e\" jd_ut=\"2437737.684028\">07:25"
           "</sbtime><place slati=\"55n45\" slong=\"37e37\">Moscow</place>"
           "<country sctr=\"RU\">Russia</country></bdata></public_data></adb_entry>"
           "</astrodatabank_export>")},
      {"Astrolog @AI",
       parseAstrolog("@AI780  ; Astrolog chart info.\n/qb Mar 14 1962 7:25:00 ST "
                     "-3:00 37:37:00E 55:45:00N\n/zi \"Vera Orlova\" \"Moscow\"\n")},
      {"Astrolog @AL", parseAstrolog("@AL780\n-qcl 3 14 1962 7:25am ST -3:00 37E37 55N45 "
                                     "\"Vera Orlova\" \"Moscow\"\n")},
      {"Solar Fire", parseSolarFire(solarFire({{"Vera Orlova",
                                                "Moscow",
                                                "Russia",
                                                -37.616667f,
                                                55.75f,
                                                1962,
                                                3,
                                                14,
                                                7,
                                                25,
                                                0,
                                                -3.0f,
                                                0,
                                                2,
                                                {},
                                                ""}}),
                                    Encoding::Windows1252)},
  };
  for (const auto& [what, file] : files) {
    SCOPED_TRACE(what);
    expectClean(file);
    // Fatal, since records[0] is read next; a failure here also ends the loop, so the formats
    // listed after this one are not checked in that run.
    ASSERT_EQ(file.records.size(), 1u);
    const AafRecord& r = file.records[0].record;
    // The Julian day of the XML is given to the minute's fraction: within a second.
    EXPECT_LE(std::llabs(utOf(r) - ut), 1);
    // A missing coordinate counts as 0 and so fails far outside the tolerance. The one second
    // allows for the rounding of degrees stored as floats.
    EXPECT_NEAR(r.latitude.value_or(0), lat, 1);
    EXPECT_NEAR(r.longitude.value_or(0), lon, 1);
    EXPECT_EQ(offsetSeconds(r).value_or(-1), 3 * 3600);
  }
}

TEST(ZetTables, EventLinesBelongToThePersonAboveWithTheirKinds) {
  const ForeignFile f = parseZet(
      "-Свадьба; 01.01.1980; 12:00:00; 3; Москва; 55°45'N; 37°37'E; -;\r\n"
      "Орлова Вера Николаевна; 14.03.1962; 07:25:00;  3; Москва; 55°45'00\"N; 37°37'00\"E; Ж; "
      "роды в срок; со слов матери\r\n"
      "-Свадьба; 21.06.1985; 15:00:00;  4; Москва; 55°45'00\"N; 37°37'00\"E; -; \r\n"
      "-Переезд в Тверь; 02.09.1989; 10:00:00;  4; Тверь; 56°52'00\"N; 35°54'00\"E; -; \r\n"
      "-Рождение дочери; 1991; 10:00; 4; Тверь; 56n52; 35e54; -;\r\n"
      "-Встреча с учителем; 05.05.1995; 10:00; 4; Тверь; 56n52; 35e54; -;\r\n"
      "Кузнецов Игорь; 30.11.1948; 23:40:00; -3:30; Ленинград; 59°57'N; 30°19'E; М;\r\n");
  ASSERT_EQ(f.records.size(), 2u);
  const ForeignRecord& vera = f.records[0];
  // The line is split into at most nine parts, so the ninth keeps the later ';' and the comment
  // arrives whole.
  EXPECT_EQ(vera.record.comment, "роды в срок; со слов матери");
  ASSERT_EQ(vera.events.size(), 3u);
  EXPECT_EQ(vera.events[0].date, "1985-06-21");
  EXPECT_EQ(vera.events[0].kind, "marriage");
  EXPECT_EQ(vera.events[1].kind, "move");
  // The last field of this line is blank, so nothing is appended to the event's words.
  EXPECT_EQ(vera.events[1].text, "Переезд в Тверь");
  EXPECT_EQ(vera.events[2].kind, "");  // the words name no kind: the astrologer assigns it
  // -3:30 is -12600 seconds; applying the sign to the hours alone would give -9000.
  EXPECT_EQ(f.records[1].record.zone, -(3 * 3600 + 1800));  // the sign covers the minutes
  // The event above every person, and the one with a date of no day, are reported.
  ASSERT_EQ(f.problems.size(), 2u);
  EXPECT_EQ(f.problems[0].line, 1);
  // This event's date is valid, which matters: parseZet checks the date before it looks for a
  // person above, so a bad date would have been reported instead.
  EXPECT_NE(f.problems[0].text.find("без человека"), std::string::npos);
  EXPECT_EQ(f.problems[1].line, 5);
}

TEST(ZetTables, CodePage1251AndTheOldStyleQuestion) {
  // "Белов; ...; М" in CP1251 bytes, born in 1905 in Russia: a notice, nothing refused.
  const std::string cp1251 =
      "\xC1\xE5\xEB\xEE\xE2; 03.02.1905; 05:00:00; 2:30:17; \xCC\xEE\xF1\xEA\xE2\xE0; 55n45; "
      "37e37; \xCC;\r\n";
  ASSERT_EQ(detectEncoding(cp1251), Encoding::Cp1251);
  // parseZet expects UTF-8, so the conversion has to come first; the Cyrillic name, place and sex
  // are compared as UTF-8 inside it.
  const ForeignFile f = parseZet(toUtf8(cp1251, Encoding::Cp1251));
  expectClean(f);
  ASSERT_EQ(f.records.size(), 1u);
  const ForeignRecord& r = f.records[0];
  EXPECT_EQ(r.record.name, "Белов");
  EXPECT_EQ(r.record.type, "m");
  EXPECT_EQ(r.record.zone, 2 * 3600 + 30 * 60 + 17);
  // An exact count, because a sex that was not understood would add a second note. The Cyrillic
  // name alone is enough for the old-style question to be raised on a date before the reform.
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_NE(r.notes[0].text.find("14.02.1918"), std::string::npos);
}

TEST(ZeusFiles, AJulianDateIsConvertedAndTheRatingKept) {
  const ForeignFile f = parseZeus(
      "Belov Arkady;0;03.02.1890Jc;05:00:00;+02:30:17;Moskva;N55.45.00;E037.37.00;M;C;+;"
      "Time from the parish book||Rectified by events;;;0;;\n"
      "Wedding;3;21.06.1915;15:00:00;+02:30:17;Moskva;N55.45.00;E037.37.00;-;;;;;;0;\n"
      "Short;0;01.01.2000\n");
  // Unlike in ZET's tables, the wedding line becomes a record of its own and not an event of the
  // person above it. The short line yields a problem and no record.
  ASSERT_EQ(f.records.size(), 2u);
  const ForeignRecord& r = f.records[0];
  EXPECT_TRUE(r.julianEntry);
  EXPECT_EQ(r.enteredDate, (Date{1890, 2, 3}));
  EXPECT_EQ(r.record.date, (Date{1890, 2, 15}));  // Gregorian, as the record holds it
  // The offset of 2:30:17 is 9017 seconds, so 05:00:00 local is 02:29:43 UT on the converted date.
  EXPECT_EQ(utOf(r.record), moment(1890, 2, 15, 5, 0) - (2 * 3600 + 30 * 60 + 17));
  // The doubled bar inside the field stands for a line break.
  EXPECT_EQ(r.record.comment, "Time from the parish book\nRectified by events");
  EXPECT_EQ(r.kept[0], (std::pair<std::string, std::string>{"rating", "C"}));
  EXPECT_EQ(f.records[1].record.type, "e");
  ASSERT_EQ(f.problems.size(), 1u);
  EXPECT_EQ(f.problems[0].line, 3);
}

// Takes the date, time and place as finished elements, so that each case can vary its attributes
// while the rating and the source notes stay the same. No case passes a jd_ut, which leaves the
// moment to be worked out from the local time and the meridian.
std::string adbEntry(const std::string& sbdate, const std::string& sbtime,
                     const std::string& place) {
  return "<adb_entry adb_id=\"2\"><public_data><sflname>Test Person</sflname>"
         "<gender csex=\"m\">M</gender><roddenrating rrc=\"1\">AA</roddenrating><bdata>" +
         sbdate + sbtime + place +
         "</bdata></public_data><text_data><sourcenotes>BC in hand</sourcenotes></text_data>"
         "</adb_entry>";
}

TEST(AstroDatabankXml, TheTimeTypesAndCalendarsAsTheExportWritesThem) {
  const std::string doc =
      "<astrodatabank_export export_format=\"160715\">" +
      // Local mean time of a meridian, no Julian day: 30°19' E is 2 h 1 min 16 s.
      adbEntry("<sbdate ccalendar=\"g\" iyear=\"1880\" imonth=\"6\" iday=\"1\">1880/06/01</sbdate>",
               "<sbtime ctimetype=\"l\" stmerid=\"m30e19\">12:00</sbtime>",
               "<place slati=\"59n57\" slong=\"30e19\">Sankt-Peterburg</place>") +
      // Summer time: the standard zone and an hour.
      adbEntry("<sbdate ccalendar=\"g\" iyear=\"1970\" imonth=\"7\" iday=\"5\">1970/07/05</sbdate>",
               "<sbtime ctimetype=\"d\" stmerid=\"h5w\">14:05</sbtime>",
               "<place slati=\"42n21\" slong=\"71w04\">Boston</place>") +
      // A Julian date, a longitude beyond 180° west, the time unknown.
      adbEntry("<sbdate ccalendar=\"j\" iyear=\"1800\" imonth=\"1\" iday=\"1\">1800/01/01</sbdate>",
               "<sbtime ctimetype=\"s\" stmerid=\"h11w\" time_unknown=\"yes\">12:00</sbtime>",
               "<place slati=\"52n00\" slong=\"182w3040\">Aleutians</place>") +
      "</astrodatabank_export>";
  const ForeignFile f = parseAstroDatabank(doc);
  expectClean(f);
  ASSERT_EQ(f.records.size(), 3u);
  EXPECT_EQ(offsetSeconds(f.records[0].record), 2 * 3600 + 60 + 16);
  EXPECT_EQ(f.records[0].record.summer.kind, SummerTime::Kind::MeanTime);
  // Five hours west plus one hour of summer time gives -4 hours, so 14:05 becomes 18:05 UT.
  EXPECT_EQ(offsetSeconds(f.records[1].record), -4 * 3600);
  EXPECT_EQ(utOf(f.records[1].record), moment(1970, 7, 5, 18, 5));
  // The calendars are still eleven days apart on this date; the twelfth is added only at the end
  // of February 1800.
  EXPECT_EQ(f.records[2].record.date, (Date{1800, 1, 12}));
  EXPECT_TRUE(f.records[2].julianEntry);
  // 182°30'40" W is carried round the globe: 360° less that is 177°29'20" E, hence a positive
  // value.
  EXPECT_EQ(f.records[2].record.longitude, (177 * 3600 + 29 * 60 + 20));
  EXPECT_EQ(f.records[2].notes.size(), 2u);  // the Julian date and the unknown time
  EXPECT_EQ(f.records[0].kept[0], (std::pair<std::string, std::string>{"rating", "AA"}));
  EXPECT_EQ(f.records[0].kept[1],
            (std::pair<std::string, std::string>{"sourceNotes", "BC in hand"}));
}

TEST(AstroDatabankXml, ADocumentTypeOrBrokenXmlIsRefusedWithItsLine) {
  const ForeignFile entities = parseAstroDatabank(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lol\">]>\n"
      "<astrodatabank_export>&lol;</astrodatabank_export>");
  // The document type alone has to stop the reading: one problem and no records, so the entity
  // declared in it never reaches a record.
  ASSERT_EQ(entities.problems.size(), 1u);
  EXPECT_NE(entities.problems[0].text.find("сущности"), std::string::npos);
  EXPECT_TRUE(entities.records.empty());
  // Both elements are left open at the end of the text.
  const ForeignFile broken = parseAstroDatabank("<astrodatabank_export>\n<adb_entry>\n");
  ASSERT_EQ(broken.problems.size(), 1u);
  EXPECT_NE(broken.problems[0].text.find("XML"), std::string::npos);
}

TEST(AstrologFiles, ZoneWestDaylightAndTheDottedMinutes) {
  const ForeignFile f = parseAstrolog(
      "@AL780  ; Astrolog chart list.\n"
      "-qcl 6 21 1985 3:00pm DT -3:00 37E37 55N45 \"Vera Orlova wedding\" \"Moscow\"\n"
      "-qcl Jul 5 1970 2:05p DT 5:00W 71.04 42.21 \"Peter Lane\" \"Boston\"\n"
      "-qcl Oct 10 1582 12:00 ST 0 0 0 \"No such day\" \"\"\n");
  ASSERT_EQ(f.records.size(), 3u);
  // The zone is written with west positive and excludes daylight time, so -3:00 with DT is +4
  // hours and 15:00 becomes 11:00 UT. The next chart gives 5:00W with DT, which is -4 hours, and
  // 14:05 becomes 18:05.
  EXPECT_EQ(offsetSeconds(f.records[0].record), 4 * 3600);
  EXPECT_EQ(utOf(f.records[0].record), moment(1985, 6, 21, 11, 0));
  const AafRecord& lane = f.records[1].record;
  EXPECT_EQ(utOf(lane), moment(1970, 7, 5, 18, 5));
  // 71.04 means 71°04', or 255840 arc seconds; read as decimal degrees it would be 71°02'24", or
  // 255744.
  EXPECT_EQ(lane.longitude, -(71 * 3600 + 4 * 60));  // bare is west; '.' separates minutes
  EXPECT_EQ(lane.latitude, 42 * 3600 + 21 * 60);
  // The chart is kept as a record and carries its problem there, which is why three records are
  // expected above.
  EXPECT_FALSE(f.records[2].record.problems.empty());  // the ten days of the reform
}

TEST(SolarFireCharts, SubChartsBecomeEventsAndATruncatedFileIsSaidSo) {
  // The explicit length of 7 in the first chart's notes is needed: built from the bare literal,
  // the string would stop at the NUL and lose the "x".
  std::string bytes = solarFire({{"Anna",
                                  "Kazan",
                                  "Russia",
                                  -49.116667f,
                                  55.783333f,
                                  1961,
                                  4,
                                  12,
                                  9,
                                  7,
                                  0,
                                  -3.0f,
                                  0,
                                  2,
                                  {{"Wedding", {1985, 6, 21}}, {"Graduation", {1983, 6, 30}}},
                                  std::string("notes\0x", 7)},
                                 {"Boris",
                                  "Kazan",
                                  "Russia",
                                  -49.116667f,
                                  55.783333f,
                                  1950,
                                  1,
                                  1,
                                  0,
                                  0,
                                  0,
                                  -3.0f,
                                  0,
                                  1,
                                  {},
                                  ""}});
  // The name has none of the known endings, so the bytes themselves have to give the format away.
  ASSERT_EQ(detectFormat(bytes, "charts.dat"), Format::SolarFire);
  const ForeignFile f = parseSolarFire(bytes, Encoding::Windows1252);
  expectClean(f);
  ASSERT_EQ(f.records.size(), 2u);
  ASSERT_EQ(f.records[0].events.size(), 2u);
  // Events keep the order of the file, with the wedding of 1985 before the graduation of 1983;
  // they are not sorted by date.
  EXPECT_EQ(f.records[0].events[0].kind, "marriage");
  EXPECT_EQ(f.records[0].events[1].kind, "studies");
  // The reader drops NULs from within the notes and keeps what follows them.
  EXPECT_EQ(f.records[0].record.comment, "notesx");
  EXPECT_EQ(f.records[1].record.type, "m");
  // The second chart takes 296 fixed bytes and 4 for the length of its empty notes. Ten bytes
  // fewer leave 290, too short for the fixed part, so the reader stops there and returns the first
  // chart with one problem.
  bytes.resize(bytes.size() - 10);
  const ForeignFile cut = parseSolarFire(bytes, Encoding::Windows1252);
  EXPECT_EQ(cut.records.size(), 1u);
  ASSERT_EQ(cut.problems.size(), 1u);
  EXPECT_NE(cut.problems[0].text.find("неполон"), std::string::npos);
}

TEST(ForeignFormats, TheFormatIsKnownByContentThenByName) {
  // The content wins over the name: the .zbs ending would otherwise say ZET.
  EXPECT_EQ(detectFormat("#A93:Smith,John,m,1.1.1970,12:00,London,GB\r\n", "x.zbs"), Format::Aaf);
  EXPECT_EQ(detectFormat("<?xml version=\"1.0\"?><astrodatabank_export>", "a.txt"),
            Format::AstroDatabank);
  EXPECT_EQ(detectFormat("@AI780 ; chart\n", ""), Format::Astrolog);
  // Tables separated by ';' are told apart by their number of fields: sixteen here, eight in the
  // next line.
  EXPECT_EQ(detectFormat("a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p\n", ""), Format::Zeus);
  EXPECT_EQ(detectFormat("a; b; c; d; e; f; g; h\n", ""), Format::Zet);
  // The content says nothing here, so the ending decides, in capitals or not.
  EXPECT_EQ(detectFormat("anything", "base.ZDB"), Format::Zeus);
  EXPECT_EQ(detectFormat("{\"file\":\"0001\"}\n", ""), Format::Json);
  EXPECT_EQ(formatNamed("ZBS"), Format::Zet);
  EXPECT_EQ(formatNamed("word"), std::nullopt);
}

TEST(ForeignFormats, EventWordsNameTheirKinds) {
  // Nouns and verbs, Russian and English, have to lead to the same kinds, and a death is divided
  // by the parent it names. The last case has no known word and must give an empty kind, not a
  // guess.
  const std::pair<const char*, const char*> cases[] = {{"Свадьба", "marriage"},
                                                       {"Развод", "divorce"},
                                                       {"Рождение сына", "child"},
                                                       {"родилась дочь", "child"},
                                                       {"Смерть отца", "death-father"},
                                                       {"умерла мать", "death-mother"},
                                                       {"Переезд в Тверь", "move"},
                                                       {"Увольнение", "career-loss"},
                                                       {"Авария", "accident"},
                                                       {"Операция", "illness"},
                                                       {"Поступление в институт", "studies"},
                                                       {"Wedding", "marriage"},
                                                       {"Встреча", ""}};
  for (const auto& [words, kind] : cases) EXPECT_EQ(eventKindOf(words), kind) << words;
}

TEST(ForeignFormats, NumberNotations) {
  EXPECT_EQ(formats::signedHours("3"), 3 * 3600);
  EXPECT_EQ(formats::signedHours("+3:00"), 3 * 3600);
  // A decimal comma gives a fraction of an hour, not minutes: 2,5 is 9000 seconds.
  EXPECT_EQ(formats::signedHours("2,5"), 2 * 3600 + 1800);
  // The sign has to survive an hour of zero, where the number before the colon cannot carry it.
  EXPECT_EQ(formats::signedHours("-0:30"), -1800);
  EXPECT_EQ(formats::signedHours("19"), std::nullopt);
  // Minutes above 59 are refused, not carried into the hour.
  EXPECT_EQ(formats::signedHours("3:75"), std::nullopt);
  EXPECT_EQ(formats::arcSeconds("55°45'20\"N", 'N', 'S', 90, 1, false), 55 * 3600 + 45 * 60 + 20);
  // The last argument says that '.' separates minutes, so this is 33°52'. With false, as in the
  // next line, the same dot is a decimal point and 55.75 becomes 55°45'.
  EXPECT_EQ(formats::arcSeconds("S33.52", 'N', 'S', 90, 1, true), -(33 * 3600 + 52 * 60));
  EXPECT_EQ(formats::arcSeconds("55.75", 'N', 'S', 90, 1, false), 55 * 3600 + 45 * 60);
  // Beyond the limit of 90 degrees passed in; the next line fails on a letter that is neither of
  // the two hemispheres.
  EXPECT_EQ(formats::arcSeconds("95n00", 'N', 'S', 90, 1, false), std::nullopt);
  EXPECT_EQ(formats::arcSeconds("55x45", 'N', 'S', 90, 1, false), std::nullopt);
}

}  // namespace
}  // namespace zodrin::exchange
