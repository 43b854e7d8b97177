/*
 * Breaks text into lines, stacks the lines and other drawn pieces in a column, divides the column
 * into pages and renders them to a PDF held in memory. Flow turns text into FlowItems, each a
 * height with a draw callback; paginate assigns pages and y positions from the heights alone.
 * flowPdf then runs the callbacks page by page, and its footer can name the total because paging
 * is finished before drawing starts. Nothing checks that a callback stays within the height its
 * item declares.
 */
#include "views/documents/page_layout.h"

#include <cairo-pdf.h>

#include <algorithm>

namespace zodrin::documents {

namespace {

// Cairo delivers the document in pieces; they are joined in call order in the string passed as
// closure, which must outlive the surface.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Takes y as the top of the line and splits the height left over by ascent and descent evenly
// above and below. The text starts at x whatever the style's anchor, so right alignment is up to
// the caller.
void drawLine(cairo_t* cr, double x, double y, const std::string& text, const TextStyle& style) {
  selectFont(cr, style);
  setColour(cr, style.colour);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_move_to(cr, x, y + fe.ascent + (lineHeight(style) - fe.ascent - fe.descent) / 2);
  cairo_show_text(cr, text.c_str());
  // Showing text leaves a current point behind, from which a later path could otherwise start.
  cairo_new_path(cr);
}

void setInfo(cairo_surface_t* surface, const PdfInfo& info) {
  auto set = [&](cairo_pdf_metadata_t key, const std::string& value) {
    if (!value.empty()) cairo_pdf_surface_set_metadata(surface, key, value.c_str());
  };
  set(CAIRO_PDF_METADATA_TITLE, info.title);
  set(CAIRO_PDF_METADATA_AUTHOR, info.author);
  set(CAIRO_PDF_METADATA_SUBJECT, info.subject);
  set(CAIRO_PDF_METADATA_CREATOR, "Zodrin");
  // Without a date of its own cairo writes the present moment: a document would differ from
  // itself on every run.
  set(CAIRO_PDF_METADATA_CREATE_DATE,
      info.createDate.empty() ? "2000-01-01T00:00:00" : info.createDate);
}

// Makes the PDF through a function that draws the pages; empty on failure.
std::string makePdf(PageSize size, const PdfInfo& info,
                    const std::function<void(cairo_surface_t*, cairo_t*)>& pages,
                    std::string& error) {
  error = fontProblem();
  if (!error.empty()) return {};
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(appendBytes, &bytes, size.width, size.height);
  setInfo(surface, info);
  cairo_t* cr = cairo_create(surface);
  pages(surface, cr);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes out what cairo still holds, so bytes is complete only after it, and a failure
  // in that last writing shows in the surface's status.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cairo: ") + cairo_status_to_string(status);
    return {};
  }
  return bytes;
}

}  // namespace

// Fills lines greedily, measuring the line and the next word together: if "one two" measures 60
// and "one two three" 95, a width of 90 sends "three" to the next line. Runs of spaces shrink to
// one; an empty text gives no lines.
std::vector<std::string> wrapText(std::string_view utf8, const TextStyle& style, double width) {
  std::vector<std::string> lines;
  std::string current;
  std::size_t i = 0;
  while (i < utf8.size()) {
    while (i < utf8.size() && utf8[i] == ' ') ++i;
    std::size_t end = utf8.find(' ', i);
    if (end == std::string_view::npos) end = utf8.size();
    const std::string_view word = utf8.substr(i, end - i);
    i = end;
    if (word.empty()) break;
    const std::string candidate =
        current.empty() ? std::string(word) : current + " " + std::string(word);
    if (!current.empty() && textWidth(candidate, style) > width) {
      lines.push_back(current);
      current = std::string(word);
    } else {
      current = candidate;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

void Flow::heading(std::string_view utf8, const TextStyle& style, double spaceBefore) {
  const std::vector<std::string> lines = wrapText(utf8, style, width_);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    FlowItem it;
    it.height = lineHeight(style);
    it.spaceBefore = k == 0 ? spaceBefore : 0;
    // Counts the heading's other lines and two items more: a heading of two lines gives 1 + 2 = 3.
    it.keepWithNext = k == 0 ? static_cast<int>(lines.size() - 1) + 2 : 0;
    it.draw = [text = lines[k], style](cairo_t* cr, double x, double y) {
      drawLine(cr, x, y, text, style);
    };
    item(std::move(it));
  }
}

// Four lines are held as pairs 1-2 and 3-4 and may part between them; three lines are held 1-2 and
// 2-3, so they move as a whole.
void Flow::paragraph(std::string_view utf8, const TextStyle& style, double spaceBefore,
                     double indent) {
  const std::vector<std::string> lines = wrapText(utf8, style, width_ - indent);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    FlowItem it;
    it.height = lineHeight(style);
    it.spaceBefore = k == 0 ? spaceBefore : 0;
    // No line of a paragraph alone at the foot or the head of a page.
    it.keepWithNext = (k == 0 || k + 2 == lines.size()) && lines.size() > 1 ? 1 : 0;
    it.draw = [text = lines[k], style, indent](cairo_t* cr, double x, double y) {
      drawLine(cr, x + indent, y, text, style);
    };
    item(std::move(it));
  }
}

void Flow::labelled(std::string_view label, std::string_view utf8, const TextStyle& labelStyle,
                    const TextStyle& style, double labelWidth, double spaceBefore) {
  const std::vector<std::string> lines = wrapText(utf8, style, width_ - labelWidth);
  // An empty text still gets one row, so that its label is drawn.
  for (std::size_t k = 0; k < std::max<std::size_t>(lines.size(), 1); ++k) {
    FlowItem it;
    it.height = lineHeight(style);
    it.spaceBefore = k == 0 ? spaceBefore : 0;
    it.keepWithNext = k + 1 < lines.size() ? 1 : 0;
    const std::string text = k < lines.size() ? lines[k] : std::string();
    const std::string head = k == 0 ? std::string(label) : std::string();
    it.draw = [=](cairo_t* cr, double x, double y) {
      if (!head.empty()) drawLine(cr, x, y, head, labelStyle);
      drawLine(cr, x + labelWidth, y, text, style);
    };
    item(std::move(it));
  }
}

// The marker has no height, so the new page still counts as fresh after it: the next item drops
// its spaceBefore, and a second break in a row opens no further page.
void Flow::pageBreak() {
  if (items_.empty()) return;
  items_.push_back({0, 0, 0, true, nullptr});
}

// Places whole groups where it can. With y at 80, bottom at 100 and three 10-high lines held
// together, 80 + 30 passes 100 and all three open the next page. The result keeps item order with
// pages never decreasing, which flowPdf relies on.
std::vector<Placed> paginate(const std::vector<FlowItem>& items, double top, double bottom) {
  std::vector<Placed> placed;
  int page = 0;
  double y = top;
  bool fresh = true;  // nothing on this page yet
  auto newPage = [&] {
    ++page;
    y = top;
    fresh = true;
  };
  const std::size_t n = items.size();
  for (std::size_t i = 0; i < n;) {
    if (items[i].pageBreakBefore && !fresh) newPage();
    // The group that must share a page: this item and every one it keeps with, up to the
    // next forced break.
    std::size_t last = i;
    for (std::size_t m = i; m <= last && m < n; ++m) {
      if (m > i && items[m].pageBreakBefore) {
        last = m - 1;
        break;
      }
      // The group can grow as it is walked: item 0 keeping 1 and item 1 keeping 2 make one group
      // of items 0 to 3.
      last = std::min(n - 1, std::max(last, m + items[m].keepWithNext));
    }
    double height = 0;
    for (std::size_t m = i; m <= last; ++m)
      height += (m == i && fresh ? 0 : items[m].spaceBefore) + items[m].height;
    if (!fresh && y + height > bottom) newPage();
    for (std::size_t m = i; m <= last; ++m) {
      double space = fresh ? 0 : items[m].spaceBefore;
      // Met when a group is taller than a whole page: it then breaks between its items.
      if (!fresh && y + space + items[m].height > bottom) {
        newPage();
        space = 0;
      }
      placed.push_back({m, page, y + space});
      y += space + items[m].height;
      if (items[m].height > 0) fresh = false;
    }
    i = last + 1;
  }
  return placed;
}

std::string flowPdf(const std::vector<FlowItem>& items, const PageFrame& frame, const PdfInfo& info,
                    std::string& error) {
  const std::vector<Placed> placed = paginate(items, frame.top, frame.size.height - frame.bottom);
  // An empty flow still makes one page, bearing just the footer.
  const int pages = placed.empty() ? 1 : placed.back().page + 1;
  auto draw = [&](cairo_surface_t*, cairo_t* cr) {
    std::size_t k = 0;
    for (int page = 0; page < pages; ++page) {
      for (; k < placed.size() && placed[k].page == page; ++k) {
        const FlowItem& it = items[placed[k].item];
        if (!it.draw) continue;
        // Keeps colours, fonts or transforms set by one item from reaching the next.
        cairo_save(cr);
        it.draw(cr, frame.left, placed[k].y);
        cairo_restore(cr);
      }
      const TextStyle foot{8, Face::Sans, {0.35, 0.35, 0.35}, Anchor::Start};
      const double y = frame.size.height - frame.bottom + 22;
      setColour(cr, {0.6, 0.6, 0.6});
      cairo_set_line_width(cr, 0.5);
      cairo_move_to(cr, frame.left, y - 6);
      cairo_line_to(cr, frame.size.width - frame.right, y - 6);
      cairo_stroke(cr);
      drawLine(cr, frame.left, y, frame.footerLeft, foot);
      const std::string number =
          "Страница " + std::to_string(page + 1) + " из " + std::to_string(pages);
      drawLine(cr, frame.size.width - frame.right - textWidth(number, foot), y, number, foot);
      cairo_show_page(cr);
    }
  };
  return makePdf(frame.size, info, draw, error);
}

std::string singlePagePdf(PageSize size, const PdfInfo& info,
                          const std::function<void(cairo_t*)>& draw, std::string& error) {
  return makePdf(
      size, info,
      [&](cairo_surface_t*, cairo_t* cr) {
        draw(cr);
        cairo_show_page(cr);
      },
      error);
}

}  // namespace zodrin::documents
