#include "engine/vocabulary/names.h"

#include <stdexcept>
#include <string>

namespace zodrin::names {

// clang-format off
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
// clang-format on

const AspectNames* findAspect(int angle) {
  for (const AspectNames& row : kAspectNames)
    if (row.angle == angle) return &row;
  return nullptr;
}

const AspectNames& aspectNames(int angle) {
  if (const AspectNames* row = findAspect(angle)) return *row;
  throw std::out_of_range("no aspect of " + std::to_string(angle) + " degrees");
}

}  // namespace zodrin::names
