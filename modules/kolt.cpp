// KOLT: a person from the archive. Lists the records in UTIL\ARCHIVES (file, name, date and
// time of birth); the chosen one goes into UTIL\BUF as "P" and its file name. "N" asks the
// launcher for a new person; Esc leaves with "E". "I" imports the persons of an exchange
// file (AAF) whose path is typed; "E" exports the chosen person to one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "module_screen.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/files/files.h"
#include "rectify/exchange/archive_exchange.h"
#include "rectify/records/records.h"
#include "shared/mouse/mouse.h"

using namespace zodrin;
using namespace zodrin::literals;
using namespace zodrin::modules;

namespace {

constexpr int kListTop = 62, kRowHeight = 18, kVisibleRows = 18, kListLeft = 40, kListRight = 600;
constexpr Rect kImportButton{40, 410, 140, 429};
constexpr Rect kNewButton{150, 410, 300, 429};
constexpr Rect kExportButton{310, 410, 430, 429};
constexpr Rect kEscButton{440, 410, 500, 429};
constexpr std::array<int, 4> kNewKeys = {'N', 'n', 146, 226};     // N n Т т
constexpr std::array<int, 4> kImportKeys = {'I', 'i', 152, 232};  // I i Ш ш
constexpr std::array<int, 4> kExportKeys = {'E', 'e', 147, 227};  // E e У у

struct Entry {
  std::string file;
  std::string line;  // as shown
};

std::string twoDigits(int v) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d", v);
  return s;
}

std::string describe(const std::string& file, const PersonRecord& p) {
  std::string name = p.name;
  name.resize(16, ' ');
  std::string f = file;
  f.resize(6, ' ');
  return f + name + "  " + twoDigits(p.birthDay) + "." + twoDigits(p.birthMonth) + "." +
         std::to_string(p.birthYear) + "  " + twoDigits(p.birthHour) + ":" +
         twoDigits(p.birthMinute) + ":" + twoDigits(p.birthSecond);
}

struct List {
  std::vector<Entry> entries;
  int selected = 0, first = 0;
  std::string folderProblem;  // why the archive folder could not be listed, or empty
};

// The person records: files of up to four characters whose names stay inside the folder and
// whose contents read as a record (other files there are not persons).
List readArchive() {
  List list;
  std::error_code ec;
  const std::string folder = dos::hostPath(kArchiveFolder);
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    const bool missing =
        ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
    list.folderProblem =
        std::string(missing ? "Нет папки архива: "_cp866 : "Папка архива не читается: "_cp866) +
        "UTIL/ARCHIVES";
    return list;
  }
  for (const auto& e : it) {
    const std::string file = e.path().filename().string();
    if (!e.is_regular_file(ec) || file.size() > 4 || !isSafePersonFileName(file)) continue;
    std::string bytes;
    if (dos::readBytes(std::string(kArchiveFolder) + file, bytes) != DosCode::Ok ||
        !looksLikePersonRecord(bytes))
      continue;
    list.entries.push_back({file, describe(file, parsePersonRecord(bytes))});
  }
  std::sort(list.entries.begin(), list.entries.end(),
            [](const Entry& a, const Entry& b) { return a.file < b.file; });
  return list;
}

Rect rowBox(int visibleRow) {
  const int y = kListTop + visibleRow * kRowHeight;
  return {kListLeft, y, kListRight, y + kRowHeight - 2};
}

void drawRows(const List& list) {
  mouse::mouseHide();
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  for (int r = 0; r < kVisibleRows; ++r) {
    const Rect b = rowBox(r);
    const int i = list.first + r;
    const bool chosen = i == list.selected;
    gfx::setFillStyle(gfx::FillPattern::Solid, chosen ? gfx::Yellow : gfx::Blue);
    gfx::bar(b.x1, b.y1, b.x2, b.y2);
    if (i >= static_cast<int>(list.entries.size())) continue;
    gfx::setColor(chosen ? gfx::Black : gfx::White);
    gfx::outTextXY(b.x1 + 8, (b.y1 + b.y2 + 1) / 2, list.entries[i].line);
  }
  mouse::mouseShow();
}

void drawScreen(const List& list) {
  drawModuleFrame("Архив персон"_cp866);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::LightCyan);
  gfx::outTextXY(kListLeft + 8, 48, "Файл  Имя               Дата        Время"_cp866);
  drawRows(list);
  drawButton(kImportButton, "Импорт (I)"_cp866, gfx::LightCyan);
  drawButton(kNewButton, "Новая (N)"_cp866, gfx::LightGreen);
  drawButton(kExportButton, "Экспорт (E)"_cp866, gfx::LightCyan);
  drawButton(kEscButton, "Esc"_cp866, gfx::LightRed);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::LightGray);
  gfx::outTextXY(
      320, 466, "↑↓ - выбор  Enter - взять  N - новая  I - импорт  E - экспорт  Esc - выход"_cp866);
  if (!list.folderProblem.empty())
    showMessage(list.folderProblem, gfx::LightRed);
  else if (list.entries.empty())
    showMessage("Архив пуст"_cp866, gfx::Yellow);
  mouse::mouseShow();
}

void select(List& list, int i) {
  const int n = static_cast<int>(list.entries.size());
  if (n == 0) return;
  list.selected = std::clamp(i, 0, n - 1);
  if (list.selected < list.first) list.first = list.selected;
  if (list.selected >= list.first + kVisibleRows) list.first = list.selected - kVisibleRows + 1;
  drawRows(list);
}

[[noreturn]] void finish(char letter, const std::string& file = {}) {
  writeStatus(letter, file);
  dos::exitProgram(0);
}

void choose(const List& list) {
  if (!list.entries.empty()) finish('P', list.entries[list.selected].file);
}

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
    // A long line goes on over the next ones, broken after a word, indented.
    std::string text = utf8ToCp866(line);
    while (text.size() > kWidth) {
      size_t cut = text.rfind(' ', kWidth);
      if (cut == std::string::npos || cut < kWidth / 2) cut = kWidth;
      shown.push_back(text.substr(0, cut));
      text = "    " + text.substr(text[cut] == ' ' ? cut + 1 : cut);
    }
    shown.push_back(text);
  }
  size_t first = 0;
  for (;;) {
    drawModuleFrame(title);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    for (size_t k = first; k < shown.size() && k < first + kPage; ++k) {
      gfx::setColor(k == 0 ? gfx::Yellow : gfx::White);
      gfx::outTextXY(16, kTop + static_cast<int>(k - first) * kLine, shown[k]);
    }
    gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
    gfx::setColor(gfx::LightGray);
    gfx::outTextXY(320, 466, "PgUp PgDn - листать   Esc, Enter - к архиву"_cp866);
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

void redraw(List& list, const std::string& select = {}) {
  list = readArchive();
  for (size_t k = 0; k < list.entries.size(); ++k)
    if (list.entries[k].file == select) list.selected = static_cast<int>(k);
  list.first = std::max(0, list.selected - kVisibleRows + 1);
  drawScreen(list);
}

void importCommand(List& list) {
  const std::optional<std::string> typed = askPath("Импорт AAF, файл: "_cp866, {});
  if (!typed || typed->empty()) return;
  std::string bytes;
  const std::filesystem::path path = hostPathOf(*typed);
  if (files::readFile(path.string(), bytes, 64u * 1024 * 1024) != DosCode::Ok) {
    showMessage(std::string("Не прочитан: "_cp866) + *typed, gfx::LightRed);
    return;
  }
  const exchange::ImportReport report = exchange::importAaf(installation(), bytes, std::nullopt);
  std::vector<std::string> lines = exchange::reportText(report);
  const int skipped = report.events + report.countries + report.otherKinds;
  lines.insert(lines.begin(), "Принято: " + std::to_string(report.created.size()) +
                                  ", пропущено: " + std::to_string(skipped) +
                                  ", с ошибками: " + std::to_string(report.bad) +
                                  (report.failure.empty() ? "" : "; импорт прерван"));
  showReport(std::string("Импорт: "_cp866) + path.filename().string(), lines);
  redraw(list, report.created.empty() ? std::string() : report.created.front());
}

void exportCommand(const List& list) {
  if (list.entries.empty()) return;
  const std::string& file = list.entries[list.selected].file;
  // The export folder of the installation is made for the path offered.
  const std::string offered = "EXPORT\\" + file + ".AAF";
  const std::optional<std::string> typed = askPath("Экспорт AAF, файл: "_cp866, offered);
  if (!typed || typed->empty()) return;
  if (*typed == offered) dos::mkDir("EXPORT");
  const exchange::ExportResult result =
      exchange::exportAaf(installation(), file, exchange::Encoding::Utf8);
  std::string problem = result.failure;
  std::error_code ec;
  if (problem.empty() && std::filesystem::exists(hostPathOf(*typed), ec))
    return showMessage(std::string("Такой файл уже есть: "_cp866) + *typed, gfx::LightRed);
  if (problem.empty()) problem = exchange::writeExport(hostPathOf(*typed), result.bytes, false);
  if (problem.empty())
    showMessage(std::string("Записан: "_cp866) + *typed, gfx::LightGreen);
  else
    showMessage(utf8ToCp866(problem), gfx::LightRed);
}

bool isKey(const std::array<int, 4>& keys, int key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void onKey(List& list, int key) {
  if (key == con::kEsc) finish('E');
  if (key == con::kEnter) return choose(list);
  if (isKey(kNewKeys, key)) finish('N');
  if (isKey(kImportKeys, key)) return importCommand(list);
  if (isKey(kExportKeys, key)) return exportCommand(list);
  switch (key - kExtended) {
    case con::scan::kUp:
      return select(list, list.selected - 1);
    case con::scan::kDown:
      return select(list, list.selected + 1);
    case con::scan::kPgUp:
      return select(list, list.selected - kVisibleRows);
    case con::scan::kPgDn:
      return select(list, list.selected + kVisibleRows);
    case con::scan::kHome:
      return select(list, 0);
    case con::scan::kEnd:
      return select(list, static_cast<int>(list.entries.size()) - 1);
  }
}

void onPress(List& list) {
  if (pressedIn(kEscButton)) finish('E');
  if (pressedIn(kNewButton)) finish('N');
  if (pressedIn(kImportButton) || pressedIn(kExportButton)) {
    const bool import = pressedIn(kImportButton);
    while (mouse::mouseButtonDown()) con::keyPressed();
    return import ? importCommand(list) : exportCommand(list);
  }
  for (int r = 0; r < kVisibleRows; ++r)
    if (pressedIn(rowBox(r)) && list.first + r < static_cast<int>(list.entries.size())) {
      select(list, list.first + r);
      choose(list);
    }
  while (mouse::mouseButtonDown()) con::keyPressed();
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "KOLT");
  List list = readArchive();
  drawScreen(list);
  for (;;) {
    if (con::keyPressed())
      onKey(list, readKeyCode());
    else if (mouse::mouseButtonDown())
      onPress(list);
  }
}
