// Test support for the platform's drawing tests: the fonts of the build's installation and a
// cleared screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics.h"
#include "tests/support/installation.h"

namespace zodrin::test {

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ZODRIN_UTIL", fontFolder().c_str(), 1);
    gfx::initGraph();
  }
  static int at(int x, int y) { return gfx::getPixel(x, y); }
  struct Box {
    int x1 = 10000, y1 = 10000, x2 = -1, y2 = -1;
  };
  // The smallest rectangle holding every pixel that is not colour 0.
  static Box inked() {
    Box b;
    auto px = gfx::frameBuffer();
    for (int y = 0; y < gfx::kHeight; ++y)
      for (int x = 0; x < gfx::kWidth; ++x)
        if (px[y * gfx::kWidth + x]) {
          b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
          b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
        }
    return b;
  }
};

}  // namespace zodrin::test
