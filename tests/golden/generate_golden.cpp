// Writes the golden file of the chart computation to standard output:
//   zodrin-golden > data/golden/charts.txt
// Only to be run when the method itself is meant to change; the test then holds the code to
// the new values.
#include <cstdio>
#include <vector>

#include "tests/golden/golden_charts.h"

namespace {

using zodrin::PersonRecord;

// The rows of kMoments fill these fields by position, so a reordered field would silently shift
// the numbers of every row. The first row reads as 15 June 1990, 12:30:00, latitude 55 degrees 45
// minutes, longitude 37 degrees 37 minutes, male.
struct Moment {
  // Printed on a '#' line that the test skips, so it must not contain a line break: the rest would
  // be read as a value line.
  const char* label;
  int16_t day, month, year, hour, minute, second;
  // Degrees and minutes each carry the sign, because the two are added: Sydney's -33, -52 means
  // -(33 + 52/60), about -33.87. With 0 degrees the minutes alone can show the side, as in 0, -30
  // for half a degree south.
  int16_t latitudeDeg, latitudeMin, longitudeDeg, longitudeMin;
  char sex;  // 'M' or 'F'
};

// Ordinary births round the world, the epochs of the time argument, far dates up to the
// ends of the 16-bit year, the latitudes either side of the polar limit and at the poles,
// the date line, and stored dates no calendar has (the engine takes them as they are).
const Moment kMoments[] = {
    {"Moscow, summer noon", 15, 6, 1990, 12, 30, 0, 55, 45, 37, 37, 'M'},
    {"Moscow, winter morning", 3, 1, 1985, 6, 5, 0, 55, 45, 37, 37, 'F'},
    {"London, the last second of a day", 20, 11, 1952, 23, 59, 59, 51, 30, 0, -7, 'M'},
    {"New York, west longitude", 20, 7, 1969, 20, 17, 40, 40, 43, -74, 0, 'F'},
    {"Sydney, south latitude", 21, 3, 1975, 0, 0, 0, -33, -52, 151, 12, 'M'},
    {"Tokyo", 11, 9, 2001, 13, 46, 0, 35, 41, 139, 41, 'F'},
    {"Rio de Janeiro", 28, 2, 1930, 18, 0, 0, -22, -54, -43, -12, 'M'},
    {"Cape Town", 15, 4, 1912, 2, 20, 0, -33, -55, 18, 25, 'F'},
    {"Reykjavik, New Year's Eve", 31, 12, 2023, 23, 0, 0, 64, 8, -21, -56, 'M'},
    {"Quito, by the equator", 31, 12, 1999, 12, 0, 0, 0, -13, -78, -30, 'F'},
    {"Berlin", 9, 5, 1945, 0, 43, 0, 52, 31, 13, 24, 'M'},
    {"Baikonur", 12, 4, 1961, 6, 7, 0, 45, 37, 63, 19, 'F'},
    {"Dallas", 8, 4, 2024, 18, 18, 0, 32, 47, -96, -48, 'M'},
    {"Kiev", 9, 9, 1880, 9, 9, 9, 50, 27, 30, 31, 'F'},
    {"Anchorage", 21, 6, 2050, 4, 0, 0, 61, 13, -149, -54, 'M'},
    {"Philadelphia", 4, 7, 1776, 17, 10, 0, 39, 57, -75, -10, 'F'},
    {"Hastings", 14, 10, 1066, 9, 0, 0, 50, 55, 0, 35, 'M'},
    {"Paris, a leap day", 29, 2, 2000, 6, 30, 0, 48, 51, 2, 21, 'F'},
    {"Paris, the day after a Gregorian century's February", 1, 3, 1600, 12, 0, 0, 48, 51, 2, 21,
     'M'},
    {"Bombay", 2, 10, 1869, 7, 11, 0, 18, 58, 72, 50, 'M'},
    {"Buenos Aires", 25, 5, 1810, 15, 0, 0, -34, -36, -58, -22, 'F'},
    {"T = 0: 1899 December 31, 12h", 31, 12, 1899, 12, 0, 0, 0, 0, 0, 0, 'M'},
    {"Day 0.5: 1900 January 1, 0h", 1, 1, 1900, 0, 0, 0, 51, 29, 0, 0, 'F'},
    {"T = 1: 2000 January 1, 12h", 1, 1, 2000, 12, 0, 0, 55, 45, 37, 37, 'M'},
    {"The end of the next century", 31, 12, 2100, 23, 59, 59, 55, 45, 37, 37, 'F'},
    {"Year 3000", 5, 5, 3000, 5, 5, 5, 40, 43, -74, 0, 'M'},
    {"Year 1800", 1, 1, 1800, 0, 0, 0, 55, 45, 37, 37, 'F'},
    {"Year 1", 1, 1, 1, 0, 0, 0, 41, 54, 12, 30, 'M'},
    {"Year 0", 15, 6, 0, 12, 0, 0, 31, 47, 35, 13, 'F'},
    {"Year -1, its last second", 31, 12, -1, 23, 59, 59, 31, 47, 35, 13, 'M'},
    {"Year -10000", 4, 7, -10000, 3, 33, 0, 30, 0, 31, 0, 'F'},
    {"Year 10000", 4, 7, 10000, 21, 0, 0, 30, 0, 31, 0, 'M'},
    {"The first moment a record holds", 1, 1, -32768, 0, 0, 0, 55, 45, 37, 37, 'M'},
    {"The last day of the first year", 31, 12, -32768, 23, 59, 59, -33, -52, 151, 12, 'F'},
    {"The first day of the last year", 1, 1, 32767, 0, 0, 0, 64, 8, -21, -56, 'F'},
    {"The last moment a record holds", 31, 12, 32767, 23, 59, 59, 55, 45, 37, 37, 'M'},
    {"66 33 north: just inside the polar limit", 21, 6, 2000, 12, 0, 0, 66, 33, 25, 0, 'M'},
    {"66 34 north: just beyond it", 21, 6, 2000, 12, 0, 0, 66, 34, 25, 0, 'F'},
    {"66 33 south", 21, 6, 2000, 12, 0, 0, -66, -33, 25, 0, 'M'},
    {"66 34 south", 21, 6, 2000, 12, 0, 0, -66, -34, 25, 0, 'F'},
    {"Arkhangelsk, high below the limit", 1, 2, 1970, 4, 15, 0, 64, 33, 40, 32, 'M'},
    {"Murmansk, within the polar circle", 22, 12, 1988, 10, 0, 0, 68, 58, 33, 5, 'F'},
    {"Longyearbyen", 20, 3, 2015, 9, 45, 0, 78, 13, 15, 38, 'M'},
    {"89 59 north", 20, 3, 1990, 15, 0, 0, 89, 59, 0, 0, 'F'},
    {"The North Pole", 20, 3, 1990, 15, 0, 0, 90, 0, 0, 0, 'M'},
    {"The South Pole", 23, 9, 1990, 3, 0, 0, -90, 0, 0, 0, 'F'},
    {"The date line, east", 11, 7, 2010, 19, 33, 0, -17, -45, 180, 0, 'F'},
    {"The date line, west", 11, 7, 2010, 19, 33, 0, -17, -45, -180, 0, 'M'},
    {"Half a degree south, by its minutes alone", 5, 8, 1995, 8, 8, 0, 0, -30, 9, 11, 'M'},
    {"February 31st as stored", 31, 2, 1970, 11, 0, 0, 55, 45, 37, 37, 'F'},
    {"Day 0 of month 0 at 24:60:60", 0, 0, 2000, 24, 60, 60, 55, 45, 37, 37, 'M'},
    {"Month 13", 1, 13, 1999, 0, 0, 0, 55, 45, 37, 37, 'F'},
};

}  // namespace

// Takes no input but the table. Each moment goes through the same computeChart and chartValues
// that the test calls, so names and order in the file agree with what the test expects.
int main() {
  // This text is itself the printf format, hence the doubled percent sign: a single one would make
  // printf look for a double that is not passed. Each line starts with '#', so the reader skips
  // it.
  std::printf(
      "# Golden values of the chart computation, written by zodrin-golden from the engine and\n"
      "# the analysis: T, RAMC, the twelve longitudes, the twelve cusps and the analysed\n"
      "# chart of fixed moments and places, every double as hexadecimal floating point (%%a),\n"
      "# that is exactly. golden_test holds the code to them bit for bit; a difference is a\n"
      "# change of the method. Regenerate only when that change is meant:\n"
      "#   build/tests/golden/zodrin-golden > data/golden/charts.txt\n");
  for (const Moment& m : kMoments) {
    // A fresh record for each moment, so nothing carries over from the one before. The eleven
    // fields filled below are the ones momentLine writes and parseMomentLine restores; a further
    // input set only here would be lost to the test, which rebuilds the person from the file.
    PersonRecord p;
    p.birthDay = m.day;
    p.birthMonth = m.month;
    p.birthYear = m.year;
    p.birthHour = m.hour;
    p.birthMinute = m.minute;
    p.birthSecond = m.second;
    p.latitudeDeg = m.latitudeDeg;
    p.latitudeMin = m.latitudeMin;
    p.longitudeDeg = m.longitudeDeg;
    p.longitudeMin = m.longitudeMin;
    // Any letter other than 'F' counts as male here, while parseMomentLine accepts only M and F.
    p.sex = m.sex == 'F' ? zodrin::kSexFemale : zodrin::kSexMale;
    zodrin::ChartRecord chart;
    zodrin::computeChart(p, chart);
    // The moment line has to precede its values, since the reader adds each value to the last
    // moment it has seen and rejects a value that comes before any.
    std::printf("\n# %s\n%s\n", m.label, zodrin::golden::momentLine(p).c_str());
    // The loop keeps the returned vector alive until it ends, so the references into it stay
    // valid.
    for (const zodrin::golden::Value& v : zodrin::golden::chartValues(chart)) {
      // Exactly one space may stand on a value line: the reader splits there and refuses a line
      // with none or with two, so neither names nor texts may contain a space.
      std::printf("%s %s\n", v.name.c_str(), v.text.c_str());
    }
  }
  // Output is buffered, so a full disk may show up only at the flush; ferror also catches a write
  // that failed earlier. Either gives exit status 1, which tells the caller that the redirected
  // file is incomplete.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
