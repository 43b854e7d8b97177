// The archive as a whole: the persons of UTIL\ARCHIVES with their side files, found by a
// search, sorted, edited in place, deleted into UTIL\DELETED and restored from there. No
// screen: KOLT and zodrin-archive both work through these functions.
//
// Nothing stored is ever half written or erased. An edit replaces the record whole and only
// when it still holds the bytes that were read when it was opened (compared under the
// replacement's folder lock, so a save of another window in between is never overwritten);
// a deletion moves the side file and then the record into UTIL\DELETED unchanged; a
// restoration moves them back under the old name, or the next free one when that was taken
// meanwhile. Every move is a rename that never replaces what stands at its target.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"
#include "store/records/person_record.h"
#include "store/records/side_file.h"

namespace zodrin::archive {

inline constexpr std::string_view kDeletedFolder = "UTIL\\DELETED\\";

// The three folders of an installation, as host paths.
struct Folders {
  std::filesystem::path archives, persons, deleted;
  static Folders of(const std::filesystem::path& root);  // root/UTIL/ARCHIVES, ...
};

struct Person {
  std::string file;      // its name in its folder: "0003", in UTIL\DELETED also "0003~2"
  std::string original;  // the name it had in the archive ("0003"); the same as file there
  std::string recordBytes;
  PersonRecord record;
  SideRead side;  // Missing, Read, or Unreadable with its problem

  // UTF-8: the full name of the side file, else the record's name.
  std::string displayName() const;
  // UTF-8: the place of the side file (name, else region or country), else the record's free
  // text line; empty when there is neither.
  std::string place() const;
  // "m", "f", or "" when the record's sex letter is neither М nor Ж.
  std::string sex() const;
  // A rectified moment was saved for the person and the record still holds the last one.
  bool rectified() const;
};

struct Listing {
  std::vector<Person> persons;  // by file name
  // Why the folder could not be listed: Ok, PathNotFound when it is missing, AccessDenied.
  DosCode folder = DosCode::Ok;
};

// The person records of the archive: files of up to four characters whose contents read as a
// record (13 or 25 lines), each with its side file.
Listing listPersons(const Folders& folders);
// The deleted persons kept in UTIL\DELETED (a missing folder is an empty list).
Listing listDeleted(const Folders& folders);

// ---- Searching and sorting (pure) ----

// The text folded for a case-blind search: Latin and Cyrillic letters in small letters, ё as
// е. From UTF-8, or from CP866 as typed on the screen.
std::u32string foldUtf8(std::string_view utf8);
std::u32string foldCp866(std::string_view cp866);
// Every word of the query (blank-separated) is found in the person's name, full name, place,
// free text, date of birth (dd.mm.yyyy: the record's UT date, or the local date as the side
// file keeps it, old style too) or file name; a word in Latin letters also finds the Cyrillic
// it transliterates ("ivan" finds Иванова). An empty query matches everyone.
bool matches(const Person& person, const std::u32string& foldedQuery);
bool matchesUtf8(const Person& person, std::string_view utf8Query);

enum class Order { File, Name, Birth };
// By file, by name (case-blind), by the recorded birth moment; ties by file name.
bool comesBefore(const Person& a, const Person& b, Order order);
void sortPersons(std::vector<Person>& persons, Order order);

// ---- Changing the archive ----

struct Outcome {
  DosCode code = DosCode::Ok;
  std::string name;       // deleted: its name in UTIL\DELETED; restored: its name in the archive
  std::string faultPath;  // the host path at fault when code is not Ok
  std::string note;       // UTF-8, what went right but not wholly (a side file left behind)
};

// Moves the record and its side file into UTIL\DELETED (made when missing), as they are.
// FileNotFound when there is no such person; AccessDenied for a read-only record. On any
// failure both files are where they were.
Outcome deletePerson(const Folders& folders, std::string_view file);

// Moves a deleted person back into the archive: under its old name when neither a record nor
// a side file has it now, else under the next free four-digit name, whose side file then
// names it and tells in its history that it was restored under another name. FileNotFound
// when UTIL\DELETED has no such person. `savedAt` dates that history entry.
Outcome restorePerson(const Folders& folders, std::string_view deletedName,
                      std::string_view savedAt);

// An edit as it was opened: the bytes of the record then, to refuse a save over a record
// that changed since.
struct EditSession {
  std::string file;
  std::string recordBytes;
  PersonRecord record;
};
// Ok, or the DOS code of the failed read (FileNotFound: no such person).
DosCode openEdit(const Folders& folders, std::string_view file, EditSession& session);

enum class EditStatus { Saved, Unchanged, ChangedMeanwhile, Failed };
struct EditResult {
  EditStatus status = EditStatus::Unchanged;
  DosCode code = DosCode::Ok;  // Failed: why
  std::string faultPath;
  std::vector<std::string> changes;  // UTF-8, "date 12.05.1978 -> 13.05.1978", ...
  std::string sideProblem;           // the record was saved but its history was not
};

// What an edit changes in the side file beyond the record's fields (the local entry, the
// place as the form gives them): the history lines and the change itself, applied to the
// side file as it stands when the record has been saved.
struct SideEdit {
  std::vector<std::string> changes;  // UTF-8, one history entry each
  std::function<void(PersonSide&)> apply;
};

// The lines of the record whose fields changed are rewritten, the other lines stay as they
// were; the grades MERAN saved after line 13 stay only while the moment and the place are the
// same. The side file (made when missing) gets one history entry per change dated savedAt,
// the full name and sex when those changed, then sideEdit's change. A record that is no
// longer the one opened (changed or deleted meanwhile) is left as it is, and so is the side
// file: ChangedMeanwhile.
EditResult saveEdit(const Folders& folders, const EditSession& session, const PersonRecord& edited,
                    std::string_view savedAt, const SideEdit& sideEdit = {});

// Saves a person's side file as every program saves it: read again as it stands (made when
// missing), changed by `change`, checked against the side file's size limit and replaced,
// all under the archive folder's lock that a deletion holds, and only while the person's
// record is in the archive: a save racing a deletion never makes a side file for a person
// that is gone. Empty on success, else the message (UTF-8) naming the file and why: the
// record is gone, the side file is unreadable (left as it is), it would grow beyond the
// limit, or the DOS error of the replacement.
std::string updateSideFile(const Folders& folders, std::string_view file,
                           const std::function<void(PersonSide&)>& change);

// The changes between two records, as the history writes them (pure).
std::vector<std::string> describeChanges(const PersonRecord& before, const PersonRecord& after);
// The bytes of the edited record (pure): see saveEdit.
std::string editedRecordBytes(std::string_view originalBytes, const PersonRecord& before,
                              const PersonRecord& after);

}  // namespace zodrin::archive
