/*
 * Holds the Russian names of bodies, aspects and months in fixed tables and looks them up by body,
 * angle or month number. Lookups return references or pointers into the tables, which last as long
 * as the program, so callers have nothing to free. An unknown key throws std::out_of_range, except
 * in findAspect, which returns nullptr. monthDaysInWords builds a phrase on top of the month
 * lookup.
 */
#include "engine/vocabulary/names.h"

#include <stdexcept>
#include <string>

namespace zodrin::names {

using enum Gender;

// clang-format off
constexpr std::array<BodyNames, kBodies> kBodyNames{{
    {Sun, "Солнце"_word, "Солнцем"_word, Neuter, "Солнце"_word, "Сол"_word, "Со"_word},
    {Moon, "Луна"_word, "Луной"_word, Feminine, "Луна"_word, "Лун"_word, "Лу"_word},
    {NorthNodeBody, "Северный узел"_word, "Северным узлом"_word, Masculine, "Сев. узел"_word,
     "СУз"_word, ""_word},
    {SouthNodeBody, "Южный узел"_word, "Южным узлом"_word, Masculine, "Юж. узел"_word,
     "ЮУз"_word, ""_word},
    {Mercury, "Меркурий"_word, "Меркурием"_word, Masculine, "Меркурий"_word, "Мер"_word, "Ме"_word},
    {Venus, "Венера"_word, "Венерой"_word, Feminine, "Венера"_word, "Вен"_word, "Ве"_word},
    {Mars, "Марс"_word, "Марсом"_word, Masculine, "Марс"_word, "Мар"_word, "Ма"_word},
    {Jupiter, "Юпитер"_word, "Юпитером"_word, Masculine, "Юпитер"_word, "Юпи"_word, "Юп"_word},
    {Saturn, "Сатурн"_word, "Сатурном"_word, Masculine, "Сатурн"_word, "Сат"_word, "Са"_word},
    {Uranus, "Уран"_word, "Ураном"_word, Masculine, "Уран"_word, "Ура"_word, "Ур"_word},
    {Neptune, "Нептун"_word, "Нептуном"_word, Masculine, "Нептун"_word, "Неп"_word, "Не"_word},
    {Pluto, "Плутон"_word, "Плутоном"_word, Masculine, "Плутон"_word, "Плу"_word, "Пл"_word},
}};

// Rows are found by their angle, so their order does not affect lookups, but each angle must
// appear once: a second row with the same angle would never be reached.
constexpr std::array<AspectNames, 9> kAspectNames{{
    {0, "conjunction", "соединение"_word, "Сд"_word, "соед"_word},
    {30, "semisextile", "полусекстиль"_word, "пС"_word, "пс"_word},
    {45, "semisquare", "полуквадрат"_word, "пК"_word, "пк"_word},
    {60, "sextile", "секстиль"_word, "Сс"_word, "сек"_word},
    {90, "square", "квадрат"_word, "Кв"_word, "кв"_word},
    {120, "trine", "трин"_word, "Тр"_word, "тр"_word},
    {135, "sesquiquadrate", "полутораквадрат"_word, "сК"_word, "сск"_word},
    {150, "quincunx", "квинконс"_word, "Кн"_word, "кнк"_word},
    {180, "opposition", "оппозиция"_word, "Оп"_word, "опп"_word},
}};

// Found by position, so the rows must stay in calendar order. Each holds the nominative, genitive
// and prepositional forms.
constexpr std::array<MonthNames, 12> kMonthNames{{
    {"январь"_word, "января"_word, "январе"_word},
    {"февраль"_word, "февраля"_word, "феврале"_word},
    {"март"_word, "марта"_word, "марте"_word},
    {"апрель"_word, "апреля"_word, "апреле"_word},
    {"май"_word, "мая"_word, "мае"_word},
    {"июнь"_word, "июня"_word, "июне"_word},
    {"июль"_word, "июля"_word, "июле"_word},
    {"август"_word, "августа"_word, "августе"_word},
    {"сентябрь"_word, "сентября"_word, "сентябре"_word},
    {"октябрь"_word, "октября"_word, "октябре"_word},
    {"ноябрь"_word, "ноября"_word, "ноябре"_word},
    {"декабрь"_word, "декабря"_word, "декабре"_word},
}};
// clang-format on

const BodyNames& bodyNames(Body b) {
  // Matches on the body stored in the row, so the table need not follow the numbering of Body.
  for (const BodyNames& row : kBodyNames)
    if (row.body == b) return row;
  throw std::out_of_range("no body numbered " + std::to_string(static_cast<int>(b)));
}

// The angle must match exactly: 60 finds the sextile, 61 finds nothing. Callers have to test for
// nullptr; aspectNames is the form that throws.
const AspectNames* findAspect(int angle) {
  for (const AspectNames& row : kAspectNames)
    if (row.angle == angle) return &row;
  return nullptr;
}

const AspectNames& aspectNames(int angle) {
  if (const AspectNames* row = findAspect(angle)) return *row;
  throw std::out_of_range("no aspect of " + std::to_string(angle) + " degrees");
}

const MonthNames& monthNames(int month) {
  // The check must come first, since month 0 would index before the table.
  if (month < 1 || month > 12) throw std::out_of_range("no month " + std::to_string(month));
  return kMonthNames[month - 1];
}

std::string monthDaysInWords(int month, int year, int days) {
  // Month 3, year 1963 and 31 days give "в марте 1963 года 31 день". A count ending in 1, other
  // than 11, takes "день", so of the month lengths only 31 does, while 28, 29 and 30 take "дней".
  // A bad month throws from monthNames.
  return "в " + std::string(monthNames(month).prepositional.utf8) + " " + std::to_string(year) +
         " года " + std::to_string(days) + (days % 10 == 1 && days != 11 ? " день" : " дней");
}

}  // namespace zodrin::names
