#include "engine/events/kinds.h"

namespace zodrin::events {
namespace {

using enum Body;

// The houses and bodies that tradition connects with each kind of event: the seventh house
// and Venus for a marriage, the fifth for a child, the fourth and tenth (the parents' axis)
// for a parent's death, the fourth for a home, the tenth for a career, the first and sixth
// (body and health) for an accident or an illness, the ninth for studies.
constexpr std::array<KindRow, kKindCount> kKinds{{
    {EventKind::Marriage, "marriage", "брак", {7, 1}, {Venus, Jupiter, Sun, Moon}},
    {EventKind::Divorce, "divorce", "развод", {7, 1}, {Uranus, Saturn, Venus, Mars}},
    {EventKind::Child, "child", "рождение ребенка", {5}, {Jupiter, Moon, Venus, Sun}},
    {EventKind::DeathFather, "death-father", "смерть отца", {4, 10}, {Saturn, Sun, Pluto}},
    {EventKind::DeathMother, "death-mother", "смерть матери", {4, 10}, {Saturn, Moon, Pluto}},
    {EventKind::Move, "move", "переезд", {4}, {Moon, Uranus, Jupiter}},
    {EventKind::CareerRise, "career-rise", "взлёт карьеры", {10}, {Sun, Jupiter, Saturn}},
    {EventKind::CareerLoss, "career-loss", "потеря в карьере", {10}, {Saturn, Uranus, Mars}},
    {EventKind::Accident,
     "accident",
     "несчастный случай, операция",
     {1, 6},
     {Mars, Uranus, Saturn}},
    {EventKind::Illness, "illness", "тяжелая болезнь", {1, 6}, {Saturn, Neptune, Mars}},
    {EventKind::Studies, "studies", "начало или конец учебы", {9}, {Mercury, Jupiter}},
}};

constexpr bool isAngle(int cusp) { return cusp == 1 || cusp == 4 || cusp == 7 || cusp == 10; }

}  // namespace

const std::array<KindRow, kKindCount>& kindTable() { return kKinds; }

const KindRow& kindRow(EventKind kind) { return kKinds[static_cast<int>(kind)]; }

std::optional<EventKind> kindOfId(std::string_view id) {
  for (const KindRow& row : kKinds)
    if (id == row.id) return row.kind;
  return std::nullopt;
}

bool concernsCusp(EventKind kind, int cusp) {
  return isAngle(cusp) || kindRow(kind).cusps.contains(cusp);
}

double concern(EventKind kind, int cusp, Body body) {
  const KindRow& row = kindRow(kind);
  double point = 0;
  if (row.cusps.contains(cusp))
    point = kConcernNamed;
  else if (isAngle(cusp))
    point = kConcernOtherAngle;
  const double b = row.bodies.contains(body) ? kConcernNamed : kConcernOtherBody;
  return point > 0 ? (point + b) / 2 : 0;
}

std::string_view pointName(int cusp) {
  static constexpr std::string_view kNames[13] = {"",       "ASC",     "cusp 2", "cusp 3", "IC",
                                                  "cusp 5", "cusp 6",  "DSC",    "cusp 8", "cusp 9",
                                                  "MC",     "cusp 11", "cusp 12"};
  return cusp >= 1 && cusp <= 12 ? kNames[cusp] : std::string_view{};
}

}  // namespace zodrin::events
