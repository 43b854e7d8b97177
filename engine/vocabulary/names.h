// The package's one vocabulary of names: the table of the bodies' names, the table of the
// aspects' names and the months' names that every screen, report, document, forecast and piece of
// evidence reads. Each word is written once and kept in both encodings the package writes: UTF-8
// (the documents, the JSON, the forecasts' and the evidence's sentences) and CP866 (the screens and
// the report files), the latter converted at compile time.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/ephemeris/body.h"
#include "platform/text/cp866.h"

namespace zodrin::names {

// One word in both encodings; each view ends in a NUL, so that its data() is a C string.
struct Word {
  std::string_view utf8;
  std::string_view cp866;
};

// "Солнце"_word: the literal as written (UTF-8) and in CP866.
template <cp866detail::Utf8Literal S>
constexpr Word operator""_word() {
  using C = cp866detail::Converted<S>;
  return {S.view(), {C::kBytes.data(), C::kLength}};
}

// The grammatical gender of a name: what an adjective before it agrees with ("транзитный
// Марс", "транзитная Луна", "транзитное Солнце").
enum class Gender { Masculine, Feminine, Neuter };

// A body's names: one row per body, each grammatical form and short form a column.
struct BodyNames {
  Body body;
  Word nominative;    // "Солнце", "Северный узел"
  Word instrumental;  // "Солнцем": "с натальным Солнцем"
  Gender gender;
  Word tableName;  // the body table's column: the nodes shortened ("Сев. узел")
  Word three;      // three letters: "Сол", "СУз"
  Word two;        // two letters, the forecasts' lists: "Со", "Лу" (a node: none)
};

// The twelve bodies, in Body order.
extern const std::array<BodyNames, kBodies> kBodyNames;
// The body's row (std::out_of_range for a number that is no body).
const BodyNames& bodyNames(Body b);

// An aspect's names, one row per aspect by its angle in whole degrees.
struct AspectNames {
  int angle;
  const char* id;     // the JSON's: "conjunction", "sextile", ...
  Word name;          // "соединение"
  Word abbreviation;  // the analysis screens' two letters: "Сд", "пС"
  Word brief;         // the forecasts' lists: "соед", "пс"
};

// The five major aspects and the four minor ones, by angle: 0, 30, 45, 60, 90, 120, 135, 150,
// 180.
extern const std::array<AspectNames, 9> kAspectNames;
// The aspect of the angle (std::out_of_range for an angle that is none), or nullptr for none.
const AspectNames& aspectNames(int angle);
const AspectNames* findAspect(int angle);

// A month's names in the cases the texts need: "март" (a month of a year: "март 2001"),
// "марта" (a date: "12 марта 2001 г."), "марте" ("в марте 2001 года").
struct MonthNames {
  Word nominative;
  Word genitive;
  Word prepositional;
};

// January … December.
extern const std::array<MonthNames, 12> kMonthNames;
// The month's row, 1 … 12 (std::out_of_range for a number that is no month).
const MonthNames& monthNames(int month);
// How many days a month of a year has, in words (UTF-8): "в феврале 1990 года 28 дней", "в марте
// 1990 года 31 день"; what a date past its month's end is told.
std::string monthDaysInWords(int month, int year, int days);

}  // namespace zodrin::names
