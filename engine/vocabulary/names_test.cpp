// The vocabulary's words: both encodings of each word, usable as C strings, and the
// look-ups by body and by angle.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/vocabulary/names.h"

namespace zodrin::names {
namespace {

// Both views of a word are one text, and each ends in a NUL (callers hand out data()).
void expectWhole(const Word& w, const std::string& what) {
  EXPECT_EQ(cp866ToUtf8(w.cp866), w.utf8) << what;
  EXPECT_EQ(w.utf8.data()[w.utf8.size()], '\0') << what;
  EXPECT_EQ(w.cp866.data()[w.cp866.size()], '\0') << what;
}

TEST(Vocabulary, EveryBodyHasItsOneRowWithEveryWordWhole) {
  for (int b = Sun; b <= Pluto; ++b) {
    const BodyNames& row = bodyNames(Body(b));
    const std::string what = std::to_string(b);
    EXPECT_EQ(row.body, b) << what;
    for (const Word* w : {&row.nominative, &row.instrumental, &row.tableName, &row.three, &row.two})
      expectWhole(*w, what);
    EXPECT_EQ(row.three.utf8.size(), 6u) << what;  // three Cyrillic letters
  }
  EXPECT_EQ(bodyNames(NorthNodeBody).tableName.utf8, "Сев. узел");
  EXPECT_EQ(bodyNames(Moon).gender, Gender::Feminine);
  for (int b : {0, 13, -1}) EXPECT_THROW(bodyNames(Body(b)), std::out_of_range) << b;
}

TEST(Vocabulary, EveryAspectWordIsWholeInBothEncodings) {
  for (const AspectNames& a : kAspectNames) {
    const std::string what = std::to_string(a.angle);
    expectWhole(a.name, what);
    expectWhole(a.abbreviation, what);
    expectWhole(a.brief, what);
    EXPECT_EQ(findAspect(a.angle), &a) << what;
  }
}

TEST(Vocabulary, AnAngleThatIsNoAspectHasNoNames) {
  EXPECT_EQ(aspectNames(135).name.utf8, "полутораквадрат");
  EXPECT_EQ(aspectNames(135).abbreviation.cp866, "сК"_cp866);
  for (int angle : {-1, 1, 72, 179, 360}) {
    EXPECT_EQ(findAspect(angle), nullptr) << angle;
    EXPECT_THROW(aspectNames(angle), std::out_of_range) << angle;
  }
}

}  // namespace
}  // namespace zodrin::names
