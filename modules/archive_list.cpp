/*
 * Reads the archive folder into a sorted list in memory, draws it through an 18-row window, and
 * loops over keys and mouse presses until a handler yields a choice. Handlers answer with an empty
 * optional while the list stays. Movement goes through select, which clamps, scrolls and redraws,
 * so the highlighted row stays inside the window. The folder is read once for each showing, so a
 * record saved meanwhile by another program does not appear. In the rectification chain the same
 * list either returns for a new person or writes the status and ends the program.
 */
#include "archive_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "local_columns.h"
#include "module_screen.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "rectify/records/records.h"
#include "shared/mouse/mouse.h"

namespace zodrin::modules {

using namespace zodrin::literals;

namespace {

// Eighteen rows of 18 pixels from y = 62 end at 384, which leaves the buttons at y = 410 free; a
// change to the row count or height has to keep that distance.
constexpr int kListTop = 62, kRowHeight = 18, kVisibleRows = 18, kListLeft = 40, kListRight = 600;
constexpr Rect kImportButton{20, 410, 130, 429};
constexpr Rect kNewButton{140, 410, 320, 429};
constexpr Rect kExportButton{330, 410, 430, 429};
constexpr Rect kEscButton{440, 410, 500, 429};
// Each set holds both cases of the Latin letter and of the Cyrillic letter on the same key of a
// Russian keyboard, as CP866 codes, so a shortcut works in either layout.
constexpr std::array<int, 4> kNewKeys = {'N', 'n', 146, 226};     // N n Т т
constexpr std::array<int, 4> kImportKeys = {'I', 'i', 152, 232};  // I i Ш ш
constexpr std::array<int, 4> kExportKeys = {'E', 'e', 147, 227};  // E e У у

bool isKey(const std::array<int, 4>& keys, int key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

struct Entry {
  std::string file;
  std::string line;  // as shown
};

std::string twoDigits(int v) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d", v);
  return s;
}

// The columns line up because resize both pads and cuts: "0005" gets two blanks, and a name over
// 16 bytes loses its end. In CP866 one byte is one character, so the cut cannot split a letter.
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
  // Both are indices into entries, with first <= selected < first + kVisibleRows. On an empty list
  // both stay 0, so entries[selected] may be read only after a check for emptiness.
  int selected = 0, first = 0;
  std::string folderProblem;  // why the archive folder could not be listed, or empty
};

// The person records: files of up to four characters whose names stay inside the folder and
// whose contents read as a record (other files there are not persons).
List readArchive() {
  List list;
  std::error_code ec;
  const std::string folder = dos::hostPath(kArchiveFolder);
  // With an error code the iterator reports a folder it cannot open without throwing, and the list
  // comes back empty with the reason in folderProblem.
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
    // The tests on type and name come first, so files they rule out are never read. An entry whose
    // type cannot be found out counts as not regular and is skipped.
    if (!e.is_regular_file(ec) || file.size() > 4 || !isSafePersonFileName(file)) continue;
    std::string bytes;
    // A single unreadable file is left out silently; folderProblem speaks only of the folder as a
    // whole.
    if (dos::readBytes(std::string(kArchiveFolder) + file, bytes) != DosCode::Ok ||
        !looksLikePersonRecord(bytes))
      continue;
    const PersonRecord person = parsePersonRecord(bytes);
    list.entries.push_back({file, describe(file, person) + localColumns(file, person)});
  }
  // Directory order is unspecified. Names compare as text, so "0010" follows "0009", but an
  // unpadded "10" would come before "9".
  std::sort(list.entries.begin(), list.entries.end(),
            [](const Entry& a, const Entry& b) { return a.file < b.file; });
  return list;
}

// Drawing and hit testing share this box, so a click lands on the row that is seen: row 1 covers y
// = 80 to 96.
Rect rowBox(int visibleRow) {
  const int y = kListTop + visibleRow * kRowHeight;
  return {kListLeft, y, kListRight, y + kRowHeight - 2};
}

void drawRows(const List& list) {
  mouse::mouseHide();
  // Set again on each call, because drawScreen leaves centred text behind for its footer and later
  // redraws come straight from select.
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  for (int r = 0; r < kVisibleRows; ++r) {
    const Rect b = rowBox(r);
    const int i = list.first + r;
    const bool chosen = i == list.selected;
    gfx::setFillStyle(gfx::FillPattern::Solid, chosen ? gfx::Yellow : gfx::Blue);
    gfx::bar(b.x1, b.y1, b.x2, b.y2);
    // Tested after the bar is drawn, so rows past the end of the list are still painted as
    // background.
    if (i >= static_cast<int>(list.entries.size())) continue;
    gfx::setColor(chosen ? gfx::Black : gfx::White);
    gfx::outTextXY(b.x1 + 8, (b.y1 + b.y2 + 1) / 2, list.entries[i].line);
  }
  mouse::mouseShow();
}

void drawScreen(const List& list, std::string_view title, const ArchiveListOptions& o) {
  const bool withNew = o.newPerson;
  drawModuleFrame(title);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::LightCyan);
  gfx::outTextXY(kListLeft + 8, 48,
                 std::string("Файл  Имя               Дата        Время   "_cp866) +
                     std::string(localColumnsHeader()));
  drawRows(list);
  if (withNew) drawButton(kNewButton, "Новая персона (N)"_cp866, gfx::LightGreen);
  if (o.exchange) {
    drawButton(kImportButton, "Импорт (I)"_cp866, gfx::LightCyan);
    drawButton(kExportButton, "Экспорт (E)"_cp866, gfx::LightCyan);
  }
  drawButton(kEscButton, "Esc"_cp866, gfx::LightRed);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::LightGray);
  gfx::outTextXY(320, 466,
                 o.exchange
                     ? "↑↓ - выбор  Enter - взять  I - импорт  E - экспорт  Esc - выход"_cp866
                 : withNew ? "↑↓ PgUp PgDn - выбор   Enter - взять   N - новая   Esc - выход"_cp866
                           : "↑↓ PgUp PgDn Home End - выбор   Enter - взять   Esc - выход"_cp866);
  // The caller's message goes before a folder problem, and that before the note on an empty
  // archive, so a missing folder is not reported as an empty one.
  if (!o.message.empty())
    showMessage(o.message, o.messageColour);
  else if (!list.folderProblem.empty())
    showMessage(list.folderProblem, gfx::LightRed);
  else if (list.entries.empty())
    showMessage("Архив пуст"_cp866, gfx::Yellow);
  mouse::mouseShow();
}

// Moves stop at the ends and do not wrap. The window scrolls just far enough: with 30 entries and
// first = 0, going from 17 to 18 makes first 1, and End selects 29 with first = 12.
void select(List& list, int i) {
  const int n = static_cast<int>(list.entries.size());
  if (n == 0) return;
  list.selected = std::clamp(i, 0, n - 1);
  if (list.selected < list.first) list.first = list.selected;
  if (list.selected >= list.first + kVisibleRows) list.first = list.selected - kVisibleRows + 1;
  drawRows(list);
}

// A choice, or nothing while the list stays.
using Answer = std::optional<ArchiveChoice>;

// Enter on an empty list gives no answer, so the list stays open; exportChosen keeps the same
// rule.
Answer chosen(const List& list) {
  if (list.entries.empty()) return std::nullopt;
  return ArchiveChoice{ArchiveChoice::Person, list.entries[list.selected].file};
}

Answer exportChosen(const List& list) {
  if (list.entries.empty()) return std::nullopt;
  return ArchiveChoice{ArchiveChoice::Export, list.entries[list.selected].file};
}

Answer onKey(List& list, int key, const ArchiveListOptions& o) {
  if (key == con::kEsc) return ArchiveChoice{ArchiveChoice::Leave, {}};
  if (key == con::kEnter) return chosen(list);
  if (o.newPerson && isKey(kNewKeys, key)) return ArchiveChoice{ArchiveChoice::NewPerson, {}};
  if (o.exchange && isKey(kImportKeys, key)) return ArchiveChoice{ArchiveChoice::Import, {}};
  if (o.exchange && isKey(kExportKeys, key)) return exportChosen(list);
  // An ordinary character lies below kExtended, so the difference is negative and matches no case.
  switch (key - kExtended) {
    case con::scan::kUp:
      select(list, list.selected - 1);
      break;
    case con::scan::kDown:
      select(list, list.selected + 1);
      break;
    case con::scan::kPgUp:
      select(list, list.selected - kVisibleRows);
      break;
    case con::scan::kPgDn:
      select(list, list.selected + kVisibleRows);
      break;
    case con::scan::kHome:
      select(list, 0);
      break;
    case con::scan::kEnd:
      select(list, static_cast<int>(list.entries.size()) - 1);
      break;
  }
  return std::nullopt;
}

Answer onPress(List& list, const ArchiveListOptions& o) {
  Answer answer;
  if (pressedIn(kEscButton)) {
    answer = ArchiveChoice{ArchiveChoice::Leave, {}};
  } else if (o.newPerson && pressedIn(kNewButton)) {
    answer = ArchiveChoice{ArchiveChoice::NewPerson, {}};
  } else if (o.exchange && pressedIn(kImportButton)) {
    answer = ArchiveChoice{ArchiveChoice::Import, {}};
  } else if (o.exchange && pressedIn(kExportButton)) {
    answer = exportChosen(list);
  } else {
    // The row is selected before chosen runs, because chosen reads list.selected. Rows below the
    // last entry ignore the click.
    for (int r = 0; r < kVisibleRows && !answer; ++r)
      if (pressedIn(rowBox(r)) && list.first + r < static_cast<int>(list.entries.size())) {
        select(list, list.first + r);
        answer = chosen(list);
      }
  }
  while (mouse::mouseButtonDown()) con::keyPressed();
  // The button is up by now, so one press gives one answer and is not taken again by the next turn
  // or screen.
  return answer;
}

}  // namespace

// Reads and parses the whole folder just to count, which costs as much as opening the list.
int archivedPersons() { return static_cast<int>(readArchive().entries.size()); }

ArchiveChoice chooseFromArchive(std::string_view title, bool withNewPerson) {
  ArchiveListOptions options;
  options.newPerson = withNewPerson;
  return chooseFromArchive(title, options);
}

ArchiveChoice chooseFromArchive(std::string_view title, const ArchiveListOptions& options) {
  List list = readArchive();
  // A name that is not found leaves the first row selected.
  for (size_t k = 0; k < list.entries.size(); ++k)
    if (list.entries[k].file == options.select) list.selected = static_cast<int>(k);
  // Brings the starting row into view at the bottom of the window: selected 20 gives first 3, and
  // anything up to 17 gives 0.
  list.first = std::max(0, list.selected - kVisibleRows + 1);
  drawScreen(list, title, options);
  for (;;) {
    Answer answer;
    if (con::keyPressed())
      answer = onKey(list, readKeyCode(), options);
    else if (mouse::mouseButtonDown())
      answer = onPress(list, options);
    if (answer) return *answer;
  }
}

void offerArchiveInChain() {
  std::string bytes;
  // Without a leading 'G' the program was not started by the chain, and the caller goes on as
  // usual.
  if (dos::readBytes(kExchangeFile, bytes) != DosCode::Ok || bytes.empty() || bytes[0] != 'G')
    return;
  if (archivedPersons() == 0) return;
  const ArchiveChoice choice = chooseFromArchive("Персона для ректификации"_cp866, true);
  // Returning is the caller's sign to show its form; the other choices end the program below.
  if (choice.kind == ArchiveChoice::NewPerson) return;
  if (choice.kind == ArchiveChoice::Person)
    writeStatus('P', choice.file);
  else
    writeStatus('E');
  dos::exitProgram(0);
}

}  // namespace zodrin::modules
