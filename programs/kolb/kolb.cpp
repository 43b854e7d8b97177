// KOLB: a new person. A form of the birth as the client gives it — the local date and clock
// time, the calendar, the town — each field checked when the user leaves it with Enter. The
// place field searches the atlas as it is typed; the town picked fills in its coordinates and
// zone, and the zone, offset, summer time and the resulting Universal Time show live under the
// form. The record is saved in UT under the next free name in UTIL\ARCHIVES only when every
// field is valid, with the person's side file beside it; UTIL\BUF then says "P" and that name.
// Esc leaves with "E". In the rectification chain the archive is offered first
// (programs/common/archive_list.h). Started by KOLT as "EXE EDIT 0003" it is the form of that
// person (programs/common/person_edit.h): saving replaces the record and writes nothing to
// UTIL\BUF.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "programs/common/archive_list.h"
#include "programs/common/module_screen.h"
#include "programs/common/person_edit.h"
#include "programs/common/person_form.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "engine/civil/atlas.h"
#include "store/records/archive.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "platform/mouse/mouse.h"

using namespace zodrin;
using namespace zodrin::literals;
using namespace zodrin::modules;

namespace {

constexpr int kRowTop = 42, kRowStep = 22, kBoxHeight = 17, kLabelX = 24, kFirstBoxX = 200;
constexpr Rect kSaveButton{180, 410, 330, 429};
constexpr Rect kEscButton{440, 410, 500, 429};
constexpr int kF2 = kExtended + 60;

// Where each field stands: its row and the left edge of its box; several short fields share
// a row (the date, the time, the two coordinates).
struct Spot {
  int row, x;
};
constexpr Spot kSpots[kFieldCount] = {
    {0, kFirstBoxX},                      // name
    {1, kFirstBoxX},                      // sex
    {2, kFirstBoxX}, {2, 244}, {2, 288},  // day . month . year
    {2, 400},                             // calendar
    {3, kFirstBoxX}, {3, 244}, {3, 288},  // hour : minute : second
    {3, 456},                             // how far the time is trusted
    {4, kFirstBoxX},                      // place
    {5, kFirstBoxX}, {5, 244}, {5, 288},  // latitude
    {5, 456},        {5, 510}, {5, 556},  // longitude
    {6, kFirstBoxX},                      // zone
    {7, kFirstBoxX},                      // offset
    {8, kFirstBoxX},                      // text
};
struct RowText {
  int row, x;
  std::string_view text;  // CP866
};
const RowText kRowTexts[] = {
    {0, kLabelX, "Имя"_cp866},
    {1, kLabelX, "Пол (М/Ж)"_cp866},
    {2, kLabelX, "Дата (местная)"_cp866},
    {2, 236, "."},
    {2, 280, "."},
    {2, 352, "Стиль"_cp866},
    {2, 436, "Н - новый, С - старый"_cp866},
    {3, kLabelX, "Время (местное)"_cp866},
    {3, 236, ":"},
    {3, 280, ":"},
    {3, 344, "Точность, мин"_cp866},
    {4, kLabelX, "Место рождения"_cp866},
    {5, kLabelX, "Широта (С/Ю)"_cp866},
    {5, 236, "\xF8"},  // °
    {5, 280, "'"},
    {5, 344, "Долгота (В/З)"_cp866},
    {5, 502, "\xF8"},
    {5, 548, "'"},
    {6, kLabelX, "Часовой пояс"_cp866},
    {7, kLabelX, "Смещение от UT"_cp866},
    {7, 300, "пусто - по поясу; +3 - вручную"_cp866},
    {8, kLabelX, "Примечание"_cp866},
};
// The live lines under the form, and the atlas list that opens over them.
constexpr Rect kStatusBox{kLabelX - 6, 244, 622, 344};
constexpr int kStatusLineStep = 15;
constexpr int kListRows = 10, kListRowHeight = 14;
constexpr int kListTop = kRowTop + 5 * kRowStep - 2, kListLeft = kFirstBoxX - 4, kListRight = 622;
// The characters that fit inside the list's border (8 pixels each, 6 before, some after).
constexpr int kListChars = (kListRight - kListLeft - 10) / 8;
// The list is as tall as its matches.
Rect listBox(std::size_t matches) {
  return {kListLeft, kListTop, kListRight,
          kListTop + static_cast<int>(matches) * kListRowHeight + 4};
}

Rect fieldBox(int i) {
  const int y = kRowTop + kSpots[i].row * kRowStep;
  return {kSpots[i].x, y, kSpots[i].x + (formFields()[i].maxLength + 1) * 8 + 10,
          y + kBoxHeight - 1};
}

struct Form {
  FormValues values = emptyForm();
  int current = 0;
  std::optional<PickedPlace> picked;
  std::vector<civil::Town> matches;  // the atlas list while it is open
  int selected = 0;
  std::optional<PersonEdit> edit;   // the person of the archive being edited
  FormValues opened = emptyForm();  // the form as it was opened: leaving it unchanged asks nothing
  bool zoneOffered = false;         // the zone field holds an offer: a typed letter replaces it
  bool listOpen() const { return !matches.empty(); }
};

// The painting below leaves the pointer alone: every hide and show asks the driver whether a
// mouse is there, so a whole body is painted between one hide and one show.
void paintField(const Form& form, int i) {
  const Rect b = fieldBox(i);
  const bool current = i == form.current;
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Black);
  gfx::bar(b.x1, b.y1, b.x2, b.y2);
  gfx::setColor(current ? gfx::Yellow : gfx::LightGray);
  gfx::rectangle(b.x1, b.y1, b.x2, b.y2);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::Yellow);
  std::string text = form.values[i];
  if (current) text += '_';
  gfx::outTextXY(b.x1 + 5, (b.y1 + b.y2 + 1) / 2, text);
}

void drawField(const Form& form, int i) {
  mouse::mouseHide();
  paintField(form, i);
  mouse::mouseShow();
}

void paintStatus(const Form& form) {
  if (form.listOpen()) return;
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Black);
  gfx::bar(kStatusBox.x1, kStatusBox.y1, kStatusBox.x2, kStatusBox.y2);
  gfx::setColor(gfx::LightCyan);
  gfx::rectangle(kStatusBox.x1, kStatusBox.y1, kStatusBox.x2, kStatusBox.y2);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  int y = kStatusBox.y1 + 12;
  for (const std::string& line : statusLines(form.values, form.picked)) {
    gfx::setColor(gfx::LightGreen);
    gfx::outTextXY(kStatusBox.x1 + 8, y, line);
    y += kStatusLineStep;
  }
}

void drawStatus(const Form& form) {
  mouse::mouseHide();
  paintStatus(form);
  mouse::mouseShow();
}

void paintList(const Form& form) {
  const Rect box = listBox(form.matches.size());
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Black);
  gfx::bar(box.x1, box.y1, box.x2, box.y2);
  gfx::setColor(gfx::White);
  gfx::rectangle(box.x1, box.y1, box.x2, box.y2);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  for (int r = 0; r < static_cast<int>(form.matches.size()); ++r) {
    const int y = box.y1 + 2 + r * kListRowHeight;
    const bool chosen = r == form.selected;
    gfx::setFillStyle(gfx::FillPattern::Solid, chosen ? gfx::Cyan : gfx::Black);
    gfx::bar(box.x1 + 2, y, box.x2 - 2, y + kListRowHeight - 1);
    gfx::setColor(chosen ? gfx::Black : gfx::White);
    gfx::outTextXY(box.x1 + 6, y + kListRowHeight / 2, placeLine(form.matches[r], kListChars));
  }
}

void drawList(const Form& form) {
  mouse::mouseHide();
  paintList(form);
  mouse::mouseShow();
}

// Everything between the title and the buttons: labels, fields, and the live lines or the
// atlas list over them.
void drawBody(const Form& form) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, 36, 640, 404);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::White);
  for (const RowText& t : kRowTexts)
    gfx::outTextXY(t.x, kRowTop + t.row * kRowStep + kBoxHeight / 2, t.text);
  for (int i = 0; i < kFieldCount; ++i) paintField(form, i);
  if (form.listOpen())
    paintList(form);
  else
    paintStatus(form);
  mouse::mouseShow();
}

void drawForm(const Form& form) {
  drawModuleFrame(form.edit ? std::string("Правка персоны "_cp866) + form.edit->session.file
                            : std::string("Новая персона"_cp866));
  drawBody(form);
  drawButton(kSaveButton, "Записать (F2)"_cp866, gfx::LightGreen);
  drawButton(kEscButton, "Esc"_cp866, gfx::LightRed);
  drawHelpLine("Enter - дальше   ↑↓ - поле   F2 - записать   Esc - выход"_cp866);
  mouse::mouseShow();
}

void closeList(Form& form) {
  if (!form.listOpen()) return;
  form.matches.clear();
  showMessage({}, gfx::White);
  drawBody(form);
}

// The atlas's towns for what the place field holds, as it is typed.
void search(Form& form) {
  const bool wasOpen = form.listOpen();
  form.matches = civil::findTowns(cp866ToUtf8(form.values[kPlace]), kListRows);
  form.selected = 0;
  if (wasOpen)
    drawBody(form);  // a shorter list, or none, leaves nothing of the longer one behind
  else if (form.listOpen())
    drawList(form);
  if (form.listOpen())
    showMessage("↑↓ - выбор места   Enter - взять   Esc - закрыть список"_cp866, gfx::Yellow);
  else if (form.values[kPlace].find_first_not_of(' ') != std::string::npos)
    showMessage("Нет в атласе: введите координаты и пояс"_cp866, gfx::Yellow);
  else if (wasOpen)
    showMessage({}, gfx::White);
}

void moveTo(Form& form, int i) {
  const int old = form.current;
  form.current = i;
  if (old == kPlace) closeList(form);
  if (old == kWithin && i != kWithin) showMessage({}, gfx::White);
  drawField(form, old);
  // Typed coordinates offer the zone of the atlas's nearest town.
  if (i == kZone)
    if (const auto town = zoneOffered(form.values, form.picked)) {
      form.values[kZone] = town->zone;
      form.zoneOffered = true;
      drawStatus(form);
      showMessage(std::string("Пояс ближайшего города ("_cp866) +
                      utf8ToCp866(civil::plainSpelling(town->name)) +
                      std::string("): Enter - взять, или введите другой"_cp866),
                  gfx::Yellow);
    }
  if (i == kWithin)
    showMessage("Минуты в обе стороны; пусто - по записи (30, 15, 5, 2); Н - неизвестно"_cp866,
                gfx::Yellow);
  drawField(form, i);
}

// Goes to the first invalid field of 0..last with its message; true when there is none.
bool checkUpTo(Form& form, int last) {
  const int bad = firstInvalidField(form.values, last);
  if (bad < 0) return true;
  moveTo(form, bad);
  showMessage(*checkField(bad, form.values), gfx::LightRed);
  return false;
}

void pick(Form& form, int index) {
  form.picked = pickPlace(form.values, form.matches[index]);
  form.matches.clear();
  showMessage({}, gfx::White);
  form.current = kExtraText;  // coordinates and zone are filled: what is left is the note
  drawBody(form);
}

// A doubled or skipped local time: which reading is meant (nothing when the user declines).
std::optional<civil::Reading> askReading(const civil::Conversion& c) {
  constexpr Rect box{60, 150, 580, 290};
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGray);
  gfx::bar(box.x1, box.y1, box.x2, box.y2);
  gfx::setColor(gfx::Black);
  gfx::rectangle(box.x1 + 2, box.y1 + 2, box.x2 - 2, box.y2 - 2);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::Black);
  gfx::outTextXY(320, 172,
                 c.kind == civil::LocalKind::Doubled
                     ? "Это местное время было дважды: часы переводили назад."_cp866
                     : "Такого местного времени не было: часы переводили вперёд."_cp866);
  gfx::outTextXY(320, 192, "Какое время имеется в виду?"_cp866);
  gfx::setColor(gfx::Blue);
  gfx::outTextXY(320, 220, readingChoice(1, c.readings[0]));
  gfx::outTextXY(320, 238, readingChoice(2, c.readings[1]));
  gfx::setColor(gfx::Black);
  gfx::outTextXY(320, 268, "1 или 2 - выбрать   Esc - вернуться к форме"_cp866);
  mouse::mouseShow();
  for (;;) {
    const int key = readKeyCode();
    if (key == '1') return c.readings[0];
    if (key == '2') return c.readings[1];
    if (key == con::kEsc) return std::nullopt;
  }
}

// The edited person: the record replaced only while it is the one that was opened.
void saveEdit(Form& form, const civil::Conversion& conversion) {
  const PersonEdit& edit = *form.edit;
  std::optional<civil::Reading> reading = conversion.readings.front();
  if (momentChanged(edit, form.values) && conversion.kind != civil::LocalKind::Unique) {
    reading = askReading(conversion);
    drawForm(form);
    if (!reading) return;
  }
  const PersonRecord edited = editedRecord(edit, form.values, *reading);
  const archive::EditResult r =
      archive::saveEdit(archive::Folders::of("."), edit.session, edited, savedNow(),
                        sideEditFor(edit, form.values, form.picked, conversion, *reading, edited));
  switch (r.status) {
    case archive::EditStatus::Saved:
      if (!r.sideProblem.empty()) {
        showMessage(std::string("Запись исправлена, файл не записан: "_cp866) +
                        sideFilePath(edit.session.file),
                    gfx::LightRed);
        waitKeyOrClick();
      }
      dos::exitProgram(0);
    case archive::EditStatus::Unchanged:
      dos::exitProgram(0);
    case archive::EditStatus::ChangedMeanwhile:
      showMessage("Запись изменена после открытия: правка не записана"_cp866, gfx::LightRed);
      return;
    case archive::EditStatus::Failed:
      showMessage(std::string("НЕ ЗАПИСАНО (ошибка "_cp866) + std::to_string(codeNumber(r.code)) +
                      "): " + std::string(kArchiveFolder) + edit.session.file,
                  gfx::LightRed);
      return;
  }
}

void save(Form& form) {
  closeList(form);
  if (!checkUpTo(form, kFieldCount - 1)) return;
  const auto entry = formEntry(form.values, form.picked);
  const civil::Conversion conversion = entry ? civil::toUniversal(*entry) : civil::Conversion{};
  if (!entry || !conversion) {
    showMessage("Дата и время не переводятся во всемирное время"_cp866, gfx::LightRed);
    return;
  }
  if (form.edit) return saveEdit(form, conversion);
  std::optional<civil::Reading> reading = conversion.readings.front();
  if (conversion.kind != civil::LocalKind::Unique) {
    reading = askReading(conversion);
    drawForm(form);
    if (!reading) return;
  }
  // The next free name, claimed atomically: a second data-entry window saving at the same
  // moment takes the name after it.
  std::string name;
  const DosCode err = createPersonRecord(
      dos::hostPath(kArchiveFolder),
      dos::joinLines(personRecordLines(personFromForm(form.values, *reading))), name);
  if (err != DosCode::Ok && name.empty() && err == DosCode::AccessDenied &&
      dos::fileExists(std::string(kArchiveFolder) + "9999")) {
    showMessage("Архив полон: нет свободного имени файла"_cp866, gfx::LightRed);
    return;
  }
  if (err != DosCode::Ok) dos::runtimeError(err, kArchiveFolder);
  // The record is saved; a side file that cannot be written loses only the local entry,
  // and the user is told so before the program goes on.
  const std::string side = sideFilePath(name);
  const PersonSide entered = sideFromForm(form.values, form.picked, conversion, *reading, name);
  if (!archive::updateSideFile(archive::Folders::of(dos::hostPath(".")), name, [&](PersonSide& s) {
         s = entered;
       }).empty()) {
    showMessage(std::string("Запись сохранена, файл не записан: "_cp866) + side, gfx::LightRed);
    waitKeyOrClick();
  }
  writeStatus(Status::Person, name);
  dos::exitProgram(0);
}

[[noreturn]] void leave(const Form& form) {
  if (!form.edit) writeStatus(Status::Escape);  // an edit is KOLT's, which writes the exchange file
  dos::exitProgram(0);
}

// Esc or its button: with anything typed, a slip must not lose the entry.
void leaveAsked(const Form& form) {
  if (form.values == form.opened) leave(form);
  showMessage("Выйти без записи? Д/Н"_cp866, gfx::Yellow);
  while (mouse::mouseButtonDown()) con::keyPressed();
  for (;;) {
    if (con::keyPressed()) {
      const int key = readKeyCode();
      if (key == 0x84 || key == 0xA4 || key == 'L' || key == 'l') leave(form);  // Д д
      break;
    }
    if (mouse::mouseButtonDown()) {
      while (mouse::mouseButtonDown()) con::keyPressed();
      break;
    }
  }
  showMessage({}, gfx::White);
}

void typeKey(Form& form, int key) {
  std::string& v = form.values[form.current];
  const FormField& f = formFields()[form.current];
  const bool room = static_cast<int>(v.size()) < f.maxLength;
  switch (f.kind) {
    case FieldKind::Number:
      if (key >= '0' && key <= '9' && room) v += static_cast<char>(key);
      break;
    case FieldKind::Sex:
    case FieldKind::NorthSouth:
    case FieldKind::EastWest:
    case FieldKind::Calendar:
      if (char letter = letterFieldKey(f.kind, key)) v = std::string(1, letter);
      break;
    case FieldKind::Zone:
    case FieldKind::Offset:
      if (acceptsKey(f.kind, key) && room) v += static_cast<char>(key);
      break;
    case FieldKind::Within:
      v = withinAfterKey(v, key);
      break;
    case FieldKind::Name:
    case FieldKind::Place:
    case FieldKind::Text:
      if (key >= 32 && key != 127 && key < 256 && room) v += static_cast<char>(key);
      break;
  }
}

void onListKey(Form& form, int key) {
  const int n = static_cast<int>(form.matches.size());
  if (key == kExtended + con::scan::kUp) form.selected = (form.selected + n - 1) % n;
  if (key == kExtended + con::scan::kDown) form.selected = (form.selected + 1) % n;
  drawList(form);
}

void onKey(Form& form, int key) {
  if (form.listOpen()) {
    if (key == con::kEsc) return closeList(form);
    if (key == con::kEnter) return pick(form, form.selected);
    if (key == kExtended + con::scan::kUp || key == kExtended + con::scan::kDown)
      return onListKey(form, key);
  }
  if (key == con::kEsc) return leaveAsked(form);
  if (key == kF2) return save(form);
  if (key == con::kEnter) {
    if (!checkUpTo(form, form.current)) return;
    showMessage({}, gfx::White);
    if (form.current == kFieldCount - 1) return save(form);
    return moveTo(form, form.current + 1);
  }
  if (key == con::kTab || key == kExtended + con::scan::kDown)
    return moveTo(form, (form.current + 1) % kFieldCount);
  if (key == kExtended + con::scan::kUp)
    return moveTo(form, (form.current + kFieldCount - 1) % kFieldCount);
  const bool offer = form.current == kZone && std::exchange(form.zoneOffered, false);
  if (offer && (key == con::kBackspace || (key >= 32 && key < kExtended)))
    form.values[kZone].clear();  // typing replaces the offered zone
  if (key == con::kBackspace) {
    std::string& v = form.values[form.current];
    if (form.current == kWithin)
      v = withinAfterKey(v, key);
    else if (!v.empty() && !offer)
      v.pop_back();
  } else if (key < kExtended) {
    typeKey(form, key);
  } else {
    return;
  }
  drawField(form, form.current);
  if (form.current == kPlace) search(form);
  drawStatus(form);
}

void onPress(Form& form) {
  if (pressedIn(kEscButton)) return leaveAsked(form);
  if (pressedIn(kSaveButton)) save(form);
  if (form.listOpen()) {
    const Rect box = listBox(form.matches.size());
    for (int r = 0; r < static_cast<int>(form.matches.size()); ++r) {
      const int y = box.y1 + 2 + r * kListRowHeight;
      if (pressedIn({box.x1, y, box.x2, y + kListRowHeight - 1})) {
        while (mouse::mouseButtonDown()) con::keyPressed();
        return pick(form, r);
      }
    }
  }
  for (int i = 0; i < kFieldCount; ++i)
    if (pressedIn(fieldBox(i))) moveTo(form, i);
  while (mouse::mouseButtonDown()) con::keyPressed();
}

// The person KOLT asked to edit, read into the form; one that cannot be read is named and
// the program ends.
void openForEdit(Form& form, const std::string& file) {
  const archive::Folders folders = archive::Folders::of(".");
  archive::EditSession session;
  if (const DosCode read = archive::openEdit(folders, file, session); read != DosCode::Ok) {
    drawModuleFrame("Правка персоны"_cp866);
    showMessage(std::string("НЕ ПРОЧИТАН: "_cp866) + std::string(kArchiveFolder) + file,
                gfx::LightRed);
    waitKeyOrClick();
    dos::exitProgram(codeNumber(read));
  }
  form.edit = startEdit(std::move(session), readSideFile(sideFileIn(folders.persons, file), file));
  form.values = form.edit->opened;
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "KOLB");
  Form form;
  if (const auto file = editRequested(argc, argv))
    openForEdit(form, *file);
  else
    offerArchiveInChain();
  form.opened = form.values;
  drawForm(form);
  if (form.edit && !form.edit->localEntry)
    showMessage("Дата и время записи - всемирное время (смещение +0)"_cp866, gfx::Yellow);
  for (;;) {
    if (con::keyPressed())
      onKey(form, readKeyCode());
    else if (mouse::mouseButtonDown())
      onPress(form);
  }
}
