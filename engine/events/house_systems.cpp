/*
 * Connects the HouseSystem values with their identifiers, names and library letters, and turns
 * Swiss Ephemeris house results into a Houses. Calculation from a moment and calculation from a
 * RAMC both take the letter from the table and pass through fromLibrary, which records the system
 * asked for beside the one whose cusps were given. fallbackNotice later compares those two to word
 * its message.
 */
#include "engine/events/house_systems.h"

#include <swephexp.h>

#include <string>

namespace zodrin::events {
namespace {

// Rows must stay in HouseSystem order: houseSystemRow uses the enum value as the index, so a row
// out of place would send another system's letter to the library.
constexpr std::array<HouseSystemRow, kHouseSystemCount> kSystems{{
    {HouseSystem::Placidus, "placidus", "Placidus", "Плацидус", 'P'},
    {HouseSystem::Koch, "koch", "Koch", "Кох", 'K'},
    {HouseSystem::Regiomontanus, "regiomontanus", "Regiomontanus", "Региомонтан", 'R'},
    {HouseSystem::Campanus, "campanus", "Campanus", "Кампанус", 'C'},
    {HouseSystem::Equal, "equal", "Equal", "Равнодомная", 'E'},
    {HouseSystem::WholeSign, "whole-sign", "Whole Sign", "Целые знаки", 'W'},
    {HouseSystem::Porphyry, "porphyry", "Porphyry", "Порфирий", 'O'},
    {HouseSystem::Topocentric, "topocentric", "Topocentric", "Топоцентрическая", 'T'},
    {HouseSystem::Alcabitius, "alcabitius", "Alcabitius", "Алькабитиус", 'B'},
    {HouseSystem::Morinus, "morinus", "Morinus", "Моринус", 'M'},
}};

// The library answers ERR where the system has no cusps, and has then filled Porphyry's.
Houses fromLibrary(int result, HouseSystem system, const double* cusps, const double* ascmc) {
  Houses h;
  h.asked = system;
  h.used = result < 0 ? HouseSystem::Porphyry : system;
  // The library numbers cusps from 1 and leaves element 0 unused, which is why the callers' arrays
  // hold 13 doubles.
  for (int k = 1; k <= 12; ++k) h.angles.cusp[k] = cusps[k];
  h.angles.asc = ascmc[SE_ASC];
  h.angles.mc = ascmc[SE_MC];
  h.angles.ramc = ascmc[SE_ARMC];
  return h;
}

}  // namespace

const std::array<HouseSystemRow, kHouseSystemCount>& houseSystemTable() { return kSystems; }
const HouseSystemRow& houseSystemRow(HouseSystem s) { return kSystems[static_cast<int>(s)]; }

std::optional<HouseSystem> houseSystemOfId(std::string_view id) {
  for (const HouseSystemRow& row : kSystems)
    if (id == row.id) return row.system;
  return std::nullopt;
}

std::string houseSystemIds() {
  std::string s;
  // The separator is empty only while s is, so the list starts "placidus, koch" with no leading
  // comma.
  for (const HouseSystemRow& row : kSystems) s += (s.empty() ? "" : ", ") + std::string(row.id);
  return s;
}

Houses preciseHouses(double jdUt, double latitude, double longitude, HouseSystem system,
                     Theory theory) {
  const double obliquity = trueObliquity(jdUt, theory);
  Houses h = preciseCusps(jdUt, latitude, longitude, system, theory);
  h.angles.obliquity = obliquity;
  return h;
}

Houses preciseCusps(double jdUt, double latitude, double longitude, HouseSystem system,
                    Theory theory) {
  // The houses need the ephemeris only for the obliquity and nutation.
  double cusps[13];
  double ascmc[10];
  // Only Moshier needs a flag; with 0 the library takes its default ephemeris.
  const int r = detail::housesEx(jdUt, theory == Theory::Moshier ? SEFLG_MOSEPH : 0, latitude,
                                 longitude, houseSystemRow(system).letter, cusps, ascmc);
  return fromLibrary(r, system, cusps, ascmc);
}

Houses housesOfRamc(double ramc, double latitude, double obliquity, HouseSystem system) {
  double cusps[13];
  double ascmc[10];
  const int r =
      detail::housesOfRamc(ramc, latitude, obliquity, houseSystemRow(system).letter, cusps, ascmc);
  Houses h = fromLibrary(r, system, cusps, ascmc);
  // fromLibrary leaves the obliquity unset, so the caller's own value is stored with the cusps
  // computed from it.
  h.angles.obliquity = obliquity;
  return h;
}

std::string fallbackNotice(const Houses& h) {
  if (!h.fellBack()) return "";
  return std::string("beyond the polar circle ") + houseSystemRow(h.asked).name +
         " cusps do not exist: Porphyry cusps are given";
}

}  // namespace zodrin::events
