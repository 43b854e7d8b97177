// The client's documents of the forecasts and of the compatibility reading, in the look of
// the portrait: the person (or the two), the birth time on the birthplace's clock with UT
// beside it, the period and the clock its dates are read on, and the contacts with their
// dates in words; the long-term forecast draws its time chart (a row per natal point, a bar
// wherever a contact is in orb) as a vector picture.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/forecast/forecast.h"
#include "engine/forecast/synastry.h"
#include "store/records/side_file.h"
#include "views/documents/documents.h"

namespace zodrin::documents {

// The clock a person's forecasts are read on: where the person lives now when the side file
// names its zone, else the birthplace's; Universal Time when neither is known.
struct ForecastClock {
  std::string zone;                 // IANA name; empty: UT
  std::optional<double> longitude;  // of the place, for its mean time
  std::string residence;            // UTF-8: the place lived in, when it sets the clock
  std::optional<std::pair<double, double>> where;  // its latitude and longitude, degrees
  std::string unknownZone;  // a zone the side file names that the zone data does not know
};
ForecastClock forecastClockOf(const PersonSide& side);
// A moment (Julian day, UT) on that clock.
civil::DateTime onClock(const ForecastClock& clock, double jdUt);
// The start of a day on that clock (Julian day, UT): its midnight, or the first moment after
// a midnight the clocks skipped.
double midnightOn(const ForecastClock& clock, int year, int month, int day);
// "время местное (Europe/Moscow)", "время места жительства (Москва, Europe/Moscow)" or
// "время всемирное (UT)".
std::string clockName(const ForecastClock& clock);

// The person of a forecast: the record's own time (nothing rectified), with the name, the
// place and the local clock of the side file read beside it when it was read, and the clock
// of the forecast.
struct ForecastPersonFacts {
  DocumentFacts facts;
  ForecastClock clock;
};
ForecastPersonFacts forecastPersonFacts(const PersonRecord& record, const SideRead& side);

// The long-term forecast, the month's, the day's, and the transits of chosen bodies.
enum class ForecastKind { LongTerm, Month, Day, Transits };

// A contact as the document lists it, at the moment it is dated by (the first exact date in
// the span, or the closest approach, or the entry).
struct ForecastItem {
  forecast::Contact contact;
  double at = 0;
};

struct ForecastFacts {
  ForecastPersonFacts person;
  ForecastKind kind = ForecastKind::LongTerm;
  double from = 0, to = 0;          // the span, Julian days (UT)
  std::vector<ForecastItem> items;  // in the order listed
  bool risingShown = true;          // the day's risings are left out beyond the polar circles
  std::vector<int> transiting;      // the bodies of the transits (ForecastKind::Transits)
};

// The moment a contact of a span is dated by.
double datedAt(const forecast::Contact& c, double from, double to);
// The contacts of a span, each at the moment it is dated by, in time order.
std::vector<ForecastItem> datedItems(const std::vector<forecast::Contact>& contacts, double from,
                                     double to);

std::string forecastPdf(const ForecastFacts& facts, std::string& error);

struct SynastryFacts {
  ForecastPersonFacts a, b;
  forecast::Synastry synastry;
};
std::string synastryPdf(const SynastryFacts& facts, std::string& error);

}  // namespace zodrin::documents
