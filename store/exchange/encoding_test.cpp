/*
 * Checks the encoding functions on short texts whose code page bytes are spelled out as hex
 * escapes, while the expected UTF-8 stands as plain literals. That makes the tests depend on this
 * source being compiled as UTF-8. They cover names, detection, conversion in both directions and
 * cutting by characters.
 */
#include "store/exchange/encoding.h"

#include <gtest/gtest.h>

namespace zodrin::exchange {
namespace {

TEST(Encoding, Names) {
  EXPECT_EQ(encodingNamed("UTF-8"), Encoding::Utf8);
  EXPECT_EQ(encodingNamed("utf8"), Encoding::Utf8);
  EXPECT_EQ(encodingNamed("cp1251"), Encoding::Cp1251);
  EXPECT_EQ(encodingNamed("Windows-1251"), Encoding::Cp1251);
  EXPECT_EQ(encodingNamed("windows-1252"), Encoding::Windows1252);
  EXPECT_EQ(encodingNamed("CP1252"), Encoding::Windows1252);
  EXPECT_EQ(encodingNamed("koi8-r"), std::nullopt);
  EXPECT_EQ(encodingNamed(""), std::nullopt);
}

// Each case carries a label that is printed on failure. In the French line three words mix accents
// with ASCII letters and the lone "à" counts for nothing; in the last case two Russian words
// count, while "Moscow" and the one-letter word do not.
TEST(Encoding, DetectsUtf8AndTheCodePages) {
  struct Case {
    const char* what;
    std::string bytes;
    Encoding expected;
  } cases[] = {
      {"ASCII", "#A93:Brandt,Klaus,m,3.2.1954,14:20,Freiburg,D", Encoding::Utf8},
      {"UTF-8 Cyrillic", "#A93:Соколова,Анна,f", Encoding::Utf8},
      {"UTF-8 German", "#A93:Müller,Jürgen,m", Encoding::Utf8},
      {"byte order mark", "\xEF\xBB\xBF#A93:x", Encoding::Utf8},
      // Соколова,Анна and Москва
      {"CP1251",
       "#A93:\xD1\xEE\xEA\xEE\xEB\xEE\xE2\xE0,\xC0\xED\xED\xE0,f,1.1.1990,*,"
       "\xCC\xEE\xF1\xEA\xE2\xE0,RU",
       Encoding::Cp1251},
      // Müller,Jürgen,München
      {"Windows-1252", "#A93:M\xFCller,J\xFCrgen,m,1.1.1990,*,M\xFCnchen,D", Encoding::Windows1252},
      // a French line with a lone "à" among accented words
      {"Windows-1252 French", "#COM:n\xE9 \xE0 Paris, pr\xE8s de l'\xE9glise",
       Encoding::Windows1252},
      // a Cyrillic file with one Latin name among Russian words
      {"CP1251 with a Latin word", "#COM:\xF0\xEE\xE4\xE8\xEB\xF1\xFF Moscow \xE2 \xF1\xF0\xEE\xEA",
       Encoding::Cp1251},
  };
  for (const Case& c : cases) EXPECT_EQ(detectEncoding(c.bytes), c.expected) << c.what;
}

TEST(Encoding, ConvertsBothWays) {
  EXPECT_EQ(toUtf8("\xCC\xEE\xF1\xEA\xE2\xE0 \xA8\xB8", Encoding::Cp1251), "Москва Ёё");
  EXPECT_EQ(toUtf8("M\xFCnchen \x80", Encoding::Windows1252), "München €");
  EXPECT_EQ(toUtf8("\xEF\xBB\xBFok", Encoding::Utf8), "ok");
  // The literal is split because a hex escape takes as many hex digits as follow: "\xFFb" would be
  // read as one number.
  EXPECT_EQ(toUtf8("a\xFF"
                   "b",
                   Encoding::Utf8),
            "a\xEF\xBF\xBD"
            "b");
  int unmappable = 0;
  EXPECT_EQ(fromUtf8("Москва Ёё", Encoding::Cp1251, &unmappable),
            "\xCC\xEE\xF1\xEA\xE2\xE0 \xA8\xB8");
  EXPECT_EQ(unmappable, 0);
  // The counter is passed on without a reset, so the 6 for the letters of Москва also shows that
  // each call starts from zero.
  EXPECT_EQ(fromUtf8("München Москва", Encoding::Windows1252, &unmappable), "M\xFCnchen ??????");
  EXPECT_EQ(unmappable, 6);
  // Every byte of both code pages reads back as itself.
  for (Encoding e : {Encoding::Cp1251, Encoding::Windows1252}) {
    std::string all;
    // An int counter is needed: an 8-bit one could never reach 256, and the loop would not end.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(fromUtf8(toUtf8(all, e), e), all) << encodingName(e);
  }
}

TEST(Encoding, CountsCharactersNotBytes) {
  // 16 characters take 30 bytes here, 14 Cyrillic letters of two bytes and two spaces, so a cut by
  // bytes would fail.
  EXPECT_EQ(firstCharacters("Соколова Анна Сергеевна", 16), "Соколова Анна Се");
  EXPECT_EQ(firstCharacters("ab", 16), "ab");
}

}  // namespace
}  // namespace zodrin::exchange
