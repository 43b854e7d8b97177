/*
 * Checks what happens between opening a saved person for editing and writing the changes back. A
 * helper builds an edit session from a record in universal time, with or without the side file
 * that holds the local entry, and startEdit turns both into form values. Each editing test copies
 * those values, changes a field, converts the local time, and passes the result to editedRecord
 * and then sideEditFor, whose apply step is run on a side file held in memory. The untouched
 * values in opened are the baseline that tells a changed field from one left alone, so tests alter
 * the copy. A last test covers reading the person's number from the command line.
 */
#include "programs/common/person_edit.h"

#include <gtest/gtest.h>

#include "platform/text/cp866.h"
#include "store/records/records.h"
#include "tests/support/files.h"
#include "tests/support/installation.h"

namespace zodrin::modules {
namespace {

using namespace zodrin::literals;

// Anna: born 12.05.1978 02:52 in Moscow (23:52 UT the day before), rectified to 23:37 UT,
// which the record holds.
PersonEdit anna(bool withSide, const std::string& recordedUt = "1978-05-11T23:37:00") {
  archive::EditSession s;
  // The same number stands in the side file's "file" entry below, so the two describe one person.
  s.file = "0001";
  s.recordBytes = test::crlf(test::recordLines({.name = "Анна Соколова",
                                                .sex = "Ж",
                                                .day = 11,
                                                .month = 5,
                                                .year = 1978,
                                                .hour = 23,
                                                .minute = 37,
                                                .second = 0,
                                                .extra = "клиент"}));
  // The record is parsed from the bytes the session keeps, so the two cannot disagree.
  s.record = parsePersonRecord(s.recordBytes);
  // Without a side file this stays as constructed, and startEdit has the record alone to work
  // from.
  SideRead side;
  if (withSide) {
    std::string problem;
    side.status = SideStatus::Read;
    // recordedUt is spliced into the JSON. The default equals the record's 23:37, which makes the
    // local entry current; any other moment makes it out of date.
    side.side = *parseSideFile(R"({"version": 1, "file": "0001",
      "fullName": "Анна Сергеевна Соколова-Вишневская", "sex": "f",
      "comment": "клиентка с 2020 года",
      "place": {"name": "Москва", "region": "Москва", "country": "Россия",
                "latitude": 55.7522, "longitude": 37.6156, "zone": "Europe/Moscow",
                "source": "atlas", "geonamesId": 524901},
      "local": {"date": "1978-05-12", "time": "02:52:00", "calendar": "gregorian"},
      "offsetSeconds": 10800, "offsetSource": "atlas", "zoneAbbrev": "MSK",
      "firstUt": "1978-05-11T23:52:00", "recordedUt": ")" +
                                   recordedUt + R"(",
      "rectified": [{"ut": "1978-05-11T23:37:00", "saved": "2026-12-30T10:15:00"}]})",
                               problem);
  }
  return startEdit(s, side);
}

// Form values and record texts are CP866 while the literals here are UTF-8, so texts are converted
// before they are compared.
std::string utf8(const std::string& cp866) { return cp866ToUtf8(cp866); }

// No picked place is passed, so the longitude comes from the typed degrees and minutes. The form
// must give a complete entry: the optional is dereferenced without a check.
civil::Conversion convert(const FormValues& v) {
  return civil::toUniversal(*formEntry(v, std::nullopt));
}

TEST(PersonEdit, TheFormIsTheSideFilesEntryOrTheRecordsUniversalTime) {
  const PersonEdit withSide = anna(true);
  const FormValues& v = withSide.opened;
  EXPECT_TRUE(withSide.localEntry);
  EXPECT_EQ(utf8(v[kName]), "Анна Сергеевна Соколова-Вишневск");  // the field's 32 characters
  EXPECT_EQ(utf8(v[kSex]), "Ж");
  EXPECT_EQ(v[kDay] + "." + v[kMonth] + "." + v[kYear] + " " + v[kHour] + ":" + v[kMinute],
            "12.5.1978 2:52");
  EXPECT_EQ(utf8(v[kCalendar]), "Н");
  EXPECT_EQ(utf8(v[kPlace]), "Москва");
  EXPECT_EQ(v[kLatDeg] + " " + v[kLatMin] + " " + utf8(v[kLatSide]), "55 45 С");
  // 37.6156 degrees is 37 degrees and 36.94 minutes: the form rounds to 37 minutes and does not
  // cut to 36.
  EXPECT_EQ(v[kLonDeg] + " " + v[kLonMin] + " " + utf8(v[kLonSide]), "37 37 В");
  EXPECT_EQ(v[kZone], "Europe/Moscow");
  // The side file's offset came from the atlas, so the zone is enough and the offset field stays
  // empty.
  EXPECT_EQ(v[kOffset], "");
  EXPECT_EQ(utf8(v[kExtraText]), "клиентка с 2020 года");
  EXPECT_EQ(firstInvalidField(v), -1);

  // Without a side file, or with one written for another moment, the record's UT at +0.
  for (const PersonEdit& e : {anna(false), anna(true, "1978-05-11T23:52:00")}) {
    const FormValues& u = e.opened;
    EXPECT_FALSE(e.localEntry);
    EXPECT_EQ(u[kDay] + "." + u[kMonth] + "." + u[kYear] + " " + u[kHour] + ":" + u[kMinute],
              "11.5.1978 23:37");
    EXPECT_EQ(u[kZone], "");
    // With the zone empty, the typed offset is what keeps the form valid, and at +0 the clock
    // fields are the universal time itself.
    EXPECT_EQ(u[kOffset], "+00:00");
    EXPECT_EQ(firstInvalidField(u), -1);
    EXPECT_EQ(convert(u).readings.front().ut, (civil::DateTime{1978, 5, 11, 23, 37, 0}));
  }
  // The short name and the note now come from the record, as no side file offers longer ones.
  EXPECT_EQ(utf8(anna(false).opened[kName]), "Анна Соколова");
  EXPECT_EQ(utf8(anna(false).opened[kExtraText]), "клиент");
}

TEST(PersonEdit, AFieldLeftAsItWasKeepsTheRecordsValue) {
  // The local entry gives 23:52 UT, the record holds the rectified 23:37: a new name must
  // not undo the rectification.
  PersonEdit e = anna(true);
  FormValues v = e.opened;
  v[kName] = std::string("Анна Вишневская"_cp866);
  const civil::Conversion c = convert(v);
  ASSERT_EQ(c.readings.front().ut, (civil::DateTime{1978, 5, 11, 23, 52, 0}));
  PersonRecord r = editedRecord(e, v, c.readings.front());
  // The expected record is the old one with the name alone replaced, so an empty list of
  // differences shows that no other described field moved.
  PersonRecord expected = e.session.record;
  expected.name = v[kName];
  EXPECT_TRUE(archive::describeChanges(expected, r).empty());
  EXPECT_EQ(archive::describeChanges(e.session.record, r),
            std::vector<std::string>{"name Анна Соколова -> Анна Вишневская"});
  archive::SideEdit s = sideEditFor(e, v, std::nullopt, c, c.readings.front(), r);
  // The record's 16 characters lose the full name that was: the history keeps it whole.
  EXPECT_EQ(s.changes, std::vector<std::string>{
                           "full name Анна Сергеевна Соколова-Вишневск -> Анна Вишневская"});
  // The edit is applied to a copy, so e.side still holds the state before the edit.
  PersonSide side = *e.side;
  s.apply(side);
  EXPECT_EQ(side.fullName, "Анна Вишневская");
  // The rectified moment stays, although converting the unchanged local entry gives 23:52.
  EXPECT_EQ(side.recordedUt, "1978-05-11T23:37:00");
  EXPECT_EQ(side.local->time, "02:52:00");
  // The form has no region field, so the region can only survive by being carried over from the
  // old side file.
  EXPECT_EQ(side.place->region, "Москва");
}

TEST(PersonEdit, ACorrectedLocalTimeMovesTheRecordAndTheSideFilesEntry) {
  PersonEdit e = anna(true);
  FormValues v = e.opened;
  // 13.05 at 02:52 with an offset of +3 hours is 12.05 at 23:52 UT.
  v[kDay] = "13";
  const civil::Conversion c = convert(v);
  const PersonRecord r = editedRecord(e, v, c.readings.front());
  // Once the local date is changed the conversion wins whole: the time becomes 23:52, and the
  // rectified 23:37 is not carried to the new day.
  EXPECT_EQ(recordMoment(r), "1978-05-12T23:52:00");
  EXPECT_EQ(
      archive::describeChanges(e.session.record, r),
      (std::vector<std::string>{"date 11.05.1978 -> 12.05.1978", "time 23:37:00 -> 23:52:00"}));
  archive::SideEdit s = sideEditFor(e, v, std::nullopt, c, c.readings.front(), r);
  EXPECT_EQ(s.changes,
            std::vector<std::string>{"local 12.05.1978 02:52:00 -> 13.05.1978 02:52:00"});
  PersonSide side = *e.side;
  s.apply(side);
  EXPECT_EQ(side.local->date, "1978-05-13");
  EXPECT_EQ(side.recordedUt, "1978-05-12T23:52:00");
  EXPECT_EQ(side.firstUt, "1978-05-11T23:52:00");  // as first entered, never changed
  EXPECT_EQ(side.zoneAbbrev, "MSK");
  EXPECT_EQ(side.place->name, "Москва");
  // Keys kept in extra must outlive an edit that does not touch the place.
  EXPECT_EQ(side.place->extra["geonamesId"], 524901);
}

TEST(PersonEdit, AUniversalTimeCorrectionMakesUpNoLocalEntry) {
  PersonEdit e = anna(false);
  FormValues v = e.opened;
  // The form stands at +0 here, so the typed hour goes into the record unshifted: 22:37.
  v[kHour] = "22";
  const civil::Conversion c = convert(v);
  const PersonRecord r = editedRecord(e, v, c.readings.front());
  EXPECT_EQ(recordMoment(r), "1978-05-11T22:37:00");
  archive::SideEdit s = sideEditFor(e, v, std::nullopt, c, c.readings.front(), r);
  EXPECT_TRUE(s.changes.empty());
  // Applying the edit to a blank side file shows that it adds no local entry, no offset and no
  // recorded moment.
  PersonSide side;
  side.file = "0001";
  s.apply(side);
  EXPECT_FALSE(side.local);
  EXPECT_FALSE(side.offsetSeconds);
  EXPECT_EQ(side.recordedUt, "");
}

// How far the recorded time is trusted goes into the side file's local entry alone: the record
// and its rectified time stay, and the form opened again shows it.
TEST(PersonEdit, TheTimesTrustChangesTheLocalEntryOnly) {
  PersonEdit e = anna(true);
  FormValues v = e.opened;
  // The side file's local entry has neither a number of minutes nor the unknown mark, so the field
  // opens empty.
  EXPECT_EQ(v[kWithin], "");
  v[kWithin] = "20";
  const civil::Conversion c = convert(v);
  const PersonRecord r = editedRecord(e, v, c.readings.front());
  EXPECT_TRUE(archive::describeChanges(e.session.record, r).empty());
  archive::SideEdit s = sideEditFor(e, v, std::nullopt, c, c.readings.front(), r);
  // The two spaces before the arrow surround the old value, which is empty.
  EXPECT_EQ(s.changes, std::vector<std::string>{"recorded within  -> 20"});
  PersonSide side = *e.side;
  s.apply(side);
  EXPECT_EQ(side.local->extra["withinMinutes"], 20);
  EXPECT_EQ(side.local->time, "02:52:00");
  EXPECT_EQ(side.recordedUt, "1978-05-11T23:37:00");
  // Reading the changed side file back through startEdit closes the circle: 20 is stored as a
  // number and shown again as text.
  SideRead reopened;
  reopened.status = SideStatus::Read;
  reopened.side = side;
  EXPECT_EQ(startEdit(e.session, reopened).opened[kWithin], "20");

  // A local entry the record has moved away from cannot carry it: the record's moment at +0
  // becomes the entry, so that the rectification reads it.
  e = anna(true, "1978-05-11T23:52:00");
  v = e.opened;
  v[kWithin] = std::string(kTimeUnknown);
  // r comes from the first half of the test and still fits, since that edit left the record as it
  // was.
  s = sideEditFor(e, v, std::nullopt, convert(v), convert(v).readings.front(), r);
  EXPECT_EQ(s.changes, (std::vector<std::string>{
                           "local 1978-05-12 02:52:00 (out of date) -> 11.05.1978 23:37:00",
                           "recorded within  -> неизвестно"}));
  side = *e.side;
  s.apply(side);
  reopened.side = side;
  // The entry now counts as current because it was rewritten from the record's own moment: 23:37
  // on 11.05 at +0.
  const civil::LocalBirth birth = civil::localBirthOf(reopened, r);
  EXPECT_EQ(birth.state, civil::LocalBirth::State::Current);
  EXPECT_TRUE(birth.timeUnknown);
  EXPECT_EQ(birth.local, (civil::DateTime{1978, 5, 11, 23, 37, 0}));
}

TEST(PersonEdit, CorrectedCoordinatesKeepTheTownsName) {
  PersonEdit e = anna(true);
  FormValues v = e.opened;
  v[kLatMin] = "50";
  const civil::Conversion c = convert(v);
  const PersonRecord r = editedRecord(e, v, c.readings.front());
  EXPECT_EQ(r.latitudeMin, 50);
  // The offset follows from the zone and not from the longitude or latitude here, so correcting
  // the latitude leaves the moment alone.
  EXPECT_EQ(recordMoment(r), recordMoment(e.session.record));
  archive::SideEdit s = sideEditFor(e, v, std::nullopt, c, c.readings.front(), r);
  PersonSide side = *e.side;
  s.apply(side);
  EXPECT_EQ(side.place->name, "Москва");
  EXPECT_EQ(side.place->country, "Россия");
  // The source speaks of the coordinates: typed by hand they are "manual", even under the atlas
  // town's name.
  EXPECT_EQ(side.place->source, "manual");
  EXPECT_NEAR(*side.place->latitude, 55 + 50 / 60.0, 1e-9);
  // A new town's name replaces the place as the form gives it.
  v[kPlace] = std::string("Химки"_cp866);
  s = sideEditFor(e, v, std::nullopt, c, c.readings.front(), r);
  // The latitude in v is still the corrected one, yet the change is told in one line, by the
  // place's name.
  EXPECT_EQ(s.changes, std::vector<std::string>{"place Москва -> Химки"});
  side = *e.side;
  s.apply(side);
  EXPECT_EQ(side.place->name, "Химки");
  // The form cannot supply a country, and the old town's must not be left beside the new name.
  EXPECT_EQ(side.place->country, "");
}

TEST(PersonEdit, TheCommandLineNamesThePerson) {
  // The person's number is the argument after EDIT.
  const char* a[] = {"KOLB.EXE", "EXE", "EDIT", "0003"};
  EXPECT_EQ(editRequested(4, const_cast<char**>(a)), "0003");
  const char* b[] = {"KOLB.EXE", "EXE"};
  EXPECT_EQ(editRequested(2, const_cast<char**>(b)), std::nullopt);
  // EDIT with no number after it asks for nothing.
  const char* c[] = {"KOLB.EXE", "EXE", "EDIT"};
  EXPECT_EQ(editRequested(3, const_cast<char**>(c)), std::nullopt);
}

}  // namespace
}  // namespace zodrin::modules
