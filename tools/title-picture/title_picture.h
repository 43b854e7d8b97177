// The title picture of the launcher: 641 × 70 pixels of colour indices 0..15, stored from
// the bottom row up, each row from x = 0 to x = 640, one byte per pixel (44870 bytes).
#pragma once

#include <cstdint>
#include <vector>

namespace zodrin::title {

inline constexpr int kColumns = 641;
inline constexpr int kRows = 70;
inline constexpr int kBytes = kColumns * kRows;  // 44870

// The artwork as the file holds it: bottom row first.
std::vector<std::uint8_t> makeTitlePicture();

}  // namespace zodrin::title
