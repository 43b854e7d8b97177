// The rectification sweep: the whole chart at every quarter hour of the birth day, the
// stretches of the day over which the eight verdicts stay the same ("variants") and what
// changes between one stretch and the next.
//
// The trial times run from 00:00 to 23:45 of the birth date in 15-minute steps, shifted by
// the birth minute's offset within its quarter hour so that the recorded birth time is one of
// them (a birth at 07:05 gives 00:05, 00:20, ..., 23:50); every step keeps birthSecond. Each
// step is a full computeChart of the person with birthHour and birthMinute set to the trial
// time: the chart that stepping the set time there and accepting it would give.
//
// Everything here is plain data and pure functions (no screen, no files).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/chart/chart.h"

namespace zodrin {

inline constexpr int kSweepSteps = 96;
inline constexpr int kSweepStepMinutes = 15;
inline constexpr int kVerdictSlots = 8;

using Verdicts = std::array<int16_t, 9>;  // CriterionVerdict slots 1..8 (element 0 unused)

// One trial time and its chart.
struct SweepStep {
  int16_t day = 0, month = 0, year = 0;  // the trial date (UT)
  int16_t hour = 0;
  int16_t minute = 0;
  ChartRecord chart;
  int ascendantSign = 0;  // sign 0 Aries .. 11 Pisces of Cusp[1]
  int midheavenSign = 0;  // of Cusp[10]
};

// A maximal run of adjacent steps whose eight verdicts are all equal.
struct SweepVariant {
  int firstStep = 0;
  int lastStep = 0;
  Verdicts verdicts{};
};

// One verdict that differs across a boundary.
struct VerdictChange {
  int criterion = 0;  // 1..8, evaluation order
  int slot = 0;       // its CriterionVerdict slot (criterion 7 -> 8, criterion 8 -> 7)
  int16_t from = 0;
  int16_t to = 0;
};

struct SignChange {
  bool changed = false;
  int from = 0;
  int to = 0;
};

// The boundary between step - 1 and step, where one variant ends and the next begins.
struct SweepBoundary {
  int step = 0;
  std::vector<VerdictChange> changes;  // in criterion order; never empty
  SignChange ascendant;
  SignChange midheaven;
};

struct Sweep {
  int16_t day = 0, month = 0, year = 0, second = 0;  // the birth date and birthSecond
  std::array<SweepStep, kSweepSteps> steps;
  std::vector<SweepVariant> variants;     // in time order; they cover steps 0..95
  std::vector<SweepBoundary> boundaries;  // boundaries[i] lies between variants[i] and [i + 1]
  int birthStep = -1;                     // the step at the recorded birth time, or -1
};

// The minute offset of the steps: the birth minute's place within its quarter hour (0..14).
int sweepMinuteOffset(const BirthData& person);
// The trial time of a step as (hour, minute).
int16_t sweepStepHour(int step);
int16_t sweepStepMinute(const BirthData& person, int step);
// The birth with its time moved to the step's trial time (date and seconds kept).
BirthData birthAtStep(const BirthData& person, int step);
// The step whose trial time is hour:minute, or -1 when no step has that time.
int sweepStepAt(const BirthData& person, int hour, int minute);

// The sign (0..11) of a longitude in degrees; 360 counts as Aries.
int signOf(double longitude);

// The whole sweep: 96 charts, then the variants and the boundaries between them.
Sweep computeSweep(const BirthData& person);
// The same over a window of 96 quarter hours that is not the UT date: it begins
// `stepsBefore` steps (0..95) before the recorded moment, which is step `stepsBefore`, and
// runs across midnight with the dates (the person's local day of birth; the recorded moment
// ± 12 hours with 48). A stored date or time that is no calendar's gets the UT date's sweep.
Sweep computeSweep(const BirthData& person, int stepsBefore);
// The step at a trial date and time, or -1.
int sweepStepOf(const Sweep& sweep, int day, int month, int year, int hour, int minute);

// Variants and boundaries of steps whose charts are filled (used by computeSweep).
std::vector<SweepVariant> sweepVariants(const std::array<SweepStep, kSweepSteps>& steps);
std::vector<SweepBoundary> sweepBoundaries(const std::array<SweepStep, kSweepSteps>& steps,
                                           const std::vector<SweepVariant>& variants);

// The variant that holds a step (index into sweep.variants).
int variantOfStep(const Sweep& sweep, int step);
// The boundary at a step (the step begins a variant other than the first), or nullptr.
const SweepBoundary* boundaryAt(const Sweep& sweep, int step);

// "HH:MM" of a step's trial time.
std::string formatSweepTime(const SweepStep& step);

}  // namespace zodrin
