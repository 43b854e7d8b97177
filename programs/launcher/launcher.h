// The launcher: the title screen with the main menu, the Portrait and Forecast submenus, and
// the starting of the package's module programs from UTIL with the command line "EXE".
// The programs hand over through the exchange file UTIL\BUF: the launcher writes "E" at its
// start, "W" when the package is closed and "G" before the rectification chain; the modules
// answer with the letters read by the module loop and the chain.
#pragma once

#include <array>
#include <string_view>

#include "platform/dos.h"
#include "platform/rect.h"
#include "store/records/records.h"

namespace zodrin::launcher {

// A main-menu button. The caption is drawn in colour 0 with its hot letter blank, then the
// hot letter alone over the blank in colour 12 (hot < 0: the whole caption in colour 15).
struct MenuButton {
  Rect rect;
  std::string_view caption;  // CP866
  int hot;                   // index of the hot letter in the caption, or -1
  int colour;                // colour of the bar
  std::array<int, 4> keys;   // Latin capital and small, Cyrillic capital and small (CP866)
};

enum class ButtonId : int { Portrait = 0, Forecast = 1, Compatibility = 2, Esc = 3 };
extern const std::array<MenuButton, 4> kMainButtons;

// What a submenu item starts.
enum class ItemAction { NewPerson, FromArchive, Rectification, LongTerm, ForAMonth, ForADay };

// A submenu item: caption as stored (hot letter blank) and the hot-letter text over it.
struct SubmenuItem {
  Rect rect;
  std::string_view caption, hotText;  // CP866
  std::array<int, 4> keys;
  ItemAction action;
};

struct Submenu {
  ButtonId button;  // the main button it opens above
  Rect savedArea;   // the screen under it, restored when it closes
  Rect zone;        // a press outside this closes the submenu
  std::array<SubmenuItem, 3> items;
  bool ownKeyCloses;             // the main button's key closes it (Portrait) or not (Forecast)
  std::array<int, 4> inertKeys;  // keys that do nothing here (0: none)
  int textBackground;            // text-screen background after Esc
};
extern const Submenu kPortraitMenu;
extern const Submenu kForecastMenu;

// The module programs, as the launcher starts them.
namespace program {
inline constexpr std::string_view kKolb = "UTIL\\KOLB.EXE";
inline constexpr std::string_view kKolt = "UTIL\\KOLT.EXE";
inline constexpr std::string_view kKolv = "UTIL\\KOLV.EXE";
inline constexpr std::string_view kWems = "UTIL\\WEMS.EXE";
inline constexpr std::string_view kMeran = "UTIL\\MERAN.EXE";
inline constexpr std::string_view kQf = "UTIL\\QF.EXE";
inline constexpr std::string_view kQj = "UTIL\\QJ.EXE";
inline constexpr std::string_view kQz = "UTIL\\QZ.EXE";
inline constexpr std::string_view kYuh = "UTIL\\YUH.EXE";
}  // namespace program

inline constexpr std::string_view kTitlePicture = "UTIL\\AQ";

// --- drawing (title_screen.cpp) ------------------------------------------------------------
// Start-up steps from the graphics start to the mouse at (500, 350) with the cursor shown.
void drawTitleScreen();
void drawButton(const MenuButton& b);
// The button's outline in the pressed colours for 300 ms, then the button as it was.
void flashButton(const MenuButton& b);
void drawSubmenuItems(const Submenu& menu);

// --- the exchange file and module programs (modules.cpp) -----------------------------------
// Rewrites UTIL\BUF with the letter alone; a failure ends the program with its DOS code.
void writeStatusLetter(Status status);
// The first character of UTIL\BUF; a missing or empty file ends the program with its code.
Status readStatusLetter();
// Runs the program with the command line "EXE" and waits. False, after a message the user
// dismisses, when the program could not be run. A program that ran answers with its letter,
// whatever its exit code.
bool startModule(std::string_view programPath);
// The letter the last module left. After an exit code other than 0 and a letter outside
// `understood` (the letters the step acts on): 0, after a message naming the program and
// its code that the user dismisses.
char letterAfterModule(std::string_view understood);

// What the launcher does after a submenu item.
enum class Next { StayInSubmenu, EndLauncher };
Next moduleLoop();
Next rectificationChain();
[[noreturn]] void endLauncher();  // closes graphics, exit code 0
void closeIfClosing();            // "W" into UTIL\BUF once a window of the package was closed

// --- the menus (menus.cpp) ------------------------------------------------------------------
// The launcher's whole run after platformStart: "E" into UTIL\BUF, the title screen, the
// main loop. Never returns.
[[noreturn]] void runLauncher();

// A key as the menus see it: a CP866 code, or -1 for an extended key (its scan code read).
int readMenuKey();

}  // namespace zodrin::launcher
