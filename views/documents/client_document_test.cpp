#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "platform/text/cp866.h"
#include "tests/support/documents.h"
#include "views/documents/client_text.h"
#include "views/documents/documents.h"
#include "views/documents/glyphs.h"
#include "views/documents/vector_wheel.h"
#include "engine/events/birth_time.h"
#include "engine/events/search.h"
#include "engine/events/sensitive.h"
#include "store/records/records.h"
#include "views/texts/words.h"
#include "tests/support/installation.h"

namespace zodrin::documents {
namespace {

using namespace zodrin::test;

const civil::DateTime kWritten{2026, 3, 4, 10, 0, 0};

PersonRecord demoPerson(const char* file) {
  PersonRecord p;
  EXPECT_EQ(readPersonRecord(fs::path(ZODRIN_SOURCE_DIR) / "data/demo/ARCHIVES", file, p),
            DosCode::Ok);
  return p;
}

DocumentFacts factsFor(const PersonRecord& rectified, const PersonRecord& recorded) {
  ChartRecord c;
  computeChart(rectified, c);
  return factsOf(rectified, c, recorded, kWritten);
}

class ClientDocument : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadStrokedGlyphs(zodrin::test::fontFolder().string()); }
  TempFolder dir{"client-pdf"};

  fs::path write(const DocumentFacts& f, WheelPlacement* wheel = nullptr) {
    std::string error;
    const std::string pdf = clientPdf(f, error, wheel);
    EXPECT_EQ(error, "");
    const fs::path path = dir.path / "portrait.pdf";
    writeWhole(path, pdf);
    return path;
  }
};

// What a client reads: the name, the place, both times, the date of writing, every theme's
// heading and page numbers, and none of the method's own words or scores.
TEST_F(ClientDocument, TextHoldsThePersonThePlaceBothTimesAndEveryThemeAndNoInternalWords) {
  for (const char* file : {"0001", "0002", "0003", "0004", "0005"}) {
    const PersonRecord recorded = demoPerson(file);
    PersonRecord rectified = recorded;
    rectified.birthMinute = static_cast<int16_t>((recorded.birthMinute + 15) % 60);
    const DocumentFacts f = factsFor(rectified, recorded);
    const fs::path pdf = write(f);
    const std::string text = pdfFlatText(pdf);
    const std::string who = f.name;
    EXPECT_NE(text.find(f.name), std::string::npos) << who;
    EXPECT_NE(text.find(cp866ToUtf8(words::latitudeText(f.coordinates))), std::string::npos) << who;
    EXPECT_NE(text.find(cp866ToUtf8(words::longitudeText(f.coordinates))), std::string::npos)
        << who;
    EXPECT_NE(text.find(timeInWords(f.recorded)), std::string::npos) << who << "\n" << text;
    EXPECT_NE(text.find(timeInWords(f.rectified)), std::string::npos) << who;
    EXPECT_NE(text.find("Дата составления 4 марта 2026 г."), std::string::npos) << who;
    for (int k = 1; k <= 8; ++k)
      EXPECT_NE(text.find(std::to_string(k) + ". " + std::string(themeHeading(k))),
                std::string::npos)
          << who << ", theme " << k;
    const int pages = pdfPages(pdf);
    EXPECT_GE(pages, 3) << who;
    EXPECT_NE(text.find("Страница " + std::to_string(pages) + " из " + std::to_string(pages)),
              std::string::npos)
        << who;
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9][.,][0-9]"))) << who << "\n" << text;
    EXPECT_EQ(text.find("Проверка времени"), std::string::npos) << who;
    EXPECT_EQ(text.find("оценк"), std::string::npos) << who;
  }
}

TEST_F(ClientDocument, IsA4AndSaysWhenTheRecordedTimeWasKept) {
  const PersonRecord p = demoPerson("0002");
  DocumentFacts f = factsFor(p, p);
  f.rectifiedPerson = true;
  const fs::path pdf = write(f);
  EXPECT_NE(run("pdfinfo " + quoted(pdf)).find("595.276 x 841.89 pts (A4)"), std::string::npos);
  const std::string text = pdfFlatText(pdf);
  EXPECT_NE(text.find("Уточненное время"), std::string::npos);
  EXPECT_NE(text.find("(совпадает с записанным)"), std::string::npos);
  EXPECT_NE(text.find("Время указано всемирное (UT"), std::string::npos);
}

// The chart's time is called refined only for a rectified person whose events do not speak
// against it.
TEST_F(ClientDocument, TheRefinedTimeOnlyForARectifiedPersonTheEventsDoNotContradict) {
  using Verdict = DocumentFacts::EventsVerdict;
  const PersonRecord recorded = demoPerson("0002");
  PersonRecord moved = recorded;
  moved.birthMinute = static_cast<int16_t>((recorded.birthMinute + 15) % 60);
  struct Case {
    bool rectified, sameTime;
    Verdict verdict;
    const char* label;  // the chart time's label, or nullptr for none
  } cases[] = {
      {false, true, Verdict::None, nullptr},
      {false, false, Verdict::Supports, "Время карты"},
      {true, false, Verdict::Supports, "Уточненное время"},
      {true, false, Verdict::TooFew, "Уточненное время"},
      {true, false, Verdict::DoNotDiscriminate, "Выбранное время"},
      {true, false, Verdict::PointElsewhere, "Выбранное время"},
  };
  for (const Case& c : cases) {
    DocumentFacts f = factsFor(c.sameTime ? recorded : moved, recorded);
    f.rectifiedPerson = c.rectified;
    f.eventsVerdict = c.verdict;
    const std::string text = pdfFlatText(write(f));
    for (const char* label : {"Время карты", "Уточненное время", "Выбранное время"})
      EXPECT_EQ(text.find(label) != std::string::npos, c.label && std::string(c.label) == label)
          << label << " (case " << (&c - cases) << ")";
  }
}

// The first page, rendered by pdftoppm, has every body's glyph along the ring at the angle
// the chart gives it. The page shows the wheel smaller than the wheel tests do (about two
// pixels a unit), so a glyph's pixels wander a little more with its strokes; two degrees is
// still a quarter of the gap between glyphs.
constexpr double kFoundWithin = 2.0;

TEST_F(ClientDocument, FirstPageShowsEachGlyphAtItsChartAngle) {
  for (const char* file : {"0001", "0003"}) {
    const PersonRecord p = demoPerson(file);
    const DocumentFacts f = factsFor(p, p);
    WheelPlacement wheel;
    const fs::path pdf = write(f, &wheel);
    ASSERT_EQ(wheel.page, 1);
    constexpr int kDpi = 110;
    const Image page = renderPage(pdf, 1, kDpi);
    ASSERT_GT(page.width, 0);
    const double px = kDpi / 72.0;
    const std::vector<double> found =
        glyphAnglesOnRing(page, {wheel.cx * px, wheel.cy * px, wheel.scale * px});
    const WheelGeometry g = wheelGeometry(f.chart);
    EXPECT_EQ(found.size(), 12u) << f.name;
    for (int b = 1; b <= kBodies; ++b) {
      double nearest = 360;
      for (double a : found) {
        double d = std::fmod(std::fabs(a - g.body[b].shownAngle), 360.0);
        nearest = std::min(nearest, d > 180 ? 360 - d : d);
      }
      EXPECT_LT(nearest, kFoundWithin) << f.name << ": no glyph at the angle of body " << b;
    }
  }
}

// The side file's events: each with the contact that marks it at the rectified minute (or why
// it cannot be weighed), then how strongly the events single out a time, as the event search
// finds it.
TEST_F(ClientDocument, EventsPageListsEachEventsContactAndHowStronglyTheyDiscriminate) {
  const PersonRecord p = demoPerson("0001");
  DocumentFacts f = factsFor(p, p);
  PersonSide side;
  side.file = "0001";
  for (const char* date : {"2001-06", "2003-02-11", "1999", "2010-09", "1950"})
    side.events.push_back({date, std::string(date) == "2003-02-11" ? "child" : "marriage", "", {}});
  side.events[2].note = "в Казань";
  addSideFile(f, side, p);
  ASSERT_EQ(f.events.size(), 5u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_TRUE(f.events[k].evidence.find("точность") != std::string::npos ||
                f.events[k].evidence.find("нет заметного аспекта") != std::string::npos)
        << f.events[k].evidence;
  EXPECT_EQ(f.events[4].evidence, "Дата раньше рождения.");
  EXPECT_EQ(f.events[0].date, "июнь 2001");
  EXPECT_EQ(f.events[1].date, "11 февраля 2003 г.");
  EXPECT_EQ(f.events[1].what, "рождение ребенка");
  // The summary says what the search's chance check says.
  std::vector<events::Event> weighed;
  for (std::size_t k = 0; k < 4; ++k)
    weighed.push_back(
        {*events::parseEventDate(side.events[k].date), *events::kindOfId(side.events[k].kind), ""});
  events::SearchOptions options;
  options.todayJd = events::julianDay(kWritten.year, kWritten.month, kWritten.day, 10);
  const events::SearchResult r = events::searchEvents(
      events::birthPlaceOf({p.birthDay, p.birthMonth, p.birthYear, p.latitudeDeg, p.latitudeMin,
                            p.longitudeDeg, p.longitudeMin}),
      weighed,
      events::dayWindowFrom(p.birthHour * 3600 + p.birthMinute * 60 + p.birthSecond - 43200),
      options);
  EXPECT_EQ(f.eventsSummary.find("События не различают") == 0, !r.chance.discriminates)
      << f.eventsSummary;
  EXPECT_NE(f.eventsSummary.find(" из " + std::to_string(r.chance.sets)), std::string::npos);

  const std::string text = pdfFlatText(write(f));
  EXPECT_NE(text.find("События жизни"), std::string::npos);
  EXPECT_NE(text.find("1999 брак — в Казань"), std::string::npos) << text;
  for (const EventFact& e : f.events)
    EXPECT_NE(text.find(e.evidence), std::string::npos) << e.evidence;
  EXPECT_NE(text.find(f.eventsSummary), std::string::npos);
  // The birth time's 95 %: events that do not discriminate leave the recorded 23:52 (±2).
  EXPECT_EQ(f.birthInterval, "между 23:50 UT и 23:54 UT с вероятностью 95 %");
  EXPECT_NE(text.find("Время рождения — " + f.birthInterval), std::string::npos);

  // With the client's clock in the side file (Moscow, 02:52 MSK) the sentence is in local time
  // first, UT beside it.
  SideRead clock =
      readSideFile(fs::path(ZODRIN_SOURCE_DIR) / "data/demo/PERSONS/0001.json", "0001");
  ASSERT_EQ(clock.status, SideStatus::Read) << clock.problem;
  clock.side.events = side.events;
  DocumentFacts local = factsFor(p, p);
  addSideFile(local, clock.side, p);
  ASSERT_TRUE(local.recorded.hasLocal);
  EXPECT_EQ(local.birthInterval,
            "между 02:50 и 02:54 по местному времени (23:50–23:54 UT) с вероятностью 95 %");

  // One event is too few to name a time.
  DocumentFacts one = factsFor(p, p);
  side.events.resize(1);
  addSideFile(one, side, p);
  EXPECT_EQ(one.eventsSummary.rfind("Событий пока слишком мало", 0), 0u) << one.eventsSummary;
}

// The side file is outside input: a local clock time is stated only for an offset a clock can
// have and a date the zone data holds; otherwise the document keeps to UT and says so.
TEST_F(ClientDocument, ALocalTimeIsStatedOnlyForAPlausibleOffsetAndDate) {
  struct Case {
    const char* description;
    int16_t year;
    std::string zone;
    std::optional<int> offset;
    bool local;
  };
  const Case cases[] = {
      {"a zone with its history", 1978, "Europe/Moscow", std::nullopt, true},
      {"an offset by hand", 1978, "", 3 * 3600, true},
      {"an offset no clock has", 1978, "", 999999, false},
      {"an unknown zone and no offset", 1978, "Nowhere/Zone", std::nullopt, false},
      {"a year beyond the zone data", 32767, "Europe/Moscow", 3 * 3600, false},
  };
  for (const Case& k : cases) {
    PersonRecord p = demoPerson("0001");
    p.birthYear = k.year;
    DocumentFacts f = factsFor(p, p);
    PersonSide side;
    side.file = "0001";
    side.place = SidePlace{};
    side.place->zone = k.zone;
    side.offsetSeconds = k.offset;
    side.offsetSource = k.zone.empty() ? "manual" : "atlas";
    addSideFile(f, side, p);
    EXPECT_EQ(f.rectified.hasLocal, k.local) << k.description;
    EXPECT_EQ(f.recorded.hasLocal, k.local) << k.description;
    EXPECT_EQ(f.timeNote.empty(), k.local) << k.description;
  }
}

// The recorded time is the client's local entry and the moment it stands for, also when the
// entry was corrected after it was first made (firstUt then still holds the first moment).
TEST_F(ClientDocument, TheRecordedTimeIsTheMomentOfTheLocalEntry) {
  struct Case {
    const char* description;
    const char* firstUt;
    SideLocal local;
    int offset;
    civil::DateTime ut;
  };
  const Case cases[] = {
      {"as first entered",
       "1978-05-11T23:52:00",
       {"1978-05-12", "02:52:00", "gregorian", {}},
       3 * 3600,
       {1978, 5, 11, 23, 52, 0}},
      {"the date corrected a day later",
       "1978-05-11T23:52:00",
       {"1978-05-13", "02:52:00", "gregorian", {}},
       3 * 3600,
       {1978, 5, 12, 23, 52, 0}},
      {"an old-style date corrected",
       "1917-11-20T10:58:41",
       {"1917-11-08", "14:30:00", "julian", {}},
       12679,
       {1917, 11, 21, 10, 58, 41}},
  };
  for (const Case& k : cases) {
    PersonRecord p = demoPerson("0001");
    p.birthYear = static_cast<int16_t>(k.ut.year);
    p.birthMonth = static_cast<int16_t>(k.ut.month);
    p.birthDay = static_cast<int16_t>(k.ut.day);
    p.birthHour = static_cast<int16_t>(k.ut.hour);
    p.birthMinute = static_cast<int16_t>(k.ut.minute);
    p.birthSecond = static_cast<int16_t>(k.ut.second);
    DocumentFacts f = factsFor(p, p);
    PersonSide side;
    side.file = "0001";
    side.local = k.local;
    side.offsetSeconds = k.offset;
    side.offsetSource = "manual";
    side.firstUt = k.firstUt;
    side.recordedUt = civil::isoDateTime(k.ut);
    addSideFile(f, side, p);
    EXPECT_EQ(f.recorded.ut, k.ut) << k.description;
    EXPECT_TRUE(f.recorded.hasLocal) << k.description;
    EXPECT_EQ(civil::isoDateTime(f.recorded.local).substr(0, 10), k.local.date) << k.description;
    EXPECT_EQ(f.rectified.ut, k.ut) << k.description;
  }
}

// A document depends on its facts alone (the date of writing among them): the same facts give
// the same bytes, so a rewritten document changes only when the chart or the texts do.
TEST_F(ClientDocument, TheSameFactsGiveTheSameBytes) {
  const PersonRecord p = demoPerson("0005");
  const DocumentFacts f = factsFor(p, p);
  std::string e1, e2;
  EXPECT_EQ(clientPdf(f, e1), clientPdf(f, e2));
  EXPECT_EQ(deskSheetPdf(f, e1), deskSheetPdf(f, e2));
  EXPECT_EQ(wheelSvgDocument(f), wheelSvgDocument(f));
}

// The files beside a report: the client's PDF, the wheel's SVG and the astrologer's sheet;
// a folder that is not there is named as the failure of each.
TEST_F(ClientDocument, WritesThePdfAndTheSvgBesideTheReport) {
  const PersonRecord p = demoPerson("0004");
  const DocumentFacts f = factsFor(p, p);
  const std::string report = (dir.path / "10-20-00").string();
  for (const WrittenDocument& w : writeDocuments(f, report)) EXPECT_EQ(w.error, "") << w.path;
  EXPECT_EQ(readWhole(report + ".pdf").substr(0, 5), "%PDF-");
  EXPECT_NE(readWhole(report + ".svg").find("<svg"), std::string::npos);
  EXPECT_EQ(readWhole(report + ".sheet.pdf").substr(0, 5), "%PDF-");
  const std::vector<WrittenDocument> missing = writeDocuments(f, (dir.path / "nowhere/x").string());
  ASSERT_EQ(missing.size(), 3u);
  for (const WrittenDocument& w : missing) EXPECT_EQ(w.error, "path not found") << w.path;
}

}  // namespace
}  // namespace zodrin::documents
