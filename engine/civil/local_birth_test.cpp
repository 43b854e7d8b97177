/*
 * Checks the path from side file to clock on one Moscow birth, which each test takes as is or
 * alters. The cases cover a current entry, one that no longer matches its record, unreadable or
 * absent ones, and an offset typed by hand. A side file counts as current when its recorded moment
 * agrees with the record passed beside it, so the tests change the two together or apart.
 */
#include "engine/civil/local_birth.h"

#include <gtest/gtest.h>

namespace zodrin::civil {
namespace {

BirthData record(int y, int mo, int d, int h, int mi) {
  BirthData p;
  p.birthYear = static_cast<int16_t>(y), p.birthMonth = static_cast<int16_t>(mo);
  p.birthDay = static_cast<int16_t>(d), p.birthHour = static_cast<int16_t>(h);
  p.birthMinute = static_cast<int16_t>(mi);
  return p;
}

// Born in Moscow at 02:52 on 12 May 1978 (MSK, +3): 23:52 UT the day before.
SideRead moscowSide() {
  SideRead r;
  r.status = SideStatus::Read;
  PersonSide& s = r.side;
  s.file = "0001";
  s.place = SidePlace{"Москва", "Москва", "Россия", 55.7522, 37.6156, "Europe/Moscow", "atlas"};
  s.local = SideLocal{"1978-05-12", "02:52:00", "gregorian"};
  // With the source "atlas" this offset is not used for the clock; the +3 expected below comes
  // from the zone.
  s.offsetSeconds = 10800;
  s.offsetSource = "atlas";
  s.firstUt = s.recordedUt = "1978-05-11T23:52:00";
  return r;
}

TEST(LocalBirth, ACurrentSideFileGivesThePersonsClock) {
  const BirthData p = record(1978, 5, 11, 23, 52);
  const LocalBirth b = localBirthOf(moscowSide(), p);
  EXPECT_EQ(b.state, LocalBirth::State::Current);
  EXPECT_EQ(b.place, "Москва, Россия");
  ASSERT_TRUE(b.hasClock());
  const auto c = clockAt(b, recordUt(p));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->local, (DateTime{1978, 5, 12, 2, 52, 0}));
  EXPECT_EQ(c->abbrev, "MSK");
  EXPECT_EQ(c->offsetSeconds, 10800);
  // The summer of 1981 on the same clock: +4.
  EXPECT_EQ(clockAt(b, {1981, 6, 15, 8, 0, 0})->local, (DateTime{1981, 6, 15, 12, 0, 0}));
  // The local day of birth began at 21:00 UT on the 11th: the moment is 11 quarter hours in.
  EXPECT_EQ(stepsIntoLocalDay(b, recordUt(p), 15, 96), 11);
  // One minute before the local day starts, so there is no step.
  EXPECT_EQ(stepsIntoLocalDay(b, {1978, 5, 11, 20, 59, 0}, 15, 96), std::nullopt);
  // Exactly 24 hours in: 86400 / 900 is step 96, one past the last of 96 steps (0 to 95).
  EXPECT_EQ(stepsIntoLocalDay(b, {1978, 5, 12, 21, 0, 0}, 15, 96), std::nullopt);
}

TEST(LocalBirth, TheRecordWinsAndABadSideFileGivesNoClock) {
  // Changed elsewhere: the record's moment is not the one the side file was written for.
  LocalBirth b = localBirthOf(moscowSide(), record(1978, 5, 11, 22, 0));
  EXPECT_EQ(b.state, LocalBirth::State::OutOfDate);
  EXPECT_FALSE(b.hasClock());
  EXPECT_FALSE(clockAt(b, {1978, 5, 11, 22, 0, 0}));

  SideRead bad;
  bad.status = SideStatus::Unreadable;
  bad.problem = "UTIL/PERSONS/0001.json: not JSON";
  b = localBirthOf(bad, record(1978, 5, 11, 23, 52));
  EXPECT_EQ(b.state, LocalBirth::State::Unreadable);
  EXPECT_EQ(b.problem, bad.problem);

  // A default SideRead has no local entry to use, which is no error: the state stays None.
  EXPECT_EQ(localBirthOf(SideRead{}, record(1978, 5, 11, 23, 52)).state, LocalBirth::State::None);
  SideRead noDate = moscowSide();
  // Well formed as text, but February 1978 had 28 days.
  noDate.side.local->date = "1978-02-30";
  EXPECT_EQ(localBirthOf(noDate, record(1978, 5, 11, 23, 52)).state, LocalBirth::State::Unreadable);
}

TEST(LocalBirth, AnOffsetTypedByHandAndARectifiedTime) {
  SideRead r = moscowSide();
  r.side.offsetSource = "manual";
  // Differs from Moscow's +3 on purpose, so the result shows that the typed offset wins over the
  // zone still present.
  r.side.offsetSeconds = 5 * 3600;
  // Moved together with the record below, which keeps the side file current; firstUt stays at
  // 23:52.
  r.side.recordedUt = "1978-05-11T21:37:00";
  r.side.rectified.push_back({"1978-05-11T21:37:00", "2026-01-01T10:00:00"});
  const LocalBirth b = localBirthOf(r, record(1978, 5, 11, 21, 37));
  ASSERT_EQ(b.state, LocalBirth::State::Current);
  EXPECT_TRUE(b.rectified);
  const auto c = clockAt(b, {1978, 5, 11, 21, 37, 0});
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->manual);
  EXPECT_EQ(c->local, (DateTime{1978, 5, 12, 2, 37, 0}));
  EXPECT_EQ(b.firstUt, (DateTime{1978, 5, 11, 23, 52, 0}));
}

}  // namespace
}  // namespace zodrin::civil
