/*
 * Turns points, aspects, methods and whole contacts into Russian text. A point resolves to the
 * vocabulary's entry if it is a body, or to a constant here if it is an angle; the sentence
 * builders join those names with the theme tables. The tables are indexed by point number or by
 * position in kPersonalPoints, so their rows must follow those orders. Point, aspect and method
 * names answer an unknown value with "?", while themes, influences, elements and modes clamp it to
 * the nearest row.
 */
#include "engine/forecast/texts.h"

#include <algorithm>

#include "engine/vocabulary/names.h"

namespace zodrin::forecast {
namespace {

// The names of the two angles, the points beside the bodies (whose names are the
// vocabulary's): the name, two letters, and the gender the moving point's adjective takes.
struct AngleNames {
  const char* name;
  const char* two;
  names::Gender gender;
};
constexpr AngleNames kAscNames{"Асцендент", "Ас", names::Gender::Masculine};
constexpr AngleNames kMcNames{"Середина неба", "MC", names::Gender::Feminine};

// The body of a point that is one; nullptr otherwise.
const names::BodyNames* bodyOf(int p) {
  return p >= 0 && p < kBodyCount ? &names::bodyNames(kTenBodies[p]) : nullptr;
}

// Clamps where bodyOf would give nullptr, so a number out of range still yields a gender: -1 takes
// that of point 0, and one past the end takes that of the last point.
names::Gender genderOf(int p) {
  const int q = std::clamp(p, 0, kPointCount - 1);
  if (const names::BodyNames* b = bodyOf(q)) return b->gender;
  return q == Asc ? kAscNames.gender : kMcNames.gender;
}

// The texts of one point. A contact's sentence draws on two rows: theme from the natal point's,
// one of the other three from the moving point's. Every theme joins at least two nouns, which the
// plural verb of the rising sentence depends on.
struct Themes {
  const char* theme;       // the natal point's area of life
  const char* harmonious;  // the moving point at a harmonious aspect
  const char* tense;
  const char* neutral;  // the conjunction of a point neither benefic nor malefic
};

// clang-format off
constexpr Themes kThemes[kPointCount] = {
    {"жизненная сила и самовыражение",
     "Ясность цели и признание", "Столкновение воли и напряжение сил", "Выход на первый план"},
    {"чувства, дом и семья",
     "Душевный покой и поддержка близких", "Тревога и перепады настроения",
     "Чувства выходят на первый план"},
    {"ум, связи и дела",
     "Удачные переговоры, поездки и учеба", "Недоразумения и суета в делах",
     "Время для бесед и бумаг"},
    {"любовь и ценности",
     "Любовь, дружба и радость", "Размолвки и лишние траты", "Любовь и дружба"},
    {"энергия и действие",
     "Энергия и смелые поступки", "Спешка, споры и риск травм", "Порыв к действию"},
    {"рост и благополучие",
     "Рост, удача и новые возможности", "Излишества и переоценка своих сил", "Рост и удача"},
    {"долг и порядок",
     "Прочные плоды труда и ответственности", "Ограничения, нагрузка и проверка на прочность",
     "Ответственность и итоги"},
    {"свобода и перемены",
     "Внезапные перемены к лучшему", "Резкие перемены и потрясения", "Перемены"},
    {"мечты и интуиция",
     "Вдохновение и тонкое чутье", "Неясность и потеря ориентиров", "Мечты и сомнения"},
    {"власть и обновление",
     "Глубокое обновление и рост влияния", "Кризис и коренная перестройка", "Перерождение"},
    {"личность и здоровье",
     "Благоприятные перемены в личной жизни", "Испытания для здоровья и самочувствия",
     "Перемены в личной жизни"},
    {"карьера и положение",
     "Успех в карьере и положении", "Препятствия и перемены в карьере", "Поворот в карьере"},
};

// The themes of the pairs of personal points in synastry, by kPersonalPoints order
// (Sun, Moon, Venus, Mars, ASC, MC), the upper triangle.
constexpr const char* kPairThemes[6][6] = {
    {"цели и характеры", "воля и чувства", "самолюбие и нежность",
     "воля и напор", "характер и облик", "характер и жизненные цели"},
    {nullptr, "чувства и привычки", "забота и нежность", "чувства и страсть",
     "чувства и облик", "дом и положение"},
    {nullptr, nullptr, "вкусы и привязанности", "влечение и страсть", "симпатия и обаяние",
     "любовь и общее положение"},
    {nullptr, nullptr, nullptr, "темпераменты", "напор и самочувствие",
     "энергия и дела"},
    {nullptr, nullptr, nullptr, nullptr, "манеры и облик", "облик и положение"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, "жизненные цели"},
};
// clang-format on

int personalIndex(int p) {
  const auto it = std::find(kPersonalPoints.begin(), kPersonalPoints.end(), p);
  // -1 stands for a point that has no row or column in kPairThemes; it must be ruled out before
  // indexing.
  return it == kPersonalPoints.end() ? -1 : static_cast<int>(it - kPersonalPoints.begin());
}

}  // namespace

const char* pointNameRu(int p) {
  // The pointer leaves without a length, so the vocabulary's text has to end with a null
  // character. The same holds for the other lookups that return data().
  if (const names::BodyNames* b = bodyOf(p)) return b->nominative.utf8.data();
  return p == Asc ? kAscNames.name : p == Mc ? kMcNames.name : "?";
}
const char* pointShortRu(int p) {
  if (const names::BodyNames* b = bodyOf(p)) return b->two.utf8.data();
  return p == Asc ? kAscNames.two : p == Mc ? kMcNames.two : "?";
}

const char* aspectNameRu(int angle) {
  const names::AspectNames* row = names::findAspect(angle);
  return row ? row->name.utf8.data() : "?";
}

const char* aspectShortRu(int angle) {
  const names::AspectNames* row = names::findAspect(angle);
  return row ? row->brief.utf8.data() : "?";
}

const char* methodNameRu(Method m) {
  switch (m) {
    case Method::Transit:
      return "транзит";
    case Method::SolarArc:
      return "дирекция";
    case Method::ProgressedMoon:
      return "прогр. Луна";
    case Method::Rising:
      return "восход";
    case Method::Culminating:
      return "кульминация";
  }
  // With no default branch above, a compiler that checks switches over enumerations can point out
  // a Method left without a name; this line answers values outside the enumeration.
  return "?";
}

std::string movingNameRu(const Contact& c) {
  // The method's adjective by the gender of the point's name: masculine, feminine, neuter.
  static constexpr const char* kTransit[3] = {"транзитный ", "транзитная ", "транзитное "};
  static constexpr const char* kDirected[3] = {"дирекционный ", "дирекционная ", "дирекционное "};
  // The gender's numeric value is the index, so the enumerators must stay 0, 1, 2 in the order of
  // the adjectives above. For a point out of range the clamped gender picks the adjective and the
  // name itself comes out as "?".
  const int g = static_cast<int>(genderOf(c.moving));
  switch (c.method) {
    case Method::Transit:
      return std::string(kTransit[g]) + pointNameRu(c.moving);
    case Method::SolarArc:
      return std::string(kDirected[g]) + pointNameRu(c.moving);
    case Method::ProgressedMoon:
      // The adjective is fixed in the feminine, so the name is fixed to the Moon as well and
      // c.moving is not read.
      return std::string("прогрессивная ") + pointNameRu(Moon);
    case Method::Rising:
    case Method::Culminating:
      return pointNameRu(c.moving);
  }
  return "?";
}

const char* themeRu(int natal) { return kThemes[std::clamp(natal, 0, kPointCount - 1)].theme; }

const char* influenceRu(int moving, Nature n) {
  const Themes& t = kThemes[std::clamp(moving, 0, kPointCount - 1)];
  // Whatever is neither harmonious nor tense gets the neutral text.
  return n == Nature::Harmonious ? t.harmonious : n == Nature::Tense ? t.tense : t.neutral;
}

std::string contactSentence(const Contact& c) {
  // Rising and culminating are handled before the nature is looked at: their sentences rest on the
  // natal point alone, and the aspect plays no part.
  if (c.method == Method::Rising)
    return std::string(pointNameRu(c.natal)) + " на Асценденте: " + themeRu(c.natal) +
           " выходят на первый план.";
  if (c.method == Method::Culminating)
    return std::string(pointNameRu(c.natal)) + " на Середине неба: " + themeRu(c.natal) +
           " на виду у всех.";
  // Saturn at 90 degrees to the Midheaven is tense, so Saturn's row gives "Ограничения, нагрузка и
  // проверка на прочность" and the Midheaven's row gives "карьера и положение".
  return std::string(influenceRu(c.moving, c.nature())) + ": " + themeRu(c.natal) + ".";
}

// Looks the pair up by position in kPersonalPoints, while the names keep the order of x, so a
// person's name stays beside that person's point.
std::string synastrySentence(const SynastryAspect& x, std::string_view nameA,
                             std::string_view nameB) {
  int i = personalIndex(x.a), j = personalIndex(x.b);
  auto whose = [](int p, std::string_view name) {
    return std::string(pointNameRu(p)) + (name.empty() ? "" : " (" + std::string(name) + ")");
  };
  // Pairs outside the personal points, such as Saturn with the Sun, have no theme; they get the
  // two names without aspect or verdict.
  if (i < 0 || j < 0) return whose(x.a, nameA) + " и " + whose(x.b, nameB) + ".";
  // Below the diagonal kPairThemes holds nullptr, which must not reach the string concatenation.
  // Venus with the Sun gives i = 2, j = 0, swapped to row 0, column 2: "самолюбие и нежность".
  if (i > j) std::swap(i, j);
  // These verbs are plural and take the pair's theme as their subject, so an entry in kPairThemes
  // has to be plural too.
  const char* how = x.nature == Nature::Harmonious ? "дополняют друг друга"
                    : x.nature == Nature::Tense ? "требуют уступок и терпения"
                                                : "сливаются воедино";
  return whose(x.a, nameA) + " и " + whose(x.b, nameB) + ", " + aspectNameRu(x.aspect) + ": " +
         kPairThemes[i][j] + " " + how + ".";
}

const char* synastryVerdictRu(const Synastry& s) {
  // One side must exceed the other by more than half. Harmony 3 against tension 2 compares 3 > 3
  // and stays balanced, as do two zero totals; 3.1 against 2 is harmonious.
  if (s.harmony > 1.5 * s.tension) return "Союз скорее гармоничен: согласие дается легко.";
  if (s.tension > 1.5 * s.harmony) return "Союз напряжен: он требует труда и уступок.";
  return "Гармония и напряжение уравновешены: союз живой и неровный.";
}

const char* elementNameRu(int element) {
  // The order has to match the sign % 4 index that balanceOf counts by, as the modes below match
  // sign % 3.
  static constexpr const char* kElements[4] = {"Огонь", "Земля", "Воздух", "Вода"};
  return kElements[std::clamp(element, 0, 3)];
}

const char* modeNameRu(int mode) {
  static constexpr const char* kModes[3] = {"Кардинальный", "Фиксированный", "Мутабельный"};
  return kModes[std::clamp(mode, 0, 2)];
}

}  // namespace zodrin::forecast
