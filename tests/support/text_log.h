// Test support: the text log a headless program keeps (ZODRIN_TEXTLOG). Each drawn text is
// one line of program, x, y, colour, justification, font, size and direction, each ended by
// a tab, then the text in UTF-8; other lines are markers (a screenshot, the text screen's
// colours).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zodrin::test {

// One text the screen drew.
struct DrawnText {
  int x = 0, y = 0, colour = 0;
  std::string justify, font, text;  // text in UTF-8
};

// The drawn texts of a log, in the order drawn (markers left out).
std::vector<DrawnText> parseTextLog(const std::string& log);
// Only their texts.
std::vector<std::string> drawnTexts(const std::string& log);

// The texts drawn at one point, in the order drawn.
std::vector<DrawnText> textsAt(const std::vector<DrawnText>& all, int x, int y);
int countText(const std::vector<DrawnText>& all, std::string_view text);

}  // namespace zodrin::test
