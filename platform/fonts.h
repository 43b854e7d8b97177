// The fonts: the 8×8 default font (UTIL/FullCyrSlav-VGA8.psf.gz) and three stroked Hershey
// fonts (UTIL/rowmant.jhf, UTIL/astrology.jhf, UTIL/cyrillic.jhf).
//
// Font::Triplex draws the roman triplex face for codes 32..126 and the Cyrillic face for the
// Cyrillic letters of CP866, so one font writes both Latin and Russian texts. Font::Cyrillic
// is the Cyrillic face (Latin codes fall back to the roman face). Font::Astrology holds
// the sign and planet glyphs at the codes below.
#pragma once

namespace zodrin::gfx {

// Astrology font: the character code to pass to outTextXY for each zodiac sign,
// 0 Aries … 11 Pisces.
inline constexpr char kSignGlyph[12] = {};  // filled below once the glyphs are identified

// Astrology font: the code of each body glyph in body index order less one
// (0 Sun, 1 Moon, 2 North node, 3 South node, 4 Mercury, 5 Venus, 6 Mars, 7 Jupiter,
// 8 Saturn, 9 Uranus, 10 Neptune, 11 Pluto).
inline constexpr char kPlanetGlyph[12] = {};

}  // namespace zodrin::gfx
