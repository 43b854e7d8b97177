#include "tools/zodrin-chart/analysis_json.h"

#include "platform/cp866.h"
#include "rectify/parenthood/findings.h"

namespace zodrin {

ChartInputs inputsOf(const PersonRecord& p) {
  return {p.birthDay,    p.birthMonth,  p.birthYear,   p.birthHour,    p.birthMinute,
          p.birthSecond, p.latitudeDeg, p.latitudeMin, p.longitudeDeg, p.longitudeMin};
}

PersonRecord personOf(const ChartInputs& in, char sex) {
  PersonRecord p;
  p.birthDay = in.day, p.birthMonth = in.month, p.birthYear = in.year;
  p.birthHour = in.hour, p.birthMinute = in.minute, p.birthSecond = in.second;
  p.latitudeDeg = in.latitudeDeg, p.latitudeMin = in.latitudeMin;
  p.longitudeDeg = in.longitudeDeg, p.longitudeMin = in.longitudeMin;
  p.sex = sex;
  return p;
}

std::optional<char> sexLetter(std::string_view utf8) {
  if (utf8 == "М") return kSexMale;
  if (utf8 == "Ж") return kSexFemale;
  return std::nullopt;
}

std::string utf8Of(std::string_view cp866) {
  std::string out;
  for (char c : cp866) {
    const char32_t u = cp866ToUnicode(static_cast<unsigned char>(c));
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

namespace {

template <typename Array>
nlohmann::ordered_json slots(const Array& a, int first, int last) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (int i = first; i <= last; ++i) out.push_back(a[i]);
  return out;
}

}  // namespace

void addAnalysisJson(nlohmann::ordered_json& j, const PersonRecord& person) {
  ChartRecord c;
  computeChart(person, c);
  j["strengths"] = slots(c.BodyStrength, 1, 12);
  j["houses"] = slots(c.HousePosition, 1, 12);
  j["houseValues"] = slots(c.houseValue, 1, 12);
  j["harmony"] = slots(c.HarmonySum, 1, 12);
  j["tension"] = slots(c.TensionSum, 1, 12);
  j["scores"] = slots(c.CriterionScore, 1, 20);
  j["verdicts"] = slots(c.CriterionVerdict, 1, 8);
  const ParenthoodFindings f =
      parenthoodFindings(c.T, c.RAMC, person.latitudeDeg, person.latitudeMin, person.sex);
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  for (const std::string& line : f.lines) lines.push_back(utf8Of(line));
  j["parenthood"] = {{"heading", utf8Of(f.heading)}, {"lines", lines}};
}

}  // namespace zodrin
