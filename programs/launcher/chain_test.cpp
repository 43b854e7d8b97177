// The rectification chain through the real programs: zodrin → launcher → KOLB → MERAN →
// KOLV → WEMS, and back to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/e2e_support.h"

namespace {

using zodrin::test::DemoInstallation;
using zodrin::test::lines;

// A person entered in KOLB (a new one, beside the archive it offers in the chain): born
// 29.02.2000 at 10:05 in Sydney (summer time, +11), picked from the atlas (33°52' S,
// 151°12' E): 28.02.2000, 23:05:00 UT in the record.
const std::string kNewPerson =
    "[KOLB]\nkey Ins\n"
    "type Вера Тестова\nkey Enter\ntype ж\nkey Enter\n"
    "type 29\nkey Enter\ntype 2\nkey Enter\ntype 2000\nkey Enter\nkey Enter\n"
    "type 10\nkey Enter\ntype 5\nkey Enter\ntype 0\nkey Enter\nkey Enter\n"
    "type Сидней\nkey Enter\nkey Enter\n";

class Chain : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(inst_.util() / "MERAN.EXE")) GTEST_SKIP() << "MERAN is not built";
  }
  DemoInstallation inst_;
};

TEST_F(Chain, SteppedAcceptedAndSavedTimeGoesOnToKolvAndBackToTheMenu) {
  const auto r =
      inst_.run("zodrin",
                "[LAUNCHER]\nshot menu\nkey t\nkey h\n" + kNewPerson +
                    "[MERAN]\nkey Right\nkey Enter\nkey t\n"  // +15 minutes, accept, save
                    "[KOLV]\nkey Esc\n"                       // back to the menu
                    "[LAUNCHER]\nshot menu-again\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst_.logged("23:05:00  28.02.2000"));  // KOLV: the time before and the new one
  EXPECT_TRUE(inst_.logged("23:20:00  28.02.2000"));
  EXPECT_FALSE(inst_.logged("Портрет: "));
  const auto record = lines(inst_.read("UTIL/ARCHIVES/0006"));
  ASSERT_EQ(record.size(), 25u);
  EXPECT_EQ(record[5], "23");
  EXPECT_EQ(record[6], "20");  // the accepted time
  EXPECT_EQ(record[13].size(), 17u);
  EXPECT_TRUE(inst_.shot("menu-again") == inst_.shot("menu"));
  EXPECT_EQ(inst_.read("UTIL/BUF"), "W\r\n");
}

// A person already in the archive is rectified from the menu and goes on to the portrait.
TEST_F(Chain, AnArchivedPersonIsRectifiedAndItsPortraitWritten) {
  const auto r = inst_.run("zodrin",
                           "[LAUNCHER]\nkey t\nkey h\n"
                           "[KOLB]\nkey Down\nkey Enter\n"  // 0002, Борис Ветров
                           "[MERAN]\nkey Right\nkey Enter\nkey t\n"  // 06:15 → 06:30, saved
                           "[KOLV]\nkey Enter\n"                     // on to the portrait
                           "[WEMS]\nkey F2\nkey Esc\n"
                           "[LAUNCHER]\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  const auto record = lines(inst_.read("UTIL/ARCHIVES/0002"));
  ASSERT_EQ(record.size(), 25u);
  EXPECT_EQ(record[5] + ":" + record[6], "6:30");
  EXPECT_TRUE(inst_.logged("06:15:00  03.11.1954"));
  EXPECT_TRUE(inst_.logged("Портрет: Борис Ветров"));
  const std::string report = inst_.read("PORTRAIT/BORISVET.002/06-30-00");
  EXPECT_NE(report.find("06:30:00  3 \xAD\xAE\xEF\xA1\xE0\xEF 1954"), std::string::npos);  // ноября
  EXPECT_EQ(inst_.read("UTIL/BUF"), "W\r\n");
}

TEST_F(Chain, MeranLeftWithEscEndsTheChainAndTheMenuComesBack) {
  const auto r = inst_.run("zodrin", "[LAUNCHER]\nshot menu\nkey t\nkey h\n" + kNewPerson +
                                         "[MERAN]\nkey Right\nkey Esc\n"
                                         "[LAUNCHER]\nshot menu-again\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_FALSE(inst_.logged("KOLV"));
  EXPECT_EQ(lines(inst_.read("UTIL/ARCHIVES/0006")).size(), 13u);  // as KOLB wrote it
  EXPECT_TRUE(inst_.shot("menu-again") == inst_.shot("menu"));
  EXPECT_EQ(inst_.read("UTIL/BUF"), "W\r\n");
}

TEST_F(Chain, ClosingMeransWindowLeavesEveryFileAsEscWouldAndClosesThePackage) {
  const std::string demo = inst_.read("UTIL/ARCHIVES/0001");
  const auto r = inst_.run("zodrin", "[LAUNCHER]\nkey t\nkey h\n" + kNewPerson +
                                         "[MERAN]\nkey Right\nkey Enter\nclose\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(lines(inst_.read("UTIL/ARCHIVES/0006")).size(), 13u);  // as KOLB wrote it
  EXPECT_EQ(inst_.read("UTIL/ARCHIVES/0001"), demo);
  EXPECT_FALSE(inst_.logged("KOLV"));
  EXPECT_EQ(inst_.read("UTIL/BUF"), "W\r\n");
}

TEST_F(Chain, KolbLeftWithEscEndsTheChainBeforeMeran) {
  const auto r =
      inst_.run("zodrin", "[LAUNCHER]\nkey t\nkey h\n[KOLB]\nkey Esc\n[LAUNCHER]\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_FALSE(inst_.logged("MERAN"));
  EXPECT_EQ(inst_.read("UTIL/BUF"), "W\r\n");
}

}  // namespace
