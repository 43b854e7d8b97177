// The common frame of the analysis screens, in the chart screen's look: the background in
// colour 7, a title banner, a white panel for the contents, the Esc button in the chart
// screen's place, and the wait for the user to leave with Esc or a click on that button.
#pragma once

#include <cstdint>
#include <string_view>

namespace zodrin::screens {

// The content panel of a full analysis screen.
inline constexpr int kPanelX1 = 10, kPanelY1 = 40, kPanelX2 = 630, kPanelY2 = 425;

// Hides the cursor, fills the screen with colour 7, draws the title banner with the CP866
// title, the content panel and the Esc button; leaves the default font justified left and top.
void drawScreenFrame(std::string_view title);

// A white panel with a dark grey frame.
void drawPanel(int x1, int y1, int x2, int y2);
// The Esc button is the chart screen's own: wheel::drawEscButton (views/wheel.h).

// Text in the default 8x8 font, justified left and top (or centred on x).
void text(int x, int y, int colour, std::string_view cp866);
void textCentred(int x, int y, int colour, std::string_view cp866);

// What a screen leaves in commandExitKey: 0, so that the chart screen is rebuilt (or, for
// the wheel-centre panel, so that a later command is not kept from rebuilding it).
inline constexpr int16_t kRebuildChart = 0;

// Shows the cursor and waits until Esc is read or the Esc button is clicked (a press that
// begins inside it); other keys are read and ignored. Waits for the button to be released
// so that the click does not reach the chart screen's own Esc zone, hides the cursor and
// returns kRebuildChart.
[[nodiscard]] int16_t waitForLeave();

}  // namespace zodrin::screens
