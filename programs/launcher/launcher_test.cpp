// The launcher: its title screen drawn in this process, and its menus, module loop and chain
// run end to end on copies of the demo installation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "programs/launcher/launcher.h"
#include "platform/app.h"
#include "platform/graphics.h"
#include "platform/pointer.h"
#include "tests/support/e2e_support.h"

namespace zodrin::launcher {
namespace {

using test::DemoInstallation;
using test::Shot;

std::set<int> coloursIn(const auto& at, int x1, int y1, int x2, int y2) {
  std::set<int> found;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) found.insert(at(x, y));
  return found;
}

// The columns of the pixels of one colour inside a rectangle.
std::pair<int, int> columnsOf(const Shot& s, int colour, const Rect& r) {
  int lo = 9999, hi = -1;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x)
      if (s.at(x, y) == colour) lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

// --- the title screen, drawn here --------------------------------------------------------

class TitleScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    install_ = std::make_unique<DemoInstallation>();
    ASSERT_EQ(::chdir(install_->root().c_str()), 0);
    ::unsetenv("ZODRIN_SCRIPT");
    ::unsetenv("ZODRIN_UTIL");
    ::unsetenv("ZODRIN_NO_MOUSE");
    static char name[] = "launcher", flag[] = "--headless";
    static char* argv[] = {name, flag, nullptr};
    platformStart(2, argv, "launcher");
    drawTitleScreen();
  }
  static int at(int x, int y) { return gfx::frameBuffer()[static_cast<std::size_t>(y) * 640 + x]; }
  static inline std::unique_ptr<DemoInstallation> install_;
};

TEST_F(TitleScreen, BandsFrameAndPalette) {
  EXPECT_EQ(gfx::paletteEntry(3), (gfx::Rgb{0, 0, 48}));
  EXPECT_EQ(gfx::paletteEntry(5), (gfx::Rgb{0, 0, 45}));
  EXPECT_EQ(at(300, 0), gfx::Blue);  // the last line along y = 0
  EXPECT_EQ(at(300, 1), gfx::White);
  EXPECT_EQ(at(300, 4), gfx::Blue);
  EXPECT_EQ(coloursIn(at, 0, 7, 639, 19),
            (std::set<int>{gfx::Black, gfx::LightCyan}));  // interleave
  EXPECT_EQ(coloursIn(at, 0, 90, 639, 92), std::set<int>{gfx::Blue});
  EXPECT_EQ(at(10, 100), gfx::LightCyan);  // the notice strip, its text in colour 0
  EXPECT_TRUE(coloursIn(at, 84, 93, 560, 105).count(gfx::Black));
  EXPECT_EQ(at(2, 200), gfx::Blue);  // frame on the left and right
  EXPECT_EQ(at(637, 200), gfx::Blue);
  EXPECT_EQ(at(638, 412), gfx::LightCyan);  // the banner strip, lettering in colour 1
  EXPECT_TRUE(coloursIn(at, 3, 408, 600, 419).count(gfx::Blue));
  EXPECT_EQ(at(320, 240), gfx::Yellow);                                              // the sun
  EXPECT_EQ(coloursIn(at, 100, 150, 200, 200), (std::set<int>{3, gfx::LightBlue}));  // line fans
  EXPECT_EQ(at(10, 430), gfx::Blue);                                                 // bottom band
  EXPECT_EQ(at(300, 479), gfx::White);
  EXPECT_EQ(coloursIn(at, 1, 474, 639, 478), (std::set<int>{gfx::Black, gfx::LightCyan}));
}

TEST_F(TitleScreen, ButtonsWithShadowsOutlinesAndHotLetters) {
  for (const auto& b : kMainButtons) {
    const auto& r = b.rect;
    SCOPED_TRACE(r.x1);
    EXPECT_EQ(at(r.x1, r.y1), b.colour);
    EXPECT_EQ(at(r.x2, r.y2), b.colour);
    EXPECT_EQ(at(r.x1 + 1, r.y1 + 5), gfx::Black);  // inner outline
    EXPECT_EQ(at(r.x2 - 1, r.y2 - 1), gfx::Black);
    EXPECT_EQ(at(r.x1 + 2, r.y1 + 2), b.colour);
    EXPECT_EQ(coloursIn(at, r.x2 + 1, r.y1 + 2, r.x2 + 2, r.y2 + 2),
              (std::set<int>{gfx::Black, gfx::Blue}));
    const auto inside = coloursIn(at, r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2);
    if (b.hot < 0) {
      EXPECT_TRUE(inside.count(gfx::White));  // "Esc" in colour 15
    } else {
      EXPECT_TRUE(inside.count(gfx::Black) && inside.count(gfx::LightRed));
    }
  }
}

TEST_F(TitleScreen, PictureRowsFromTheBottomUp) {
  const std::string aq = install_->read("UTIL/AQ");
  ASSERT_EQ(aq.size(), 44870u);
  int wrong = 0;
  for (int r = 0; r < 70; ++r)
    for (int x = 0; x < 640; ++x)
      wrong += at(x, 89 - r) != static_cast<unsigned char>(aq[r * 641 + x]);
  EXPECT_EQ(wrong, 0);
}

TEST_F(TitleScreen, MouseAt500By350AndShownOnce) {
  EXPECT_EQ(pointer::x(), 500);
  EXPECT_EQ(pointer::y(), 350);
  EXPECT_EQ(pointer::showCounter(), 1);
}

// --- menus, run end to end --------------------------------------------------------------

constexpr const char* kBuf = "UTIL/BUF";

TEST(MainMenu, KeysOutsideTheTableAreIgnoredAndEscWritesW) {
  DemoInstallation inst;
  const auto r = inst.run("launcher",
                          "shot before\n"
                          "type xyzQ1 \nkey Enter\nkey Left\nkey Home\nkey F1\nkey Tab\n"
                          "shot after\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.shot("before") == inst.shot("after"));
  EXPECT_EQ(inst.read(kBuf), "W\r\n");
}

TEST(Submenus, PortraitOpensByKeyAndClickAndRestoresTheScreen) {
  DemoInstallation inst;
  const auto r = inst.run("launcher",
                          "shot before\n"
                          "key t\nshot open\n"
                          "key n\nshot inert\n"  // N does nothing here
                          "key x\nshot closed-by-key\n"
                          "click 60 447\nshot open-by-click\n"
                          "click 60 447\nshot own-button\n"  // stays open
                          "click 400 200\nshot closed-by-click\n"
                          "key е\nkey t\nshot closed-by-own-key\n"
                          "key Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  const Shot before = inst.shot("before"), open = inst.shot("open");
  EXPECT_FALSE(open == before);
  for (const auto& item : kPortraitMenu.items) {
    SCOPED_TRACE(item.rect.y1);
    EXPECT_EQ(open.at(item.rect.x2 - 2, item.rect.y1 + 1), gfx::Yellow);
    EXPECT_EQ(open.at(item.rect.x1 + 5, item.rect.y1 - 1), gfx::Black);  // separator
    // The hot letter stands where its blank is in the caption: 15 pixels in, 8 per letter.
    const int column = static_cast<int>(item.hotText.find_first_not_of(' '));
    const auto [lo, hi] = columnsOf(open, gfx::LightRed, item.rect);
    EXPECT_GE(lo, item.rect.x1 + 15 + 8 * column);
    EXPECT_LT(hi, item.rect.x1 + 15 + 8 * column + 8);
    EXPECT_TRUE(coloursIn([&](int x, int y) { return open.at(x, y); }, item.rect.x1, item.rect.y1,
                          item.rect.x2, item.rect.y2)
                    .count(gfx::Black));
  }
  EXPECT_TRUE(inst.shot("inert") == open);
  EXPECT_TRUE(inst.shot("closed-by-key") == before);
  EXPECT_TRUE(inst.shot("open-by-click") == open);
  EXPECT_TRUE(inst.shot("own-button") == open);
  EXPECT_TRUE(inst.shot("closed-by-click") == before);
  EXPECT_TRUE(inst.shot("closed-by-own-key") == before);
}

TEST(Submenus, ForecastStaysOpenOnItsOwnKeyAndClosesOnAnyOther) {
  DemoInstallation inst;
  const auto r =
      inst.run("launcher",
               "shot before\n"
               "key g\nshot open\n"
               "key п\nshot own-key\n"
               "key t\nshot closed\n"
               "click 200 447\nshot open-by-click\n"
               "click 100 447\nshot closed-by-click\n"  // on the Portrait button: outside
               "key Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  const Shot before = inst.shot("before"), open = inst.shot("open");
  for (const auto& item : kForecastMenu.items)
    EXPECT_EQ(open.at(item.rect.x2 - 2, item.rect.y1 + 1), gfx::Yellow);
  EXPECT_TRUE(inst.shot("own-key") == open);
  EXPECT_TRUE(inst.shot("closed") == before);
  EXPECT_TRUE(inst.shot("open-by-click") == open);
  EXPECT_TRUE(inst.shot("closed-by-click") == before);
}

// Esc in a submenu leaves UTIL\BUF with the "E" of the start, so the package start shows
// the menu again; the text screen takes the submenu's colours.
TEST(Submenus, EscEndsTheLauncherWithoutRewritingTheExchangeFile) {
  struct Case {
    const char* openKey;
    const char* colours;
  };
  for (const Case c : {Case{"t", "textcolours 11 0"}, Case{"g", "textcolours 11 1"}}) {
    DemoInstallation inst;
    const auto r = inst.run("launcher", std::string("key ") + c.openKey + "\nkey Esc\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(inst.read(kBuf), "E\r\n");
    EXPECT_TRUE(inst.logged(c.colours)) << c.openKey;
  }
}

// --- modules ---------------------------------------------------------------------------------

TEST(ModuleLoop, AModuleLeavingEEndsTheLauncher) {
  DemoInstallation inst;
  // New person, left with Esc: "E" ends the launcher (the script has nothing more for it).
  const auto r = inst.run("launcher", "[LAUNCHER]\nkey t\nkey y\n[KOLB]\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(inst.read(kBuf), "E\r\n");
}

TEST(ModuleLoop, APersonChosenFromTheArchiveGoesToWems) {
  DemoInstallation inst;
  const auto r = inst.run("launcher",
                          "[LAUNCHER]\nkey t\nkey f\n"
                          "[KOLT]\nkey Down\nkey Enter\n"  // "P" and the second person
                          "[WEMS]\nshot wems\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Портрет: Борис Ветров"));
  EXPECT_EQ(inst.read(kBuf), "E\r\n");
}

TEST(ModuleLoop, ForecastAndCompatibilityModulesEndTheLauncher) {
  for (const char* keys :
       {"key g\nkey u\n[QF]", "key g\nkey м\n[QJ]", "key g\nkey L\n[QZ]", "key с\n[YUH]"}) {
    DemoInstallation inst;
    const auto r = inst.run("launcher", std::string("[LAUNCHER]\n") + keys + "\nkey Esc\n");
    EXPECT_EQ(r.exitCode, 0) << keys << r.errors;
    EXPECT_EQ(inst.read(kBuf), "E\r\n") << keys;
  }
}

TEST(ModuleLoop, AMissingModuleSaysSoAndTheSubmenuStaysOpen) {
  DemoInstallation inst;
  std::filesystem::remove(inst.util() / "KOLB.EXE");
  const auto r = inst.run("launcher",
                          "key t\nshot open\n"
                          "key y\nshot message\n"
                          "key Enter\nshot after\n"
                          "key h\nshot chain\n"  // the chain, too, stops at the missing KOLB
                          "click 320 240\nshot after-click\n"
                          "key Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Нет программы UTIL\\KOLB.EXE"));
  EXPECT_FALSE(inst.shot("message") == inst.shot("open"));
  EXPECT_TRUE(inst.shot("after") == inst.shot("open"));
  EXPECT_TRUE(inst.shot("after-click") == inst.shot("open"));
}

// A module that ran and ended with an error code goes on by the letter it left; its code is
// told only when that letter means nothing to the step.
TEST(ModuleLoop, AModuleEndingWithAnErrorCodeGoesOnByItsLetter) {
  struct Case {
    const char* program;
    const char* body;  // of the shell script standing in for it
    const char* script;
    const char* box;  // the message expected, or nullptr
  } cases[] = {
      {"UTIL/KOLB.EXE", "printf 'P\\r\\n0001\\r\\n' > UTIL/BUF\nexit 3\n",
       "[LAUNCHER]\nkey t\nkey h\n[MERAN]\nkey Esc\n", nullptr},
      {"UTIL/KOLT.EXE", "printf 'E\\r\\n' > UTIL/BUF\nexit 1\n", "[LAUNCHER]\nkey t\nkey f\n",
       nullptr},
      {"UTIL/KOLB.EXE", "exit 4\n", "[LAUNCHER]\nkey t\nkey h\nkey Space\nkey Esc\n",
       "UTIL\\KOLB.EXE: ошибка 4"},  // "G" is the launcher's own letter: no answer
      {"UTIL/MERAN.EXE", "exit 101\n",
       "[LAUNCHER]\nkey t\nkey h\nkey Space\nkey Esc\n[KOLB]\nkey Down\nkey Enter\n",
       "UTIL\\MERAN.EXE: ошибка 101"},  // "P" is KOLB's letter, no answer of MERAN's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    DemoInstallation inst;
    inst.write(c.program, std::string("#!/bin/sh\n") + c.body);
    std::filesystem::permissions(inst.root() / c.program, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const auto r = inst.run("launcher", c.script);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_FALSE(inst.logged("ошибка") && !c.box);
    if (c.box) {
      EXPECT_TRUE(inst.logged(c.box));
    }
    if (!c.box && std::string(c.program) == "UTIL/KOLB.EXE") {
      EXPECT_TRUE(inst.logged("ВРЕМЯ РОЖДЕНИЯ:"));  // MERAN came next
    }
  }
}

// --- the package start -------------------------------------------------------------------

TEST(PackageStart, RunsTheLauncherAgainUntilItSaysW) {
  DemoInstallation inst;
  // Esc from a submenu leaves "E": the launcher starts again, and its Esc closes the package.
  const auto r =
      inst.run("zodrin", "[LAUNCHER]\nkey t\nkey Esc\n[LAUNCHER]\nshot second\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NO_THROW(inst.shot("second"));
  EXPECT_EQ(inst.read(kBuf), "W\r\n");
}

TEST(PackageStart, ClosingAWindowClosesThePackage) {
  // The launcher's window with a submenu open, and a module's: each program leaves as its
  // Esc does, the launcher writes "W" and is not started again (its script has no second
  // section, which would end the run with code 3).
  for (const char* script :
       {"[LAUNCHER]\nkey t\nclose\n", "[LAUNCHER]\nkey t\nkey f\n[KOLT]\nclose\n",
        "[LAUNCHER]\nkey g\nkey u\n[QF]\nclose\n"}) {
    DemoInstallation inst;
    const auto r = inst.run("zodrin", script);
    EXPECT_EQ(r.exitCode, 0) << script << r.errors;
    EXPECT_EQ(inst.read(kBuf), "W\r\n") << script;
  }
}

TEST(PackageStart, EndsWithAMessageWhenTheLauncherFails) {
  {
    DemoInstallation inst;
    std::filesystem::remove(inst.util() / "AQ");
    const auto r = inst.run("zodrin", "key Esc\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find("launcher: run-time error 2"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("zodrin: the launcher ended with run-time error 2"), std::string::npos)
        << r.errors;
  }
  {
    DemoInstallation inst;
    std::filesystem::remove(inst.root() / "launcher");
    const auto r = inst.run("zodrin", "key Esc\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.errors.find("zodrin: cannot start"), std::string::npos) << r.errors;
  }
}

}  // namespace
}  // namespace zodrin::launcher
