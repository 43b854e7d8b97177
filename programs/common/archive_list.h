// The archive list: the persons of UTIL\ARCHIVES (file, name, sex, date and time of birth,
// a mark for a rectified person, the place), filtered as the user types (name, place, year;
// Cyrillic and Latin, case-blind), sorted by file, name or birth date, chosen with ↑ ↓ PgUp
// PgDn Home End and Enter, or a click on a row. Every module that asks for a person uses it:
// KOLT (which also edits, deletes and restores through it), KOLB in the rectification chain,
// the forecast modules.
//
// The view and its key handler are pure (no screen, no files), so that what a key does can be
// tested alone; drawing and the loop that reads keys and clicks sit beside them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rect.h"
#include "store/records/archive.h"

namespace zodrin::modules {

struct ArchiveChoice {
  enum Kind { Person, NewPerson, Leave, Import, Export } kind = Leave;
  std::string file;  // Person and Export: the person file name
};

struct ArchiveListOptions {
  bool newPerson = false;  // a button "Новая персона (Ins)"; Ins answers NewPerson
  bool exchange = false;  // buttons "Импорт (F5)", "Экспорт (F6)"; F5 and F6 answer them
  std::string select;     // the person file to start at
  std::string message;    // a line to show under the list at first (CP866), in messageColour
  int messageColour = 0;
};

// How many records the list would show (0 also when the folder cannot be read).
int archivedPersons();

// Draws the list under this title and runs it until a choice. withNewPerson: a button
// "Новая персона (Ins)" and the key Ins answer NewPerson (letters go into the search; so do
// the commands' keys: F-keys). Esc or the Esc button: Leave.
ArchiveChoice chooseFromArchive(std::string_view title, bool withNewPerson);
ArchiveChoice chooseFromArchive(std::string_view title, const ArchiveListOptions& options);

// KOLB in the rectification chain (UTIL\BUF says "G") with persons in the archive: the list
// with a button for a new person. A chosen person is handed over ("P" and its file name) and
// Esc leaves ("E"), both ending the program; a new person returns, to the form.
void offerArchiveInChain();

// ---- The list as a view ----

// What the screen offers besides choosing.
struct ArchiveScreen {
  std::string title;       // CP866
  bool newPerson = false;  // Ins and its button: a new person
  bool manage = false;     // edit, delete, the deleted persons (KOLT)
  bool deleted = false;    // the list shows UTIL\DELETED: Enter restores
  bool exchange = false;   // import (F5) and export (F6) of exchange files
};

enum class ListAction {
  Take,
  Leave,
  NewPerson,
  Edit,
  Delete,
  Restore,
  ToggleDeleted,
  Import,
  Export
};

struct ArchiveView {
  std::vector<archive::Person> persons;  // as read, by file name
  DosCode folder = DosCode::Ok;          // why the folder could not be read
  std::string search;                    // CP866, as typed
  archive::Order order = archive::Order::File;
  std::vector<int> shown;       // indices into persons: those the search finds, in the order
  int selected = 0, first = 0;  // within shown
  std::string message;          // CP866, shown under the list until the next key
  int messageColour = 0;

  const archive::Person* current() const;  // the selected person, if any is shown
};

inline constexpr int kArchiveVisibleRows = 18;
inline constexpr size_t kSearchLength = 30;

// The view of the archive (or of UTIL\DELETED) as the folders hold it now.
ArchiveView readArchiveView(bool deleted);
// Reads the folder again keeping the search, the order and, where it is still shown, the
// selected person (else selectFile's, when given).
void reloadArchiveView(ArchiveView& view, bool deleted, std::string_view selectFile = {});
// Applies the search and the order, keeping the selected person where it is still shown.
void refilter(ArchiveView& view);
void selectShown(ArchiveView& view, int index);  // clamped; scrolls it into sight

// One key (CP866 code, or kExtended + scan code): printable keys and Backspace edit the
// search, Esc clears a search (and leaves when there is none), F3 changes the order; the
// rest are the screen's commands. Nothing when the list stays.
std::optional<ListAction> archiveKey(ArchiveView& view, int key, const ArchiveScreen& screen);

// The line a person has in the list (CP866): file, name, sex, date, time, mark, place.
std::string archiveLine(const archive::Person& person);

// ---- On the screen ----

struct ListButton {
  Rect box;
  std::string caption;  // CP866
  int colour;
  ListAction action;
};
std::vector<ListButton> listButtons(const ArchiveScreen& screen);

// Draws the whole screen, then reads keys and clicks until an action.
ListAction runArchiveList(ArchiveView& view, const ArchiveScreen& screen);

}  // namespace zodrin::modules
