// The UTF-8 form of one character, shared by the code-page conversions, the record files and
// the exchange formats. Header only, so that the libraries without a screen need link nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zodrin {

inline void appendUtf8(std::string& out, char32_t c) {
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

// How much of a text at fault a message quotes, at most.
inline constexpr std::size_t kQuoteLimit = 200;

// The text as a message quotes it: whole when short, else its first bytes up to a
// character's start and "…".
inline std::string quotedExcerpt(std::string_view text, std::size_t limit = kQuoteLimit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "…";
}

// Cuts a text to at most `limit` bytes at a character's start; true when it was cut.
inline bool cutUtf8(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return false;
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return true;
}

}  // namespace zodrin
