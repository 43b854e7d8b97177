// screenF: the help screen with every command of the chart screen, its keys and its zone.
#include <string>

#include "platform/cp866.h"
#include "platform/graphics.h"
#include "rectify/reports/screens/screen_frame.h"
#include "rectify/reports/screens/screens.h"
#include "rectify/reports/wheel.h"

namespace zodrin {

namespace {

using namespace screens;

using wheel::Round;
using wheel::roundZone;

// One line of the help table; the rows appear on screen in array order.
struct HelpRow {
  std::string_view keys;  // CP866; "\x1B" and "\x1A" are the arrows
  Rect zone;              // the chart screen's zone of the command
  std::string_view command;
};

// In the order of the chart screen's command table.
constexpr HelpRow kRows[] = {
    {"Esc"_cp866, wheel::kEscZone, "выход в главное меню"_cp866},
    {"Е е T t"_cp866, wheel::kSaveButton, "занести время рождения в архив и выйти"_cp866},
    {"Р р H h"_cp866, roundZone(Round::Top), "дома: куспиды, управители, тела"_cp866},
    {"$ 4"_cp866, roundZone(Round::UpperRight), "планеты: положение и сила по частям"_cp866},
    {"В в D d"_cp866, roundZone(Round::LowerRight), "астрономические данные"_cp866},
    {"! 1"_cp866, roundZone(Round::Bottom), "ректификация: критерии и итоги"_cp866},
    {"Ю ю . >"_cp866, roundZone(Round::UpperLeft), "аспекты и орбисы"_cp866},
    {"С с C c"_cp866, roundZone(Round::Left), "стихии, кресты, полушария"_cp866},
    {"Т т N n"_cp866, roundZone(Round::LowerLeft), "материнство или отцовство (V дом)"_cp866},
    {"\x1B K"_cp866, wheel::kStepBackButton, "установить на 15 минут раньше"_cp866},
    {"\x1A M"_cp866, wheel::kStepForwardButton, "установить на 15 минут позже"_cp866},
    {"Enter"_cp866, wheel::kAcceptButton, "принять установленное время"_cp866},
    {"Г г U u"_cp866, roundZone(Round::Right), "звуковой сигнал"_cp866},
    {"* 8"_cp866, roundZone(Round::Centre), "центр карты: краткая сводка"_cp866},
    {"А а F f"_cp866, wheel::kAnalysisFButton, "эта справка"_cp866},
    {"A a Ф ф"_cp866, wheel::kReportButton, "записать портрет в файл PORTRAIT"_cp866},
    {"Я я Z z"_cp866, wheel::kSweepButton, "вердикты за сутки рождения, выбор времени"_cp866},
    {"У у E e"_cp866, {}, "экспорт персоны в файл EXPORT (AAF)"_cp866},
};

// "x1,y1-x2,y2"; "-" for a command that has a key only.
std::string zoneText(const Rect& r) {
  // Equal x edges mean that there is no zone; the y values are not looked at.
  if (r.x1 == r.x2) return "-";
  // A zone from (20, 377) to (90, 397) becomes "20,377-90,397".
  return std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" + std::to_string(r.x2) + "," +
         std::to_string(r.y2);
}

}  // namespace

int16_t screens::helpScreen() {
  // The frame fills the whole screen, so it has to come before any of the table's text.
  drawScreenFrame("КОМАНДЫ ЭКРАНА КАРТЫ"_cp866);
  text(20, 48, gfx::Blue, "Клавиши"_cp866);
  text(110, 48, gfx::Blue, "Зона мыши"_cp866);
  text(250, 48, gfx::Blue, "Команда"_cp866);
  gfx::setColor(gfx::DarkGray);
  // The rule lies between the headings, which start at 48, and the first row at 66.
  gfx::line(20, 60, 620, 60);
  int y = 66;
  for (const HelpRow& r : kRows) {
    text(20, y, gfx::Red, r.keys);
    // The zones come from the wheel's own constants and roundZone, so the help follows a change of
    // layout there. With 8 pixels per character, a zone of 15 characters takes 120 pixels and ends
    // at 230, before the command column at 250.
    text(110, y, gfx::DarkGray, zoneText(r.zone));
    text(250, y, gfx::Black, r.command);
    // The last of the eighteen rows stands at 66 + 17 * 18 = 372. A nineteenth would start at 390,
    // just above the first note at 398, and a twentieth at 408 would run into the second note at
    // 410.
    y += 18;  // eighteen rows above the notes
  }
  text(20, 398, gfx::DarkGray, "Кнопки слева: ВРЕМЯ (Я), ЗАНЕСТИ (Е), ФАЙЛ (Ф), АНАЛИЗ (А);"_cp866);
  text(20, 410, gfx::DarkGray, "круги - по зонам выше."_cp866);
  return waitForLeave();
}

// The argument is neither read nor changed, as the table is the same for every chart.
void screenF(int16_t&) { runRecords.commandExitKey = screens::helpScreen(); }

}  // namespace zodrin
