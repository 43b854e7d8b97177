// The birth and the chart: what the analysis reads and what it computes. Both are plain
// data; computeChart is the one place that fills a ChartRecord.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/ephemeris/body.h"

namespace zodrin {

// What the chart is computed from: the sex and the stored birth moment (UT) and place, as
// the person record holds them (store/records/person_record.h adds the name and the note).
struct BirthData {
  char sex = 0;  // CP866 'М' (0x8C) or 'Ж' (0x86); anything else is read as a man
  int16_t birthDay = 0;
  int16_t birthMonth = 0;
  int16_t birthYear = 0;
  int16_t birthHour = 0;
  int16_t birthMinute = 0;
  int16_t birthSecond = 0;
  int16_t latitudeDeg = 0;
  int16_t latitudeMin = 0;
  int16_t longitudeDeg = 0;  // east positive
  int16_t longitudeMin = 0;
};

inline constexpr char kSexMale = static_cast<char>(0x8C);    // CP866 'М'
inline constexpr char kSexFemale = static_cast<char>(0x86);  // CP866 'Ж'

// Every value computed for the person's birth moment. Arrays are indexed 1..12
// (element 0 unused) so that code reads like the tables: BodyLongitude[Sun], Cusp[10].
struct ChartRecord {
  double T = 0;
  double RAMC = 0;
  std::array<double, 13> BodyLongitude{};
  std::array<double, 13> Cusp{};
  std::array<double, 13> BodyStrength{};
  std::array<int16_t, 13> HousePosition{};
  std::array<int16_t, 13> houseValue{};
  std::array<double, 13> HarmonySum{};
  std::array<double, 13> TensionSum{};
  std::array<double, 21> CriterionScore{};    // 1..20
  std::array<int16_t, 9> CriterionVerdict{};  // 1..8: 7 unfavourable, 10 favourable, 2 mixed
};

// Computes the whole chart for the stored birth moment and place.
void computeChart(const BirthData& birth, ChartRecord& chart);

}  // namespace zodrin
