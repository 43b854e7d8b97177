// The person's own clock as the screens and the portrait report show it beside UT (CP866):
// the local time of a moment, the zone and its offset, the place, and what to say when the
// side file is out of date or cannot be read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/chart/chart.h"
#include "engine/civil/local_birth.h"

namespace zodrin::local {

// "12.05.1978  02:52:00".
std::string momentText(const civil::DateTime& t);
// "Europe/Moscow (MSK)", "Europe/Moscow: местное среднее время", "задано вручную".
std::string zoneText(const civil::LocalBirth& birth, const civil::LocalClock& clock);
// "+03:00, летнее время: нет" ("+05:00" alone for an offset typed by hand).
std::string offsetText(const civil::LocalClock& clock);
// The place in the screen's letters ("Москва, Россия"), "" when none was given.
std::string placeText(const civil::LocalBirth& birth);

// Rows (label, value) for the moment: the local time, the zone, the offset, the place; one
// row saying so when the side file is out of date or unreadable; none without a side file.
std::vector<std::pair<std::string, std::string>> rows(const civil::LocalBirth& birth,
                                                      const civil::DateTime& ut);

// The chart screen's notice for a side file that is out of date or cannot be read (its DOS
// path given), or "".
std::string notice(const civil::LocalBirth& birth, const std::string& sideFileDosPath);

// The portrait report's lines after its first seven: the times are UT, and the local time
// and place of the moment (and the client's own time when a rectified one replaced it); a
// line of at most 72 characters, then an empty one.
std::vector<std::string> reportLines(const civil::LocalBirth& birth, const PersonRecord& person);

}  // namespace zodrin::local
