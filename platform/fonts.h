// The fonts: the 8×8 default font (UTIL/FullCyrSlav-VGA8.psf.gz) and three stroked Hershey
// fonts (UTIL/rowmant.jhf, UTIL/astrology.jhf, UTIL/cyrillic.jhf).
//
// Font::Triplex draws the roman triplex face for codes 32..126 and the Cyrillic face for the
// Cyrillic letters of CP866 (Ё/ё as Е/е), so one font writes both Latin and Russian texts.
// Font::Cyrillic is the Cyrillic face for letters, digits and punctuation (Latin letters
// from the roman face). Font::Astrology holds the sign and planet glyphs at the codes below
// (its other codes are roman letters and digits); the Hershey set has no Libra, so the layer
// adds its own Libra glyph at code 127.
#pragma once

namespace zodrin::gfx {

// Astrology font: the character code of each zodiac sign, 0 Aries … 11 Pisces.
inline constexpr char kSignGlyph[12] = {
    '@',     // Aries
    '[',     // Taurus
    ']',     // Gemini
    '^',     // Cancer
    '_',     // Leo
    '`',     // Virgo
    '\x7F',  // Libra (the layer's own glyph)
    '{',     // Scorpio
    '|',     // Sagittarius
    '}',     // Capricorn
    '~',     // Aquarius
    '!',     // Pisces
};

// Astrology font: the code of each body glyph, in body index order less one.
inline constexpr char kPlanetGlyph[12] = {
    '#',   // 0 Sun
    ';',   // 1 Moon
    '>',   // 2 North node
    '?',   // 3 South node
    '$',   // 4 Mercury
    '%',   // 5 Venus
    '\'',  // 6 Mars
    '*',   // 7 Jupiter
    '+',   // 8 Saturn
    '-',   // 9 Uranus
    '/',   // 10 Neptune
    ':',   // 11 Pluto
};

// Other astrology glyphs: Earth '&', a comet '<', a star '='.
inline constexpr char kEarthGlyph = '&';

}  // namespace zodrin::gfx
