// KOLV: the rectified birth time, after MERAN saved it. Shows the person's birth time as
// the record held it before and the one newly saved (with the time as first entered and the
// earlier rectifications, from the side file UTIL\PERSONS\<name>.json), and leaves on a key:
// Esc back to the menu ("E"), any other key or a click on to the portrait ("P" and the name).
#include <string>
#include <vector>

#include "programs/common/current_person.h"
#include "programs/common/module_screen.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "engine/civil/local_birth.h"
#include "store/records/side_file.h"
#include "platform/mouse/mouse.h"

using namespace zodrin;
using namespace zodrin::literals;
using namespace zodrin::modules;

namespace {

constexpr int kLabelX = 60, kValueX = 400, kFirstRow = 90, kRowStep = 22;
constexpr Rect kPortraitButton{160, 410, 330, 429};
constexpr Rect kEscButton{440, 410, 500, 429};
constexpr size_t kEarlierShown = 6;

struct Row {
  std::string label, value;
  int colour;
  std::string ut;  // under the value when the value is the person's clock
  Row(std::string_view l, std::string v, int c) : label(l), value(std::move(v)), colour(c) {}
};

// A UT moment on the person's clock first, with the UT under it, when the side file gives
// that clock.
void onLocalClock(Row& row, const civil::LocalBirth& birth, const std::string& isoUt) {
  const auto ut = civil::parseDateTime(isoUt);
  if (!ut || !birth.hasClock()) return;
  const auto clock = civil::clockAt(birth, *ut);
  if (!clock) return;
  row.ut = row.value + " UT";
  row.value = momentText(civil::isoDateTime(clock->local)) + std::string(" местное"_cp866);
}

// What the side file tells beside the record; a line saying why when it tells nothing.
std::vector<Row> timeRows(const CurrentPerson& c, std::string& note) {
  std::vector<Row> rows;
  const std::string saved = momentText(c.person);
  const SideRead read = readSideFile(sideFileIn(dos::hostPath(kPersonsFolder), c.file), c.file);
  const std::string sidePath = sideFilePath(c.file);
  if (read.status != SideStatus::Read || read.side.rectified.empty() ||
      sideFileOutOfDate(read.side, c.person)) {
    rows.emplace_back("Сохранённое время рождения:"_cp866, saved, gfx::Yellow);
    std::string_view why = "Прежнее время не записано в "_cp866;
    if (read.status == SideStatus::Missing) why = "Прежнее время не записано: нет файла "_cp866;
    if (read.status == SideStatus::Unreadable) why = "Прежнее время не прочитано: "_cp866;
    note = std::string(why) + sidePath;
    return rows;
  }
  const PersonSide& side = read.side;
  const auto& rect = side.rectified;
  const civil::LocalBirth birth = civil::localBirthOf(read, c.person);
  const std::string before = rect.size() >= 2 ? rect[rect.size() - 2].ut : side.firstUt;
  rows.emplace_back("Время в записи до ректификации:"_cp866, momentText(before), gfx::LightCyan);
  onLocalClock(rows.back(), birth, before);
  rows.emplace_back("Сохранённое время рождения:"_cp866, saved, gfx::Yellow);
  onLocalClock(rows.back(), birth, civil::isoDateTime(civil::recordUt(c.person)));
  if (!side.firstUt.empty() && side.firstUt != before) {
    rows.emplace_back("Время при первом вводе:"_cp866, momentText(side.firstUt), gfx::White);
    onLocalClock(rows.back(), birth, side.firstUt);
  }
  if (rect.size() > 2) {
    rows.emplace_back("Прежние ректификации:"_cp866, "", gfx::White);
    const size_t earlier = rect.size() - 2;  // those before the time replaced now
    for (size_t i = earlier > kEarlierShown ? earlier - kEarlierShown : 0; i < earlier; ++i)
      rows.emplace_back(std::string("  сохранено "_cp866) + momentText(rect[i].saved),
                        momentText(rect[i].ut), gfx::LightGray);
  }
  return rows;
}

void drawScreen(const CurrentPerson& c) {
  std::string name = c.person.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  drawModuleFrame("Ректифицированное время"_cp866);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::White);
  gfx::outTextXY(kLabelX, 55, std::string("Персона: "_cp866) + name + "   (" + c.file + ")");
  std::string note;
  const std::vector<Row> rows = timeRows(c, note);
  const bool local = !rows.empty() && !rows.front().ut.empty();
  gfx::setColor(gfx::LightGray);
  gfx::outTextXY(kLabelX, 70,
                 local ? "Местное время, под ним всемирное (UT): часы, минуты, секунды и дата"_cp866
                       : "Всемирное время (UT): часы, минуты, секунды и дата"_cp866);
  int y = kFirstRow;
  for (const Row& row : rows) {
    gfx::setColor(row.colour);
    gfx::outTextXY(kLabelX, y, row.label);
    gfx::outTextXY(kValueX, y, row.value);
    if (!row.ut.empty()) {
      gfx::setColor(gfx::LightGray);
      gfx::outTextXY(kValueX, y + 10, row.ut);
      y += 10;
    }
    y += kRowStep;
  }
  if (!note.empty()) showMessage(note, gfx::LightGray);
  drawButton(kPortraitButton, "Портрет (Enter)"_cp866, gfx::LightGreen);
  drawButton(kEscButton, "Esc"_cp866, gfx::LightRed);
  drawHelpLine("Любая клавиша - портрет персоны   Esc - в меню"_cp866);
  mouse::mouseShow();
}

// The press that chose the module may still be held: only a fresh key or press answers.
bool goOn() {
  while (mouse::mouseButtonDown()) con::keyPressed();
  for (;;) {
    if (con::keyPressed()) return readKeyCode() != con::kEsc;
    if (mouse::mouseButtonDown()) {
      const bool esc = pressedIn(kEscButton);
      while (mouse::mouseButtonDown()) con::keyPressed();
      return !esc;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "KOLV");
  const CurrentPerson c = readCurrentPerson();
  if (!c.problem.empty()) leaveWithProblem("Ректифицированное время"_cp866, c.problem);
  drawScreen(c);
  if (goOn())
    writeStatus(Status::Person, c.file);
  else
    writeStatus(Status::Escape);
  dos::exitProgram(0);
}
