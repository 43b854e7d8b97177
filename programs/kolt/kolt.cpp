// KOLT: the archive (programs/common/archive_list.h); the chosen person goes into UTIL\BUF as "P"
// and its file name, Esc leaves with "E". Typing filters the list. F4 edits the chosen person in
// KOLB's form, Del deletes it into UTIL\DELETED, F7 shows the deleted persons for restoring
// (programs/common/archive_manager.h). F5 imports the persons of an exchange file (AAF) whose path
// is typed, F6 exports the chosen person to one.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "programs/common/archive_list.h"
#include "programs/common/archive_manager.h"
#include "programs/common/module_screen.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/files/files.h"
#include "platform/graphics.h"
#include "store/exchange/archive_exchange.h"
#include "platform/mouse/mouse.h"

using namespace zodrin;
using namespace zodrin::literals;
using namespace zodrin::modules;

namespace {

// ---- Exchange files ----

constexpr int kPromptY = 447;
constexpr size_t kPathLength = 70;

// A path typed on the message line after the prompt: printable keys add to it, Backspace
// takes the last one back, Enter gives it, Esc gives nothing.
std::optional<std::string> askPath(std::string_view prompt, std::string path) {
  for (;;) {
    mouse::mouseHide();
    gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
    gfx::bar(0, 440, 640, 454);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
    gfx::setColor(gfx::Yellow);
    gfx::outTextXY(8, kPromptY, std::string(prompt) + path + "_");
    mouse::mouseShow();
    const int key = readKeyCode();
    if (key == con::kEsc) {
      showMessage({}, gfx::Yellow);
      return std::nullopt;
    }
    if (key == con::kEnter) return path;
    if (key == con::kBackspace && !path.empty()) path.pop_back();
    if (key >= 32 && key < 256 && key != 127 && path.size() < kPathLength)
      path += static_cast<char>(key);
  }
}

// A typed path (CP866, either slash) as the host's path: relative ones from the
// installation, where the programs run.
std::filesystem::path hostPathOf(const std::string& typed) {
  std::string utf8 = cp866ToUtf8(typed);
  for (char& c : utf8)
    if (c == '\\') c = '/';
  return std::filesystem::path(utf8);
}

exchange::Installation installation() { return {std::filesystem::path(dos::hostPath("."))}; }

// The import's report, a page at a time (PgUp PgDn); Esc, Enter or a click returns.
void showReport(const std::string& title, const std::vector<std::string>& lines) {
  constexpr int kTop = 44, kLine = 12, kPage = 30;
  constexpr size_t kWidth = 76;
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    // A long line goes on over the next ones, broken after a word, indented (each piece
    // taken from where the last ended: a line of megabytes costs its length, not its square).
    const std::string text = utf8ToCp866(line);
    std::string_view rest = text;
    std::string indent;
    while (indent.size() + rest.size() > kWidth) {
      const size_t room = kWidth - indent.size();
      size_t cut = rest.substr(0, room + 1).rfind(' ');
      if (cut == std::string_view::npos || indent.size() + cut < kWidth / 2) cut = room;
      shown.push_back(indent + std::string(rest.substr(0, cut)));
      rest.remove_prefix(cut < rest.size() && rest[cut] == ' ' ? cut + 1 : cut);
      indent = "    ";
    }
    shown.push_back(indent + std::string(rest));
  }
  size_t first = 0;
  for (;;) {
    drawModuleFrame(title);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    for (size_t k = first; k < shown.size() && k < first + kPage; ++k) {
      gfx::setColor(k == 0 ? gfx::Yellow : gfx::White);
      gfx::outTextXY(16, kTop + static_cast<int>(k - first) * kLine, shown[k]);
    }
    drawHelpLine("PgUp PgDn - листать   Esc, Enter - к архиву"_cp866);
    mouse::mouseShow();
    for (;;) {
      if (mouse::mouseButtonDown()) {
        while (mouse::mouseButtonDown()) con::keyPressed();
        return;
      }
      if (!con::keyPressed()) continue;
      const int key = readKeyCode();
      if (key == con::kEsc || key == con::kEnter) return;
      if (key == kExtended + con::scan::kPgDn && first + kPage < shown.size()) {
        first += kPage;
        break;
      }
      if (key == kExtended + con::scan::kPgUp && first > 0) {
        first -= kPage;
        break;
      }
    }
  }
}

// What the list shows when it comes back: the person to stand on and a message line.
struct Back {
  std::string select, message;
  int colour = gfx::Yellow;
};

// What to do with a person the archive already holds, asked on the message line.
exchange::OnDuplicate askDuplicate(const exchange::Duplicate& d) {
  std::string who = utf8ToCp866(d.who);
  if (who.size() > 34) who.resize(34);
  showMessage(std::string("Уже есть "_cp866) + d.existing + ": " + who +
                  std::string(". П-пропуск И-импорт З-замена"_cp866),
              gfx::Yellow);
  for (;;) {
    const int key = readKeyCode();
    // The Cyrillic letters, and the Latin keys that carry them on a Russian keyboard.
    if (key == 0x88 || key == 0xA8 || key == 'B' || key == 'b')  // И
      return exchange::OnDuplicate::ImportAnyway;
    if (key == 0x87 || key == 0xA7 || key == 'P' || key == 'p')  // З
      return exchange::OnDuplicate::Replace;
    if (key == 0x8F || key == 0xAF || key == 'G' || key == 'g' || key == con::kEsc)  // П
      return exchange::OnDuplicate::Skip;
  }
}

Back importCommand() {
  const std::optional<std::string> typed = askPath("Импорт карт, файл: "_cp866, {});
  if (!typed || typed->empty()) return {};
  std::string bytes;
  const std::filesystem::path path = hostPathOf(*typed);
  if (files::readFile(path.string(), bytes, 64u * 1024 * 1024) != DosCode::Ok)
    return {{}, std::string("Не прочитан: "_cp866) + *typed, gfx::LightRed};
  // Another program's chart file is known by its content, else by its extension.
  const exchange::Format format = exchange::detectFormat(bytes, path.filename().string());
  const exchange::ImportReport report =
      exchange::importFile(installation(), bytes, format, std::nullopt, askDuplicate);
  std::vector<std::string> lines = exchange::reportTextRu(report);
  const int skipped =
      report.events + report.countries + report.otherKinds + report.duplicatesSkipped;
  lines.insert(lines.begin(), "Принято: " + std::to_string(report.created.size()) +
                                  ", пропущено: " + std::to_string(skipped) +
                                  ", с ошибками: " + std::to_string(report.bad) +
                                  (report.failure.empty() ? "" : "; импорт прерван"));
  showReport(std::string("Импорт: "_cp866) + path.filename().string(), lines);
  if (report.created.empty()) return {};
  return {report.created.front(),
          std::string("Принято персон: "_cp866) + std::to_string(report.created.size()),
          gfx::LightGreen};
}

Back exportCommand(const std::string& file) {
  // The export folder of the installation is made for the path offered.
  const std::string offered = "EXPORT\\" + file + ".AAF";
  const std::optional<std::string> typed = askPath("Экспорт AAF, файл: "_cp866, offered);
  if (!typed || typed->empty()) return {file, {}};
  if (*typed == offered) dos::mkDir("EXPORT");
  const exchange::ExportResult result =
      exchange::exportAaf(installation(), file, exchange::Encoding::Utf8);
  std::string problem = result.failure;
  if (problem.empty()) problem = exchange::exportPlaceProblem(installation(), hostPathOf(*typed));
  std::error_code ec;
  if (problem.empty() && std::filesystem::exists(hostPathOf(*typed), ec))
    return {file, std::string("Такой файл уже есть: "_cp866) + *typed, gfx::LightRed};
  if (problem.empty()) problem = exchange::writeExport(hostPathOf(*typed), result.bytes, false);
  if (problem.empty()) return {file, std::string("Записан: "_cp866) + *typed, gfx::LightGreen};
  return {file, utf8ToCp866(problem), gfx::LightRed};
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "KOLT");
  ArchiveScreen screen;
  screen.title = std::string("Архив персон"_cp866);
  screen.manage = screen.exchange = true;
  ArchiveView view = readArchiveView(false);
  for (;;) {
    const ListAction action = runArchiveList(view, screen);
    if (runArchiveCommand(action, view, screen)) continue;
    if (action == ListAction::Import || action == ListAction::Export) {
      const Back back =
          action == ListAction::Import ? importCommand() : exportCommand(view.current()->file);
      reloadArchiveView(view, false, back.select);
      view.message = back.message;
      view.messageColour = back.colour;
      continue;
    }
    if (action == ListAction::Take)
      writeStatus(Status::Person, view.current()->file);
    else
      writeStatus(Status::Escape);
    dos::exitProgram(0);
  }
}
