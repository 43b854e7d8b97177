/*
 * Shows the archive's persons as a searchable, sortable list and turns keys and mouse presses into
 * actions for the caller. A view holds the persons as read, plus `shown`, the indices into them
 * that pass the search, in display order; `selected` and `first` are positions in `shown`. Reading
 * the folder leads to refilter, which rebuilds `shown`, and then to selectShown, which keeps the
 * selection in range and on screen. runArchiveList draws and polls until a key or press yields an
 * action; the chooser built on it turns that action into an answer, and the chain entry point
 * writes the answer out as a status.
 */
#include "programs/common/archive_list.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "programs/common/local_columns.h"
#include "programs/common/module_screen.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse/mouse.h"

namespace zodrin::modules {

using namespace zodrin::literals;

namespace {

// Tops of rows lie 18 apart and a box ends 16 below its top: row 0 covers 62..78, row 1 starts at
// 80.
constexpr int kListTop = 62, kRowHeight = 18, kListLeft = 16, kListRight = 624;
constexpr int kSearchY = 396, kButtonTop = 410, kButtonBottom = 429;
// Columns of a line, in characters: file, name, sex, date and time in UT, local time, mark;
// the place takes the rest of the row.
constexpr size_t kFileWidth = 7, kNameWidth = 17, kSexWidth = 2, kDateWidth = 11, kTimeWidth = 9,
                 kLocalWidth = 6, kMarkWidth = 2, kLineWidth = 75;
constexpr char kRectifiedMark = static_cast<char>(0xFB);  // √ in CP866

// Keys without a character code arrive as kExtended plus their scan code, which keeps them apart
// from typed letters.
constexpr int kF3 = kExtended + 61, kF4 = kExtended + 62, kF5 = kExtended + 63,
              kF6 = kExtended + 64, kF7 = kExtended + 65, kF8 = kExtended + 66,
              kDel = kExtended + con::scan::kDel, kIns = kExtended + con::scan::kIns;

// One digit gets a leading zero, so 7 gives "07" and the clock columns stay aligned.
std::string twoDigits(int v) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d", v);
  return s;
}

// The folders are taken relative to the current directory, so the program has to run from the
// installation's root.
archive::Folders installationFolders() { return archive::Folders::of("."); }

// Shared by the drawing and the mouse test, so a press hits the row that is seen. Row 3 gives 62 +
// 3 * 18 = 116, a box from 116 to 132.
Rect rowBox(int visibleRow) {
  const int y = kListTop + visibleRow * kRowHeight;
  return {kListLeft, y, kListRight, y + kRowHeight - 2};
}

int shownCount(const ArchiveView& v) { return static_cast<int>(v.shown.size()); }

// The returned views point at the literals' static bytes and so outlive the call.
std::string_view orderName(archive::Order order) {
  switch (order) {
    case archive::Order::Name:
      return "по имени"_cp866;
    case archive::Order::Birth:
      return "по дате рождения"_cp866;
    case archive::Order::File:
      break;
  }
  return "по файлу"_cp866;
}

// Repeated F3 goes round: file, name, birth date, file again.
archive::Order nextOrder(archive::Order order) {
  switch (order) {
    case archive::Order::File:
      return archive::Order::Name;
    case archive::Order::Name:
      return archive::Order::Birth;
    case archive::Order::Birth:
      break;
  }
  return archive::Order::File;
}

// The upper bound keeps the key within one CP866 byte, as the search text stores it; the Cyrillic
// letters lie from 128 up.
bool printable(int key) { return key >= 32 && key < 256 && key != 127; }

// What the list says when it has no rows to show, or nothing.
std::optional<std::pair<std::string, int>> emptyNotice(const ArchiveView& v, bool deleted) {
  // The tests run from cause to effect. A missing folder is also "not Ok", and an empty archive
  // also has nothing shown, so swapping the tests would give the vaguer message.
  if (v.folder == DosCode::PathNotFound)
    return std::pair{std::string("Нет папки архива: UTIL/ARCHIVES"_cp866), gfx::LightRed};
  if (v.folder != DosCode::Ok)
    return std::pair{std::string(deleted ? "Папка удалённых не читается: UTIL/DELETED"_cp866
                                         : "Папка архива не читается: UTIL/ARCHIVES"_cp866),
                     gfx::LightRed};
  if (v.persons.empty())
    return std::pair{std::string(deleted ? "Удалённых персон нет"_cp866 : "Архив пуст"_cp866),
                     gfx::Yellow};
  if (v.shown.empty()) return std::pair{std::string("Никто не найден"_cp866), gfx::Yellow};
  return std::nullopt;
}

// The pointer is hidden while the rows are painted, and every path through the loop reaches the
// mouseShow at the end.
void drawRows(const ArchiveView& v) {
  mouse::mouseHide();
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  for (int r = 0; r < kArchiveVisibleRows; ++r) {
    const Rect b = rowBox(r);
    const int i = v.first + r;
    // An empty list still has selected == 0, so the second test keeps row 0 from being highlighted
    // with nobody in it.
    const bool chosen = i == v.selected && i < shownCount(v);
    gfx::setFillStyle(gfx::FillPattern::Solid, chosen ? gfx::Yellow : gfx::Blue);
    // The bar is painted for rows past the end too, which wipes the text left there when a search
    // shortens the list.
    gfx::bar(b.x1, b.y1, b.x2, b.y2);
    if (i >= shownCount(v)) continue;
    gfx::setColor(chosen ? gfx::Black : gfx::White);
    gfx::outTextXY(b.x1 + 8, (b.y1 + b.y2 + 1) / 2, archiveLine(v.persons[v.shown[i]]));
  }
  mouse::mouseShow();
}

// Repaints the whole strip, so a shortened search leaves no old characters. The right side gives
// the number found, the total and the order.
void drawSearch(const ArchiveView& v) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, kSearchY - 7, 640, kSearchY + 7);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::Yellow);
  gfx::outTextXY(kListLeft + 8, kSearchY, std::string("Поиск: "_cp866) + v.search + "_");
  gfx::setTextJustify(gfx::HJust::Right, gfx::VJust::Centre);
  gfx::setColor(gfx::LightCyan);
  gfx::outTextXY(kListRight, kSearchY,
                 std::to_string(v.shown.size()) + std::string(" из "_cp866) +
                     std::to_string(v.persons.size()) + std::string(", порядок "_cp866) +
                     std::string(orderName(v.order)));
  mouse::mouseShow();
}

// A message set on the view wins over the notice about an empty list; with neither, the empty text
// replaces what stood there before.
void drawMessage(const ArchiveView& v, bool deleted) {
  if (!v.message.empty())
    showMessage(v.message, v.messageColour);
  else if (const auto notice = emptyNotice(v, deleted))
    showMessage(notice->first, notice->second);
  else
    showMessage({}, gfx::White);
}

// Redraws what a key can change; the frame, column headings and buttons stay as drawScreen left
// them.
void drawChanging(const ArchiveView& v, const ArchiveScreen& s) {
  drawRows(v);
  drawSearch(v);
  drawMessage(v, s.deleted);
}

// Takes the columns in the same order and widths as archiveLine; change the two together or the
// headings drift off their data.
std::string headerLine() {
  return pad(std::string("Файл"_cp866), kFileWidth) + pad(std::string("Имя"_cp866), kNameWidth) +
         pad(std::string("П"_cp866), kSexWidth) + pad(std::string("Дата"_cp866), kDateWidth) +
         pad(std::string("Местн"_cp866), kLocalWidth) +
         pad(std::string("Время UT"_cp866), kTimeWidth) +
         pad(std::string(1, kRectifiedMark), kMarkWidth) + std::string("Место"_cp866);
}

void drawScreen(const ArchiveView& v, const ArchiveScreen& s) {
  drawModuleFrame(s.title);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::LightCyan);
  gfx::outTextXY(kListLeft + 8, 48, headerLine());
  for (const ListButton& b : listButtons(s)) drawButton(b.box, b.caption, b.colour);
  drawHelpLine(s.deleted
                   ? "Буквы - поиск   ↑↓ - выбор   Enter - восстановить   Esc - назад"_cp866
                   : "Буквы - поиск   ↑↓ PgUp PgDn - выбор   Enter - взять   Esc - выход"_cp866);
  drawChanging(v, s);
}

// Buttons are tried before rows, and the first hit decides. The function then waits for the mouse
// button to come up, so one press is not taken again on the next pass of the polling loop.
std::optional<ListAction> onPress(ArchiveView& v, const ArchiveScreen& s) {
  std::optional<ListAction> answer;
  for (const ListButton& b : listButtons(s))
    if (!answer && pressedIn(b.box)) answer = b.action;
  for (int r = 0; r < kArchiveVisibleRows && !answer; ++r) {
    // Blank rows below the last person do not react.
    if (!pressedIn(rowBox(r)) || v.first + r >= shownCount(v)) continue;
    selectShown(v, v.first + r);
    drawRows(v);
    // A click takes a person; a deleted one is only chosen, for Enter or the button.
    if (!s.deleted) answer = ListAction::Take;
    break;
  }
  while (mouse::mouseButtonDown()) con::keyPressed();
  // A command needs a person to act on.
  if (answer && v.current() == nullptr &&
      (*answer == ListAction::Take || *answer == ListAction::Edit ||
       *answer == ListAction::Delete || *answer == ListAction::Restore ||
       *answer == ListAction::Export))
    return std::nullopt;
  // Leaving, switching lists, importing and adding a person pass the check above even when the
  // list is empty.
  return answer;
}

}  // namespace

// Null when nothing is shown. The pointer goes into `persons`, so it must not be kept across a
// reload; code that has to find the person again keeps the file name.
const archive::Person* ArchiveView::current() const {
  if (selected < 0 || selected >= static_cast<int>(shown.size())) return nullptr;
  return &persons[shown[selected]];
}

ArchiveView readArchiveView(bool deleted) {
  ArchiveView v;
  reloadArchiveView(v, deleted);
  return v;
}

// Rereads the folder while the search text and order stay. The selection returns to selectFile if
// given, else to the person chosen before; if that file is gone or hidden by the search, the first
// row is chosen.
void reloadArchiveView(ArchiveView& view, bool deleted, std::string_view selectFile) {
  const archive::Folders folders = installationFolders();
  archive::Listing listing =
      deleted ? archive::listDeleted(folders) : archive::listPersons(folders);
  // The name is copied out before the old persons are replaced below.
  std::string keep = view.current() ? view.current()->file : std::string();
  if (!selectFile.empty()) keep = std::string(selectFile);
  view.persons = std::move(listing.persons);
  view.folder = listing.folder;
  // Must be emptied before refilter, which asks for the current person: the old indices would
  // point into the new list, perhaps past its end.
  view.shown.clear();
  view.selected = view.first = 0;
  refilter(view);
  for (int i = 0; i < shownCount(view); ++i)
    if (view.persons[view.shown[i]].file == keep) selectShown(view, i);
}

// Rebuilds `shown` from the search and the order, then finds the chosen person again by file name,
// since positions change. Call it after any change to either.
void refilter(ArchiveView& view) {
  const std::string keep = view.current() ? view.current()->file : std::string();
  const std::u32string query = archive::foldCp866(view.search);
  view.shown.clear();
  for (size_t i = 0; i < view.persons.size(); ++i)
    if (archive::matches(view.persons[i], query)) view.shown.push_back(static_cast<int>(i));
  // Sorts only the indices; the persons stay in place. comesBefore must be a strict ordering, as
  // std::sort requires.
  std::sort(view.shown.begin(), view.shown.end(), [&](int a, int b) {
    return archive::comesBefore(view.persons[a], view.persons[b], view.order);
  });
  // Stays 0 when the kept person no longer matches, so the first match is chosen.
  int at = 0;
  for (int i = 0; i < shownCount(view); ++i)
    if (view.persons[view.shown[i]].file == keep) at = i;
  // Scrolling restarts from the top, and selectShown moves down only as far as needed to show the
  // kept person.
  view.first = 0;
  selectShown(view, at);
}

// Takes any index and clamps it, so callers can add or subtract a page without checks. The view
// scrolls as little as possible: with 10 visible rows and 30 persons, going from first 0 to index
// 12 gives first = 12 - 10 + 1 = 3.
void selectShown(ArchiveView& view, int index) {
  const int n = shownCount(view);
  // The empty list is handled apart because std::clamp with an upper bound of -1 below the lower
  // bound 0 is undefined.
  view.selected = n == 0 ? 0 : std::clamp(index, 0, n - 1);
  if (view.selected < view.first) view.first = view.selected;
  if (view.selected >= view.first + kArchiveVisibleRows)
    view.first = view.selected - kArchiveVisibleRows + 1;
  // Keeps the last page full when there are enough persons to fill it.
  view.first = std::clamp(view.first, 0, std::max(0, n - kArchiveVisibleRows));
  if (view.selected < view.first) view.first = view.selected;
}

// Changes the view for search, order and movement keys and returns nothing; returns an action only
// when the caller must act. An action that needs a person is withheld when none is shown.
std::optional<ListAction> archiveKey(ArchiveView& view, int key, const ArchiveScreen& screen) {
  view.message.clear();
  const bool someone = view.current() != nullptr;
  if (key == con::kEsc) {
    // The first Esc only clears a search; the next one leaves, or goes back from the deleted
    // persons to the archive.
    if (!view.search.empty()) {
      view.search.clear();
      refilter(view);
      return std::nullopt;
    }
    return screen.deleted ? ListAction::ToggleDeleted : ListAction::Leave;
  }
  if (key == con::kEnter) {
    if (!someone) return std::nullopt;
    return screen.deleted ? ListAction::Restore : ListAction::Take;
  }
  if (key == con::kBackspace) {
    // One CP866 byte is one character, so pop_back removes a whole letter.
    if (!view.search.empty()) view.search.pop_back();
    refilter(view);
    return std::nullopt;
  }
  // Typed characters go to the search before any command is looked at, so commands need keys
  // without a character code.
  if (printable(key)) {
    if (view.search.size() < kSearchLength) view.search += static_cast<char>(key);
    refilter(view);
    return std::nullopt;
  }
  if (key == kF3) {
    view.order = nextOrder(view.order);
    refilter(view);
    return std::nullopt;
  }
  if (key == kIns && screen.newPerson && !screen.deleted) return ListAction::NewPerson;
  if (screen.exchange && !screen.deleted) {
    if (key == kF5) return ListAction::Import;
    if (key == kF6 && someone) return ListAction::Export;
  }
  if (screen.manage) {
    if (key == kF7) return ListAction::ToggleDeleted;
    if ((key == kF4) && someone && !screen.deleted) return ListAction::Edit;
    if ((key == kDel || key == kF8) && someone && !screen.deleted) return ListAction::Delete;
  }
  switch (key - kExtended) {
    case con::scan::kUp:
      selectShown(view, view.selected - 1);
      break;
    case con::scan::kDown:
      selectShown(view, view.selected + 1);
      break;
    case con::scan::kPgUp:
      selectShown(view, view.selected - kArchiveVisibleRows);
      break;
    case con::scan::kPgDn:
      selectShown(view, view.selected + kArchiveVisibleRows);
      break;
    case con::scan::kHome:
      selectShown(view, 0);
      break;
    case con::scan::kEnd:
      selectShown(view, shownCount(view) - 1);
      break;
  }
  return std::nullopt;
}

// Builds a row in CP866, where bytes and characters match, so widths and cuts can be counted with
// size and substr. The name is cut to 16 of its 17 places to leave a blank before the next column.
std::string archiveLine(const archive::Person& person) {
  const PersonRecord& r = person.record;
  const char sex = r.sex == kSexMale || r.sex == kSexFemale ? r.sex : ' ';
  std::string line =
      pad(person.file, kFileWidth) +
      pad(utf8ToCp866(person.displayName()).substr(0, kNameWidth - 1), kNameWidth) +
      pad(std::string(1, sex), kSexWidth) +
      // The local date beside the local time; the record's UT date and time without them.
      pad(localDate(person.side, r), kDateWidth) + pad(localClock(person.side, r), kLocalWidth) +
      pad(twoDigits(r.birthHour) + ":" + twoDigits(r.birthMinute) + ":" + twoDigits(r.birthSecond),
          kTimeWidth) +
      pad(person.rectified() ? std::string(1, kRectifiedMark) : "", kMarkWidth);
  // The town with its country where both fit, else what the person's place is.
  const size_t room = kLineWidth - line.size();
  std::string place = utf8ToCp866(placeWithCountry(person.side, r));
  if (place.empty() || place.size() > room) place = utf8ToCp866(person.place());
  line += place.substr(0, room);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Called both to draw and to test presses, so the boxes agree as long as the screen's options stay
// the same.
std::vector<ListButton> listButtons(const ArchiveScreen& s) {
  struct Want {
    std::string_view caption;
    int colour;
    ListAction action;
  };
  std::vector<Want> wants;
  if (s.deleted) {
    wants = {{"Восстановить (Enter)"_cp866, gfx::LightGreen, ListAction::Restore},
             {"Архив (F7)"_cp866, gfx::LightCyan, ListAction::ToggleDeleted}};
  } else {
    if (s.newPerson)
      wants.push_back({"Новая персона (Ins)"_cp866, gfx::LightGreen, ListAction::NewPerson});
    if (s.manage) {
      wants.push_back({"Правка (F4)"_cp866, gfx::LightGreen, ListAction::Edit});
      wants.push_back({"Удалить (Del)"_cp866, gfx::LightMagenta, ListAction::Delete});
      wants.push_back({"Удалённые (F7)"_cp866, gfx::LightCyan, ListAction::ToggleDeleted});
    }
    if (s.exchange) {
      wants.push_back({"Импорт (F5)"_cp866, gfx::LightCyan, ListAction::Import});
      wants.push_back({"Экспорт (F6)"_cp866, gfx::LightCyan, ListAction::Export});
    }
  }
  wants.push_back(
      {"Esc"_cp866, gfx::LightRed, s.deleted ? ListAction::ToggleDeleted : ListAction::Leave});
  constexpr int kGap = 8, kPadding = 12;
  // Starts one gap below zero because the loop adds a gap after every button, the last included.
  // For deleted persons the widths 172, 92 and 36 with two gaps make 316, so the row starts at x =
  // 162.
  int total = -kGap;
  for (const Want& w : wants) total += static_cast<int>(w.caption.size()) * 8 + kPadding + kGap;
  int x = (640 - total) / 2;
  std::vector<ListButton> buttons;
  for (const Want& w : wants) {
    const int width = static_cast<int>(w.caption.size()) * 8 + kPadding;
    buttons.push_back({{x, kButtonTop, x + width - 1, kButtonBottom},
                       std::string(w.caption),
                       w.colour,
                       w.action});
    x += width + kGap;
  }
  return buttons;
}

// Returns on the first action without redrawing; calling it again paints the whole screen anew.
ListAction runArchiveList(ArchiveView& view, const ArchiveScreen& screen) {
  drawScreen(view, screen);
  for (;;) {
    std::optional<ListAction> action;
    if (con::keyPressed()) {
      action = archiveKey(view, readKeyCode(), screen);
      // A press is not redrawn here, as onPress repaints the rows itself.
      if (!action) drawChanging(view, screen);
    } else if (mouse::mouseButtonDown()) {
      action = onPress(view, screen);
    }
    if (action) return *action;
  }
}

// Reads the folder afresh at each call and leaves deleted persons out.
int archivedPersons() {
  return static_cast<int>(archive::listPersons(installationFolders()).persons.size());
}

ArchiveChoice chooseFromArchive(std::string_view title, bool withNewPerson) {
  ArchiveListOptions options;
  options.newPerson = withNewPerson;
  return chooseFromArchive(title, options);
}

ArchiveChoice chooseFromArchive(std::string_view title, const ArchiveListOptions& options) {
  ArchiveView view;
  reloadArchiveView(view, false, options.select);
  // Stays on screen until the first key, when archiveKey clears it.
  view.message = options.message;
  view.messageColour = options.messageColour;
  ArchiveScreen screen;
  screen.title = std::string(title);
  screen.newPerson = options.newPerson;
  screen.exchange = options.exchange;
  for (;;) {
    switch (runArchiveList(view, screen)) {
      case ListAction::Take:
        // Dereferenced without a test: archiveKey and onPress give Take and Export only when there
        // is a current person.
        return {ArchiveChoice::Person, view.current()->file};
      case ListAction::NewPerson:
        return {ArchiveChoice::NewPerson, {}};
      case ListAction::Import:
        return {ArchiveChoice::Import, {}};
      case ListAction::Export:
        return {ArchiveChoice::Export, view.current()->file};
      case ListAction::Leave:
        return {ArchiveChoice::Leave, {}};
      default:
        break;  // not offered here
    }
  }
}

// Acts only when the exchange file starts with the chain status letter and the archive has
// persons. Choosing a new person returns, so the calling program goes on; any other answer is
// written as a status and ends the program.
void offerArchiveInChain() {
  std::string bytes;
  // The emptiness test must come before bytes[0] is read.
  if (dos::readBytes(kExchangeFile, bytes) != DosCode::Ok || bytes.empty() ||
      bytes[0] != statusLetter(Status::Chain))
    return;
  if (archivedPersons() == 0) return;
  const ArchiveChoice choice = chooseFromArchive("Персона для ректификации"_cp866, true);
  if (choice.kind == ArchiveChoice::NewPerson) return;
  if (choice.kind == ArchiveChoice::Person)
    writeStatus(Status::Person, choice.file);
  else
    writeStatus(Status::Escape);
  dos::exitProgram(0);
}

}  // namespace zodrin::modules
