/*
 * Builds the parts a client document is stacked from. The functions returning a FlowItem fix its
 * height at once and leave the drawing to a closure that gets its position later. The others
 * append paragraphs, labelled facts and rules to the caller's Flow, so the order of calls is the
 * order on the page.
 */
#include "views/documents/client_layout.h"

#include "platform/text/cp866.h"
#include "views/documents/glyphs.h"
#include "views/texts/words.h"

namespace zodrin::documents {

FlowItem rule(double width, double spaceBefore) {
  FlowItem it;
  it.height = 6;
  it.spaceBefore = spaceBefore;
  // Width is captured by value because the closure outlives this call. The line sits at y + 3, the
  // middle of the 6 set as height.
  it.draw = [width](cairo_t* cr, double x, double y) {
    setColour(cr, {0.7, 0.7, 0.7});
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, x, y + 3);
    cairo_line_to(cr, x + width, y + 3);
    cairo_stroke(cr);
  };
  return it;
}

FlowItem tableRow(const std::vector<Column>& columns, std::vector<std::string> cells, int body,
                  const TextStyle& style, bool shaded) {
  FlowItem it;
  // The closure repeats this sum for the shading and the glyph's centre, so change all three
  // together.
  it.height = lineHeight(style) + 2;
  it.draw = [columns, cells = std::move(cells), body, style, shaded](cairo_t* cr, double x,
                                                                     double y) {
    double w = 0;
    for (const Column& col : columns) w += col.width;
    if (shaded) {
      setColour(cr, {0.95, 0.93, 0.95});
      cairo_rectangle(cr, x, y, w, lineHeight(style) + 2);
      cairo_fill(cr);
    }
    double cx = x;
    CairoCanvas canvas(cr);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k == 0 && body > 0)
        drawBodyGlyph(canvas, body, {cx + 8, y + (lineHeight(style) + 2) / 2}, 0.42, kBlack);
      // A row with fewer cells than columns leaves the last columns blank, and surplus cells are
      // not drawn.
      if (k < cells.size())
        canvas.text({cx + 2, y + 1 + lineHeight(style) / 2 + middleToBaseline(style.size)},
                    cells[k], style);
      cx += columns[k].width;
    }
  };
  return it;
}

FlowItem tableHead(const std::vector<Column>& columns, double spaceBefore) {
  std::vector<std::string> head;
  // Column titles are views, so they are copied into strings the row can own.
  for (const Column& col : columns) head.emplace_back(col.title);
  FlowItem h = tableRow(columns, head, 0, kCellHead, false);
  h.spaceBefore = spaceBefore;
  h.keepWithNext = 1;
  return h;
}

std::string placeText(const DocumentFacts& f) {
  // The coordinate words come in CP866 and are converted here; f.place is joined unconverted, so
  // it must already be UTF-8.
  const std::string coordinates = cp866ToUtf8(words::latitudeText(f.coordinates)) + ", " +
                                  cp866ToUtf8(words::longitudeText(f.coordinates));
  return f.place.empty() ? coordinates : f.place + " (" + coordinates + ")";
}

void fact(Flow& flow, std::string_view label, const std::string& text) {
  flow.labelled(label, text, kLabel, kFact, kFactLabelWidth, 3);
}

void documentTitle(Flow& flow, std::string_view title, std::string_view what) {
  flow.paragraph(title, kTitle, 0);
  flow.paragraph(what, kSubtitle, 2);
  flow.item(rule(flow.width(), 6));
}

void sexAndPlace(Flow& flow, const DocumentFacts& f) {
  fact(flow, "Пол", std::string(words::isFemale(f.sex) ? "женский" : "мужской"));
  fact(flow, "Место рождения", placeText(f));
}

void closingFacts(Flow& flow, const DocumentFacts& f) {
  fact(flow, "Дата составления", dateInWords(f.written));
  if (!f.timeNote.empty()) flow.paragraph(f.timeNote, kNote, 6, kFactLabelWidth);
  flow.item(rule(flow.width(), 4));
}

}  // namespace zodrin::documents
