// The interpretation texts of the portrait: one section per rectification criterion, in
// the order the report writes them. Texts are CP866; "{man form|woman form}" marks the
// places where Russian grammar follows the person's sex (resolved by words::sexForms).
#pragma once

#include <array>
#include <string_view>

namespace zodrin::portrait {

// What a body standing in one house means for the section's theme (index 1..12 by body).
struct HouseSentences {
  int house = 0;
  std::array<std::string_view, 13> body{};
};

struct SectionText {
  int criterion = 0;                       // 1..8, the criterion whose scores and verdict it reads
  std::string_view heading;                // capitals, with the house numbers
  std::string_view topic;                  // the theme in a word or two, for the strength phrase
  std::string_view theme;                  // what the houses judge
  std::string_view favourable;             // the paragraph for verdict 10
  std::string_view mixed;                  // for verdict 2
  std::string_view unfavourable;           // for verdict 7
  std::array<HouseSentences, 2> houses{};  // the second has house 0 when one house is judged
};

// Report order: career (criterion 1), money (2), learning and travel (3), health (4),
// crises (5), love and creativity (7), children (6), marriage and home (8).
inline constexpr int kSectionCount = 8;
const std::array<SectionText, kSectionCount>& sections();

// The section that reads criterion k (1..8).
const SectionText& sectionOfCriterion(int k);

}  // namespace zodrin::portrait
