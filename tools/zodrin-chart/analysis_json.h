// What zodrin-chart's JSON is made of: a person record from the flags' moment and place and
// back, the sex letter of --sex, CP866 as UTF-8 (the fields themselves: chart_line.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "store/records/person_record.h"
#include "tools/zodrin-chart/chart_json.h"

namespace zodrin {

// The birth moment and place of a person record.
ChartInputs inputsOf(const PersonRecord& person);
// A person record with the given moment and place and CP866 sex letter (name and text empty).
PersonRecord personOf(const ChartInputs& in, char sex);

// The CP866 sex letter of a --sex value: "М" or "Ж" in UTF-8; nothing for anything else.
std::optional<char> sexLetter(std::string_view utf8);

// CP866 text as UTF-8.
std::string utf8Of(std::string_view cp866);

}  // namespace zodrin
