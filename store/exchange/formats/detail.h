// What the readers of other programs' files share: trimming and splitting, the small
// number notations (signed hours with minutes and seconds, degrees with a hemisphere
// letter), and the conversion of a date into the calendar an AAF record holds it in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/exchange/formats/formats.h"

namespace zodrin::exchange::formats {

std::string_view trim(std::string_view s);
// Fields between separators, each trimmed; at most `most` fields (the last one keeps the
// rest of the text, separators and all) when most > 0.
std::vector<std::string_view> split(std::string_view text, char separator, size_t most = 0);
// The text's lines with their numbers (CR LF, LF or CR end a line).
struct Line {
  int number;
  std::string_view text;
};
std::vector<Line> lines(std::string_view text);

// Lower case of ASCII and Cyrillic letters, ё as е.
std::string lowerText(std::string_view utf8);
// Whether the text holds a Cyrillic letter.
bool hasCyrillic(std::string_view utf8);

// Hours with optional minutes and seconds ("3", "+3:00", "-3:30", "2:30:17", "2,5", "5.5"),
// the sign applying to every part: seconds. Nothing for anything else or beyond ±18 hours.
std::optional<int> signedHours(std::string_view text);

// Degrees, minutes and seconds in any of the notations the files use ("55°45'20\"N",
// "55n45", "N55.45.00", "122W19:59", "33.52S" where '.' separates minutes), the hemisphere
// letter anywhere: arc seconds, positive towards `positive`. `bareSign` is the sign of a
// value without a letter (+1 or -1). `dotIsMinutes` reads "33.52" as 33°52'; otherwise a
// single number with a point is decimal degrees.
std::optional<int> arcSeconds(std::string_view text, char positive, char negative, int maxDegrees,
                              int bareSign, bool dotIsMinutes);

// A date in the given calendar as an AAF record holds it (Julian before the reform,
// Gregorian from it on); nothing when it is no day of that calendar.
std::optional<Date> asWritten(const Date& date, Calendar calendar);
// "YYYY-MM-DD" of a Gregorian date.
std::string isoDate(const Date& date);

// The day before which a Russian date may be old style (14 February 1918, Gregorian).
bool beforeRussianReform(const Date& gregorian);

}  // namespace zodrin::exchange::formats
