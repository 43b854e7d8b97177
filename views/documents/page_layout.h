// Pages of a PDF: text wrapped in the DejaVu faces and laid down a column, pictures in the
// flow, headings kept with what follows, a footer with "страница N из M" on every page, and
// the PDF made in memory so that a file is only ever replaced by a complete document.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "views/documents/canvas.h"

namespace zodrin::documents {

struct PageSize {
  double width = 0, height = 0;  // points
};
inline constexpr PageSize kA4Portrait{595.276, 841.89};
inline constexpr PageSize kA4Landscape{841.89, 595.276};
inline constexpr double kPointsPerMm = 72 / 25.4;

// The lines of a text broken at spaces to fit a width (a word wider than the width stands
// alone on its line).
std::vector<std::string> wrapText(std::string_view utf8, const TextStyle& style, double width);

// One piece of the column: drawn with its top left corner at (x, y).
struct FlowItem {
  double height = 0;
  double spaceBefore = 0;  // dropped at the top of a page
  int keepWithNext = 0;    // the next n items go onto the same page as this one
  bool pageBreakBefore = false;
  std::function<void(cairo_t* cr, double x, double y)> draw;
};

class Flow {
 public:
  explicit Flow(double columnWidth) : width_(columnWidth) {}
  double width() const { return width_; }
  // A heading stays on the page of the first two lines that follow it.
  void heading(std::string_view utf8, const TextStyle& style, double spaceBefore);
  void paragraph(std::string_view utf8, const TextStyle& style, double spaceBefore,
                 double indent = 0);
  // A label in a column of its own and its text wrapped beside it.
  void labelled(std::string_view label, std::string_view utf8, const TextStyle& labelStyle,
                const TextStyle& style, double labelWidth, double spaceBefore);
  void item(FlowItem item) { items_.push_back(std::move(item)); }
  // The last item so far goes onto the page of the next n.
  void keepLastWithNext(int n) {
    if (!items_.empty()) items_.back().keepWithNext = std::max(items_.back().keepWithNext, n);
  }
  void pageBreak();
  const std::vector<FlowItem>& items() const { return items_; }

 private:
  double width_;
  std::vector<FlowItem> items_;
  bool breakPending_ = false;
};

inline double lineHeight(const TextStyle& s) { return 1.38 * s.size; }

struct PdfInfo {
  std::string title, author, subject;
  std::string createDate;  // ISO 8601, e.g. "2026-03-04T10:00:00"
};

struct PageFrame {
  PageSize size = kA4Portrait;
  double left = 56, right = 56, top = 56, bottom = 64;
  std::string footerLeft;  // beside the page number
};

// Where each item goes: its page (0-based) and the y of its top.
struct Placed {
  std::size_t item = 0;
  int page = 0;
  double y = 0;
};
std::vector<Placed> paginate(const std::vector<FlowItem>& items, double top, double bottom);

// The flowed document as PDF bytes; empty with the reason in error when it cannot be made.
std::string flowPdf(const std::vector<FlowItem>& items, const PageFrame& frame, const PdfInfo& info,
                    std::string& error);
// One page drawn by a function, as PDF bytes.
std::string singlePagePdf(PageSize size, const PdfInfo& info,
                          const std::function<void(cairo_t*)>& draw, std::string& error);

}  // namespace zodrin::documents
