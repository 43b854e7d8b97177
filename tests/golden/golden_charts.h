// The golden file of the chart computation: fixed birth moments and places with every value
// the engine and the analysis give for them, each double as hexadecimal floating-point text
// so that the file holds it exactly. The generator writes the file from the code; the test
// reads the moments back from it and compares every value with what the code gives now.
//
// Layout, one item a line ('#' starts a comment line):
//   moment <day> <month> <year> <hour> <minute> <second> <latDeg> <latMin> <lonDeg> <lonMin> <M|F>
//   <name> <value>      for every value of that moment, in a fixed order
#pragma once

#include <string>
#include <vector>

#include "store/records/person_record.h"

namespace zodrin::golden {

// One value of a chart: its name ("T", "Cusp[7]", ...) and its exact text.
struct Value {
  std::string name;
  std::string text;
};

// A double as the C library's %a text (0x1.8p+1): the same text is the same bits.
std::string hexText(double x);

// The moment line of a person (only the birth moment, the place and the sex count).
std::string momentLine(const PersonRecord& person);

// The person of a moment line; false when the line is not one (message names what is wrong).
bool parseMomentLine(const std::string& line, PersonRecord& person, std::string& message);

// The chart's values in the file's order: T, RAMC, the twelve longitudes, the twelve
// cusps, the grades, the houses, the house values, the harmony and tension sums, the twenty
// criterion scores and the eight verdicts.
std::vector<Value> chartValues(const ChartRecord& chart);

}  // namespace zodrin::golden
