/*
 * Guesses which of three encodings a run of bytes is in and converts between it and UTF-8. Two
 * tables of 128 characters serve both directions: toUtf8 indexes them by byte, and fromUtf8
 * searches them for the character. The UTF-8 side rests on sequenceLength, which judges one
 * sequence at a time; detection, decoding and cutting to a number of characters all go through it
 * and so agree on what is malformed. An importer would typically call detectEncoding or
 * encodingNamed first and hand the result to toUtf8. Nothing is kept between calls.
 */
#include "store/exchange/encoding.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/text/utf8.h"

namespace zodrin::exchange {
namespace {

// Bytes 0x80..0xFF of the two code pages. The few bytes a code page leaves undefined stand
// for the control character of the same number, as Windows itself reads them.
constexpr std::array<char16_t, 128> kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0 А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8 ..Я
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0 а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8 ..я
};
// The index is the byte less 0x80. No character occurs twice in a table, so the search in fromUtf8
// gives back the very byte that toUtf8 read.
constexpr std::array<char16_t, 128> kWindows1252 = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,  // 0x80
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,  // 0x88
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,  // 0x90
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,  // 0x98
    // 0xA0..0xFF are Latin-1: the byte is the character.
    0x00A0,
    0x00A1,
    0x00A2,
    0x00A3,
    0x00A4,
    0x00A5,
    0x00A6,
    0x00A7,
    0x00A8,
    0x00A9,
    0x00AA,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x00AF,
    0x00B0,
    0x00B1,
    0x00B2,
    0x00B3,
    0x00B4,
    0x00B5,
    0x00B6,
    0x00B7,
    0x00B8,
    0x00B9,
    0x00BA,
    0x00BB,
    0x00BC,
    0x00BD,
    0x00BE,
    0x00BF,
    0x00C0,
    0x00C1,
    0x00C2,
    0x00C3,
    0x00C4,
    0x00C5,
    0x00C6,
    0x00C7,
    0x00C8,
    0x00C9,
    0x00CA,
    0x00CB,
    0x00CC,
    0x00CD,
    0x00CE,
    0x00CF,
    0x00D0,
    0x00D1,
    0x00D2,
    0x00D3,
    0x00D4,
    0x00D5,
    0x00D6,
    0x00D7,
    0x00D8,
    0x00D9,
    0x00DA,
    0x00DB,
    0x00DC,
    0x00DD,
    0x00DE,
    0x00DF,
    0x00E0,
    0x00E1,
    0x00E2,
    0x00E3,
    0x00E4,
    0x00E5,
    0x00E6,
    0x00E7,
    0x00E8,
    0x00E9,
    0x00EA,
    0x00EB,
    0x00EC,
    0x00ED,
    0x00EE,
    0x00EF,
    0x00F0,
    0x00F1,
    0x00F2,
    0x00F3,
    0x00F4,
    0x00F5,
    0x00F6,
    0x00F7,
    0x00F8,
    0x00F9,
    0x00FA,
    0x00FB,
    0x00FC,
    0x00FD,
    0x00FE,
    0x00FF,
};

// Any encoding other than Cp1251 gets the Windows-1252 table, Utf8 included, so callers must deal
// with Utf8 before they ask.
const std::array<char16_t, 128>& tableOf(Encoding e) {
  return e == Encoding::Cp1251 ? kCp1251 : kWindows1252;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 sequence at s[i] (shortest form, no surrogate, at most
// U+10FFFF), or 0 when there is none.
int sequenceLength(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  // C0 and C1 could only start an overlong form and F5 upwards would pass U+10FFFF, so neither
  // counts as a lead byte; nor does a stray continuation byte, 80 to BF.
  const int extra = b >= 0xC2 && b <= 0xDF   ? 1
                    : b >= 0xE0 && b <= 0xEF ? 2
                    : b >= 0xF0 && b <= 0xF4 ? 3
                                             : -1;
  // The last byte of the sequence, at i + extra, must lie inside the text; a sequence cut off at
  // the end is malformed. The sign is tested first because the sum is unsigned.
  if (extra < 0 || i + extra >= s.size()) return 0;
  for (int k = 1; k <= extra; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  // Four lead bytes allow only part of the usual range for the second byte. E0 80 80 would be an
  // overlong U+0000, ED A0 80 the surrogate U+D800, F0 80 80 80 overlong again, and F4 90 80 80
  // would be U+110000.
  if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) || (b == 0xF0 && b1 < 0x90) ||
      (b == 0xF4 && b1 >= 0x90))
    return 0;
  return extra + 1;
}

// Empty input is well-formed, so detectEncoding calls an empty file UTF-8.
bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const int n = sequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// isalpha follows the C locale in force and may accept upper-half bytes; the second test keeps
// those out.
bool isAsciiLetter(unsigned char b) { return std::isalpha(b) != 0 && b < 0x80; }
// The letters of both code pages' upper half that a word is made of (CP1251's А..я and Ё ё;
// Windows-1252's À..ÿ); punctuation and signs of the upper half end a word.
bool isUpperLetter(unsigned char b) { return b >= 0xC0 || b == 0xA8 || b == 0xB8; }

}  // namespace

// Drops hyphens, underscores and spaces and lowers the case before comparing, so "Windows-1251"
// and "windows_1251" both become "windows1251", and "ISO-8859-1" becomes "iso88591". New aliases
// must be listed in that reduced form.
std::optional<Encoding> encodingNamed(std::string_view name) {
  std::string n;
  for (char c : name)
    if (c != '-' && c != '_' && c != ' ')
      n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "utf8") return Encoding::Utf8;
  if (n == "cp1251" || n == "windows1251" || n == "win1251") return Encoding::Cp1251;
  if (n == "cp1252" || n == "windows1252" || n == "win1252" || n == "latin1" || n == "iso88591")
    return Encoding::Windows1252;
  return std::nullopt;
}

std::string_view encodingName(Encoding e) {
  switch (e) {
    case Encoding::Utf8:
      return "UTF-8";
    case Encoding::Cp1251:
      return "CP1251";
    case Encoding::Windows1252:
      return "Windows-1252";
  }
  return "UTF-8";
}

Encoding detectEncoding(std::string_view bytes) {
  // A byte order mark settles it even if malformed bytes follow; toUtf8 then replaces those.
  if (bytes.starts_with(kByteOrderMark) || isUtf8(bytes)) return Encoding::Utf8;
  int cyrillicWords = 0, latinWords = 0;
  // Each pass takes one run of letters. "M\xFCller" has both kinds and counts as Latin, a run of
  // two or more upper-half letters counts as Cyrillic, and a plain ASCII word counts for neither.
  for (std::size_t i = 0; i < bytes.size();) {
    int upper = 0, ascii = 0;
    for (; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (isUpperLetter(b))
        ++upper;
      else if (isAsciiLetter(b))
        ++ascii;
      else
        break;
    }
    if (upper > 0 && ascii > 0) ++latinWords;
    // A lone upper-half letter is no evidence: French "à" is a word of its own.
    if (upper > 1 && ascii == 0) ++cyrillicWords;
    // No letter stood here, so step over the byte; without this the loop would stay on the first
    // comma or space.
    if (upper == 0 && ascii == 0) ++i;
  }
  // A tie, including no evidence at all, goes to Windows-1252.
  return cyrillicWords > latinWords ? Encoding::Cp1251 : Encoding::Windows1252;
}

// Reads s[i] without a test, so i must be less than the size.
char32_t nextCharacter(std::string_view s, std::size_t& i) {
  const int n = sequenceLength(s, i);
  const auto b = static_cast<unsigned char>(s[i]);
  if (n <= 1) {
    ++i;
    return n == 1 ? b : 0xFFFD;
  }
  // The lead byte keeps 5, 4 or 3 payload bits and each further byte adds 6. For D0 90, 0x10 moved
  // up by 6 is 0x400, and 0x10 more makes U+0410, А.
  char32_t c = n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += n;
  return c;
}

// Stops on a character boundary and copies the bytes as they are; a malformed byte counts as one
// character and is not replaced.
std::string firstCharacters(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < text.size(); ++n) nextCharacter(text, i);
  return std::string(text.substr(0, i));
}

std::string toUtf8(std::string_view bytes, Encoding from) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  if (from == Encoding::Utf8) {
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    // Decoding and encoding again leaves well-formed text as it was and turns each malformed byte
    // into U+FFFD.
    for (std::size_t i = 0; i < bytes.size();) appendUtf8(out, nextCharacter(bytes, i));
    return out;
  }
  const auto& table = tableOf(from);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    appendUtf8(out, b < 0x80 ? b : table[b - 0x80]);
  }
  return out;
}

std::string fromUtf8(std::string_view utf8, Encoding to, int* unmappable) {
  // Set to zero before the early return, so the count belongs to this call alone and is valid for
  // Utf8 too.
  if (unmappable) *unmappable = 0;
  if (to == Encoding::Utf8) return std::string(utf8);
  const auto& table = tableOf(to);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = nextCharacter(utf8, i);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // The cast drops the upper bits, so U+10410 would be found as U+0410, А. The test of c against
    // 0xFFFF below throws such a match out.
    const auto at = std::find(table.begin(), table.end(), static_cast<char16_t>(c));
    if (c <= 0xFFFF && at != table.end()) {
      out += static_cast<char>(0x80 + (at - table.begin()));
    } else {
      out += '?';
      if (unmappable) ++*unmappable;
    }
  }
  return out;
}

}  // namespace zodrin::exchange
