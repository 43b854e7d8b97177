// The title screen: background with the line fans and the sun, the frame, the banner, the
// bottom band with the four main buttons, the top band and the title picture.
#include <string>

#include "programs/launcher/launcher.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "platform/mouse/mouse.h"

namespace zodrin::launcher {

using namespace zodrin::literals;
using gfx::FillPattern;

// Keys: the Latin letter, its small form, and the Cyrillic capital and small letter on the
// same key of a Russian keyboard.
const std::array<MenuButton, 4> kMainButtons = {{
    {{20, 437, 150, 457}, "Портрет"_cp866, 5, gfx::LightGreen, {84, 116, 133, 165}},   // T t Е е
    {{170, 437, 300, 457}, "Прогноз"_cp866, 0, gfx::LightGreen, {71, 103, 143, 175}},  // G g П п
    {{320, 437, 450, 457}, "Совместимость"_cp866, 0, gfx::LightGreen, {67, 99, 145, 225}},  // C c С
                                                                                            // с
    {{570, 437, 620, 457}, "Esc"_cp866, -1, gfx::LightRed, {27, 27, 27, 27}},
}};

// An item's caption has a blank where its hot letter goes, and hotText holds just that letter
// after as many blanks: " овый" and "Н    " overlay to "Новый". A change to one string needs the
// matching change in the other. Rows start 20 pixels apart and are 19 high, which leaves one pixel
// between them for drawSubmenuItems' black line.
const Submenu kPortraitMenu = {
    ButtonId::Portrait,
    {20, 330, 150, 450},
    {20, 373, 150, 457},
    {{
        {{20, 376, 150, 394},
         " овый"_cp866,
         "Н    "_cp866,
         {89, 121, 141, 173},
         ItemAction::NewPerson},
        {{20, 396, 150, 414},
         "Из  рхива"_cp866,
         "   а     "_cp866,
         {70, 102, 128, 160},
         ItemAction::FromArchive},
        {{20, 416, 150, 434},
         " ектификация"_cp866,
         "Р "_cp866,
         {72, 104, 144, 224},
         ItemAction::Rectification},
    }},
    true,
    {78, 110, 146, 226},  // N n Т т
    gfx::Black,
};

const Submenu kForecastMenu = {
    ButtonId::Forecast,
    {170, 330, 300, 450},
    {170, 373, 300, 457},
    {{
        {{170, 376, 300, 394},
         "Дол осрочный"_cp866,
         "   г"_cp866,
         {85, 117, 131, 163},
         ItemAction::LongTerm},
        {{170, 396, 300, 414},
         "На  есяц"_cp866,
         "   м"_cp866,
         {86, 118, 140, 172},
         ItemAction::ForAMonth},
        {{170, 416, 300, 434},
         "На  ень"_cp866,
         "   д"_cp866,
         {76, 108, 132, 164},
         ItemAction::ForADay},
    }},
    false,
    {0, 0, 0, 0},
    gfx::Blue,
};

namespace {

// The fill style stays set after the call, so code that fills by other means must set its own
// first.
void fillBar(FillPattern pattern, int colour, int x1, int y1, int x2, int y2) {
  gfx::setFillStyle(pattern, colour);
  gfx::bar(x1, y1, x2, y2);
}

void colourLine(int colour, int x1, int y1, int x2, int y2) {
  gfx::setColor(colour);
  gfx::line(x1, y1, x2, y2);
}

// Has to come before drawFans, which fills the background with colour 3.
void setPalette() {
  gfx::setRGBPalette(3, 0, 0, 48);
  gfx::setRGBPalette(5, 0, 0, 45);
}

void drawFans() {
  fillBar(FillPattern::Solid, 3, 1, 1, 640, 480);
  gfx::setColor(gfx::LightBlue);
  // Each line of both fans passes through the centre (320, 240). This loop walks the top edge from
  // corner to corner, the next walks the left edge; the latter stops at 95 because 96 would give
  // the diagonal already drawn here at i = 128.
  for (int i = 0; i <= 128; ++i) gfx::line(5 * i, 0, 640 - 5 * i, 480);
  for (int i = 0; i <= 95; ++i) gfx::line(0, 5 * i, 640, 480 - 5 * i);
}

void drawSun() {
  gfx::setColor(gfx::Yellow);
  gfx::circle(320, 240, 19);
  gfx::setFillStyle(FillPattern::Solid, gfx::Yellow);
  // The yellow circle must be closed before this: the fill spreads over the fan lines and stops
  // only at yellow.
  gfx::floodFill(320, 240, gfx::Yellow);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setTextStyle(gfx::Font::Triplex, gfx::Direction::Vertical, 10);
  gfx::outTextXY(317, 235, "*");
  gfx::setTextStyle(gfx::Font::Triplex, gfx::Direction::Horizontal, 10);
  gfx::outTextXY(325, 238, "*");
}

void drawFrame() {
  fillBar(FillPattern::Solid, gfx::Blue, 0, 0, 4, 480);
  fillBar(FillPattern::Solid, gfx::Blue, 635, 0, 640, 480);
  fillBar(FillPattern::Solid, gfx::Blue, 0, 475, 640, 480);
  // Only rows 408 to 419 of this strip last, as the ground of the banner; drawBottomBand paints
  // over it from row 420.
  fillBar(FillPattern::Solid, gfx::LightCyan, 1, 408, 640, 480);
}

// The product name five times: spaced Latin, spaced Cyrillic, mixed, Cyrillic, Latin.
void drawBanner() {
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
  gfx::setColor(gfx::Blue);
  // The decorations below count on 8-pixel cells and one byte per CP866 letter, so column c starts
  // at 3 + 8c: the mixed name's first capital is column 36, at x = 291. Rewording the text means
  // recounting those columns.
  gfx::outTextXY(
      3, 418, "Z o d r i n 2.2   З о д р и н 2.2   ZоDрIн 2.2   Зодрин 2.2   Zodrin 2.2 *"_cp866);
  // The decorations between the names, a pixel higher than the text.
  for (int column : {16, 34, 47, 60}) gfx::outTextXY(3 + 8 * column, 417, "*");
  // Accent dots over the mixed lettering's capitals.
  for (int column : {36, 38, 40}) gfx::putPixel(3 + 8 * column + 3, 409, gfx::Blue);
}

// Both strings are drawn from the same point, so this relies on blanks leaving the pixels beneath
// them alone. The caller sets font and justification first.
void drawHotCaption(int x, int y, std::string_view caption, std::string_view hotText) {
  gfx::setColor(gfx::Black);
  gfx::outTextXY(x, y, caption);
  gfx::setColor(gfx::LightRed);
  gfx::outTextXY(x, y, hotText);
}

void drawCaption(const MenuButton& b) {
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
  // textWidth measures in the current font, hence the style is set above. For the first button the
  // middle is (20 + 150 + 1) / 2 = 85, and seven 8-pixel letters put x at 85 - 28 = 57.
  const int x = (b.rect.x1 + b.rect.x2 + 1) / 2 - gfx::textWidth(b.caption) / 2;
  const int y = b.rect.y1 + 6;
  if (b.hot < 0) {
    gfx::setColor(gfx::White);
    gfx::outTextXY(x, y, b.caption);
    return;
  }
  // Splits the caption at its hot letter: "Портрет" with hot 5 gives "Портр т" and five blanks
  // followed by "е". The index counts bytes and must lie inside the caption.
  std::string blanked(b.caption), hotText(static_cast<std::size_t>(b.hot) + 1, ' ');
  blanked[b.hot] = ' ';
  hotText[b.hot] = b.caption[b.hot];
  drawHotCaption(x, y, blanked, hotText);
}

// Each fill is one pixel smaller on every side than the last, leaving two rings around the face.
// It wipes out the caption, so drawCaption has to follow.
void drawButtonRings(const MenuButton& b, int outer, int inner) {
  const auto& r = b.rect;
  fillBar(FillPattern::Solid, outer, r.x1, r.y1, r.x2, r.y2);
  fillBar(FillPattern::Solid, inner, r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1);
  fillBar(FillPattern::Solid, b.colour, r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2);
}

void drawBottomBand() {
  fillBar(FillPattern::Solid, gfx::Blue, 1, 420, 640, 480);
  for (const auto& b : kMainButtons) {
    // The shadow goes first, shifted two pixels right and down, so that the button covers all but
    // its right and lower edges.
    fillBar(FillPattern::Interleave, gfx::Blue, b.rect.x1 + 2, b.rect.y1 + 2, b.rect.x2 + 2,
            b.rect.y2 + 2);
    drawButton(b);
  }
}

// A small "c" in a circle, drawn by hand beside the notice.
void drawCircledLetter(int cx, int cy) {
  gfx::setColor(gfx::Black);
  gfx::circle(cx, cy, 5);
  for (int x = cx - 1; x <= cx + 2; ++x) {
    gfx::putPixel(x, cy - 2, gfx::Black);
    gfx::putPixel(x, cy + 2, gfx::Black);
  }
  for (int y = cy - 1; y <= cy + 1; ++y) gfx::putPixel(cx - 2, y, gfx::Black);
}

// Runs after drawBottomBand because it also finishes the screen's lowest rows, which that band
// fills with blue.
void drawTopBand() {
  fillBar(FillPattern::Solid, gfx::Blue, 0, 0, 640, 100);
  fillBar(FillPattern::Interleave, gfx::LightCyan, 0, 7, 640, 19);
  colourLine(gfx::White, 0, 1, 640, 1);
  fillBar(FillPattern::Interleave, gfx::LightCyan, 1, 474, 640, 480);
  colourLine(gfx::White, 1, 479, 640, 479);
  colourLine(gfx::White, 1, 480, 640, 480);
  fillBar(FillPattern::Solid, gfx::LightCyan, 0, 93, 640, 105);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
  gfx::setColor(gfx::Black);
  constexpr std::string_view kNotice =
      "Zodrin 2.2  Астрологический пакет    2024 Мастерская Zodrin"_cp866;
  constexpr int kNoticeX = 84;
  gfx::outTextXY(kNoticeX, 95, kNotice);
  // Columns 33 to 36 of the notice are blank, x 348 to 379. The centre falls at 84 + 280 + 4 =
  // 368, so the circle spans 363 to 373 and touches no letter.
  drawCircledLetter(kNoticeX + 8 * 35 + 4, 98);  // in the blanks before the year
  fillBar(FillPattern::Solid, gfx::Blue, 0, 90, 640, 92);
}

// The picture is read as text, byte by byte: a CR or LF byte is a colour like any other.
void drawTitlePicture() {
  std::string bytes;
  if (const DosCode err = dos::readBytes(kTitlePicture, bytes); err != DosCode::Ok)
    dos::runtimeError(err, kTitlePicture);
  constexpr int kColumns = 641, kRows = 70;
  // The loop reads 641 * 70 = 44870 bytes, so a shorter file must not reach it; surplus bytes are
  // ignored.
  if (bytes.size() < static_cast<std::size_t>(kColumns * kRows))
    dos::runtimeError(DosCode::DiskRead, kTitlePicture);
  // Rows are stored bottom up: the first lands on y = 89, the last on y = 20. The unsigned cast
  // keeps bytes above 127 from becoming negative colours.
  for (int r = 0; r < kRows; ++r)
    for (int x = 0; x < kColumns; ++x)
      gfx::putPixel(x, 89 - r, static_cast<unsigned char>(bytes[r * kColumns + x]));
}

}  // namespace

void drawButton(const MenuButton& b) {
  drawButtonRings(b, b.colour, gfx::Black);
  drawCaption(b);
}

// Blocks for the 300 ms of the flash and leaves the cursor shown. The shadow needs no repair, as
// its visible part lies outside the button's rectangle.
void flashButton(const MenuButton& b) {
  mouse::mouseHide();
  drawButtonRings(b, gfx::Black, gfx::White);
  drawCaption(b);
  con::delay(300);
  drawButton(b);
  mouse::mouseShow();
}

// Leaves the cursor alone, so hiding it is up to the caller. The menu must have at least one item,
// since the closing line is placed under the last.
void drawSubmenuItems(const Submenu& menu) {
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
  for (const auto& item : menu.items) {
    const auto& r = item.rect;
    colourLine(gfx::Black, r.x1, r.y1 - 1, r.x2, r.y1 - 1);
    fillBar(FillPattern::Solid, gfx::Yellow, r.x1, r.y1, r.x2, r.y2);
    drawHotCaption(r.x1 + 15, r.y1 + 15, item.caption, item.hotText);
  }
  const auto& last = menu.items.back().rect;
  colourLine(gfx::Black, last.x1, last.y2 + 1, last.x2, last.y2 + 1);
}

// Paints from back to front, later parts covering earlier ones, so the order of calls matters. The
// cursor is shown last, at a point clear of the main buttons and both submenus.
void drawTitleScreen() {
  gfx::initGraph();
  setPalette();
  drawFans();
  drawSun();
  drawFrame();
  drawBanner();
  drawBottomBand();
  drawTopBand();
  drawTitlePicture();
  colourLine(gfx::Blue, 0, 0, 640, 0);
  mouse::mouseSetPosition(500, 350);
  mouse::mouseShow();
}

}  // namespace zodrin::launcher
