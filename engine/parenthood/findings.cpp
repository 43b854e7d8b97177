/*
 * Turns a chart's longitudes and cusps into a heading and an ordered list of printable lines.
 * parenthoodFindings builds both tables for a moment and place and hands them to
 * parenthoodFindingsFor, which runs its rules in a fixed order and appends text as each one
 * matches. The rules draw on the sign rulers of cusps 5 and 8, on house positions and on two kinds
 * of aspect test: weighted sums and plain angle windows. The line order is the order of the rules,
 * so moving a rule changes the printed result.
 */
#include "engine/parenthood/findings.h"

#include <algorithm>
#include <cmath>

#include "engine/chart/aspect_orbs.h"
#include "engine/chart/house_value.h"
#include "engine/chart/strength.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/houses/houses.h"
#include "platform/text/cp866.h"

namespace zodrin {
namespace {

using Aspect = AspectWindow;

// clang-format off
// Rulers R1, R2 by sign, Aries .. Pisces.
constexpr std::pair<int, int> kRulers[12] = {
    {Mars, Mars},       {Venus, Venus},     {Mercury, Mercury}, {Moon, Moon},
    {Sun, Sun},         {Mercury, Mercury}, {Venus, Venus},     {Mars, Pluto},
    {Jupiter, Jupiter}, {Saturn, Saturn},   {Uranus, Saturn},   {Neptune, Jupiter},
};
// clang-format on

double weight(const Aspect& a, double d) { return AspectWeight(a, d, degreesPerRadian); }

// True for every index but the two nodes. HardSum handles the South node before asking, so there
// this drops only the North node; SoftSum drops both.
bool isSunMoonOrPlanet(int i) { return i != NorthNodeBody && i != SouthNodeBody; }

// The texts as the panel prints them (each a statement of its own; a few take two lines).
constexpr std::string_view kManyChildren = "- многодетность;"_cp866;
constexpr std::string_view kLateChild = "- поздний ребенок;"_cp866;
constexpr std::string_view kUnwantedPregnancy = "- нежелательная беременность;"_cp866;
constexpr std::string_view kUntimelyFatherhood1 = "- несвоевременная перспектива"_cp866;
constexpr std::string_view kUntimelyFatherhood2 = "  отцовства;"_cp866;
constexpr std::string_view kOutOfWedlock = "- внебрачный ребенок;"_cp866;
constexpr std::string_view kChildless = "- бездетность;"_cp866;
constexpr std::string_view kSickly = "- болезненные дети;"_cp866;
constexpr std::string_view kClever = "- умные дети;"_cp866;
constexpr std::string_view kTalented = "- удачливые, талантливые дети; "_cp866;
constexpr std::string_view kMiscarriage1 = "- предрасположенность к абортам"_cp866;
constexpr std::string_view kMiscarriage2 = "  или выкидышам;"_cp866;
constexpr std::string_view kTrouble = "- неприятности с ребенком;"_cp866;
constexpr std::string_view kMotherhood = "     ОСОБЕННОСТИ МАТЕРИНСТВА:"_cp866;
constexpr std::string_view kFatherhood = "      ОСОБЕННОСТИ ОТЦОВСТВА:"_cp866;

}  // namespace

std::pair<int, int> SignRulers(double cusp) {
  // Written as a negated range test so that NaN, which fails every comparison, also lands here and
  // gets the Aries pair instead of reaching the integer cast.
  if (!(cusp >= 0 && cusp <= 360)) return kRulers[0];
  // 217.5 / 30 = 7.25 gives index 7, the pair Mars and Pluto. Exactly 360 gives 12, which the
  // clamp brings back to 11, the last entry.
  const int sign = std::min(static_cast<int>(cusp / 30), 11);
  return kRulers[sign];
}

double HardSum(const BodyTable& lon, int k) {
  double sum = 0;
  // Body k itself is not skipped, so it is also measured against its own longitude.
  for (int i = 1; i <= 12; ++i) {
    const double d = Separation(lon[k], lon[i]);
    if (i == SouthNodeBody)
      sum += weight(kParenthoodHardSouthNode, d);
    else if (isSunMoonOrPlanet(i))
      for (const Aspect& a : kParenthoodHard) sum += weight(a, d);
  }
  return sum;
}

double SoftSum(const BodyTable& lon, int k) {
  double sum = 0;
  for (int i = 1; i <= 12; ++i) {
    if (!isSunMoonOrPlanet(i)) continue;
    const double d = Separation(lon[k], lon[i]);
    for (const Aspect& a : kParenthoodSoft) sum += weight(a, d);
  }
  return sum;
}

bool WellAspected(const BodyTable& lon, int k) {
  const double hard = HardSum(lon, k);
  // Also keeps the division below from having a zero divisor. The exact comparison works because
  // the sum starts at 0 and stays there when no window adds weight.
  if (hard == 0) return true;  // nothing hard at all
  // The limit itself passes: soft 3.0 against hard 1.5 gives 2 and is true, soft 2.9 gives about
  // 1.93 and is false.
  return SoftSum(lon, k) / hard >= 2;
}

bool SquaresOrOpposes(const BodyTable& lon, int a, int b) {
  // The difference is directed, so a square shows up as 90 or 270 depending on which body is
  // ahead: 10 and 280 give 90, swapped they give 270. A body compared with itself matches nothing,
  // so Saturn as its own sign's ruler raises no finding here.
  const double diff = Norm360(lon[a] - lon[b]);
  return std::abs(diff - 90) < 3.5 || std::abs(diff - 270) < 3.5 || std::abs(diff - 180) < 4.5;
}

ParenthoodFindings parenthoodFindingsFor(const BodyTable& lon, const BodyTable& cusp, char sex) {
  // Any other letter gets the fatherhood heading and wording, but not the Moon rule for many
  // children, which needs the male letter.
  const bool woman = sex == kSexFemale, manLetter = sex == kSexMale;
  auto h = [&](int k) { return HouseOf(lon[k], cusp); };
  auto inFifth = [&](int k) { return h(k) == 5; };
  // R1, R2 rule the fifth cusp and Q1, Q2 the eighth. Both members of a pair are the same body for
  // most signs.
  const auto [R1, R2] = SignRulers(cusp[5]);
  const auto [Q1, Q2] = SignRulers(cusp[8]);

  ParenthoodFindings f;
  f.heading = woman ? kMotherhood : kFatherhood;
  auto& out = f.lines;

  // 1. Many children.
  if (inFifth(Jupiter) || (inFifth(Sun) && woman) || (inFifth(Moon) && manLetter))
    out.emplace_back(kManyChildren);
  // 2. A late child.
  if (inFifth(Saturn) && WellAspected(lon, Saturn)) out.emplace_back(kLateChild);
  // 3. Uranus: unwanted pregnancy for a woman, untimely fatherhood otherwise.
  if (inFifth(Uranus)) {
    if (woman) {
      out.emplace_back(kUnwantedPregnancy);
    } else {
      out.emplace_back(kUntimelyFatherhood1);
      out.emplace_back(kUntimelyFatherhood2);
    }
  }
  // 4. A child out of wedlock (printed once, whichever rule finds it).
  bool outOfWedlock = false;
  if (inFifth(Neptune)) {
    out.emplace_back(kOutOfWedlock);
    outOfWedlock = true;
  }
  // 5. Childlessness.
  if (SquaresOrOpposes(lon, Saturn, R1) || SquaresOrOpposes(lon, Saturn, R2) ||
      (inFifth(Saturn) && !WellAspected(lon, Saturn)))
    out.emplace_back(kChildless);
  // 6-7. The houses of the rulers of the fifth.
  auto rulerLine = [&](int house) {
    switch (house) {
      case 6:
        out.emplace_back(kSickly);
        break;
      case 9:
        out.emplace_back(kClever);
        break;
      case 10:
        out.emplace_back(kTalented);
        break;
      case 12:
        // Neptune in the fifth may already have printed this line; the flag then suppresses it
        // here.
        if (!outOfWedlock) out.emplace_back(kOutOfWedlock);
        outOfWedlock = true;
        break;
      default:
        break;
    }
  };
  rulerLine(h(R1));
  // Comparing houses rather than bodies covers both a single ruler and two rulers sharing a house,
  // so no line is printed twice.
  if (h(R2) != h(R1)) rulerLine(h(R2));
  // 8. Trouble with a child unless the chart is free of it.
  bool free = !(SquaresOrOpposes(lon, Mars, R1) || SquaresOrOpposes(lon, Mars, R2) ||
                SquaresOrOpposes(lon, Pluto, R1) || SquaresOrOpposes(lon, Pluto, R2));
  // The eighth's rulers may repeat a body listed here, as Mars and Pluto do for Scorpio; a repeat
  // cannot change the result, since the tests are only ANDed together.
  for (int k : {Q1, Q2, static_cast<int>(Mars), static_cast<int>(Uranus), static_cast<int>(Neptune),
                static_cast<int>(Pluto)})
    free = free && (!inFifth(k) || WellAspected(lon, k));
  // These conditions cannot be offset by good aspects, unlike the bodies in the loop above.
  free = free && !inFifth(SouthNodeBody) && h(R1) != 8 && h(R2) != 8;
  if (!free) {
    if (woman) {
      out.emplace_back(kMiscarriage1);
      out.emplace_back(kMiscarriage2);
    }
    out.emplace_back(kTrouble);
  }
  // Taken after the last rule, and counts lines rather than findings: trouble alone gives 3 for a
  // woman and 1 otherwise. It is 0 when no rule matches.
  f.n = static_cast<int>(out.size());
  return f;
}

ParenthoodFindings parenthoodFindings(double T, double RAMC, int16_t latDeg, int16_t latMin,
                                      char sex) {
  // Zeroed because entry 0 is never filled: bodies start at 1 and AllCusps leaves cusp[0] alone.
  BodyTable lon{}, cusp{};
  for (int b = 1; b <= kBodies; ++b) lon[b] = BodyLongitudeAt(b, T);
  AllCusps(RAMC, latDeg, latMin, cusp);
  return parenthoodFindingsFor(lon, cusp, sex);
}

}  // namespace zodrin
