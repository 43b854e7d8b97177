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
#include "views/reports.h"
#include "views/screens/chart_views.h"
#include "views/wheel.h"
#include "platform/mouse/mouse.h"
#include "tests/support/screen_expectations.h"
#include "tests/support/screen_test_support.h"

namespace zodrin {
namespace {

using namespace test;

class Screens : public ::testing::Test {
 protected:
  static inline fs::path dir;

  static void SetUpTestSuite() {
    // In the build folder: a case that ends its process inside the screen never reaches
    // the tear-down, and its folder must not pile up in /tmp.
    dir = fs::path(ZODRIN_BINARY_DIR) / "screens-test" / std::to_string(::getpid());
    fs::create_directories(dir);
    ::setenv("ZODRIN_UTIL", fontFolder().c_str(), 1);
    ::setenv("ZODRIN_TEXTLOG", (dir / "text.log").c_str(), 1);
    ::setenv("ZODRIN_SHOTS", (dir / "shots").c_str(), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  void SetUp() override {
    runRecords().person = fixturePerson();
    computeChart(runRecords().person, runRecords().chart);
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
    PersonRecord& person = runRecords().person;
    const ChartRecord& chart = runRecords().chart;
    Coordinates place = coordinatesOf(person);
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
    runRecords().commandExitKey = 27;
    open(c.screen);
    // The chart screen is rebuilt (or may be, after Centre).
    EXPECT_EQ(runRecords().commandExitKey, 0);
    const std::vector<Drawn> all = texts();
    EXPECT_TRUE(drawn(all, c.title));
    for (const std::string& t : expectedTexts(c.screen, runRecords().person, runRecords().chart))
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

// The help names each command's mouse zone by what is drawn there, gives each round button's
// criterion under it, and says that the colours are the verdicts.
TEST_F(Screens, HelpNamesEveryChartScreenZoneByWhatIsDrawnThere) {
  start("key Esc\n");
  open(Screen::Help);
  const std::vector<Drawn> all = texts();
  struct Row {
    const char* keys;
    const char* zone;
    const char* criterion;  // the line under a round button's row, or nullptr
  } rows[] = {
      {"Esc", "кнопка Esc", nullptr},
      {"T (Е)", "кнопка ЗАНЕСТИ", nullptr},
      {"H (Р)", "верхний круг", "цвет: 1. Карьера и положение (X)"},
      {"$ 4", "правый верхний круг", "цвет: 2. Деньги и имущество (II)"},
      {"U (Г)", "правый круг", "цвет: 3. Учеба, путешествия (IX)"},
      {". > (Ю)", "левый верхний круг", "цвет: 4. Здоровье и работа (VI)"},
      {"C (С)", "левый круг", "цвет: 5. Кризисы, общие ресурсы (VIII)"},
      {"D (В)", "правый нижний круг", "цвет: 6. Дети (V)"},
      {"! 1", "нижний круг", "цвет: 8. Брак и дом (VII, IV)"},
      {"N (Т)", "левый нижний круг", "цвет: 7. Любовь и творчество (V)"},
      {"* 8", "круг в центре", nullptr},
      {"A (Ф)", "кнопка ФАЙЛ", nullptr},
      {"F (А) F1", "кнопка АНАЛИЗ", nullptr},
      {"\x1B K", "кнопка \x1B", nullptr},  // the text log keeps the arrow codes 27 and 26
      {"Enter", "кнопка Enter", nullptr},
      {"\x1A M", "кнопка \x1A", nullptr},
      {"Z (Я)", "кнопка ВРЕМЯ", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keys);
    int rowY = -1;
    for (const Drawn& k : all)
      if (k.text == r.keys)
        for (const Drawn& z : all)
          if (z.text == r.zone && z.y == k.y) rowY = k.y;
    EXPECT_GE(rowY, 0) << "keys and zone on one row";
    if (!r.criterion) continue;
    bool under = false;
    for (const Drawn& c : all) under |= c.text == r.criterion && c.y > rowY && c.y <= rowY + 12;
    EXPECT_TRUE(under) << r.criterion;
  }
  EXPECT_TRUE(drawn(all, "Цвет круга - вердикт его критерия: светло-зелёный - благоприятно,"));
  EXPECT_TRUE(drawn(all, "зелёный - смешанно, тёмно-серый - неблагоприятно. Указатель над кругом"));
  for (const Drawn& d : all) EXPECT_EQ(d.text.find("-346,"), std::string::npos) << d.text;
  // The footer stays inside the frame's panel (its lower edge at 425), above the Esc button.
  bool footer = false;
  for (const Drawn& d : all)
    if (d.text == "называет его критерий внизу экрана карты.") footer = d.y + 8 < 425;
  EXPECT_TRUE(footer);
}

TEST_F(Screens, BodyTableMarksRetrogradeBodiesAndShowsTheGradeParts) {
  start("key Esc\n");
  for (int b = 1; b <= kBodies; ++b) runRecords().chart.houseValue[b] = b == Saturn ? -1 : 3;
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
