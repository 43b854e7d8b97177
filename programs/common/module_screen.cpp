/*
 * Gives the modules a common frame, messages, buttons, input and way out. The graphics settings
 * are shared and stay as last set, so the drawing functions set the colour and alignment they
 * need; drawModuleFrame opens graphics and must come first. A module that cannot go on passes from
 * leaveWithProblem to promptAndLeave, which waits, writes the status and ends the program.
 */
#include "programs/common/module_screen.h"

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "store/records/records.h"
#include "platform/mouse/mouse.h"

namespace zodrin::modules {

using namespace zodrin::literals;

void writeStatus(Status status, std::string_view personFileName) {
  // Without a name only the letter is written, "E", and no second line.
  const std::string bytes = formatExchangeFile(status, personFileName, !personFileName.empty());
  std::string failed;
  if (const DosCode err = dos::replaceFile(kExchangeFile, bytes, &failed); err != DosCode::Ok)
    dos::runtimeError(err, failed);
}

void drawModuleFrame(std::string_view title) {
  gfx::initGraph();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, 0, 640, 480);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightCyan);
  gfx::bar(0, 0, 640, 27);
  gfx::setFillStyle(gfx::FillPattern::Interleave, gfx::LightCyan);
  gfx::bar(0, 28, 640, 31);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 2);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::Black);
  gfx::outTextXY(320, 14, title);
  // Back to single size after the title: drawHelpLine does not set the size itself.
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
}

std::string pad(std::string s, std::size_t n) {
  // Counts bytes, which are characters in CP866; UTF-8 text must be converted first or a letter
  // could be cut in half.
  s.resize(n, ' ');
  return s;
}

void drawHelpLine(std::string_view text) {
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::LightGray);
  gfx::outTextXY(320, 466, text);
}

void showMessage(std::string_view text, int colour) {
  // The pointer is hidden while the pixels under it change and shown again afterwards, so it
  // leaves no stale patch behind.
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  // Clears the band even for an empty text, which is how a message is removed.
  gfx::bar(0, 440, 640, 454);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(colour);
  if (!text.empty()) gfx::outTextXY(320, 447, text);
  mouse::mouseShow();
}

void drawButton(const Rect& b, std::string_view caption, int colour) {
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, colour);
  gfx::bar(b.x1, b.y1, b.x2, b.y2);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Black);
  // Three nested bars leave a one-pixel black line just inside the edge.
  gfx::bar(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1);
  gfx::setFillStyle(gfx::FillPattern::Solid, colour);
  gfx::bar(b.x1 + 2, b.y1 + 2, b.x2 - 2, b.y2 - 2);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::Black);
  gfx::outTextXY((b.x1 + b.x2 + 1) / 2, (b.y1 + b.y2 + 1) / 2, caption);
  mouse::mouseShow();
}

bool pressedIn(const Rect& b) { return mouse::mouseButtonDown() && mouse::mouseInRect(b); }

int readKeyCode() {
  const int key = con::readKey();
  // The second read takes the scan code out of the queue; left there, it would pass for a typed
  // character. F3 arrives as 0, 61 and becomes 317.
  return key != 0 ? key : kExtended + con::readKey();
}

void waitKeyOrClick() {
  while (mouse::mouseButtonDown()) con::keyPressed();
  for (;;) {
    if (con::keyPressed()) {
      // Takes both halves of an extended key, so none is left for the next reader.
      readKeyCode();
      return;
    }
    if (mouse::mouseButtonDown()) {
      while (mouse::mouseButtonDown()) con::keyPressed();
      return;
    }
  }
}

void promptAndLeave() {
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::Yellow);
  gfx::outTextXY(320, 240, "Нажмите любую клавишу или кнопку мыши"_cp866);
  mouse::mouseShow();
  waitKeyOrClick();
  // Written before the exit, as exitProgram does not return.
  writeStatus(Status::Escape);
  dos::exitProgram(0);
}

void leaveWithProblem(std::string_view title, std::string_view problem) {
  drawModuleFrame(title);
  showMessage(problem, gfx::LightRed);
  promptAndLeave();
}

}  // namespace zodrin::modules
