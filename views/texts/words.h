// The words and number formats the portrait texts and the analysis screens share: body names
// in CP866 (the vocabulary's, engine/vocabulary/names.h) and sign names, angles as degrees and
// minutes, place as latitude and longitude, the sex forms of a text, and the word wrap of
// report paragraphs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "views/reports.h"

namespace zodrin::words {

inline constexpr std::size_t kReportWidth = 72;  // characters per report line

std::string_view bodyName(int b);       // 1..12, CP866: "Солнце" ...
std::string_view bodyShortName(int b);  // 1..12, three letters: "Сол" ...
std::string_view signName(int sign);    // 0..11, CP866: "Овен" ...
std::string_view elementName(int e);    // 0 fire, 1 earth, 2 air, 3 water
std::string_view modeName(int m);       // 0 cardinal, 1 fixed, 2 mutable
std::string_view romanHouse(int h);     // 1..12: "I" .. "XII"
std::string_view verdictWord(int16_t verdict);  // "благоприятно", "неблагоприятно", "смешанно"
std::string_view criterionTheme(int k);  // 1..8, CP866: "Карьера и положение" ...
std::string criterionHouses(int k);      // 1..8: "X", "VII, IV"

// Joins CP866 pieces (strings, views, literals) into one text.
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

// Sign 0..11 of a longitude (any value is reduced into 0..360 first).
int signOf(double longitude);
// Degrees and minutes within the sign: "15°23'" (minutes rounded down, never 60).
std::string degreeInSign(double longitude);
// Degrees and minutes of an angle 0..360: "188°43'".
std::string degreesMinutes(double angle);
// Hours, minutes and seconds of an angle read as time (15 degrees an hour): "12:34:56".
std::string angleAsTime(double angle);
// "55°45' с.ш." / "37°37' в.д." (negative parts mean south and west).
std::string latitudeText(const Coordinates& p);
std::string longitudeText(const Coordinates& p);
// A fixed-point number: fixed(4.321, 2) = "4.32".
std::string fixed(double value, int decimals);

bool isFemale(char sex);  // the CP866 letter Ж; anything else is read as a man
// Resolves every "{man form|woman form}" of a CP866 text for the sex letter.
std::string sexForms(std::string_view text, char sex);

// Breaks a CP866 paragraph into lines of at most width characters at spaces (a word
// longer than a line is cut). Runs of spaces count as one; an empty text gives no line.
std::vector<std::string> wrap(std::string_view text, std::size_t width = kReportWidth);

}  // namespace zodrin::words
