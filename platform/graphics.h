// The screen: 640×480 pixels of 16 colours, drawn BGI-style.
//
// Coordinates are pixels, (0, 0) top left; everything outside 0..639 × 0..479 is clipped
// silently (the programs draw to x = 640 and y = 480). Drawing state is global, as on the PC:
// colour, fill pattern and fill colour, line style, text font/direction/size, justification.
// Defaults after initGraph: colour 15, solid fill in colour 15, solid lines, the default
// font horizontal at size 1, justified left and top, the standard 16-colour palette.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zodrin::gfx {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;
inline constexpr int kMaxX = kWidth - 1;
inline constexpr int kMaxY = kHeight - 1;

// The standard colour numbers.
enum Colour : int {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGray = 7,
  DarkGray = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15
};

// Fill patterns: 8×8 bit masks aligned to the screen (pixel (x, y) uses row y mod 8, bit
// 7 − x mod 8). Set bits take the fill colour, clear bits the background colour 0.
enum class FillPattern : int {
  Empty = 0,       // all background
  Solid = 1,       // all fill colour
  Line = 2,        // horizontal lines (every other pair of rows)
  LtSlash = 3,     // thin  ///
  Slash = 4,       // thick ///
  BkSlash = 5,     // thick \\\ .
  LtBkSlash = 6,   // thin  \\\ .
  Hatch = 7,       // +++
  XHatch = 8,      // xxx
  Interleave = 9,  // rows alternate 11001100 / 00110011
  WideDot = 10,    // sparse dots
  CloseDot = 11    // dense dots
};

// Line styles for line and rectangle: a 16-pixel mask repeated from each line's first
// pixel (Dotted: on, on, off, off, ...).
enum class LineStyle : int { Solid = 0, Dotted = 1, Center = 2, Dashed = 3 };

enum class Font : int { Default = 0, Triplex = 1, Astrology = 2, Cyrillic = 3 };
enum class Direction : int { Horizontal = 0, Vertical = 1 };  // vertical reads bottom to top
enum class HJust : int { Left = 0, Centre = 1, Right = 2 };
// Bottom: the default font's 8-pixel cell ends on y; a stroked font's baseline lies on y
// (descenders hang below it). Top: the cell / the capital height starts on y.
enum class VJust : int { Bottom = 0, Centre = 1, Top = 2 };

struct Rgb {
  std::uint8_t r, g, b;  // 0..63, the VGA colour register scale
  bool operator==(const Rgb&) const = default;
};

// --- start and end ----------------------------------------------------------------------
// Opens the screen (the window, or the in-memory screen headless), clears it to colour 0 and
// resets the drawing state. The program's name comes from platformStart (app.h); the fonts
// are loaded from the UTIL folder (a missing font file ends the program with one line
// naming it). closeGraph hides the window; graphicsOpen tells whether the screen is open.
void initGraph();
void closeGraph();
bool graphicsOpen();

// --- palette ---------------------------------------------------------------------------
void setRGBPalette(int entry, int r, int g, int b);  // entry 0..15, values 0..63
Rgb paletteEntry(int entry);
const std::array<Rgb, 16>& defaultPalette();

// --- drawing state ---------------------------------------------------------------------
void setColor(int colour);
int getColor();
void setFillStyle(FillPattern pattern, int colour);
void setLineStyle(LineStyle style);
void setTextStyle(Font font, Direction direction, int size);  // size 1..10
void setTextJustify(HJust h, VJust v);

// --- primitives --------------------------------------------------------------------------
void clearDevice();  // whole screen colour 0
void putPixel(int x, int y, int colour);
int getPixel(int x, int y);                      // 0 outside the screen
void line(int x1, int y1, int x2, int y2);       // current colour and line style, both ends drawn
void rectangle(int x1, int y1, int x2, int y2);  // outline, current colour and line style
void bar(int x1, int y1, int x2,
         int y2);                       // filled with the fill style, corners inclusive, no outline
void circle(int x, int y, int radius);  // outline in the current colour (always solid)
void floodFill(int x, int y, int border);  // fills the 4-connected region around (x, y) that
                                           // is not colour `border`, with the fill style
// --- text ---------------------------------------------------------------------------------
// `text` is CP866. Default font: 8×8 cells scaled by the size. Stroked fonts: Hershey
// strokes scaled by size / 4 (size 4 is the font's own size), drawn in the current colour.
void outTextXY(int x, int y, std::string_view text);
int textWidth(std::string_view text);   // pixels along the writing direction
int textHeight(std::string_view text);  // default font 8 × size; stroked: capital height

// --- saving a rectangle under a pop-up -------------------------------------------------
struct SavedArea {
  int x1 = 0, y1 = 0, width = 0, height = 0;  // as clipped to the screen
  std::vector<std::uint8_t> pixels;
};
SavedArea saveArea(int x1, int y1, int x2, int y2);
void restoreArea(const SavedArea& area);  // puts the pixels back where they were taken

// --- for tests and screenshots ------------------------------------------------------------
std::span<const std::uint8_t> frameBuffer();  // kWidth × kHeight colour indices, row by row
bool writePng(const std::string& hostPath);   // the screen through the current palette

}  // namespace zodrin::gfx
