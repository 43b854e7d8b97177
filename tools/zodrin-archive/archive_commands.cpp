/*
 * Carries out listing, deleting and restoring as a thin layer over the archive library, turning
 * its results into text and exit codes. A listing is read once, filtered by the search and written
 * as one JSON line for each match. Delete and restore first look the person up in a listing to
 * learn the name, then let the library move the files, and last translate its code into not found,
 * failed or done. Results go to one stream and messages to the other, so a script can parse the
 * results alone.
 */
#include "archive_commands.h"

#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

#include "store/records/archive.h"

namespace zodrin::archive_tool {
namespace {

constexpr int kDone = 0, kIncomplete = 1, kNoSuchPerson = 2;

// Falls back to the number, as "DOS error N", when the code has no words, so that a message does
// not end blank after its colon.
std::string why(DosCode code) {
  const std::string_view words = files::codeWords(code);
  return words.empty() ? "DOS error " + std::to_string(codeNumber(code)) : std::string(words);
}

// The ordered JSON type keeps keys as assigned, so moving a line here changes the output. Numbers
// are padded with zeros: 1978, 5 and 12 give 1978-05-12.
nlohmann::ordered_json personJson(const archive::Person& p, bool deleted) {
  const PersonRecord& r = p.record;
  char date[32], time[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", r.birthYear, r.birthMonth, r.birthDay);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", r.birthHour, r.birthMinute, r.birthSecond);
  nlohmann::ordered_json j;
  j["file"] = p.file;
  if (deleted) j["original"] = p.original;
  j["name"] = p.displayName();
  j["sex"] = p.sex();
  j["date"] = date;
  j["time"] = time;
  j["place"] = p.place();
  j["rectified"] = p.rectified();
  return j;
}

}  // namespace

int list(const std::filesystem::path& root, const std::optional<std::string>& search, bool deleted,
         std::ostream& out, std::ostream& err) {
  const archive::Folders folders = archive::Folders::of(root);
  const archive::Listing listing =
      deleted ? archive::listDeleted(folders) : archive::listPersons(folders);
  if (listing.folder != DosCode::Ok) {
    err << "zodrin-archive: list: " << (deleted ? folders.deleted : folders.archives).string()
        << ": " << why(listing.folder) << "\n";
    return kIncomplete;
  }
  // Folded once for the whole list; without a search the query is an empty text.
  const std::u32string query = archive::foldUtf8(search.value_or(""));
  for (const archive::Person& p : listing.persons) {
    if (!archive::matches(p, query)) continue;
    // Texts that are not valid UTF-8 (a hand-edited side file) are shown, not refused.
    out << personJson(p, deleted).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << "\n";
    if (!p.side.problem.empty()) err << "note: " << p.side.problem << "\n";
  }
  return kDone;
}

int remove(const std::filesystem::path& root, const std::string& file, std::ostream& out,
           std::ostream& err) {
  const archive::Folders folders = archive::Folders::of(root);
  const archive::Listing listing = archive::listPersons(folders);
  // The name has to be read before the move, because afterwards the person is gone from this
  // listing. It serves only the message: whether the person exists is decided by deletePerson.
  std::string name;
  for (const archive::Person& p : listing.persons)
    if (p.file == file) name = p.displayName();
  const archive::Outcome o = archive::deletePerson(folders, file);
  if (o.code == DosCode::FileNotFound) {
    err << "zodrin-archive: delete: no person '" << file << "' in "
        << folders.archives.lexically_normal().string() << "\n";
    return kNoSuchPerson;
  }
  if (o.code != DosCode::Ok) {
    err << "zodrin-archive: delete: " << file << " not deleted: " << o.faultPath << ": "
        << why(o.code) << " (nothing was moved)\n";
    return kIncomplete;
  }
  out << "zodrin-archive: " << file << " (" << name << ") moved to "
      << (folders.deleted / o.name).lexically_normal().string() << "\n";
  return kDone;
}

int restore(const std::filesystem::path& root, const std::string& deletedName, std::ostream& out,
            std::ostream& err) {
  const archive::Folders folders = archive::Folders::of(root);
  std::string name, original;
  for (const archive::Person& p : archive::listDeleted(folders).persons)
    if (p.file == deletedName) name = p.displayName(), original = p.original;
  const archive::Outcome o = archive::restorePerson(folders, deletedName, savedNow());
  if (o.code == DosCode::FileNotFound) {
    err << "zodrin-archive: restore: no deleted person '" << deletedName << "' in "
        << folders.deleted.lexically_normal().string() << "\n";
    return kNoSuchPerson;
  }
  if (o.code != DosCode::Ok) {
    err << "zodrin-archive: restore: " << deletedName << " not restored: " << o.faultPath << ": "
        << why(o.code) << " (it stays deleted)\n";
    return kIncomplete;
  }
  out << "zodrin-archive: " << deletedName << " (" << name << ") restored as "
      << (folders.archives / o.name).lexically_normal().string();
  // The person may come back under another name than the old one; the reader is then told why the
  // two differ.
  if (o.name != original) out << " (" << original << " is taken)";
  out << "\n";
  // With a note the person is back, so the line above stands, but the exit code still tells a
  // script that something was left over.
  if (!o.note.empty()) {
    err << "note: " << o.note << "\n";
    return kIncomplete;
  }
  return kDone;
}

}  // namespace zodrin::archive_tool
