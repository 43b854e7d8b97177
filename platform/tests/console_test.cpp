// The keyboard buffer, and where the window opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/console.h"
#include "platform/internal.h"
#include "platform/sdl/window_place.h"

namespace zodrin {
namespace {

// Checks the key queue through the push functions and con::readKey, then the remembered window:
// its text form, its first scale and the path of its file. The queue outlives a single test, so
// the fixture empties it before and after each one. The window tests need no fixture, but the last
// one changes XDG_CONFIG_HOME and HOME for the whole process, so its steps depend on their order.
class KeyboardBuffer : public ::testing::Test {
 protected:
  void SetUp() override { detail::clearKeys(); }
  void TearDown() override { detail::clearKeys(); }
};

TEST_F(KeyboardBuffer, HoldsFifteenKeysAndDropsTheRest) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(detail::pushKey('a' + i)) << i;
  EXPECT_FALSE(detail::pushKey('z'));
  EXPECT_FALSE(detail::pushExtendedKey(con::scan::kRight));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(con::readKey(), 'a' + i);
  EXPECT_TRUE(detail::keyQueueEmpty());
}

// Fifteen extended keys fit although each reads as two values: the limit counts keys, not values.
TEST_F(KeyboardBuffer, AnExtendedKeyIsOneKeyReadAsZeroThenItsScanCode) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(detail::pushExtendedKey(con::scan::kLeft)) << i;
  EXPECT_FALSE(detail::pushKey(con::kEsc));
  EXPECT_EQ(con::readKey(), 0);
  EXPECT_TRUE(con::keyPressed());  // the scan code still waits
  EXPECT_EQ(con::readKey(), con::scan::kLeft);
  // Both halves of one key are read by now, so one of the fifteen places is free: 15 - 14 = 1.
  EXPECT_EQ(detail::keyBufferRoom(), 1);
}

TEST_F(KeyboardBuffer, AnAutoRepeatIsTakenOnlyIntoAnEmptyBuffer) {
  EXPECT_TRUE(detail::pushExtendedKey(con::scan::kRight, true));
  EXPECT_FALSE(detail::pushExtendedKey(con::scan::kRight, true));  // one waits already
  EXPECT_FALSE(detail::pushKey('x', true));
  EXPECT_TRUE(detail::pushKey(con::kEsc));  // a key pressed afresh still goes in
  EXPECT_EQ(con::readKey(), 0);
  EXPECT_EQ(con::readKey(), con::scan::kRight);
  EXPECT_EQ(con::readKey(), con::kEsc);
  EXPECT_TRUE(detail::pushKey('x', true));
}

TEST(WindowPlace, TheSettingsFileAndTheFirstSize) {
  using detail::WindowPlace;
  EXPECT_EQ(detail::parseWindowPlace("100 50 800 600\n"), (WindowPlace{100, 50, 800, 600}));
  EXPECT_EQ(detail::parseWindowPlace("-30 -20 1280 960"), (WindowPlace{-30, -20, 1280, 960}));
  // In turn: empty, too few numbers, too many, no numbers, a width under 640 / 4 = 160, a height
  // over 16 × 480 = 7680, trailing text.
  for (const char* bad : {"", "100 50 800", "100 50 800 600 7", "a b c d", "0 0 100 600",
                          "0 0 800 20000", "0 0 800 600 x"})
    EXPECT_EQ(detail::parseWindowPlace(bad), std::nullopt) << bad;
  const WindowPlace p{12, 34, 1024, 768};
  EXPECT_EQ(detail::parseWindowPlace(detail::formatWindowPlace(p)), p);

  // The tighter side decides, and the result never drops below 1. For 1280×999 the width allows 2,
  // but (999 - 40) / 480 gives 1; 600×400 fits no whole scale and still gets 1.
  struct Case {
    int w, h, scale;
  } cases[] = {{1366, 768, 1},  {1920, 1080, 2}, {1600, 1200, 2}, {2000, 1500, 3},
               {3840, 2160, 4}, {800, 600, 1},   {600, 400, 1},   {1280, 999, 1}};
  for (const Case& c : cases) EXPECT_EQ(detail::firstScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(WindowPlace, KeptUnderXdgConfigHomeElseHomeConfig) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zodrin-place-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Copied into a string because a later setenv may invalidate the pointer getenv returned.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  const std::string file = detail::windowPlaceFile();
  EXPECT_EQ(file, (dir / "zodrin" / "window").string());
  EXPECT_TRUE(detail::writeWindowPlace(file, {1, 2, 640, 480}));  // the folders are made
  EXPECT_EQ(detail::readWindowPlace(file), (detail::WindowPlace{1, 2, 640, 480}));
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", dir.c_str(), 1);
  EXPECT_EQ(detail::windowPlaceFile(), (dir / ".config" / "zodrin" / "window").string());
  // Nothing was written under .config, so this is the missing-file case.
  EXPECT_EQ(detail::readWindowPlace(detail::windowPlaceFile()), std::nullopt);
  ::setenv("HOME", home.c_str(), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zodrin
