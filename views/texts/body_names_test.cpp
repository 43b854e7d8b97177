// The package's bodies and the precise engine's numbering name the same bodies: every row of
// the engine's table is the body Swiss Ephemeris computes under that number, and the
// forecasts, which count the ten bodies in the engine's order, call each by the name and the
// short name the screens give it.
#include <swephexp.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/events/precise.h"
#include "engine/forecast/texts.h"
#include "platform/text/cp866.h"
#include "views/texts/words.h"

namespace zodrin {
namespace {

TEST(BodyNames, BothNumberingsNameTheSameBodies) {
  ASSERT_EQ(events::kPreciseBodies.size(), kTenBodies.size());
  for (int i = 0; i < events::kBodyCount; ++i) {
    const events::PreciseBody& row = events::kPreciseBodies[i];
    char name[AS_MAXCH] = {};
    swe_get_planet_name(row.number, name);
    EXPECT_EQ(std::string(name), row.id) << i;
    EXPECT_EQ(row.body, kTenBodies[i]) << row.id;
    EXPECT_EQ(&events::preciseBody(row.body), &row) << row.id;
    EXPECT_EQ(std::string(forecast::pointNameRu(i)), cp866ToUtf8(words::bodyName(row.body)))
        << row.id;
    // The forecasts' two letters are the analysis screens' three, shortened.
    EXPECT_EQ(std::string(forecast::pointShortRu(i)),
              cp866ToUtf8(words::bodyShortName(row.body)).substr(0, 4))
        << row.id;
  }
  EXPECT_THROW(events::preciseBody(NorthNodeBody), std::out_of_range);
  EXPECT_THROW(events::preciseBody(SouthNodeBody), std::out_of_range);
}

}  // namespace
}  // namespace zodrin
