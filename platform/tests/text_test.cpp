// Code page 866 conversions and the keys of the script and of the window.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/headless/script.h"
#include "platform/sdl/keymap.h"

namespace zodrin {
namespace {

using namespace zodrin::literals;

// constexpr and static_assert make the compiler itself run the conversion, so a character outside
// the code page would stop the build.
TEST(Cp866, LiteralsConvertAtCompileTime) {
  constexpr std::string_view s = "ВРЕМЯ РОЖДЕНИЯ:"_cp866;
  // Fifteen characters give 15 bytes, though in UTF-8 they take 28: thirteen letters of two bytes,
  // a space and a colon.
  static_assert(s.size() == 15);
  static_assert(static_cast<unsigned char>(s[0]) == 0x82);
  constexpr std::string_view t = "Ёё рп№"_cp866;
  // The letters п and р are neighbours in Unicode but not here: а..п end at 0xAF and р..я start at
  // 0xE0, past the box-drawing codes.
  const unsigned char want[] = {0xF0, 0xF1, 0x20, 0xE0, 0xAF, 0xFC};
  ASSERT_EQ(t.size(), 6u);
  for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(t[i]), want[i]) << i;
  EXPECT_EQ("\r\n"_cp866, "\r\n");
}

TEST(Cp866, EveryCodeRoundTrips) {
  for (int code = 1; code < 256; ++code) {
    std::string one(1, static_cast<char>(code));
    // The two checks take different paths for codes 1..31 and 127. The string functions keep them
    // as control characters, while the single-character functions go through the screen symbols,
    // as 26 goes to U+2192 and back.
    EXPECT_EQ(utf8ToCp866(cp866ToUtf8(one)), one) << code;
    EXPECT_EQ(unicodeToCp866(cp866ToUnicode(static_cast<unsigned char>(code))), code) << code;
  }
  EXPECT_EQ(unicodeToCp866(U'→'), 26);
  EXPECT_EQ(unicodeToCp866(U'←'), 27);
  EXPECT_EQ(unicodeToCp866(U'€'), -1);
  // The three UTF-8 bytes of € are decoded as one character and so leave a single '?'.
  EXPECT_EQ(utf8ToCp866("a€b"), "a?b");
}

// One key of a Russian keyboard gives four codes; every command answers all four.
TEST(Keys, LatinAndCyrillicLettersOfOneKeyAndControlKeys) {
  struct Case {
    const char* text;
    int code;
  } letters[] = {{"F", 70}, {"f", 102}, {"А", 128}, {"а", 160},   // the F key
                 {"H", 72}, {"h", 104}, {"Р", 144}, {"р", 224},   // the H key
                 {"T", 84}, {"t", 116}, {"Е", 133}, {"е", 165},   // the T key
                 {"C", 67}, {"c", 99},  {"С", 145}, {"с", 225}};  // the C key
  // Each letter goes through the window's path and the script's, which must agree on the code; a
  // command before any section header lands in sections[0].
  for (const Case& c : letters) {
    EXPECT_EQ(sdlkeys::textKeys(c.text), std::vector<int>{c.code}) << c.text;
    auto sections = script::parseScript(std::string("key ") + c.text, "t");
    EXPECT_EQ(sections[0].actions.at(0).a, c.code) << c.text;
  }
  EXPECT_EQ(sdlkeys::plainKeyCode(SDLK_ESCAPE), 27);
  EXPECT_EQ(sdlkeys::plainKeyCode(SDLK_RETURN), 13);
  EXPECT_EQ(sdlkeys::plainKeyCode(SDLK_BACKSPACE), 8);
  EXPECT_EQ(sdlkeys::extendedScan(SDLK_LEFT), 75);
  EXPECT_EQ(sdlkeys::extendedScan(SDLK_RIGHT), 77);
  EXPECT_EQ(sdlkeys::extendedScan(SDLK_UP), 72);
  EXPECT_EQ(sdlkeys::extendedScan(SDLK_F10), 68);
  // A letter key has no extended scan and an arrow has no plain code; -1 says so.
  EXPECT_EQ(sdlkeys::extendedScan(SDLK_a), -1);
  EXPECT_EQ(sdlkeys::plainKeyCode(SDLK_LEFT), -1);
  struct Named {
    const char* name;
    int plain, scan;
  } named[] = {{"Esc", 27, -1},  {"Enter", 13, -1}, {"Left", -1, 75}, {"Right", -1, 77},
               {"Home", -1, 71}, {"End", -1, 79},   {"PgUp", -1, 73}, {"PgDn", -1, 81},
               {"Del", -1, 83},  {"F1", -1, 59},    {"Tab", 9, -1},   {"Backspace", 8, -1}};
  for (const Named& n : named) {
    EXPECT_EQ(script::plainKeyCode(n.name), n.plain) << n.name;
    EXPECT_EQ(script::extendedKeyScan(n.name), n.scan) << n.name;
  }
}

TEST(Script, EveryCommandParses) {
  auto s = script::parseScript(
      "# comment\n\nkey Esc\nkey Right\nkey 65\ntype Фa\nmove 1 2\npress 3 4\nrelease\n"
      "click 5 6\nwait 700\nshot chart-1\n[meran]\nkey Enter\n[KOLB]\n",
      "s.txt");
  ASSERT_EQ(s.size(), 3u);
  using A = script::Action;
  const auto& a = s[0].actions;
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(a[0].kind, A::Key);
  EXPECT_EQ(a[0].a, 27);
  EXPECT_EQ(a[1].kind, A::ExtendedKey);
  EXPECT_EQ(a[1].a, 77);
  EXPECT_EQ(a[2].a, 65);
  // Ф is U+0424, entry 20 of the upper half, so 0x80 + 20 = 0x94; the Latin a keeps its ASCII
  // code.
  EXPECT_EQ(a[3].codes, (std::vector<int>{0x94, 'a'}));
  EXPECT_EQ(a[4].kind, A::Move);
  EXPECT_EQ(a[5].kind, A::Press);
  EXPECT_EQ(a[5].b, 4);
  EXPECT_EQ(a[6].kind, A::Release);
  // A release without coordinates is marked by -1.
  EXPECT_EQ(a[6].a, -1);
  EXPECT_EQ(a[7].kind, A::Click);
  EXPECT_EQ(a[8].a, 700);
  EXPECT_EQ(a[9].name, "chart-1");
  EXPECT_EQ(a[9].line, 12);
  EXPECT_EQ(s[1].program, "MERAN");
  EXPECT_EQ(s[1].actions.size(), 1u);
  EXPECT_EQ(s[2].program, "KOLB");
  EXPECT_TRUE(s[2].actions.empty());
}

TEST(Script, MalformedLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"jump 1 2", "s.txt:1: unknown command: jump"},
      {"key\n", "s.txt:1: key takes one key name or code"},
      {"# ok\nkey Escape2", "s.txt:2: unknown key name: Escape2"},
      {"key 300", "s.txt:1: key code outside 0..255: 300"},
      {"move 1", "s.txt:1: move takes X Y"},
      {"click a b", "s.txt:1: click: not a number: a b"},
      {"wait -5", "s.txt:1: wait takes milliseconds >= 0"},
      {"shot ../x", "s.txt:1: a shot name has letters"},
      {"[MERAN", "s.txt:1: a section header is [PROGRAM]"},
      {"type €", "s.txt:1: character outside code page 866"},
  };
  for (const Case& c : cases) {
    try {
      script::parseScript(c.text, "s.txt");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const std::runtime_error& e) {
      // rfind from position 0 matches only at the start, so the expected text is a prefix and the
      // message may go on after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace zodrin
