/*
 * Lists, searches, sorts, edits, deletes and restores person records, each a small text file that
 * may have a JSON side file in another folder. Listing loads both into a Person, and searching and
 * sorting then work on that copy without going back to the disk. Deleting and restoring move the
 * files between folders with renames that refuse to replace anything. An edit begins in openEdit,
 * which keeps the bytes it read; saveEdit compares them with the file before writing and then
 * hands the changes to updateSideFile. Folder locks keep these steps from crossing with those of
 * another window.
 */
#include "store/records/archive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <tuple>

#include "platform/text/cp866.h"
#include "store/records/records.h"

namespace zodrin::archive {
namespace {

namespace fs = std::filesystem;
using enum DosCode;

// Longer names are passed over in the archive folder, but not among the deleted, where a copy mark
// makes them longer.
constexpr size_t kPersonFileNameLength = 4;
// The name, the sex, ten numbers and the free text make 13 lines; whatever follows them is the
// grades.
constexpr size_t kRecordLines = 13;
constexpr std::string_view kSideSuffix = ".json";
// A person deleted while an earlier deletion of the same name is kept: "0003~2", "0003~3".
constexpr char kCopyMark = '~';

// Folds one character to one character, so a folded text keeps its length. Ё (0x0401) first
// becomes ё (0x0451) and then е (0x0435), the same as Е does.
char32_t foldChar(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0x0410 && c <= 0x042F)
    c += 0x20;  // А..Я
  else if (c >= 0x0400 && c <= 0x040F)
    c += 0x50;                                // Ѐ..Џ, Ё among them
  return c == 0x0451 ? char32_t(0x0435) : c;  // ё is searched as е
}

std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Uses lstat, so a symbolic link whose target is gone still counts as something standing under the
// name.
bool existsNoFollow(const fs::path& p) {
  struct stat sb {};
  return files::os().lstat(p.c_str(), &sb) == 0;
}

// Follows links, so a link to a regular file passes, while a folder, pipe or device does not and
// is not opened for reading.
bool isPlainFile(const fs::path& p) {
  struct stat sb {};
  return files::os().stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

// The bytes of a person record at path, or nothing when it is not one.
std::optional<std::string> readRecord(const fs::path& path) {
  if (!isPlainFile(path)) return std::nullopt;
  std::string bytes;
  if (files::readFile(path.string(), bytes) != Ok || !looksLikePersonRecord(bytes))
    return std::nullopt;
  return bytes;
}

// The length is held to four here because isSafePersonFileName also lets through the longer names
// of deleted persons.
bool isArchiveName(std::string_view name) {
  return name.size() <= kPersonFileNameLength && isSafePersonFileName(name);
}

// The name a deleted person had in the archive: its name in UTIL\DELETED without a copy mark.
std::string originalName(std::string_view deletedName) {
  // The last mark counts, and it must have a name before it and digits alone after it: "0003~2"
  // gives "0003", while "~2", "0003~" and "0003~x" come back whole.
  const size_t mark = deletedName.rfind(kCopyMark);
  if (mark == std::string_view::npos || mark == 0 || mark + 1 == deletedName.size())
    return std::string(deletedName);
  const std::string_view digits = deletedName.substr(mark + 1);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::string(deletedName);
  return std::string(deletedName.substr(0, mark));
}

// Renames a file to a name that must be free: `taken` when something stands there, which is
// then left alone. Without a kernel rename that refuses to replace, a link and an unlink.
DosCode moveToFreeName(const fs::path& from, const fs::path& to, bool& taken) {
  taken = false;
  if (files::os().renameNoReplace(from.c_str(), to.c_str()) == 0) return Ok;
  // These two codes mean that the kernel or the file system lacks such a rename, and the link is
  // tried instead. With another code the move has failed, and EEXIST tells the caller to try the
  // next name.
  if (errno != EINVAL && errno != ENOSYS) {
    taken = errno == EEXIST;
    return files::renameErrorCode(errno);
  }
  // link also fails with EEXIST when the name is in use, so it keeps the same promise. Until the
  // unlink the file stands under both names, and at no point under neither.
  if (files::os().link(from.c_str(), to.c_str()) != 0) {
    taken = errno == EEXIST;
    return files::renameErrorCode(errno);
  }
  files::os().unlink(from.c_str());
  return Ok;
}

// Makes one level and not the parents: a missing parent gives PathNotFound, any other failure
// AccessDenied.
DosCode makeFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return Ok;
  if (fs::create_directory(folder, ec)) return Ok;
  if (fs::is_directory(folder, ec)) return Ok;  // made meanwhile by another program
  return fs::exists(folder.parent_path(), ec) ? AccessDenied : PathNotFound;
}

// Reads one folder for both listings. Files that are not person records are passed over in
// silence; a folder that cannot be opened gives an empty list and a code.
Listing listFolder(const fs::path& folder, bool deleted, const Folders& folders) {
  Listing listing;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    // A missing DELETED is no error, since deletePerson makes it when first needed. A missing
    // archive folder is PathNotFound.
    const bool missing =
        ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
    listing.folder = missing ? (deleted ? Ok : PathNotFound) : AccessDenied;
    return listing;
  }
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!isSafePersonFileName(name) || files::isTemporaryPath(name)) continue;
    if (!deleted && name.size() > kPersonFileNameLength) continue;
    if (deleted && name.ends_with(kSideSuffix)) continue;
    auto bytes = readRecord(entry.path());
    if (!bytes) continue;
    Person p;
    p.file = name;
    // The name before deletion is passed to readSideFile as well, because a side file moved to
    // DELETED still names the person by it.
    p.original = deleted ? originalName(name) : name;
    // The raw bytes are kept beside the parsed record because rectified() counts their lines.
    p.recordBytes = std::move(*bytes);
    p.record = parsePersonRecord(p.recordBytes);
    p.side = readSideFile(
        deleted ? folder / (name + std::string(kSideSuffix)) : sideFileIn(folders.persons, name),
        p.original);
    listing.persons.push_back(std::move(p));
  }
  // A directory is read in no fixed order, so the list is sorted by file name to come out alike
  // each time.
  std::sort(listing.persons.begin(), listing.persons.end(),
            [](const Person& a, const Person& b) { return a.file < b.file; });
  return listing;
}

std::string twoDigits(int v) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d", v);
  return s;
}

std::string dateText(const PersonRecord& p) {
  return twoDigits(p.birthDay) + "." + twoDigits(p.birthMonth) + "." + std::to_string(p.birthYear);
}

std::string timeText(const PersonRecord& p) {
  return twoDigits(p.birthHour) + ":" + twoDigits(p.birthMinute) + ":" + twoDigits(p.birthSecond);
}

// 55°45' N: the record keeps a southern or western place with negative degrees and minutes.
std::string angleText(int deg, int min, char positive, char negative) {
  // Either part can carry the sign: for 0 degrees and -30 minutes the degrees alone would give
  // north, and the text must be 0°30' S.
  const bool neg = deg < 0 || min < 0;
  return std::to_string(std::abs(deg)) + "\u00B0" + twoDigits(std::abs(min)) + "' " +
         (neg ? negative : positive);
}

// The free text as readers take it: empty, or beginning with a blank, is 15 blanks.
std::string normalisedText(std::string_view text) {
  // Meant for comparing: "", " " and " abc" all become the same 15 blanks, so going from one to
  // another counts as no change.
  std::string t(text.substr(0, 15));
  if (t.empty() || t[0] == ' ') return std::string(15, ' ');
  return t;
}

bool sameMoment(const PersonRecord& a, const PersonRecord& b) {
  return a.birthDay == b.birthDay && a.birthMonth == b.birthMonth && a.birthYear == b.birthYear &&
         a.birthHour == b.birthHour && a.birthMinute == b.birthMinute &&
         a.birthSecond == b.birthSecond;
}

bool samePlace(const PersonRecord& a, const PersonRecord& b) {
  return a.latitudeDeg == b.latitudeDeg && a.latitudeMin == b.latitudeMin &&
         a.longitudeDeg == b.longitudeDeg && a.longitudeMin == b.longitudeMin;
}

// Ends at the DOS end-of-file byte, if there is one. CR LF, a lone CR and a lone LF each end a
// line, so "a\r\n\r\nb" is three lines with an empty one in the middle. A line ending at the very
// end adds no empty line, which matters where the lines are counted.
std::vector<std::string> splitRecordLines(std::string_view bytes) {
  if (const size_t eof = bytes.find('\x1A'); eof != std::string_view::npos)
    bytes = bytes.substr(0, eof);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

std::string sexLetterUtf8(char sex) { return cp866ToUtf8(std::string_view(&sex, 1)); }

}  // namespace

Folders Folders::of(const fs::path& root) {
  const fs::path util = root / "UTIL";
  return {util / "ARCHIVES", util / "PERSONS", util / "DELETED"};
}

// The side file's full name wins when that file was read and has one. With a missing or unreadable
// side file the record's own name is shown, without the blanks after it.
std::string Person::displayName() const {
  if (side.status == SideStatus::Read && !side.side.fullName.empty()) return side.side.fullName;
  return trimRight(cp866ToUtf8(record.name));
}

std::string Person::place() const {
  if (side.status == SideStatus::Read && side.side.place) {
    const SidePlace& pl = *side.side.place;
    // The first that is not empty is taken; with all three empty the record's free text serves.
    for (const std::string* s : {&pl.name, &pl.region, &pl.country})
      if (!s->empty()) return *s;
  }
  return trimRight(cp866ToUtf8(record.extraText));
}

std::string Person::sex() const {
  if (record.sex == kSexMale) return "m";
  if (record.sex == kSexFemale) return "f";
  return "";
}

bool Person::rectified() const {
  // The last rectification counts while its moment is still the record's. If the birth moment was
  // changed afterwards the person is no longer shown as rectified, and the grades in the record
  // are not asked.
  if (side.status == SideStatus::Read && !side.side.rectified.empty())
    return side.side.rectified.back().ut == recordMoment(record);
  // Without a side file that says, a record MERAN saved carries its grades after line 13.
  return splitRecordLines(recordBytes).size() > kRecordLines;
}

Listing listPersons(const Folders& folders) { return listFolder(folders.archives, false, folders); }
Listing listDeleted(const Folders& folders) { return listFolder(folders.deleted, true, folders); }

std::u32string foldUtf8(std::string_view utf8) {
  std::u32string out;
  // decodeUtf8 moves i past the character it reads, so the loop has no step of its own.
  for (size_t i = 0; i < utf8.size();) out += foldChar(cp866detail::decodeUtf8(utf8, i));
  return out;
}

std::u32string foldCp866(std::string_view cp866) {
  std::u32string out;
  // The byte must be unsigned: CP866 keeps Cyrillic above 0x7F, where a signed char would be
  // negative.
  for (unsigned char b : cp866) out += foldChar(cp866ToUnicode(b));
  return out;
}

namespace {

// A folded text in Latin letters for a search typed in Latin: the Cyrillic letters spelled
// as the usual transliterations spell them, and both sides brought to one spelling of what
// those write in several ways (я ya, ia, ja; й y, i, j; х kh, h; ц ts, c; щ shch, sch), so
// that "ivan", "maria" and "mariya" find Мария Иванова.
std::string latinSkeleton(const std::u32string& folded) {
  // Indexed from а to я. The 32 entries suffice because foldChar has already turned ё into е; ъ
  // and ь give nothing.
  static constexpr const char* kCyrillic[32] = {
      "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "i",    "k", "l", "m", "n", "o",  "p",
      "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};
  std::string latin;
  for (char32_t c : folded) {
    if (c >= 0x0430 && c <= 0x044F)
      latin += kCyrillic[c - 0x0430];
    else if (c < 0x80)
      latin += static_cast<char>(c);
    else
      latin += '?';
  }
  std::string out;
  // Brings the spellings together one letter at a time. Хрущев arrives as "khrushchev": the k
  // before h is dropped and "shch" becomes "sch", which gives "hruschev", the same as a typed
  // "hruschev". Мария arrives as "mariya": y becomes i, and the second i in a row is dropped,
  // leaving "maria".
  for (size_t i = 0; i < latin.size(); ++i) {
    char c = latin[i];
    if (c == 'j' || c == 'y') c = 'i';
    if (c == 'k' && i + 1 < latin.size() && latin[i + 1] == 'h') continue;  // kh as h
    if (c == 't' && i + 1 < latin.size() && latin[i + 1] == 's') {          // ts as c
      out += 'c';
      ++i;
      continue;
    }
    if (latin.compare(i, 4, "shch") == 0) {
      out += "sch";
      i += 3;
      continue;
    }
    if (c == 'i' && !out.empty() && out.back() == 'i') continue;  // iya, ii as one i
    out += c;
  }
  // "ye" after a vowel (Sergeyevna) as a plain e.
  for (size_t at = out.find("ie"); at != std::string::npos; at = out.find("ie", at))
    out.erase(at, 1);
  return out;
}

// Tells matches which words may be tried in Latin spelling; one Cyrillic letter is enough to rule
// a word out.
bool hasCyrillic(const std::u32string& s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) { return c >= 0x0400 && c <= 0x04FF; });
}

// "dd.mm.yyyy" of a side file's YYYY-MM-DD, or "".
std::string dottedDate(const std::string& iso) {
  // Checks the length and the two dashes, not the digits: "1978-05-12" gives "12.05.1978", and a
  // date of another length gives "".
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return {};
  return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

}  // namespace

// The query must already be folded. Every word of it must occur somewhere in the person's fields,
// in any order and also as part of a longer word; a query with no words matches everybody.
bool matches(const Person& person, const std::u32string& foldedQuery) {
  // The local date of birth as the client gave it (old style too) beside the record's UT one.
  const std::string localDate = person.side.status == SideStatus::Read && person.side.side.local
                                    ? dottedDate(person.side.side.local->date)
                                    : std::string();
  std::u32string hay;
  for (const std::string& field :
       {person.displayName(), cp866ToUtf8(person.record.name), person.place(),
        cp866ToUtf8(person.record.extraText), dateText(person.record), localDate, person.file}) {
    hay += foldUtf8(field);
    hay += U'\n';  // a word never spans two fields
  }
  std::string latinHay;
  size_t i = 0;
  while (i < foldedQuery.size()) {
    const size_t start = foldedQuery.find_first_not_of(U" \t", i);
    if (start == std::u32string::npos) break;
    size_t end = foldedQuery.find_first_of(U" \t", start);
    if (end == std::u32string::npos) end = foldedQuery.size();
    const std::u32string word = foldedQuery.substr(start, end - start);
    i = end;
    if (hay.find(word) != std::u32string::npos) continue;
    // The word was already looked for as typed. Trying it in Latin too would make it looser, since
    // и, й and ы all come out as i there.
    if (hasCyrillic(word)) return false;
    // Built when a word first needs it and then used for the rest of the query. The line breaks
    // between fields survive the conversion, so a word cannot span two fields here either.
    if (latinHay.empty()) latinHay = latinSkeleton(hay);
    if (latinHay.find(latinSkeleton(word)) == std::string::npos) return false;
  }
  return true;
}

// Folds the query on each call; to search a long list, fold it once and call matches.
bool matchesUtf8(const Person& person, std::string_view utf8Query) {
  return matches(person, foldUtf8(utf8Query));
}

// Equal names or moments are settled by the file name, so persons with different file names have a
// fixed order although std::sort is not stable.
bool comesBefore(const Person& a, const Person& b, Order order) {
  auto birth = [](const PersonRecord& p) {
    return std::tuple(p.birthYear, p.birthMonth, p.birthDay, p.birthHour, p.birthMinute,
                      p.birthSecond);
  };
  switch (order) {
    case Order::Name: {
      // Compared by character code after folding: case does not count, ё sorts with е, and Latin
      // names come before Cyrillic ones.
      const std::u32string x = foldUtf8(a.displayName()), y = foldUtf8(b.displayName());
      if (x != y) return x < y;
      break;
    }
    case Order::Birth:
      if (birth(a.record) != birth(b.record)) return birth(a.record) < birth(b.record);
      break;
    case Order::File:
      break;
  }
  return a.file < b.file;
}

void sortPersons(std::vector<Person>& persons, Order order) {
  std::sort(persons.begin(), persons.end(),
            [order](const Person& a, const Person& b) { return comesBefore(a, b, order); });
}

// On success the outcome's name is the one the person has in DELETED and faultPath is empty; on
// failure faultPath says what stood in the way.
Outcome deletePerson(const Folders& folders, std::string_view file) {
  Outcome out;
  const std::string name(file);
  const fs::path record = folders.archives / name;
  out.faultPath = record.string();
  if (!isArchiveName(name) || !readRecord(record)) {
    out.code = FileNotFound;
    return out;
  }
  // A read-only record is kept as DOS keeps it: the user protected it.
  if (files::os().access(record.c_str(), W_OK) != 0) {
    // The move itself would not stop at this: a rename needs rights on the folders, not on the
    // file.
    out.code = AccessDenied;
    return out;
  }
  // A DELETED that is a symbolic link would carry the person out of the installation.
  std::error_code ec;
  if (fs::is_symlink(folders.deleted, ec)) {
    out.code = AccessDenied;
    out.faultPath = folders.deleted.string();
    return out;
  }
  // Must come after the link check, because is_directory follows a link and would accept one.
  if (const DosCode made = makeFolder(folders.deleted); made != Ok) {
    out.code = made;
    out.faultPath = folders.deleted.string();
    return out;
  }
  // Held until the return. updateSideFile takes the archive folder's lock too, so no save can
  // write the side file between the two moves.
  files::FolderLock archivesTurn(folders.archives), personsTurn(folders.persons);
  const fs::path side = sideFileIn(folders.persons, name);
  const bool hasSide = existsNoFollow(side);
  // Tries "0003", "0003~2", "0003~3" and so on until both the record and the side file can stand
  // there, so that the pair shares one stem.
  for (int copy = 1;; ++copy) {
    const std::string stem = copy == 1 ? name : name + kCopyMark + std::to_string(copy);
    const fs::path keptRecord = folders.deleted / stem;
    const fs::path keptSide = folders.deleted / (stem + std::string(kSideSuffix));
    if (existsNoFollow(keptRecord) || existsNoFollow(keptSide)) continue;
    bool taken = false;
    // The side file goes first: a record left without it still works, while a side file left
    // behind would be taken for the next person saved under this name.
    if (hasSide) {
      if (const DosCode moved = moveToFreeName(side, keptSide, taken); moved != Ok) {
        // Another program took the name after the check above. Nothing has moved yet, so the next
        // number is tried.
        if (taken) continue;
        out.code = moved;
        out.faultPath = side.string();
        return out;
      }
    }
    const DosCode moved = moveToFreeName(record, keptRecord, taken);
    if (moved == Ok) {
      out.name = stem;
      out.faultPath.clear();
      return out;
    }
    bool back = false;
    // The record did not follow its side file, so the side file goes back to keep the pair
    // together.
    if (hasSide && moveToFreeName(keptSide, side, back) != Ok)
      out.note = "side file left in " + keptSide.string();
    // The next number is tried if the name was merely taken and the side file is back in place.
    // Otherwise the loop must stop, or the note on where the side file lies would be lost.
    if (taken && out.note.empty()) continue;
    out.code = moved;
    return out;
  }
}

// Moves the record first and the side file after it. Once the record is back the restoring has
// succeeded: trouble with the side file goes into the note and leaves the code as it is.
Outcome restorePerson(const Folders& folders, std::string_view deletedName,
                      std::string_view savedAt) {
  Outcome out;
  const std::string kept(deletedName);
  const fs::path keptRecord = folders.deleted / kept;
  out.faultPath = keptRecord.string();
  if (!isSafePersonFileName(kept) || kept.ends_with(kSideSuffix) || files::isTemporaryPath(kept) ||
      !readRecord(keptRecord)) {
    out.code = FileNotFound;
    return out;
  }
  const std::string original = originalName(kept);
  files::FolderLock archivesTurn(folders.archives);
  std::vector<std::string> candidates;
  // The old name is tried first, then 0001 to 9999. A name that does not fit the archive is left
  // out, and the person gets a number.
  if (isArchiveName(original)) candidates.push_back(original);
  char four[8];
  for (int n = 1; n <= 9999; ++n) {
    std::snprintf(four, sizeof four, "%04d", n);
    if (four != original) candidates.emplace_back(four);
  }
  for (const std::string& name : candidates) {
    // A side file that lies about under a free name would be taken for this person's.
    if (existsNoFollow(folders.archives / name) ||
        existsNoFollow(sideFileIn(folders.persons, name)))
      continue;
    bool taken = false;
    const DosCode moved = moveToFreeName(keptRecord, folders.archives / name, taken);
    // The name was taken between the check and the move; the kept record has not moved, so the
    // next candidate can follow.
    if (taken) continue;
    if (moved != Ok) {
      out.code = moved;
      // The kept record was read a moment ago, so a path not found is blamed on the archive
      // folder.
      out.faultPath = moved == PathNotFound ? folders.archives.string() : keptRecord.string();
      return out;
    }
    out.name = name;
    out.faultPath.clear();
    break;
  }
  if (out.name.empty()) {
    out.code = AccessDenied;  // every name is taken
    out.faultPath = folders.archives.string();
    return out;
  }

  const fs::path keptSide = folders.deleted / (kept + std::string(kSideSuffix));
  if (!existsNoFollow(keptSide)) return out;
  const fs::path side = sideFileIn(folders.persons, out.name);
  auto leftBehind = [&](const std::string& why) {
    out.note = "side file left in " + keptSide.string() + ": " + why;
  };
  if (makeFolder(folders.persons) != Ok) {
    leftBehind("no folder " + folders.persons.string());
    return out;
  }
  // Under its old name the side file already names the right person and is moved as it is.
  if (out.name == original) {
    bool taken = false;
    if (const DosCode moved = moveToFreeName(keptSide, side, taken); moved != Ok)
      leftBehind(taken ? side.string() + " exists"
                       : "DOS error " + std::to_string(codeNumber(moved)));
    return out;
  }
  // Under another name the side file must name it, or it would be taken for another's.
  SideRead read = readSideFile(keptSide);
  // A side file that cannot be read cannot be given the new name, so it stays in DELETED and the
  // note says why.
  if (read.status != SideStatus::Read) {
    leftBehind(read.problem);
    return out;
  }
  read.side.file = out.name;
  read.side.history.push_back(
      {std::string(savedAt), "restored as " + out.name + " (deleted as " + original + ")", {}});
  if (const DosCode written = writeSideFile(side, read.side); written != Ok) {
    leftBehind("DOS error " + std::to_string(codeNumber(written)) + " writing " + side.string());
    return out;
  }
  // Removed after the new side file is written, so a failed write leaves the kept one whole.
  files::os().unlink(keptSide.c_str());
  return out;
}

// The session is cleared first, so after a failure it does not hold the previous person. A file
// that is not a person record is reported as not found.
DosCode openEdit(const Folders& folders, std::string_view file, EditSession& session) {
  session = {};
  const std::string name(file);
  if (!isArchiveName(name)) return FileNotFound;
  const fs::path record = folders.archives / name;
  std::string bytes;
  if (const DosCode read = files::readFile(record.string(), bytes); read != Ok) return read;
  if (!looksLikePersonRecord(bytes)) return FileNotFound;
  session.file = name;
  session.record = parsePersonRecord(bytes);
  // Kept byte for byte: saveEdit compares them with the file and builds the edited record from
  // them.
  session.recordBytes = std::move(bytes);
  return Ok;
}

// Gives lines such as "time 07:35:00 -> 07:40:00". saveEdit writes the record when this list is
// not empty and puts the same lines into the history. Names are compared without the blanks after
// them, so a difference in those alone is no change.
std::vector<std::string> describeChanges(const PersonRecord& before, const PersonRecord& after) {
  std::vector<std::string> changes;
  auto change = [&](const char* what, const std::string& a, const std::string& b) {
    if (a != b) changes.push_back(std::string(what) + " " + a + " -> " + b);
  };
  change("name", trimRight(cp866ToUtf8(before.name)), trimRight(cp866ToUtf8(after.name)));
  change("sex", sexLetterUtf8(before.sex), sexLetterUtf8(after.sex));
  change("date", dateText(before), dateText(after));
  change("time", timeText(before), timeText(after));
  change("latitude", angleText(before.latitudeDeg, before.latitudeMin, 'N', 'S'),
         angleText(after.latitudeDeg, after.latitudeMin, 'N', 'S'));
  change("longitude", angleText(before.longitudeDeg, before.longitudeMin, 'E', 'W'),
         angleText(after.longitudeDeg, after.longitudeMin, 'E', 'W'));
  if (normalisedText(before.extraText) != normalisedText(after.extraText))
    changes.push_back("text \"" + trimRight(cp866ToUtf8(before.extraText)) + "\" -> \"" +
                      trimRight(cp866ToUtf8(after.extraText)) + "\"");
  return changes;
}

// Replaces the lines whose values changed and keeps the text of the others: a day written "05"
// stays "05" while the day is the same.
std::string editedRecordBytes(std::string_view originalBytes, const PersonRecord& before,
                              const PersonRecord& after) {
  std::vector<std::string> lines = splitRecordLines(originalBytes);
  // A short record is filled up with empty lines, so the indexes up to 12 below are in range; a
  // longer one keeps its grades for now.
  lines.resize(std::max(lines.size(), kRecordLines));
  if (before.name != after.name.substr(0, 16)) lines[0] = after.name.substr(0, 16);
  if (before.sex != after.sex) lines[1] = std::string(1, after.sex);
  // The order is that of the lines in the file: birthDay is lines[2] and longitudeMin lines[11].
  // Moving an entry would write its value into another field.
  const int16_t PersonRecord::*numbers[] = {
      &PersonRecord::birthDay,    &PersonRecord::birthMonth,  &PersonRecord::birthYear,
      &PersonRecord::birthHour,   &PersonRecord::birthMinute, &PersonRecord::birthSecond,
      &PersonRecord::latitudeDeg, &PersonRecord::latitudeMin, &PersonRecord::longitudeDeg,
      &PersonRecord::longitudeMin};
  for (size_t k = 0; k < std::size(numbers); ++k)
    if (before.*numbers[k] != after.*numbers[k]) lines[2 + k] = std::to_string(after.*numbers[k]);
  if (normalisedText(before.extraText) != normalisedText(after.extraText))
    lines[12] = after.extraText.substr(0, 15);
  // The grades were computed for the moment and the place: with either changed they would
  // describe another chart.
  if (!sameMoment(before, after) || !samePlace(before, after)) lines.resize(kRecordLines);
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Writes the record first and the side file second, so the history does not tell of a change the
// record did not take.
EditResult saveEdit(const Folders& folders, const EditSession& session, const PersonRecord& edited,
                    std::string_view savedAt, const SideEdit& sideEdit) {
  EditResult result;
  const std::vector<std::string> recordChanges = describeChanges(session.record, edited);
  result.changes = recordChanges;
  result.changes.insert(result.changes.end(), sideEdit.changes.begin(), sideEdit.changes.end());
  // With nothing changed in the record or the side file, neither is touched.
  if (result.changes.empty()) return result;
  const fs::path record = folders.archives / session.file;
  // The whole bytes are compared, grades included. A record deleted meanwhile cannot be read and
  // counts as changed too.
  auto stillTheOneOpened = [&] {
    std::string now;
    return files::readFile(record.string(), now) == Ok && now == session.recordBytes;
  };
  if (recordChanges.empty()) {
    // Only the side file changes: the record must still be the one the edit was made on.
    if (!stillTheOneOpened()) {
      result.status = EditStatus::ChangedMeanwhile;
      return result;
    }
  } else {
    const std::string bytes = editedRecordBytes(session.recordBytes, session.record, edited);
    bool changedMeanwhile = false;
    std::string failed;
    // The comparison runs under the replacement's folder lock: a save of another window or a
    // deletion either finished before it (and is seen) or waits until this one is done.
    const DosCode code = files::replaceFileWith(
        record.string(),
        [&](int fd, const std::string&) {
          if (!stillTheOneOpened()) {
            // The code returned here makes the replacement give up before anything is written. The
            // flag tells this apart from a real AccessDenied, which is why it is looked at before
            // the code.
            changedMeanwhile = true;
            return AccessDenied;
          }
          return files::writeAll(fd, bytes);
        },
        &failed);
    if (changedMeanwhile) {
      result.status = EditStatus::ChangedMeanwhile;
      return result;
    }
    if (code != Ok) {
      result.status = EditStatus::Failed;
      result.code = code;
      result.faultPath = failed;
      return result;
    }
  }
  // The record is on disk from here on. If the side file then fails, the status stays Saved and
  // sideProblem carries the reason.
  result.status = EditStatus::Saved;

  result.sideProblem = updateSideFile(folders, session.file, [&](PersonSide& side) {
    for (const std::string& c : result.changes)
      side.history.push_back({std::string(savedAt), c, {}});
    // displayName prefers the full name, so the old one would hide the new name. An empty one
    // stays empty, and the record's name is shown.
    if (session.record.name != edited.name && !side.fullName.empty())
      side.fullName = trimRight(cp866ToUtf8(edited.name));
    if (session.record.sex != edited.sex && !side.sex.empty())
      side.sex = edited.sex == kSexFemale ? "f" : "m";
    // Runs last, so the caller's own edit can override the full name and the sex set above.
    if (sideEdit.apply) sideEdit.apply(side);
  });
  return result;
}

// Reads, changes and writes back a side file, making a new one where there is none. Returns an
// empty string on success, otherwise a sentence that says what was not written and why.
std::string updateSideFile(const Folders& folders, std::string_view file,
                           const std::function<void(PersonSide&)>& change) {
  const fs::path sidePath = sideFileIn(folders.persons, file);
  if (sidePath.empty()) return std::string(file) + ": no side file for such a name";
  // Held from the check of the record to the write. A deletion in between would leave a side file
  // without its person, and the next one saved under this name would get it. Reading under the
  // lock also keeps an entry written by another window from being lost.
  files::FolderLock archivesTurn(folders.archives);
  const fs::path record = folders.archives / std::string(file);
  struct stat sb {};
  if (files::os().stat(record.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode))
    return sidePath.string() + ": not written: " + record.string() +
           " is no longer in the archive (deleted meanwhile)";
  SideRead read = readSideFile(sidePath, file);
  // Writing would replace contents that could not be read and so could not be carried over.
  if (read.status == SideStatus::Unreadable) return read.problem;  // left as it is
  PersonSide& side = read.side;
  if (read.status == SideStatus::Missing) side.file = std::string(file);
  change(side);
  const std::string bytes = formatSideFile(side);
  // Checked before the folder or the file is touched, so a side file grown too large leaves the
  // earlier one in place. The shift turns bytes into KiB for the message.
  if (bytes.size() > kSideFileLimit)
    return sidePath.string() + ": not written: it would be " + std::to_string(bytes.size()) +
           " bytes, more than the " + std::to_string(kSideFileLimit >> 10) +
           " KiB a side file may hold";
  if (const DosCode made = makeFolder(folders.persons); made != Ok)
    return folders.persons.string() + ": cannot be made (DOS error " +
           std::to_string(codeNumber(made)) + ")";
  if (const DosCode written = files::replaceFile(sidePath.string(), bytes); written != Ok)
    return sidePath.string() + ": not written (DOS error " + std::to_string(codeNumber(written)) +
           ")";
  return {};
}

}  // namespace zodrin::archive
