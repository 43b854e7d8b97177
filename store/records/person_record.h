// The person as the record file holds it: the birth the chart is computed from (the engine's
// BirthData), the name and the note. Texts are CP866 bytes.
#pragma once

#include <string>

#include "engine/chart/chart.h"

namespace zodrin {

struct PersonRecord : BirthData {
  std::string name;       // at most 16 characters
  std::string extraText;  // at most 15 characters
};

}  // namespace zodrin
