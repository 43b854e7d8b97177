#include "tools/zodrin-chart/chart_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/parenthood/findings.h"
#include "tools/zodrin-chart/analysis_json.h"

namespace zodrin {
namespace {

// As a JSON library writes a double: a whole one keeps its ".0", so that it reads back as a
// number with a fraction; what is no number is null.
void appendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  const std::string_view text(buf, static_cast<size_t>(end - buf));
  out += text;
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void appendNumber(std::string& out, int16_t v) { out += std::to_string(v); }

void appendString(std::string& out, std::string_view utf8) {
  out += '"';
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += c;
    }
  }
  out += '"';
}

template <typename Array>
void appendList(std::string& out, std::string_view key, const Array& a, int first, int last) {
  out += ",\"";
  out += key;
  out += "\":[";
  for (int i = first; i <= last; ++i) {
    if (i > first) out += ',';
    appendNumber(out, a[i]);
  }
  out += ']';
}

}  // namespace

void appendChartLine(std::string& out, const PersonRecord& person) {
  ChartRecord c;
  computeChart(person, c);
  out += "{\"T\":";
  appendNumber(out, c.T);
  out += ",\"RAMC\":";
  appendNumber(out, c.RAMC);
  appendList(out, "longitudes", c.BodyLongitude, 1, 12);
  appendList(out, "cusps", c.Cusp, 1, 12);
  appendList(out, "strengths", c.BodyStrength, 1, 12);
  appendList(out, "houses", c.HousePosition, 1, 12);
  appendList(out, "houseValues", c.houseValue, 1, 12);
  appendList(out, "harmony", c.HarmonySum, 1, 12);
  appendList(out, "tension", c.TensionSum, 1, 12);
  appendList(out, "scores", c.CriterionScore, 1, 20);
  appendList(out, "verdicts", c.CriterionVerdict, 1, 8);
  // The findings from the chart's own longitudes and cusps (those a fresh computation gives).
  const ParenthoodFindings f = parenthoodFindingsFor(c.BodyLongitude, c.Cusp, person.sex);
  out += ",\"parenthood\":{\"heading\":";
  appendString(out, utf8Of(f.heading));
  out += ",\"lines\":[";
  for (size_t k = 0; k < f.lines.size(); ++k) {
    if (k > 0) out += ',';
    appendString(out, utf8Of(f.lines[k]));
  }
  out += "]}}";
}

}  // namespace zodrin
