// The analysis screens in the running MERAN program: each opens from its key and from its
// mouse zone on the chart screen, shows values of the person's chart, and leaves (Esc, a
// click on its Esc button) to a chart screen that looks exactly as before.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>

#include "tests/support/screen_expectations.h"
#include "tests/support/screen_test_support.h"

namespace zodrin {
namespace {

using namespace test;

const fs::path kMeran = MERAN_EXE;

// The texts drawn before each screenshot, by the shot's name.
std::map<std::string, std::vector<Drawn>> textsBeforeShots(const std::string& log) {
  std::map<std::string, std::vector<Drawn>> phases;
  std::string chunk;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const size_t mark = line.find("\t#shot ");
    if (mark == std::string::npos) {
      chunk += line + "\n";
      continue;
    }
    phases[line.substr(mark + 7)] = parseTextLog(chunk);
    chunk.clear();
  }
  return phases;
}

std::vector<unsigned char> rgb(const fs::path& png) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, png.c_str())) return {};
  img.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return {};
  return buf;
}

class ScreenInMeran : public ::testing::TestWithParam<ScreenCase> {
 protected:
  ScreenInMeran() : install_(std::string("screens-e2e-") + GetParam().name) {
    writeWhole(install_ / "UTIL/BUF", "G\r\n0001\r\n");
    writeWhole(install_ / "UTIL/ARCHIVES/0001", crlf(recordLines(fixtureFields())));
  }

  int run(const std::string& script) {
    writeWhole(install_ / "script.txt", script);
    const std::string cmd = "cd '" + install_.root().string() +
                            "' && env -u DISPLAY -u ZODRIN_SCRIPT_STATE ZODRIN_HEADLESS=1 "
                            "ZODRIN_UTIL= ZODRIN_SCRIPT=script.txt ZODRIN_SHOTS=shots "
                            "ZODRIN_TEXTLOG=text.log '" +
                            kMeran.string() + "' EXE 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path shot(const std::string& name) const { return install_ / ("shots/" + name + ".png"); }

  Installation install_;
};

TEST_P(ScreenInMeran, OpensFromKeyAndZoneShowsTheChartAndReturns) {
  const ScreenCase& c = GetParam();
  ASSERT_TRUE(fs::exists(kMeran)) << kMeran << " is built with the MERAN target";
  const int code =
      run(std::string("shot chart\n") + c.keyLine + "\nshot key\nkey Esc\nshot back1\n" + "click " +
          std::to_string(c.zoneX) + " " + std::to_string(c.zoneY) +
          "\nshot zone\nclick 595 447\nshot back2\nkey Esc\n");
  ASSERT_EQ(code, 0) << readWhole(install_ / "stderr.txt");
  EXPECT_EQ(readWhole(install_ / "UTIL/BUF"), "E\r\n");  // left with Esc on the chart screen

  PersonRecord p = fixturePerson();
  ChartRecord chartOfPerson;
  computeChart(p, chartOfPerson);
  auto phases = textsBeforeShots(readWhole(install_ / "text.log"));
  const bool rebuilt = c.screen != Screen::Centre;
  for (const char* opened : {"key", "zone"}) {
    SCOPED_TRACE(opened);
    EXPECT_TRUE(drawn(phases[opened], c.title));
    for (const std::string& t : expectedTexts(c.screen, p, chartOfPerson))
      EXPECT_TRUE(drawn(phases[opened], t)) << "missing " << t;
    // Its white panel over the wheel, at a point that no table or text covers.
    const int px = rebuilt ? 600 : 440, py = rebuilt ? 80 : 140;
    EXPECT_EQ(pixel(shot(opened), px, py), 0xFFFFFFu);
  }
  const std::vector<unsigned char> before = rgb(shot("chart"));
  ASSERT_FALSE(before.empty());
  for (const char* back : {"back1", "back2"}) {
    SCOPED_TRACE(back);
    // The full screens are left to a rebuilt chart screen; the centre panel is taken away.
    EXPECT_EQ(drawn(phases[back], "ВРЕМЯ РОЖДЕНИЯ:"), rebuilt);
    EXPECT_TRUE(rgb(shot(back)) == before) << "the chart screen differs from the first one";
  }
}

INSTANTIATE_TEST_SUITE_P(AllScreens, ScreenInMeran, ::testing::ValuesIn(screenCases()),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace zodrin
