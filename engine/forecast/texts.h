// The forecasts' Russian words and sentences (UTF-8; the screens and the report convert them
// to CP866).
#pragma once

#include <string>
#include <string_view>

#include "engine/forecast/forecast.h"
#include "engine/forecast/synastry.h"

namespace zodrin::forecast {

const char* pointNameRu(int p);  // "Солнце", ..., "Асцендент", "Середина неба"
const char* pointShortRu(int p);      // two letters: "Со", "Лу", ..., "Ас", "MC"
const char* aspectNameRu(int angle);  // "соединение", ..., also the minor ones of synastry
const char* aspectShortRu(int angle);  // two or three letters: "соед", "сек", ...
const char* methodNameRu(Method m);  // "транзит", "дирекция", "прогр. Луна", "восход", ...
// "транзитный Сатурн", "дирекционный Асцендент", "прогрессивная Луна", "Асцендент"
std::string movingNameRu(const Contact& c);

// The area of life a natal point speaks of: "карьера и положение".
const char* themeRu(int natal);
// What a moving point brings by the nature of its aspect.
const char* influenceRu(int moving, Nature n);
// One sentence per contact kind (moving point, natal point, nature):
// "Рост, удача и новые возможности: карьера и положение."
std::string contactSentence(const Contact& c);

// The synastry summary of one contact: the pair's theme and how the aspect colours it, with
// the persons' names (UTF-8) after their points when given.
std::string synastrySentence(const SynastryAspect& x, std::string_view nameA = {},
                             std::string_view nameB = {});
// The overall tone of the aspects: harmony against tension.
const char* synastryVerdictRu(const Synastry& s);

const char* elementNameRu(int element);  // "Огонь", "Земля", "Воздух", "Вода"
const char* modeNameRu(int mode);  // "Кардинальный", "Фиксированный", "Мутабельный"

}  // namespace zodrin::forecast
