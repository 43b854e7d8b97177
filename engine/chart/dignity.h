// The dignity table of the strength grade, one row per body, laid out like the table:
// the sign rules of terms A..F and the plus-one and minus-one houses of term G.
#pragma once

#include <array>
#include <cstdint>

namespace zodrin {

enum Sign : int8_t {
  Aries,
  Taurus,
  Gemini,
  Cancer,
  Leo,
  Virgo,
  Libra,
  Scorpio,
  Sagittarius,
  Capricorn,
  Aquarius,
  Pisces
};

// Signs first..last (one range, 30*first up to 30*(last+1)) give the value; 0 = unused.
struct SignRule {
  int8_t first = 0, last = 0, value = 0;
};
constexpr SignRule in(Sign s, int v) { return {s, s, static_cast<int8_t>(v)}; }
constexpr SignRule in(Sign first, Sign last, int v) {
  return {first, last, static_cast<int8_t>(v)};
}

using SignRules = std::array<SignRule, 4>;  // applied in order, a later match overwrites
using Houses = std::array<int8_t, 4>;       // 0 = unused

struct DignityRow {
  SignRules A;  // the Sun's longitude, half-open
  SignRules B;  // the Sun's longitude, closed (half-open where bHalfOpen)
  bool bHalfOpen;
  SignRules C;               // the Ascendant, half-open
  SignRules D;               // the Midheaven, half-open
  SignRules E;               // the body's own longitude, half-open
  SignRules F;               // the body's own longitude, closed
  Houses plusOne, minusOne;  // term G
};

// clang-format off
inline constexpr std::array<DignityRow, 13> kDignityTable = {{
  {},
  /* 1 Sun */       {{in(Leo, 3)}, {in(Aries, 2)}, false, {in(Leo, 4)}, {in(Leo, 2)},
                     {in(Leo, 3), in(Aquarius, -3)}, {in(Aries, 3), in(Libra, -3)},
                     {1, 5}, {7, 11}},
  /* 2 Moon */      {{in(Cancer, 4)}, {in(Taurus, 2)}, false, {in(Cancer, 4)}, {in(Cancer, 2)},
                     {in(Cancer, 3), in(Capricorn, -3)}, {in(Taurus, 3), in(Scorpio, -3)},
                     {2, 4}, {8, 10}},
  /* 3 N. node */   {{}, {in(Gemini, 3)}, true, {}, {},
                     {}, {in(Gemini, 3), in(Sagittarius, -3)},
                     {3}, {9}},
  /* 4 S. node */   {{}, {in(Sagittarius, 2)}, false, {}, {},
                     {}, {in(Sagittarius, 3), in(Gemini, -3)},
                     {9}, {3}},
  /* 5 Mercury */   {{in(Virgo, 4), in(Gemini, 4)}, {in(Virgo, 1)}, false,
                     {in(Virgo, 4), in(Gemini, 4)}, {in(Virgo, 2), in(Gemini, 2)},
                     {in(Virgo, 3), in(Gemini, 3), in(Pisces, -3), in(Sagittarius, -3)},
                     {in(Pisces, -1), in(Virgo, 1)},
                     {3, 6}, {9, 12}},
  /* 6 Venus */     {{in(Taurus, 4), in(Libra, 4)}, {in(Pisces, 2)}, false,
                     {in(Libra, 4), in(Taurus, 4)}, {in(Libra, 2), in(Taurus, 2)},
                     {in(Libra, 3), in(Taurus, 3), in(Aries, -3), in(Scorpio, -3)},
                     {in(Pisces, 3), in(Virgo, -3)},
                     {2, 7, 12}, {6, 8}},
  /* 7 Mars */      {{in(Aries, 4), in(Scorpio, 4)}, {in(Capricorn, 2)}, false,
                     {in(Aries, 4), in(Scorpio, 4)}, {in(Aries, 2), in(Scorpio, 2)},
                     {in(Aries, 3), in(Scorpio, 2), in(Taurus, -3), in(Libra, -3)},
                     {in(Capricorn, 3), in(Cancer, -3)},
                     {1, 8, 10}, {2, 4, 7}},
  /* 8 Jupiter */   {{in(Sagittarius, 4), in(Pisces, 4)}, {in(Cancer, 2)}, false,
                     {in(Sagittarius, 4), in(Pisces, 4)}, {in(Sagittarius, 2), in(Pisces, 2)},
                     {in(Sagittarius, 3), in(Pisces, 3), in(Gemini, -3), in(Virgo, -3)},
                     {in(Cancer, 3), in(Capricorn, -3)},
                     {4, 9, 12}, {3, 6, 10}},
  /* 9 Saturn */    {{in(Capricorn, 4), in(Aquarius, 1)}, {in(Libra, 2)}, false,
                     {in(Capricorn, 4), in(Aquarius, 1)}, {in(Capricorn, 2), in(Aquarius, 1)},
                     {in(Capricorn, 3), in(Aquarius, 1), in(Cancer, Leo, -3)},
                     {in(Libra, 3), in(Aries, -3)},
                     {7, 10, 11}, {4, 5}},
  /* 10 Uranus */   {{in(Aquarius, 4), in(Capricorn, 1)}, {in(Scorpio, 2)}, false,
                     {in(Aquarius, 4), in(Capricorn, 1)}, {in(Capricorn, 1), in(Aquarius, 2)},
                     {in(Capricorn, 1), in(Aquarius, 3), in(Cancer, Leo, -3)},
                     {in(Scorpio, 3), in(Taurus, -3)},
                     {8, 10, 11}, {2, 4, 5}},
  /* 11 Neptune */  {{in(Pisces, 4), in(Sagittarius, 2)}, {in(Aquarius, 2), in(Cancer, 2)}, false,
                     {in(Sagittarius, 2), in(Pisces, 4)}, {in(Sagittarius, 1), in(Pisces, 2)},
                     {in(Sagittarius, 1), in(Pisces, 3), in(Virgo, -3), in(Gemini, -3)},
                     {in(Aquarius, 3), in(Cancer, 3), in(Leo, -3), in(Capricorn, -3)},
                     {4, 9, 11, 12}, {3, 5, 6, 10}},
  /* 12 Pluto */    {{in(Scorpio, 4), in(Aries, 1)}, {in(Leo, 2)}, false,
                     {in(Scorpio, 4), in(Aries, 1)}, {in(Scorpio, 2), in(Aries, 1)},
                     {in(Scorpio, 3), in(Aries, 1), in(Taurus, -3), in(Libra, -2)},
                     {in(Leo, 3), in(Aquarius, -3)},
                     {1, 5, 8}, {2, 7, 11}},
}};
// clang-format on

}  // namespace zodrin
