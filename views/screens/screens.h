// The analysis screens of the chart screen (the entries are declared in reports.h):
//
//   key / zone        entry          contents
//   1  ! (bottom)     screen1        the rectification summary: the eight criteria with their
//                                    houses and themes, their scores as bars, their verdicts
//                                    in their colours, the tally of the verdicts
//   4  $ (upper right) screen4       the body table: sign, degree and minute, house,
//                                    retrograde mark, the seven dignity terms, the aspect,
//                                    marked-degree and angle terms, the total and the grade
//   H  Р (top)        screenH        the houses: cusps with signs, rulers and where they
//                                    stand, the bodies in each house
//   D  В (lower right) screenD       the astronomical data: date, Julian day, T, sidereal
//                                    time, RAMC, Ascendant, Midheaven, latitude, longitude
//   .  Ю (upper left) screenPeriod   the aspect grid with orbs, the harmony and tension sums
//   C  С (left)       screenC        the balance of elements, modes and hemispheres
//   F  А (button)     screenF        the help: every command of the chart screen with its
//                                    keys and mouse zone
//   8  * (centre)     screenCentre   a panel over the wheel centre: the angles, the
//                                    luminaries, T, sidereal time, the strongest body and
//                                    the verdict tally (the chart screen is not rebuilt)
//
// Every screen leaves on Esc or a click on its Esc button at (570, 437)-(620, 457).
//
// The entries keep their fixed signatures as one-line adapters: each hands the screen below
// what it draws from (its own parameters, and from the run's records what they do not
// carry) and stores the exit key the screen leaves with in runRecords().commandExitKey.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "views/reports.h"

namespace zodrin::screens {

// Each draws its full screen (the centre panel: over the wheel), waits for the user to leave
// and returns the commandExitKey to leave behind (screens::kRebuildChart).
[[nodiscard]] int16_t summaryScreen(const PersonRecord& p, double T, Coordinates place,
                                    const std::array<CriterionGroup, 9>& groups);
[[nodiscard]] int16_t bodiesScreen(const ChartRecord& c, double T,
                                   const std::array<int16_t, 13>& houses, const Positions& pos);
[[nodiscard]] int16_t housesScreen(const ChartRecord& c, char sex);
// With a current side file the astronomical data also give the person's local time, zone,
// offset and place beside UT.
[[nodiscard]] int16_t astronomyScreen(const PersonRecord& p, double T, double siderealTime,
                                      Coordinates place, const civil::LocalBirth& localBirth = {});
[[nodiscard]] int16_t aspectsScreen(const ChartRecord& c);
[[nodiscard]] int16_t balanceScreen(const ChartRecord& c);
[[nodiscard]] int16_t helpScreen();
// The criterion whose verdict colours round button i of wheel::kRoundButtons (0..7), as the
// help screen and the chart screen's pointer hint name it: "6. Дети (V)".
std::string roundButtonCriterion(int i);
[[nodiscard]] int16_t centrePanel(const PersonRecord& p, const ChartRecord& c, double T,
                                  double siderealTime, Coordinates place);

}  // namespace zodrin::screens
