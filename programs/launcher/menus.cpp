// The main loop and the two submenus: keys and left-button presses, polled.
#include <algorithm>

#include "programs/launcher/launcher.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse/mouse.h"

namespace zodrin::launcher {
namespace {

// Polls keyboard and mouse in two nested loops, one for the main menu and one for an open submenu,
// and turns what it finds into program starts or the end of the launcher. A press goes from the
// main loop through the button's flash into a submenu, a module or the exit. A submenu keeps the
// pixels it covers until it closes, and control returns to the main loop only after they are put
// back. Leaving the launcher ends the process from inside the nested calls.
constexpr int kEscKey = 27;

// The key > 0 test keeps the 0 fillers in a key list and the -1 of an extended key from ever
// matching.
bool hasKey(const std::array<int, 4>& keys, int key) {
  return key > 0 && std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool pointerIn(const Rect& r) { return mouse::mouseInRect(r); }

bool leftButtonDown() {
  int buttons = 0, x = 0, y = 0;
  mouse::mouseRead(buttons, x, y);
  return (buttons & 1) != 0;
}

// The ButtonId value is the index, so the order of kMainButtons must follow the enum.
const MenuButton& button(ButtonId id) { return kMainButtons[static_cast<int>(id)]; }

Next runItem(ItemAction action) {
  switch (action) {
    case ItemAction::NewPerson:
      return startModule(program::kKolb) ? moduleLoop() : Next::StayInSubmenu;
    case ItemAction::FromArchive:
      return startModule(program::kKolt) ? moduleLoop() : Next::StayInSubmenu;
    case ItemAction::Rectification:
      return rectificationChain();
    case ItemAction::LongTerm:
      // The forecast modules' letter is not read here: once one has run, the launcher ends.
      return startModule(program::kQf) ? Next::EndLauncher : Next::StayInSubmenu;
    case ItemAction::ForAMonth:
      return startModule(program::kQj) ? Next::EndLauncher : Next::StayInSubmenu;
    case ItemAction::ForADay:
      return startModule(program::kQz) ? Next::EndLauncher : Next::StayInSubmenu;
  }
  return Next::StayInSubmenu;
}

void startItem(const SubmenuItem& item) {
  // Returns only when the submenu is to stay open.
  if (runItem(item.action) == Next::EndLauncher) endLauncher();
}

// Esc in a submenu: the package start reads the "E" written at the launcher's start and shows
// the menu again, so UTIL\BUF is left as it is.
[[noreturn]] void leaveFromSubmenu(const Submenu& menu) {
  flashButton(button(ButtonId::Esc));
  // Must precede the exit, so that a closed window still replaces the "E" with "W".
  closeIfClosing();
  gfx::closeGraph();
  con::setTextColours(gfx::LightCyan, menu.textBackground);
  dos::exitProgram(0);
}

void closeSubmenu(const gfx::SavedArea& saved) {
  mouse::mouseHide();
  gfx::restoreArea(saved);
  mouse::mouseShow();
}

// Returns when the submenu has closed and its area is restored.
void runSubmenu(const Submenu& menu) {
  mouse::mouseHide();
  const auto& a = menu.savedArea;
  // Taken before the items are drawn and with the cursor hidden, so neither gets into the restored
  // picture.
  const gfx::SavedArea saved = gfx::saveArea(a.x1, a.y1, a.x2, a.y2);
  drawSubmenuItems(menu);
  mouse::mouseShow();
  const MenuButton& own = button(menu.button);
  for (;;) {
    if (con::keyPressed()) {
      const int key = readMenuKey();
      if (key == kEscKey) leaveFromSubmenu(menu);
      auto item = std::find_if(menu.items.begin(), menu.items.end(),
                               [key](const SubmenuItem& i) { return hasKey(i.keys, key); });
      if (item != menu.items.end()) {
        startItem(*item);
      } else if (hasKey(own.keys, key)) {
        flashButton(own);
        if (menu.ownKeyCloses) return closeSubmenu(saved);
      } else if (!hasKey(menu.inertKeys, key)) {
        // An extended key arrives as -1, matches no list and so closes the submenu.
        return closeSubmenu(saved);
      }
      continue;
    }
    if (!leftButtonDown()) continue;
    auto item = std::find_if(menu.items.begin(), menu.items.end(),
                             [](const SubmenuItem& i) { return pointerIn(i.rect); });
    if (item != menu.items.end()) {
      startItem(*item);
    } else if (pointerIn(own.rect)) {
      // Stays open, since the press that opened the submenu may still be held down here.
      flashButton(own);
    } else if (!pointerIn(menu.zone)) {
      return closeSubmenu(saved);
    }
  }
}

void pressButton(ButtonId id) {
  flashButton(button(id));
  switch (id) {
    case ButtonId::Portrait:
      return runSubmenu(kPortraitMenu);
    case ButtonId::Forecast:
      return runSubmenu(kForecastMenu);
    case ButtonId::Compatibility:
      if (startModule(program::kYuh)) endLauncher();
      return;
    case ButtonId::Esc:
      writeStatusLetter(Status::Close);
      endLauncher();
  }
}

int buttonForKey(int key) {
  for (std::size_t i = 0; i < kMainButtons.size(); ++i)
    if (hasKey(kMainButtons[i].keys, key)) return static_cast<int>(i);
  return -1;
}

int buttonUnderPointer() {
  for (std::size_t i = 0; i < kMainButtons.size(); ++i)
    if (pointerIn(kMainButtons[i].rect)) return static_cast<int>(i);
  return -1;
}

}  // namespace

int readMenuKey() {
  const int key = con::readKey();
  // Left arrow, for example, gives 0 and then 75; left unread, the 75 would next pass for a
  // capital K.
  if (key != 0) return key;
  con::readKey();  // the scan code of an extended key, which no menu uses
  return -1;
}

void runLauncher() {
  writeStatusLetter(Status::Escape);
  drawTitleScreen();
  for (;;) {
    int b = -1;
    // Waiting keys go first; the mouse is looked at only when there are none.
    if (con::keyPressed())
      b = buttonForKey(readMenuKey());
    else if (leftButtonDown())
      b = buttonUnderPointer();
    if (b >= 0) pressButton(static_cast<ButtonId>(b));
  }
}

}  // namespace zodrin::launcher
