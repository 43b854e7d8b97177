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
  // Decoding the CP866 view back to UTF-8 catches a letter lost or swapped in the compile-time
  // conversion.
  EXPECT_EQ(cp866ToUtf8(w.cp866), w.utf8) << what;
  // This reads one past the view, which is defined only because the array behind it holds the NUL
  // there.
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
    // The size counts bytes, and a Cyrillic letter takes two in UTF-8, so three letters give 6.
    EXPECT_EQ(row.three.utf8.size(), 6u) << what;  // three Cyrillic letters
  }
  EXPECT_EQ(bodyNames(NorthNodeBody).tableName.utf8, "Сев. узел");
  EXPECT_EQ(bodyNames(Moon).gender, Gender::Feminine);
  // 0 and 13 are the nearest numbers outside 1 … 12, and -1 shows that a negative one is refused
  // too.
  for (int b : {0, 13, -1}) EXPECT_THROW(bodyNames(Body(b)), std::out_of_range) << b;
}

TEST(Vocabulary, EveryMonthHasItsThreeCasesWhole) {
  for (int m = 1; m <= 12; ++m) {
    const MonthNames& row = monthNames(m);
    for (const Word* w : {&row.nominative, &row.genitive, &row.prepositional})
      expectWhole(*w, std::to_string(m));
  }
  EXPECT_EQ(monthNames(2).prepositional.utf8, "феврале");
  EXPECT_EQ(monthNames(5).genitive.utf8, "мая");
  EXPECT_EQ(monthNames(12).nominative.utf8, "декабрь");
  for (int m : {0, 13}) EXPECT_THROW(monthNames(m), std::out_of_range) << m;
  // The word for days follows the number: 28 takes "дней", 31 takes "день".
  EXPECT_EQ(monthDaysInWords(2, 1990, 28), "в феврале 1990 года 28 дней");
  EXPECT_EQ(monthDaysInWords(1, 2001, 31), "в январе 2001 года 31 день");
}

TEST(Vocabulary, EveryAspectWordIsWholeInBothEncodings) {
  for (const AspectNames& a : kAspectNames) {
    const std::string what = std::to_string(a.angle);
    expectWhole(a.name, what);
    expectWhole(a.abbreviation, what);
    expectWhole(a.brief, what);
    // Addresses are compared, so the look-up must return the table's own row, and two rows with
    // one angle would fail here.
    EXPECT_EQ(findAspect(a.angle), &a) << what;
  }
}

TEST(Vocabulary, AnAngleThatIsNoAspectHasNoNames) {
  EXPECT_EQ(aspectNames(135).name.utf8, "полутораквадрат");
  EXPECT_EQ(aspectNames(135).abbreviation.cp866, "сК"_cp866);
  // 1 and 179 lie one degree from real aspects, so the look-up may not round; 360 may not be
  // folded to 0.
  for (int angle : {-1, 1, 72, 179, 360}) {
    EXPECT_EQ(findAspect(angle), nullptr) << angle;
    EXPECT_THROW(aspectNames(angle), std::out_of_range) << angle;
  }
}

}  // namespace
}  // namespace zodrin::names
