// The motherhood / fatherhood panel: the findings of the fifth house in a box over a
// striped background, until Esc or a click on the panel's Esc button.
#pragma once

#include <cstdint>

#include "engine/parenthood/findings.h"

namespace zodrin {

// The y of the box's bottom edge and of the Esc button for n lines.
inline constexpr int parenthoodBoxBottom(int n) { return 15 * n + 203; }

// Draws the background, the box sized for the findings' lines, the Esc button, the
// heading and the lines (the cursor hidden meanwhile).
void drawParenthoodPanel(const ParenthoodFindings& f);
// Shows the cursor and waits for Esc or a press on the Esc button of a box of n lines;
// other keys are read and ignored. Hides the cursor again.
void waitParenthoodPanel(int n);

// The whole panel for the moment T, local sidereal time and the birth place.
void parenthoodPanel(char& sex, double T, double siderealTime, int16_t latitudeDeg,
                     int16_t latitudeMin, int16_t longitudeDeg, int16_t longitudeMin);

}  // namespace zodrin
