// The sweep screen: every verdict of every quarter hour of the birth day on one screen.
//
// A strip chart with one row per criterion (labelled with its theme) and one column per
// trial time, each cell in the verdict's colour (10 favourable, 2 mixed, 7 unfavourable);
// rows for the signs of the Ascendant and the Midheaven; the hours along the top (the date,
// DD.MM, where it changes); the birth time and the current set time marked under the chart; a
// cursor column; under it what changes at the cursor's boundary; the list of variants with
// their time ranges.
//
// Keys: ← → move the cursor one step, PgUp PgDn jump to the previous / next variant boundary,
// Home End to the first / last step, Enter takes the cursor's time, Esc leaves.
//
// Handed the person's events (sweep_events.h), the screen adds under the two sign rows a row
// of the events' score per column (brighter where it is higher), frames the best stretches,
// gives each variant its score, marks in red on the sign rows where MERAN's ephemeris and
// the precise engine put a sign change at different minutes, and opens with Д (L) the
// evidence screen for the cursor's time. ] (Ъ) and [ (Х) jump to the next and the previous
// moment at which a directed or progressed angle is exact for one of the events (the status
// names the moment, the event and the contact; Enter then takes that minute), Backspace goes
// back to where the cursor stood before the jumps; С (C) lists the moments in a panel (↑ ↓
// or a press choose, Enter jumps as ] does, Esc or a press off it closes it). The mouse:
// pressing in the chart puts the cursor on that column (dragging scrubs), the buttons
// "Enter" (500, 437)–(560, 457) and "Esc" (570, 437)–(620, 457) do what their keys do. A
// screen left with the mouse waits for the button to be released, so that the press does
// not reach the screen underneath.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "store/records/person_record.h"
#include "engine/civil/civil_time.h"
#include "views/screens/sweep_events.h"
#include "views/wheel.h"
#include "engine/sweep/sweep.h"

namespace zodrin {

// A set moment as the chart screen keeps it (no seconds: they are birthSecond).
struct SetMoment {
  int16_t day = 0, month = 0, year = 0, hour = 0, minute = 0;
  bool operator==(const SetMoment&) const = default;
};

// The person's own clock at every step, when the side file gives one: the hours along the
// top are then the local ones above the UT ones, and the times on the screen local with
// the UT beside them.
struct SweepLocalTimes {
  std::vector<civil::DateTime> at;  // one per step
};

// Runs the screen on the person's sweep (computeSweep, computed by the caller). `current` is
// the set moment the chart screen shows (marked when it is one of the steps; the cursor
// starts there, else at the birth time). Returns the cursor's trial moment after Enter,
// nothing after Esc. The screen is left as drawn: the caller redraws its own.
std::optional<SetMoment> sweepScreen(const PersonRecord& person, const Sweep& sweep,
                                     const SetMoment& current,
                                     const SweepLocalTimes* local = nullptr,
                                     const SweepEvents* events = nullptr);

// ---- The pieces, for tests and the benchmark ----

struct SweepView {
  const PersonRecord* person = nullptr;
  const Sweep* sweep = nullptr;
  SetMoment current;
  int setStep = -1;  // the step of `current`, or -1 when it is not one of the steps
  int cursor = 0;
  const SweepLocalTimes* local = nullptr;  // nullptr: UT only
  const SweepEvents* events = nullptr;     // the events' parts, when the caller has them
  ExactJumps jumps;  // ] and [: the exact moments, the one jumped to, the cursor before them
};
SweepView makeSweepView(const PersonRecord& person, const Sweep& sweep, const SetMoment& current,
                        const SweepLocalTimes* local = nullptr,
                        const SweepEvents* events = nullptr);
// Whether the view has the event row (some event to score).
bool hasEventRow(const SweepView& view);

enum class SweepAction { None, Moved, Accept, Leave, Evidence };
// A key as the console gives it: a CP866 code, or (extended = true) the scan code that
// follows a 0.
SweepAction sweepKey(SweepView& view, int code, bool extended);
// The trial moment Enter takes: the jump's minute while one is shown, else the cursor's step.
SetMoment chosenMoment(const SweepView& view);
// The settable moment nearest a second of the sweep's window (its step's moment moved on by
// whole minutes: the chart's times keep the birth's seconds).
SetMoment momentOfSecond(const Sweep& sweep, const events::Window& w, int second);
// The other way: the second of the window a set moment stands for (with the birth's seconds).
int secondOfMoment(const Sweep& sweep, const events::Window& w, const SetMoment& m);
// Where PgDn and PgUp go: the first step of the next variant after the cursor (the cursor
// itself when there is none), and the nearest variant start before the cursor (step 0 of
// the first variant counts; the cursor itself at step 0).
int nextBoundaryStep(const Sweep& sweep, int cursor);
int previousBoundaryStep(const Sweep& sweep, int cursor);
// The set moment of a step: the step's trial date and time.
SetMoment setMomentOfStep(const Sweep& sweep, int step);

void drawSweepScreen(const SweepView& view);

// Geometry of the strip chart.
namespace sweeplayout {
inline constexpr int kChartX = 158;  // left edge of column 0
inline constexpr int kColumnWidth = 5;
inline constexpr int kChartTop = 38;  // top of row 0
inline constexpr int kRowPitch = 14;
inline constexpr int kCellHeight = 12;
inline constexpr int kAscendantRow = 8;  // rows 0..7 are criteria 1..8
inline constexpr int kMidheavenRow = 9;
inline constexpr int kAngleGap = 4;  // extra space above the two sign rows
inline constexpr Rect kEnterButton{500, 437, 560, 457};
inline constexpr Rect kEscButton = wheel::kEscButton;  // where the chart screen has its own
constexpr int columnX(int step) { return kChartX + step * kColumnWidth; }
constexpr int rowY(int row) {
  return kChartTop + row * kRowPitch + (row >= kAscendantRow ? kAngleGap : 0);
}
constexpr int chartRight() { return columnX(kSweepSteps) - 1; }
constexpr int chartBottom() { return rowY(kMidheavenRow) + kCellHeight - 1; }
// The event row, under the sign rows; the screen below it moves down by its height, and the
// variant list then shows three columns of nine with their scores.
inline constexpr int kEventRowY = rowY(kMidheavenRow) + kRowPitch + kAngleGap;
inline constexpr int kEventRowShift = kEventRowY + kCellHeight - 1 - chartBottom();
// Where a press puts the cursor on a column.
constexpr Rect chartArea() { return {kChartX, kChartTop, chartRight(), chartBottom()}; }
}  // namespace sweeplayout

}  // namespace zodrin
