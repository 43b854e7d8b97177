#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "tests/support/documents.h"
#include "views/documents/glyphs.h"
#include "views/documents/vector_wheel.h"
#include "tests/support/installation.h"
#include "tests/support/tolerances.h"

namespace zodrin::documents {
namespace {

using namespace zodrin::test;

struct WheelCase {
  const char* description;
  std::array<double, 12> longitudes;  // Sun .. Pluto
  double ascendant;
};

// Charts whose glyphs stand alone, crowd, or crowd across 0 degrees of the wheel.
const WheelCase kCases[] = {
    {"every body alone", {10, 40, 70, 250, 100, 130, 160, 190, 220, 280, 310, 340}, 5},
    {"six bodies within four degrees",
     {100, 101, 102, 282, 103, 104, 30, 200, 230, 260, 320, 350},
     77},
    {"a crowd across the Ascendant and 0 degrees",
     {358, 359.5, 1, 181, 2, 356, 90, 120, 150, 210, 240, 300},
     359},
};

void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.description; }

double angularDistance(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

class WheelCases : public ::testing::TestWithParam<WheelCase> {
 protected:
  static void SetUpTestSuite() { loadStrokedGlyphs(zodrin::test::fontFolder().string()); }
};

// The screen's least distance between two body glyphs, degrees: a body with no other within
// two of them keeps its place. Spread places are built from the gap and reduced, so two may
// stand a few units of the last place closer; a millionth of a degree is far below a pixel.
constexpr double kGlyphGap = 8, kAloneBeyond = 2 * kGlyphGap, kGapSlack = 1e-6;

// The glyphs keep the screen's rule: a body alone stands at its longitude, crowded ones
// are spread at least the screen's eight degrees apart, and no label covers a glyph or
// another label.
TEST_P(WheelCases, GlyphsStandAtTheirAnglesAndLabelsStayClear) {
  const WheelCase& k = GetParam();
  const ChartRecord c = constructedChart(k.longitudes, k.ascendant);
  const WheelGeometry g = wheelGeometry(c);
  struct Box {
    double x1, y1, x2, y2;
  };
  auto overlap = [](const Box& a, const Box& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
  };
  std::vector<Box> glyphs, labels;
  for (int b = 1; b <= kBodies; ++b) {
    const BodyPlace& p = g.body[b];
    glyphs.push_back({p.glyph.x - 6, p.glyph.y - 6, p.glyph.x + 6, p.glyph.y + 6});
    const double w = textWidth(p.labelText, {4.5, Face::Sans});
    labels.push_back({p.label.x - w / 2, p.label.y - 1.6, p.label.x + w / 2, p.label.y + 1.6});
    bool alone = true;
    for (int o = 1; o <= kBodies; ++o)
      if (o != b && angularDistance(g.body[o].trueAngle, p.trueAngle) < kAloneBeyond) alone = false;
    if (alone) {
      EXPECT_NEAR(p.shownAngle, p.trueAngle, tolerance::kDegrees)
          << k.description << ", body " << b;
    }
  }
  for (int a = 1; a <= kBodies; ++a)
    for (int b = a + 1; b <= kBodies; ++b) {
      EXPECT_GE(angularDistance(g.body[a].shownAngle, g.body[b].shownAngle), kGlyphGap - kGapSlack)
          << k.description << ", bodies " << a << " and " << b;
      EXPECT_FALSE(overlap(labels[a - 1], labels[b - 1]))
          << k.description << ": labels of bodies " << a << " and " << b;
    }
  for (const Box& l : labels)
    for (const Box& gl : glyphs) EXPECT_FALSE(overlap(l, gl)) << k.description;
}

// The wheel drawn on a PDF page and rendered by pdftoppm has its black glyph strokes along
// the ring exactly where the chart puts the bodies, and nowhere else.
// The angle read from a glyph's rendered pixels wanders with the shape of its strokes; 1.5
// degrees is under a fifth of the gap between glyphs, so a glyph found there is the body's own.
constexpr double kFoundWithin = 1.5;

TEST_P(WheelCases, RenderedGlyphsLieAtTheChartsAngles) {
  const WheelCase& k = GetParam();
  const ChartRecord c = constructedChart(k.longitudes, k.ascendant);
  TempFolder dir("wheel-pixels");
  const fs::path pdf = dir.path / "wheel.pdf";
  constexpr double kScale = 1.5, kCentre = 300;
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 2 * kCentre, 2 * kCentre);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, kCentre, kCentre);
  cairo_scale(cr, kScale, kScale);
  CairoCanvas canvas(cr);
  drawWheel(canvas, c);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  constexpr int kDpi = 144;
  const Image page = renderPage(pdf, 1, kDpi);
  ASSERT_GT(page.width, 0) << "pdftoppm gave no page";
  const double pxPerPt = kDpi / 72.0;
  const WheelOnPage placement{kCentre * pxPerPt, kCentre * pxPerPt, kScale * pxPerPt};
  const std::vector<double> found = glyphAnglesOnRing(page, placement);
  const WheelGeometry g = wheelGeometry(c);
  ASSERT_EQ(found.size(), 12u) << k.description;
  for (int b = 1; b <= kBodies; ++b) {
    double nearest = 360;
    for (double a : found) nearest = std::min(nearest, angularDistance(a, g.body[b].shownAngle));
    EXPECT_LT(nearest, kFoundWithin) << k.description << ": no glyph at the angle of body " << b;
  }
}

std::string caseName(const ::testing::TestParamInfo<WheelCase>& info) {
  std::string name;
  for (const char* p = info.param.description; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Charts, WheelCases, ::testing::ValuesIn(kCases), caseName);

TEST(WheelSvg, ParsesAndHasOneElementPerBodyAndSign) {
  loadStrokedGlyphs(zodrin::test::fontFolder().string());
  const ChartRecord c = constructedChart(kCases[1].longitudes, kCases[1].ascendant);
  TempFolder dir("wheel-svg");
  const fs::path svg = dir.path / "wheel.svg";
  writeWhole(svg, wheelSvg(c, "Анна & <Соколова>"));
  std::vector<std::string> paths = {".//g[@class='body']", ".//g[@class='sign']",
                                    ".//g[@id='aspects']/line"};
  for (int b = 1; b <= kBodies; ++b)
    paths.push_back(".//g[@id='body-" + std::to_string(b) + "']/path");
  std::string error;
  const std::vector<int> counts = svgCounts(svg, paths, &error);
  ASSERT_EQ(counts.size(), paths.size()) << error;
  EXPECT_EQ(counts[0], 12);
  EXPECT_EQ(counts[1], 12);
  EXPECT_EQ(counts[2], static_cast<int>(wheelGeometry(c).aspects.size()));
  for (int b = 1; b <= kBodies; ++b) EXPECT_EQ(counts[2 + b], 1) << "the glyph of body " << b;
  EXPECT_NE(readWhole(svg).find("<title>Анна &amp; &lt;Соколова&gt;</title>"), std::string::npos);
}

// The aspect lines are the analysis's (the aspect grid's windows), one for every pair that
// has an aspect and none for the others.
TEST(WheelAspects, AreTheAnalysisAspects) {
  for (const WheelCase& k : kCases) {
    const ChartRecord c = constructedChart(k.longitudes, k.ascendant);
    const WheelGeometry g = wheelGeometry(c);
    std::size_t expected = 0;
    for (int a = 1; a <= kBodies; ++a)
      for (int b = a + 1; b <= kBodies; ++b) {
        const views::AspectKind kind = views::aspectBetween(c.BodyLongitude, a, b).kind;
        if (kind == views::AspectKind::None) continue;
        ++expected;
        bool drawn = false;
        for (const AspectLine& l : g.aspects) drawn |= l.a == a && l.b == b && l.kind == kind;
        EXPECT_TRUE(drawn) << k.description << ": bodies " << a << " and " << b;
      }
    EXPECT_EQ(g.aspects.size(), expected) << k.description;
  }
  // A sextile and a square that the old screen orbs and the windows agree on.
  std::array<double, 12> lon = kCases[0].longitudes;
  lon[5] = 70;  // Venus 60 degrees from the Sun at 10
  const WheelGeometry g = wheelGeometry(constructedChart(lon, 5));
  bool sextile = false;
  for (const AspectLine& l : g.aspects)
    sextile |= l.a == Sun && l.b == Venus && l.kind == views::AspectKind::Sextile;
  EXPECT_TRUE(sextile);
}

}  // namespace
}  // namespace zodrin::documents
