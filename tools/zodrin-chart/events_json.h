// The event search as JSON (zodrin-chart --events).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/events/birth_time.h"
#include "engine/events/search.h"
#include "engine/events/sensitive.h"

namespace zodrin {

struct EventsReport {
  std::string file;  // the person file name
  events::BirthPlace birth;
  std::vector<events::Event> events;
  std::vector<std::string> sources;  // per event: "side file" or "command line"
  std::vector<std::string> notices;  // what was skipped and why
  events::SearchOptions options;
  events::SearchResult result;
  std::vector<events::AngleSignChange> signChanges;
  events::RecordedTime recorded;
  std::string recordedSource;      // "command line", "side file" or "roundness"
  std::optional<int> localOffset;  // seconds east of UT at the birth, with a clock
  events::BirthTime birthTime;
};

// "YYYY-MM-DD" of a Julian day (UT).
std::string calendarDay(double jd);

nlohmann::ordered_json eventsJson(const EventsReport& report);

}  // namespace zodrin
