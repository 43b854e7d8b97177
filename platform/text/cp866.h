// Code page 866: the text encoding of everything the programs draw, read and write.
//
//   "ВРЕМЯ РОЖДЕНИЯ:"_cp866   -> std::string_view of CP866 bytes, converted at compile time
//                               (static storage; a character outside CP866 is a compile error)
//   utf8ToCp866 / cp866ToUtf8 -> run-time conversions (unmappable characters become '?')
//   unicodeToCp866(c)         -> the CP866 code of one character, or -1
//   cp866ToUnicode(b)         -> the character of one CP866 code (codes 1..31 and 127 are the
//                               PC graphic characters: 26 → U+2192, 27 → U+2190, ...)
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/utf8.h"

namespace zodrin {

namespace cp866detail {

// Upper half of the code page, 0x80..0xFF.
inline constexpr char32_t kHigh[128] = {
    // 0x80..0x9F: А..Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0..0xAF: а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0..0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0..0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0};

// Codes 0x00..0x1F and 0x7F as the PC shows them on screen.
inline constexpr char32_t kLow[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
inline constexpr char32_t kDel = 0x2302;

// Text (control characters keep their own codes: a literal "\r\n" stays CR LF).
constexpr int fromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  for (int i = 1; i < 32; ++i)
    if (kLow[i] == c) return i;
  if (c == kDel) return 0x7F;
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Malformed input gives U+FFFD.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return c;
}

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <Utf8Literal S>
constexpr std::size_t convertedLength() {
  std::size_t n = 0;
  for (std::size_t i = 0; i < S.view().size();) {
    decodeUtf8(S.view(), i);
    ++n;
  }
  return n;
}

template <Utf8Literal S>
struct Converted {
  static constexpr std::size_t kLength = convertedLength<S>();
  static constexpr std::array<char, kLength + 1> make() {
    std::array<char, kLength + 1> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < S.view().size();) {
      int code = fromUnicode(decodeUtf8(S.view(), i));
      if (code < 0) throw "character outside code page 866";  // compile-time error
      out[n++] = static_cast<char>(code);
    }
    return out;
  }
  static constexpr std::array<char, kLength + 1> kBytes = make();
};

}  // namespace cp866detail

// The CP866 code of a character, or -1 when the code page has none.
constexpr int unicodeToCp866(char32_t c) { return cp866detail::fromUnicode(c); }

// The character a CP866 code stands for.
constexpr char32_t cp866ToUnicode(unsigned char code) {
  if (code >= 0x80) return cp866detail::kHigh[code - 0x80];
  if (code == 0x7F) return cp866detail::kDel;
  if (code > 0 && code < 0x20) return cp866detail::kLow[code];
  return code;
}

// Control characters (CR, LF, TAB, ...) pass through both conversions unchanged.
std::string utf8ToCp866(std::string_view utf8);  // unmappable characters become '?'
// Codes 1..31 stay control characters. Inline, so that the libraries without a screen (the
// record files among them) need link nothing for it.
inline std::string cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (unsigned char b : cp866)
    appendUtf8(out, b < 0x20 || b == 0x7F ? char32_t(b) : cp866ToUnicode(b));
  return out;
}

inline namespace literals {
// "Текст"_cp866: the literal's CP866 bytes, converted at compile time (static storage).
template <cp866detail::Utf8Literal S>
constexpr std::string_view operator""_cp866() {
  using C = cp866detail::Converted<S>;
  return {C::kBytes.data(), C::kLength};
}
}  // namespace literals

}  // namespace zodrin
