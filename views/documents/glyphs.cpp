#include "views/documents/glyphs.h"

#include <filesystem>

#include "platform/font_data.h"
#include "platform/fonts.h"
#include "platform/internal.h"

namespace zodrin::documents {

namespace {

// The symbols of the same signs and bodies in DejaVu Sans.
constexpr const char* kSignSymbol[12] = {"♈", "♉", "♊", "♋", "♌", "♍",
                                         "♎", "♏", "♐", "♑", "♒", "♓"};
constexpr const char* kBodySymbol[13] = {"",  "☉", "☽", "☊", "☋", "☿", "♀",
                                         "♂", "♃", "♄", "♅", "♆", "♇"};

// The font files the platform loads together (platform/fonts.cpp names the same four).
constexpr const char* kFontFiles[] = {"FullCyrSlav-VGA8.psf.gz", "rowmant.jhf", "astrology.jhf",
                                      "cyrillic.jhf"};

// The stroked glyph centred as the screen centres a one-letter text (justified centre and
// centre): across by its advance, up and down by the capital height, baseline at 9 units.
void strokedGlyph(Canvas& canvas, char code, Point c, double scale, Rgb colour) {
  const detail::StrokeGlyph& g =
      detail::strokeGlyph(gfx::Font::Astrology, static_cast<unsigned char>(code));
  const double midX = (g.left + g.right) / 2.0;
  const double midY = (detail::kStrokeBaseline + detail::kStrokeCapTop) / 2.0;
  std::vector<std::vector<Point>> lines;
  for (const auto& p : g.points) {
    if (p.penUp || lines.empty()) lines.emplace_back();
    lines.back().push_back({c.x + (p.x - midX) * scale, c.y + (p.y - midY) * scale});
  }
  canvas.strokes(lines, colour, 1.6 * scale);
}

void symbolGlyph(Canvas& canvas, const char* symbol, Point c, double scale, Rgb colour) {
  const double size = 28 * scale;
  canvas.text({c.x, c.y + middleToBaseline(size)}, symbol,
              {size, Face::Sans, colour, Anchor::Middle});
}

}  // namespace

bool strokedGlyphsLoaded() { return detail::fontsLoaded(); }

bool loadStrokedGlyphs(const std::string& utilDir) {
  if (detail::fontsLoaded()) return true;
  std::error_code ec;
  for (const char* name : kFontFiles)
    if (!std::filesystem::is_regular_file(std::filesystem::path(utilDir) / name, ec)) return false;
  detail::loadFonts(utilDir);
  return detail::fontsLoaded();
}

void drawSignGlyph(Canvas& canvas, int sign, Point c, double scale, Rgb colour) {
  if (sign < 0 || sign > 11) return;
  if (strokedGlyphsLoaded())
    strokedGlyph(canvas, gfx::kSignGlyph[sign], c, scale, colour);
  else
    symbolGlyph(canvas, kSignSymbol[sign], c, scale, colour);
}

void drawBodyGlyph(Canvas& canvas, int body, Point c, double scale, Rgb colour) {
  if (body < 1 || body > 12) return;
  if (strokedGlyphsLoaded())
    strokedGlyph(canvas, gfx::kPlanetGlyph[body - 1], c, scale, colour);
  else
    symbolGlyph(canvas, kBodySymbol[body], c, scale, colour);
}

}  // namespace zodrin::documents
