// screenC: the balance of elements, modes and hemispheres.
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "views/screens/chart_views.h"
#include "views/screens/screen_frame.h"
#include "views/screens/screens.h"
#include "views/texts/words.h"

namespace zodrin {

namespace {

using namespace screens;
using words::cat;

// Indexed by element, as are kElementSigns, words::elementName and the balance's element arrays.
// One loop index reads them all, so the order fire, earth, air, water must stay the same in each.
constexpr int kElementColour[4] = {gfx::Red, gfx::Green, gfx::Magenta, gfx::Blue};
constexpr std::string_view kElementSigns[4] = {
    "Овен, Лев, Стрелец"_cp866, "Телец, Дева, Козерог"_cp866, "Близнецы, Весы, Водолей"_cp866,
    "Рак, Скорпион, Рыбы"_cp866};
// Indexed by mode in the order cardinal, fixed, mutable, which must match words::modeName and the
// balance's mode arrays. The longest list has 29 characters and ends at 20 + 232 = 252, short of
// the bars at 270.
constexpr std::string_view kModeSigns[3] = {"Овен, Рак, Весы, Козерог"_cp866,
                                            "Телец, Лев, Скорпион, Водолей"_cp866,
                                            "Близнецы, Дева, Стрелец, Рыбы"_cp866};

// The first name is put in without a space before it. An empty list gives an empty string, so the
// row's second line stays blank beside its zero count.
std::string names(const std::vector<int>& bodies) {
  std::string s;
  for (int b : bodies)
    s = s.empty() ? std::string(words::bodyShortName(b)) : cat(s, " ", words::bodyShortName(b));
  return s;
}

// One row: the name, the count as a bar of blocks, the sum of grades, the bodies.
void drawRow(int y, std::string_view name, std::string_view signs, int colour,
             const std::vector<int>& bodies, double grades) {
  text(20, y, colour, name);
  text(20, y + 11, gfx::DarkGray, signs);
  const int n = static_cast<int>(bodies.size());
  gfx::setFillStyle(gfx::FillPattern::Solid, colour);
  // Blocks start 14 pixels apart, one for each body. Ten blocks end at 280 + 126 = 406, just
  // before the count at 420; with no bodies nothing is drawn.
  for (int i = 0; i < n; ++i) gfx::bar(270 + 14 * i, y, 280 + 14 * i, y + 8);
  text(420, y, gfx::Black, cat(std::to_string(n), "  (", words::fixed(grades, 1), ")"));
  text(270, y + 11, gfx::Black, names(bodies));
}

// Returns the index of the largest sum. The strict comparison keeps the earlier index on a tie, so
// {3, 5, 5, 1} gives 1 and all zeros give 0. N is deduced, which lets the four elements and the
// three modes share the function.
template <std::size_t N>
int strongest(const std::array<double, N>& grades) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(N); ++i)
    if (grades[i] > grades[best]) best = i;
  return best;
}

}  // namespace

int16_t screens::balanceScreen(const ChartRecord& chart) {
  drawScreenFrame("СТИХИИ И КРЕСТЫ"_cp866);
  const views::Balance b = views::balanceOf(chart);
  text(20, 48, gfx::Blue, "Стихия"_cp866);
  text(270, 48, gfx::Blue, "Тела"_cp866);
  text(420, 48, gfx::Blue, "Число (сумма сил)"_cp866);
  for (int e = 0; e < 4; ++e)
    drawRow(66 + 30 * e, words::elementName(e), kElementSigns[e], kElementColour[e], b.element[e],
            b.elementGrade[e]);
  text(20, 190, gfx::Blue, "Крест"_cp866);
  for (int m = 0; m < 3; ++m)
    drawRow(208 + 30 * m, words::modeName(m), kModeSigns[m], gfx::Black, b.mode[m], b.modeGrade[m]);
  // Cusps are numbered by house from 1: the first is the Ascendant, the tenth the MC.
  const int ascSign = words::signOf(chart.Cusp[1]), mcSign = words::signOf(chart.Cusp[10]);
  text(20, 310, gfx::Black,
       cat("Над горизонтом (VII-XII): "_cp866, std::to_string(b.aboveHorizon),
           "   под горизонтом (I-VI): "_cp866, std::to_string(b.belowHorizon)));
  text(20, 326, gfx::Black,
       cat("Восток (X-III): "_cp866, std::to_string(b.eastern), "   запад (IV-IX): "_cp866,
           std::to_string(b.western)));
  text(20, 342, gfx::Black,
       cat("Асцендент: "_cp866, words::signName(ascSign), " - ",
           words::elementName(views::elementOfSign(ascSign)), ", MC: ", words::signName(mcSign),
           " - ", words::elementName(views::elementOfSign(mcSign))));
  // Dominance goes by the sum of grades, not by the number of bodies: two bodies with 5.0 each
  // outweigh three with 3.0 each, 10 against 9.
  text(20, 366, gfx::Red,
       cat("По сумме сил преобладают: стихия "_cp866, words::elementName(strongest(b.elementGrade)),
           ", крест "_cp866, words::modeName(strongest(b.modeGrade))));
  text(20, 390, gfx::DarkGray,
       "Считаются Солнце, Луна и восемь планет; узлы - точки и в счет не входят."_cp866);
  return waitForLeave();
}

// The arguments are not used; the chart comes from the run records, and the result goes back there
// for the chart screen.
void screenC(char&, double, double, Coordinates) {
  runRecords().commandExitKey = screens::balanceScreen(runRecords().chart);
}

}  // namespace zodrin
