// The client's document: the first page with the birth data and the wheel, the chart table,
// then the themes in the client's language.
#include <cmath>

#include "platform/text/cp866.h"
#include "views/documents/client_layout.h"
#include "views/documents/client_text.h"
#include "views/documents/documents.h"
#include "views/documents/glyphs.h"
#include "views/documents/page_layout.h"
#include "views/documents/vector_wheel.h"
#include "views/texts/words.h"

namespace zodrin::documents {

namespace {

// In wheel units, not page units: the legend is measured with this size and later drawn under the
// wheel's own scale, so it shrinks and grows together with the wheel.
constexpr double kLegendSize = 7;
constexpr double kWheelMargin = 8;  // wheel units around the outer circle

// The shared word tables give CP866 text, while the literals here and everything handed to the
// flow are UTF-8, so each word from those tables passes through here first.
std::string utf8(std::string_view cp866) { return cp866ToUtf8(cp866); }

bool sameMoment(const civil::DateTime& a, const civil::DateTime& b) { return a == b; }

void birthData(Flow& flow, const DocumentFacts& f) {
  documentTitle(flow, f.name, "Астрологический портрет");
  sexAndPlace(flow, f);
  fact(flow, "Время по записи", timeInWords(f.recorded));
  // The chart's own time under its name; none for a person not rectified when it is the
  // recorded one.
  const bool same = sameMoment(f.recorded.ut, f.rectified.ut);
  std::string rectified = timeInWords(f.rectified);
  if (same) rectified += " (совпадает с записанным)";
  // A rectified person gets this line even when both moments are equal, and only then does the
  // "совпадает" suffix show. Without rectification the line appears only if the times differ:
  // 23:52 against 00:07 prints it, 23:52 twice does not.
  if (f.rectifiedPerson || !same) fact(flow, chartTimeLabel(f), rectified);
  closingFacts(flow, f);
}

// The wheel across the column with its aspect legend under it.
void wheelPicture(Flow& flow, const ChartRecord& c, WheelPlacement* where, int page) {
  // The side is the circle's diameter plus a margin at both ends, in wheel units. Dividing the
  // column width by it gives page units per wheel unit, and the legend is as wide as the circle
  // without its margins.
  const double side = 2 * (kWheelRadius + kWheelMargin);
  const double scale = flow.width() / side;
  const double legendWidth = side - 2 * kWheelMargin;
  const double legend = aspectLegendHeight(c, legendWidth, kLegendSize);
  FlowItem it;
  it.height = (side + legend) * scale;
  it.spaceBefore = 4;
  // The chart is captured by value because the drawing runs later, when the flow's items are put
  // on pages, after this function has returned.
  it.draw = [c, scale, side, legendWidth](cairo_t* cr, double x, double y) {
    // The shift is in page units, so it has to come before the scaling. After both calls the
    // origin is the wheel's centre and one unit is a wheel unit, which puts the legend's top at
    // side / 2, the lower edge of the wheel's square.
    cairo_translate(cr, x + side * scale / 2, y + side * scale / 2);
    cairo_scale(cr, scale, scale);
    CairoCanvas canvas(cr);
    drawWheel(canvas, c);
    drawAspectLegend(canvas, c, {-legendWidth / 2, side / 2}, legendWidth, kLegendSize);
  };
  if (where) {
    where->page = page;
    where->scale = scale;
    where->cx = side * scale / 2;  // from the item's corner; the caller adds where it lands
    where->cy = side * scale / 2;
  }
  flow.item(std::move(it));
}

void chartTable(Flow& flow, const DocumentFacts& f) {
  const ChartRecord& c = f.chart;
  flow.pageBreak();
  flow.heading("Карта рождения", kHeading1, 0);
  flow.paragraph(
      "Положение Солнца, Луны, лунных узлов и планет в знаках зодиака и домах гороскопа. "
      "Градусы и минуты отсчитаны от начала знака; попятное движение планеты отмечено отдельно.",
      kIntro, 4);
  const std::vector<Column> bodies = {{"", 20},          {"Планета", 100}, {"Знак", 82},
                                      {"Положение", 74}, {"Дом", 44},      {"Движение", 74},
                                      {"Влияние", 100}};
  flow.item(tableHead(bodies, 10));
  for (int b = 1; b <= kBodies; ++b) {
    const double lon = c.BodyLongitude[b];
    // The direction of motion is read from houseValue: -1 means retrograde, and every other value
    // is printed as direct.
    const bool retrograde = c.houseValue[b] == -1;
    flow.item(tableRow(
        bodies,
        {"", utf8(words::bodyName(b)), utf8(words::signName(words::signOf(lon))),
         utf8(words::degreeInSign(lon)), utf8(words::romanHouse(c.HousePosition[b])),
         retrograde ? "попятное" : "прямое", std::string(bodyStrengthWord(c.BodyStrength[b]))},
        b, kCell, b % 2 == 0));
  }
  flow.heading(f.houseSystem.empty() ? std::string("Дома гороскопа")
                                     : "Дома гороскопа (система " + f.houseSystem + ")",
               kHeading2, 18);
  // Two houses share a row, three columns each. The left position column is 32 units wider than
  // the right one, which keeps the halves apart.
  const std::vector<Column> cusps = {{"Дом", 48}, {"Знак", 82}, {"Положение", 96},
                                     {"Дом", 48}, {"Знак", 82}, {"Положение", 64}};
  flow.item(tableHead(cusps, 6));
  // Appends exactly three cells, so two calls fill the six columns of a row.
  auto cuspCells = [&](int house, std::vector<std::string>& cells) {
    std::string name = utf8(words::romanHouse(house));
    if (house == 1) name += " (AC)";
    if (house == 10) name += " (MC)";
    cells.push_back(name);
    cells.push_back(utf8(words::signName(words::signOf(c.Cusp[house]))));
    cells.push_back(utf8(words::degreeInSign(c.Cusp[house])));
  };
  // Row r pairs house r with house r + 6: the first row holds 1 (AC) and 7, the fourth 4 and 10
  // (MC).
  for (int r = 1; r <= 6; ++r) {
    std::vector<std::string> cells;
    cuspCells(r, cells);
    cuspCells(r + 6, cells);
    flow.item(tableRow(cusps, cells, 0, kCell, r % 2 == 0));
  }
  flow.paragraph(
      "AC — асцендент, восходящий градус зодиака в момент рождения; MC — середина неба. Оба "
      "зависят от времени рождения сильнее всего остального в карте.",
      kIntro, 10);
  if (!f.houseSystemNote.empty()) flow.paragraph(f.houseSystemNote, kIntro, 4);
}

void themes(Flow& flow, const DocumentFacts& f) {
  // Both loops below run over this one list, so the summary at the top and the full sections keep
  // the same numbers, headings and order.
  const std::vector<ClientSection> sections = clientSections(f.chart, f.sex);
  flow.pageBreak();
  flow.heading("Темы гороскопа", kHeading1, 0);
  flow.paragraph(
      "Восемь сторон жизни, которые рассматривает карта. Для каждой сказано, как она "
      "складывается, что о ней говорят дома гороскопа и стоящие в них планеты и насколько ярко "
      "она выражена.",
      kIntro, 4);
  for (const ClientSection& s : sections)
    flow.labelled(std::to_string(s.number) + ". " + s.heading, std::string(outlookWord(s.outlook)),
                  kFact, kVerdict, 300, s.number == 1 ? 8 : 1);
  for (const ClientSection& s : sections) {
    flow.heading(std::to_string(s.number) + ". " + s.heading, kHeading2, 20);
    flow.paragraph(s.houses, kHouses, 0);
    flow.paragraph(s.theme, kIntro, 4);
    flow.paragraph(s.verdict, kVerdict, 8);
    flow.paragraph(s.paragraph, kBody, 4);
    for (const std::string& b : s.bodies) flow.paragraph(b, kBody, 5);
    flow.paragraph(s.strength, kBody, 5);
  }
}

// The events of the person's life that the side file holds, on a page of their own: each
// with the contact that supports the chosen time, then how strongly the events single out a
// time.
void eventsPage(Flow& flow, const DocumentFacts& f) {
  // Leaving before the page break avoids an empty page. The summary and the birth interval are
  // then left out too, even if they are set.
  if (f.events.empty()) return;
  flow.pageBreak();
  flow.heading("События жизни", kHeading1, 0);
  flow.paragraph(
      "События жизни, записанные со слов клиента. По ним проверяют выбранное время рождения: "
      "важные события совпадают с заметными положениями карты. Под каждым событием сказано, "
      "какое положение карты его отмечает.",
      kIntro, 4);
  constexpr double kDateWidth = 130;
  for (const EventFact& e : f.events) {
    const std::string what = e.note.empty() ? e.what : e.what + " — " + e.note;
    flow.labelled(e.date, what, kLabel, kVerdict, kDateWidth, 10);
    // Uses the date column's width again, so the evidence stands under the event's text and not
    // under its date.
    if (!e.evidence.empty()) flow.paragraph(e.evidence, kBody, 2, kDateWidth);
  }
  if (!f.eventsSummary.empty()) flow.paragraph(f.eventsSummary, kVerdict, 14);
  if (!f.birthInterval.empty())
    flow.paragraph("Время рождения — " + f.birthInterval + ".", kVerdict, 14);
}

}  // namespace

// Builds the whole flow first and renders it last. When the caller asks for the wheel's placement,
// wheelPicture fills in the scale and the centre within its item, and the pagination below turns
// that into a place on a page; a null pointer skips this step.
std::string clientPdf(const DocumentFacts& facts, std::string& error, WheelPlacement* wheel) {
  PageFrame frame;
  frame.footerLeft = facts.name + " · астрологический портрет";
  Flow flow(frame.size.width - frame.left - frame.right);
  birthData(flow, facts);
  wheelPicture(flow, facts.chart, wheel, 1);
  // Must be taken straight after wheelPicture, while the wheel is still the last item; anything
  // added in between would make the index point elsewhere.
  const std::size_t wheelItem = flow.items().size() - 1;
  chartTable(flow, facts);
  themes(flow, facts);
  eventsPage(flow, facts);
  if (wheel) {
    // Paginates the finished list with the margins of the same frame that flowPdf receives, so
    // that the reported place matches the rendered page.
    for (const Placed& p : paginate(flow.items(), frame.top, frame.size.height - frame.bottom))
      if (p.item == wheelItem) {
        // Pages are counted from 0 in the pagination and from 1 in the placement. The centre ends
        // up in points from the page's corner: at 110 dpi a reader multiplies it by 110 / 72 to
        // get pixels.
        wheel->page = p.page + 1;
        wheel->cx += frame.left;
        wheel->cy += p.y;
      }
  }
  PdfInfo info;
  info.title = "Астрологический портрет: " + facts.name;
  info.author = "Zodrin";
  info.subject = "Карта рождения и темы гороскопа";
  // The date comes from the facts and not from the clock, since equal facts have to give equal
  // bytes.
  info.createDate = civil::isoDateTime(facts.written);
  return flowPdf(flow.items(), frame, info, error);
}

std::string wheelSvgDocument(const DocumentFacts& facts) {
  std::string title = "Карта рождения: " + facts.name;
  if (!facts.houseSystem.empty()) title += " · дома: " + facts.houseSystem;
  if (!facts.houseSystemNote.empty()) title += " (" + facts.houseSystemNote + ")";
  return wheelSvg(facts.chart, title);
}

// Whether the person is rectified is decided first, so the verdict of the events has no effect on
// anyone else.
std::string chartTimeLabel(const DocumentFacts& f, bool capital) {
  using Verdict = DocumentFacts::EventsVerdict;
  if (!f.rectifiedPerson) return capital ? "Время карты" : "время карты";
  // Only these two verdicts withhold the word "refined"; a rectified person with too few events,
  // or with no verdict at all, still gets it.
  if (f.eventsVerdict == Verdict::DoNotDiscriminate || f.eventsVerdict == Verdict::PointElsewhere)
    return capital ? "Выбранное время" : "выбранное время";
  return capital ? "Уточненное время" : "уточненное время";
}

}  // namespace zodrin::documents
