// End-to-end: the demo program run headless from scripts; exit codes, logs, screenshots.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/installation.h"

namespace {

namespace fs = std::filesystem;
using zodrin::test::readWhole;

struct Outcome {
  int exitCode = -1;
  std::string err;
  std::vector<std::string> texts;  // the text drawn: the last field of each text-log line
  std::vector<std::string> tones;
};

std::vector<std::string> lastFields(const std::string& log, bool all = false) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    out.push_back(all ? line : line.substr(line.rfind('\t') + 1));
  return out;
}

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zodrin-run-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome run(const std::string& script, const std::string& env = "ZODRIN_HEADLESS=1",
              const std::string& args = "") {
    std::ofstream(dir_ / "script.txt") << script;
    std::string cmd = "cd '" + dir_.string() +
                      "' && env -u DISPLAY -u ZODRIN_SCRIPT_STATE -u ZODRIN_HEADLESS " +
                      "ZODRIN_UTIL='" + zodrin::test::fontFolder().string() +
                      "' ZODRIN_SCRIPT=script.txt "
                      "ZODRIN_SHOTS=shots ZODRIN_TEXTLOG=text.log ZODRIN_TONELOG=tone.log " +
                      env + " '" ZODRIN_DEMO "' " + args + " 2>stderr.txt";
    int status = std::system(cmd.c_str());
    Outcome r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readWhole(dir_ / "stderr.txt");
    r.texts = lastFields(readWhole(dir_ / "text.log"));
    r.tones = lastFields(readWhole(dir_ / "tone.log"), true);
    return r;
  }

  // The colour of one pixel of a screenshot, as 0xRRGGBB.
  unsigned pixel(const std::string& shot, int x, int y) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    std::string path = (dir_ / "shots" / (shot + ".png")).string();
    if (!png_image_begin_read_from_file(&img, path.c_str())) return 0xFFFFFFFF;
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(img));
    png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr);
    EXPECT_EQ(img.width, 640u);
    EXPECT_EQ(img.height, 480u);
    const unsigned char* p = buf.data() + (y * 640 + x) * 3;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }

  static long count(const std::vector<std::string>& v, const std::string& s) {
    return std::count(v.begin(), v.end(), s);
  }

  fs::path dir_;
};

TEST_F(Headless, ScriptDrivesKeysAndPointerThenScreenshotAndExitCode) {
  Outcome r =
      run("key a\nkey Right\ntype Ф\nshot first\nclick 150 120\nwait 100\nshot clicked\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_EQ(count(r.texts, "key a"), 1);
  EXPECT_EQ(count(r.texts, "extended 77"), 1);
  EXPECT_EQ(count(r.texts, "key Ф"), 1);
  EXPECT_EQ(count(r.texts, "clicked"), 1);  // one click acts once
  EXPECT_EQ(count(r.texts, "#shot first"), 1);
  EXPECT_EQ(pixel("first", 150, 120), 0x55FF55u);  // light green bar
  EXPECT_EQ(pixel("first", 5, 470), 0x0000C3u);    // palette entry 3 set to (0, 0, 48)
  EXPECT_EQ(pixel("first", 320, 240), 0xFFFF55u);  // the filled sun
  bool written = false;                            // "clicked" in white on the fourth line
  for (int x = 420; x < 476 && !written; ++x) written = pixel("clicked", x, 139) == 0xFFFFFFu;
  EXPECT_TRUE(written);
}

TEST_F(Headless, AQuickClickIsSeenOnceAndAHeldKeyStopsWhenLetGo) {
  // Each click is a press and a release in one step; each is seen, once.
  Outcome r = run("click 150 120\nclick 150 120\nclick 150 120\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_EQ(count(r.texts, "clicked"), 3);
  // → pauses 650 ms: held for two seconds, it steps four times at most (at 0, 650, 1300
  // and 1950 ms), and the key after it comes next, not behind forty-five repeats.
  r = run("hold Right 2000\nkey x\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 5) << r.err;
  // Four steps fit the two seconds; one either way for where the hold begins and ends
  // against the pauses. Forty-five repeats would show far above.
  constexpr int kStepsAtLeast = 3, kStepsAtMost = 5;
  EXPECT_GE(count(r.texts, "extended 77"), kStepsAtLeast);
  EXPECT_LE(count(r.texts, "extended 77"), kStepsAtMost);
  EXPECT_EQ(count(r.texts, "key x"), 1);
}

TEST_F(Headless, ClosingAChildsWindowClosesItsParentAsEscWould) {
  // The child leaves as its Esc does (code 0), the parent learns it and leaves with its Esc
  // (code 5); nothing else starts.
  Outcome r = run("key c\nkey c\n[DEMO]\nclose\n");
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_EQ(count(r.texts, "child 0 0"), 2);  // the second start is not made
  EXPECT_EQ(count(r.texts, "ДОЧЕРНЯЯ ПРОГРАММА"), 1);
  r = run("key a\nclose\n");  // its own window
  EXPECT_EQ(r.exitCode, 5) << r.err;
}

TEST_F(Headless, ChildStartedWithExeAndItsExitCodeSeenByTheParent) {
  Outcome r = run("key c\nkey m\nshot parent\nkey Esc\n[DEMO]\nshot child\nkey Enter\n");
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_EQ(count(r.texts, "ДОЧЕРНЯЯ ПРОГРАММА"), 1);
  EXPECT_EQ(count(r.texts, "child 0 7"), 1);
  EXPECT_EQ(count(r.texts, "missing 2"), 1);
  EXPECT_EQ(pixel("child", 300, 300), 0x0000AAu);  // the child's blue screen
  EXPECT_EQ(pixel("parent", 150, 120), 0x55FF55u);
}

TEST_F(Headless, TheFlagChoosesHeadlessAndChildrenInheritIt) {
  Outcome r = run("key c\nkey Esc\n[DEMO]\nkey Enter\n", "", "--headless");
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_EQ(count(r.texts, "child 0 7"), 1);
}

TEST_F(Headless, ScriptUsedUpEndsWithCodeThree) {
  Outcome r = run("key a\n");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("DEMO: script used up while waiting for input"), std::string::npos) << r.err;
  // A child without a section of its own ends the same way; the parent sees code 3.
  r = run("key c\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(count(r.texts, "child 0 3"), 1);
}

TEST_F(Headless, TonesAreLoggedOnTheVirtualClock) {
  Outcome r = run("wait 1000\nkey b\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 5) << r.err;
  ASSERT_EQ(r.tones.size(), 2u);
  long on = std::stol(r.tones[0].substr(r.tones[0].find('\t') + 1));
  long off = std::stol(r.tones[1].substr(r.tones[1].find('\t') + 1));
  constexpr long kAfterTheWait = 1000;  // ms: the script's "wait 1000" comes first
  EXPECT_GE(on, kAfterTheWait);
  EXPECT_EQ(off - on, 100);
  EXPECT_NE(r.tones[0].find("\tsound\t700"), std::string::npos);
  EXPECT_NE(r.tones[1].find("\tnosound"), std::string::npos);
}

TEST_F(Headless, WithoutMouseDriverClicksDoNothing) {
  Outcome r = run("click 150 120\nwait 50\nkey Esc\n", "ZODRIN_HEADLESS=1 ZODRIN_NO_MOUSE=1");
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_EQ(count(r.texts, "clicked"), 0);
}

TEST_F(Headless, NoDisplayGivesTheHintAndWritesNothing) {
  Outcome r = run("key Esc\n", "SDL_VIDEODRIVER=x11");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.rfind("DEMO: cannot open a window (", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("set ZODRIN_HEADLESS=1 to run without one\n"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "text.log"));
}

TEST_F(Headless, BadStartsSayWhatIsWrongAndWriteNothing) {
  Outcome r = run("key a\njump 3\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "DEMO: malformed script line script.txt:2: unknown command: jump\n");
  r = run("key Esc\n", "ZODRIN_HEADLESS=1 ZODRIN_UTIL=/nonexistent");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "DEMO: font file /nonexistent/FullCyrSlav-VGA8.psf.gz not found\n");
  r = run("key Esc\n", "ZODRIN_HEADLESS=1 ZODRIN_SCRIPT=missing.txt");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "DEMO: cannot read the script missing.txt\n");
  EXPECT_FALSE(fs::exists(dir_ / "text.log"));
  EXPECT_FALSE(fs::exists(dir_ / "shots"));
}

}  // namespace
