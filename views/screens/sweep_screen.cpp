/*
 * Draws a day of chart verdicts as a strip chart and lets keys or the mouse pick one moment from
 * it. sweepScreen builds a SweepView that the drawing functions only read, while sweepKey and the
 * mouse branch change its cursor and jumps; the SweepAction they produce decides between
 * repainting, the evidence screen and leaving. Each repaint redraws everything in the fixed order
 * of drawSweepScreen, so later parts lie over earlier ones. Three scales meet here: columns count
 * steps, event scores count minutes from the window's start, and exact moments are seconds, so
 * positions are converted before they are compared or drawn. While an exact moment is shown, it
 * takes precedence over the cursor's step.
 */
#include "views/screens/sweep_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "views/screens/black_screen.h"
#include "engine/chart/criteria.h"
#include "views/texts/words.h"
#include "platform/mouse/mouse.h"

namespace zodrin {
namespace {

using namespace sweeplayout;
using namespace blackscreen;
namespace g = gfx;

// ---- Texts ----

constexpr std::string_view kTitle = "ВЕРДИКТЫ ЗА СУТКИ РОЖДЕНИЯ"_cp866;

// The theme of each criterion, by criterion number.
constexpr std::string_view kTheme[9] = {
    ""_cp866,
    "Карьера, положение"_cp866,  // house 10
    "Деньги"_cp866,              // house 2
    "Учеба, путешествия"_cp866,  // house 9
    "Здоровье, работа"_cp866,    // house 6
    "Кризисы, ресурсы"_cp866,    // house 8
    "Дети"_cp866,                // house 5
    "Любовь, творчество"_cp866,  // house 5, the second view
    "Брак и дом"_cp866,          // houses 7 and 4
};
constexpr std::string_view kAscendant = "Асцендент"_cp866;
constexpr std::string_view kMidheaven = "Середина неба"_cp866;

// Indexed by sign number, 0 for Aries to 11 for Pisces; drawSignRow takes the colour from the same
// number modulo 4.
constexpr std::string_view kSignShort[12] = {"Овн"_cp866, "Тлц"_cp866, "Блз"_cp866, "Рак"_cp866,
                                             "Лев"_cp866, "Дев"_cp866, "Вес"_cp866, "Скп"_cp866,
                                             "Стр"_cp866, "Кзр"_cp866, "Вдл"_cp866, "Рыб"_cp866};

// CP866 stores one byte per character, so the code below can take 8 * size() as the width of a
// text in pixels. A UTF-8 string here would be measured too wide and shift whatever follows it.
constexpr std::string_view kMarker = "▲"_cp866;
constexpr std::string_view kArrow = " → "_cp866;
constexpr std::string_view kBirthLegend = "рождение "_cp866;
constexpr std::string_view kSetLegend = "установлено "_cp866;
constexpr std::string_view kOutsideDay = " (вне этих суток)"_cp866;
constexpr std::string_view kCursorText = "Курсор "_cp866;
constexpr std::string_view kVariantText = ", вариант "_cp866;
constexpr std::string_view kOfText = " из "_cp866;
constexpr std::string_view kBoundaryText = "Граница "_cp866;
constexpr std::string_view kChangesText = ", меняется:"_cp866;
constexpr std::string_view kInsideText = "Внутри варианта; следующая граница "_cp866;
constexpr std::string_view kLastText = "Внутри варианта; дальше границ нет"_cp866;
constexpr std::string_view kVariantsTitle = "ВАРИАНТЫ: "_cp866;
constexpr std::string_view kShownText = ", показаны "_cp866;
constexpr std::string_view kLocalAxis = "местн."_cp866;
constexpr std::string_view kUtAxis = "UT";
constexpr std::string_view kHelp =
    "← → шаг   PgUp PgDn граница   Home End   Enter установить   Esc выход"_cp866;
constexpr std::string_view kEventHelp =
    "←→ шаг  PgUp PgDn граница  Home End  [ ] точно  С список  Enter  Д доводы  Esc"_cp866;
constexpr std::string_view kEventsLabel = "События"_cp866;
constexpr std::string_view kEventsAtCursor = ", события "_cp866;
constexpr std::string_view kBestText = "лучшее "_cp866;

constexpr int16_t kVerdictLegend[3] = {kVerdictFavourable, kVerdictMixed, kVerdictUnfavourable};

// The change items under the boundary line: columns and rows above the colour legend.
constexpr int kChangeColumn = 316, kChangeRows = 4;

// ---- Colours ----

constexpr int kBackground = g::Black;
constexpr int kTextColour = g::White;
constexpr int kTitleColour = g::Yellow;
constexpr int kDimColour = g::LightGray;
constexpr int kBirthColour = g::LightBlue;
constexpr int kSetColour = g::LightRed;
constexpr int kCursorColour = g::White;
constexpr int kSensitiveColour = g::LightRed;

// The verdict codes are palette colours themselves; anything else shows as dark grey.
int verdictColour(int16_t v) {
  if (v == kVerdictFavourable || v == kVerdictMixed || v == kVerdictUnfavourable) return v;
  return g::DarkGray;
}

// Signs coloured by element (fire, earth, air, water), so that neighbours always differ.
constexpr int kElementColour[4] = {g::LightRed, g::Brown, g::Yellow, g::LightBlue};

// ---- Small drawing helpers ----

void centredText(int x, int y, int colour, std::string_view s) {
  // The other drawing code expects left-top justification, so it is put back after the text;
  // leaving Centre set would shift the next label.
  g::setTextJustify(g::HJust::Centre, g::VJust::Top);
  text(x, y, colour, s);
  g::setTextJustify(g::HJust::Left, g::VJust::Top);
}

// Unused arguments are simply ignored by snprintf, so one helper serves one to three numbers. The
// result is cut at 31 characters, enough for the clocks, dates and counts formatted here.
std::string formatted(const char* format, int a, int b = 0, int c = 0) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

// Steps store only hour and minute; the sweep's single second value completes the time of each of
// them.
std::string clockText(const Sweep& sweep, int hour, int minute) {
  return formatted("%02d:%02d:%02d", hour, minute, sweep.second);
}

bool hasLocal(const SweepView& view) {
  // The list must have exactly one entry per step. With another length the labels drawn here fall
  // back to UT, which keeps local->at[step] in range wherever this was tested first.
  return view.local != nullptr && view.local->at.size() == static_cast<std::size_t>(kSweepSteps);
}

// "HH:MM" of a step: on the person's own clock when there is one, else UT.
std::string stepTime(const SweepView& view, int step) {
  if (!hasLocal(view)) return formatSweepTime(view.sweep->steps[step]);
  const civil::DateTime& t = view.local->at[step];
  return formatted("%02d:%02d", t.hour, t.minute);
}

// The step's time in full: UT alone, or the local "HH:MM" with the UT beside it.
std::string stepClock(const SweepView& view, int step) {
  const Sweep& s = *view.sweep;
  const std::string ut = clockText(s, s.steps[step].hour, s.steps[step].minute);
  if (!hasLocal(view)) return ut;
  // For example "08:37 (05:37:20 UT)": the seconds appear only in the UT part.
  return stepTime(view, step) + " (" + ut + " UT)";
}

// Both ends belong to the variant, so consecutive ranges do not share a time: with quarter-hour
// steps, 06:07-06:37 is followed by a range starting at 06:52.
std::string rangeText(const SweepView& view, const SweepVariant& v) {
  return stepTime(view, v.firstStep) + "-" + stepTime(view, v.lastStep);
}

// Criteria are numbered from 1 but their verdicts lie in slots of another order; kCriteria maps
// one to the other, as in drawCriterionRows.
int16_t verdictOf(const Verdicts& v, int criterion) { return v[kCriteria[criterion].verdictSlot]; }

// ---- The parts of the screen, top to bottom ----

// The bottom of the chart: the event row's when there is one.
int bottomOf(const SweepView& view) {
  // Everything under the chart is placed from this value. By the layout constants it is 179
  // without the event row and 197 with it, a shift of 18 pixels.
  return chartBottom() + (hasEventRow(view) ? kEventRowShift : 0);
}

std::string secondsClock(int second) {
  // C++ keeps the sign in %, hence the second addition and modulo: -1 becomes 86399, shown as
  // 23:59:59, and 90000 becomes 3600, shown as 01:00:00.
  const int s = ((second % 86400) + 86400) % 86400;
  return formatted("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
}

// With two hour axes the title moves up to make room for the local one.
int titleY(const SweepView& view) { return hasLocal(view) ? 2 : 6; }

void drawTitle(const SweepView& view) {
  // Clears the whole screen and resets the text style, so this has to run before the other parts
  // are drawn.
  fill(0, 0, g::kMaxX, g::kMaxY, kBackground);
  g::setTextStyle(g::Font::Default, g::Direction::Horizontal, 1);
  g::setTextJustify(g::HJust::Left, g::VJust::Top);
  text(8, titleY(view), kTitleColour, kTitle);
  // Trailing blanks are dropped because the text is right-justified with the date behind it;
  // padding would open a gap between the two.
  std::string name = view.person->name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const Sweep& s = *view.sweep;
  std::string right = name + "  " + formatted("%d.%02d.%d", s.day, s.month, s.year);
  // Near midnight the person's clock can be on another date than s.day, so the birth step's local
  // date replaces it. Without a birth step there is no entry to read, and s.day stays.
  if (hasLocal(view) && s.birthStep >= 0) {
    // The local date of birth: the day the window covers.
    const civil::DateTime& b = view.local->at[s.birthStep];
    right = name + "  " + formatted("%d.%02d.%d", b.day, b.month, b.year);
  }
  g::setTextJustify(g::HJust::Right, g::VJust::Top);
  text(632, titleY(view), kTextColour, right);
  g::setTextJustify(g::HJust::Left, g::VJust::Top);
}

// A step's clock on one of the axes.
struct AxisClock {
  // No year is needed: at a turn of the year the day and month change as well, so comparing those
  // two finds every midnight.
  int day, month, hour, minute;
};
AxisClock axisClock(const SweepView& view, bool local, int step) {
  // local may be true only when hasLocal(view) holds, since the list is indexed without another
  // test.
  if (local) {
    const civil::DateTime& t = view.local->at[step];
    return {t.day, t.month, t.hour, t.minute};
  }
  const SweepStep& t = view.sweep->steps[step];
  return {t.day, t.month, t.hour, t.minute};
}

// A date label ("DD.MM") is this wide either side of its centre; an hour's label nearer than
// kDateClearance to it gives way.
constexpr int kDateHalfWidth = 20, kDateClearance = 32;

// A tick at the first step of every hour, and the hour over every second tick; where the date
// changes (midnight on that clock) its day and month in place of the hour, kept on the screen.
void drawAxis(const SweepView& view, bool local, int labelY, int tickY, int colour) {
  // Dates are collected in a first pass because an hour's label must also give way to a date that
  // stands to its right.
  std::vector<int> dates;  // the centres of the date labels
  for (int s = 1; s < kSweepSteps; ++s) {
    const AxisClock t = axisClock(view, local, s), before = axisClock(view, local, s - 1);
    // Comparing with the step before finds midnight even when no step falls on 00:00, as between
    // 23:52 and 00:07. Step 0 has no predecessor and so gets no date.
    if (t.day == before.day && t.month == before.month) continue;
    // "DD.MM" is 40 pixels wide, so a centre at most 20 pixels from the edge keeps its last digit
    // visible.
    const int x = std::min(columnX(s), g::kMaxX - kDateHalfWidth);
    centredText(x, labelY, colour, formatted("%02d.%02d", t.day, t.month));
    dates.push_back(x);
  }
  for (int s = 0; s < kSweepSteps; ++s) {
    const AxisClock t = axisClock(view, local, s);
    // Only the first step of an hour has a minute below the step length: of 07, 22, 37 and 52,
    // only 07 gets a tick.
    if (t.minute >= kSweepStepMinutes) continue;
    const int x = columnX(s);
    g::setColor(colour);
    g::line(x, tickY, x, tickY + 3);
    const bool clear = std::none_of(dates.begin(), dates.end(),
                                    [&](int d) { return std::abs(d - x) < kDateClearance; });
    // A two-digit hour reaches 8 pixels from its centre and a date 20, so a distance of 32 leaves
    // at least 4 pixels between them. The tick is drawn even where its label is dropped.
    if (t.hour % 2 == 0 && clear) centredText(x, labelY, colour, formatted("%d", t.hour));
  }
}

void drawHourAxis(const SweepView& view) {
  if (!hasLocal(view)) {
    drawAxis(view, false, kChartTop - 16, kChartTop - 6, kDimColour);
    return;
  }
  // The local labels start at y = 12 and the UT ones at 25. The title, moved up to 2, ends above
  // the first row; at its usual 6 it would run into it.
  text(8, kChartTop - 26, kTitleColour, kLocalAxis);
  text(8, kChartTop - 14, kDimColour, kUtAxis);
  drawAxis(view, true, kChartTop - 26, kChartTop - 18, kTitleColour);
  drawAxis(view, false, kChartTop - 13, kChartTop - 5, kDimColour);
}

void drawCriterionRows(const Sweep& sweep) {
  // Criteria count from 1 and rows from 0. kTheme[0] is only a filler that lets the criterion
  // number be the index.
  for (int n = 1; n <= kVerdictSlots; ++n) {
    const int y = rowY(n - 1);
    text(8, y + 2, kTextColour, kTheme[n]);
    for (int s = 0; s < kSweepSteps; ++s) {
      const int16_t v = sweep.steps[s].chart.CriterionVerdict[kCriteria[n].verdictSlot];
      // Cells touch their neighbours, so equal verdicts in a row of steps read as one band and a
      // change shows as an edge.
      fill(columnX(s), y, columnX(s + 1) - 1, y + kCellHeight - 1, verdictColour(v));
    }
  }
}

// The member pointer selects which sign of a step is read, so the Ascendant and Midheaven rows
// share this code.
void drawSignRow(const Sweep& sweep, int row, std::string_view label, int SweepStep::*sign) {
  const int y = rowY(row);
  text(8, y + 2, kTextColour, label);
  // Steps with the same sign are joined into one run and painted as one block, which gives the
  // name room. The next run starts right after the last, so the row has no gaps.
  for (int first = 0; first < kSweepSteps;) {
    const int k = sweep.steps[first].*sign;
    int last = first;
    while (last + 1 < kSweepSteps && sweep.steps[last + 1].*sign == k) ++last;
    const int x1 = columnX(first), x2 = columnX(last + 1) - 1;
    fill(x1, y, x2, y + kCellHeight - 1, kElementColour[k % 4]);
    // The name needs a pixel free on each side: three letters take 24 pixels, so a run of five
    // columns (25 pixels) stays blank and one of six (30) is labelled.
    if (x2 - x1 + 1 >= g::textWidth(kSignShort[k]) + 2)
      centredText((x1 + x2 + 1) / 2, y + 2, g::Black, kSignShort[k]);
    first = last + 1;
  }
}

// The events' score per column, the best stretches framed (the best in yellow only when the
// events point to a time: otherwise no time is named).
void drawEventRow(const SweepView& view) {
  const SweepEvents& e = *view.events;
  const int y = kEventRowY;
  text(8, y + 2, kTextColour, kEventsLabel);
  // The same reference value goes to every column, so brightness can be compared along the row.
  const float best = e.search.chance.realBest;
  for (int step = 0; step < kSweepSteps; ++step)
    fill(columnX(step), y, columnX(step + 1) - 1, y + kCellHeight - 1,
         scoreColour(stepScore(e, step), best));
  const std::vector<events::Stretch>& stretches = e.search.stretches;
  for (size_t k = 0; k < stretches.size() && k < 3; ++k) {
    const events::Window& w = e.search.window;
    // A stretch's range is in score indices, not columns; it passes through seconds of the window
    // to reach the steps it touches.
    const StepRange r = stepsOfSeconds(w, w.secondOf(stretches[k].range.first),
                                       w.secondOf(stretches[k].range.last));
    // Only the first stretch can be yellow, matching the colour of the time named in the legend;
    // the other frames, and the first when no time is named, are magenta.
    g::setColor(k == 0 && e.search.namesTime() ? kTitleColour : g::LightMagenta);
    g::rectangle(columnX(r.first) - 1, y - 1, columnX(r.last + 1), y + kCellHeight);
  }
}

// The birth time's probability as a curve over the variants (each step's share, the highest
// at the chart's top) and its 95 % stretches framed over the whole chart.
void drawProbability(const SweepView& view) {
  const SweepEvents& e = *view.events;
  // Events can be present without a computed posterior; then neither the curve nor its frames are
  // drawn.
  if (e.birthTime.posterior.empty()) return;
  double top = 0;
  for (int step = 0; step < kSweepSteps; ++step) top = std::max(top, stepProbability(e, step));
  // The scale below divides by top, so a day with no probability anywhere ends here.
  if (top <= 0) return;
  const int bottom = chartBottom() - 1, height = bottom - kChartTop;
  g::setColor(g::LightMagenta);
  int lastX = 0, lastY = 0;
  for (int step = 0; step < kSweepSteps; ++step) {
    const int x = columnX(step) + kColumnWidth / 2;
    // Heights are relative to the day's highest step: with 140 pixels available, a step at half
    // the maximum lies 70 above the bottom. The curve shows shape, not absolute probability.
    const int y = bottom - static_cast<int>(std::lround(height * stepProbability(e, step) / top));
    // The first step only sets the starting point; each later one is joined to the point before
    // it.
    if (step > 0) g::line(lastX, lastY, x, y);
    lastX = x;
    lastY = y;
  }
  for (const StepRange& r : stretchSteps95(e))
    g::rectangle(columnX(r.first) - 2, kChartTop - 3, columnX(r.last + 1) + 1, bottomOf(view) + 3);
}

// Where the two engines put a sign change in different minutes: a red line in the gap under
// the sign row, over the steps between them.
void drawEngineSensitive(const SweepView& view) {
  // These sign changes come with the events' data but do not depend on a scored event, so they are
  // drawn even when there is no event row.
  for (const events::AngleSignChange& c : view.events->signChanges) {
    if (!c.engineSensitive()) continue;
    const StepRange r = stepsOfSeconds(view.events->search.window, c.firstSecond(), c.lastSecond());
    // Rows are 14 pixels apart and cells 12 high, so the two-pixel line exactly fills the gap and
    // covers no cell.
    const int y = rowY(c.ascendant ? kAscendantRow : kMidheavenRow) + kCellHeight;
    fill(columnX(r.first), y, columnX(r.last + 1) - 1, y + 1, kSensitiveColour);
  }
}

void drawCursor(const SweepView& view) {
  const int step = view.cursor;
  g::setColor(kCursorColour);
  // The frame lies just outside the column, so the cells remain visible. It is also one pixel
  // inside the probability frames at top and bottom, which keeps both readable where they meet.
  g::rectangle(columnX(step) - 1, kChartTop - 2, columnX(step) + kColumnWidth, bottomOf(view) + 2);
}

void drawMarkers(const SweepView& view) {
  const Sweep& s = *view.sweep;
  const int y = bottomOf(view) + 4;
  // Columns are 5 pixels wide, so +2 is the middle. The two markers have separate heights, and
  // both stay visible when the birth and the set time share a step.
  if (s.birthStep >= 0) centredText(columnX(s.birthStep) + 2, y, kBirthColour, kMarker);
  if (view.setStep >= 0) centredText(columnX(view.setStep) + 2, y + 9, kSetColour, kMarker);

  const int legendY = y + 21;
  const PersonRecord& p = *view.person;
  // When the birth is not one of the steps, the recorded hour and minute stand in for the step's
  // clock.
  std::string birth =
      std::string(kMarker) + " " + std::string(kBirthLegend) +
      (s.birthStep >= 0 ? stepClock(view, s.birthStep) : clockText(s, p.birthHour, p.birthMinute));
  text(8, legendY, kBirthColour, birth);
  std::string set = std::string(kMarker) + " " + std::string(kSetLegend) +
                    (view.setStep >= 0 ? stepClock(view, view.setStep)
                                       : clockText(s, view.current.hour, view.current.minute));
  // A moment outside the sweep has no column, so its date is added to make the time unambiguous.
  if (view.setStep < 0) {
    set += formatted(" %d.%02d.%d", view.current.day, view.current.month, view.current.year);
    set += kOutsideDay;
  }
  // The second legend starts three character widths after the first, whose length depends on
  // whether local time is shown.
  text(8 + 8 * static_cast<int>(birth.size()) + 24, legendY, kSetColour, set);
}

// One change at the boundary as pieces of text: the theme, then the old and the new verdict
// named, each word in its verdict's colour (the short words when the full ones do not fit).
struct Piece {
  std::string text;
  int colour;
};
using ChangeItem = std::vector<Piece>;

std::string_view verdictName(int16_t verdict, bool shortWords) {
  if (!shortWords) return words::verdictWord(verdict);
  if (verdict == kVerdictFavourable) return "благ."_cp866;
  if (verdict == kVerdictUnfavourable) return "небл."_cp866;
  // Whatever is neither favourable nor unfavourable gets the short word for mixed.
  return "смеш."_cp866;
}

ChangeItem verdictChangeItem(const VerdictChange& c, bool shortWords) {
  return {{std::string(kTheme[c.criterion]) + ": ", kTextColour},
          {std::string(verdictName(c.from, shortWords)), verdictColour(c.from)},
          {std::string(kArrow), kTextColour},
          {std::string(verdictName(c.to, shortWords)), verdictColour(c.to)}};
}

int widthOf(const ChangeItem& item) {
  int w = 0;
  for (const Piece& p : item) w += 8 * static_cast<int>(p.text.size());
  return w;
}

// The changes flow in columns of kChangeColumn pixels, an item as many columns as it is wide,
// and go on to the next row before one would run past the screen's right edge. The row of
// each item; the rows used are the last one plus one.
std::vector<int> layOut(const std::vector<ChangeItem>& items, std::vector<int>& xs) {
  // Row numbers never decrease along the list, so the last one is the highest; drawStatus relies
  // on this to test whether everything fits.
  std::vector<int> rows;
  xs.clear();
  int column = 0, row = 0;
  for (const ChangeItem& item : items) {
    const int width = widthOf(item);
    // Rounds up, with 16 pixels kept free behind the item: a width of 300 takes one column of 316,
    // a width of 301 takes two.
    const int columns = (width + 16 + kChangeColumn - 1) / kChangeColumn;
    // The test on column lets an item wider than the screen stay at the start of its row instead
    // of moving down and leaving an empty one. In the second column, which starts at 324, up to
    // 308 pixels fit.
    if (column > 0 && 8 + kChangeColumn * column + width > 632) column = 0, ++row;
    xs.push_back(8 + kChangeColumn * column);
    rows.push_back(row);
    column += columns;
  }
  return rows;
}

void drawStatus(const SweepView& view) {
  const Sweep& s = *view.sweep;
  const int y = bottomOf(view) + 39;
  const int v = variantOfStep(s, view.cursor);
  std::string line = std::string(kCursorText) + stepClock(view, view.cursor) +
                     std::string(kVariantText) + formatted("%d", v + 1) + std::string(kOfText) +
                     formatted("%d", static_cast<int>(s.variants.size())) + ": " +
                     rangeText(view, s.variants[v]);
  if (hasEventRow(view)) {
    // Scores are kept per minute, so the cursor's step is scaled: with quarter-hour steps, step 8
    // reads index 120. The size test drops the score when the list is shorter.
    const int candidate = view.cursor * kSweepStepMinutes;
    const std::vector<float>& score = view.events->search.score;
    if (candidate < static_cast<int>(score.size()))
      line += std::string(kEventsAtCursor) + words::fixed(score[candidate], 2);
  }
  text(8, y, kTextColour, line);
  // A shown exact moment takes the second line and ends the status here, so boundary changes are
  // not listed even if the cursor stands on one.
  if (const events::ExactMoment* m = view.jumps.current()) {
    text(8, y + 12, kTitleColour, exactMomentText(*view.events, *m, view.local));
    return;
  }

  const SweepBoundary* b = boundaryAt(s, view.cursor);
  if (b == nullptr) {
    // nextBoundaryStep returns the cursor itself when no variant follows, which selects the text
    // for the last variant.
    const int next = nextBoundaryStep(s, view.cursor);
    if (next != view.cursor)
      text(8, y + 12, kDimColour, std::string(kInsideText) + stepTime(view, next));
    else
      text(8, y + 12, kDimColour, kLastText);
    return;
  }
  // The change lies somewhere between two trial times, so both are given: the last step of the old
  // variant and the first of the new.
  text(8, y + 12, kTitleColour,
       std::string(kBoundaryText) + stepTime(view, b->step - 1) + std::string(kArrow) +
           stepTime(view, b->step) + std::string(kChangesText));
  // Builds the list anew for either word length, verdicts first and then those angles whose sign
  // changed.
  auto itemsOf = [&](bool shortWords) {
    std::vector<ChangeItem> items;
    for (const VerdictChange& c : b->changes) items.push_back(verdictChangeItem(c, shortWords));
    const std::pair<std::string_view, const SignChange*> angles[2] = {{kAscendant, &b->ascendant},
                                                                      {kMidheaven, &b->midheaven}};
    for (const auto& [label, change] : angles)
      if (change->changed)
        items.push_back({{std::string(label) + ": " + std::string(words::signName(change->from)) +
                              std::string(kArrow) + std::string(words::signName(change->to)),
                          kTextColour}});
    return items;
  };
  std::vector<ChangeItem> items = itemsOf(false);
  std::vector<int> xs;
  std::vector<int> rows = layOut(items, xs);
  // Four rows fit: a fifth would start 113 pixels below the chart and run into the legend at 119.
  // The short words are tried for all items together, so one list never mixes both forms.
  if (!rows.empty() && rows.back() >= kChangeRows) {
    items = itemsOf(true);
    rows = layOut(items, xs);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    int x = xs[i];
    for (const Piece& p : items[i]) {
      // Pieces are drawn one after another because each has its own colour; x advances by the
      // width widthOf counted for it.
      text(x, y + 26 + 12 * rows[i], p.colour, p.text);
      x += 8 * static_cast<int>(p.text.size());
    }
  }
}

void drawVerdictLegend(const SweepView& view) {
  const int y = bottomOf(view) + 119;
  int x = 8;
  for (const int16_t verdict : kVerdictLegend) {
    const std::string_view word = words::verdictWord(verdict);
    fill(x, y, x + 7, y + 7, verdictColour(verdict));
    text(x + 12, y, kDimColour, word);
    x += 12 + 8 * static_cast<int>(word.size()) + 24;
  }
  // The best stretch is named only where the events point to a time.
  if (!hasEventRow(view) || !view.events->search.namesTime()) return;
  // namesTime() has to imply at least one stretch, because front() is read directly after it.
  const events::SearchResult& r = view.events->search;
  const events::StretchRange& b = r.stretches.front().range;
  text(x, y, kTitleColour,
       std::string(kBestText) + secondsClock(r.window.secondOf(b.first)) + "-" +
           secondsClock(r.window.secondOf(b.last)) + " UT");
}

// The variant list: four columns of eleven, or with the events three columns of nine, each
// variant with its score. A longer list shows the part around the cursor's variant.
struct ListShape {
  int rows, columns, pitch;
};
// The row counts are set by the buttons at y = 437. Eleven rows end at 433 here; nine end at 431
// below the event row, where a tenth would reach 441.
constexpr ListShape kPlainList{11, 4, 158};
constexpr ListShape kScoredList{9, 3, 210};

void drawVariantList(const SweepView& view) {
  const Sweep& s = *view.sweep;
  const bool scored = hasEventRow(view);
  const ListShape shape = scored ? kScoredList : kPlainList;
  const int listShown = shape.rows * shape.columns;
  const int n = static_cast<int>(s.variants.size());
  const int current = variantOfStep(s, view.cursor);
  // Centres the cursor's variant, then holds the window inside the list. With 60 variants and 44
  // places, variant index 30 gives first = 8, and index 50 gives 28, held to 16 so that the last
  // place is still filled.
  const int first = n <= listShown ? 0 : std::clamp(current - listShown / 2, 0, n - listShown);
  const int shown = std::min(n, listShown);
  const int y = bottomOf(view) + 135;
  std::string title = std::string(kVariantsTitle) + formatted("%d", n);
  if (n > listShown)
    title += std::string(kShownText) + formatted("%d-%d", first + 1, first + shown);
  text(8, y, kTitleColour, title);
  if (scored) {
    g::setTextJustify(g::HJust::Right, g::VJust::Top);
    text(632, y, view.events->search.namesTime() ? kTitleColour : kDimColour,
         eventsVerdictText(*view.events));
    g::setTextJustify(g::HJust::Left, g::VJust::Top);
  }
  for (int i = 0; i < shown; ++i) {
    const int v = first + i;
    // The list fills column by column: in the plain shape entry 12 stands in the second column,
    // second row, at x = 162.
    const int x = 4 + shape.pitch * (i / shape.rows), iy = y + 12 + 10 * (i % shape.rows);
    text(x, iy, v == current ? kTitleColour : kTextColour,
         formatted("%2d ", v + 1) + rangeText(view, s.variants[v]));
    for (int c = 1; c <= kVerdictSlots; ++c) {
      // The 14 characters before the bars take 112 pixels. Bars are 4 wide with a pixel between
      // them and follow the order of the chart's rows, so a variant can be matched with its
      // columns.
      const int cx = x + 114 + 5 * (c - 1);
      fill(cx, iy, cx + 3, iy + 6, verdictColour(verdictOf(s.variants[v].verdicts, c)));
    }
    if (scored)
      text(x + 158, iy, v == current ? kTitleColour : kDimColour,
           words::fixed(variantScore(*view.events, s.variants[v]), 2));
  }
}

// A chosen button flashes: its inner outline white for a moment.
void flashButton(const Rect& r) {
  // The pointer is hidden around every drawing step, so that restoring what lay beneath it cannot
  // damage the outline; it is shown again during the pause.
  mouse::mouseHide();
  g::setColor(g::White);
  g::rectangle(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1);
  mouse::mouseShow();
  con::delay(300);
  mouse::mouseHide();
  g::setColor(g::Black);
  g::rectangle(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1);
  mouse::mouseShow();
}

void redraw(const SweepView& view) {
  // drawSweepScreen does not handle the pointer itself, so the loop repaints through this
  // function.
  mouse::mouseHide();
  drawSweepScreen(view);
  mouse::mouseShow();
}

}  // namespace

bool hasEventRow(const SweepView& view) {
  // Events data with an empty list counts as no row: the layout, help line and list shape then
  // stay those of the plain screen.
  return view.events != nullptr && !view.events->events.empty();
}

SweepView makeSweepView(const PersonRecord& person, const Sweep& sweep, const SetMoment& current,
                        const SweepLocalTimes* local, const SweepEvents* events) {
  SweepView view;
  // The view keeps pointers to the person, the sweep, the local times and the events, so all of
  // them must outlive it.
  view.person = &person;
  view.sweep = &sweep;
  view.events = events;
  view.current = current;
  view.local = local;
  view.setStep =
      sweepStepOf(sweep, current.day, current.month, current.year, current.hour, current.minute);
  // The cursor starts at the set time, else at the birth, else at step 0: a missing birth step is
  // negative, and max turns it into 0.
  view.cursor = view.setStep >= 0 ? view.setStep : std::max(sweep.birthStep, 0);
  if (events != nullptr) view.jumps = exactJumpsOf(*events);
  return view;
}

SetMoment chosenMoment(const SweepView& view) {
  // Jumps are filled only from events, so view.events is present whenever a current moment exists.
  if (const events::ExactMoment* m = view.jumps.current())
    return momentOfSecond(*view.sweep, view.events->search.window, m->second);
  return setMomentOfStep(*view.sweep, view.cursor);
}

SetMoment momentOfSecond(const Sweep& sweep, const events::Window& w, int second) {
  // Passing the same second as both ends yields the one step that contains it.
  const int step = stepsOfSeconds(w, second, second).first;
  const SetMoment m = setMomentOfStep(sweep, step);
  const int stepSecond = w.secondOf(step * kSweepStepMinutes);
  // Rounds to the nearest whole minute after the step: 460 seconds past it is 7.67 minutes and
  // gives 8.
  const int minutes = static_cast<int>(std::lround((second - stepSecond) / 60.0));
  // The minutes may pass 59 here, and the Julian day carries them over hour, day, month and year:
  // 23:52 plus 8 minutes becomes 00:00 of the next date.
  const double jd = events::julianDay(m.year, m.month, m.day, m.hour + (m.minute + minutes) / 60.0);
  int y, mo, d;
  double hours;
  // The nudge of 1e-7 day, about 9 milliseconds, keeps rounding error from leaving the time just
  // short of a minute. Without it, midnight could come out as 23:59 of the day before.
  events::calendarDate(jd + 1e-7, y, mo, d, hours);
  const int total = static_cast<int>(std::floor(hours * 60 + 1e-6));
  return {static_cast<int16_t>(d), static_cast<int16_t>(mo), static_cast<int16_t>(y),
          static_cast<int16_t>(total / 60), static_cast<int16_t>(total % 60)};
}

int secondOfMoment(const Sweep& sweep, const events::Window& w, const SetMoment& m) {
  const SweepStep& first = sweep.steps[0];
  const double days =
      events::julianDay(m.year, m.month, m.day, m.hour + m.minute / 60.0) -
      events::julianDay(first.year, first.month, first.day, first.hour + first.minute / 60.0);
  // The distance from the first step is rounded to whole minutes, which removes the Julian days'
  // rounding error: from 00:07 to 06:37 is 390 minutes, 23400 seconds. Nothing is clamped, so a
  // moment outside the window gives a second outside it.
  return w.firstSecond + static_cast<int>(std::lround(days * 1440)) * 60;
}

int nextBoundaryStep(const Sweep& sweep, int cursor) {
  // Relies on the variants standing in time order, so the first start past the cursor is the
  // nearest.
  for (const SweepVariant& v : sweep.variants)
    if (v.firstStep > cursor) return v.firstStep;
  return cursor;
}

int previousBoundaryStep(const Sweep& sweep, int cursor) {
  // The last start before the cursor wins. With starts at 0, 7 and 12, step 10 goes to 7 and step
  // 7 goes on to 0, so repeated presses do not stick on a boundary.
  int step = cursor;
  for (const SweepVariant& v : sweep.variants)
    if (v.firstStep < cursor) step = v.firstStep;
  return step;
}

SetMoment setMomentOfStep(const Sweep& sweep, int step) {
  const SweepStep& s = sweep.steps[step];
  return {s.day, s.month, s.year, s.hour, s.minute};
}

SweepAction sweepKey(SweepView& view, int code, bool extended) {
  // While the list is open it receives every key, so Enter and Esc act on the list and do not
  // leave the screen.
  if (view.jumps.listOpen()) {
    // The list of the moments: Enter jumps to the chosen one as ] does, Esc closes it.
    switch (jumpListKey(view.jumps, code, extended, view.cursor)) {
      case JumpListAction::None:
        return SweepAction::None;
      case JumpListAction::Jump: {
        const int second = view.jumps.current()->second;
        view.cursor = stepsOfSeconds(view.events->search.window, second, second).first;
        return SweepAction::Moved;
      }
      // Any other result may have changed or closed the panel, so it is reported as Moved to get a
      // repaint even though the cursor stays.
      default:
        return SweepAction::Moved;
    }
  }
  if (!extended) {
    if (code == con::kEnter) return SweepAction::Accept;
    if (code == con::kEsc) return SweepAction::Leave;
    // Д д L l: the evidence for the cursor's time (on the key of L).
    const bool evidenceKey = code == 132 || code == 164 || code == 'L' || code == 'l';
    // Evidence is returned only with an event row, which lets sweepScreen dereference view.events
    // without its own test.
    if (evidenceKey && hasEventRow(view)) return SweepAction::Evidence;
    // ] Ъ ъ and [ Х х: the next and the previous exact moment from the cursor's step;
    // Backspace: back to where the cursor stood.
    if (const int direction = jumpDirection(code); direction != 0 && !view.jumps.moments.empty()) {
      const events::Window& w = view.events->search.window;
      // The search starts from the cursor's second, and the cursor's step is handed over for
      // Backspace to return to. When there is no moment to go to, nothing changes and no repaint
      // is asked for.
      if (!view.jumps.jump(direction, w.secondOf(view.cursor * kSweepStepMinutes), view.cursor))
        return SweepAction::None;
      const int second = view.jumps.current()->second;
      view.cursor = stepsOfSeconds(w, second, second).first;
      return SweepAction::Moved;
    }
    if (isJumpListKey(code) && !view.jumps.moments.empty()) {
      view.jumps.openList(view.events->search.window.secondOf(view.cursor * kSweepStepMinutes));
      return SweepAction::Moved;
    }
    if (code == con::kBackspace) {
      // A negative step means there is no place to return to.
      const int before = view.jumps.back();
      if (before < 0) return SweepAction::None;
      view.cursor = before;
      return SweepAction::Moved;
    }
    return SweepAction::None;
  }
  // The target is worked out first and compared afterwards, so a key that leads nowhere, such as
  // Home at step 0, causes no repaint and keeps a shown exact moment.
  int to = view.cursor;
  switch (code) {
    case con::scan::kLeft:
      to = std::max(view.cursor - 1, 0);
      break;
    case con::scan::kRight:
      to = std::min(view.cursor + 1, kSweepSteps - 1);
      break;
    case con::scan::kPgUp:
      to = previousBoundaryStep(*view.sweep, view.cursor);
      break;
    case con::scan::kPgDn:
      to = nextBoundaryStep(*view.sweep, view.cursor);
      break;
    case con::scan::kHome:
      to = 0;
      break;
    case con::scan::kEnd:
      to = kSweepSteps - 1;
      break;
    default:
      return SweepAction::None;
  }
  if (to == view.cursor) return SweepAction::None;
  view.cursor = to;
  view.jumps.shown = -1;  // a step of the cursor leaves the exact moment (Backspace goes back)
  return SweepAction::Moved;
}

void drawSweepScreen(const SweepView& view) {
  const Sweep& s = *view.sweep;
  // Comes first because it clears the screen; the cells follow, then the frames and the curve that
  // must lie over them.
  drawTitle(view);
  drawHourAxis(view);
  drawCriterionRows(s);
  drawSignRow(s, kAscendantRow, kAscendant, &SweepStep::ascendantSign);
  drawSignRow(s, kMidheavenRow, kMidheaven, &SweepStep::midheavenSign);
  if (view.events != nullptr) drawEngineSensitive(view);
  if (hasEventRow(view)) drawEventRow(view);
  if (hasEventRow(view)) drawProbability(view);
  drawCursor(view);
  drawMarkers(view);
  drawStatus(view);
  drawVerdictLegend(view);
  drawVariantList(view);
  drawButton(kEnterButton, "Enter");
  drawButton(kEscButton, "Esc");
  text(8, 466, kDimColour, hasEventRow(view) ? kEventHelp : kHelp);
  // The panel is drawn last so that it covers the parts beneath it; closing it therefore needs a
  // full repaint.
  if (view.jumps.listOpen()) drawJumpList(*view.events, view.jumps, view.local);
}

std::optional<SetMoment> sweepScreen(const PersonRecord& person, const Sweep& sweep,
                                     const SetMoment& current, const SweepLocalTimes* local,
                                     const SweepEvents* events) {
  SweepView view = makeSweepView(person, sweep, current, local, events);
  // Reaches down to include the event row, so a press there moves the cursor too. It can be fixed
  // before the loop because the events do not change while the screen runs.
  const Rect pressArea{kChartX, kChartTop, chartRight(), bottomOf(view)};
  redraw(view);
  int buttons = 0, x = 0, y = 0;
  mouse::mouseRead(buttons, x, y);
  bool wasDown = buttons & 1;  // a press still held from the chart screen chooses nothing
  for (;;) {
    SweepAction action = SweepAction::None;
    bool byMouse = false;
    if (con::keyPressed()) {
      int code = con::readKey();
      // Special keys arrive as two reads, a 0 and then the scan code, and both must be consumed in
      // the same pass or the scan code would be taken for a character.
      const bool extended = code == 0;
      if (extended) code = con::readKey();
      action = sweepKey(view, code, extended);
    }
    mouse::mouseRead(buttons, x, y);
    const bool down = buttons & 1;
    // A key handled in this pass goes before the mouse. A press in the list is translated to the
    // key code with the same effect, so sweepKey remains the one place that acts on the list.
    if (down && !wasDown && action == SweepAction::None && view.jumps.listOpen()) {
      if (const int pressed = jumpListPress(view.jumps, x, y); pressed != 0)
        action = sweepKey(view, pressed, false);
    } else if (down && action == SweepAction::None && !view.jumps.listOpen()) {
      if (pressArea.contains(x, y)) {
        // Each column takes five pixels: x = 158 to 162 gives step 0 and 163 gives step 1. The
        // right edge of pressArea keeps the result within the last step.
        const int step = (x - kChartX) / kColumnWidth;
        // The button is polled while held, so without this test the whole screen would be
        // repainted on every pass even when the pointer rests.
        if (step != view.cursor) {
          view.cursor = step;
          view.jumps.shown = -1;
          action = SweepAction::Moved;
        }
      } else if (!wasDown && kEnterButton.contains(x, y)) {
        action = SweepAction::Accept;
        byMouse = true;
      } else if (!wasDown && kEscButton.contains(x, y)) {
        action = SweepAction::Leave;
        byMouse = true;
      }
    }
    // Remembering the last state lets the buttons react once per press, while the chart reads the
    // held state to allow dragging.
    wasDown = down;
    switch (action) {
      case SweepAction::None:
        break;
      case SweepAction::Moved:
        redraw(view);
        break;
      case SweepAction::Evidence:
        // The evidence screen draws over this one, hence the repaint after it returns; the cursor
        // and the jumps are as before.
        evidenceScreen(person, *view.events, sweep, view.cursor, view.local);
        redraw(view);
        break;
      case SweepAction::Accept:
        flashButton(kEnterButton);
        if (byMouse) waitForRelease();
        // The pointer is left hidden on both ways out, so the caller has to show it again after
        // drawing its own screen.
        mouse::mouseHide();
        return chosenMoment(view);
      case SweepAction::Leave:
        flashButton(kEscButton);
        if (byMouse) waitForRelease();
        mouse::mouseHide();
        return std::nullopt;
    }
  }
}

}  // namespace zodrin
