/*
 * Turns the tab-separated text log into records of drawn text and looks texts up in them.
 * parseTextLog() does the reading, and drawnTexts() and textsAt() keep the order of the log.
 */
#include "tests/support/text_log.h"

#include <sstream>

namespace zodrin::test {

std::vector<DrawnText> parseTextLog(const std::string& log) {
  std::vector<DrawnText> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    size_t start = 0;
    // Eight tabs end eight fields, and what follows them is the text, which may hold tabs itself.
    for (int k = 0; k < 8; ++k) {
      const size_t tab = line.find('\t', start);
      if (tab == std::string::npos) break;
      f.push_back(line.substr(start, tab - start));
      start = tab + 1;
    }
    if (f.size() < 8) continue;  // markers
    out.push_back(
        {std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), f[4], f[5], line.substr(start)});
  }
  return out;
}

std::vector<std::string> drawnTexts(const std::string& log) {
  std::vector<std::string> texts;
  for (DrawnText& d : parseTextLog(log)) texts.push_back(std::move(d.text));
  return texts;
}

std::vector<DrawnText> textsAt(const std::vector<DrawnText>& all, int x, int y) {
  std::vector<DrawnText> out;
  for (const auto& t : all)
    if (t.x == x && t.y == y) out.push_back(t);
  return out;
}

int countText(const std::vector<DrawnText>& all, std::string_view text) {
  int n = 0;
  // The whole text has to be equal: "AB" does not match "ABC".
  for (const auto& t : all) n += t.text == text;
  return n;
}

}  // namespace zodrin::test
