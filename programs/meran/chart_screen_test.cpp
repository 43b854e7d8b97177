// The chart screen in this process on the headless screen: what a fresh build shows, the
// step and accept commands, the mouse zones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

#include "platform/app.h"
#include "engine/chart/criteria.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/pointer.h"
#include "store/records/records.h"
#include "views/reports.h"
#include "views/wheel.h"
#include "programs/meran/shell.h"
#include "tests/support/installation.h"

namespace zodrin {
namespace {

using namespace test;

std::unique_ptr<Installation> install;  // removed when the process ends

class ChartScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (install) return;
    install = std::make_unique<Installation>("chart-screen");
    startHeadlessInProcess(*install);
    startGraphics();
  }

  void SetUp() override {
    shellState() = {};
    runRecords() = {};
    writeWhole(*install / "UTIL/BUF", "G\r\n0001\r\n");
    writeWhole(*install / "UTIL/ARCHIVES/0001", crlf(recordLines(PersonFields{})));
    logStart_ = fs::exists(*install / "text.log") ? fs::file_size(*install / "text.log") : 0;
    pointer::feedButtons(0);
  }

  std::vector<DrawnText> texts() const {
    return parseTextLog(readWhole(*install / "text.log").substr(logStart_));
  }

  void startScreen() {
    readStartUpFiles();
    buildChartScreen();
  }

  // A point on a circle of the wheel a quarter of the way into house 1, where no cusp,
  // glyph or number is drawn.
  static void circlePoint(int radius, int& x, int& y) {
    const double asc = runRecords().chart.Cusp[1];
    double span = std::fmod(runRecords().chart.Cusp[2] - runRecords().chart.Cusp[1] + 360, 360);
    wheel::pointAt(wheel::screenAngle(asc + span / 4, asc), radius, x, y);
  }

  size_t logStart_ = 0;
};

TEST_F(ChartScreen, AfterStartUpShowsTheWheelTheTimesAndTheSaveButton) {
  startScreen();
  EXPECT_EQ(gfx::getPixel(0, 0), gfx::LightGray);
  EXPECT_EQ(gfx::getPixel(639, 479), gfx::LightGray);
  EXPECT_EQ(gfx::getPixel(22, 377), gfx::LightGreen);
  EXPECT_EQ(gfx::paletteEntry(2), (gfx::Rgb{0, 40, 0}));
  EXPECT_EQ(gfx::paletteEntry(3), (gfx::Rgb{63, 57, 63}));
  EXPECT_EQ(gfx::paletteEntry(4), (gfx::Rgb{45, 0, 0}));
  // Both circles' borders in colour 8; the ring inside the outer one in colour 3, the
  // inner disc in colour 11.
  int x, y;
  for (int r : {180, 107}) {
    circlePoint(r, x, y);
    const bool onBorder = gfx::getPixel(x, y) == gfx::DarkGray ||
                          gfx::getPixel(x + 1, y) == gfx::DarkGray ||
                          gfx::getPixel(x, y + 1) == gfx::DarkGray;
    EXPECT_TRUE(onBorder) << "radius " << r << " at " << x << "," << y;
  }
  circlePoint(175, x, y);
  EXPECT_EQ(gfx::getPixel(x, y), gfx::Cyan);
  circlePoint(98, x, y);
  EXPECT_EQ(gfx::getPixel(x, y), gfx::LightCyan);
  EXPECT_EQ(gfx::getPixel(320 + 185, 240 - 40), gfx::LightGray);  // outside the wheel

  const auto all = texts();
  struct Expect {
    int x, y, colour;
    const char* justify;
    const char* text;
  };
  const Expect expected[] = {
      {630, 10, 0, "right-top", "ВРЕМЯ РОЖДЕНИЯ:"}, {630, 55, 0, "right-top", "УСТАНОВИТЬ:"},
      {550, 25, 1, "left-top", "07:05:30"},         {550, 38, 1, "left-top", "15.06.1975"},
      {550, 70, 4, "left-top", "07:05:30"},         {550, 83, 4, "left-top", "15.06.1975"},
      {577, 110, 0, "centre-centre", "Enter"},      {22, 15, 14, "left-top", "Иванов Иван"},
  };
  for (const Expect& e : expected) {
    const auto at = textsAt(all, e.x, e.y);
    ASSERT_EQ(at.size(), 1u) << e.text;
    EXPECT_EQ(at[0].text, e.text);
    EXPECT_EQ(at[0].colour, e.colour) << e.text;
    EXPECT_EQ(at[0].justify, e.justify) << e.text;
  }
  // The sweep's button above the report's message area: its caption with the hot letter Я
  // blank, the letter over the gap in colour 12.
  EXPECT_EQ(gfx::getPixel(20, 277), gfx::LightGreen);
  EXPECT_EQ(gfx::getPixel(21, 278), gfx::Black);
  EXPECT_EQ(gfx::getPixel(22, 298), gfx::LightGray);
  const auto caption = textsAt(all, 55, 288);
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_EQ(caption[0].text, "ВРЕМ ");
  EXPECT_EQ(caption[0].colour, 0);
  const auto hot = textsAt(all, 55 - 20 + 4 * 8, 288);
  ASSERT_EQ(hot.size(), 1u);
  EXPECT_EQ(hot[0].text, "Я");
  EXPECT_EQ(hot[0].colour, 12);
  // The banner fits the name: 11 characters.
  EXPECT_EQ(gfx::getPixel(8 * 11 + 29, 9), gfx::Blue);
  EXPECT_EQ(gfx::getPixel(8 * 11 + 30, 9), gfx::LightGray);
  EXPECT_EQ(shellState().reportFileName, "07-05-30");
  EXPECT_EQ(cp866ToUtf8(shellState().monthName), "июня");
  EXPECT_EQ(shellState().chartState, 2);
  EXPECT_TRUE(shellState().noticeLines.empty());
}

TEST_F(ChartScreen, StepsShowTheSetTimeAndTakeTheSaveButtonAway) {
  startScreen();
  stepCommand(+15);
  EXPECT_EQ(shellState().timeStepped, 1);
  EXPECT_EQ(gfx::getPixel(22, 377), gfx::LightGray);
  EXPECT_EQ(runCommand(commandFor('T')), After::Stay);  // save refused: no save button
  stepCommand(-15);
  stepCommand(-15);
  const auto all = texts();
  const auto times = textsAt(all, 550, 70);
  ASSERT_EQ(times.size(), 4u);
  EXPECT_EQ(times[1].text, "07:20:30");
  EXPECT_EQ(times[2].text, "07:05:30");
  EXPECT_EQ(times[3].text, "06:50:30");
  EXPECT_EQ(times[3].colour, 4);
  EXPECT_EQ(textsAt(all, 550, 83).back().text, "15.06.1975");
  EXPECT_EQ(runRecords().person.birthHour, 7);  // only Accept moves the birth time
}

TEST_F(ChartScreen, AcceptActsOnlyAfterAStepAndRecomputesForTheSetMomentWithTheSecondKept) {
  startScreen();
  EXPECT_EQ(acceptCommand(), After::Stay);
  EXPECT_EQ(runRecords().person.birthMinute, 5);
  stepCommand(-15);
  stepCommand(-15);
  stepCommand(-15);
  stepCommand(-15);
  stepCommand(-15);
  stepCommand(-15);  // 05:35:30 on the same day
  stepCommand(+15);
  ASSERT_EQ(acceptCommand(), After::Rebuild);
  EXPECT_EQ(shellState().chartState, 1);
  EXPECT_EQ(runRecords().commandActive, 1);
  EXPECT_EQ(runRecords().person.birthHour, 5);
  EXPECT_EQ(runRecords().person.birthMinute, 50);
  EXPECT_EQ(runRecords().person.birthSecond, 30);
  buildChartScreen();
  PersonRecord expected = parsePersonRecord(crlf(recordLines(PersonFields{})));
  expected.birthHour = 5;
  expected.birthMinute = 50;
  ChartRecord want;
  computeChart(expected, want);
  EXPECT_EQ(runRecords().chart.T, want.T);
  EXPECT_EQ(runRecords().chart.Cusp, want.Cusp);
  EXPECT_EQ(runRecords().chart.BodyStrength, want.BodyStrength);
  EXPECT_EQ(gfx::getPixel(22, 377), gfx::LightGreen);  // the rebuilt screen offers saving again
  EXPECT_EQ(textsAt(texts(), 550, 25).back().text, "07:05:30") << "recorded until a save";
  EXPECT_EQ(textsAt(texts(), 550, 70).back().text, "05:50:30");
  EXPECT_EQ(shellState().reportFileName, "05-50-30");
}

TEST_F(ChartScreen, MouseZonesGiveTheirCodesCornersIncluded) {
  startScreen();
  struct Zone {
    int x1, y1, x2, y2, code;
    Command command;
  };
  const Zone zones[] = {
      {570, 436, 620, 457, 27, Command::Leave},
      {294, 4, 346, 56, 144, Command::ScreenH},
      {447, 64, 499, 116, 36, Command::Screen4},
      {504, 214, 556, 266, 131, Command::Beep},
      {146, 66, 198, 118, 46, Command::ScreenPeriod},
      {86, 214, 136, 266, 67, Command::ScreenC},
      {20, 407, 90, 427, 65, Command::Report},
      {447, 362, 499, 414, 130, Command::ScreenD},
      {294, 424, 346, 476, 33, Command::Screen1},
      {146, 362, 198, 414, 146, Command::Parenthood},
      {294, 214, 346, 266, 42, Command::WheelCentre},
      {20, 437, 90, 457, 70, Command::ScreenF},
      {525, 100, 545, 118, 75, Command::StepBack},
      {550, 100, 605, 118, 13, Command::Accept},
      {610, 100, 630, 118, 77, Command::StepForward},
      {20, 377, 90, 397, 133, Command::SaveAndLeave},
      {20, 277, 90, 297, 159, Command::Sweep},
  };
  for (const Zone& z : zones) {
    EXPECT_EQ(commandFor(z.code), z.command) << z.code;
    const int inside[][2] = {{z.x1, z.y1}, {z.x2, z.y2}, {(z.x1 + z.x2) / 2, (z.y1 + z.y2) / 2}};
    for (const auto& p : inside) {
      pointer::feedPosition(p[0], p[1]);
      pointer::feedButtons(1);
      EXPECT_EQ(readCommandCode(), z.code) << p[0] << "," << p[1];
      pointer::feedButtons(0);
      EXPECT_EQ(readCommandCode(), 0) << "button up at " << p[0] << "," << p[1];
    }
    pointer::feedPosition(z.x1 - 1, z.y1);
    pointer::feedButtons(1);
    EXPECT_NE(readCommandCode(), z.code) << "left of zone " << z.code;
    pointer::feedButtons(0);
  }
}

TEST_F(ChartScreen, EachOuterButtonShowsItsCriterionsVerdictColour) {
  startScreen();
  for (const auto& b : wheel::kRoundButtons) {
    const int cx = (b.zone.x1 + b.zone.x2) / 2, cy = (b.zone.y1 + b.zone.y2) / 2;
    // Unfavourable (7, the screen's own grey) in dark grey, so that it shows.
    const int verdict = runRecords().chart.CriterionVerdict[b.verdictSlot];
    const int want = b.verdictSlot == 0                ? int{gfx::Yellow}
                     : verdict == kVerdictUnfavourable ? int{gfx::DarkGray}
                                                       : verdict;
    EXPECT_EQ(gfx::getPixel(cx + 12, cy + 12), want) << "button at " << cx << "," << cy;
  }
}

// With the pointer over a round button the free strip at the bottom names its criterion,
// houses and verdict; away from the buttons it is empty again.
TEST_F(ChartScreen, ThePointerOverARoundButtonNamesItsCriterionHousesAndVerdict) {
  startScreen();
  struct Case {
    wheel::Round place;
    int criterion;
    const char* first;
  } cases[] = {{wheel::Round::Top, 1, "Критерий 1, дом X"},
               {wheel::Round::UpperRight, 2, "Критерий 2, дом II"},
               {wheel::Round::Right, 3, "Критерий 3, дом IX"},
               {wheel::Round::UpperLeft, 4, "Критерий 4, дом VI"},
               {wheel::Round::Left, 5, "Критерий 5, дом VIII"},
               {wheel::Round::LowerRight, 6, "Критерий 6, дом V"},
               {wheel::Round::Bottom, 8, "Критерий 8, дома VII, IV"},
               {wheel::Round::LowerLeft, 7, "Критерий 7, дом V"}};
  const char* themes[] = {"",
                          "Карьера и положение",
                          "Деньги и имущество",
                          "Учеба, путешествия",
                          "Здоровье и работа",
                          "Кризисы, общие ресурсы",
                          "Дети",
                          "Любовь и творчество",
                          "Брак и дом"};
  const auto strip = [] {
    std::set<int> colours;
    for (int y = kHintStrip.y1; y <= kHintStrip.y2; ++y)
      for (int x = kHintStrip.x1; x <= kHintStrip.x2; ++x) colours.insert(gfx::getPixel(x, y));
    return colours;
  };
  EXPECT_EQ(strip(), std::set<int>{gfx::LightGray});  // nothing there at first
  for (const auto& [place, k, first] : cases) {
    SCOPED_TRACE(first);
    const Rect& zone = wheel::roundZone(place);
    pointer::feedPosition((zone.x1 + zone.x2) / 2, (zone.y1 + zone.y2) / 2);
    logStart_ = fs::file_size(*install / "text.log");
    showRoundButtonHint();
    const int slot = wheel::kRoundButtons[static_cast<size_t>(place)].verdictSlot;
    const int16_t verdict = runRecords().chart.CriterionVerdict[slot];
    std::vector<std::string> shown;
    for (const DrawnText& t : texts()) shown.push_back(t.text);
    const std::vector<std::string> want = {first, themes[k],
                                           verdict == 10  ? "благоприятно"
                                           : verdict == 7 ? "неблагоприятно"
                                                          : "смешанно"};
    EXPECT_EQ(shown, want);
    EXPECT_TRUE(strip().count(wheel::verdictColour(verdict)));  // the verdict's colour square
    const auto logged = fs::file_size(*install / "text.log");
    showRoundButtonHint();  // still over it: not drawn again
    EXPECT_EQ(fs::file_size(*install / "text.log"), logged) << "drawn twice";
  }
  pointer::feedPosition(400, 460);
  showRoundButtonHint();
  EXPECT_EQ(strip(), std::set<int>{gfx::LightGray});
}

// The report's waiting lines and the clearing of their area after it leave every command
// button as it was.
TEST_F(ChartScreen, TheReportsMessageAreaLeavesTheCommandButtonsOnScreen) {
  startScreen();
  std::vector<std::uint8_t> before(gfx::frameBuffer().begin(), gfx::frameBuffer().end());
  detail::pushKey('x');  // leaves the list of the files written
  reportCommand();
  // That list is taken away again: the wheel is as it was.
  for (int y = 170; y <= 296; y += 7)
    for (int x = 110; x <= 530; x += 7)
      ASSERT_EQ(gfx::getPixel(x, y), before[y * gfx::kWidth + x]) << x << "," << y;
  for (const Rect& r : {wheel::kSweepButton, wheel::kSaveButton, wheel::kReportButton})
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x)
        ASSERT_EQ(gfx::getPixel(x, y), before[y * gfx::kWidth + x]) << x << "," << y;
  // The waiting lines (default font, left and bottom: the 8-pixel cell ends on y).
  int lines = 0;
  std::vector<std::string> written;
  for (const DrawnText& t : texts()) {
    if (t.justify != "left-bottom") continue;
    if (t.x > 100) {  // the list of the files written, over the wheel
      written.push_back(t.text);
      continue;
    }
    ++lines;
    const int chars = static_cast<int>(
        std::count_if(t.text.begin(), t.text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    for (const Rect& r : {wheel::kSweepButton, wheel::kSaveButton})
      EXPECT_TRUE(t.x + 8 * chars <= r.x1 || t.x > r.x2 || t.y < r.y1 || t.y - 7 > r.y2)
          << t.text << " over the button at " << r.x1 << "," << r.y1;
  }
  EXPECT_EQ(lines, 4);
  ASSERT_EQ(written.size(), 6u);
  EXPECT_EQ(written[0], "ПОРТРЕТ ЗАПИСАН В ПАПКУ PORTRAIT\\IVANOVIV.001");
  EXPECT_EQ(written[1], "  07-05-30              отчёт (CP866)");
  EXPECT_EQ(written[4], "  07-05-30.sheet.pdf    лист астролога");
}

// The house numbers stand between the inner circle and the body glyphs: no number's box
// reaches into the inner circle or holds a pixel of a (black) body glyph; and no line runs
// through a glyph.
// The inner circle is drawn at its radius; a box whose nearest point lies more than half a
// pixel beyond that radius touches none of the circle's pixels.
constexpr double kClearOfTheInnerCircle = wheel::kInnerRadius + 0.5;

TEST_F(ChartScreen, HouseNumbersAndBodyGlyphsStandClearOfEachOtherAndOfTheLines) {
  for (int hour = 0; hour < 24; ++hour) {
    SetUp();
    PersonFields p;
    p.hour = hour;
    writeWhole(*install / "UTIL/ARCHIVES/0001", crlf(recordLines(p)));
    startScreen();
    int numbers = 0;
    for (const DrawnText& t : texts()) {
      if (t.colour != gfx::DarkGray || t.font != "default") continue;
      ++numbers;
      const int half = 4 * static_cast<int>(t.text.size());
      const int x1 = t.x - half, x2 = t.x + half - 1, y1 = t.y - 4, y2 = t.y + 3;
      const int nx = std::clamp(320, x1, x2), ny = std::clamp(240, y1, y2);
      EXPECT_GT(std::hypot(nx - 320, ny - 240), kClearOfTheInnerCircle)
          << "house " << t.text << " at " << t.x << "," << t.y << ", hour " << hour;
      for (int y = y1 - 1; y <= y2 + 1; ++y)
        for (int x = x1 - 1; x <= x2 + 1; ++x)
          ASSERT_NE(gfx::getPixel(x, y), gfx::Black)
              << "glyph pixel " << x << "," << y << " by house " << t.text << ", hour " << hour;
    }
    EXPECT_EQ(numbers, 12) << "hour " << hour;
    // No cusp or axis line (colours 1 and 4) runs through a body glyph.
    int glyphs = 0;
    for (const DrawnText& t : texts()) {
      if (t.font != "astrology" || t.colour != gfx::Black) continue;
      ++glyphs;
      for (int y = t.y - 4; y <= t.y + 4; ++y)
        for (int x = t.x - 4; x <= t.x + 4; ++x)
          ASSERT_TRUE(gfx::getPixel(x, y) != gfx::Blue && gfx::getPixel(x, y) != gfx::Red)
              << "line at " << x << "," << y << " through the glyph at " << t.x << "," << t.y
              << ", hour " << hour;
    }
    EXPECT_EQ(glyphs, 12) << "hour " << hour;
  }
}

TEST_F(ChartScreen, UnreadFilesAndThePolarLatitudeAreNoticedOnScreen) {
  struct Case {
    const char* buf;  // nullptr: no UTIL/BUF
    int latitude;
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {nullptr, 55, {"НЕ ПРОЧИТАН: UTIL\\BUF"}},
      {"G\r\n", 55, {"НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\"}},
      {"G\r\n0002\r\n", 55, {"НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\0002"}},
      {"G\r\n../0\r\n", 55, {"НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\../0"}},
      {"G\r\n0001\r\n", 70, {"ПОЛЯРНАЯ ШИРОТА: ДОМА ПО ЭКВАТОРУ"}},
      {"G\r\n0001\r\n", -67, {"ПОЛЯРНАЯ ШИРОТА: ДОМА ПО ЭКВАТОРУ"}},
  };
  // A record outside the archive folder that an unsafe name would reach.
  PersonFields outside;
  outside.name = "Чужой";
  writeWhole(*install / "UTIL/0", crlf(recordLines(outside)));
  for (const Case& c : cases) {
    SetUp();
    if (c.buf)
      writeWhole(*install / "UTIL/BUF", c.buf);
    else
      fs::remove(*install / "UTIL/BUF");
    PersonFields p;
    p.latDeg = c.latitude;
    p.latMin = c.latitude < 0 ? -30 : 45;  // both parts carry the sign
    writeWhole(*install / "UTIL/ARCHIVES/0001", crlf(recordLines(p)));
    startScreen();
    std::vector<std::string> shown;
    for (size_t i = 0; i < 3; ++i)
      for (const auto& t : textsAt(texts(), 14, 34 + 12 * static_cast<int>(i)))
        shown.push_back(t.text);
    EXPECT_EQ(shown, c.notices) << (c.buf ? c.buf : "no BUF");
    if (c.latitude == 55 && c.buf && std::string(c.buf) != "G\r\n0001\r\n") {
      EXPECT_EQ(runRecords().person.name, std::string(16, ' ')) << "fields stay empty";
    }
  }
  fs::remove(*install / "UTIL/0");
}

}  // namespace
}  // namespace zodrin
