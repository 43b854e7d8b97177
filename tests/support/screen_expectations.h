// Test support: for each analysis screen, how the chart screen opens it (its key and a
// point of its zone), its title, and texts that only the chart's own values produce.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/cp866.h"
#include "views/reports.h"
#include "views/screens/chart_views.h"
#include "views/texts/words.h"

namespace zodrin::test {

// A new value needs both a row in screenCases() and a case in expectedTexts(), which otherwise
// returns an empty list for it.
enum class Screen { Summary, Bodies, Houses, Astronomy, Aspects, Balance, Help, Centre };

struct ScreenCase {
  Screen screen;
  const char* name;
  const char* keyLine;  // the script line that presses its key
  int zoneX, zoneY;     // a point of its mouse zone on the chart screen
  const char* title;    // UTF-8
};

inline const std::vector<ScreenCase>& screenCases() {
  // Built on the first call and shared afterwards, so the returned reference stays valid.
  static const std::vector<ScreenCase> cases = {
      {Screen::Summary, "screen1", "type 1", 320, 450, "РЕКТИФИКАЦИЯ: ОЦЕНКА ВРЕМЕНИ РОЖДЕНИЯ"},
      {Screen::Bodies, "screen4", "type 4", 473, 90, "ПЛАНЕТЫ: ПОЛОЖЕНИЕ И СИЛА"},
      {Screen::Houses, "screenH", "type р", 320, 30, "ДОМА ГОРОСКОПА"},
      {Screen::Astronomy, "screenD", "key D", 473, 388, "АСТРОНОМИЧЕСКИЕ ДАННЫЕ"},
      {Screen::Aspects, "screenPeriod", "type ю", 172, 92, "АСПЕКТЫ И ОРБИСЫ"},
      {Screen::Balance, "screenC", "key c", 111, 240, "СТИХИИ И КРЕСТЫ"},
      {Screen::Help, "screenF", "type а", 55, 447, "КОМАНДЫ ЭКРАНА КАРТЫ"},
      {Screen::Centre, "screenCentre", "type *", 320, 240, "ЦЕНТР КАРТЫ"},
  };
  return cases;
}

// Converts to UTF-8, the encoding of the expected texts. Plain digits and ASCII punctuation are
// the same bytes in both encodings, so some numbers below skip it.
inline std::string u(std::string_view cp866) { return cp866ToUtf8(cp866); }

// Texts (UTF-8) the screen must draw for this person and chart.
inline std::vector<std::string> expectedTexts(Screen s, const PersonRecord& p,
                                              const ChartRecord& c) {
  using words::cat;
  using words::fixed;
  const Coordinates place = coordinatesOf(p);
  switch (s) {
    case Screen::Summary: {
      char moment[64];
      // Padded to two digits except the year: 4:35:20 on 17 March 1963 becomes "04:35:20
      // 17.03.1963".
      std::snprintf(moment, sizeof moment, "%02d:%02d:%02d %02d.%02d.%d", p.birthHour,
                    p.birthMinute, p.birthSecond, p.birthDay, p.birthMonth, p.birthYear);
      return {u(cat("Рождение: "_cp866, moment, "  T=", fixed(c.T, 8), "  ",
                    words::latitudeText(place), " ", words::longitudeText(place))),
              u(fixed(c.CriterionScore[4], 2)), u(words::verdictWord(c.CriterionVerdict[1]))};
    }
    case Screen::Bodies:
      return {u(words::degreeInSign(c.BodyLongitude[Sun])), u(fixed(c.BodyStrength[Sun], 2)),
              u(fixed(c.BodyStrength[Pluto], 2))};
    case Screen::Houses:
      return {
          u(cat(words::signName(words::signOf(c.Cusp[1])), " ", words::degreeInSign(c.Cusp[1]))),
          u(cat(words::signName(words::signOf(c.Cusp[10])), " ", words::degreeInSign(c.Cusp[10])))};
    case Screen::Astronomy:
      // The third text turns T, counted in centuries of 36525 days, into a day number from
      // 2415020.0: T = 0.5 gives 2433282.500000.
      return {fixed(c.T, 10), words::angleAsTime(c.RAMC), fixed(2415020.0 + 36525.0 * c.T, 6),
              u(words::latitudeText(place))};
    case Screen::Aspects: {
      std::vector<std::string> out = {fixed(c.HarmonySum[Sun], 1), fixed(c.TensionSum[Moon], 1)};
      // The two sums are already in the list, so the loops stop at the first pair that forms an
      // aspect and add its orb. Pairs run (2,1), (3,1), (3,2) and so on, without repeats; with no
      // aspect at all the list keeps just the two sums.
      for (int a = 2; a <= kBodies && out.size() < 3; ++a)
        for (int b = 1; b < a && out.size() < 3; ++b)
          if (views::aspectBetween(c.BodyLongitude, a, b).kind != views::AspectKind::None)
            out.push_back(fixed(views::aspectBetween(c.BodyLongitude, a, b).orb, 1));
      return out;
    }
    case Screen::Balance: {
      const views::Balance b = views::balanceOf(c);
      // A count, two spaces and the grade to one decimal: 3 entries with grade 12.5 read "3
      // (12.5)".
      return {cat(std::to_string(b.element[0].size()), "  (", fixed(b.elementGrade[0], 1), ")"),
              cat(std::to_string(b.mode[2].size()), "  (", fixed(b.modeGrade[2], 1), ")")};
    }
    // Fixed texts, already in UTF-8; they do not depend on the person or the chart.
    case Screen::Help:
      return {"нижний круг", "кнопка ФАЙЛ", "цвет: 8. Брак и дом (VII, IV)"};
    case Screen::Centre:
      return {cat("T = ", fixed(c.T, 10)), u(cat("Зв.вр. "_cp866, words::angleAsTime(c.RAMC)))};
  }
  // Reached just for a value outside the enumeration, as each case above returns.
  return {};
}

}  // namespace zodrin::test
