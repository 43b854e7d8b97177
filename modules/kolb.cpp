// KOLB: a new person. A form of the person record's fields, each checked when the user
// leaves it with Enter; the record is saved under the next free name in UTIL\ARCHIVES only
// when every field is valid, and UTIL\BUF then says "P" and that name. Esc leaves with "E".
// In the rectification chain the archive is offered first (modules/archive_list.h).
#include <cstdio>
#include <string>

#include "archive_list.h"
#include "module_screen.h"
#include "person_form.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "shared/mouse/mouse.h"

using namespace zodrin;
using namespace zodrin::literals;
using namespace zodrin::modules;

namespace {

constexpr int kRowTop = 48, kRowStep = 24, kBoxX = 330, kBoxHeight = 17;
constexpr Rect kSaveButton{180, 410, 330, 429};
constexpr Rect kEscButton{440, 410, 500, 429};
constexpr int kF2 = kExtended + 60;

// The width allows one 8-pixel cell more than maxLength, for the cursor, and 5 pixels on either
// side: a field of 2 characters runs from x = 330 to 364.
Rect fieldBox(int i) {
  const int y = kRowTop + i * kRowStep;
  return {kBoxX, y, kBoxX + (formFields()[i].maxLength + 1) * 8 + 10, y + kBoxHeight - 1};
}

// The values stay as typed text until save converts them, so a field may be empty or invalid while
// the user edits.
struct Form {
  FormValues values;
  int current = 0;
};

// Clears the whole box first, so deleted characters and the old cursor disappear.
void drawField(const Form& form, int i) {
  const Rect b = fieldBox(i);
  const bool current = i == form.current;
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Black);
  gfx::bar(b.x1, b.y1, b.x2, b.y2);
  gfx::setColor(current ? gfx::Yellow : gfx::LightGray);
  gfx::rectangle(b.x1, b.y1, b.x2, b.y2);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::Yellow);
  std::string text = form.values[i];
  // The cursor is added to a copy and never enters the stored value.
  if (current) text += '_';
  gfx::outTextXY(b.x1 + 5, (b.y1 + b.y2 + 1) / 2, text);
  mouse::mouseShow();
}

void drawForm(const Form& form) {
  drawModuleFrame("Новая персона"_cp866);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  for (int i = 0; i < kFieldCount; ++i) {
    const Rect b = fieldBox(i);
    gfx::setColor(gfx::White);
    gfx::outTextXY(40, (b.y1 + b.y2 + 1) / 2, formFields()[i].label);
    drawField(form, i);
  }
  drawButton(kSaveButton, "Записать (F2)"_cp866, gfx::LightGreen);
  drawButton(kEscButton, "Esc"_cp866, gfx::LightRed);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::LightGray);
  gfx::outTextXY(320, 466, "Enter - дальше   ↑↓ - поле   F2 - записать   Esc - выход"_cp866);
  mouse::mouseShow();
}

// current changes before either field is drawn, since drawField compares against it: the old field
// then loses its cursor and the new one gains it.
void moveTo(Form& form, int i) {
  const int old = form.current;
  form.current = i;
  drawField(form, old);
  drawField(form, i);
}

// Goes to the first invalid field of 0..last with its message; true when there is none.
bool checkUpTo(Form& form, int last) {
  // Earlier fields are checked again because later ones can make them invalid: day 30 passes
  // alone, but with month 2 and year 2000 Enter on the year leads back to the day.
  const int bad = firstInvalidField(form.values, last);
  if (bad < 0) return true;
  moveTo(form, bad);
  showMessage(*checkField(bad, form.values), gfx::LightRed);
  return false;
}

// Returns only when a field is invalid or the archive is full; success ends the program.
void save(Form& form) {
  if (!checkUpTo(form, kFieldCount - 1)) return;
  // The next free name, claimed atomically: a second data-entry window saving at the same
  // moment takes the name after it.
  std::string name;
  const DosCode err =
      createPersonRecord(dos::hostPath(kArchiveFolder),
                         dos::joinLines(personRecordLines(personFromForm(form.values))), name);
  // A full archive is told from other refusals by three signs together: access denied, no name
  // given back, and the last name, 9999, already there. Here the form stays open with its values.
  if (err != DosCode::Ok && name.empty() && err == DosCode::AccessDenied &&
      dos::fileExists(std::string(kArchiveFolder) + "9999")) {
    showMessage("Архив полон: нет свободного имени файла"_cp866, gfx::LightRed);
    return;
  }
  if (err != DosCode::Ok) dos::runtimeError(err, kArchiveFolder);
  // Written only after the record exists, so the exchange file cannot name a record that failed to
  // save.
  writeStatus('P', name);
  dos::exitProgram(0);
}

[[noreturn]] void leave() {
  writeStatus('E');
  dos::exitProgram(0);
}

// Filters single keys by the kind of field and drops unsuitable ones silently. Ranges are left to
// checkUpTo, so 99 can be typed as a day and is refused on Enter.
void typeKey(Form& form, int key) {
  std::string& v = form.values[form.current];
  const FormField& f = formFields()[form.current];
  switch (f.kind) {
    case FieldKind::Number:
      if (key >= '0' && key <= '9' && static_cast<int>(v.size()) < f.maxLength)
        v += static_cast<char>(key);
      break;
    case FieldKind::Sex:
    case FieldKind::NorthSouth:
    case FieldKind::EastWest:
      // A letter field holds one letter, so a new one replaces the old; a key that gives no letter
      // leaves the value alone.
      if (char letter = letterFieldKey(f.kind, key)) v = std::string(1, letter);
      break;
    case FieldKind::Name:
    case FieldKind::Text:
      // Keeps out control codes and 127, and lets the CP866 letters above 127 through.
      if (key >= 32 && key != 127 && key < 256 && static_cast<int>(v.size()) < f.maxLength)
        v += static_cast<char>(key);
      break;
  }
  drawField(form, form.current);
}

// Only Enter and saving check fields. Tab, the arrows and the mouse may leave an invalid field
// behind, which the next check then finds.
void onKey(Form& form, int key) {
  if (key == con::kEsc) leave();
  if (key == kF2) return save(form);
  if (key == con::kEnter) {
    if (!checkUpTo(form, form.current)) return;
    showMessage({}, gfx::White);
    if (form.current == kFieldCount - 1) return save(form);
    return moveTo(form, form.current + 1);
  }
  if (key == con::kTab || key == kExtended + con::scan::kDown)
    return moveTo(form, (form.current + 1) % kFieldCount);
  // kFieldCount is added first because -1 % n is -1 in C++; from field 0 this gives the last
  // field.
  if (key == kExtended + con::scan::kUp)
    return moveTo(form, (form.current + kFieldCount - 1) % kFieldCount);
  if (key == con::kBackspace) {
    std::string& v = form.values[form.current];
    if (!v.empty()) v.pop_back();
    return drawField(form, form.current);
  }
  if (key < kExtended) typeKey(form, key);
}

// save comes back when the form is not accepted, and the press still has to be waited out below,
// or the main loop would handle it again.
void onPress(Form& form) {
  if (pressedIn(kEscButton)) leave();
  if (pressedIn(kSaveButton)) save(form);
  for (int i = 0; i < kFieldCount; ++i)
    if (pressedIn(fieldBox(i))) moveTo(form, i);
  while (mouse::mouseButtonDown()) con::keyPressed();
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "KOLB");
  // Runs before the form is drawn, because a choice from the archive ends the program here.
  offerArchiveInChain();
  Form form;
  drawForm(form);
  // The loop has no exit of its own; the program ends inside save or leave.
  for (;;) {
    if (con::keyPressed())
      onKey(form, readKeyCode());
    else if (mouse::mouseButtonDown())
      onPress(form);
  }
}
