#include "engine/events/techniques.h"

#include <cmath>

namespace zodrin::events {
namespace {

// Directions and progressions move about a degree a year: an orb of one degree is a year of
// arc either side. The slow bodies' transits take the usual 1.5 degrees. Directions and the
// progressed Moon weigh most; the progressed angles a little less (the progressed Midheaven
// nearly repeats the directed one), and so do transits.
constexpr std::array<TechniqueRow, kTechniqueCount> kTechniques{{
    {Technique::SolarArc, "solar-arc", "solar-arc directions", "дирекции солнечной дуги",
     "дирекция", 1.0, 1.0},
    {Technique::ProgressedMoon, "progressed-moon", "progressed Moon", "прогрессивная Луна",
     "прогр. Луна", 1.0, 1.0},
    {Technique::ProgressedAngles, "progressed-angles",
     "progressed angles (solar arc in right ascension)",
     "прогрессивные углы (дуга Солнца по прямому восхождению)", "прогр. углы", 0.9, 1.0},
    {Technique::Transits, "transits", "transits", "транзиты", "транзит", 0.9, 1.5},
    // Rectifiers rate them first: a directed body meets an angle to a tight orb at about a
    // degree a year. In mundo and in zodiaco are two ways of one technique: an event counts
    // the better of them once.
    {Technique::PrimaryDirections, "primary-directions",
     "primary directions (Placidus semi-arcs, mundane and zodiacal, Naibod key)",
     "первичные дирекции (полудуги Плацидуса, в мундо и в зодиаке, ключ Найбода)", "перв. дир.",
     1.0, 1.0},
    // The solar arc's simpler twin: the arc is the age in years, a degree each.
    {Technique::SymbolicDirections, "symbolic-directions", "symbolic directions (1 degree a year)",
     "символические дирекции (1° в год)", "симв.дир.", 1.0, 1.0},
    // The progressed angles again with the other measures of time: they move a dozen and two
    // dozen degrees a year, so a contact holds for weeks.
    {Technique::TertiaryAngles, "tertiary-angles",
     "tertiary progressed angles (a day for a sidereal month)",
     "третичные прогрессивные углы (день за сидерический месяц)", "трет. углы", 0.9, 1.0},
    {Technique::MinorAngles, "minor-angles",
     "minor progressed angles (a sidereal month for a year)",
     "минорные прогрессивные углы (сидерический месяц за год)", "мин. углы", 0.9, 1.0},
}};

// Conjunction and opposition count fully, the square half, trine and sextile a quarter and a
// fifth: the more aspects count, the more often chance alone lines an event up with an angle.
constexpr std::array<AspectRow, 5> kAspects{{
    {0, 1.0},
    {60, 0.2},
    {90, 0.5},
    {120, 0.25},
    {180, 1.0},
}};

}  // namespace

const std::array<TechniqueRow, kTechniqueCount>& techniqueTable() { return kTechniques; }
const TechniqueRow& techniqueRow(Technique t) { return kTechniques[static_cast<int>(t)]; }

std::optional<Technique> techniqueOfId(std::string_view id) {
  for (const TechniqueRow& row : kTechniques)
    if (id == row.id) return row.technique;
  return std::nullopt;
}

const std::array<AspectRow, 5>& aspectTable() { return kAspects; }

const AspectRow& aspectOfAngle(int angle) {
  for (const AspectRow& row : kAspects)
    if (row.angle == angle) return row;
  return kAspects[0];
}

double ageInYears(double eventJd, double birthJd) { return (eventJd - birthJd) / kTropicalYear; }

double progressedMoment(double birthJd, double age) { return birthJd + age; }

double tertiaryMoment(double birthJd, double eventJd) {
  return birthJd + (eventJd - birthJd) / kSiderealMonth;
}

double minorMoment(double birthJd, double eventJd) {
  return birthJd + ageInYears(eventJd, birthJd) * kSiderealMonth;
}

namespace detail {
namespace {

// x - 360 k for the largest whole k with 360 k <= x, for x >= 0: what fmod gives, without its
// cost. Once k is right the subtraction is exact (x and 360 k lie within a factor of two), so
// the result is fmod's to the bit; a quotient rounded across a whole k is put right after.
double remainder360(double x) {
  if (x < 360.0) return x;
  if (x < 720.0) return x - 360.0;
  if (x >= 0x1p52) return std::fmod(x, 360.0);
  const double k = std::floor(x / 360.0);
  double r = x - 360.0 * k;
  if (r < 0) r += 360.0;
  if (r >= 360.0) r -= 360.0;
  return r;
}

}  // namespace

double norm360Far(double x) {
  // fmod(x, 360) is odd in x; below zero the remainder is taken up by a turn.
  double r = x >= 0 ? remainder360(x) : -remainder360(-x);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

}  // namespace detail

double wrap180(double x) { return norm360(x + 180.0) - 180.0; }

double solarArc(double natalSun, double progressedSun) { return norm360(progressedSun - natalSun); }

double progressedRamc(double ramc, double natalSunRa, double progressedSunRa) {
  return norm360(ramc + norm360(progressedSunRa - natalSunRa));
}

double naibodRamc(double ramc, double age) { return norm360(ramc + age * kNaibodRate); }

double aspectSeparation(double lon1, double lon2, int angle) {
  const double a = std::fabs(norm360(lon1 - lon2 - angle + 180.0) - 180.0);
  const double b = std::fabs(norm360(lon1 - lon2 + angle + 180.0) - 180.0);
  return a < b ? a : b;
}

double closeness(double separation, double orb) {
  return separation <= orb ? 1.0 - separation / orb : 0.0;
}

}  // namespace zodrin::events
