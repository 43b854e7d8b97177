// The sign and body glyphs of the chart screen: the strokes of the package's stroked astrology
// font, at print quality; DejaVu's astrological symbols stand in when that font is not at hand.
#pragma once

#include <string>

#include "views/documents/canvas.h"

namespace zodrin::documents {

// Whether the stroked glyphs are at hand: loaded by the program already (MERAN), or now from
// the fonts in a UTIL folder. False when that folder lacks them; the symbols then stand in.
bool loadStrokedGlyphs(const std::string& utilDir);
bool strokedGlyphsLoaded();

// A glyph centred on c at the scale of the screen's stroked text (size / 4: the wheel's
// size-2 glyphs are 0.5, about 10 units high).
void drawSignGlyph(Canvas& canvas, int sign, Point c, double scale, Rgb colour);  // 0..11
void drawBodyGlyph(Canvas& canvas, int body, Point c, double scale, Rgb colour);  // 1..12

}  // namespace zodrin::documents
