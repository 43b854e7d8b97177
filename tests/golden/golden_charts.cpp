/*
 * Turns birth moments and charts into the lines of the golden file, and reads moment lines back.
 * momentLine and parseMomentLine mirror each other, so their field order must change together.
 * chartValues flattens a chart into name and text pairs, using addRow for the arrays and hexText
 * for the doubles. The generator and the test both rely on it, so changing its names or order
 * calls for a regenerated file.
 */
#include "tests/golden/golden_charts.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <type_traits>

namespace zodrin::golden {

namespace {

// Both bounds are inclusive and the index becomes part of the name: "Cusp" with 1 and 12 gives
// Cusp[1] to Cusp[12], leaving out element 0. The last index must be below N, as row[k] is not
// checked.
template <typename T, std::size_t N>
void addRow(std::vector<Value>& values, const char* name, const std::array<T, N>& row,
            std::size_t first, std::size_t last) {
  for (std::size_t k = first; k <= last; ++k) {
    std::string text;
    if constexpr (std::is_floating_point_v<T>) {
      text = hexText(row[k]);
    } else {
      text = std::to_string(row[k]);
    }
    values.push_back({std::string(name) + "[" + std::to_string(k) + "]", text});
  }
}

}  // namespace

std::string hexText(double x) {
  char buffer[64];
  // The longest finite results, such as -0x1.fffffffffffffp+1023, take 24 characters, well within
  // the buffer.
  std::snprintf(buffer, sizeof buffer, "%a", x);
  return buffer;
}

std::string momentLine(const PersonRecord& p) {
  std::ostringstream out;
  out << "moment " << p.birthDay << ' ' << p.birthMonth << ' ' << p.birthYear << ' ' << p.birthHour
      << ' ' << p.birthMinute << ' ' << p.birthSecond << ' ' << p.latitudeDeg << ' '
      << p.latitudeMin << ' ' << p.longitudeDeg << ' ' << p.longitudeMin << ' '
      << (p.sex == kSexFemale ? 'F' : 'M');
  return out.str();
}

bool parseMomentLine(const std::string& line, PersonRecord& p, std::string& message) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (word != "moment") {
    message = "not a moment line";
    return false;
  }
  int16_t* fields[] = {&p.birthDay,     &p.birthMonth,  &p.birthYear,   &p.birthHour,
                       &p.birthMinute,  &p.birthSecond, &p.latitudeDeg, &p.latitudeMin,
                       &p.longitudeDeg, &p.longitudeMin};
  for (int16_t* field : fields) {
    // Extraction into int16_t also fails on a number out of range, such as 40000. Fields read
    // before the failure stay overwritten in p.
    if (!(in >> *field)) {
      message = "a moment needs ten 16-bit numbers and the sex letter";
      return false;
    }
  }
  std::string sex, rest;
  in >> sex;
  if (sex != "M" && sex != "F") {
    message = "the sex letter is M or F, not '" + sex + "'";
    return false;
  }
  if (in >> rest) {
    message = "unexpected '" + rest + "' after the sex letter";
    return false;
  }
  p.sex = sex == "F" ? kSexFemale : kSexMale;
  return true;
}

std::vector<Value> chartValues(const ChartRecord& chart) {
  std::vector<Value> values{{"T", hexText(chart.T)}, {"RAMC", hexText(chart.RAMC)}};
  addRow(values, "BodyLongitude", chart.BodyLongitude, 1, kBodies);
  addRow(values, "Cusp", chart.Cusp, 1, 12);
  addRow(values, "BodyStrength", chart.BodyStrength, 1, kBodies);
  addRow(values, "HousePosition", chart.HousePosition, 1, kBodies);
  addRow(values, "houseValue", chart.houseValue, 1, kBodies);
  addRow(values, "HarmonySum", chart.HarmonySum, 1, kBodies);
  addRow(values, "TensionSum", chart.TensionSum, 1, kBodies);
  addRow(values, "CriterionScore", chart.CriterionScore, 1, 20);
  addRow(values, "CriterionVerdict", chart.CriterionVerdict, 1, 8);
  return values;
}

}  // namespace zodrin::golden
