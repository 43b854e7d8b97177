// screenF: the help screen with every command of the chart screen, its keys and its zone.
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "rectify/reports/screens/screen_frame.h"
#include "rectify/reports/screens/screens.h"

namespace zodrin {

namespace {

using namespace screens;

struct HelpRow {
  std::string_view keys;  // CP866; "\x1B" and "\x1A" are the arrows
  std::string_view zone;
  std::string_view command;
};

// In the order of the chart screen's command table.
constexpr HelpRow kRows[] = {
    {"Esc"_cp866, "570,436-620,457", "выход в главное меню"_cp866},
    {"Е е T t"_cp866, "20,377-90,397", "занести время рождения в архив и выйти"_cp866},
    {"Р р H h"_cp866, "294,4-346,56", "дома: куспиды, управители, тела"_cp866},
    {"$ 4"_cp866, "447,64-499,116", "планеты: положение и сила по частям"_cp866},
    {"В в D d"_cp866, "447,362-499,414", "астрономические данные"_cp866},
    {"! 1"_cp866, "294,424-346,476", "ректификация: критерии и итоги"_cp866},
    {"Ю ю . >"_cp866, "146,66-198,118", "аспекты и орбисы"_cp866},
    {"С с C c"_cp866, "86,214-136,266", "стихии, кресты, полушария"_cp866},
    {"Т т N n"_cp866, "146,362-198,414", "материнство или отцовство (V дом)"_cp866},
    {"\x1B K"_cp866, "525,100-545,118", "установить на 15 минут раньше"_cp866},
    {"\x1A M"_cp866, "610,100-630,118", "установить на 15 минут позже"_cp866},
    {"Enter"_cp866, "550,100-605,118", "принять установленное время"_cp866},
    {"Г г U u"_cp866, "504,214-556,266", "звуковой сигнал"_cp866},
    {"* 8"_cp866, "294,214-346,266", "центр карты: краткая сводка"_cp866},
    {"А а F f"_cp866, "20,437-90,457", "эта справка"_cp866},
    {"A a Ф ф"_cp866, "20,407-90,427", "записать портрет в файл PORTRAIT"_cp866},
    {"Я я Z z"_cp866, "20,277-90,297", "вердикты за сутки рождения, выбор времени"_cp866},
};

}  // namespace

int16_t screens::helpScreen() {
  drawScreenFrame("КОМАНДЫ ЭКРАНА КАРТЫ"_cp866);
  text(20, 48, gfx::Blue, "Клавиши"_cp866);
  text(110, 48, gfx::Blue, "Зона мыши"_cp866);
  text(250, 48, gfx::Blue, "Команда"_cp866);
  gfx::setColor(gfx::DarkGray);
  gfx::line(20, 60, 620, 60);
  int y = 66;
  for (const HelpRow& r : kRows) {
    text(20, y, gfx::Red, r.keys);
    text(110, y, gfx::DarkGray, r.zone);
    text(250, y, gfx::Black, r.command);
    y += 19;
  }
  text(20, 398, gfx::DarkGray, "Кнопки слева: ВРЕМЯ (Я), ЗАНЕСТИ (Е), ФАЙЛ (Ф), АНАЛИЗ (А);"_cp866);
  text(20, 410, gfx::DarkGray, "круги - по зонам выше."_cp866);
  return waitForLeave();
}

void screenF(int16_t&) { runRecords.commandExitKey = screens::helpScreen(); }

}  // namespace zodrin
