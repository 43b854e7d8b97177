// The text encodings an exchange file comes in: UTF-8 from today's programs, and the Windows
// code pages of older ones (1251 for Cyrillic, 1252 for Western European names).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zodrin::exchange {

enum class Encoding { Utf8, Cp1251, Windows1252 };

// "utf-8", "cp1251", "windows-1252", ... (case-blind; the usual spellings and aliases).
std::optional<Encoding> encodingNamed(std::string_view name);
// "UTF-8", "CP1251", "Windows-1252".
std::string_view encodingName(Encoding encoding);

// The encoding bytes are most likely in: UTF-8 when they are well-formed UTF-8 (plain ASCII
// included). Otherwise the choice is between the two code pages, which share every byte: a
// Russian word is all upper-half letters, while a Western word mixes Latin letters with a few
// accented ones, so the words that are all upper half against those that mix decide.
Encoding detectEncoding(std::string_view bytes);

// The bytes as UTF-8 (a UTF-8 byte order mark is dropped; a malformed UTF-8 sequence becomes
// U+FFFD, the replacement character).
std::string toUtf8(std::string_view bytes, Encoding from);
// UTF-8 text in an encoding; a character the code page lacks becomes '?' and is counted in
// *unmappable when given.
std::string fromUtf8(std::string_view utf8, Encoding to, int* unmappable = nullptr);

// One character of UTF-8 text at text[i] (i moves past it; malformed input gives U+FFFD and
// moves one byte); the UTF-8 form of a character is appendUtf8 (platform/text/utf8.h).
char32_t nextCharacter(std::string_view text, std::size_t& i);
// The first count characters of UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t count);

}  // namespace zodrin::exchange
