/*
 * Opens a stored person in an edit form and works out what a saved form changes. startEdit merges
 * the record with its side file into form values and keeps a copy of them in `opened`. The later
 * functions compare the saved values with that copy, so an untouched field changes nothing.
 * editedRecord has to run before sideEditFor, which takes its result to decide which history lines
 * are needed and which moment the side file is stamped with.
 */
#include "programs/common/person_edit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text/cp866.h"

namespace zodrin::modules {

using namespace zodrin::literals;

namespace {

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The limit counts bytes, which equal characters only in CP866, so UTF-8 text has to be converted
// before it is cut here.
std::string fitted(const std::string& cp866, int field) {
  return cp866.substr(0, static_cast<size_t>(formFields()[field].maxLength));
}

// The comparison is of text, not of numbers: "5" retyped as "05" counts as a change.
bool changed(const PersonEdit& e, const FormValues& v, std::initializer_list<int> fields) {
  for (int f : fields)
    if (e.opened[f] != v[f]) return true;
  return false;
}

// Relies on the degree, minute and side fields being numbered consecutively. The sign may sit on
// either number, so 0 degrees and -30 minutes gives "0", "30" and the negative letter.
void fillAngle(FormValues& v, int degField, int deg, int min, char positive, char negative) {
  v[degField] = std::to_string(std::abs(deg));
  v[degField + 1] = std::to_string(std::abs(min));
  v[degField + 2] = std::string(1, deg < 0 || min < 0 ? negative : positive);
}

// The side file's local entry put into the form, when it describes the record's moment.
bool fillLocal(FormValues& v, const PersonSide& side, const PersonRecord& record) {
  if (!side.local || sideFileOutOfDate(side, record)) return false;
  const auto at = civil::parseDateTime(side.local->date + "T" + side.local->time);
  const bool zoned = side.place && !side.place->zone.empty();
  const bool manual = side.offsetSource == "manual" && side.offsetSeconds;
  // Without a zone or a manual offset the local time cannot be tied to UT. All the refusals come
  // before the first write to the form, so a false return leaves it untouched for the caller to
  // fill with UT.
  if (!at || (!zoned && !manual)) return false;
  v[kDay] = std::to_string(at->day);
  v[kMonth] = std::to_string(at->month);
  v[kYear] = std::to_string(at->year);
  v[kHour] = std::to_string(at->hour);
  v[kMinute] = std::to_string(at->minute);
  v[kSecond] = std::to_string(at->second);
  v[kCalendar] = std::string(1, side.local->calendar == "julian" ? kOldStyle : kNewStyle);
  v[kZone] = zoned ? side.place->zone : std::string();
  v[kOffset] = manual ? civil::formatOffset(*side.offsetSeconds) : std::string();
  v[kWithin] = withinFieldOf(*side.local);
  return true;
}

// Day 5, month 3, year 1950 at 7:08:00 gives "05.03.1950 07:08:00", with " (julian)" added for the
// old style. An empty field reads as 0.
std::string localText(const FormValues& v) {
  auto n = [&](int field) { return std::atoi(v[field].c_str()); };
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", n(kDay), n(kMonth), n(kYear),
                n(kHour), n(kMinute), n(kSecond));
  std::string s = text;
  if (v[kCalendar] == std::string(1, kOldStyle)) s += " (julian)";
  return s;
}

}  // namespace

std::optional<std::string> editRequested(int argc, char** argv) {
  // Stops one short of the end, so a final EDIT with no file name after it yields nothing.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "EDIT") == 0) return std::string(argv[i + 1]);
  return std::nullopt;
}

PersonEdit startEdit(archive::EditSession session, const SideRead& side) {
  PersonEdit e;
  e.session = std::move(session);
  if (side.status == SideStatus::Read) e.side = side.side;
  // Refers to the session held in `e`, because the parameter has already been moved from.
  const PersonRecord& r = e.session.record;
  FormValues v = emptyForm();
  const bool withSide = e.side.has_value();
  v[kName] = fitted(
      withSide && !e.side->fullName.empty() ? utf8ToCp866(e.side->fullName) : trimmed(r.name),
      kName);
  if (r.sex == kSexMale || r.sex == kSexFemale) v[kSex] = std::string(1, r.sex);
  e.localEntry = withSide && fillLocal(v, *e.side, r);
  if (!e.localEntry) {
    // The record's own moment, which is Universal Time.
    v[kDay] = std::to_string(r.birthDay);
    v[kMonth] = std::to_string(r.birthMonth);
    v[kYear] = std::to_string(r.birthYear);
    v[kHour] = std::to_string(r.birthHour);
    v[kMinute] = std::to_string(r.birthMinute);
    v[kSecond] = std::to_string(r.birthSecond);
    v[kZone].clear();
    v[kOffset] = civil::formatOffset(0);
  }
  if (withSide && e.side->place) v[kPlace] = fitted(utf8ToCp866(e.side->place->name), kPlace);
  fillAngle(v, kLatDeg, r.latitudeDeg, r.latitudeMin, kNorth, kSouth);
  fillAngle(v, kLonDeg, r.longitudeDeg, r.longitudeMin, kEast, kWest);
  v[kExtraText] = fitted(
      withSide && !e.side->comment.empty() ? utf8ToCp866(e.side->comment) : trimmed(r.extraText),
      kExtraText);
  // Taken after the last field is filled: anything put into the form later would look like the
  // user's own change.
  e.opened = v;
  return e;
}

bool momentChanged(const PersonEdit& e, const FormValues& v) {
  return changed(e, v, {kDay, kMonth, kYear, kCalendar, kHour, kMinute, kSecond, kZone, kOffset});
}

PersonRecord editedRecord(const PersonEdit& e, const FormValues& v, const civil::Reading& reading) {
  const PersonRecord form = personFromForm(v, reading);
  // Starts from the stored record, so a group that is not copied below keeps its exact value even
  // where the form showed something else, such as the side file's longer name.
  PersonRecord p = e.session.record;
  if (changed(e, v, {kName})) p.name = form.name;
  if (changed(e, v, {kSex})) p.sex = form.sex;
  // The six values are replaced together, because a new offset alone can move the date: 00:30 at
  // +3 is 21:30 UT on the day before.
  if (momentChanged(e, v)) {
    p.birthDay = form.birthDay;
    p.birthMonth = form.birthMonth;
    p.birthYear = form.birthYear;
    p.birthHour = form.birthHour;
    p.birthMinute = form.birthMinute;
    p.birthSecond = form.birthSecond;
  }
  if (changed(e, v, {kLatDeg, kLatMin, kLatSide})) {
    p.latitudeDeg = form.latitudeDeg;
    p.latitudeMin = form.latitudeMin;
  }
  if (changed(e, v, {kLonDeg, kLonMin, kLonSide})) {
    p.longitudeDeg = form.longitudeDeg;
    p.longitudeMin = form.longitudeMin;
  }
  if (changed(e, v, {kExtraText})) p.extraText = form.extraText;
  return p;
}

archive::SideEdit sideEditFor(const PersonEdit& e, const FormValues& v,
                              const std::optional<PickedPlace>& picked,
                              const civil::Conversion& conversion, const civil::Reading& reading,
                              const PersonRecord& edited) {
  const PersonSide form = sideFromForm(v, picked, conversion, reading, e.session.file);
  const PersonRecord& before = e.session.record;
  archive::SideEdit s;
  auto note = [&](const char* what, int field) {
    s.changes.push_back(std::string(what) + " " + cp866ToUtf8(trimmed(e.opened[field])) + " -> " +
                        cp866ToUtf8(trimmed(v[field])));
  };
  // What the record's lines cannot show: the name and text past their cut, the place's name,
  // the local entry.
  const bool name = changed(e, v, {kName}), text = changed(e, v, {kExtraText});
  // The full names too whenever the record's cut of them does not tell them whole.
  const bool cut =
      trimmed(e.opened[kName]) != trimmed(before.name) || trimmed(v[kName]) != trimmed(edited.name);
  // If the stored name is a shortened form of the opened one, the record's change would show only
  // the short text, so `cut` asks for the full names as well.
  if (name && (edited.name == before.name || cut)) note("full name", kName);
  if (text && edited.extraText == before.extraText) note("comment", kExtraText);
  if (changed(e, v, {kPlace})) note("place", kPlace);
  // A form filled in with the record's UT at +0 that keeps that offset is a UT correction:
  // the record's change tells it, and no local entry is made up from it.
  const bool zoneOrOffset = changed(e, v, {kZone, kOffset});
  const bool utEdited = momentChanged(e, v);
  // How far the recorded time is trusted lives in the local entry: a form of the record's UT
  // at +0 that sets it makes that the local entry (the record's moment as it stands).
  const bool within = changed(e, v, {kWithin});
  // With the form opened on UT, changing only the hour from 10 to 11 leaves this false. Changing
  // the offset too makes it true, as does setting `kWithin` alone.
  const bool moment = (utEdited && (e.localEntry || zoneOrOffset)) || (within && !e.localEntry);
  const bool local = changed(e, v, {kDay, kMonth, kYear, kCalendar, kHour, kMinute, kSecond});
  // Here the form was not opened from the side file's local entry, so the "before" text has to
  // come from that entry and not from `opened`.
  if (within && !e.localEntry && e.side && e.side->local)
    s.changes.push_back("local " + e.side->local->date + " " + e.side->local->time +
                        " (out of date) -> " + localText(v));
  else if (moment && local)
    s.changes.push_back("local " + localText(e.opened) + " -> " + localText(v));
  if (within) note("recorded within", kWithin);
  if (changed(e, v, {kZone})) note("zone", kZone);
  if (changed(e, v, {kOffset})) note("offset", kOffset);

  const bool sex = changed(e, v, {kSex});
  const bool placeName = changed(e, v, {kPlace});
  const bool placeSpot =
      changed(e, v, {kLatDeg, kLatMin, kLatSide, kLonDeg, kLonMin, kLonSide, kZone});
  const std::string recorded = recordMoment(edited);
  // Captures by value, so the function can run after the arguments are gone. It tests the side it
  // is handed, not the one the form was opened with.
  s.apply = [=](PersonSide& side) {
    if (name) side.fullName = form.fullName;
    if (sex) side.sex = form.sex;
    if (text) side.comment = form.comment;
    if (placeName || (placeSpot && !side.place)) {
      // Saved first because assigning the form's place replaces the whole object, including
      // `extra`.
      SideJson extra = side.place ? side.place->extra : SideJson::object();
      side.place = form.place;
      side.place->extra = extra;
    } else if (placeSpot) {
      // The same town, its coordinates or zone corrected: its name, region and country stay.
      side.place->latitude = form.place->latitude;
      side.place->longitude = form.place->longitude;
      side.place->zone = form.place->zone;
      side.place->source = form.place->source;
    }
    if (moment) {
      SideJson extra = side.local ? side.local->extra : SideJson::object();
      side.local = form.local;
      side.local->extra = extra;
      // The offset and its source go with the entry, since fillLocal needs them to reopen a
      // manually set time.
      side.offsetSeconds = form.offsetSeconds;
      side.offsetSource = form.offsetSource;
      side.zoneAbbrev = form.zoneAbbrev;
      side.summerTime = form.summerTime;
      side.meanTime = form.meanTime;
      side.zoneOffsetSeconds = form.zoneOffsetSeconds;
      side.tzdata = form.tzdata;
      side.recordedUt = recorded;  // the local entry describes the record again
    } else if (utEdited && !side.local && !side.recordedUt.empty()) {
      // Where a local entry exists but was not rewritten, the old stamp stays, so that entry is
      // not passed off as describing the corrected moment.
      side.recordedUt = recorded;  // no local entry for it to be out of date with
    }
    // Comes after the entry may have been replaced. If only `kWithin` changed on a form opened
    // from the local entry, this is the sole update to it.
    if (within && side.local) setWithin(*side.local, v[kWithin]);
  };
  return s;
}

}  // namespace zodrin::modules
