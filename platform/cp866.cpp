/*
 * Converts text between UTF-8 and CP866, one character at a time.
 */
#include "platform/cp866.h"

namespace zodrin {

// The range of c decides the number of bytes: U+0416 takes the second branch and becomes D0 96.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string utf8ToCp866(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // The loop has no step of its own; decodeUtf8 moves i past the character it read.
  for (std::size_t i = 0; i < utf8.size();) {
    int code = unicodeToCp866(cp866detail::decodeUtf8(utf8, i));
    // A character CP866 lacks becomes '?', so it does not survive a round trip.
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

std::string cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  // unsigned keeps bytes from 0x80 up from turning negative and passing as control codes.
  for (unsigned char b : cp866)
    appendUtf8(out, b < 0x20 || b == 0x7F ? char32_t(b) : cp866ToUnicode(b));
  return out;
}

}  // namespace zodrin
