#include "views/texts/portrait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/text/cp866.h"
#include "views/texts/words.h"
#include "tests/support/files.h"

namespace zodrin {
namespace {

using portrait::SectionText;

// A chart with every body weak (grade 2) in house 1, cusps every 30 degrees from 0.
ChartRecord weakChart() {
  ChartRecord c;
  c.T = 0.85;
  c.RAMC = 188.72;
  for (int b = 1; b <= kBodies; ++b) {
    c.BodyLongitude[b] = 10.0 + 25.0 * b;
    c.BodyStrength[b] = 2.0;
    c.HousePosition[b] = 1;
    c.houseValue[b] = 0;
  }
  for (int n = 1; n <= 12; ++n) c.Cusp[n] = 30.0 * (n - 1) + 5.25;
  for (int s = 1; s <= 20; ++s) c.CriterionScore[s] = 1.0;
  for (int v = 1; v <= 8; ++v) c.CriterionVerdict[v] = 2;
  return c;
}

void put(ChartRecord& c, int b, double grade, int16_t house) {
  c.BodyStrength[b] = grade;
  c.HousePosition[b] = house;
}

// Two fixtures whose verdicts differ in every slot: strong bodies in the judged houses,
// weak ones beside them, and one body just below the grade limit.
ChartRecord firstFixture() {
  ChartRecord c = weakChart();
  put(c, Sun, 4.6, 10);
  put(c, Jupiter, 3.0, 10);  // exactly on the limit: qualifies
  put(c, Saturn, 2.99, 10);  // just below: does not
  put(c, Venus, 5.1, 5);     // two sections read house 5
  put(c, Moon, 3.4, 7);
  put(c, Mars, 3.2, 4);  // marriage and home reads houses 7 and 4
  put(c, NorthNodeBody, 3.5, 8);
  put(c, Pluto, 4.0, 2);
  c.houseValue[Pluto] = -1;
  const int16_t verdicts[9] = {0, 10, 7, 2, 10, 7, 2, 10, 7};
  for (int v = 1; v <= 8; ++v) c.CriterionVerdict[v] = verdicts[v];
  c.CriterionScore[1] = 1.97;
  c.CriterionScore[2] = 1.8;
  c.CriterionScore[3] = 1.9;
  return c;
}

ChartRecord secondFixture() {
  ChartRecord c = weakChart();
  put(c, Mercury, 3.9, 9);
  put(c, SouthNodeBody, 3.1, 6);
  put(c, Uranus, 4.4, 6);
  put(c, Neptune, 5.9, 5);
  put(c, Saturn, 3.3, 4);
  const int16_t verdicts[9] = {0, 7, 10, 2, 7, 10, 10, 2, 2};
  for (int v = 1; v <= 8; ++v) c.CriterionVerdict[v] = verdicts[v];
  for (int s = 1; s <= 20; ++s) c.CriterionScore[s] = 0.2;
  return c;
}

// The section's lines joined with spaces, so that wrapped texts can be searched whole.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) {
    if (!l.empty()) all += ' ';
    all += l;
  }
  return all;
}

std::string flat(std::string_view text) { return joined(words::wrap(text)); }

// Whether the criterion group that a section reads would come from slot k.
CriterionGroup groupFor(const ChartRecord& c, const SectionText& s) {
  // The section of criterion 7 reads group 8 and that of criterion 8 group 7.
  int k = s.criterion == 7 ? 8 : s.criterion == 8 ? 7 : s.criterion;
  return criterionGroup(c, k);
}

TEST(PortraitSection, CarriesTheVerdictParagraphAndExactlyTheQualifyingBodies) {
  for (const ChartRecord& c : {firstFixture(), secondFixture()}) {
    for (char sex : {kSexMale, kSexFemale}) {
      for (const SectionText& s : portrait::sections()) {
        CriterionGroup g = groupFor(c, s);
        std::string text = joined(portrait::sectionLines(s, 1, g, c, sex));
        SCOPED_TRACE(cp866ToUtf8(s.heading));
        for (int16_t v : {int16_t(10), int16_t(7), int16_t(2)}) {
          bool present = text.find(flat(words::sexForms(portrait::verdictParagraph(s, v), sex))) !=
                         std::string::npos;
          EXPECT_EQ(present, v == g.verdict) << "verdict " << v;
        }
        for (const auto& h : s.houses) {
          if (h.house == 0) continue;
          for (int b = 1; b <= kBodies; ++b) {
            std::string sentence = words::sexForms(h.body[b], sex);
            sentence.pop_back();  // the grade goes before the final stop
            bool present = text.find(flat(sentence)) != std::string::npos;
            bool qualifies = c.BodyStrength[b] >= 3 && c.HousePosition[b] == h.house;
            EXPECT_EQ(present, qualifies) << "body " << b << " house " << h.house;
          }
        }
      }
    }
  }
}

TEST(PortraitSection, BodySentenceNamesTheGradeAndTheSexForms) {
  const SectionText& career = portrait::sectionOfCriterion(1);
  EXPECT_EQ(cp866ToUtf8(portrait::bodySentence(career, Mars, 10, 3.25, kSexFemale)),
            "Марс в десятом доме дает напор и предприимчивость в делах: она способна "
            "пробиться наверх собственными силами, но рискует вступать в конфликты с "
            "руководством и конкурентами (сила 3.25).");
  EXPECT_NE(portrait::bodySentence(career, Mars, 10, 3.25, kSexMale).find("он способен"_cp866),
            std::string::npos);
}

TEST(PortraitSection, StrengthPhraseFollowsTheScores) {
  CriterionGroup g;
  g.count = 2;
  const std::pair<std::array<double, 2>, int> cases[] = {
      {{0.2, 0.2}, 0}, {{0.5, 0.9}, 1}, {{1.0, 1.0}, 2}, {{1.5, 1.6}, 3}, {{1.97, 1.8}, 4}};
  std::set<std::string> phrases;
  for (auto [scores, level] : cases) {
    g.score = {scores[0], scores[1], 0};
    EXPECT_EQ(portrait::strengthLevel(g), level);
    std::string phrase = portrait::strengthPhrase(portrait::sectionOfCriterion(4), g);
    EXPECT_NE(phrase.find(words::fixed(scores[0], 2)), std::string::npos);
    phrases.insert(phrase);
  }
  EXPECT_EQ(phrases.size(), 5u);
}

// Every text of the portrait is a real, distinct text: no empty slot, no text repeated
// between sections or houses, every sex form closed.
TEST(PortraitTexts, AreDistinctAndComplete) {
  std::set<std::string_view> seen;
  int count = 0;
  auto check = [&](std::string_view t) {
    ++count;
    EXPECT_GT(t.size(), 60u) << cp866ToUtf8(t);
    EXPECT_TRUE(seen.insert(t).second) << "repeated: " << cp866ToUtf8(t);
    for (char sex : {kSexMale, kSexFemale}) {
      std::string r = words::sexForms(t, sex);
      EXPECT_EQ(r.find_first_of("{|}"), std::string::npos) << cp866ToUtf8(t);
    }
  };
  std::set<int> criteria;
  for (const SectionText& s : portrait::sections()) {
    criteria.insert(s.criterion);
    for (auto t : {s.theme, s.favourable, s.mixed, s.unfavourable}) check(t);
    for (const auto& h : s.houses)
      if (h.house != 0)
        for (int b = 1; b <= kBodies; ++b) check(h.body[b]);
  }
  EXPECT_EQ(criteria.size(), 8u);
  EXPECT_EQ(count, 8 * 4 + 9 * 12);
}

TEST(Words, WrapAndForms) {
  EXPECT_TRUE(words::wrap("").empty());
  EXPECT_TRUE(words::wrap("   ").empty());
  EXPECT_EQ(words::wrap("aa bb  cc", 5), (std::vector<std::string>{"aa bb", "cc"}));
  EXPECT_EQ(words::wrap(std::string(12, 'x') + " y", 5),
            (std::vector<std::string>{"xxxxx", "xxxxx", "xx y"}));
  EXPECT_EQ(words::wrap(std::string(10, 'x'), 5), (std::vector<std::string>{"xxxxx", "xxxxx"}));
  EXPECT_EQ(words::sexForms("{a|b}-{c|d}-{e}", kSexFemale), "b-d-e");
  EXPECT_EQ(words::sexForms("{a|b}-{c|d}-{e}", 'X'), "a-c-e");
  EXPECT_EQ(words::sexForms("{open", kSexMale), "{open");
  EXPECT_EQ(cp866ToUtf8(words::degreeInSign(359.99999)), "29°59'");
  EXPECT_EQ(cp866ToUtf8(words::degreeInSign(30.0)), " 0°00'");
  EXPECT_EQ(words::signOf(-10), 11);
  EXPECT_EQ(words::angleAsTime(188.75), "12:35:00");
  EXPECT_EQ(cp866ToUtf8(words::latitudeText({-33, -52, 0, 0})), "33°52' ю.ш.");
  EXPECT_EQ(cp866ToUtf8(words::longitudeText({0, 0, 0, -10})), "0°10' з.д.");
}

// The whole report through the generators in their order, on a real file.
class PortraitFile : public ::testing::Test {
 protected:
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("zodrin_portrait_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void TearDown() override { std::filesystem::remove(path); }

  std::string write(const PersonRecord& p, const ChartRecord& c) {
    std::filesystem::remove(path);
    runRecords().person = p;
    runRecords().chart = c;
    {
      ReportFile f(path.string());
      runReportGenerators(f, p, c);
      EXPECT_TRUE(f.ok());
    }
    return test::readWhole(path);
  }
};

std::vector<std::string> splitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
      lines.push_back(bytes.substr(start, i - 1 - start));
      start = i + 1;
    }
  }
  EXPECT_EQ(start, bytes.size()) << "the last line must end in CR LF";
  return lines;
}

void expectWellFormed(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), words::kReportWidth) << cp866ToUtf8(l);
    for (unsigned char ch : l) {
      EXPECT_TRUE(ch >= 0x20 && ch != 0x7F)
          << "control byte " << int(ch) << " in " << cp866ToUtf8(l);
    }
    EXPECT_EQ(l.find_first_of("{|}"), std::string::npos) << cp866ToUtf8(l);
  }
}

TEST_F(PortraitFile, SectionsInOrderWellFormedLines) {
  PersonRecord p;
  p.sex = kSexFemale;
  p.latitudeDeg = 55;
  p.latitudeMin = 45;
  p.longitudeDeg = 37;
  p.longitudeMin = 37;
  std::vector<std::string> lines = splitCrLf(write(p, firstFixture()));
  expectWellFormed(lines);
  std::string all = joined(lines);
  // The header first: the chart table with the Sun's row and the first cusp.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(all.find("КАРТА РОЖДЕНИЯ"_cp866), std::string::npos);
  EXPECT_NE(all.find("55°45' с.ш."_cp866), std::string::npos);
  EXPECT_NE(all.find("12:34:52"), std::string::npos);  // RAMC 188.72 as time
  // Sections in their order after the header, each numbered by its criterion as the summary
  // screen numbers it: love and creativity (7) comes before children (6).
  const char* headings[] = {"1. КАРЬЕРА", "2. ДЕНЬГИ", "3. ОБРАЗОВАНИЕ", "4. ЗДОРОВЬЕ",
                            "5. КРИЗИСЫ", "7. ЛЮБОВЬ", "6. ДЕТИ",        "8. БРАК"};
  std::size_t at = all.find("Куспиды"_cp866);
  ASSERT_NE(at, std::string::npos);
  for (const char* h : headings) {
    std::size_t next = all.find(utf8ToCp866(h), at);
    ASSERT_NE(next, std::string::npos) << h;
    at = next;
  }
  // The woman's forms are chosen.
  EXPECT_NE(all.find("Она рано почувствовала"_cp866), std::string::npos);
  EXPECT_EQ(all.find("Он рано почувствовал"_cp866), std::string::npos);
}

TEST_F(PortraitFile, HeaderTableHoldsTheChart) {
  ChartRecord c = firstFixture();
  c.BodyLongitude[Sun] = 15.0 + 23.0 / 60 + 0.001;  // Aries 15°23'
  c.Cusp[1] = 152.1;                                // Virgo 2°06'
  std::vector<std::string> lines = splitCrLf(write(PersonRecord{}, c));
  std::string all = joined(lines);
  // The table rows come before any section sentence that also begins with a body name.
  auto row = [&](const char* body) {
    for (const std::string& l : lines)
      if (cp866ToUtf8(l).rfind(body, 0) == 0) return cp866ToUtf8(l);
    return std::string();
  };
  std::string sun = row("Солнце");
  for (const char* part : {"Овен", "15°23'", " X ", "4.60"})
    EXPECT_NE(sun.find(part), std::string::npos) << sun << " lacks " << part;
  EXPECT_EQ(row("Плутон").back(), 'R');
  EXPECT_NE(row("Венера").back(), 'R');
  EXPECT_NE(cp866ToUtf8(all).find("I Дева      2°06'"), std::string::npos);
}

// Real charts of fixture persons: whatever the chart holds, the lines stay well formed.
TEST_F(PortraitFile, ComputedChartsGiveWellFormedReports) {
  struct Birth {
    int16_t d, m, y, h, mi, latD, lonD;
    char sex;
  };
  for (Birth b :
       {Birth{17, 3, 1963, 4, 35, 55, 37, kSexFemale}, Birth{1, 6, 1985, 12, 0, 48, 2, kSexMale},
        Birth{29, 2, 2000, 23, 55, -33, 151, kSexMale},
        Birth{5, 11, 1921, 6, 10, 69, -18, kSexFemale}}) {
    PersonRecord p;
    p.birthDay = b.d, p.birthMonth = b.m, p.birthYear = b.y, p.birthHour = b.h;
    p.birthMinute = b.mi, p.latitudeDeg = b.latD, p.longitudeDeg = b.lonD, p.sex = b.sex;
    ChartRecord c;
    computeChart(p, c);
    std::vector<std::string> lines = splitCrLf(write(p, c));
    expectWellFormed(lines);
    std::string all = joined(lines);
    for (int k = 1; k <= 8; ++k) EXPECT_NE(all.find(std::to_string(k) + ". "), std::string::npos);
  }
}

}  // namespace
}  // namespace zodrin
