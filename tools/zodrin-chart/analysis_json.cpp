/*
 * Converts between chart inputs, person records and their text encodings, with no state kept
 * between calls.
 */
#include "tools/zodrin-chart/analysis_json.h"

#include "platform/text/cp866.h"

namespace zodrin {

// Values are matched by position, and all ten fields are int16_t, so a swapped pair would still
// compile.
ChartInputs inputsOf(const PersonRecord& p) {
  return {p.birthDay,    p.birthMonth,  p.birthYear,   p.birthHour,    p.birthMinute,
          p.birthSecond, p.latitudeDeg, p.latitudeMin, p.longitudeDeg, p.longitudeMin};
}

PersonRecord personOf(const ChartInputs& in, char sex) {
  PersonRecord p;
  p.birthDay = in.day, p.birthMonth = in.month, p.birthYear = in.year;
  p.birthHour = in.hour, p.birthMinute = in.minute, p.birthSecond = in.second;
  p.latitudeDeg = in.latitudeDeg, p.latitudeMin = in.latitudeMin;
  p.longitudeDeg = in.longitudeDeg, p.longitudeMin = in.longitudeMin;
  p.sex = sex;
  return p;
}

// Compares the whole string: lower case, Latin letters and empty text give nullopt.
std::optional<char> sexLetter(std::string_view utf8) {
  if (utf8 == "М") return kSexMale;
  if (utf8 == "Ж") return kSexFemale;
  return std::nullopt;
}

std::string utf8Of(std::string_view cp866) {
  std::string out;
  for (char c : cp866) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed.
    const char32_t u = cp866ToUnicode(static_cast<unsigned char>(c));
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      // М, U+041C, becomes D0 9C.
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // Three bytes are enough, as CP866 has no character above U+FFFF: ─, U+2500, becomes E2 94
      // 80.
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace zodrin
