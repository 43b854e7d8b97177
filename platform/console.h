// Keyboard, delays, the speaker and the text screen after graphics.
//
// Keys are CP866 codes. An extended key (arrows, Home, F1, ...) reads as 0 and then, on the
// next readKey, its scan code: ← 75, → 77, ↑ 72, ↓ 80, Home 71, End 79, PgUp 73, PgDn 81,
// Ins 82, Del 83, F1..F10 59..68. Esc 27, Enter 13, Backspace 8, Tab 9.
//
// keyPressed() that finds no key is an idle poll: the window waits a few milliseconds for
// the next event (an idle program uses almost no processor), the headless screen advances
// its virtual clock and runs the next script lines.
#pragma once

#include <cstdint>

namespace zodrin::con {

namespace scan {
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                     kDown = 80, kPgDn = 81, kIns = 82, kDel = 83, kF1 = 59, kF10 = 68;
}
inline constexpr int kEsc = 27, kEnter = 13, kBackspace = 8, kTab = 9;

bool keyPressed();
int readKey();  // waits for a key

// Delays and sound. Headless, delays cost no real time: they move the virtual clock.
void delay(int ms);
void sound(int hz);
void noSound();
std::int64_t nowMs();  // milliseconds since the program started (virtual clock headless)

// Colours of the text screen once graphics is closed (the launcher's exit). Recorded, and
// logged headless; the host terminal is left as it is.
void setTextColours(int foreground, int background);
int textForeground();
int textBackground();

}  // namespace zodrin::con
