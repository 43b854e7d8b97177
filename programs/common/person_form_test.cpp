/*
 * Tests the form's functions directly, with no screen or files involved. The tests of checking,
 * status lines and saving start from one valid form and change a few fields, so a failure points
 * at what was changed. From there they follow the form's own path: field check, local entry,
 * conversion to UT, then the person record and the side file. Within a test the same form is often
 * changed step by step, so the order of the statements matters. Expected screen texts are CP866
 * and are turned into UTF-8 where they are compared or printed whole.
 */
#include "programs/common/person_form.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/text/cp866.h"

namespace zodrin::modules {
namespace {

using namespace zodrin::literals;

// The baseline is chosen to sit near edges: a leap day, one minute before midnight, a southern
// latitude. The place, offset, trust and extra text stay as emptyForm leaves them. Tests rely on
// the whole form being valid, so a change here can move expected values in several of them.
FormValues validForm() {
  FormValues v = emptyForm();
  v[kName] = std::string("Вера Тестова"_cp866);
  v[kSex] = std::string("Ж"_cp866);
  v[kDay] = "29", v[kMonth] = "2", v[kYear] = "2000";
  v[kHour] = "23", v[kMinute] = "59", v[kSecond] = "0";
  v[kLatDeg] = "33", v[kLatMin] = "52", v[kLatSide] = std::string("Ю"_cp866);
  v[kLonDeg] = "151", v[kLonMin] = "12", v[kLonSide] = std::string("В"_cp866);
  v[kZone] = "Australia/Sydney";
  return v;
}

// The coordinates have more digits than the form can show, which lets tests tell the atlas's exact
// value from the one rounded to minutes. The region equals the name on purpose: placeLine is
// expected not to print it twice.
civil::Town moscow() {
  civil::Town p;
  p.name = "Москва", p.region = "Москва", p.country = "Россия";
  p.latitude = 55.75222, p.longitude = 37.61556, p.zone = "Europe/Moscow";
  p.population = 10381222;
  return p;
}

// Each line ends with a newline, the last one too, so a full comparison needs the final "\n", and
// a search can span two neighbouring lines.
std::string utf8(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += cp866ToUtf8(l) + "\n";
  return s;
}

// Only one field is spoiled at a time, and firstInvalidField must name that very field, so the
// check also shows that no earlier field reacts to the change.
TEST(PersonForm, EachFieldRejectsWhatIsOutOfRange) {
  struct Case {
    int field;
    std::string value;
    std::string_view message;  // what the message starts with
  };
  // Day 0 fails the field's own range, while day 30 passes it and fails only against February
  // 2000. The rows with a bad month, year or calendar keep day 29: the day must then fall back to
  // its own range, or firstInvalidField would stop at the day instead.
  const Case cases[] = {
      {kName, "", "Введите имя"_cp866},
      {kName, "   ", "Введите имя"_cp866},
      {kSex, "X", "Пол"_cp866},
      {kDay, "0", "День рождения: число от 1 до 31"_cp866},
      {kDay, "30", "День: в феврале 2000 года 29 дней"_cp866},
      {kMonth, "13", "Месяц: число от 1 до 12"_cp866},
      {kMonth, "", "Месяц: число от 1 до 12"_cp866},
      {kYear, "1799", "Год: число от 1800 до 2100"_cp866},
      {kCalendar, "", "Стиль: Н"_cp866},
      {kHour, "24", "Час (местное время): число от 0 до 23"_cp866},
      {kMinute, "60", "Минуты"_cp866},
      {kSecond, "60", "Секунды"_cp866},
      {kLatDeg, "90", "Широта, градусы: число от 0 до 89"_cp866},
      {kLatSide, "", "Широта: С"_cp866},
      {kLonDeg, "181", "Долгота, градусы: число от 0 до 180"_cp866},
      {kLonSide, "X", "Долгота: В"_cp866},
      {kZone, "", "Часовой пояс: выберите место"_cp866},
      {kZone, "Europe/Atlantis",
       "Часовой пояс неизвестен (ни пояс, ни город атласа): Europe/Atlantis"_cp866},
      {kOffset, "+19", "Смещение от UT"_cp866},
      {kOffset, "3:", "Смещение от UT"_cp866},
  };
  // Without a valid start the loop below would prove nothing about the field it changes.
  ASSERT_EQ(firstInvalidField(validForm()), -1);
  for (const Case& c : cases) {
    FormValues v = validForm();
    v[c.field] = c.value;
    const auto message = checkField(c.field, v);
    // Must stop the test here, since the next line dereferences the message.
    ASSERT_TRUE(message) << cp866ToUtf8(c.message);
    // Only the beginning is compared, so the rest of a message may be reworded without touching
    // the table.
    EXPECT_EQ(message->substr(0, c.message.size()), c.message) << cp866ToUtf8(*message);
    EXPECT_EQ(firstInvalidField(v), c.field);
  }
  // Degrees alone may be 180, so going past the limit shows only together with the minutes, and it
  // is reported on the minutes field.
  FormValues v = validForm();
  v[kLonDeg] = "180", v[kLonMin] = "1";
  EXPECT_TRUE(checkField(kLonMin, v));  // 180°01'
  v = validForm();
  v[kSecond] = "";  // no seconds given: 0
  EXPECT_EQ(firstInvalidField(v), -1);
  v[kZone] = "", v[kOffset] = "+10";  // a typed offset needs no zone
  EXPECT_EQ(firstInvalidField(v), -1);
}

// One form is carried through the whole test, each check building on the fields set before it.
TEST(PersonForm, TheDayFollowsMonthLeapYearAndCalendar) {
  FormValues v = validForm();
  v[kYear] = "1900";  // not a Gregorian leap year
  EXPECT_EQ(checkField(kDay, v), std::string("День: в феврале 1900 года 28 дней"_cp866));
  v[kCalendar] = std::string("С"_cp866);  // but a Julian one
  EXPECT_FALSE(checkField(kDay, v));
  v[kDay] = "30";
  EXPECT_EQ(checkField(kDay, v),
            std::string("День: в феврале 1900 года 29 дней по старому стилю"_cp866));
  v[kDay] = "29";
  v[kCalendar] = std::string("Н"_cp866);
  // 2004 is a leap year in the new style as well, so 29 February passes without the Julian rule.
  v[kYear] = "2004";
  EXPECT_FALSE(checkField(kDay, v));
  v[kDay] = "31", v[kMonth] = "4";
  EXPECT_TRUE(checkField(kDay, v));
  v[kMonth] = "";  // month not given yet: the day is checked on its own range
  EXPECT_FALSE(checkField(kDay, v));
  // The month comes after the day in field order, so a search that ends at the day does not see
  // the empty month; the full search does.
  EXPECT_EQ(firstInvalidField(v, kDay), -1);
  EXPECT_EQ(firstInvalidField(v), kMonth);
}

// Keys arrive as CP866 codes or as the Latin character on the same physical key: V lies on М, the
// semicolon on Ж, the full stop on Ю. Small letters must come back as capitals.
TEST(PersonForm, LetterFieldsTakeTheCyrillicLetterOrItsLatinKey) {
  EXPECT_EQ(letterFieldKey(FieldKind::Sex, 172), "М"_cp866[0]);  // м
  EXPECT_EQ(letterFieldKey(FieldKind::Sex, 'V'), "М"_cp866[0]);
  EXPECT_EQ(letterFieldKey(FieldKind::Sex, ';'), "Ж"_cp866[0]);
  EXPECT_EQ(letterFieldKey(FieldKind::NorthSouth, '.'), "Ю"_cp866[0]);
  EXPECT_EQ(letterFieldKey(FieldKind::EastWest, 'p'), "З"_cp866[0]);
  EXPECT_EQ(letterFieldKey(FieldKind::Calendar, 'c'), "С"_cp866[0]);
  EXPECT_EQ(letterFieldKey(FieldKind::Calendar, 173), "Н"_cp866[0]);  // н
  EXPECT_EQ(letterFieldKey(FieldKind::Sex, 'x'), 0);
  // V stands for М, which is no choice in a north or south field, so the answer depends on the
  // field and not just on the key.
  EXPECT_EQ(letterFieldKey(FieldKind::NorthSouth, 'V'), 0);
  EXPECT_TRUE(acceptsKey(FieldKind::Zone, '/'));
  // A town's name names its zone: Cyrillic and blanks ("Нижний Новгород").
  EXPECT_TRUE(acceptsKey(FieldKind::Zone, ' '));
  // The mask is needed where char is signed: Ё is 0xF0 in CP866 and would otherwise reach the
  // function as -16.
  EXPECT_TRUE(acceptsKey(FieldKind::Zone, "Ё"_cp866[0] & 0xFF));
  EXPECT_FALSE(acceptsKey(FieldKind::Zone, ','));
  EXPECT_TRUE(acceptsKey(FieldKind::Offset, ':'));
  EXPECT_FALSE(acceptsKey(FieldKind::Offset, 'a'));
}

TEST(PersonForm, ATownFromTheAtlasFillsCoordinatesAndZoneUntilTheyAreTypedOver) {
  FormValues v = validForm();
  // The pick overwrites the Sydney coordinates, sides and zone of the baseline, so the southern
  // latitude must turn northern.
  const PickedPlace picked = pickPlace(v, moscow());
  EXPECT_EQ(v[kPlace], std::string("Москва"_cp866));
  EXPECT_EQ(v[kLatDeg], "55");
  EXPECT_EQ(v[kLatMin], "45");  // 55.7522° = 55°45.1'
  EXPECT_EQ(v[kLatSide], std::string("С"_cp866));
  EXPECT_EQ(v[kLonDeg], "37");
  // Minutes are rounded, not cut: cutting 36.9 would give 36.
  EXPECT_EQ(v[kLonMin], "37");  // 37.6156° = 37°36.9'
  EXPECT_EQ(v[kLonSide], std::string("В"_cp866));
  EXPECT_EQ(v[kZone], "Europe/Moscow");
  EXPECT_TRUE(coordinatesFromAtlas(v, picked));
  EXPECT_DOUBLE_EQ(*formLongitude(v, picked), 37.61556);  // the exact one, for mean time
  v[kLonMin] = "40";                                      // the village next to it
  EXPECT_FALSE(coordinatesFromAtlas(v, picked));
  EXPECT_DOUBLE_EQ(*formLongitude(v, picked), 37 + 40 / 60.0);
  v[kLonSide] = std::string("З"_cp866);
  // With no pick the typed digits are all there is, and west makes the whole value negative,
  // minutes included.
  EXPECT_DOUBLE_EQ(*formLongitude(v, std::nullopt), -(37 + 40 / 60.0));

  civil::Town saoPaulo = moscow();
  saoPaulo.name = "São Paulo", saoPaulo.region = "São Paulo", saoPaulo.country = "Бразилия";
  saoPaulo.population = 10021295;
  EXPECT_EQ(cp866ToUtf8(placeLine(saoPaulo, 72)), "Sao Paulo, Бразилия, 10 021 295");
  // CP866 has one byte per character, so size() is the width on the screen.
  EXPECT_EQ(placeLine(moscow(), 8).size(), 8u);
  // Too long for the list: the names lose their end, the population stays.
  EXPECT_EQ(cp866ToUtf8(placeLine(saoPaulo, 24)), "Sao Paulo, ~, 10 021 295");
}

TEST(PersonForm, TheLiveLinesShowZoneOffsetSummerTimeAndUt) {
  FormValues v = validForm();
  v[kDay] = "15", v[kMonth] = "6", v[kYear] = "1981", v[kHour] = "12", v[kMinute] = "0";
  // The pick comes after the date and time are set; it fills only the place, coordinates and zone,
  // so those stay. Noon at +04:00 then gives 08:00 UT.
  auto picked = std::optional<PickedPlace>(pickPlace(v, moscow()));
  EXPECT_EQ(utf8(statusLines(v, picked)), "Пояс Europe/Moscow (tzdata " + civil::tzdataVersion() +
                                              "): MSD +04:00, летнее время: да\n"
                                              "Всемирное время (UT): 15.06.1981 08:00:00\n"
                                              "Точность времени по записи 12:00: 30 мин в обе "
                                              "стороны\n");

  // A typed offset wins over the zone still standing in its field: 12:00 less 5 hours is 07:00 UT.
  v[kOffset] = "+5";  // a record known to use another time
  EXPECT_EQ(utf8(statusLines(v, picked)),
            "Смещение задано вручную: +05:00\nВсемирное время (UT): 15.06.1981 07:00:00\n"
            "Точность времени по записи 12:00: 30 мин в обе стороны\n");

  // Before standard time: the mean time of the longitude, 37.61556° × 240 s = 9027.7 s.
  v[kOffset] = "", v[kYear] = "1850";
  // 9027.7 s rounds to 9028 s, which is 2 h 30 min 28 s.
  EXPECT_NE(utf8(statusLines(v, picked)).find("местное среднее время +02:30:28"), std::string::npos)
      << utf8(statusLines(v, picked));

  // This date exists only in the old style. The Julian 28 February 1900 is 12 March in the new
  // style, so the 29th is the 13th.
  v[kYear] = "1900", v[kMonth] = "2", v[kDay] = "29", v[kCalendar] = std::string("С"_cp866);
  EXPECT_NE(utf8(statusLines(v, picked)).find("По новому стилю: 13.03.1900"), std::string::npos);
  // Which mean time: the town's own in place of the zone city's (tzdata's MMT).
  EXPECT_NE(utf8(statusLines(v, picked))
                .find("местное среднее время +02:30:28 (по долготе места)\n"
                      "  вместо MMT +02:30:17 - среднего времени города пояса\n"),
            std::string::npos)
      << utf8(statusLines(v, picked));

  // Clocks went back at 02:00 that night, so 01:30 came twice: 05:30 UT at -04:00 and 06:30 UT at
  // -05:00. The zone line describes the first reading. The degrees are left over from the baseline
  // and do not affect a zone on standard time.
  FormValues ny = validForm();
  ny[kDay] = "4", ny[kMonth] = "11", ny[kYear] = "2007", ny[kHour] = "1", ny[kMinute] = "30";
  ny[kLatSide] = std::string("С"_cp866), ny[kLonSide] = std::string("З"_cp866);
  ny[kZone] = "America/New_York";
  EXPECT_EQ(utf8(statusLines(ny, std::nullopt)),
            "Пояс America/New_York (tzdata " + civil::tzdataVersion() +
                "): EDT -04:00, летнее время: да\n"
                "Это время было дважды (часы переводили назад):\n"
                "  1) 04.11.2007 05:30:00 UT (EDT)   2) 04.11.2007 06:30:00 UT (EST)\n"
                "Точность времени по записи 01:30: 15 мин в обе стороны\n");

  // With no date or time there is no entry to convert, and the line about trust must be absent
  // too.
  FormValues empty = emptyForm();
  EXPECT_EQ(utf8(statusLines(empty, std::nullopt)),
            "Всемирное время: введите местные дату и время\n");
}

// How far the recorded time is trusted: minutes either way, Н for a time the client does not
// know, empty for what the clock time's roundness says.
TEST(PersonForm, TheTimesTrustTakesMinutesOrUnknown) {
  const std::string unknown(kTimeUnknown);
  struct Key {
    std::string before;
    int key;
    std::string after;
  };
  // The key handler limits the length to three digits but not the value, so 721 can be typed and
  // is left to checkField. A digit or Backspace removes the word for unknown as a whole, while
  // Backspace on minutes takes one digit.
  const Key keys[] = {
      {"", '1', "1"},
      {"15", '0', "150"},
      {"150", '5', "150"},  // three digits
      {"15", 173, unknown},
      {"", 'Y', unknown},
      {unknown, '7', "7"},  // н, its Latin key
      {unknown, con::kBackspace, ""},
      {"15", con::kBackspace, "1"},
      {"15", 'x', "15"},
  };
  for (const Key& k : keys)
    EXPECT_EQ(withinAfterKey(k.before, k.key), k.after) << k.before << " " << k.key;

  FormValues v = validForm();
  // Both ends of the range are included, and an empty field is valid as well.
  for (const std::string& ok : {std::string(), std::string("0"), std::string("720"), unknown}) {
    v[kWithin] = ok;
    EXPECT_EQ(checkField(kWithin, v), std::nullopt) << ok;
  }
  v[kWithin] = "721";
  EXPECT_EQ(cp866ToUtf8(checkField(kWithin, v).value_or("")),
            "Точность времени 721: минуты от 0 до 720, пусто - по записи, Н - неизвестно");
  EXPECT_EQ(firstInvalidField(v), kWithin);

  // The line under the form says what the prior will take.
  struct Line {
    std::string minute, within, line;
  };
  // The first two rows also settle precedence: 0 and 30 are multiples of five, yet the wider 30
  // and 15 minutes must win. Typed minutes override the roundness of 23:37.
  const Line lines[] = {
      {"0", "", "Точность времени по записи 23:00: 30 мин в обе стороны"},
      {"30", "", "Точность времени по записи 23:30: 15 мин в обе стороны"},
      {"35", "", "Точность времени по записи 23:35: 5 мин в обе стороны"},
      {"37", "", "Точность времени по записи 23:37: 2 мин в обе стороны"},
      {"37", "45", "Точность времени задана: 45 мин в обе стороны"},
      {"37", unknown, "Время неизвестно: в расчёт идут все сутки"},
  };
  for (const Line& l : lines) {
    v[kMinute] = l.minute, v[kWithin] = l.within;
    // The line about trust is the last one, hence back() here and below.
    const auto status = statusLines(v, std::nullopt);
    EXPECT_EQ(cp866ToUtf8(status.back()), l.line);
  }
  v[kWithin] = "721";  // a bad value says nothing here: its message comes on Enter
  EXPECT_EQ(cp866ToUtf8(statusLines(v, std::nullopt).back()).find("Точность"), std::string::npos);
}

// The trust lives in the side file's local entry, beside whatever else it holds, and reads back
// the way the rectification reads it.
TEST(PersonForm, TheTimesTrustGoesIntoTheSideFilesLocalEntryAndBack) {
  FormValues v = validForm();
  // Converted once, before the trust is set: the trust does not change the entry's UT, so one
  // conversion serves all three rounds.
  const auto c = civil::toUniversal(*formEntry(v, std::nullopt));
  for (const std::string& within : {std::string("45"), std::string(kTimeUnknown), std::string()}) {
    v[kWithin] = within;
    PersonSide side = sideFromForm(v, std::nullopt, c, c.readings[0], "0006");
    // A key the form knows nothing of, to show that neither the trip through text nor setWithin
    // drops it.
    side.local->extra["note"] = "kept";
    std::string problem;
    const auto back = parseSideFile(formatSideFile(side), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(withinFieldOf(*back->local), within);
    // Starts as true so that trustOf has to write false itself for minutes or an empty field.
    bool unknown = true;
    std::optional<int> minutes;
    civil::trustOf(*back->local, unknown, minutes);
    EXPECT_EQ(unknown, within == kTimeUnknown);
    EXPECT_EQ(minutes, within == "45" ? std::optional<int>(45) : std::nullopt);
    // Set again, the entry loses the old value and keeps its other keys.
    SideLocal local = *back->local;
    // An empty field must remove whichever trust key is there, leaving the note alone.
    setWithin(local, "");
    EXPECT_EQ(local.extra, SideJson({{"note", "kept"}}));
  }
}

// South and west give negative degrees and minutes, as the chart adds minutes / 60; the
// record holds the UT of the reading, the side file what was typed.
TEST(PersonForm, TheRecordHoldsUtAndTheSideFileTheLocalEntry) {
  // At -10:00 the birth at 23:59 on 29 February becomes 09:59 UT on 1 March, so the record's day,
  // month and hour all differ from the typed ones.
  FormValues v = validForm();
  v[kLonSide] = std::string("З"_cp866);
  v[kZone] = "", v[kOffset] = "-10";
  v[kName] = std::string("Вера Александровна Тестова"_cp866);
  const auto entry = formEntry(v, std::nullopt);
  ASSERT_TRUE(entry);
  const civil::Conversion c = civil::toUniversal(*entry);
  ASSERT_TRUE(c);
  const auto lines = personRecordLines(personFromForm(v, c.readings[0]));
  // The name is cut after 16 characters, in the middle of the patronymic. Degrees and minutes both
  // carry the minus sign: -33 with -52 gives -33.87, whereas a positive 52 would give -32.13. The
  // last line is the empty extra text.
  const std::vector<std::string> expected = {std::string("Вера Александров"_cp866),
                                             std::string("Ж"_cp866),
                                             "1",
                                             "3",
                                             "2000",
                                             "9",
                                             "59",
                                             "0",
                                             "-33",
                                             "-52",
                                             "-151",
                                             "-12",
                                             ""};
  EXPECT_EQ(lines, expected);

  const PersonSide side = sideFromForm(v, std::nullopt, c, c.readings[0], "0006");
  EXPECT_EQ(side.file, "0006");
  EXPECT_EQ(side.fullName, "Вера Александровна Тестова");
  EXPECT_EQ(side.sex, "f");
  ASSERT_TRUE(side.local);
  // The local date stays the typed one, although the UT date below is already in March.
  EXPECT_EQ(side.local->date, "2000-02-29");
  EXPECT_EQ(side.local->time, "23:59:00");
  EXPECT_EQ(side.local->calendar, "gregorian");
  EXPECT_EQ(side.offsetSeconds, -10 * 3600);
  EXPECT_EQ(side.offsetSource, "manual");
  ASSERT_TRUE(side.place);
  EXPECT_EQ(side.place->source, "manual");
  EXPECT_DOUBLE_EQ(*side.place->latitude, -(33 + 52 / 60.0));
  EXPECT_EQ(side.firstUt, "2000-03-01T09:59:00");
  // At the first save both times come from the same reading; they have had no chance to differ.
  EXPECT_EQ(side.recordedUt, side.firstUt);

  FormValues m = validForm();
  const PickedPlace picked = pickPlace(m, moscow());
  const auto mc = civil::toUniversal(*formEntry(m, picked));
  const PersonSide atlas = sideFromForm(m, picked, mc, mc.readings[0], "0007");
  EXPECT_EQ(atlas.place->name, "Москва");
  EXPECT_EQ(atlas.place->country, "Россия");
  EXPECT_EQ(atlas.place->source, "atlas");
  // The side file keeps the exact longitude and not 37°37', which would be 37.61667.
  EXPECT_DOUBLE_EQ(*atlas.place->longitude, 37.61556);
  EXPECT_EQ(atlas.zoneAbbrev, "MSK");
  EXPECT_EQ(atlas.summerTime, false);
  EXPECT_EQ(atlas.tzdata, civil::tzdataVersion());
  // Winter time in Moscow is +03:00, so 23:59 becomes 20:59 on the same day.
  EXPECT_EQ(atlas.firstUt, "2000-02-29T20:59:00");
}

}  // namespace
}  // namespace zodrin::modules
