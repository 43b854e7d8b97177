/*
 * Derives the list's local columns from one reading of the side file against the record,
 * localBirthOf, so that clock, date and place rest on the same judgement.
 */
#include "programs/common/local_columns.h"

#include <cstdio>

#include "engine/civil/local_birth.h"

namespace zodrin::modules {

std::string localClock(const SideRead& side, const PersonRecord& record) {
  const civil::LocalBirth birth = civil::localBirthOf(side, record);
  if (const auto c = civil::clockAt(birth, civil::recordUt(record))) {
    char s[16];
    std::snprintf(s, sizeof s, "%02d:%02d", c->local.hour, c->local.minute);
    return s;
  }
  if (birth.state == civil::LocalBirth::State::OutOfDate ||
      birth.state == civil::LocalBirth::State::Unreadable)
    return "??:??";
  return "--:--";
}

std::string localDate(const SideRead& side, const PersonRecord& record) {
  civil::DateTime d = civil::recordUt(record);
  // UT stands unless a clock is found: 23:52 UT on 11.05.1978 at +3 gives 12.05.1978.
  if (const auto c = civil::clockAt(civil::localBirthOf(side, record), d)) d = c->local;
  char s[24];
  std::snprintf(s, sizeof s, "%02d.%02d.%d", d.day, d.month, d.year);
  return s;
}

std::string placeWithCountry(const SideRead& side, const PersonRecord& record) {
  return civil::localBirthOf(side, record).place;
}

}  // namespace zodrin::modules
