/*
 * Tests the form's checks, its letter keys and the finished record without any screen. The cases
 * start from one valid form and change a field or two, so a failure points at the changed value.
 * Messages are compared as CP866 bytes and turned into UTF-8 only for the test output.
 */
#include "person_form.h"

#include <gtest/gtest.h>

#include "platform/cp866.h"

namespace zodrin::modules {
namespace {

using namespace zodrin::literals;

// The values sit on the edges: 29 February of a leap year and 180°00' of longitude, so a small
// change to a neighbouring field makes them invalid. The note stays empty, which a Text field
// accepts.
FormValues validForm() {
  FormValues v;
  v[kName] = std::string("Вера Тестова"_cp866);
  v[kSex] = std::string("Ж"_cp866);
  v[kDay] = "29", v[kMonth] = "2", v[kYear] = "2000";
  v[kHour] = "23", v[kMinute] = "59", v[kSecond] = "0";
  v[kLatDeg] = "33", v[kLatMin] = "52", v[kLatSide] = std::string("Ю"_cp866);
  v[kLonDeg] = "180", v[kLonMin] = "0", v[kLonSide] = std::string("З"_cp866);
  return v;
}

TEST(PersonForm, EachFieldRejectsWhatIsOutOfRange) {
  struct Case {
    int field;
    std::string value;
    std::string_view message;  // what the message starts with
  };
  const Case cases[] = {
      {kName, "", "Введите имя"_cp866},
      {kName, "   ", "Введите имя"_cp866},
      {kSex, "X", "Пол"_cp866},
      {kDay, "0", "День рождения: число от 1 до 31"_cp866},
      {kDay, "30", "День: в этом месяце 29 дней"_cp866},  // February 2000
      {kMonth, "13", "Месяц: число от 1 до 12"_cp866},
      {kMonth, "", "Месяц: число от 1 до 12"_cp866},
      {kYear, "1799", "Год: число от 1800 до 2100"_cp866},
      {kHour, "24", "Час"_cp866},
      {kMinute, "60", "Минуты"_cp866},
      {kSecond, "60", "Секунды"_cp866},
      {kLatDeg, "90", "Широта, градусы: число от 0 до 89"_cp866},
      {kLatSide, "", "Широта: С"_cp866},
      {kLonDeg, "181", "Долгота, градусы: число от 0 до 180"_cp866},
      {kLonMin, "1", "Долгота: не больше 180 градусов"_cp866},  // 180°01'
      {kLonSide, "X", "Долгота: В"_cp866},
  };
  // The base form has to be valid first, or the firstInvalidField check in the loop could name a
  // field the case never touched.
  ASSERT_EQ(firstInvalidField(validForm()), -1);
  for (const Case& c : cases) {
    FormValues v = validForm();
    v[c.field] = c.value;
    const auto message = checkField(c.field, v);
    // ASSERT stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(message) << cp866ToUtf8(c.message);
    // Only the start is compared, so a case may give just the beginning of a long message.
    EXPECT_EQ(message->substr(0, c.message.size()), c.message) << cp866ToUtf8(*message);
    // The fault must be reported on the changed field: for 180°01' that is the minutes, not the
    // degrees.
    EXPECT_EQ(firstInvalidField(v), c.field);
  }
}

TEST(PersonForm, TheDayFollowsMonthAndLeapYear) {
  FormValues v = validForm();
  // 1900 divides by 100 but not by 400, so February has 28 days and the 29th fails.
  v[kYear] = "1900";  // not a leap year
  EXPECT_TRUE(checkField(kDay, v));
  v[kYear] = "2004";
  EXPECT_FALSE(checkField(kDay, v));
  // April has 30 days, so the 31st is refused though it lies within 1..31.
  v[kDay] = "31", v[kMonth] = "4";
  EXPECT_TRUE(checkField(kDay, v));
  v[kMonth] = "";  // month not given yet: the day is checked on its own range
  EXPECT_FALSE(checkField(kDay, v));
  // Stopping at kDay leaves the empty month unseen; the full run on the next line finds it.
  EXPECT_EQ(firstInvalidField(v, kDay), -1);
  EXPECT_EQ(firstInvalidField(v), kMonth);
}

TEST(PersonForm, LetterFieldsTakeTheCyrillicLetterOrItsLatinKey) {
  EXPECT_EQ(letterFieldKey(FieldKind::Sex, 172), "М"_cp866[0]);  // м
  EXPECT_EQ(letterFieldKey(FieldKind::Sex, 'V'), "М"_cp866[0]);
  EXPECT_EQ(letterFieldKey(FieldKind::Sex, ';'), "Ж"_cp866[0]);
  EXPECT_EQ(letterFieldKey(FieldKind::NorthSouth, '.'), "Ю"_cp866[0]);
  EXPECT_EQ(letterFieldKey(FieldKind::EastWest, 'p'), "З"_cp866[0]);
  EXPECT_EQ(letterFieldKey(FieldKind::Sex, 'x'), 0);
  // 'V' is a key of the Sex field only: the kind must match as well as the key.
  EXPECT_EQ(letterFieldKey(FieldKind::NorthSouth, 'V'), 0);
}

// South and west give negative degrees and minutes, as the chart adds minutes / 60.
TEST(PersonForm, TheRecordHasThirteenLinesWithSignedPlaces) {
  // The signs are applied to integers, so zero minutes in the west print as "0", not "-0". The
  // last line is empty because validForm gives no note.
  const auto lines = personRecordLines(personFromForm(validForm()));
  const std::vector<std::string> expected = {std::string("Вера Тестова"_cp866),
                                             std::string("Ж"_cp866),
                                             "29",
                                             "2",
                                             "2000",
                                             "23",
                                             "59",
                                             "0",
                                             "-33",
                                             "-52",
                                             "-180",
                                             "0",
                                             ""};
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace zodrin::modules
