// What zodrin-chart's --transits and --synastry compute from their arguments, for the JSON
// (forecast_command.h) and for the client's document (forecast_document_command.h) alike.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/house_systems.h"
#include "engine/forecast/forecast.h"
#include "engine/forecast/synastry.h"
#include "store/records/person_record.h"

namespace zodrin {

struct ForecastSubject {
  std::string path, file;  // the record as given, and its file name
  PersonRecord record;
  forecast::NatalChart natal;  // its cusps those of `houses`
  events::Houses houses;       // the natal houses of the system asked (--house-system)
};

struct ForecastQuery {
  // Where a day of the span begins (Julian day, UT): its 0h UT when not given.
  std::function<double(int year, int month, int day)> midnight;
  bool synastry = false;
  std::vector<ForecastSubject> persons;    // the one of the transits, or the two of the synastry
  double from = 0, to = 0;                 // the transits' span, Julian days (UT)
  std::optional<std::vector<int>> bodies;  // --bodies: the transits of these alone
  std::vector<forecast::Contact> contacts;
  forecast::Synastry pair;
  std::string engine;  // the precise engine's mode
};

// Reads the arguments and the records and computes (q.midnight as given): 0; else 2 after a message
// naming the bad value and the usage, or 1 when a record cannot be read or a date is beyond the
// engine, on err. todayJd: where the default span starts (0: the system clock's today).
int computeForecast(const std::vector<std::string_view>& args, std::ostream& err, double todayJd,
                    ForecastQuery& q);

}  // namespace zodrin
