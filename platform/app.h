// Program entry glue: every program's main calls platformStart first.
//
//   int main(int argc, char** argv) {
//     zodrin::platformStart(argc, argv, "MERAN");
//     ...
//   }
//
// Back end: headless when ZODRIN_HEADLESS=1 or the flag --headless is given (the flag also
// sets ZODRIN_HEADLESS=1 so that child programs inherit it), else the SDL window. The window
// is opened here, hidden until initGraph, so that a display that cannot be opened stops the
// program before it writes anything (one line with the hint to use ZODRIN_HEADLESS=1, exit 1).
// Fonts are loaded here too, from the UTIL folder: $ZODRIN_UTIL, else UTIL of the current
// directory (the installation root); a missing font file: one line naming it, exit 1.
// Headless, the script ($ZODRIN_SCRIPT) is read here; an unreadable or malformed script:
// one line naming the file (and line), exit 1.
// platformStart is the window library's (zodrin_window, platform/sdl/start.cpp): a program
// links it; the libraries below the programs link only the platform layer, which has no SDL.
#pragma once

#include <string>
#include <string_view>

namespace zodrin {

void platformStart(int argc, char** argv, std::string_view programName);

std::string_view programName();
bool headless();
const std::string& utilDir();  // host path of the folder the fonts come from

// True once the user closed a window of the package (this program's or a child's): every
// program then leaves as Esc leaves it, and the launcher closes the package (platform/session.cpp).
bool packageClosing();

}  // namespace zodrin
