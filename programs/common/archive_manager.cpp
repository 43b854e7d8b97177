/*
 * Carries out the commands that act on the selected person or switch between the archive and the
 * deleted persons. Edit, delete and restore follow one path: copy what is needed from the selected
 * person, work on the files, read the view again, then put the result on it as a message. They
 * need a selected person, and the copies must come before the reload, which replaces the list.
 * Editing is done by another program, so its effect is judged by comparing the files before and
 * after.
 */
#include "programs/common/archive_manager.h"

#include <string>

#include "programs/common/module_screen.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/files/files.h"
#include "platform/graphics.h"
#include "platform/mouse/mouse.h"

namespace zodrin::modules {

using namespace zodrin::literals;

namespace {

constexpr std::string_view kFormProgram = "UTIL\\KOLB.EXE";

archive::Folders folders() { return archive::Folders::of("."); }

// A host path of the installation as the screens name files: "UTIL/ARCHIVES/0003".
std::string shownPath(std::string path) {
  // The root folder is ".", so "./UTIL/ARCHIVES/0003" is shown as "UTIL/ARCHIVES/0003".
  if (path.starts_with("./")) path.erase(0, 2);
  return path;
}

std::string fault(std::string_view what, DosCode code, const std::string& path) {
  return std::string(what) + std::string(" (ошибка "_cp866) + std::to_string(codeNumber(code)) +
         "): " + shownPath(path);
}

// The outcome of the read is dropped: a person may well have no side file, and the bytes serve
// only for comparison.
std::string fileBytes(const std::filesystem::path& path) {
  std::string bytes;
  files::readFile(path.string(), bytes);
  return bytes;
}

void say(ArchiveView& view, std::string text, int colour) {
  view.message = std::move(text);
  view.messageColour = colour;
}

// Д (on the L key) answers yes; any other key or a click, no.
bool askYes(const std::string& question) {
  showMessage(question, gfx::Yellow);
  while (mouse::mouseButtonDown()) con::keyPressed();
  // The button that brought up the question is up again by now, so a press seen in this loop is a
  // new one and counts as an answer.
  for (;;) {
    if (con::keyPressed()) {
      const int key = readKeyCode();
      return key == 0x84 || key == 0xA4 || key == 'L' || key == 'l';  // Д д L l
    }
    // Waits for the release, so that the same click does not also act on the list underneath.
    if (mouse::mouseButtonDown()) {
      while (mouse::mouseButtonDown()) con::keyPressed();
      return false;
    }
  }
}

void editChosen(ArchiveView& view) {
  const std::string file = view.current()->file;
  // The form program takes the name as a word of its command line: a name with a blank would
  // name another person.
  if (file.find_first_of(" \t") != std::string::npos) {
    say(view, std::string("Имя файла с пробелом: правка невозможна: "_cp866) + file, gfx::LightRed);
    return;
  }
  const auto record = folders().archives / file;
  const auto side = sideFileIn(folders().persons, file);
  // Taken before the form runs, as its exit alone does not tell whether the person was saved. Both
  // files count: a changed remark may touch only the side file.
  const std::string recordBefore = fileBytes(record), sideBefore = fileBytes(side);
  const dos::ExecResult run = dos::exec(kFormProgram, "EXE EDIT " + file);
  reloadArchiveView(view, false, file);
  // When the program ran but neither file changed, no message is set: leaving the form without
  // saving is no error.
  if (run.dosError != DosCode::Ok)
    say(view, std::string("Нет программы "_cp866) + std::string(kFormProgram), gfx::LightRed);
  else if (fileBytes(record) != recordBefore || fileBytes(side) != sideBefore)
    say(view, std::string("Исправлено: "_cp866) + file, gfx::LightGreen);
}

void deleteChosen(ArchiveView& view) {
  const archive::Person& p = *view.current();
  // Copies, because p points into view.persons, which the reload below replaces.
  const std::string file = p.file, name = utf8ToCp866(p.displayName());
  if (!askYes(std::string("Удалить запись \""_cp866) + name + std::string("\"? Д/Н"_cp866))) return;
  const archive::Outcome out = archive::deletePerson(folders(), file);
  reloadArchiveView(view, false);
  if (out.code == DosCode::Ok)
    say(view, std::string("Перенесено в UTIL\\DELETED\\"_cp866) + out.name + ": " + name,
        gfx::LightGreen);
  else
    say(view, fault("НЕ УДАЛЕНО"_cp866, out.code, out.faultPath), gfx::LightRed);
}

void restoreChosen(ArchiveView& view) {
  const archive::Person& p = *view.current();
  // file is the name in the deleted folder, original the one held in the archive; they may differ.
  const std::string file = p.file, original = p.original, name = utf8ToCp866(p.displayName());
  const archive::Outcome out = archive::restorePerson(folders(), file, savedNow());
  reloadArchiveView(view, true);
  if (out.code != DosCode::Ok) {
    say(view, fault("НЕ ВОССТАНОВЛЕНО"_cp866, out.code, out.faultPath), gfx::LightRed);
    return;
  }
  std::string text =
      out.name == original
          ? std::string("Восстановлено под прежним именем "_cp866) + out.name + ": " + name
          : std::string("Имя "_cp866) + original +
                std::string(" занято, восстановлено как "_cp866) + out.name + ": " + name;
  // A note means the record is back but the person's side file was left behind: a partial success,
  // so yellow instead of green.
  if (!out.note.empty()) text += std::string("; файл персоны остался в UTIL\\DELETED"_cp866);
  say(view, text, out.note.empty() ? gfx::LightGreen : gfx::Yellow);
}

}  // namespace

bool runArchiveCommand(ListAction action, ArchiveView& view, ArchiveScreen& screen) {
  switch (action) {
    case ListAction::Edit:
      editChosen(view);
      return true;
    case ListAction::Delete:
      deleteChosen(view);
      return true;
    case ListAction::Restore:
      restoreChosen(view);
      return true;
    case ListAction::ToggleDeleted:
      // Flipped first, since the title and the folder to read both follow from it. The view is
      // then replaced whole, so the search and the order start afresh.
      screen.deleted = !screen.deleted;
      screen.title = std::string(screen.deleted ? "Удалённые персоны"_cp866 : "Архив персон"_cp866);
      view = readArchiveView(screen.deleted);
      return true;
    default:
      return false;
  }
}

}  // namespace zodrin::modules
