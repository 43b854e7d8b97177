/*
 * Builds the tail of one list row by reading the person's side file, deriving the local birth from
 * it and the record, and joining clock, place and mark at fixed widths, in CP866.
 */
#include "local_columns.h"

#include <cstdio>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "rectify/civil/atlas.h"
#include "rectify/civil/local_birth.h"
#include "rectify/records/side_file.h"

namespace zodrin::modules {

using namespace zodrin::literals;

namespace {

constexpr std::size_t kPlaceWidth = 17;
constexpr char kRectifiedMark = '\xFB';  // √

}  // namespace

std::string localColumns(std::string_view file, const PersonRecord& record) {
  const SideRead read = readSideFile(sideFileIn(dos::hostPath(kPersonsFolder), file), file);
  const civil::LocalBirth birth = civil::localBirthOf(read, record);
  std::string clock = "--:--";
  if (birth.state == civil::LocalBirth::State::OutOfDate ||
      birth.state == civil::LocalBirth::State::Unreadable)
    clock = "??:??";
  // A time that can be worked out replaces either placeholder.
  if (const auto c = civil::clockAt(birth, civil::recordUt(record))) {
    char s[16];
    std::snprintf(s, sizeof s, "%02d:%02d", c->local.hour, c->local.minute);
    clock = s;
  }
  // The town and its country, or the town alone when both do not fit.
  std::string place = utf8ToCp866(civil::plainSpelling(birth.place));
  // Measured after conversion, when one byte is one character; the UTF-8 length would count
  // Cyrillic letters twice.
  if (place.size() > kPlaceWidth && read.side.place)
    place = utf8ToCp866(civil::plainSpelling(read.side.place->name));
  // Pads a short place and cuts a long one, so the mark stays in its column.
  place.resize(kPlaceWidth, ' ');
  const bool rectified = read.status == SideStatus::Read && !read.side.rectified.empty();
  return " " + clock + " " + place + " " + (rectified ? std::string(1, kRectifiedMark) : " ");
}

std::string_view localColumnsHeader() {
  return " Местн Место"
         "             "
         "Р"_cp866;
}

}  // namespace zodrin::modules
