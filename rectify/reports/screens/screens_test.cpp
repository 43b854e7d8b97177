// The analysis screens called directly on the headless screen, each driven by a small
// script: what they draw from the chart, that every text stays on the screen, and how they
// are left (Esc, a click on their Esc button, nothing else).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/pointer.h"
#include "rectify/reports/reports.h"
#include "rectify/reports/screens/chart_views.h"
#include "rectify/reports/wheel.h"
#include "shared/mouse/mouse.h"
#include "tests/support/screen_expectations.h"
#include "tests/support/screen_test_support.h"

namespace zodrin {
namespace {

using namespace test;

class Screens : public ::testing::Test {
 protected:
  static inline fs::path dir;

  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("zodrin-screens-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("ZODRIN_UTIL", fontFolder().c_str(), 1);
    ::setenv("ZODRIN_TEXTLOG", (dir / "text.log").c_str(), 1);
    ::setenv("ZODRIN_SHOTS", (dir / "shots").c_str(), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  void SetUp() override {
    runRecords.person = fixturePerson();
    computeChart(runRecords.person, runRecords.chart);
  }

  // A fresh headless screen with its own script; the text log from here on.
  void start(const std::string& script) {
    writeWhole(dir / "script.txt", script);
    ::setenv("ZODRIN_SCRIPT", (dir / "script.txt").c_str(), 1);
    detail::backend().shutdown();  // removes the old script state folder
    ::unsetenv("ZODRIN_SCRIPT_STATE");
    detail::setBackend(detail::makeHeadlessBackend());
    pointer::resetDriver();
    mouse::resetMouseUnit();
    gfx::initGraph();
    logStart_ = fs::exists(dir / "text.log") ? fs::file_size(dir / "text.log") : 0;
  }

  std::vector<Drawn> texts() const {
    return parseTextLog(readWhole(dir / "text.log").substr(logStart_));
  }

  // Runs the entry of one screen with the values the chart screen hands it.
  static void open(Screen s) {
    PersonRecord& person = runRecords.person;
    const ChartRecord& chart = runRecords.chart;
    Place place = placeOf(person);
    double T = chart.T, st = chart.RAMC;
    int16_t counter = 0;
    switch (s) {
      case Screen::Summary: {
        std::array<CriterionGroup, 9> groups{};
        for (int k = 1; k <= 8; ++k) groups[k] = criterionGroup(chart, k);
        screen1(T, st, place, chart.HousePosition, positionsOf(chart), groups);
        break;
      }
      case Screen::Bodies:
        screen4(T, st, place, chart.HousePosition, positionsOf(chart));
        break;
      case Screen::Houses:
        screenH(person.sex, chart, T, st, place);
        break;
      case Screen::Astronomy:
        screenD(T, st, place);
        break;
      case Screen::Aspects:
        screenPeriod(person.sex, T, st, place);
        break;
      case Screen::Balance:
        screenC(person.sex, T, st, place);
        break;
      case Screen::Help:
        screenF(counter);
        break;
      case Screen::Centre:
        screenCentre(T, st, place);
        break;
    }
  }

  size_t logStart_ = 0;
};

TEST_F(Screens, EachDrawsTheChartsValuesOnScreenAndLeavesOnEsc) {
  for (const ScreenCase& c : screenCases()) {
    SCOPED_TRACE(c.name);
    start("shot s\nkey Esc\n");
    runRecords.commandExitKey = 27;
    open(c.screen);
    // The chart screen is rebuilt (or may be, after Centre).
    EXPECT_EQ(runRecords.commandExitKey, 0);
    const std::vector<Drawn> all = texts();
    EXPECT_TRUE(drawn(all, c.title));
    for (const std::string& t : expectedTexts(c.screen, runRecords.person, runRecords.chart))
      EXPECT_TRUE(drawn(all, t)) << "missing " << t;
    // The centre panel's texts stay inside it; its Esc button is the chart screen's.
    for (const std::string& t : outsideScreen(all, c.screen == Screen::Centre ? 454 : 630))
      if (!(c.screen == Screen::Centre && t == "Esc")) ADD_FAILURE() << "runs off its panel: " << t;
    // Its Esc button where the chart screen has its own, in the same colours.
    const fs::path shot = dir / "shots" / "s.png";
    EXPECT_EQ(pixel(shot, 571, 440), rgbOf(63, 21, 21));  // colour 12 inside
    EXPECT_EQ(pixel(shot, 570, 437), rgbOf(0, 0, 42));    // colour 1 edge
  }
}

// The wheel's lines are the aspect grid's: a line in the grid's colour wherever the grid
// names an aspect, and none between bodies that the grid leaves blank.
TEST_F(Screens, TheWheelDrawsTheAspectsOfTheAspectGrid) {
  start("key Esc\n");
  auto person = [](int16_t d, int16_t mo, int16_t y, int16_t h, int16_t mi, int16_t latD,
                   int16_t latM, int16_t lonD, int16_t lonM) {
    PersonRecord p = fixturePerson();
    p.birthDay = d, p.birthMonth = mo, p.birthYear = y, p.birthHour = h, p.birthMinute = mi;
    p.latitudeDeg = latD, p.latitudeMin = latM, p.longitudeDeg = lonD, p.longitudeMin = lonM;
    return p;
  };
  for (const PersonRecord& p : {fixturePerson(), person(12, 5, 1978, 23, 52, 55, 45, 37, 37),
                                person(21, 8, 1990, 14, 5, -33, -52, 151, 12),
                                person(29, 2, 1984, 9, 40, 40, 43, -74, 0)}) {
    ChartRecord c;
    computeChart(p, c);
    gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightCyan);
    gfx::bar(0, 0, 640, 480);
    wheel::drawChartWheel(c, c.CriterionVerdict);
    auto end = [&](int b) {
      int x, y;
      wheel::pointAt(wheel::screenAngle(c.BodyLongitude[b], c.Cusp[1]), wheel::kAspectRadius, x, y);
      return std::pair{x, y};
    };
    auto colourOf = [&](int a, int b) {
      const views::Aspect asp = views::aspectBetween(c.BodyLongitude, a, b);
      return asp.kind == views::AspectKind::None ? -1 : views::aspectColour(asp.kind);
    };
    // The share of a segment's pixels in a colour (or beside it, when `near`: the drawn line
    // may step a pixel aside), away from its ends and the centre button.
    auto share = [&](int a, int b, int colour, bool near) {
      const auto [x1, y1] = end(a);
      const auto [x2, y2] = end(b);
      int hits = 0, samples = 0;
      for (double t = 0.1; t <= 0.9; t += 0.02) {
        const int x = static_cast<int>(std::lround(x1 + t * (x2 - x1)));
        const int y = static_cast<int>(std::lround(y1 + t * (y2 - y1)));
        if (std::hypot(x - wheel::kCentreX, y - wheel::kCentreY) < wheel::kButtonRadius + 4)
          continue;
        ++samples;
        bool hit = gfx::getPixel(x, y) == colour;
        for (int dx = -1; dx <= 1 && near; ++dx)
          for (int dy = -1; dy <= 1; ++dy) hit |= gfx::getPixel(x + dx, y + dy) == colour;
        hits += hit;
      }
      return samples < 10 ? -1.0 : double(hits) / samples;
    };
    // Another pair whose line runs along this one (a body beside one of its ends).
    auto alongAnAspect = [&](int a, int b) {
      for (int u = 1; u <= 12; ++u)
        for (int v = u + 1; v <= 12; ++v) {
          if (colourOf(u, v) < 0) continue;
          auto close = [&](int i, int j) {
            return std::hypot(end(i).first - end(j).first, end(i).second - end(j).second) < 12;
          };
          if ((close(a, u) && close(b, v)) || (close(a, v) && close(b, u))) return true;
        }
      return false;
    };
    int lines = 0;
    for (int a = 1; a <= 12; ++a)
      for (int b = a + 1; b <= 12; ++b) {
        SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
        const int colour = colourOf(a, b);
        if (colour >= 0) {
          ++lines;
          const double drawn = share(a, b, colour, true);
          if (drawn >= 0) {
            EXPECT_GT(drawn, 0.7) << "no line of the grid's aspect";
          }
        } else if (!alongAnAspect(a, b)) {
          for (int lineColour : {gfx::Blue, gfx::Red, gfx::Black, gfx::Magenta})
            EXPECT_LT(share(a, b, lineColour, false), 0.5) << "a line the grid does not name";
        }
      }
    EXPECT_GT(lines, 3);
  }
}

TEST_F(Screens, LeaveOnAClickOfTheirEscButtonOnly) {
  // Clicks beside the button and other keys (an arrow, a letter) are ignored; the click
  // inside it leaves, once the button is up again.
  start("click 568 447\nclick 595 459\nkey Left\nkey x\nshot before\nclick 595 447\n");
  open(Screen::Astronomy);
  EXPECT_TRUE(fs::exists(dir / "shots" / "before.png"));
  EXPECT_FALSE(mouse::mouseButtonDown());
}

TEST_F(Screens, APressCarriedInFromTheChartScreenDoesNotLeave) {
  // The button is already down over the Esc button when the screen starts (as when the
  // chart screen's zone was held): only a new press there leaves.
  start("press 600 450\nwait 50\nrelease 600 450\nshot held\nclick 600 450\n");
  con::keyPressed();  // the press arrives
  ASSERT_TRUE(mouse::mouseButtonDown());
  open(Screen::Help);
  EXPECT_TRUE(fs::exists(dir / "shots" / "held.png"));
}

TEST_F(Screens, HelpListsEveryChartScreenZone) {
  start("key Esc\n");
  open(Screen::Help);
  const std::vector<Drawn> all = texts();
  // The text log keeps the arrow codes 27 and 26 as they are.
  const std::pair<Rect, const char*> zones[] = {
      {{570, 436, 620, 457}, "Esc"},     {{20, 377, 90, 397}, "Е е T t"},
      {{294, 4, 346, 56}, "Р р H h"},    {{447, 64, 499, 116}, "$ 4"},
      {{504, 214, 556, 266}, "Г г U u"}, {{146, 66, 198, 118}, "Ю ю . >"},
      {{86, 214, 136, 266}, "С с C c"},  {{20, 407, 90, 427}, "A a Ф ф"},
      {{447, 362, 499, 414}, "В в D d"}, {{294, 424, 346, 476}, "! 1"},
      {{146, 362, 198, 414}, "Т т N n"}, {{294, 214, 346, 266}, "* 8"},
      {{20, 437, 90, 457}, "А а F f"},   {{525, 100, 545, 118}, "\x1B K"},
      {{550, 100, 605, 118}, "Enter"},   {{610, 100, 630, 118}, "\x1A M"},
      {{20, 277, 90, 297}, "Я я Z z"}};
  for (const auto& [r, keys] : zones) {
    const std::string zone = std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" +
                             std::to_string(r.x2) + "," + std::to_string(r.y2);
    // The keys and the zone stand on one row.
    bool found = false;
    for (const Drawn& z : all)
      if (z.text == zone)
        for (const Drawn& k : all) found |= k.text == keys && k.y == z.y;
    EXPECT_TRUE(found) << keys << " " << zone;
  }
}

TEST_F(Screens, BodyTableMarksRetrogradeBodiesAndShowsTheGradeParts) {
  start("key Esc\n");
  for (int b = 1; b <= kBodies; ++b) runRecords.chart.houseValue[b] = b == Saturn ? -1 : 3;
  open(Screen::Bodies);
  const std::vector<Drawn> all = texts();
  int marks = 0, row = -1;
  for (const Drawn& d : all)
    if (d.text == "R") ++marks, row = d.y;
  EXPECT_EQ(marks, 1);
  // The mark stands on Saturn's row, beside its total and its grade.
  bool saturn = false;
  for (const Drawn& d : all) saturn |= d.text == "Сатурн" && d.y == row;
  EXPECT_TRUE(saturn);
}

}  // namespace
}  // namespace zodrin
