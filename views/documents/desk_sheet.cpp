// The astrologer's sheet: one A4 landscape page for the desk with the wheel, the eight
// verdicts with their scores, the sweep of the whole birth day and its variants.
#include <algorithm>
#include <cmath>

#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "engine/chart/criteria.h"
#include "views/documents/client_text.h"
#include "views/documents/documents.h"
#include "views/documents/page_layout.h"
#include "views/documents/vector_wheel.h"
#include "views/texts/words.h"
#include "engine/sweep/sweep.h"
#include "views/screens/sweep_events.h"

namespace zodrin::documents {

namespace {

constexpr double kMargin = 28;
constexpr Rgb kGrey{0.38, 0.38, 0.38};
constexpr Rgb kBirthColour{0.2, 0.2, 1.0};      // the sweep screen's light blue marker
constexpr Rgb kRectifiedColour{0.8, 0.1, 0.1};  // and its light red one

// The wheel at the left, the verdicts and variants at the right, the sweep strip below.
constexpr double kWheelSide = 300;  // points across the wheel's box
constexpr double kWheelTop = 80;
constexpr double kRightX = kMargin + kWheelSide + 26;
constexpr double kStripTop = 418;
constexpr double kStripLabels = 96;  // points of the row labels
constexpr double kRowHeight = 11;
// The variants' legend under their list, at the right column's left edge.
constexpr std::string_view kBoxesLegend = "Квадратики: критерии 1–8 по порядку; затем знаки AC/MC.";
constexpr TextStyle kLegendStyle{7, Face::Sans, kGrey};

// The sweep screen's short themes, by criterion.
constexpr std::string_view kShortTheme[9] = {"",
                                             "Карьера, положение",
                                             "Деньги",
                                             "Учеба, путешествия",
                                             "Здоровье, работа",
                                             "Кризисы, ресурсы",
                                             "Дети",
                                             "Любовь, творчество",
                                             "Брак и дом"};
constexpr std::string_view kSignShort[12] = {"Овн", "Тлц", "Блз", "Рак", "Лев", "Дев",
                                             "Вес", "Скп", "Стр", "Кзр", "Вдл", "Рыб"};
// The sweep screen's sign colours by element (fire, earth, air, water).
constexpr int kElementColour[4] = {gfx::LightRed, gfx::Brown, gfx::Yellow, gfx::LightBlue};

std::string utf8(std::string_view cp866) { return cp866ToUtf8(cp866); }

Rgb verdictColour(int16_t v) {
  if (v == kVerdictFavourable || v == kVerdictMixed || v == kVerdictUnfavourable)
    return screenColour(v);
  return screenColour(gfx::DarkGray);
}

std::string hhmm(int hour, int minute) {
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return two(hour) + ":" + two(minute);
}

void text(cairo_t* cr, double x, double y, std::string_view s, const TextStyle& style) {
  CairoCanvas canvas(cr);
  canvas.text({x, y}, s, style);
}

void box(cairo_t* cr, double x, double y, double w, double h, Rgb fill) {
  setColour(cr, fill);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

void header(cairo_t* cr, const DocumentFacts& f) {
  const double right = kA4Landscape.width - kMargin;
  text(cr, kMargin, kMargin + 12, "Лист астролога: " + f.name, {14, Face::SansBold});
  text(cr, right, kMargin + 12, "Составлен " + dateInWords(f.written),
       {8.5, Face::Sans, kGrey, Anchor::End});
  if (!f.houseSystem.empty())
    text(cr, right, kMargin + 26,
         "Дома: " + f.houseSystem + (f.houseSystemNote.empty() ? "" : " (за полярным кругом)"),
         {8.5, Face::Sans, kGrey, Anchor::End});
  const TextStyle small{8.5, Face::Sans};
  const std::string place =
      utf8(words::latitudeText(f.coordinates)) + ", " + utf8(words::longitudeText(f.coordinates));
  text(cr, kMargin, kMargin + 26, "Запись: " + timeInWords(f.recorded), small);
  text(cr, kMargin, kMargin + 37, chartTimeLabel(f) + ": " + timeInWords(f.rectified), small);
  text(cr, kMargin, kMargin + 48,
       "Место: " + (f.place.empty() ? place : f.place + " (" + place + ")") +
           (words::isFemale(f.sex) ? "    Пол: женский" : "    Пол: мужской"),
       small);
}

// The wheel with its aspect legend under it, smaller when the legend needs more lines than
// the room above the strip's heading leaves it.
void wheelBox(cairo_t* cr, const ChartRecord& c, WheelPlacement* where) {
  constexpr double kUnits = 2 * (kWheelRadius + 6);
  constexpr double kRoom = kStripTop - 22 - kWheelTop;  // down to the strip's heading
  const double legend = aspectLegendHeight(c, kUnits, 8);
  const double side = std::min(kWheelSide, kRoom * kUnits / (kUnits + legend));
  const double scale = side / kUnits;
  const double cx = kMargin + kWheelSide / 2, cy = kWheelTop + side / 2;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  CairoCanvas canvas(cr);
  drawWheel(canvas, c);
  drawAspectLegend(canvas, c, {-kUnits / 2, kUnits / 2}, kUnits, 8);
  cairo_restore(cr);
  if (where) *where = {1, cx, cy, scale};
}

// The eight verdicts with the criterion's houses and scores, and the tally.
double verdictTable(cairo_t* cr, const ChartRecord& c, double y) {
  const TextStyle head{10.5, Face::SansBold};
  const TextStyle cell{8.5, Face::Sans};
  const TextStyle grey{8.5, Face::Sans, kGrey};
  text(cr, kRightX, y, "Вердикты критериев", head);
  y += 8;
  int tally[3] = {0, 0, 0};
  for (int k = 1; k <= 8; ++k) {
    const CriterionGroup g = criterionGroup(c, kCriteria[k].verdictSlot);
    const double base = y + k * 13;
    text(cr, kRightX, base, std::to_string(k) + ". " + std::string(kShortTheme[k]), cell);
    text(cr, kRightX + 200, base, std::string(themeHouses(k)), grey);
    box(cr, kRightX + 262, base - 8, 10, 10, verdictColour(g.verdict));
    text(cr, kRightX + 277, base, utf8(words::verdictWord(g.verdict)), cell);
    std::string scores;
    for (int i = 0; i < g.count; ++i) scores += (i ? "  " : "") + utf8(words::fixed(g.score[i], 2));
    text(cr, kRightX + 360, base, scores, grey);
    ++tally[g.verdict == kVerdictFavourable ? 0 : g.verdict == kVerdictUnfavourable ? 2 : 1];
  }
  y += 9 * 13;
  text(cr, kRightX, y,
       "Благоприятно " + std::to_string(tally[0]) + ", смешанно " + std::to_string(tally[1]) +
           ", неблагоприятно " + std::to_string(tally[2]) + " из 8",
       grey);
  return y + 10;
}

int16_t verdictOf(const Verdicts& v, int criterion) { return v[kCriteria[criterion].verdictSlot]; }

// The variants of the day in three columns: time range, the eight verdicts as chips in
// criterion order, the signs on the Ascendant and the Midheaven; the one holding the
// rectified time in bold.
void variantList(cairo_t* cr, const Sweep& sweep, const std::vector<std::string>& stepTime,
                 bool local, int rectifiedStep, double y, double bottom) {
  const TextStyle head{10.5, Face::SansBold};
  constexpr int kColumns = 3;
  const int count = static_cast<int>(sweep.variants.size());
  text(cr, kRightX, y + 12,
       "Варианты суток: " + std::to_string(count) + (local ? " (местное время)" : " (UT)"), head);
  const double top = y + 18;
  // Every variant: the lines close up (down to 6 points, the type with them) as they grow.
  const double height = bottom - top;
  const double kLine =
      std::clamp(height / std::max(1, (count + kColumns - 1) / kColumns), 6.0, 9.0);
  const double size = std::min(7.0, kLine * 0.8);
  const TextStyle cell{size, Face::Sans};
  const TextStyle bold{size, Face::SansBold};
  const int rows = static_cast<int>(height / kLine);
  const double columnWidth = (kA4Landscape.width - kMargin - kRightX) / kColumns;
  const int room = kColumns * rows;
  const int shown = count > room ? room - 1 : count;  // the last line then says how many more
  const int holding = rectifiedStep >= 0 ? variantOfStep(sweep, rectifiedStep) : -1;
  auto place = [&](int i) {
    return Point{kRightX + (i / rows) * columnWidth, top + (i % rows + 1) * kLine};
  };
  for (int i = 0; i < shown; ++i) {
    const SweepVariant& v = sweep.variants[i];
    const Point at = place(i);
    const TextStyle& style = i == holding ? bold : cell;
    text(cr, at.x, at.y, stepTime[v.firstStep] + "–" + stepTime[v.lastStep], style);
    for (int k = 1; k <= 8; ++k)
      box(cr, at.x + 47 + 6.5 * (k - 1), at.y - size * 6 / 7, 5.5, size * 6.5 / 7,
          verdictColour(verdictOf(v.verdicts, k)));
    const SweepStep& s = sweep.steps[v.firstStep];
    text(cr, at.x + 101, at.y,
         std::string(kSignShort[s.ascendantSign]) + "/" + std::string(kSignShort[s.midheavenSign]) +
             (i == holding ? " ◄" : ""),
         style);
  }
  if (shown < count)
    text(cr, place(shown).x, place(shown).y, "и еще " + std::to_string(count - shown) + "…",
         {7, Face::Sans, kGrey});
  text(cr, kRightX, kStripTop - 26 + 10, kBoxesLegend, kLegendStyle);
}

// One row of the strip: a cell per step in a colour.
template <class ColourOf>
void stripRow(cairo_t* cr, double y, std::string_view label, ColourOf colourOf, double cellWidth) {
  text(cr, kMargin, y + kRowHeight - 3, label, {7.5, Face::Sans});
  for (int s = 0; s < kSweepSteps; ++s)
    box(cr, kMargin + kStripLabels + s * cellWidth, y + 0.5, cellWidth - 0.4, kRowHeight - 1,
        colourOf(s));
}

void marker(cairo_t* cr, double x, double y, Rgb colour) {
  setColour(cr, colour);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x - 3.5, y + 6);
  cairo_line_to(cr, x + 3.5, y + 6);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Where a UT moment falls along the strip, in steps from its first step (the steps keep the
// birth minute's offset within its quarter hour); negative or beyond the last step off it.
double stepPosition(const Sweep& sweep, const civil::DateTime& ut) {
  const SweepStep& first = sweep.steps[0];
  const civil::DateTime start{first.year, first.month,  first.day,
                              first.hour, first.minute, sweep.second};
  return (civil::secondsOf(ut) - civil::secondsOf(start)) / (60.0 * kSweepStepMinutes);
}

constexpr double kCellWidth = (kA4Landscape.width - 2 * kMargin - kStripLabels) / kSweepSteps;
constexpr double kStripX = kMargin + kStripLabels, kStripY = kStripTop + 4;

void sweepStrip(cairo_t* cr, const Sweep& sweep, const std::vector<std::string>& stepTime,
                bool local, double recorded, double rectified, const DocumentFacts& f) {
  const double cellWidth = kCellWidth;
  const double x0 = kStripX;
  const TextStyle small{7, Face::Sans, kGrey, Anchor::Middle};
  text(cr, kMargin, kStripTop - 14,
       local ? "Сутки рождения по четвертям часа" : "Сутки рождения по четвертям часа (UT)",
       {10.5, Face::SansBold});
  // The birth time's 95 % and the questions that would narrow it, right of the title.
  if (!f.birthInterval.empty()) {
    const double right = kA4Landscape.width - kMargin;
    // The questions on the legend's line, as many as fit beside it, most informative first.
    const TextStyle askStyle{7, Face::Sans, kGrey, Anchor::End};
    const double room = right - (kRightX + textWidth(kBoxesLegend, kLegendStyle) + 12);
    std::string asks;
    for (const std::string& q : f.questions) {
      const std::string more = asks + (asks.empty() ? "" : "  ") + q;
      if (textWidth(more, askStyle) > room) break;
      asks = more;
    }
    // The stretch in the right column too: its type smaller as it grows (on the client's clock
    // with UT beside it, or three stretches).
    const std::string interval = "Время рождения " + f.birthInterval;
    TextStyle bold{8.5, Face::SansBold, kBlack, Anchor::End};
    while (bold.size > 5 && textWidth(interval, bold) > right - kRightX) bold.size -= 0.5;
    text(cr, right, kStripTop - 24, interval, bold);
    if (!asks.empty()) text(cr, right, kStripTop - 14, asks, askStyle);
  }
  if (local) {  // the scales of the two rows of hours
    text(cr, kMargin, kStripTop - 4, "местное время", {7, Face::Sans, kGrey});
    text(cr, kMargin, kStripTop + 3, "UT", {5.5, Face::Sans, kGrey});
  }
  for (int h = 0; h < 24; h += 2) {
    const int step = h * 4;
    const double x = x0 + (step + 0.5) * cellWidth;
    text(cr, x, local ? kStripTop - 4 : kStripTop, stepTime[step], small);
    if (local)
      text(cr, x, kStripTop + 3, hhmm(sweep.steps[step].hour, sweep.steps[step].minute),
           {5.5, Face::Sans, kGrey, Anchor::Middle});
  }
  double y = kStripY + (local ? 3 : 0);
  for (int k = 1; k <= 8; ++k, y += kRowHeight)
    stripRow(
        cr, y, std::string(kShortTheme[k]),
        [&](int s) {
          return verdictColour(sweep.steps[s].chart.CriterionVerdict[kCriteria[k].verdictSlot]);
        },
        cellWidth);
  auto signRow = [&](std::string_view label, bool asc) {
    stripRow(
        cr, y, label,
        [&](int s) {
          const int sign = asc ? sweep.steps[s].ascendantSign : sweep.steps[s].midheavenSign;
          return screenColour(kElementColour[sign % 4]);
        },
        cellWidth);
    // The sign's name at the start of each run that has room for it.
    for (int s = 0; s < kSweepSteps;) {
      const int sign = asc ? sweep.steps[s].ascendantSign : sweep.steps[s].midheavenSign;
      int e = s;
      while (e < kSweepSteps &&
             (asc ? sweep.steps[e].ascendantSign : sweep.steps[e].midheavenSign) == sign)
        ++e;
      if ((e - s) * cellWidth > 16)
        text(cr, x0 + s * cellWidth + 1.5, y + kRowHeight - 3, kSignShort[sign], {6.5, Face::Sans});
      s = e;
    }
    y += kRowHeight;
  };
  signRow("Асцендент", true);
  signRow("Середина неба", false);
  // The events' score in each quarter hour (its best minute), in the sweep screen's colours:
  // dark grey for none, then blue up to white for the day's best.
  if (f.eventScore.size() >= static_cast<std::size_t>(kSweepSteps * kSweepStepMinutes)) {
    std::vector<float> best(kSweepSteps, 0.f);
    for (int s = 0; s < kSweepSteps; ++s)
      for (int m = 0; m < kSweepStepMinutes; ++m)
        best[s] = std::max(best[s], f.eventScore[s * kSweepStepMinutes + m]);
    const float top = *std::max_element(best.begin(), best.end());
    stripRow(
        cr, y, "События",
        [&](int s) { return screenColour(scoreColour(best[s], top)); },  // as the sweep's row
        cellWidth);
    y += kRowHeight;
  }
  // The variants' boundaries as thin lines over the strip.
  setColour(cr, kBlack);
  cairo_set_line_width(cr, 0.6);
  for (const SweepBoundary& b : sweep.boundaries) {
    cairo_move_to(cr, x0 + b.step * cellWidth, kStripTop + 4);
    cairo_line_to(cr, x0 + b.step * cellWidth, kStripTop + 4 + 8 * kRowHeight);
  }
  cairo_stroke(cr);
  auto onStrip = [](double at) { return at > -0.5 && at < kSweepSteps - 0.5; };
  if (onStrip(recorded)) marker(cr, x0 + (recorded + 0.5) * cellWidth, y + 1, kBirthColour);
  if (onStrip(rectified)) marker(cr, x0 + (rectified + 0.5) * cellWidth, y + 1, kRectifiedColour);
  // The legend: the verdict colours and the two markers.
  double lx = x0;
  const double ly = y + 18;
  const TextStyle legend{7.5, Face::Sans};
  for (int16_t v : {kVerdictFavourable, kVerdictMixed, kVerdictUnfavourable}) {
    box(cr, lx, ly - 7, 9, 8, verdictColour(v));
    const std::string word = utf8(words::verdictWord(v));
    text(cr, lx + 12, ly, word, legend);
    lx += 20 + textWidth(word, legend);
  }
  marker(cr, lx + 4, ly - 7, kBirthColour);
  text(cr, lx + 12, ly, "время по записи", legend);
  lx += 20 + textWidth("время по записи", legend);
  marker(cr, lx + 4, ly - 7, kRectifiedColour);
  const std::string chartTime = chartTimeLabel(f, false);  // "время карты" …
  text(cr, lx + 12, ly, chartTime, legend);
}

}  // namespace

std::string deskSheetPdf(const DocumentFacts& f, std::string& error, DeskLayout* layout) {
  const Sweep sweep =
      f.sweepStepsBefore < 0 ? computeSweep(f.person) : computeSweep(f.person, f.sweepStepsBefore);
  const civil::DateTime& at = f.rectified.ut;
  const int rectifiedStep = sweepStepOf(sweep, at.day, at.month, at.year, at.hour, at.minute);
  const double rectified = stepPosition(sweep, f.rectified.ut);
  const double recorded = stepPosition(sweep, f.recorded.ut);
  // Each step's time on the person's clock when the side file gives it, else UT.
  std::vector<std::string> stepTime;
  bool local = f.localBirth.hasClock();
  for (const SweepStep& s : sweep.steps) {
    const auto clock =
        civil::clockAt(f.localBirth, {s.year, s.month, s.day, s.hour, s.minute, sweep.second});
    local = local && clock.has_value();
    stepTime.push_back(clock ? hhmm(clock->local.hour, clock->local.minute) : formatSweepTime(s));
  }
  if (!local)
    for (int k = 0; k < kSweepSteps; ++k) stepTime[k] = formatSweepTime(sweep.steps[k]);
  if (layout) {
    layout->stripX = kStripX;
    layout->stripY = kStripY + (local ? 3 : 0);
    layout->cellWidth = kCellWidth;
    layout->rowHeight = kRowHeight;
  }
  PdfInfo info;
  info.title = "Лист астролога: " + f.name;
  info.author = "Zodrin";
  info.subject = "Карта, вердикты и варианты суток рождения";
  info.createDate = civil::isoDateTime(f.written);
  return singlePagePdf(
      kA4Landscape, info,
      [&](cairo_t* cr) {
        header(cr, f);
        wheelBox(cr, f.chart, layout ? &layout->wheel : nullptr);
        const double y = verdictTable(cr, f.chart, kWheelTop + 8);
        // Above the strip's heading, and above the birth time's stretch when it stands there.
        variantList(cr, sweep, stepTime, local, rectifiedStep, y,
                    f.birthInterval.empty() ? kStripTop - 26 : kStripTop - 36);
        sweepStrip(cr, sweep, stepTime, local, recorded, rectified, f);
      },
      error);
}

}  // namespace zodrin::documents
