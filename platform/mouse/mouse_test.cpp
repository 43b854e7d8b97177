// The mouse unit against the platform's pointer driver.
#include "platform/mouse/mouse.h"

#include <gtest/gtest.h>

#include "platform/pointer.h"

namespace zodrin::mouse {
namespace {

class MouseUnit : public ::testing::Test {
 protected:
  void SetUp() override { install(true); }
  void TearDown() override { install(true); }
  static void install(bool driver) {
    pointer::setInstalled(driver);
    pointer::resetDriver();
    resetMouseUnit();
  }
};

TEST_F(MouseUnit, WithoutDriverEverythingIsFalseOrZeroAndNothingIsCalled) {
  install(false);
  EXPECT_FALSE(mouseAvailable());
  pointer::feedPosition(10, 10);
  pointer::feedButtons(1);
  EXPECT_FALSE(mouseInRect({-1, -1, 639, 479}));
  EXPECT_FALSE(mouseButtonDown());
  int b = 9, x = 9, y = 9;
  mouseRead(b, x, y);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  mouseShow();
  mouseHide();
  mouseSetPosition(5, 5);
  EXPECT_EQ(mouseState().cursorShown, 0);
  for (int service = 0; service < 8; ++service) EXPECT_EQ(pointer::serviceCalls(service), 0);
}

TEST_F(MouseUnit, AvailabilityIsStoredAndSkippedWhenChecked) {
  EXPECT_TRUE(mouseAvailable());
  EXPECT_EQ(mouseState().mouseAvailable, 1);
  EXPECT_EQ(pointer::serviceCalls(3), 1);  // the test read with BX preset to FFFFh
  mouseState().mouseChecked = 1;
  mouseState().mouseAvailable = 0;
  pointer::setInstalled(true);
  EXPECT_FALSE(mouseAvailable());  // the stored answer, no new test
  EXPECT_EQ(pointer::serviceCalls(3), 1);
}

TEST_F(MouseUnit, ShowingTwiceIssuesOneCallAndTheCounterStaysAtOne) {
  mouseShow();
  mouseShow();
  EXPECT_EQ(pointer::serviceCalls(1), 1);
  EXPECT_EQ(pointer::showCounter(), 1);
  mouseHide();
  mouseHide();
  EXPECT_EQ(pointer::serviceCalls(2), 1);
  EXPECT_EQ(pointer::showCounter(), 0);
  mouseHide();  // hiding a hidden cursor calls nothing
  EXPECT_EQ(pointer::showCounter(), 0);
}

TEST_F(MouseUnit, RectangleBounds) {
  struct Case {
    int x, y;
    int x1, y1, x2, y2;
    bool inside;
  } cases[] = {
      {0, 0, -1, -1, 639, 479, true},  // the whole screen from -1
      {639, 479, -1, -1, 639, 479, true},
      {320, 240, -1, -1, 639, 479, true},
      {525, 100, 525, 100, 545, 118, true},  // corners inclusive
      {545, 118, 525, 100, 545, 118, true},
      {546, 118, 525, 100, 545, 118, false},
      {524, 100, 525, 100, 545, 118, false},
      {0, 0, 0, 0, -1, 479, false},  // a negative upper bound admits nothing
      {639, 479, -5, -5, -1, -1, false},
      {0, 0, -32768, -32768, 32767, 32767, true},
      {10, 10, 0xFFFF, 0, 639, 479, true},  // FFFFh as a lower bound is -1
  };
  for (const Case& c : cases) {
    pointer::feedPosition(c.x, c.y);
    EXPECT_EQ(mouseInRect({c.x1, c.y1, c.x2, c.y2}), c.inside)
        << "(" << c.x << "," << c.y << ") in (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << ","
        << c.y2 << ")";
  }
}

TEST_F(MouseUnit, ReadButtonsAndSetPosition) {
  mouseSetPosition(500, 350);
  pointer::feedButtons(2);
  int b, x, y;
  mouseRead(b, x, y);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 350);
  EXPECT_TRUE(mouseButtonDown());  // any button
  pointer::feedButtons(0);
  EXPECT_FALSE(mouseButtonDown());
}

TEST_F(MouseUnit, AQuickClickIsLatchedUntilAReadHasSeenIt) {
  // Press and release in one batch of events, before the program polls.
  pointer::beginEventBatch();
  pointer::feedButtons(1);
  pointer::feedButtons(0);
  EXPECT_TRUE(mouseButtonDown());
  EXPECT_TRUE(mouseInRect({-1, -1, 639, 479}));
  EXPECT_TRUE(mouseButtonDown());  // every read of this poll sees it
  pointer::beginEventBatch();      // the next poll
  EXPECT_FALSE(mouseButtonDown());
  // A held button is simply down; its release is seen at once.
  pointer::feedButtons(1);
  EXPECT_TRUE(mouseButtonDown());
  pointer::beginEventBatch();
  EXPECT_TRUE(mouseButtonDown());
  pointer::feedButtons(0);
  EXPECT_FALSE(mouseButtonDown());
}

}  // namespace
}  // namespace zodrin::mouse
