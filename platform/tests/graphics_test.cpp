// Pixel-exact checks of the screen primitives.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/text/cp866.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "tests/support/platform_screen.h"

namespace zodrin::gfx {
namespace {

using Graphics = zodrin::test::ScreenFixture;

TEST_F(Graphics, BarCornersAreInclusiveAndClippedAtTheScreenEdge) {
  setFillStyle(FillPattern::Solid, Red);
  bar(12, 22, 10, 20);  // corners in either order
  for (int y = 19; y <= 23; ++y)
    for (int x = 9; x <= 13; ++x)
      EXPECT_EQ(at(x, y), x >= 10 && x <= 12 && y >= 20 && y <= 22 ? Red : Black) << x << "," << y;
  bar(630, 470, 640, 480);  // the programs fill to 640 and 480
  EXPECT_EQ(at(639, 479), Red);
  EXPECT_EQ(at(630, 470), Red);
  EXPECT_EQ(at(629, 479), Black);
  bar(-10, -10, 0, 0);
  EXPECT_EQ(at(0, 0), Red);
  EXPECT_EQ(at(1, 0), Black);
  putPixel(640, 100, White);  // off screen: nothing, and reads give 0
  EXPECT_EQ(getPixel(640, 100), 0);
  EXPECT_EQ(getPixel(-1, 0), 0);
}

TEST_F(Graphics, CircleHasItsRadiusAndEightfoldSymmetry) {
  setColor(Yellow);
  circle(100, 100, 19);
  std::set<std::pair<int, int>> pts;
  for (int y = 70; y <= 130; ++y)
    for (int x = 70; x <= 130; ++x)
      if (at(x, y) == Yellow) pts.insert({x - 100, y - 100});
  for (auto [dx, dy] : {std::pair{19, 0}, {-19, 0}, {0, 19}, {0, -19}})
    EXPECT_TRUE(pts.count({dx, dy}));
  for (auto [dx, dy] : pts) {
    EXPECT_LE(dx * dx + dy * dy, 20 * 20);
    EXPECT_GE(dx * dx + dy * dy, 18 * 18);
    for (auto m : {std::pair{-dx, dy}, {dx, -dy}, {dy, dx}, {-dy, -dx}}) EXPECT_TRUE(pts.count(m));
  }
  EXPECT_FALSE(pts.count({20, 0}));
  circle(5, 5, 0);  // radius 0 is the centre pixel
  EXPECT_EQ(at(5, 5), Yellow);
}

TEST_F(Graphics, FloodFillStopsAtTheBorderAndLeavesTheOutside) {
  setFillStyle(FillPattern::Solid, LightGray);
  bar(0, 0, 640, 480);
  setColor(DarkGray);
  circle(320, 240, 180);
  setColor(Blue);  // a different colour inside is filled over, not a border
  line(300, 240, 340, 240);
  setFillStyle(FillPattern::Solid, Cyan);
  floodFill(320, 200, DarkGray);
  EXPECT_EQ(at(320, 240), Cyan);
  EXPECT_EQ(at(320, 61), Cyan);
  EXPECT_EQ(at(320, 60), DarkGray);
  EXPECT_EQ(at(320, 59), LightGray);
  EXPECT_EQ(at(0, 0), LightGray);
  EXPECT_EQ(at(639, 479), LightGray);
  // A circle of radius 180 has about 2 pi 180 = 1131 pixels and its disc about
  // pi 180^2 = 101 788 (less the blue line): a fill that leaks or stops short misses these.
  constexpr int kCirclePixelsAtLeast = 1000, kDiscPixelsAtLeast = 100000;
  int border = 0, inside = 0;
  for (int v : frameBuffer()) border += v == DarkGray, inside += v == Cyan;
  EXPECT_GT(border, kCirclePixelsAtLeast);
  EXPECT_GT(inside, kDiscPixelsAtLeast);

  // The fill colour may equal the border colour (the sun of the title screen).
  setColor(Yellow);
  circle(50, 50, 19);
  setFillStyle(FillPattern::Solid, Yellow);
  floodFill(50, 50, Yellow);
  EXPECT_EQ(at(50, 50), Yellow);
  EXPECT_EQ(at(50, 32), Yellow);
  EXPECT_EQ(at(50, 30), LightGray);
  // A seed on the border fills nothing.
  setFillStyle(FillPattern::Solid, Red);
  floodFill(320, 60, DarkGray);
  EXPECT_EQ(at(320, 61), Cyan);
}

TEST_F(Graphics, PatternedFloodFillCoversTheRegionOnce) {
  setColor(White);
  rectangle(10, 10, 30, 20);
  setFillStyle(FillPattern::Interleave, White);  // the pattern puts border colour inside
  floodFill(15, 15, White);
  for (int y = 11; y <= 19; ++y)
    for (int x = 11; x <= 29; ++x) {
      const bool on = (0xCC >> (7 - (x & 7)) & 1) != (y & 1);
      EXPECT_EQ(at(x, y), on ? White : Black) << x << "," << y;
    }
  EXPECT_EQ(at(9, 15), Black);
}

// Against a plain breadth-first fill on a scattered maze of border pixels (concave
// pockets, leaks through gaps, the screen edge).
TEST_F(Graphics, FloodFillMatchesAPlainFillOnAMaze) {
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) putPixel(x, y, next() % 100 < 38 ? White : (x + y) % 3);
  std::vector<std::uint8_t> want(frameBuffer().begin(), frameBuffer().end());
  std::vector<int> queue{320 * 1 + 240 * kWidth};
  want[queue[0]] = 200;  // reached
  ASSERT_NE(at(320, 240), White);
  for (size_t k = 0; k < queue.size(); ++k) {
    int i = queue[k], x = i % kWidth, y = i / kWidth;
    for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
      if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
      int j = ny * kWidth + nx;
      if (want[j] != White && want[j] != 200) want[j] = 200, queue.push_back(j);
    }
  }
  for (auto& v : want) v = v == 200 ? static_cast<std::uint8_t>(Red) : v;
  setFillStyle(FillPattern::Solid, Red);
  floodFill(320, 240, White);
  EXPECT_GT(queue.size(), 1000u);
  auto got = frameBuffer();
  for (int i = 0; i < kWidth * kHeight; ++i)
    ASSERT_EQ(got[i], want[i]) << i % kWidth << "," << i / kWidth;
}

TEST_F(Graphics, InterleaveAndDottedPatterns) {
  setFillStyle(FillPattern::Interleave, LightCyan);
  bar(0, 0, 7, 1);
  const int row0[8] = {11, 11, 0, 0, 11, 11, 0, 0}, row1[8] = {0, 0, 11, 11, 0, 0, 11, 11};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(at(x, 0), row0[x]) << x;
    EXPECT_EQ(at(x, 1), row1[x]) << x;
  }
  setColor(LightGray);
  setLineStyle(LineStyle::Dotted);
  line(0, 10, 9, 10);
  line(2, 12, 9, 12);  // each line starts its own pattern
  const int dots[10] = {7, 7, 0, 0, 7, 7, 0, 0, 7, 7};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(at(x, 10), dots[x]) << x;
  for (int x = 2; x < 10; ++x) EXPECT_EQ(at(x, 12), dots[x - 2]) << x;
  setLineStyle(LineStyle::Solid);
  line(0, 14, 5, 14);
  for (int x = 0; x <= 5; ++x) EXPECT_EQ(at(x, 14), LightGray);
  EXPECT_EQ(at(6, 14), Black);
}

TEST_F(Graphics, LinesClipAndKeepTheirCourse) {
  setColor(LightBlue);
  line(0, 0, 640, 480);  // the title fans run to 640, 480
  EXPECT_EQ(at(0, 0), LightBlue);
  EXPECT_EQ(at(320, 240), LightBlue);
  EXPECT_EQ(at(639, 479), LightBlue);
  line(-100, 5, 700, 5);
  EXPECT_EQ(at(0, 5), LightBlue);
  EXPECT_EQ(at(639, 5), LightBlue);
}

TEST_F(Graphics, SaveAndRestoreRoundTrip) {
  for (int i = 0; i < 100; ++i) {
    setColor(i % 16);
    line(i * 6, 0, 639 - i * 6, 479);
  }
  std::vector<std::uint8_t> before(frameBuffer().begin(), frameBuffer().end());
  SavedArea a = saveArea(20, 330, 150, 450);
  SavedArea edge = saveArea(600, 470, 640, 480);  // clipped to the screen
  EXPECT_EQ(edge.width, 40);
  EXPECT_EQ(edge.height, 10);
  setFillStyle(FillPattern::Solid, Yellow);
  bar(0, 300, 640, 480);
  restoreArea(a);
  restoreArea(edge);
  for (int y = 300; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      bool restored = (x >= 20 && x <= 150 && y >= 330 && y <= 450) || (x >= 600 && y >= 470);
      ASSERT_EQ(at(x, y), restored ? int(before[y * kWidth + x]) : int(Yellow)) << x << "," << y;
    }
}

TEST_F(Graphics, PaletteDefaultsAndChanges) {
  EXPECT_EQ(paletteEntry(1), (Rgb{0, 0, 42}));
  EXPECT_EQ(paletteEntry(6), (Rgb{42, 21, 0}));
  EXPECT_EQ(paletteEntry(15), (Rgb{63, 63, 63}));
  setRGBPalette(3, 63, 57, 63);
  EXPECT_EQ(paletteEntry(3), (Rgb{63, 57, 63}));
  initGraph();  // a new start brings the standard palette back
  EXPECT_EQ(paletteEntry(3), (Rgb{0, 42, 42}));
}

// Where text lands for every justification: the inked box against the anchor.
TEST_F(Graphics, DefaultFontJustification) {
  using namespace zodrin::literals;
  const auto text = "ЖЖ"_cp866;  // glyphs that fill their cells edge to edge in height
  EXPECT_EQ(textWidth(text), 16);
  EXPECT_EQ(textHeight(text), 8);
  struct Case {
    HJust h;
    VJust v;
    int x1, x2, y1, y2;  // the cells must lie within these
  } cases[] = {
      {HJust::Left, VJust::Top, 100, 115, 100, 107},
      {HJust::Right, VJust::Top, 85, 100, 100, 107},
      {HJust::Centre, VJust::Top, 92, 107, 100, 107},
      {HJust::Left, VJust::Bottom, 100, 115, 93, 100},
      {HJust::Left, VJust::Centre, 100, 115, 96, 103},
  };
  for (const Case& c : cases) {
    clearDevice();
    setColor(White);
    setTextJustify(c.h, c.v);
    outTextXY(100, 100, text);
    auto b = inked();
    EXPECT_GE(b.x1, c.x1) << int(c.h) << int(c.v);
    EXPECT_LE(b.x2, c.x2) << int(c.h) << int(c.v);
    EXPECT_GE(b.y1, c.y1) << int(c.h) << int(c.v);
    EXPECT_LE(b.y2, c.y2) << int(c.h) << int(c.v);
    // The two glyphs span most of their two 8 x 8 cells (drawn, not clipped away).
    constexpr int kInkedWidthAtLeast = 12, kInkedHeightAtLeast = 5;
    EXPECT_GE(b.x2 - b.x1, kInkedWidthAtLeast);
    EXPECT_GE(b.y2 - b.y1, kInkedHeightAtLeast);
  }
}

TEST_F(Graphics, DefaultFontScalesAndTurns) {
  setTextStyle(Font::Default, Direction::Horizontal, 2);
  EXPECT_EQ(textWidth("AB"), 32);
  EXPECT_EQ(textHeight("AB"), 16);
  setTextStyle(Font::Default, Direction::Vertical, 1);
  setTextJustify(HJust::Left, VJust::Bottom);
  setColor(White);
  outTextXY(200, 200, "AAAA");  // runs upwards from y = 200, 8 pixels wide from x = 200
  auto b = inked();
  EXPECT_GE(b.x1, 200);
  EXPECT_LE(b.x2, 207);
  EXPECT_LE(b.y2, 200);
  EXPECT_GE(b.y1, 200 - 31);
  constexpr int kMoreThanThreeCells = 24;  // of the four 8-pixel cells the text runs through
  EXPECT_GT(b.y2 - b.y1, kMoreThanThreeCells);
}

// A stroke's end in scaled font units is rounded to a pixel, which may fall either side.
constexpr int kStrokeEndRounding = 1;

TEST_F(Graphics, StrokedFontSitsOnItsBaseline) {
  setTextStyle(Font::Triplex, Direction::Horizontal, 8);  // twice the font's own size
  const int h = textHeight("H");
  EXPECT_EQ(h, 42);  // capitals are 21 font units high
  struct Case {
    HJust hj;
    VJust vj;
    int top, bottom;  // of the capital H, anchored at (300, 200)
  } cases[] = {
      {HJust::Left, VJust::Bottom, 158, 200},  {HJust::Left, VJust::Top, 200, 242},
      {HJust::Left, VJust::Centre, 179, 221},  {HJust::Centre, VJust::Bottom, 158, 200},
      {HJust::Right, VJust::Bottom, 158, 200},
  };
  for (const Case& c : cases) {
    clearDevice();
    setColor(White);
    setTextJustify(c.hj, c.vj);
    outTextXY(300, 200, "H");
    auto b = inked();
    EXPECT_NEAR(b.y1, c.top, kStrokeEndRounding) << int(c.hj) << int(c.vj);
    EXPECT_NEAR(b.y2, c.bottom, kStrokeEndRounding) << int(c.hj) << int(c.vj);
    const int w = textWidth("H");
    const int start =
        c.hj == HJust::Left ? 300 : (c.hj == HJust::Centre ? 300 - w / 2 : 300 - w + 1);
    EXPECT_GE(b.x1, start - 1);
    EXPECT_LE(b.x2, start + w);
  }
}

TEST_F(Graphics, StrokedFontsDrawCyrillicAndAstrologyGlyphs) {
  using namespace zodrin::literals;
  setColor(White);
  for (Font f : {Font::Triplex, Font::Cyrillic}) {
    setTextStyle(f, Direction::Horizontal, 4);
    for (auto s : {"Ж"_cp866, "й"_cp866, "Й"_cp866, "я"_cp866, "Q"_cp866, "7"_cp866}) {
      clearDevice();
      outTextXY(100, 100, s);
      EXPECT_GT(inked().x2, 0) << int(f) << " " << cp866ToUtf8(s);
      EXPECT_GT(textWidth(s), 5);
    }
  }
  setTextStyle(Font::Astrology, Direction::Horizontal, 4);
  for (char c : kSignGlyph) {
    clearDevice();
    outTextXY(100, 100, std::string_view(&c, 1));
    EXPECT_GT(inked().x2, 0) << int(c);
  }
  for (char c : kPlanetGlyph) {
    clearDevice();
    outTextXY(100, 100, std::string_view(&c, 1));
    EXPECT_GT(inked().x2, 0) << int(c);
  }
}

}  // namespace
}  // namespace zodrin::gfx
