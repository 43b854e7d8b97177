// Test support for the analysis screens: texts drawn off their panel, pixels of
// screenshots, and a fixture person with the chart computed for it. The fixture
// installation and the text log come from installation.h.
#pragma once

#include <png.h>

#include <string>
#include <vector>

#include "platform/text/cp866.h"
#include "engine/chart/chart.h"
#include "tests/support/installation.h"

namespace zodrin::test {

using Drawn = DrawnText;

inline bool drawn(const std::vector<Drawn>& all, std::string_view utf8) {
  return countText(all, utf8) > 0;
}

// Characters, not bytes: the default font draws 8 pixels per character.
inline int characters(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Texts of the default font that would run past the right edge or the bottom.
inline std::vector<std::string> outsideScreen(const std::vector<Drawn>& all, int right = 640) {
  std::vector<std::string> bad;
  for (const Drawn& d : all) {
    const int w = 8 * characters(d.text);
    const int x1 = d.justify.rfind("centre", 0) == 0 ? d.x - w / 2 : d.x;
    if (x1 < 0 || x1 + w > right || d.y < 0 || d.y + 8 > 480) bad.push_back(d.text);
  }
  return bad;
}

// The colour of one pixel of a PNG screenshot as 0xRRGGBB (0xFFFFFFFF when unreadable).
inline unsigned pixel(const fs::path& png, int x, int y) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, png.c_str())) return 0xFFFFFFFF;
  img.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return 0xFFFFFFFF;
  const unsigned char* p = buf.data() + (y * img.width + x) * 3;
  return (p[0] << 16) | (p[1] << 8) | p[2];
}

// The standard VGA colours as a screenshot shows them (6-bit values scaled to 8 bits).
inline unsigned rgbOf(int r6, int g6, int b6) {
  auto s = [](int v) { return static_cast<unsigned>(v * 255 / 63); };
  return (s(r6) << 16) | (s(g6) << 8) | s(b6);
}

// The fixture person: a woman born 17 March 1963, 04:35:20 at 55°45' N, 37°37' E.
inline PersonRecord fixturePerson() {
  PersonRecord p;
  p.name = utf8ToCp866("Петрова Анна");
  p.sex = kSexFemale;
  p.birthDay = 17, p.birthMonth = 3, p.birthYear = 1963;
  p.birthHour = 4, p.birthMinute = 35, p.birthSecond = 20;
  p.latitudeDeg = 55, p.latitudeMin = 45, p.longitudeDeg = 37, p.longitudeMin = 37;
  p.extraText = std::string(15, ' ');
  return p;
}

// The same person as the fields of a record file.
inline PersonFields fixtureFields() {
  PersonFields f;
  f.name = "Петрова Анна", f.sex = "Ж";
  f.day = 17, f.month = 3, f.year = 1963, f.hour = 4, f.minute = 35, f.second = 20;
  f.latDeg = 55, f.latMin = 45, f.lonDeg = 37, f.lonMin = 37;
  f.extra = "";
  return f;
}

}  // namespace zodrin::test
