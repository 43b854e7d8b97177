/*
 * Turns a chart's grades, houses, house values and aspect sums into twenty scores and eight
 * verdicts. Each criterion takes a body's values as a BodyView, keeps the bodies that stand in its
 * house with enough grade, and adds grade divided by a weight to its running sums while Votes
 * gathers good and bad counts. The sums are limited and stored in CriterionScore, and
 * evaluateCriteria stores the returned verdict. Criteria affect each other through the chart
 * record alone: criterion8 reads scores 18 and 20 left by criterion7, so those two must run in
 * that order.
 */
#include "engine/chart/criteria.h"

#include <algorithm>

#include "engine/chart/placement.h"
#include "engine/ephemeris/ephemeris.h"

namespace zodrin {
namespace {

// The values a criterion reads for one body.
struct BodyView {
  int k;
  double G;      // grade
  // -1 means retrograde, otherwise this is the sign 0..11, so the tests for mark >= 0 below pass
  // bodies that are not retrograde.
  int16_t mark;  // houseValue entry
  int16_t house;
};
BodyView view(const ChartRecord& c, int k) {
  return {k, c.BodyStrength[k], c.houseValue[k], c.HousePosition[k]};
}

// The votes of one criterion; both start above zero so that their ratio is defined.
struct Votes {
  double good = 0.0001, bad = 0.0001;
  // Untouched votes give 1. A single flat vote of 3 gives 3.0001 / 0.0001, about 30001, so
  // one-sided votes settle a verdict.
  double ratio() const { return good / bad; }
};

// Enough for sums that start at 0.2 and can only grow; sums that take deductions need the lower
// bound of clampScore too.
double atMost(double x, double hi) { return std::min(x, hi); }
double clampScore(double x) { return std::clamp(x, kScoreMin, kScoreMax); }

// Bodies that vote 3 on their own in the house criteria of children and marriage.
bool benefic(int k) {
  return k == Sun || k == Moon || k == NorthNodeBody || k == Mercury || k == Venus || k == Jupiter;
}
bool malefic(int k) { return k == SouthNodeBody || k == Saturn || k == Uranus; }

// Mars, Neptune and Pluto are in neither list, so they get no flat vote here.
void houseVotes(int k, Votes& v) {
  if (benefic(k)) v.good += 3;
  if (malefic(k)) v.bad += 3;
}

void tally(const ChartRecord& c, int k, Votes& v) { Tally(c, k, v.good, v.bad); }
void tallyWeighted(const ChartRecord& c, const BodyView& b, Votes& v) {
  TallyWeighted(c, b.mark, b.k, b.G, v.good, v.bad);
}

// Divisors by body index (0 where the criterion skips the body).
// clang-format off
constexpr double kHouse10Divisor[13]   = {0, 3, 5, 5, 0, 4, 6, 3, 3, 3, 5, 6, 3};
constexpr double kHouse9Divisor[13]   = {0, 3, 3, 5, 0, 3, 6, 3, 3, 6, 3, 3, 3};
constexpr double kHouse6Divisor[13]   = {0, 3, 3, 4, 4, 5, 5, 3, 5, 3, 3, 3, 3};
constexpr double kHouse8Divisor[13]   = {0, 3, 5, 4, 4, 5, 5, 3, 4, 3, 3, 4, 3};
// clang-format on

// Criterion 1: house 10, scores 1-3.
int16_t criterion1(ChartRecord& c) {
  double A = 0.2, B = 0.2, C = 0.2;
  Votes v;
  for (int k = 1; k <= 12; ++k) {
    // Has to come before the division by w, because the divisor table holds 0 for this body.
    if (k == SouthNodeBody) continue;
    const BodyView b = view(c, k);
    if (!(b.G >= 3 && b.house == 10)) continue;
    const double w = kHouse10Divisor[k];
    B += b.G / w;
    // A retrograde body raises B alone and casts no votes. Saturn at 4.2 gives B = 0.2 + 1.4 + 0.4
    // = 2.0, stored as 1.97, while A and C stay at 0.2.
    if (b.mark >= 0) {
      A += b.G / w;
      C += b.G / w;
      tally(c, k, v);
    }
    if (b.G >= 4 && (k == Saturn || k == Jupiter || k == Pluto)) {
      if (b.mark >= 0) A += b.G / 3 - 1;
      B += b.G / 3 - 1;
    }
    // Dividing by 4 lets the Sun's extra grow from 0 at grade 4: 4.5 adds 0.125. The three bodies
    // above start with a jump of 1/3.
    if (b.G >= 4 && k == Sun) {
      if (b.mark >= 0) A += b.G / 4 - 1;
      B += b.G / 4 - 1;
    }
  }
  c.CriterionScore[3] = atMost(C, kScoreMax);
  c.CriterionScore[1] = atMost(A, kScoreMax);
  c.CriterionScore[2] = atMost(B, kScoreMax);
  return VerdictFromVotes(v.good, v.bad);
}

// Criterion 2: house 2, scores 4-6.
int16_t criterion2(ChartRecord& c) {
  double A = 1, B = 0.5, C = 1;
  Votes v;
  for (int k = 1; k <= 12; ++k) {
    const BodyView b = view(c, k);
    if (!(b.G >= 3 && b.house == 2)) continue;
    // Direction decides whether a body raises or lowers A, but B rises either way. Saturn can only
    // lower A and C, and leaves them alone once its harmony ratio reaches 3.
    if (k != Saturn) {
      B += b.G / 4;
      if (b.mark >= 0) A += b.G / 4;
      if (b.mark == -1) A -= b.G / 4;
    } else if (HarmonyRatio(c, Saturn) < 3) {
      A -= b.G / 4;
      C -= b.G / 4;
    }
    tally(c, k, v);
  }
  // These two rules hold in any house. They act before the clamp, so a C of 0.1 plus 0.2 from
  // Venus at 4.8 ends at 0.3, not 0.4.
  const BodyView jupiter = view(c, Jupiter), venus = view(c, Venus);
  if (jupiter.G >= 4 && jupiter.mark >= 0) C += jupiter.G / 3 - 1;
  if (venus.G > 4) C += venus.G / 4 - 1;
  c.CriterionScore[6] = clampScore(C);
  c.CriterionScore[5] = clampScore(B);
  c.CriterionScore[4] = clampScore(A);
  return VerdictFromVotes(v.good, v.bad);
}

// Criterion 3: house 9, scores 7-9; Uranus also counts from house 1.
int16_t criterion3(ChartRecord& c) {
  double A = 0.2, B = 0.2, C = 0.2;
  Votes v;
  for (int k = 1; k <= 12; ++k) {
    if (k == SouthNodeBody) continue;
    const BodyView b = view(c, k);
    if (!(b.G >= 3 && b.house == 9)) continue;
    const double w = kHouse9Divisor[k];
    B += b.G / w;
    if (b.mark >= 0 && k != Saturn) {
      A += b.G / w;
      C += b.G / w;
      tally(c, k, v);
    }
  }
  // A body has one house, so Uranus counted here was not counted by the loop above.
  const BodyView uranus = view(c, Uranus);
  if (uranus.G >= 3 && uranus.house == 1) {
    B += uranus.G / 4;
    if (uranus.mark >= 0) {
      A += uranus.G / 3;
      C += uranus.G / 3;
      tally(c, Uranus, v);
    }
  }
  // This extra applies in any house, and C takes it even when Uranus is retrograde: grade 4.5 then
  // gives C = 0.2 + 0.5 = 0.7.
  if (uranus.G >= 4) {
    if (uranus.mark >= 0) A += uranus.G / 3 - 1;
    B += uranus.G / 3 - 1;
    C += uranus.G / 3 - 1;
  }
  c.CriterionScore[9] = atMost(C, kScoreMax);
  c.CriterionScore[7] = atMost(A, kScoreMax);
  c.CriterionScore[8] = atMost(B, kScoreMax);
  return VerdictFromVotes(v.good, v.bad);
}

// Criterion 4: house 6, scores 10-11; its verdict judges score 11.
int16_t criterion4(ChartRecord& c) {
  double A = 0.2, B = 1;
  Votes v;
  for (int k = 1; k <= 12; ++k) {
    const BodyView b = view(c, k);
    if (!(b.G >= 3 && b.house == 6)) continue;
    const double w = kHouse6Divisor[k];
    A += b.G / w;
    tallyWeighted(c, b, v);
    // The ratio covers the votes gathered so far, this body's included, so the result depends on
    // the order in which bodies are visited.
    if (v.ratio() < 0.3) B -= b.G / w;
  }
  const BodyView saturn = view(c, Saturn), southNode = view(c, SouthNodeBody);
  if (saturn.G >= 2 && saturn.house == 1) {
    tally(c, Saturn, v);
    if (v.ratio() < 3) B -= saturn.G / kHouse6Divisor[Saturn];
  }
  if (southNode.G >= 2 && southNode.house == 1) B -= southNode.G / kHouse6Divisor[SouthNodeBody];
  // The difference is taken one way round, so a sextile shows up near 60 or 300 and a trine near
  // 120 or 240.
  const double x = Norm360(c.BodyLongitude[Sun] - c.BodyLongitude[Moon]);
  if (std::abs(x - 60) < 3 || std::abs(x - 120) < 3.5 || std::abs(x - 240) < 3.5 ||
      std::abs(x - 300) < 3)
    B += 0.5;
  B = clampScore(B);
  c.CriterionScore[11] = B;
  c.CriterionScore[10] = atMost(A, kScoreMax);
  // The votes only steer the deductions above; the verdict comes from the clamped B. Its start
  // value of 1 is mixed, and the aspect alone makes it 1.5, favourable.
  if (B < 0.7) return kVerdictUnfavourable;
  if (B > 1.3) return kVerdictFavourable;
  return kVerdictMixed;
}

// Criterion 5: house 8, scores 12-13; Pluto and Mars also count from house 1.
int16_t criterion5(ChartRecord& c) {
  double A = 0.2, B = 0.9;
  Votes v;
  for (int k = 1; k <= 12; ++k) {
    const BodyView b = view(c, k);
    if (!(b.G >= 3 && b.house == 8)) continue;
    const double w = kHouse8Divisor[k];
    A += b.G / w;
    tallyWeighted(c, b, v);
    B += b.G / w;
  }
  for (int k : {Pluto, Mars}) {
    const BodyView b = view(c, k);
    if (!(b.G >= 3 && b.house == 1)) continue;
    tally(c, k, v);
    B += b.G / kHouse8Divisor[k];
    // Scales the whole house 8 sum, so it must follow that loop. Grade 3 changes nothing; 3.6
    // turns 0.2 into 0.24.
    A *= b.G / 3;
  }
  c.CriterionScore[13] = clampScore(B);
  c.CriterionScore[12] = clampScore(A);
  return VerdictFromVotes(v.good, v.bad);
}

// Divisor 2 for the body of the person's own sex in the house of children, 3 otherwise.
double childrenDivisor(int k, char sex, char moonSex, char sunSex) {
  // Criterion 6 passes male for the Moon and female for the Sun, criterion 7 the reverse. A man's
  // Moon of grade 2 in house 5 therefore adds 2 / 2 = 1 there and 2 / 3 here in criterion 7.
  if (k == Moon && sex == moonSex) return 2;
  if (k == Sun && sex == sunSex) return 2;
  return 3;
}

// The Venus and Moon rules that close criteria 6 and 8.
void venusAndMoon(const ChartRecord& c, double& A, double& B) {
  const BodyView venus = view(c, Venus), moon = view(c, Moon);
  if (venus.G >= 4 && venus.mark >= 0 && HarmonyRatio(c, Venus) > 0.3) B += venus.G / 3 - 1;
  // Taken once from each sum, even if both conditions hold.
  if (venus.mark == -1 || moon.mark == -1) {
    B -= 0.5;
    A -= 0.5;
  }
  if (moon.G >= 4 && moon.mark >= 0 && HarmonyRatio(c, Moon) > 0.3) B += moon.G / 5 - 1;
}

// Criterion 6: house 5, scores 14-15.
int16_t criterion6(ChartRecord& c, char sex) {
  double A = 1, B = 1;
  Votes v;
  for (int k = 1; k <= 12; ++k) {
    const BodyView b = view(c, k);
    if (!(b.G >= 2 && b.house == 5)) continue;
    const double w = childrenDivisor(k, sex, kSexMale, kSexFemale);
    // Saturn lowers both sums, while SouthNodeBody raises B further down but leaves A as it is.
    if (k == Saturn)
      A -= b.G / w;
    else if (k != SouthNodeBody)
      A += b.G / w;
    houseVotes(k, v);
    tallyWeighted(c, b, v);
    B += (k == Saturn) ? -b.G / w : b.G / w;
  }
  venusAndMoon(c, A, B);
  c.CriterionScore[15] = clampScore(B);
  c.CriterionScore[14] = clampScore(A);
  return VerdictFromVotes(v.good, v.bad);
}

// Criterion 7: house 5 seen the other way, scores 18-20.
int16_t criterion7(ChartRecord& c, char sex) {
  double A = 1, B = 1, C = 1;
  Votes v;
  for (int k = 1; k <= 12; ++k) {
    const BodyView b = view(c, k);
    if (!(b.G >= 2 && b.house == 5)) continue;
    const double w = childrenDivisor(k, sex, kSexFemale, kSexMale);
    if (k != Saturn) B += b.G / w;
    A += (k == Saturn) ? -b.G / w : b.G / w;
    houseVotes(k, v);
    tallyWeighted(c, b, v);
    if (k != Saturn) C += b.G / w;
  }
  const double x = Norm360(c.BodyLongitude[Venus] - c.BodyLongitude[Neptune]);
  constexpr double kVenusNeptune[][2] = {{57, 63},       {87, 93},   {116.5, 123.5}, {176, 184},
                                         {236.5, 243.5}, {267, 273}, {297, 303}};
  // The window around 0 wraps past 360 and so cannot be a low-high pair in the table. The flag
  // makes sure 0.4 is added once at most.
  bool aspected = x > 356 || x < 4;
  for (const auto& r : kVenusNeptune) aspected = aspected || (r[0] < x && x < r[1]);
  if (aspected) B += 0.4;
  const BodyView venus = view(c, Venus);
  if (venus.G >= 4 && venus.mark >= 0) C += venus.G / 3 - 1;
  if (venus.mark == -1) A -= 0.5;
  // Venus votes from whatever house she is in, so in house 5 she votes here in addition to the
  // loop.
  tally(c, Venus, v);
  c.CriterionScore[20] = clampScore(C);
  c.CriterionScore[18] = clampScore(A);
  c.CriterionScore[19] = clampScore(B);
  return VerdictFromVotes(v.good, v.bad);
}

// Criterion 8: houses 7 and 4, scores 16-17, limited by criterion 7's scores 18 and 20.
int16_t criterion8(ChartRecord& c, char sex) {
  double A = 1, B = 1;
  Votes v;
  for (int k = 1; k <= 12; ++k) {
    const BodyView b = view(c, k);
    if (!(b.G >= 2 && b.house == 7)) continue;
    if (k == Saturn)
      A -= b.G / 3;
    else if (k != SouthNodeBody)
      A += b.G / 3;
    houseVotes(k, v);
    tallyWeighted(c, b, v);
    B += (k == Saturn) ? -b.G / 3 : b.G / 3;
  }
  for (int k = 1; k <= 12; ++k) {
    const BodyView b = view(c, k);
    if (!(b.G >= 2 && b.house == 4)) continue;
    if (k == Moon || k == Venus || (k == Sun && sex == kSexFemale)) A += b.G / 3;
    tallyWeighted(c, b, v);
    B += (k == Saturn) ? -b.G / 3 : b.G / 3;
  }
  // Saturn just past the cusp wraps round: cusp 180 and Saturn 181 give 359, hence the second
  // comparison.
  const double toSeventh = Norm360(c.Cusp[7] - c.BodyLongitude[Saturn]);
  if ((toSeventh < 3 || toSeventh > 357) && HarmonyRatio(c, Saturn) < 3) {
    B -= 0.7;
    A -= 0.7;
    v.bad += 9;
  }
  venusAndMoon(c, A, B);
  // The caps use the stored, already clamped scores. Jupiter at 5.9 in house 7 lifts A to about
  // 2.97, but a score 18 of 1 holds it to 1.2.
  A = atMost(A, c.CriterionScore[18] + 0.2);
  B = atMost(B, c.CriterionScore[20] + 0.2);
  c.CriterionScore[16] = clampScore(A);
  c.CriterionScore[17] = clampScore(B);
  return VerdictFromVotes(v.good, v.bad);
}

}  // namespace

// Ratios of exactly 0.3 and 3 stay mixed. The caller must keep bad above zero, which the start
// values in Votes do.
int16_t VerdictFromVotes(double good, double bad) {
  const double r = good / bad;
  if (r < 0.3) return kVerdictUnfavourable;
  if (r > 3) return kVerdictFavourable;
  return kVerdictMixed;
}

void evaluateCriteria(ChartRecord& c, char sex) {
  c.CriterionVerdict[1] = criterion1(c);
  c.CriterionVerdict[2] = criterion2(c);
  c.CriterionVerdict[3] = criterion3(c);
  c.CriterionVerdict[4] = criterion4(c);
  c.CriterionVerdict[5] = criterion5(c);
  c.CriterionVerdict[6] = criterion6(c, sex);
  c.CriterionVerdict[8] = criterion7(c, sex);
  // Must follow criterion7. computeChart zeroes the scores first, so run any earlier this would
  // cap both its sums at 0 + 0.2.
  c.CriterionVerdict[7] = criterion8(c, sex);
}

}  // namespace zodrin
