/*
 * Describes the form as one constant table and derives the checks and the saved record from it.
 * Values stay CP866 strings indexed by field. checkField picks a check by the field's kind, number
 * fields going on through checkNumber, and firstInvalidField runs these checks in table order.
 * personFromForm converts without checking, so a form should pass firstInvalidField before it;
 * personRecordLines then flattens the record into text lines.
 */
#include "person_form.h"

#include <charconv>

#include "platform/cp866.h"

namespace zodrin::modules {

using namespace zodrin::literals;

namespace {

// A CP866 letter is a single byte, so [0] is the whole letter; in UTF-8 it would be only the first
// of two bytes.
constexpr char kNorth = "С"_cp866[0], kSouth = "Ю"_cp866[0];
constexpr char kEast = "В"_cp866[0], kWest = "З"_cp866[0];

// Rows stand in the order of FieldIndex, because kFields and the form values are read with the
// same index. The last two numbers are inclusive bounds, used for Number rows only.
const std::array<FormField, kFieldCount> kFields = {{
    {"Имя"_cp866, FieldKind::Name, 16, 0, 0},
    {"Пол (М/Ж)"_cp866, FieldKind::Sex, 1, 0, 0},
    {"День рождения"_cp866, FieldKind::Number, 2, 1, 31},
    {"Месяц"_cp866, FieldKind::Number, 2, 1, 12},
    {"Год"_cp866, FieldKind::Number, 4, 1800, 2100},
    {"Час (всемирное время)"_cp866, FieldKind::Number, 2, 0, 23},
    {"Минуты"_cp866, FieldKind::Number, 2, 0, 59},
    {"Секунды"_cp866, FieldKind::Number, 2, 0, 59},
    {"Широта, градусы"_cp866, FieldKind::Number, 2, 0, 89},
    {"Широта, минуты"_cp866, FieldKind::Number, 2, 0, 59},
    {"Широта (С/Ю)"_cp866, FieldKind::NorthSouth, 1, 0, 0},
    {"Долгота, градусы"_cp866, FieldKind::Number, 3, 0, 180},
    {"Долгота, минуты"_cp866, FieldKind::Number, 2, 0, 59},
    {"Долгота (В/З)"_cp866, FieldKind::EastWest, 1, 0, 0},
    {"Примечание"_cp866, FieldKind::Text, 15, 0, 0},
}};

// The whole text must be a number: from_chars stops at the first foreign character, so "12a" is
// refused by p != end. A number too large for int sets ec. "-5" does parse and is left to the
// range check.
std::optional<int> number(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1..12, since month - 1 indexes the table; checkNumber makes sure of it with
// numberValid first.
int daysInMonth(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

std::string rangeMessage(const FormField& f) {
  return std::string(f.label) + std::string(": число от "_cp866) + std::to_string(f.min) +
         std::string(" до "_cp866) + std::to_string(f.max);
}

// Looks at the field's own range alone, so checkNumber can ask about the month or the longitude
// degrees without starting their cross-checks.
bool numberValid(int index, const FormValues& values) {
  const FormField& f = kFields[index];
  auto v = number(values[index]);
  return v && *v >= f.min && *v <= f.max;
}

std::optional<std::string> checkNumber(int index, const FormValues& values) {
  if (!numberValid(index, values)) return rangeMessage(kFields[index]);
  const int v = *number(values[index]);
  // With the month or year still unusable the day passes on 1..31. Once both are valid the
  // calendar decides: 31 with month 4 gets the message with 30 days.
  if (index == kDay && numberValid(kMonth, values) && numberValid(kYear, values)) {
    const int days = daysInMonth(*number(values[kMonth]), *number(values[kYear]));
    if (v > days)
      return std::string("День: в этом месяце "_cp866) + std::to_string(days) +
             std::string(" дней"_cp866);
  }
  // 180 degrees is allowed with 0 minutes only. The message belongs to the minutes field, as 180
  // by itself is in range.
  if (index == kLonMin && numberValid(kLonDeg, values) && *number(values[kLonDeg]) == 180 && v > 0)
    return std::string("Долгота: не больше 180 градусов"_cp866);
  return std::nullopt;
}

}  // namespace

const std::array<FormField, kFieldCount>& formFields() { return kFields; }

std::optional<std::string> checkField(int index, const FormValues& values) {
  const std::string& v = values[index];
  switch (kFields[index].kind) {
    case FieldKind::Name:
      // npos comes back both for an empty name and for one of spaces alone.
      if (v.find_first_not_of(' ') == std::string::npos) return std::string("Введите имя"_cp866);
      return std::nullopt;
    case FieldKind::Sex:
      if (v != "М"_cp866 && v != "Ж"_cp866)
        return std::string("Пол: М (мужской) или Ж (женский)"_cp866);
      return std::nullopt;
    case FieldKind::NorthSouth:
      // The size is tested first, so v[0] is read only from a one-letter value.
      if (v.size() != 1 || (v[0] != kNorth && v[0] != kSouth))
        return std::string("Широта: С (северная) или Ю (южная)"_cp866);
      return std::nullopt;
    case FieldKind::EastWest:
      if (v.size() != 1 || (v[0] != kEast && v[0] != kWest))
        return std::string("Долгота: В (восточная) или З (западная)"_cp866);
      return std::nullopt;
    case FieldKind::Number:
      return checkNumber(index, values);
    case FieldKind::Text:
      return std::nullopt;
  }
  return std::nullopt;
}

// A last beyond the table is cut off by kFieldCount; a negative one checks nothing and gives -1.
int firstInvalidField(const FormValues& values, int last) {
  for (int i = 0; i <= last && i < kFieldCount; ++i)
    if (checkField(i, values)) return i;
  return -1;
}

// key must be the unsigned code: byte 140 held in a signed char would arrive as -116 and match
// nothing. Kinds without a row in the table give 0.
char letterFieldKey(FieldKind kind, int key) {
  struct Letter {
    FieldKind kind;
    std::string_view letter;  // CP866 capital
    std::array<int, 4> keys;  // Cyrillic capital and small, Latin keys on the same place
  };
  static const std::array<Letter, 6> kLetters = {{
      {FieldKind::Sex, "М"_cp866, {140, 172, 'V', 'v'}},
      {FieldKind::Sex, "Ж"_cp866, {134, 166, ';', ':'}},
      {FieldKind::NorthSouth, "С"_cp866, {145, 225, 'C', 'c'}},
      {FieldKind::NorthSouth, "Ю"_cp866, {158, 238, '.', '>'}},
      {FieldKind::EastWest, "В"_cp866, {130, 162, 'D', 'd'}},
      {FieldKind::EastWest, "З"_cp866, {135, 167, 'P', 'p'}},
  }};
  for (const auto& l : kLetters)
    if (l.kind == kind)
      for (int k : l.keys)
        if (k == key) return l.letter[0];
  return 0;
}

PersonRecord personFromForm(const FormValues& values) {
  // Text that is no number becomes 0 here without any message. The ranges in kFields all fit
  // int16_t.
  auto n = [&](int i) { return static_cast<int16_t>(number(values[i]).value_or(0)); };
  PersonRecord p;
  // 16 bytes are 16 characters in CP866, the same limit as the name's row in kFields; the note
  // below is cut to its 15 likewise.
  p.name = values[kName].substr(0, 16);
  p.sex = values[kSex].empty() ? 0 : values[kSex][0];
  p.birthDay = n(kDay);
  p.birthMonth = n(kMonth);
  p.birthYear = n(kYear);
  p.birthHour = n(kHour);
  p.birthMinute = n(kMinute);
  p.birthSecond = n(kSecond);
  // The chart takes degrees + minutes / 60: a southern or western place has both negative.
  const int16_t lat = values[kLatSide] == std::string(1, kSouth) ? -1 : 1;
  const int16_t lon = values[kLonSide] == std::string(1, kWest) ? -1 : 1;
  // The sign goes on both parts: 33°52' south is -33 and -52, which add up to -33.87, while -33
  // with +52 would give -32.13. At 0 degrees the minutes alone carry the side.
  p.latitudeDeg = static_cast<int16_t>(lat * n(kLatDeg));
  p.latitudeMin = static_cast<int16_t>(lat * n(kLatMin));
  p.longitudeDeg = static_cast<int16_t>(lon * n(kLonDeg));
  p.longitudeMin = static_cast<int16_t>(lon * n(kLonMin));
  p.extraText = values[kExtraText].substr(0, 15);
  return p;
}

// The order is the record's layout: name, sex, ten numbers, note. An empty note still adds its
// line, so the count stays thirteen.
std::vector<std::string> personRecordLines(const PersonRecord& p) {
  std::vector<std::string> lines{p.name, std::string(1, p.sex)};
  for (int v : {p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute, p.birthSecond,
                p.latitudeDeg, p.latitudeMin, p.longitudeDeg, p.longitudeMin})
    lines.push_back(std::to_string(v));
  lines.push_back(p.extraText);
  return lines;
}

}  // namespace zodrin::modules
