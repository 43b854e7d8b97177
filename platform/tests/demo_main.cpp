// A small program on the platform layer, driven by the end-to-end tests.
//
// Parent (no arguments): draws a screen and polls keys and the pointer.
//   a, Ф, ...    a printable key writes "key" and the character on the screen
//   → ...        an extended key writes "extended" and its scan code; → then pauses 650 ms,
//                as long as a step of the set time takes
//   c            starts itself as a child with the command line "EXE"; shows its exit code
//   b            a 700 Hz tone for 100 ms
//   Esc          ends with exit code 5
//   left button in (100, 100)-(200, 150): writes "clicked"
// Child ("EXE"): a blue screen; Enter ends it with code 7, Esc with 0.
#include <string>

#include "platform/app.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/pointer.h"

using namespace zodrin;

namespace {

bool buttonIn(int x1, int y1, int x2, int y2) {
  pointer::Registers r;
  r.ax = 3;
  pointer::interrupt33(r);
  return (r.bx & 1) && r.cx >= x1 && r.cx <= x2 && r.dx >= y1 && r.dx <= y2;
}

[[noreturn]] void child() {
  gfx::initGraph();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(0, 0, 640, 480);
  gfx::setColor(gfx::White);
  gfx::outTextXY(10, 10, "ДОЧЕРНЯЯ ПРОГРАММА"_cp866);
  for (;;) {
    int k = con::readKey();
    if (k == con::kEnter) dos::exitProgram(7);
    if (k == con::kEsc) dos::exitProgram(0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  platformStart(argc, argv, "DEMO");
  if (argc > 1 && std::string(argv[1]) == "EXE") child();

  gfx::initGraph();
  gfx::setRGBPalette(3, 0, 0, 48);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Cyan);
  gfx::bar(0, 0, 640, 480);
  gfx::setColor(gfx::Yellow);
  gfx::circle(320, 240, 50);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Yellow);
  gfx::floodFill(320, 240, gfx::Yellow);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGreen);
  gfx::bar(100, 100, 200, 150);
  gfx::setColor(gfx::Black);
  gfx::setTextJustify(gfx::HJust::Right, gfx::VJust::Top);
  gfx::outTextXY(630, 10, "ВРЕМЯ РОЖДЕНИЯ:"_cp866);
  gfx::setTextStyle(gfx::Font::Triplex, gfx::Direction::Horizontal, 4);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
  gfx::outTextXY(20, 400, "Zodrin 2.2 Портрет"_cp866);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
  int row = 0;
  auto say = [&](std::string_view text) {
    gfx::setColor(gfx::White);
    gfx::outTextXY(420, 100 + 12 * (row++ % 20), text);
  };
  for (;;) {
    if (con::keyPressed()) {
      int k = con::readKey();
      if (k == con::kEsc) dos::exitProgram(5);
      if (k == 0) {
        const int scan = con::readKey();
        say("extended " + std::to_string(scan));
        if (scan == con::scan::kRight) con::delay(650);
      }
      if (k >= 32 && k != 'b' && k != 'c' && k != 'm')
        say("key " + std::string(1, static_cast<char>(k)));
      if (k == 'b') {
        con::sound(700);
        con::delay(100);
        con::noSound();
      }
      if (k == 'c') {
        dos::ExecResult r = dos::exec(argv[0], "EXE");
        say("child " + std::to_string(codeNumber(r.dosError)) + " " + std::to_string(r.exitCode));
      }
      if (k == 'm') {
        dos::ExecResult r = dos::exec("NOSUCH.EXE", "EXE");
        say("missing " + std::to_string(codeNumber(r.dosError)));
      }
    }
    if (buttonIn(100, 100, 200, 150)) {
      say("clicked");
      con::delay(300);
    }
  }
}
