// The pure parts of the chart screen's commands: normalising the set moment after a
// quarter-hour step, the command table, the report's folder and header lines.
#include <gtest/gtest.h>

#include "platform/text/cp866.h"
#include "programs/meran/shell.h"

namespace zodrin {
namespace {

// Plain ints let the case tables hold braced numbers without casts; setMoment narrows them to the
// 16-bit fields the tested functions take.
struct Moment {
  int day, month, year, hour, minute;
};

// The step goes into the minute and is left uncarried: 0:10 with -15 becomes hour 0, minute -5,
// which normaliseSetMoment has to resolve. With the default step of 0 the moment passes through as
// given.
SetMoment setMoment(const Moment& m, int minuteStep = 0) {
  return {static_cast<int16_t>(m.day), static_cast<int16_t>(m.month), static_cast<int16_t>(m.year),
          static_cast<int16_t>(m.hour), static_cast<int16_t>(m.minute + minuteStep)};
}

// Joins the parts exactly as they come, so padding is tested too: the day has no leading zero
// (1.01.1991), while month, hour and minute have two digits.
std::string shown(const MomentTexts& t) {
  return t.day + "." + t.month + "." + t.year + " " + t.hour + ":" + t.minute;
}

struct StepCase {
  Moment from;
  int step;
  Moment to;
  const char* texts;  // day.month.year hour:minute as the set texts show them
};

TEST(NormaliseSetMoment, QuarterHourStepsAcrossDaysMonthsAndYears) {
  // Nearly every row crosses a boundary. In the first, minute 10 - 15 = -5 borrows an hour, the
  // hour borrows a day, and day 0 of March becomes 29 February, since 2000 divides by 400. The
  // last two rows stay within one day.
  const StepCase cases[] = {
      {{1, 3, 2000, 0, 10}, -15, {29, 2, 2000, 23, 55}, "29.02.2000 23:55"},  // leap year
      {{1, 3, 1900, 0, 10}, -15, {28, 2, 1900, 23, 55}, "28.02.1900 23:55"},  // not a leap year
      {{1, 3, 2004, 0, 5}, -15, {29, 2, 2004, 23, 50}, "29.02.2004 23:50"},
      {{1, 1, 1990, 0, 5}, -15, {31, 12, 1989, 23, 50}, "31.12.1989 23:50"},
      {{1, 10, 1990, 0, 0}, -15, {30, 9, 1990, 23, 45}, "30.09.1990 23:45"},
      {{31, 12, 1990, 23, 50}, 15, {1, 1, 1991, 0, 5}, "1.01.1991 00:05"},
      {{30, 4, 1990, 23, 45}, 15, {1, 5, 1990, 0, 0}, "1.05.1990 00:00"},
      {{28, 2, 1999, 23, 50}, 15, {1, 3, 1999, 0, 5}, "1.03.1999 00:05"},
      {{28, 2, 2000, 23, 50}, 15, {29, 2, 2000, 0, 5}, "29.02.2000 00:05"},
      {{29, 2, 2000, 23, 50}, 15, {1, 3, 2000, 0, 5}, "1.03.2000 00:05"},
      {{31, 7, 1990, 23, 55}, 15, {1, 8, 1990, 0, 10}, "1.08.1990 00:10"},
      {{1, 8, 1990, 0, 5}, -15, {31, 7, 1990, 23, 50}, "31.07.1990 23:50"},
      {{15, 6, 1975, 7, 5}, 15, {15, 6, 1975, 7, 20}, "15.06.1975 07:20"},
      {{15, 6, 1975, 7, 5}, -15, {15, 6, 1975, 6, 50}, "15.06.1975 06:50"},
  };
  for (const StepCase& c : cases) {
    SetMoment got = setMoment(c.from, c.step);
    MomentTexts setTexts;
    // Works in place: it carries the minute through to the year in got and fills the texts from
    // the result, so both outputs are checked below.
    normaliseSetMoment(got, setTexts);
    const std::string texts = shown(setTexts);
    EXPECT_EQ(texts, c.texts) << "from " << c.from.day << "." << c.from.month << "." << c.from.year
                              << " " << c.from.hour << ":" << c.from.minute << " step " << c.step;
    EXPECT_TRUE(got.day == c.to.day && got.month == c.to.month && got.year == c.to.year &&
                got.hour == c.to.hour && got.minute == c.to.minute)
        << texts;
  }
}

// The step stops at the ends of the 16-bit year instead of wrapping round to the other end.
TEST(StepSetMoment, StaysInsideTheSixteenBitYear) {
  // At the upper end 23:50 + 15 would need year 32768, one more than int16_t holds. The whole step
  // is dropped, so the minute stays 50 too. The second row shows that a step away from the limit
  // still works.
  const StepCase cases[] = {
      {{31, 12, 32767, 23, 50}, 15, {31, 12, 32767, 23, 50}, "31.12.32767 23:50"},
      {{31, 12, 32767, 23, 50}, -15, {31, 12, 32767, 23, 35}, "31.12.32767 23:35"},
      {{1, 1, -32768, 0, 5}, -15, {1, 1, -32768, 0, 5}, "1.01.-32768 00:05"},
      {{31, 12, 1990, 23, 50}, 15, {1, 1, 1991, 0, 5}, "1.01.1991 00:05"},
  };
  for (const StepCase& c : cases) {
    // No step is added here, because stepSetMoment applies c.step itself.
    SetMoment set = setMoment(c.from);
    MomentTexts setTexts;
    stepSetMoment(set, setTexts, c.step);
    const std::string texts = shown(setTexts);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(set, setMoment(c.to)) << texts;
  }
}

// Century years count as leap years only when they divide by 400, hence 2000 but not 1900.
TEST(NormaliseSetMoment, LeapYearRule) {
  EXPECT_TRUE(isLeapYear(2000));
  EXPECT_TRUE(isLeapYear(1996));
  EXPECT_FALSE(isLeapYear(1900));
  EXPECT_FALSE(isLeapYear(1999));
}

TEST(CommandTable, EveryKeyOfEveryRowAndTheZoneCodes) {
  struct Case {
    std::vector<int> codes;
    Command command;
  };
  // Keys and mouse zones share one set of codes, so a zone's code must also be a key code in its
  // command's row: 133 is both the save button's zone and the Cyrillic capital Е in CP866.
  const Case cases[] = {
      {{27}, Command::Leave},
      {{133, 165, 84, 116}, Command::SaveAndLeave},
      {{144, 224, 72, 104}, Command::ScreenH},
      {{36, 52}, Command::Screen4},
      {{130, 162, 68, 100}, Command::ScreenD},
      {{33, 49}, Command::Screen1},
      {{158, 238, 46, 62}, Command::ScreenPeriod},
      {{225, 145, 67, 99}, Command::ScreenC},
      {{146, 226, 78, 110}, Command::Parenthood},
      {{75}, Command::StepBack},     // Left arrow's scan code and capital K
      {{77}, Command::StepForward},  // Right arrow's scan code and capital M
      {{13}, Command::Accept},
      {{131, 163, 85, 117}, Command::Beep},
      {{42, 56}, Command::WheelCentre},
      {{128, 160, 70, 102}, Command::ScreenF},
      {{65, 97, 148, 228}, Command::Report},
      {{159, 239, 90, 122}, Command::Sweep},
      {{147, 227, 69, 101}, Command::Export},  // Latin E, not the save key's Cyrillic Е
      {{0, 107, 109, 1000}, Command::None},    // small k and m, nothing
  };
  for (const Case& c : cases)
    for (int code : c.codes) EXPECT_EQ(commandFor(code), c.command) << "code " << code;
  // The four keys of a command are the two Latin letters and the two Cyrillic letters on
  // one key of the Russian layout.
  EXPECT_EQ(commandFor(static_cast<unsigned char>("Е"_cp866[0])), Command::SaveAndLeave);
  // The cast matters because CP866 puts Cyrillic above 127: ф is 228, and where char is signed it
  // would arrive as -28 and match no row.
  EXPECT_EQ(commandFor(static_cast<unsigned char>("ф"_cp866[0])), Command::Report);
  // This is the Cyrillic а, code 160; the Latin a looks the same but is 97 and belongs to Report.
  EXPECT_EQ(commandFor(static_cast<unsigned char>("а"_cp866[0])), Command::ScreenF);
  // Both cases are checked because their distance varies in CP866: Я and я are 159 and 239, 80
  // apart, while А and а are only 32 apart.
  EXPECT_EQ(commandFor(static_cast<unsigned char>("Я"_cp866[0])), Command::Sweep);
  EXPECT_EQ(commandFor(static_cast<unsigned char>("я"_cp866[0])), Command::Sweep);
}

TEST(Report, FolderFromTheConvertedNameAndTheLastThreeLettersOfTheFileName) {
  EXPECT_EQ(reportFolderPath("IVANOVIV", "0001"), "PORTRAIT\\IVANOVIV.001");
  EXPECT_EQ(reportFolderPath("XXXXXXX", "A123"), "PORTRAIT\\XXXXXXX.123");
  // The extension is what follows the first character, so a two-character name leaves one digit,
  // and an empty name leaves just the dot.
  EXPECT_EQ(reportFolderPath("PETROV", "07"), "PORTRAIT\\PETROV.7");
  EXPECT_EQ(reportFolderPath("PETROV", ""), "PORTRAIT\\PETROV.");
}

TEST(Report, HeaderLinesCentreTheNameAndGiveThePresumedTime) {
  // The parts run day, month, year, hour, minute, second. The "03" does not appear in the header,
  // which takes the month's name from the separate argument.
  const MomentTexts t{"5", "03", "1961", "07", "05", "30"};
  const std::string march(utf8ToCp866("марта"));
  // The name must be in CP866, one byte a letter, for the centring to come out: in UTF-8 these 11
  // characters take 21 bytes and the indent would shrink to 20.
  const auto lines = reportHeaderLines(utf8ToCp866("Петров Пётр"), t, march);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], std::string(25, ' ') + utf8ToCp866("Петров Пётр"));  // (62 - 11) / 2
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(cp866ToUtf8(lines[3]), "               Предполагаемое время рождения:");
  EXPECT_EQ(cp866ToUtf8(lines[4]), "               07:05:30  5 марта 1961 года.");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "");
  // An even remainder splits exactly: (62 - 16) / 2 = 23.
  EXPECT_EQ(reportHeaderLines(std::string(16, 'A'), t, march)[1],
            std::string(23, ' ') + std::string(16, 'A'));
  // An empty name still gets its padding, half of 62, so the line is blank but not empty.
  EXPECT_EQ(reportHeaderLines("", t, march)[1], std::string(31, ' '));
}

}  // namespace
}  // namespace zodrin
