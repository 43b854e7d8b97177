// The parenthood panel drawn on the headless screen for charts that exercise its lines:
// the heading, the lines in their places and the box sized by the line count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/app.h"
#include "platform/graphics.h"
#include "store/records/person_record.h"
#include "views/screens/parenthood_panel.h"
#include "tests/support/installation.h"

namespace zodrin {
namespace {

using namespace test;

std::unique_ptr<Installation> install;  // removed when the process ends

class ParenthoodPanel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (install) return;
    install = std::make_unique<Installation>("parenthood-panel");
    startHeadlessInProcess(*install);
    gfx::initGraph();
  }

  // The panel for a birth on 1 January 1960 at Moscow at the given hour; returns the texts
  // it drew.
  std::vector<DrawnText> draw(int hour, char sex, ParenthoodFindings& f) {
    const size_t start =
        fs::exists(*install / "text.log") ? fs::file_size(*install / "text.log") : 0;
    PersonRecord p;
    p.sex = sex;
    p.birthDay = 1, p.birthMonth = 1, p.birthYear = 1960, p.birthHour = static_cast<int16_t>(hour);
    p.latitudeDeg = 55, p.latitudeMin = 45, p.longitudeDeg = 37, p.longitudeMin = 37;
    ChartRecord c;
    computeChart(p, c);
    f = parenthoodFindings(c.T, c.RAMC, p.latitudeDeg, p.latitudeMin, sex);
    drawParenthoodPanel(f);
    return parseTextLog(readWhole(*install / "text.log").substr(start));
  }

  // The box's blue frame ends on y = 15n + 203, the Esc button on 15n + 193.
  static void expectBox(int n) {
    const int bottom = 15 * n + 203;
    EXPECT_EQ(gfx::getPixel(130, 114), gfx::Blue);
    EXPECT_NE(gfx::getPixel(130, 113), gfx::Blue);
    EXPECT_EQ(gfx::getPixel(130, 120), gfx::LightGreen);
    EXPECT_EQ(gfx::getPixel(130, bottom), gfx::Blue) << "n = " << n;
    EXPECT_NE(gfx::getPixel(130, bottom + 1), gfx::Blue) << "n = " << n;
    EXPECT_EQ(gfx::getPixel(444, bottom), gfx::Blue);
    EXPECT_NE(gfx::getPixel(445, bottom), gfx::Blue);
    EXPECT_EQ(gfx::getPixel(400, 15 * n + 178), gfx::Blue);
    EXPECT_EQ(gfx::getPixel(402, 15 * n + 180), gfx::LightRed);
    EXPECT_EQ(gfx::getPixel(434, 15 * n + 193), gfx::Blue);
    EXPECT_EQ(gfx::getPixel(430, 15 * n + 194), gfx::LightGreen);
  }
};

TEST_F(ParenthoodPanel, JupiterInTheFifthOfAManGivesManyChildrenFirstUnderTheFatherhoodHeading) {
  ParenthoodFindings f;
  const auto texts = draw(16, kSexMale, f);
  ASSERT_GE(f.n, 1);
  const auto heading = textsAt(texts, 127, 143);
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_EQ(heading[0].text, "      ОСОБЕННОСТИ ОТЦОВСТВА:");
  EXPECT_EQ(heading[0].colour, gfx::Red);
  const auto first = textsAt(texts, 135, 172);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].text, "- многодетность;");
  EXPECT_EQ(first[0].colour, gfx::Black);
  for (int j = 0; j < f.n; ++j) EXPECT_EQ(textsAt(texts, 135, 15 * j + 172).size(), 1u) << j;
  expectBox(f.n);
}

TEST_F(ParenthoodPanel, UranusInTheFifthTakesOneLineForAWomanAndTwoForAMan) {
  ParenthoodFindings woman, man;
  const auto w = draw(10, kSexFemale, woman);
  expectBox(woman.n);
  EXPECT_EQ(textsAt(w, 127, 143).at(0).text, "     ОСОБЕННОСТИ МАТЕРИНСТВА:");
  EXPECT_EQ(textsAt(w, 135, 172).at(0).text, "- нежелательная беременность;");
  const auto m = draw(10, kSexMale, man);
  expectBox(man.n);
  EXPECT_EQ(textsAt(m, 135, 172).at(0).text, "- несвоевременная перспектива");
  EXPECT_EQ(textsAt(m, 135, 187).at(0).text, "  отцовства;");
  EXPECT_EQ(man.n, woman.n + 1) << "the man's box is 15 pixels taller";
}

TEST_F(ParenthoodPanel, NoFindingsGiveTheSmallestBox) {
  ParenthoodFindings f;
  const auto texts = draw(2, kSexMale, f);
  EXPECT_EQ(f.n, 0);
  expectBox(0);
  EXPECT_EQ(gfx::getPixel(130, 203), gfx::Blue);
  EXPECT_TRUE(textsAt(texts, 135, 172).empty());
  // The striped background: dotted rows every fourth line from y = 0, solid rows between.
  EXPECT_EQ(gfx::getPixel(0, 0), gfx::LightGray);
  EXPECT_EQ(gfx::getPixel(2, 0), gfx::Black);
  EXPECT_EQ(gfx::getPixel(10, 1), gfx::LightGray);
  EXPECT_EQ(gfx::getPixel(10, 3), gfx::LightGray);
}

}  // namespace
}  // namespace zodrin
