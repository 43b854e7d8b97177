/*
 * Draws the same shapes and text in two ways: CairoCanvas paints each call at once on a cairo
 * context, while SvgCanvas adds elements to one string. Both take the font's family and weight
 * from familyOf and isBold. They place text differently: for cairo it is measured and shifted by
 * its width, while SVG names the anchor and leaves the shift to the viewer. The SVG constructor
 * writes the opening tag, so the string is a whole document only as finish() returns it.
 */
#include "views/documents/canvas.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>

namespace zodrin::documents {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A context on a one-pixel surface, only for measuring text.
cairo_t* measuringContext() {
  // Both objects are made at the first call and kept. The font chosen on this shared context stays
  // set, so whoever measures selects the font first.
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  static cairo_t* cr = cairo_create(surface);
  return cr;
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Each part is held to 0..1 before scaling, so it fills two hex digits and the text fits the eight
// bytes exactly. For example, 0.5 × 255 = 127.5 rounds to 128, written 80.
std::string colourText(Rgb c) {
  auto byte = [](double v) {
    return static_cast<int>(std::lround(std::fmin(1, std::fmax(0, v)) * 255));
  };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

const char* anchorText(Anchor a) {
  switch (a) {
    case Anchor::Middle:
      return "middle";
    case Anchor::End:
      return "end";
    default:
      return "start";
  }
}

// The distance to add to x, so zero or negative for a positive width: a text 40 wide moves by -20
// for Middle and by -40 for End. Start returns before anything is measured.
double anchorShift(std::string_view utf8, const TextStyle& style) {
  if (style.anchor == Anchor::Start) return 0;
  const double w = textWidth(utf8, style);
  return style.anchor == Anchor::Middle ? -w / 2 : -w;
}

}  // namespace

const char* familyOf(Face f) {
  return f == Face::Serif || f == Face::SerifBold ? "DejaVu Serif" : "DejaVu Sans";
}
bool isBold(Face f) { return f == Face::SansBold || f == Face::SerifBold; }

void selectFont(cairo_t* cr, const TextStyle& style) {
  cairo_select_font_face(cr, familyOf(style.face), CAIRO_FONT_SLANT_NORMAL,
                         isBold(style.face) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
}

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

double textWidth(std::string_view utf8, const TextStyle& style) {
  cairo_t* cr = measuringContext();
  selectFont(cr, style);
  // A string_view need not end in a zero byte, and cairo reads up to one, hence the copy.
  const std::string s(utf8);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  // The advance is how far the pen moves, so blanks at the ends count, unlike in the width of the
  // inked part.
  return e.x_advance;
}

// Gives an empty string when the four faces are found, else words about the first that is not. The
// answer is worked out once and kept, so a font installed later is not noticed by a running
// program.
std::string fontProblem() {
  // cairo would quietly take another face when one is missing: ask fontconfig first.
  static const std::string problem = [] {
    if (!FcInit()) return std::string("fontconfig cannot start");
    for (Face f : {Face::Sans, Face::SansBold, Face::Serif, Face::SerifBold}) {
      FcPattern* pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyOf(f)));
      FcPatternAddInteger(pattern, FC_WEIGHT, isBold(f) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
      // Fontconfig expects both substitutions to be done on a pattern before it is matched.
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result;
      FcPattern* match = FcFontMatch(nullptr, pattern, &result);
      FcChar8* family = nullptr;
      // A match alone proves little, since fontconfig offers the nearest font it has; the family's
      // name must be the one asked for. That name belongs to match, so it is compared before match
      // is destroyed.
      const bool found = match &&
                         FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                         std::string_view(reinterpret_cast<const char*>(family)) == familyOf(f);
      if (match) FcPatternDestroy(match);
      FcPatternDestroy(pattern);
      if (!found)
        return std::string("font ") + familyOf(f) + (isBold(f) ? " Bold" : "") +
               " not installed (Debian package fonts-dejavu-core)";
    }
    return std::string();
  }();
  return problem;
}

// ---- cairo ----

void CairoCanvas::line(Point a, Point b, Rgb colour, double width) {
  setColour(cr_, colour);
  cairo_set_line_width(cr_, width);
  // Butt caps end the line exactly at a and b; round ones would add half the width at each end.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr_, a.x, a.y);
  cairo_line_to(cr_, b.x, b.y);
  cairo_stroke(cr_);
}

void CairoCanvas::strokes(const std::vector<std::vector<Point>>& lines, Rgb colour, double width) {
  setColour(cr_, colour);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  for (const auto& l : lines) {
    // An empty line has no first point to move to.
    if (l.empty()) continue;
    cairo_move_to(cr_, l[0].x, l[0].y);
    for (std::size_t i = 1; i < l.size(); ++i) cairo_line_to(cr_, l[i].x, l[i].y);
  }
  // One stroke for the whole path: where lines cross, the colour is laid down once.
  cairo_stroke(cr_);
}

void CairoCanvas::circle(Point centre, double radius, Rgb colour, double width) {
  setColour(cr_, colour);
  cairo_set_line_width(cr_, width);
  // Without a new sub-path, cairo would join the current point to the start of the arc by a
  // straight line.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * kPi);
  cairo_stroke(cr_);
}

void CairoCanvas::disc(Point centre, double radius, Rgb fill) {
  setColour(cr_, fill);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * kPi);
  cairo_fill(cr_);
}

void CairoCanvas::rect(double x, double y, double w, double h, Rgb fill) {
  setColour(cr_, fill);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void CairoCanvas::text(Point p, std::string_view utf8, const TextStyle& style) {
  selectFont(cr_, style);
  setColour(cr_, style.colour);
  cairo_move_to(cr_, p.x + anchorShift(utf8, style), p.y);
  const std::string s(utf8);
  cairo_show_text(cr_, s.c_str());
  // Showing text leaves the current point behind the last letter; clearing it keeps that point out
  // of the next shape.
  cairo_new_path(cr_);
}

// ---- SVG ----

std::string xmlEscape(std::string_view utf8) {
  std::string out;
  // Going byte by byte is enough for UTF-8: the bytes of its longer characters are all 0x80 or
  // above and match none of these cases. Quotes are replaced because the result also goes into
  // attributes.
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The millimetres set the size on paper and the viewBox the units drawn in: 200 units at 0.5 mm
// print 100 mm wide, while coordinates still run over 200.
SvgCanvas::SvgCanvas(double x, double y, double width, double height, double mmPerUnit,
                     std::string_view title) {
  out_ =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      number(width * mmPerUnit) + "mm\" height=\"" + number(height * mmPerUnit) +
      "mm\" viewBox=\"" + number(x) + " " + number(y) + " " + number(width) + " " + number(height) +
      "\">\n<title>" + xmlEscape(title) + "</title>\n";
}

void SvgCanvas::beginGroup(std::string_view id, std::string_view cls) {
  out_ += "<g id=\"" + xmlEscape(id) + "\" class=\"" + xmlEscape(cls) + "\">\n";
  ++depth_;
}

void SvgCanvas::endGroup() {
  // A call with no group open writes nothing, so closing tags never outnumber the opening ones.
  if (depth_ == 0) return;
  out_ += "</g>\n";
  --depth_;
}

// In SVG a title describes the element around it: the innermost open group, or the whole drawing
// when none is open.
void SvgCanvas::title(std::string_view utf8) { out_ += "<title>" + xmlEscape(utf8) + "</title>\n"; }

void SvgCanvas::line(Point a, Point b, Rgb colour, double width) {
  out_ += "<line x1=\"" + number(a.x) + "\" y1=\"" + number(a.y) + "\" x2=\"" + number(b.x) +
          "\" y2=\"" + number(b.y) + "\" stroke=\"" + colourText(colour) + "\" stroke-width=\"" +
          number(width) + "\"/>\n";
}

void SvgCanvas::strokes(const std::vector<std::vector<Point>>& lines, Rgb colour, double width) {
  // All lines share one path: (0,0) (10,0) followed by a lone (5,5) gives "M0 0 L10 0 M5 5". Empty
  // lines add nothing, and if nothing was added no element is written.
  std::string d;
  for (const auto& l : lines)
    for (std::size_t i = 0; i < l.size(); ++i)
      d += (i == 0 ? (d.empty() ? "M" : " M") : " L") + number(l[i].x) + " " + number(l[i].y);
  if (d.empty()) return;
  out_ += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + colourText(colour) +
          "\" stroke-width=\"" + number(width) +
          "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
}

void SvgCanvas::circle(Point centre, double radius, Rgb colour, double width) {
  out_ += "<circle cx=\"" + number(centre.x) + "\" cy=\"" + number(centre.y) + "\" r=\"" +
          number(radius) + "\" fill=\"none\" stroke=\"" + colourText(colour) +
          "\" stroke-width=\"" + number(width) + "\"/>\n";
}

void SvgCanvas::disc(Point centre, double radius, Rgb fill) {
  out_ += "<circle cx=\"" + number(centre.x) + "\" cy=\"" + number(centre.y) + "\" r=\"" +
          number(radius) + "\" fill=\"" + colourText(fill) + "\"/>\n";
}

void SvgCanvas::rect(double x, double y, double w, double h, Rgb fill) {
  out_ += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) +
          "\" height=\"" + number(h) + "\" fill=\"" + colourText(fill) + "\"/>\n";
}

void SvgCanvas::text(Point p, std::string_view utf8, const TextStyle& style) {
  out_ += "<text x=\"" + number(p.x) + "\" y=\"" + number(p.y) + "\" font-family=\"" +
          familyOf(style.face) + "\" font-size=\"" + number(style.size) + "\"" +
          (isBold(style.face) ? " font-weight=\"bold\"" : "") + " text-anchor=\"" +
          anchorText(style.anchor) + "\" fill=\"" + colourText(style.colour) + "\">" +
          xmlEscape(utf8) + "</text>\n";
}

// Closes the groups still open, then returns a new string. The end tag is not added to out_
// itself, so a second call gives the same document.
std::string SvgCanvas::finish() {
  while (depth_ > 0) endGroup();
  return out_ + "</svg>\n";
}

}  // namespace zodrin::documents
