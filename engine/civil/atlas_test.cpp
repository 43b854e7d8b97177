#include "atlas.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/civil/atlas_index.h"
#include "engine/civil/civil_time.h"
#include "tests/support/tolerances.h"

namespace zodrin::civil {
namespace {

bool has(const std::vector<Town>& places, const std::string& name, const std::string& country) {
  return std::any_of(places.begin(), places.end(),
                     [&](const Town& p) { return p.name == name && p.country == country; });
}

TEST(Atlas, FindsTownsByTheirRussianOrLatinNameTheMostPopulousFirst) {
  struct Case {
    const char* text;
    const char* name;
    const char* region;
    const char* country;
    const char* zone;
    double latitude, longitude;
  } cases[] = {
      {"Одесса", "Одесса", "Одесская область", "Украина", "Europe/Kiev", 46.4857, 30.7438},
      {"Odessa", "Одесса", "Одесская область", "Украина", "Europe/Kiev", 46.4857, 30.7438},
      {"одесса", "Одесса", "Одесская область", "Украина", "Europe/Kiev", 46.4857, 30.7438},
      {"Москва", "Москва", "Москва", "Россия", "Europe/Moscow", 55.7522, 37.6156},
      {"Самара", "Самара", "Самарская область", "Россия", "Europe/Samara", 53.2001, 50.15},
      {"Тобольск", "Тобольск", "Тюменская область", "Россия", "Asia/Yekaterinburg", 58.1981,
       68.2546},
      {"Нью-Йорк", "Нью-Йорк", "Нью-Йорк", "США", "America/New_York", 40.7143, -74.006},
      {"Петербург", "Санкт-Петербург", "Санкт-Петербург", "Россия", "Europe/Moscow", 59.9386,
       30.3141},
      // The database writes ё; a reader types е.
      {"Орел", "Орёл", "Орловская область", "Россия", "Europe/Moscow", 52.9651, 36.0785},
  };
  // Every town above has tens of thousands of people: a village of the same name found
  // first would have fewer.
  constexpr long kATown = 10000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Town> found = findTowns(c.text);
    ASSERT_FALSE(found.empty());
    const Town& p = found.front();
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.region, c.region);
    EXPECT_EQ(p.country, c.country);
    EXPECT_EQ(p.zone, c.zone);
    EXPECT_NEAR(p.latitude, c.latitude, tolerance::kAtlasDegrees);
    EXPECT_NEAR(p.longitude, c.longitude, tolerance::kAtlasDegrees);
    EXPECT_GT(p.population, kATown);
    for (std::size_t i = 1; i < found.size(); ++i)
      if (found[i - 1].name == found[i].name) {
        EXPECT_GE(found[i - 1].population, found[i].population);
      }
  }
  EXPECT_TRUE(has(findTowns("Одесса"), "Одесса", "США"));  // Texas, second
}

TEST(Atlas, TextAfterACommaNarrowsByCountryOrRegion) {
  struct Case {
    const char* text;
    const char* region;
    const char* country;
  } cases[] = {
      {"Одесса, Украина", "Одесская область", "Украина"},
      {"Одесса, США", "Техас", "США"},
      {"Odessa, Texas", "Техас", "США"},
      {"Одесса, техас", "Техас", "США"},
      {"Москва, Айдахо", "Айдахо", "США"},
      {"Moscow, US", "Айдахо", "США"},
      {"Лондон, Канада", "Онтарио", "Канада"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Town> found = findTowns(c.text);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().region, c.region);
    EXPECT_EQ(found.front().country, c.country);
  }
  EXPECT_TRUE(findTowns("Одесса, Франция").empty());
}

TEST(Atlas, AnOldNameOrAnExonymLeadsToTodaysTownBeforeAPrefixMatch) {
  struct Case {
    const char* text;
    const char* name;
    const char* zone;
    const char* title;  // "" where the town's own name or an exonym matched
  } cases[] = {
      // Today another town has the old name (UT 2 hours off), or a longer name begins with
      // it: the renamed town of many more people comes first.
      {"Свердловск", "Екатеринбург", "Asia/Yekaterinburg", "Свердловск — ныне Екатеринбург"},
      {"Ленинград", "Санкт-Петербург", "Europe/Moscow", "Ленинград — ныне Санкт-Петербург"},
      {"Куйбышев", "Самара", "Europe/Samara", "Куйбышев — ныне Самара"},
      {"Калинин", "Тверь", "Europe/Moscow", "Калинин — ныне Тверь"},
      {"Горький", "Нижний Новгород", "Europe/Moscow", "Горький — ныне Нижний Новгород"},
      {"Сталинград", "Волгоград", "Europe/Volgograd", "Сталинград — ныне Волгоград"},
      {"Петроград", "Санкт-Петербург", "Europe/Moscow", "Петроград — ныне Санкт-Петербург"},
      {"Фрунзе", "Бишкек", "Asia/Bishkek", "Фрунзе — ныне Бишкек"},
      {"Алма-Ата", "Алматы", "Asia/Almaty", "Алма-Ата — ныне Алматы"},
      {"Днепропетровск", "Днепр", "Europe/Kiev", ""},
      {"Kiev", "Киев", "Europe/Kiev", ""},
      {"Kharkov", "Харьков", "Europe/Kiev", ""},
      {"Lvov", "Львов", "Europe/Kiev", ""},
      {"Ekaterinburg", "Екатеринбург", "Asia/Yekaterinburg", ""},
      {"Gorky", "Нижний Новгород", "Europe/Moscow", ""},
      // Named otherwise in the atlas, or missing from it.
      {"Астана", "Астана", "Asia/Almaty", ""},
      {"Анадырь", "Анадырь", "Asia/Anadyr", ""},
      {"Вильно", "Вильнюс", "Europe/Vilnius", "Вильно — ныне Вильнюс"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Town> found = findTowns(c.text);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().name, c.name);
    EXPECT_TRUE(knownZone(found.front().zone));
    EXPECT_EQ(found.front().zone.substr(0, 4), std::string(c.zone).substr(0, 4));
    if (*c.title) {
      EXPECT_EQ(townTitle(found.front()), c.title);
    }
  }
  // The town that has the old name today is still listed; a prefix match comes after.
  const auto sverdlovsk = findTowns("Свердловск");
  EXPECT_TRUE(has(sverdlovsk, "Свердловск", "Украина"));
  const auto kalinin = findTowns("Калинин");
  ASSERT_GE(kalinin.size(), 2u);
  EXPECT_TRUE(has(kalinin, "Калининград", "Россия"));
  // Each town once, whichever names reached it.
  const auto astana = findTowns("Нур-Султан");
  ASSERT_FALSE(astana.empty());
  EXPECT_EQ(townTitle(astana.front()), "Нур-Султан — ныне Астана");
  EXPECT_EQ(std::count_if(astana.begin(), astana.end(),
                          [](const Town& p) { return p.countryCode == "KZ"; }),
            1);
}

TEST(Atlas, TheNearestTownOfTypedCoordinates) {
  // Khimki lies 20 km north-west of Moscow's centre; Anadyr only the table adds.
  const auto khimki = nearestTown(55.89, 37.44);
  ASSERT_TRUE(khimki);
  EXPECT_EQ(khimki->zone, "Europe/Moscow");
  EXPECT_EQ(khimki->name, "Химки");
  const auto anadyr = nearestTown(64.70, 177.40);
  ASSERT_TRUE(anadyr);
  EXPECT_EQ(anadyr->name, "Анадырь");
  EXPECT_EQ(anadyr->zone, "Asia/Anadyr");
  // Across the date line the nearest is still found by the angle, not by the degrees.
  EXPECT_EQ(nearestTown(-21.14, -175.2)->countryCode, "TO");
}

TEST(Atlas, NothingForTextThatNamesNoTown) {
  EXPECT_TRUE(findTowns("").empty());
  EXPECT_TRUE(findTowns("   ").empty());
  EXPECT_TRUE(findTowns(", Россия").empty());
  EXPECT_TRUE(findTowns("Ыыыхщ").empty());
  EXPECT_EQ(findTowns("М", 7).size(), 7u);
}

TEST(Atlas, PlainSpellingKeepsCyrillicAndDropsOtherAccents) {
  EXPECT_EQ(plainSpelling("São Paulo"), "Sao Paulo");
  EXPECT_EQ(plainSpelling("Odes’ka Oblast’"), "Odes'ka Oblast'");
  EXPECT_EQ(plainSpelling("Орёл, Йошкар-Ола"), "Орёл, Йошкар-Ола");
  EXPECT_EQ(plainSpelling("Łódź"), "Łodz");  // Ł has no accent to drop: a screen shows "?"
}

// The index made at build time is the one the database gives now, entry for entry (the folded
// Cyrillic and Latin names with е for ё, the country codes the renamed towns step matches, the
// population that ranks, the coordinates): so every query, by either language, an old name or a
// prefix, has the same answers as with the index made at run time.
TEST(Atlas, TheBuiltIndexIsTheDatabasesIndex) {
  const auto built = atlasIndex();
  const auto now = readAtlasIndex();
  ASSERT_EQ(built.size(), now.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    SCOPED_TRACE(now[i].nameLatin);
    EXPECT_EQ(built[i].name, now[i].name);
    EXPECT_EQ(built[i].nameLatin, now[i].nameLatin);
    EXPECT_EQ(built[i].countryCode, now[i].countryCode);
    EXPECT_EQ(built[i].title, now[i].title);
    EXPECT_EQ(built[i].region, now[i].region);
    EXPECT_EQ(built[i].country, now[i].country);
    EXPECT_EQ(built[i].titleLatin, now[i].titleLatin);
    EXPECT_EQ(built[i].regionLatin, now[i].regionLatin);
    EXPECT_EQ(built[i].countryLatin, now[i].countryLatin);
    EXPECT_EQ(built[i].zone, now[i].zone);
    EXPECT_EQ(built[i].population, now[i].population);
    EXPECT_EQ(built[i].index, now[i].index);
    EXPECT_EQ(built[i].latitude, now[i].latitude);
    EXPECT_EQ(built[i].longitude, now[i].longitude);
    if (HasFailure()) break;
  }
  // The folding the queries use agrees with the index's: ё as е, capitals as small letters.
  auto indexed = [&](std::string_view folded) {
    return std::any_of(built.begin(), built.end(), [&](const AtlasEntry& e) {
      return e.name == folded || e.nameLatin == folded;
    });
  };
  for (const char* text : {"Королёв", "Королев", "ОДЕССА", "Yekaterinburg"})
    EXPECT_TRUE(indexed(foldName(text))) << text;
}

}  // namespace
}  // namespace zodrin::civil
