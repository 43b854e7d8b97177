// A small drawing surface for the documents: the same drawing goes into a PDF page (cairo) or
// into an SVG file of its own, where every body, sign and cusp is an element that can be found.
//
// Coordinates are the caller's units with y growing downwards; texts are UTF-8 in the DejaVu
// faces of fonts-dejavu-core, measured with cairo so that both surfaces lay text out alike.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

namespace zodrin::documents {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{1, 1, 1};

struct Point {
  double x = 0, y = 0;
};

enum class Face { Sans, SansBold, Serif, SerifBold };
enum class Anchor { Start, Middle, End };

struct TextStyle {
  double size = 10;  // the em in canvas units
  Face face = Face::Sans;
  Rgb colour = kBlack;
  Anchor anchor = Anchor::Start;
};

// The family and weight of a face, as fontconfig and SVG name them.
const char* familyOf(Face f);
bool isBold(Face f);

// Advance width of a text in a style (canvas units).
double textWidth(std::string_view utf8, const TextStyle& style);
// The distance from the middle of a digit or capital to the baseline: a text whose baseline
// lies this far below y looks centred on y.
inline double middleToBaseline(double size) { return 0.3645 * size; }

// An empty text when the DejaVu faces are installed; otherwise what is missing.
std::string fontProblem();

class Canvas {
 public:
  virtual ~Canvas() = default;
  // A named group of what follows (an SVG <g>; nothing on a page).
  virtual void beginGroup(std::string_view id, std::string_view cls) = 0;
  virtual void endGroup() = 0;
  // A tooltip of the group just begun (an SVG <title>; nothing on a page).
  virtual void title(std::string_view utf8) = 0;
  virtual void line(Point a, Point b, Rgb colour, double width) = 0;
  // Open polylines, stroked with round ends (one path: a stroked glyph).
  virtual void strokes(const std::vector<std::vector<Point>>& lines, Rgb colour, double width) = 0;
  virtual void circle(Point centre, double radius, Rgb colour, double width) = 0;
  virtual void disc(Point centre, double radius, Rgb fill) = 0;
  virtual void rect(double x, double y, double w, double h, Rgb fill) = 0;
  // A text whose baseline starts, centres or ends at p.
  virtual void text(Point p, std::string_view utf8, const TextStyle& style) = 0;
};

// Draws on a cairo context (a PDF page) in the context's current user space.
class CairoCanvas final : public Canvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : cr_(cr) {}
  void beginGroup(std::string_view, std::string_view) override {}
  void endGroup() override {}
  void title(std::string_view) override {}
  void line(Point a, Point b, Rgb colour, double width) override;
  void strokes(const std::vector<std::vector<Point>>& lines, Rgb colour, double width) override;
  void circle(Point centre, double radius, Rgb colour, double width) override;
  void disc(Point centre, double radius, Rgb fill) override;
  void rect(double x, double y, double w, double h, Rgb fill) override;
  void text(Point p, std::string_view utf8, const TextStyle& style) override;

 private:
  cairo_t* cr_;
};

// Collects SVG elements; finish() gives the whole file.
class SvgCanvas final : public Canvas {
 public:
  // The view box in canvas units and the printed size of one unit.
  SvgCanvas(double x, double y, double width, double height, double mmPerUnit,
            std::string_view title);
  void beginGroup(std::string_view id, std::string_view cls) override;
  void endGroup() override;
  void title(std::string_view utf8) override;
  void line(Point a, Point b, Rgb colour, double width) override;
  void strokes(const std::vector<std::vector<Point>>& lines, Rgb colour, double width) override;
  void circle(Point centre, double radius, Rgb colour, double width) override;
  void disc(Point centre, double radius, Rgb fill) override;
  void rect(double x, double y, double w, double h, Rgb fill) override;
  void text(Point p, std::string_view utf8, const TextStyle& style) override;
  std::string finish();

 private:
  std::string out_;
  int depth_ = 0;
};

// Sets a cairo context's font to a style (for the page layout's own text).
void selectFont(cairo_t* cr, const TextStyle& style);
void setColour(cairo_t* cr, Rgb c);

// Text escaped for XML content and attributes.
std::string xmlEscape(std::string_view utf8);

}  // namespace zodrin::documents
