// A screen rectangle as every drawing call and mouse zone of the programs takes it: two
// corners, both inclusive (a bar from x1 to x2 fills x2 - x1 + 1 columns).
#pragma once

namespace zodrin {

struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  constexpr bool contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace zodrin
