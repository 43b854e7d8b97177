// The archive list: the person records of UTIL\ARCHIVES (file, name, date and time of birth),
// chosen with ↑ ↓ PgUp PgDn Home End and Enter, or a click on a row. KOLT shows it, and so
// does KOLB when the rectification chain runs, with a button for a new person beside it.
#pragma once

#include <string>
#include <string_view>

namespace zodrin::modules {

struct ArchiveChoice {
  enum Kind { Person, NewPerson, Leave, Import, Export } kind = Leave;
  std::string file;  // Person and Export: the person file name
};

struct ArchiveListOptions {
  bool newPerson = false;  // a button "Новая персона (N)"; N n Т т answer NewPerson
  bool exchange = false;  // buttons "Импорт (I)", "Экспорт (E)"; I i Ш ш, E e У у answer them
  std::string select;   // the person file to start at
  std::string message;  // a line to show under the list at first (CP866), in messageColour
  int messageColour = 0;
};

// How many records the list would show (0 also when the folder cannot be read).
int archivedPersons();

// Draws the list under this title and runs it until a choice. withNewPerson: a button
// "Новая персона (N)" and the keys N n Т т answer NewPerson. Esc or the Esc button: Leave.
ArchiveChoice chooseFromArchive(std::string_view title, bool withNewPerson);
ArchiveChoice chooseFromArchive(std::string_view title, const ArchiveListOptions& options);

// KOLB in the rectification chain (UTIL\BUF says "G") with persons in the archive: the list
// with a button for a new person. A chosen person is handed over ("P" and its file name) and
// Esc leaves ("E"), both ending the program; a new person returns, to the form.
void offerArchiveInChain();

}  // namespace zodrin::modules
