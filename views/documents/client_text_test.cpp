/*
 * Checks that the client's sections keep the tone of their verdicts, show nothing of the method
 * and use the forms of the person's sex. Demo records and constructed charts both go through
 * checkSections, which builds the sections and searches their text. The other tests query the
 * phrase tables directly and compare one demo chart's sections with the chart and the portrait
 * texts they are built from.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <regex>

#include "platform/text/cp866.h"
#include "tests/support/documents.h"
#include "engine/chart/criteria.h"
#include "views/documents/client_text.h"
#include "store/records/records.h"
#include "views/texts/portrait.h"
#include "views/texts/words.h"

namespace zodrin::documents {
namespace {

using namespace zodrin::test;

// The demo persons' charts, computed as MERAN computes them.
std::vector<std::pair<PersonRecord, ChartRecord>> demoCharts() {
  std::vector<std::pair<PersonRecord, ChartRecord>> out;
  for (const char* file : {"0001", "0002", "0003", "0004", "0005"}) {
    PersonRecord p;
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. After a failed read
    // the loop still computes a chart from p, so the result keeps five entries and its order.
    EXPECT_EQ(readPersonRecord(fs::path(ZODRIN_SOURCE_DIR) / "data/demo/ARCHIVES", file, p),
              DosCode::Ok)
        << file;
    ChartRecord c;
    computeChart(p, c);
    out.emplace_back(p, c);
  }
  return out;
}

// Charts with every verdict and every strength level, and strong bodies of both kinds in
// every theme's houses.
std::vector<std::pair<PersonRecord, ChartRecord>> constructedCharts() {
  std::vector<std::pair<PersonRecord, ChartRecord>> out;
  // The distinct houses of the eight themes, so bodies spread over this list reach each theme.
  constexpr int kHouses[] = {10, 2, 9, 6, 8, 5, 7, 4};
  // Three verdicts, five scores and two sexes give 30 charts, the sex changing fastest.
  for (int16_t verdict : {kVerdictFavourable, kVerdictMixed, kVerdictUnfavourable})
    for (double score : {0.3, 0.7, 1.1, 1.5, 1.9})
      for (char sex : {kSexMale, kSexFemale}) {
        ChartRecord c = constructedChart({}, 0);
        for (int b = 1; b <= kBodies; ++b) {
          // The score shifts where the bodies start in the list: at 0.3 body 1 takes index (1 + 3)
          // % 8 = 4, house 8; at 0.7 it takes index 0, house 10.
          c.HousePosition[b] =
              static_cast<int16_t>(kHouses[(b + static_cast<int>(score * 10)) % 8]);
          c.BodyStrength[b] = 3 + (b % 3);
        }
        // With one score in all these slots, a theme's strength follows from the score alone,
        // whichever of them its criterion groups.
        for (int k = 1; k <= 20; ++k) c.CriterionScore[k] = score;
        for (int k = 1; k <= 8; ++k) c.CriterionVerdict[k] = verdict;
        PersonRecord p;
        p.sex = sex;
        out.emplace_back(p, c);
      }
  return out;
}

// The line breaks keep the last word of one part from joining the first of the next, which would
// hide both from hasWord.
std::string wholeText(const ClientSection& s) {
  std::string t = s.heading + "\n" + s.theme + "\n" + s.verdict + "\n" + s.paragraph + "\n";
  for (const std::string& b : s.bodies) t += b + "\n";
  return t + s.strength;
}

// A word of the text standing alone (between non-letters), in any case.
bool hasWord(const std::string& utf8, std::string_view word) {
  // Works on CP866, where a letter is one byte, so a shift changes its case and the neighbouring
  // byte is the neighbouring character. Latin letters keep their case.
  auto lower = [](std::string s) {
    for (char& ch : s) {
      const auto u = static_cast<unsigned char>(ch);
      if (u >= 0x80 && u <= 0x8F) ch = static_cast<char>(u + 0x20);
      if (u >= 0x90 && u <= 0x9F) ch = static_cast<char>(u + 0x50);
    }
    return s;
  };
  auto letter = [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return (u >= 0x80 && u <= 0xAF) || (u >= 0xE0 && u <= 0xF1) || std::isalpha(u);
  };
  const std::string text = lower(utf8ToCp866(utf8)), w = lower(utf8ToCp866(word));
  // A hit inside a longer word does not end the search: for "он" in "она и он" the first hit fails
  // on the "а" after it, and the last one counts.
  for (std::size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1))
    if ((at == 0 || !letter(text[at - 1])) &&
        (at + w.size() == text.size() || !letter(text[at + w.size()])))
      return true;
  return false;
}

void checkSections(const PersonRecord& p, const ChartRecord& c, const std::string& who) {
  const std::vector<ClientSection> sections = clientSections(c, p.sex);
  // A failed ASSERT leaves only this function; the calling test goes on to its next chart.
  ASSERT_EQ(sections.size(), 8u);
  const bool female = words::isFemale(p.sex);
  for (const ClientSection& s : sections) {
    const std::string where = who + ", theme " + std::to_string(s.number);
    // Tone is judged on these two alone, because a body's sentence may lean the other way behind
    // its lead-in, such as "Есть и опора: " in an unfavourable section.
    const std::string summary = s.verdict + " " + s.strength;
    // The verdict and the strength say the same thing.
    if (s.outlook == Outlook::Favourable) {
      EXPECT_FALSE(containsMarker(summary, unfavourableMarkers())) << where << ": " << summary;
    }
    if (s.outlook == Outlook::Unfavourable) {
      EXPECT_FALSE(containsMarker(summary, favourableMarkers())) << where << ": " << summary;
    }
    const std::string text = wholeText(s);
    // Nothing of the method: no score, no check of the birth time.
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9][.,][0-9]"))) << where << ": " << text;
    // The bracket in "(сила" limits the match to a strength given in parentheses; the word itself
    // may appear in the prose.
    for (std::string_view internal : {"Проверка", "оценк", "(сила"})
      EXPECT_EQ(text.find(internal), std::string::npos) << where << ": " << internal;
    // The client's sex throughout; every form resolved.
    EXPECT_EQ(text.find_first_of("{|}"), std::string::npos) << where;
    // Whole words matter here: a plain search for "он" or "сам" would also hit "она" and "сама",
    // which a woman's text may contain.
    for (std::string_view w :
         female
             ? std::vector<std::string_view>{"он", "его", "ему", "него", "нему", "человек", "сам"}
             : std::vector<std::string_view>{"она", "ее", "ей", "нее", "ней", "сама"})
      EXPECT_FALSE(hasWord(text, w)) << where << ": \"" << w << "\" in " << text;
  }
}

TEST(ClientText, VerdictAndStrengthAgreeAndTheGrammarFollowsTheSexForTheDemoPersons) {
  for (const auto& [p, c] : demoCharts()) checkSections(p, c, cp866ToUtf8(p.name));
}

TEST(ClientText, VerdictAndStrengthAgreeOverConstructedCharts) {
  // The number leads back to the loops of constructedCharts: chart 14 is the mixed verdict, score
  // 0.7, female.
  int n = 0;
  for (const auto& [p, c] : constructedCharts())
    checkSections(p, c, "constructed chart " + std::to_string(++n));
}

// Every row of the strength table keeps its verdict's tone at every level.
TEST(ClientText, StrengthPhrasesKeepTheirVerdictsTone) {
  // Levels run one past each end of 0..4, so the phrases for out-of-range levels must keep the
  // tone too.
  for (int level = -1; level <= 5; ++level) {
    EXPECT_FALSE(containsMarker(strengthPhrase(Outlook::Favourable, level), unfavourableMarkers()))
        << level;
    EXPECT_FALSE(containsMarker(strengthPhrase(Outlook::Unfavourable, level), favourableMarkers()))
        << level;
  }
  for (int k = 1; k <= 8; ++k) {
    EXPECT_FALSE(containsMarker(verdictSentence(k, Outlook::Favourable), unfavourableMarkers()))
        << k;
    EXPECT_FALSE(containsMarker(verdictSentence(k, Outlook::Unfavourable), favourableMarkers()))
        << k;
  }
  // The markers are word starts: "неблагоприятно" is not "благоприятно".
  EXPECT_FALSE(containsMarker("Неблагоприятно.", {"благоприят"}));
  // The text is lowered before the search but the markers are not, so markers must be given in
  // lower case.
  EXPECT_TRUE(containsMarker("Весьма Благоприятно.", {"благоприят"}));
}

// The themes are numbered by their criterion, as the summary screen numbers them (6 children,
// 7 love), each with its criterion's houses, paragraph and strong bodies.
TEST(ClientText, ThemesAreNumberedByCriterionWithTheirHousesAndBodies) {
  // Index 2 is record 0003. The binding copies the pair, so p and c outlive the temporary vector.
  const auto [p, c] = demoCharts()[2];
  const std::vector<ClientSection> sections = clientSections(c, p.sex);
  // The blank at index 0 lets the criterion number be the index, while sections start at 0 and
  // need k - 1.
  const char* houses[9] = {"",         "X дом", "II дом", "IX дом",       "VI дом",
                           "VIII дом", "V дом", "V дом",  "VII и IV дома"};
  for (int k = 1; k <= 8; ++k) {
    const ClientSection& s = sections[k - 1];
    EXPECT_EQ(s.number, k);
    EXPECT_EQ(s.houses, houses[k]);
    const portrait::SectionText& text = portrait::sectionOfCriterion(k);
    // The verdict is looked up through the criterion's slot, as the slot need not equal the
    // criterion's number.
    const int16_t verdict = c.CriterionVerdict[kCriteria[k].verdictSlot];
    EXPECT_EQ(s.outlook, outlookOf(verdict)) << k;
    EXPECT_EQ(s.paragraph,
              printText(words::sexForms(portrait::verdictParagraph(text, verdict), p.sex)));
    EXPECT_EQ(s.bodies.size(), portrait::qualifyingBodies(text, c).size()) << k;
  }
  // Themes 6 and 7 share the same house, so only their headings would show the two swapped.
  EXPECT_EQ(sections[5].heading, "Дети");
  EXPECT_EQ(sections[6].heading, "Любовь и творчество");
}

}  // namespace
}  // namespace zodrin::documents
