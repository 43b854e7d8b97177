#include "views/documents/client_text.h"

#include "platform/text/cp866.h"
#include "engine/chart/criteria.h"
#include "views/reports.h"
#include "views/texts/portrait.h"
#include "views/texts/words.h"

namespace zodrin::documents {

namespace {

// The bodies whose sentences speak of help rather than of trials: the ones the criteria count
// as good votes, and the Sun, the Moon and Mercury, which the texts describe as gifts.
bool supportive(int body) {
  return body == Sun || body == Moon || body == NorthNodeBody || body == Mercury || body == Venus ||
         body == Jupiter;
}

// How a strong body's sentence is led in, so that it reads as a shade of the verdict and
// never as its contradiction; the second and later ones of a section say "еще".
std::string_view leadIn(Outlook o, int body, int earlier) {
  if (o == Outlook::Favourable && !supportive(body))
    return earlier == 0 ? "Оттенок, который стоит учитывать: " : "Еще один оттенок: ";
  if (o == Outlook::Unfavourable && supportive(body))
    return earlier == 0 ? "Есть и опора: " : "Еще одна опора: ";
  return "";
}

// The sex forms are marked with ASCII braces, which no UTF-8 sequence contains.
std::string sexed(std::string_view utf8, char sex) { return words::sexForms(utf8, sex); }

std::string bodyText(const portrait::SectionText& s, int body, int house, double grade,
                     std::string_view lead, char sex) {
  std::string_view cp866;
  for (const portrait::HouseSentences& h : s.houses)
    if (h.house == house) cp866 = h.body[body];
  std::string sentence = printText(words::sexForms(cp866, sex));
  if (!sentence.empty() && sentence.back() == '.') sentence.pop_back();
  return std::string(lead) + sentence + " (влияние " + std::string(bodyStrengthWord(grade)) + ").";
}

// CP866 capitals and small letters as small letters.
char lowerCp866(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x80 && u <= 0x8F) return static_cast<char>(u + 0x20);
  if (u >= 0x90 && u <= 0x9F) return static_cast<char>(u + 0x50);
  if (u == 0xF0) return static_cast<char>(0xF1);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

bool isLetterCp866(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 0x80 && u <= 0xAF) || (u >= 0xE0 && u <= 0xF1) || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z');
}

}  // namespace

Outlook outlookOf(int16_t verdict) {
  if (verdict == kVerdictFavourable) return Outlook::Favourable;
  if (verdict == kVerdictUnfavourable) return Outlook::Unfavourable;
  return Outlook::Mixed;
}

std::string printText(std::string_view cp866) {
  std::string utf8 = cp866ToUtf8(cp866);
  for (std::size_t at; (at = utf8.find(" - ")) != std::string::npos;) utf8.replace(at, 3, " — ");
  return utf8;
}

bool containsMarker(std::string_view text, const std::vector<std::string_view>& markers) {
  std::string lower = utf8ToCp866(text);
  for (char& c : lower) c = lowerCp866(c);
  for (std::string_view m : markers) {
    const std::string marker = utf8ToCp866(m);
    for (std::size_t at = lower.find(marker); at != std::string::npos;
         at = lower.find(marker, at + 1))
      if (at == 0 || !isLetterCp866(lower[at - 1])) return true;
  }
  return false;
}

std::vector<ClientSection> clientSections(const ChartRecord& c, char sex) {
  std::vector<ClientSection> out;
  for (int k = 1; k <= 8; ++k) {
    const portrait::SectionText& s = portrait::sectionOfCriterion(k);
    const CriterionGroup g = criterionGroup(c, kCriteria[k].verdictSlot);
    ClientSection sec;
    sec.number = k;
    sec.heading = themeHeading(k);
    sec.houses = themeHouses(k);
    sec.theme = sexed(themeIntro(k), sex);
    sec.outlook = outlookOf(g.verdict);
    sec.verdict = verdictSentence(k, sec.outlook);
    sec.paragraph = printText(words::sexForms(portrait::verdictParagraph(s, g.verdict), sex));
    int led = 0;  // sentences led in so far
    for (auto [body, house] : portrait::qualifyingBodies(s, c)) {
      const std::string_view lead = leadIn(sec.outlook, body, led);
      if (!lead.empty()) ++led;
      sec.bodies.push_back(bodyText(s, body, house, c.BodyStrength[body], lead, sex));
    }
    sec.strengthLevel = portrait::strengthLevel(g);
    sec.strength = strengthPhrase(sec.outlook, sec.strengthLevel);
    out.push_back(std::move(sec));
  }
  return out;
}

}  // namespace zodrin::documents
