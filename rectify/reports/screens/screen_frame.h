// The common frame of the analysis screens: the full-screen background in the chart
// screen's colours, a title, the Esc button in the chart screen's place, and the wait for
// the user to leave with Esc or a click on that button.
#pragma once

#include <string_view>

namespace zodrin::screens {

// The Esc button of every analysis screen: the same place and look as the chart screen's.
inline constexpr int kEscX1 = 570, kEscY1 = 437, kEscX2 = 620, kEscY2 = 457;

// Hides the cursor, fills the screen with colour 7, draws the title band with the CP866
// title, and the Esc button.
void drawScreenFrame(std::string_view title);

// Shows the cursor and waits until Esc is read or the Esc button is clicked (a press that
// begins inside it); other keys are read and ignored. Waits for the button to be released
// so that the click does not reach the chart screen's own Esc zone, hides the cursor and
// leaves commandExitKey at 0 so that the chart screen is rebuilt.
void waitForLeave();

}  // namespace zodrin::screens
