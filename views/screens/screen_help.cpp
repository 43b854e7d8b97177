// screenF: the help screen with every command of the chart screen, its keys and what is drawn
// where the mouse chooses it, the criterion of each round button and what their colours say.
#include <string>

#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "engine/chart/criteria.h"
#include "views/screens/screen_frame.h"
#include "views/screens/screens.h"
#include "views/texts/words.h"
#include "views/wheel.h"

namespace zodrin {

namespace {

using namespace screens;

using wheel::Round;
using words::cat;

struct HelpRow {
  // CP866; "\x1B" and "\x1A" are the arrows. A letter key by its Latin name with its Russian
  // letter in brackets, so that keys whose letters look alike (Russian А and Latin A, Е and
  // E, Т and T, С and C) are told apart; either layout and either case work.
  std::string_view keys;
  std::string_view zone;  // what is drawn where the mouse chooses the command
  std::string_view command;
  int round = -1;  // a round button (kRoundButtons index): its criterion is named under it
};

// In the order of the chart screen's command table.
constexpr HelpRow kRows[] = {
    {"Esc"_cp866, "кнопка Esc"_cp866, "выход в главное меню"_cp866},
    {"T (Е)"_cp866, "кнопка ЗАНЕСТИ"_cp866, "занести время рождения в архив и выйти"_cp866},
    {"H (Р)"_cp866, "верхний круг"_cp866, "дома: куспиды, управители, тела"_cp866, int(Round::Top)},
    {"$ 4"_cp866, "правый верхний круг"_cp866, "планеты: положение и сила по частям"_cp866,
     int(Round::UpperRight)},
    {"D (В)"_cp866, "правый нижний круг"_cp866, "астрономические данные"_cp866,
     int(Round::LowerRight)},
    {"! 1"_cp866, "нижний круг"_cp866, "ректификация: критерии и итоги"_cp866, int(Round::Bottom)},
    {". > (Ю)"_cp866, "левый верхний круг"_cp866, "аспекты и орбисы"_cp866, int(Round::UpperLeft)},
    {"C (С)"_cp866, "левый круг"_cp866, "стихии, кресты, полушария"_cp866, int(Round::Left)},
    {"N (Т)"_cp866, "левый нижний круг"_cp866, "материнство или отцовство (V дом)"_cp866,
     int(Round::LowerLeft)},
    {"\x1B K"_cp866, "кнопка \x1B"_cp866, "установить на 15 минут раньше"_cp866},
    {"\x1A M"_cp866, "кнопка \x1A"_cp866, "установить на 15 минут позже"_cp866},
    {"Enter"_cp866, "кнопка Enter"_cp866, "принять установленное время"_cp866},
    {"U (Г)"_cp866, "правый круг"_cp866, "звуковой сигнал"_cp866, int(Round::Right)},
    {"* 8"_cp866, "круг в центре"_cp866, "центр карты: краткая сводка"_cp866},
    {"F (А) F1"_cp866, "кнопка АНАЛИЗ"_cp866, "эта справка"_cp866},
    {"A (Ф)"_cp866, "кнопка ФАЙЛ"_cp866, "записать портрет в файл PORTRAIT"_cp866},
    {"Z (Я)"_cp866, "кнопка ВРЕМЯ"_cp866, "вердикты за сутки рождения, выбор времени"_cp866},
    {"E (У)"_cp866, "-"_cp866, "экспорт персоны в файл EXPORT (AAF)"_cp866},
    {"S (Ы)"_cp866, "кнопка СОБЫТИЯ"_cp866, "события жизни: даты для ректификации"_cp866},
};

// The rows and the footer fit inside the frame's panel.
constexpr int kZoneX = 104, kCommandX = 264, kRowHeight = 12, kCriterionLine = 10, kFooterLine = 11;

}  // namespace

std::string screens::roundButtonCriterion(int round) {
  const int k =
      criterionOfVerdictSlot(wheel::kRoundButtons[static_cast<size_t>(round)].verdictSlot);
  if (k == 0) return {};
  return cat(std::to_string(k), ". ", words::criterionTheme(k), " (", words::criterionHouses(k),
             ")");
}

int16_t screens::helpScreen() {
  drawScreenFrame("КОМАНДЫ ЭКРАНА КАРТЫ"_cp866);
  text(20, 48, gfx::Blue, "Клавиша"_cp866);
  text(kZoneX, 48, gfx::Blue, "Мышью"_cp866);
  text(kCommandX, 48, gfx::Blue, "Команда"_cp866);
  gfx::setColor(gfx::DarkGray);
  gfx::line(20, 60, 620, 60);
  int y = 64;
  for (const HelpRow& r : kRows) {
    text(20, y, gfx::Red, r.keys);
    text(kZoneX, y, gfx::DarkGray, r.zone);
    text(kCommandX, y, gfx::Black, r.command);
    if (r.round >= 0) {
      text(kCommandX, y + kCriterionLine, gfx::Blue,
           cat("цвет: "_cp866, roundButtonCriterion(r.round)));
      y += kCriterionLine;
    }
    y += kRowHeight;
  }
  y += 4;
  for (std::string_view line :
       {"В скобках - русская буква той же клавиши; обе раскладки, оба регистра."_cp866,
        "Цвет круга - вердикт его критерия: светло-зелёный - благоприятно,"_cp866,
        "зелёный - смешанно, тёмно-серый - неблагоприятно. Указатель над кругом"_cp866,
        "называет его критерий внизу экрана карты."_cp866}) {
    text(20, y, gfx::DarkGray, line);
    y += kFooterLine;
  }
  return waitForLeave();
}

void screenF(int16_t&) { runRecords().commandExitKey = screens::helpScreen(); }

}  // namespace zodrin
