// The analysis part of zodrin-chart: the analysed chart of a person record as further
// fields of the tool's JSON object, and reading a person record file as MERAN reads it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "rectify/analysis/chart.h"
#include "tools/zodrin-chart/chart_json.h"

namespace zodrin {

// The birth moment and place of a person record.
ChartInputs inputsOf(const PersonRecord& person);
// A person record with the given moment and place and CP866 sex letter (name and text empty).
PersonRecord personOf(const ChartInputs& in, char sex);

// The CP866 sex letter of a --sex value: "М" or "Ж" in UTF-8; nothing for anything else.
std::optional<char> sexLetter(std::string_view utf8);

// Adds "strengths", "houses", "houseValues", "harmony", "tension" (12 each, body index
// order), "scores" (20), "verdicts" (8) and "parenthood" {"heading", "lines"} (UTF-8,
// blanks kept) for the person's chart.
void addAnalysisJson(nlohmann::ordered_json& j, const PersonRecord& person);

// CP866 text as UTF-8.
std::string utf8Of(std::string_view cp866);

}  // namespace zodrin
