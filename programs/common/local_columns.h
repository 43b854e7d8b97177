// The archive list's local columns from the person's side file (CP866): the local time of
// the record's moment and the place with its country.
#pragma once

#include <string>

#include "engine/chart/chart.h"
#include "store/records/side_file.h"

namespace zodrin::modules {

// "02:52": the person's clock at the record's moment; "--:--" without a side file (or one
// without a local entry), "??:??" when it cannot be read or the record was changed elsewhere.
std::string localClock(const SideRead& side, const PersonRecord& record);
// "13.05.1978": the person's local date at the record's moment (the Gregorian date, as the
// time beside it), or the record's UT date without that clock.
std::string localDate(const SideRead& side, const PersonRecord& record);
// "Москва, Россия" (UTF-8) as the side file gives the place, "" without one.
std::string placeWithCountry(const SideRead& side, const PersonRecord& record);

}  // namespace zodrin::modules
