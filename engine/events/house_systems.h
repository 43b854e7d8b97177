// The house systems of the precise engine (Swiss Ephemeris): Placidus, the default, and the
// other systems astrologers choose. Beyond the polar circle some ecliptic degrees never rise,
// and the systems built on the semi-arcs (Placidus, Koch) have no cusps there: the library
// then gives Porphyry's cusps, and the result says so.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/events/precise.h"

namespace zodrin::events {

enum class HouseSystem : int {
  Placidus,
  Koch,
  Regiomontanus,
  Campanus,
  Equal,
  WholeSign,
  Porphyry,
  Topocentric,
  Alcabitius,
  Morinus,
};
inline constexpr int kHouseSystemCount = 10;

struct HouseSystemRow {
  HouseSystem system;
  const char* id;      // on the command line and in the JSON
  const char* name;    // English
  const char* nameRu;  // UTF-8
  char letter;         // the library's code
};

const std::array<HouseSystemRow, kHouseSystemCount>& houseSystemTable();
const HouseSystemRow& houseSystemRow(HouseSystem s);
std::optional<HouseSystem> houseSystemOfId(std::string_view id);
// "placidus, koch, ...": for messages.
std::string houseSystemIds();

struct Houses {
  Angles angles;  // the Ascendant and Midheaven proper; the cusps of the system used
  HouseSystem asked = HouseSystem::Placidus;
  HouseSystem used = HouseSystem::Placidus;  // Porphyry where the one asked has no cusps
  bool fellBack() const { return used != asked; }
};

// The angles and the cusps of `system` at jdUt for a place (latitude north, longitude east
// positive, degrees).
Houses preciseHouses(double jdUt, double latitude, double longitude, HouseSystem system,
                     Theory theory = Theory::Files);

// The same without the obliquity (left 0): one library call, for a table of many moments.
Houses preciseCusps(double jdUt, double latitude, double longitude, HouseSystem system,
                    Theory theory = Theory::Files);
// The same from a right ascension of the Midheaven and an obliquity (a progressed or
// directed sky, where no moment has those angles).
Houses housesOfRamc(double ramc, double latitude, double obliquity, HouseSystem system);

// "beyond the polar circle Koch cusps do not exist: Porphyry cusps are given" (English).
std::string fallbackNotice(const Houses& h);

}  // namespace zodrin::events
