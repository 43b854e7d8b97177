/*
 * Checks the built-in table against the town search and the parser against a small handmade text.
 * The first two tests walk the real table, so a data line whose town cannot be found under today's
 * name fails here.
 */
#include "renamed_towns.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace zodrin::civil {
namespace {

TEST(RenamedTowns, TheTableIsReadWholeAndEveryNameLeadsToATownOfTheAtlasOrTheTable) {
  const RenamedTowns& table = renamedTowns();
  // The streamed part is evaluated only on failure, so front() is not reached while the list is
  // empty.
  EXPECT_TRUE(table.problems.empty()) << table.problems.front();
  EXPECT_GT(table.names.size(), 200u);
  for (const RenamedTown& r : table.names) {
    SCOPED_TRACE(r.name);
    // A remark from " (" on is cut off for the search; without one, find gives npos and the name
    // stays whole.
    const std::string key = r.name.substr(0, r.name.find(" ("));
    const auto found = findTowns(key + ", " + r.countryCode, 200);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](const Town& p) {
                              return p.name == r.today && p.formerName == (r.exonym ? "" : r.name);
                            }))
        << r.name << " -> " << r.today << " " << r.countryCode;
  }
}

TEST(RenamedTowns, TownsTheAtlasNamesOtherwiseAreFoundAndListedUnderTodaysName) {
  for (const AtlasName& a : renamedTowns().atlasNames) {
    SCOPED_TRACE(a.today);
    const auto found = findTowns(a.today + ", " + a.countryCode, 200);
    EXPECT_TRUE(
        std::any_of(found.begin(), found.end(), [&](const Town& p) { return p.name == a.today; }))
        << a.atlasName << " -> " << a.today;
  }
}

TEST(RenamedTowns, LinesThatCannotBeReadAreNamedByNumber) {
  const RenamedTowns t = parseRenamedTowns(
      "# comment\n"
      "old\tСвердловск\tЕкатеринбург\tRU\t1924–1991\n"
      "old\tГорький\tНижний Новгород\tRUS\t1932–1990\n"
      "town\tАнадырь\tЧукотский АО\tRU\tРоссия\t64.73\tнет\tAsia/Anadyr\t13000\tAnadyr\n"
      "latin\tKiev\tКиев\tUA\n"
      "other\tx\n");
  ASSERT_EQ(t.names.size(), 2u);
  EXPECT_EQ(t.names[1].name, "Kiev");
  EXPECT_TRUE(t.names[1].exonym);
  EXPECT_EQ(t.names[0].years, "1924–1991");
  ASSERT_EQ(t.problems.size(), 3u);
  EXPECT_EQ(t.problems[0].rfind("line 3:", 0), 0u);
  EXPECT_EQ(t.problems[1].rfind("line 4:", 0), 0u);
  EXPECT_EQ(t.problems[2].rfind("line 6:", 0), 0u);
}

}  // namespace
}  // namespace zodrin::civil
