// How the window's key events become keyboard codes (kept apart from the window for tests).
#pragma once

#include <SDL2/SDL_keycode.h>

#include <string_view>
#include <vector>

namespace zodrin::sdlkeys {

int plainKeyCode(SDL_Keycode sym);  // Esc, Enter, Backspace, Tab; else -1
int extendedScan(SDL_Keycode sym);  // arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F10; else -1
// The CP866 codes of a text input (characters outside the code page are dropped).
std::vector<int> textKeys(std::string_view utf8);

}  // namespace zodrin::sdlkeys
