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
#pragma once

#include "rectify/reports/reports.h"
