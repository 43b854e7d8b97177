// What the small module programs share: their screen frame, the exchange file, waiting for
// the user, buttons that answer the mouse.
#pragma once

#include <string>
#include <string_view>

#include "platform/rect.h"
#include "store/records/records.h"  // kExchangeFile, kArchiveFolder

namespace zodrin::modules {

// Rewrites UTIL\BUF: the letter, and the person file name when one is given. A failure ends
// the program with its DOS code.
void writeStatus(Status status, std::string_view personFileName = {});

// Opens graphics and draws the module's screen: blue, with the title band at the top.
void drawModuleFrame(std::string_view title);

// The text cut or filled with blanks to n characters: a column of a list.
std::string pad(std::string s, std::size_t n);

// The help line at the foot of the screen, under the buttons (centred, in light grey).
void drawHelpLine(std::string_view text);

// A message line near the bottom (empty text clears it).
void showMessage(std::string_view text, int colour);

// A button as the package draws them: bar, black inner outline, caption in colour 0.
void drawButton(const Rect& box, std::string_view caption, int colour);
bool pressedIn(const Rect& box);  // the left button is down with the pointer in the box

// Extended keys come as 0 and then the scan code; this gives the scan code + 256.
int readKeyCode();
inline constexpr int kExtended = 256;

// Until a key or a fresh press of a mouse button.
void waitKeyOrClick();

// Asks for a key or a click under what the screen says, waits for it and hands back to the
// launcher with "E".
[[noreturn]] void promptAndLeave();
// A module that cannot go on: its frame with why, in red, then as promptAndLeave.
[[noreturn]] void leaveWithProblem(std::string_view title, std::string_view problem);

}  // namespace zodrin::modules
