#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "engine/chart/criteria.h"
#include "views/documents/documents.h"
#include "views/documents/glyphs.h"
#include "views/documents/vector_wheel.h"
#include "store/records/records.h"
#include "engine/sweep/sweep.h"
#include "tests/support/documents.h"
#include "tests/support/installation.h"

namespace zodrin::documents {
namespace {

using namespace zodrin::test;

// A colour painted flat and read back from pdftoppm's pixels: only the PDF's colour rounding
// (to 1/255) lies between them; a neighbouring verdict's colour differs by 80 or more.
constexpr int kColourSlack = 3;

class DeskSheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadStrokedGlyphs(zodrin::test::fontFolder().string()); }
  TempFolder dir{"desk-sheet"};
  PersonRecord recorded, rectified;
  DocumentFacts facts;
  DeskLayout layout;
  fs::path pdf = dir.path / "sheet.pdf";

  void SetUp() override {
    ASSERT_EQ(
        readPersonRecord(fs::path(ZODRIN_SOURCE_DIR) / "data/demo/ARCHIVES", "0003", recorded),
        DosCode::Ok);
    rectified = recorded;
    rectified.birthHour = static_cast<int16_t>((recorded.birthHour + 1) % 24);
    ChartRecord c;
    computeChart(rectified, c);
    facts = factsOf(rectified, c, recorded, {2026, 3, 4, 10, 0, 0});
    std::string error;
    writeWhole(pdf, deskSheetPdf(facts, error, &layout));
    ASSERT_EQ(error, "");
  }
};

TEST_F(DeskSheet, IsOneLandscapePageWithTheVerdictsAndEveryVariant) {
  EXPECT_EQ(pdfPages(pdf), 1);
  EXPECT_NE(run("pdfinfo " + quoted(pdf)).find("841.89 x 595.276 pts (A4)"), std::string::npos);
  const std::string text = pdfFlatText(pdf);
  EXPECT_NE(text.find(facts.name), std::string::npos);
  EXPECT_NE(text.find(timeInWords(facts.recorded)), std::string::npos);
  EXPECT_NE(text.find(timeInWords(facts.rectified)), std::string::npos);
  const Sweep sweep = computeSweep(rectified);
  EXPECT_NE(text.find("Варианты суток: " + std::to_string(sweep.variants.size())),
            std::string::npos);
  for (const SweepVariant& v : sweep.variants)
    EXPECT_NE(text.find(formatSweepTime(sweep.steps[v.firstStep]) + "–" +
                        formatSweepTime(sweep.steps[v.lastStep])),
              std::string::npos)
        << "variant from step " << v.firstStep;
  for (int k = 1; k <= 8; ++k)
    EXPECT_NE(text.find(std::to_string(k) + ". "), std::string::npos) << k;
}

// The questions stand on the variants' legend line: only as many as fit right of the legend
// (they once ran over it), the most informative first.
TEST_F(DeskSheet, TheQuestionsFitBesideTheVariantsLegend) {
  facts.birthInterval = "между 00:46 и 23:33 с вероятностью 95 %";
  facts.questions = {"В каком доме Меркурий: 2, 6 или 5?", "В каком доме Плутон: 6, 4 или 3?",
                     "Был ли переезд или смена работы в 1994–1996?"};
  std::string error;
  writeWhole(pdf, deskSheetPdf(facts, error));
  ASSERT_EQ(error, "");
  // Each word's box on the page: x from, x to, the word.
  const std::string boxes = run("pdftotext -bbox " + quoted(pdf) + " - 2>&1");
  const std::regex word(R"re(xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]*)<)re");
  double legendEnd = 0, firstAsk = 1e9;
  bool merkury = false, plutoOrMove = false;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it) {
    const std::string w = (*it)[3];
    if (w == "AC/MC.") legendEnd = std::stod((*it)[2]);
    if (w == "Меркурий:" || w == "Плутон:" || w == "переезд")
      firstAsk = std::min(firstAsk, std::stod((*it)[1]));
    merkury = merkury || w == "Меркурий:";
    plutoOrMove = plutoOrMove || w == "переезд";
  }
  ASSERT_GT(legendEnd, 0) << boxes;
  EXPECT_TRUE(merkury) << "the first question is shown";
  EXPECT_FALSE(plutoOrMove) << "the third does not fit";
  EXPECT_GT(firstAsk, legendEnd);
}

// The birth time's stretch keeps to the right column, also when it is long (the client's clock
// with UT beside it, more than one stretch): it once ran out over the wheel's legend.
TEST_F(DeskSheet, TheBirthTimesStretchKeepsToTheRightColumn) {
  facts.birthInterval =
      "между 07:30 и 07:40 или между 08:00 и 08:10 по местному времени (02:30–02:40, "
      "03:00–03:10 UT) с вероятностью 95 %";
  std::string error;
  writeWhole(pdf, deskSheetPdf(facts, error));
  ASSERT_EQ(error, "");
  const std::string boxes = run("pdftotext -bbox " + quoted(pdf) + " - 2>&1");
  const std::regex word(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Время<)re");
  double x = -1, lowest = 0;  // the last "Время" down the page begins the stretch's line
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it)
    if (std::stod((*it)[2]) > lowest) {
      lowest = std::stod((*it)[2]);
      x = std::stod((*it)[1]);
    }
  EXPECT_GT(lowest, 380) << boxes;
  EXPECT_GE(x, 28 + 300 + 26 - 1) << "the right column begins 26 points right of the wheel's box";
}

// The chart's time has the client's document's name on the sheet too, in its heading and
// under its marker: refined only for a rectified person whose events do not speak against it.
TEST_F(DeskSheet, TheChartTimeIsCalledRefinedOnlyForARectifiedPerson) {
  using Verdict = DocumentFacts::EventsVerdict;
  struct Case {
    bool rectified;
    Verdict verdict;
    const char *heading, *legend;
  } cases[] = {
      {false, Verdict::None, "Время карты: ", "время карты"},
      {true, Verdict::Supports, "Уточненное время: ", "уточненное время"},
      {true, Verdict::DoNotDiscriminate, "Выбранное время: ", "выбранное время"},
  };
  for (const Case& c : cases) {
    facts.rectifiedPerson = c.rectified;
    facts.eventsVerdict = c.verdict;
    std::string error;
    writeWhole(pdf, deskSheetPdf(facts, error));
    ASSERT_EQ(error, "");
    const std::string text = pdfFlatText(pdf);
    EXPECT_NE(text.find(c.heading + timeInWords(facts.rectified)), std::string::npos) << c.heading;
    EXPECT_NE(text.find(c.legend), std::string::npos) << c.legend;
    EXPECT_EQ(text.find("Уточнено"), std::string::npos);
  }
}

// Every cell of the strip, read back from the rendered page, has its step's verdict colour.
TEST_F(DeskSheet, StripCellsHaveTheVerdictsOfTheirSteps) {
  constexpr int kDpi = 144;
  const Image page = renderPage(pdf, 1, kDpi);
  ASSERT_GT(page.width, 0);
  const double px = kDpi / 72.0;
  const Sweep sweep = computeSweep(rectified);
  for (int k = 1; k <= 8; ++k)
    for (int s = 0; s < kSweepSteps; ++s) {
      const Rgb want =
          screenColour(sweep.steps[s].chart.CriterionVerdict[kCriteria[k].verdictSlot]);
      const auto got =
          page.at(static_cast<int>((layout.stripX + (s + 0.45) * layout.cellWidth) * px),
                  static_cast<int>((layout.stripY + (k - 0.5) * layout.rowHeight) * px));
      const int wr = static_cast<int>(std::lround(want.r * 255)),
                wg = static_cast<int>(std::lround(want.g * 255)),
                wb = static_cast<int>(std::lround(want.b * 255));
      EXPECT_NEAR(got[0], wr, kColourSlack) << "criterion " << k << ", step " << s;
      EXPECT_NEAR(got[1], wg, kColourSlack) << "criterion " << k << ", step " << s;
      EXPECT_NEAR(got[2], wb, kColourSlack) << "criterion " << k << ", step " << s;
    }
}

// The sheet's smaller wheel, rendered finer, still has each glyph at its chart angle.
constexpr double kFoundWithin = 2.0;  // as on the client's page: a quarter of the glyph gap

TEST_F(DeskSheet, WheelGlyphsStandAtTheirChartAngles) {
  constexpr int kDpi = 220;
  const Image page = renderPage(pdf, 1, kDpi);
  const double px = kDpi / 72.0;
  const std::vector<double> found = glyphAnglesOnRing(
      page, {layout.wheel.cx * px, layout.wheel.cy * px, layout.wheel.scale * px});
  const WheelGeometry g = wheelGeometry(facts.chart);
  EXPECT_EQ(found.size(), 12u);
  for (int b = 1; b <= kBodies; ++b) {
    double nearest = 360;
    for (double a : found) {
      const double d = std::fmod(std::fabs(a - g.body[b].shownAngle), 360.0);
      nearest = std::min(nearest, d > 180 ? 360 - d : d);
    }
    EXPECT_LT(nearest, kFoundWithin) << "body " << b;
  }
}

}  // namespace
}  // namespace zodrin::documents

namespace zodrin::documents {
namespace {

using namespace zodrin::test;

// The sheet sweeps the same window as the chart screen's sweep: the person's local day of
// birth (Sydney: 00:05 local on 22 August is the first quarter hour of that day), else the
// recorded moment ± 12 hours. It once swept the UT date and listed other variants.
// The chart screen's window: the moment ± 12 hours, the local day of birth when the side
// file says the time is unknown.
TEST(DeskSheetWindow, IsTheChartScreensWindow) {
  loadStrokedGlyphs(zodrin::test::fontFolder().string());
  const fs::path demo = fs::path(ZODRIN_SOURCE_DIR) / "data/demo";
  PersonRecord person;
  ASSERT_EQ(readPersonRecord(demo / "ARCHIVES", "0003", person), DosCode::Ok);
  ChartRecord c;
  computeChart(person, c);
  const DocumentFacts local = personFacts(person, c, person, demo / "PERSONS", "0003");
  EXPECT_EQ(local.sweepStepsBefore, kSweepSteps / 2);
  const DocumentFacts none = personFacts(person, c, person, demo / "NO-PERSONS", "0003");
  EXPECT_EQ(none.sweepStepsBefore, kSweepSteps / 2);

  TempFolder dir{"desk-sheet-window"};
  std::string side = readWhole(demo / "PERSONS" / "0003.json");
  const std::string calendar = "\"calendar\": \"gregorian\"";
  ASSERT_NE(side.find(calendar), std::string::npos);
  side.replace(side.find(calendar), calendar.size(), calendar + ", \"timeUnknown\": true");
  fs::create_directories(dir.path / "PERSONS");
  writeWhole(dir.path / "PERSONS" / "0003.json", side);
  const DocumentFacts unknown = personFacts(person, c, person, dir.path / "PERSONS", "0003");
  EXPECT_EQ(unknown.sweepStepsBefore, 0);

  const fs::path pdf = dir.path / "sheet.pdf";
  std::string error;
  writeWhole(pdf, deskSheetPdf(unknown, error));
  ASSERT_EQ(error, "");
  const Sweep sweep = computeSweep(person, 0);
  EXPECT_NE(computeSweep(person).variants.size(), sweep.variants.size());  // the days differ
  EXPECT_NE(pdfFlatText(pdf).find("Варианты суток: " + std::to_string(sweep.variants.size())),
            std::string::npos);
}

// With the person's clock the variants and the strip's hours are local (Sydney, UT+10), every
// variant listed; with events the strip has their row.
TEST(DeskSheetWindow, LocalTimesEveryVariantAndTheEventsRow) {
  loadStrokedGlyphs(zodrin::test::fontFolder().string());
  const fs::path demo = fs::path(ZODRIN_SOURCE_DIR) / "data/demo";
  PersonRecord person;
  ASSERT_EQ(readPersonRecord(demo / "ARCHIVES", "0003", person), DosCode::Ok);
  ChartRecord c;
  computeChart(person, c);
  DocumentFacts f = personFacts(person, c, person, demo / "PERSONS", "0003");
  ASSERT_TRUE(f.localBirth.hasClock());
  f.events.resize(3);  // the rows the evidence is written into
  PersonSide side;
  side.events = {{"2002-05-09", "move", "", {}},
                 {"2014-02-08", "career-rise", "", {}},
                 {"2010-01-10", "marriage", "", {}}};
  addEventEvidence(f, side);
  ASSERT_EQ(f.eventScore.size(), static_cast<std::size_t>(kSweepSteps * kSweepStepMinutes));
  TempFolder dir{"desk-sheet-local"};
  const fs::path pdf = dir.path / "sheet.pdf";
  std::string error;
  writeWhole(pdf, deskSheetPdf(f, error));
  ASSERT_EQ(error, "");
  const std::string text = pdfFlatText(pdf);
  const Sweep sweep = computeSweep(person, f.sweepStepsBefore);
  EXPECT_NE(text.find("(местное время)"), std::string::npos);
  auto local = [&](int step) {  // UT+10 in August (no summer time in the south's winter)
    const SweepStep& s = sweep.steps[step];
    const int m = ((s.hour + 10) * 60 + s.minute) % 1440;
    char t[8];
    std::snprintf(t, sizeof t, "%02d:%02d", m / 60, m % 60);
    return std::string(t);
  };
  for (const SweepVariant& v : sweep.variants)
    EXPECT_NE(text.find(local(v.firstStep) + "–" + local(v.lastStep)), std::string::npos)
        << "variant from step " << v.firstStep;
  EXPECT_EQ(text.find("и еще"), std::string::npos);
  EXPECT_NE(text.find("События"), std::string::npos);
}

}  // namespace
}  // namespace zodrin::documents
