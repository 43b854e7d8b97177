// Inside the platform layer: glyph data for the text drawing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace zodrin::detail {

// One Hershey glyph: its left and right side bearings and its strokes, in font units
// (y grows downwards; the baseline is at y = 9, capitals start at y = -12).
struct StrokeGlyph {
  int left = 0, right = 0;
  struct Point {
    std::int8_t x, y;
    bool penUp;  // this point starts a new stroke
  };
  std::vector<Point> points;
  bool present = false;
};
inline constexpr int kStrokeBaseline = 9;
inline constexpr int kStrokeCapTop = -12;

using BitmapGlyph = std::array<std::uint8_t, 8>;  // row by row, bit 7 leftmost

const BitmapGlyph& bitmapGlyph(unsigned char code);
// The glyph a stroked font draws for a CP866 code (an empty glyph when it has none).
const StrokeGlyph& strokeGlyph(gfx::Font font, unsigned char code);

}  // namespace zodrin::detail
