// Starting the module programs and following the status letters they leave in UTIL\BUF.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "programs/launcher/launcher.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "store/records/records.h"
#include "platform/mouse/mouse.h"

namespace zodrin::launcher {

using namespace zodrin::literals;

namespace {

std::string failureText(std::string_view programPath, const dos::ExecResult& r) {
  const std::string name(programPath);
  if (r.dosError == DosCode::FileNotFound || r.dosError == DosCode::PathNotFound)
    return std::string("Нет программы "_cp866) + name;
  if (r.dosError == DosCode::AccessDenied) return std::string("Нельзя запустить "_cp866) + name;
  if (r.dosError != DosCode::Ok) return std::string("Не удалось запустить "_cp866) + name;
  return name + std::string(": ошибка "_cp866) + std::to_string(r.exitCode);
}

bool leftButtonDown() {
  int buttons = 0, x = 0, y = 0;
  mouse::mouseRead(buttons, x, y);
  return (buttons & 1) != 0;
}

// The press that chose the module may still be held: it does not count as the answer.
void waitKeyOrClick() {
  while (leftButtonDown()) con::keyPressed();
  for (;;) {
    if (con::keyPressed()) {
      readMenuKey();
      return;
    }
    if (leftButtonDown()) {
      while (leftButtonDown()) con::keyPressed();
      return;
    }
  }
}

// The last module run: what its exit code may say when its letter says nothing usable.
struct LastRun {
  std::string program;
  dos::ExecResult result;
};
LastRun& lastRun() {
  static LastRun r;
  return r;
}

// A module that cannot run, or ran and failed without an answer, says so, instead of
// returning to the menu without a word.
void reportFailure(std::string_view programPath, const dos::ExecResult& r) {
  const std::string text = failureText(programPath, r);
  if (!gfx::graphicsOpen()) {
    std::fprintf(stderr, "launcher: %s\n", cp866ToUtf8(text).c_str());
    return;
  }
  constexpr Rect kBox{100, 200, 540, 270};
  mouse::mouseHide();
  const gfx::SavedArea saved = gfx::saveArea(kBox.x1, kBox.y1, kBox.x2, kBox.y2);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Red);
  gfx::bar(kBox.x1, kBox.y1, kBox.x2, kBox.y2);
  gfx::setColor(gfx::White);
  gfx::rectangle(kBox.x1 + 3, kBox.y1 + 3, kBox.x2 - 3, kBox.y2 - 3);
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::outTextXY(320, 225, text);
  gfx::setColor(gfx::Yellow);
  gfx::outTextXY(320, 248, "Нажмите клавишу или кнопку мыши"_cp866);
  mouse::mouseShow();
  waitKeyOrClick();
  mouse::mouseHide();
  gfx::restoreArea(saved);
  mouse::mouseShow();
}

// Back to the submenu, or, with graphics closed, out to the package start, which redraws it.
Next backToSubmenu() { return gfx::graphicsOpen() ? Next::StayInSubmenu : Next::EndLauncher; }

}  // namespace

void writeStatusLetter(Status status) {
  std::string failed;
  if (const DosCode err =
          dos::replaceFile(kExchangeFile, formatExchangeFile(status, {}, false), &failed);
      err != DosCode::Ok)
    dos::runtimeError(err, failed);
}

Status readStatusLetter() {
  std::string bytes;
  if (const DosCode err = dos::readBytes(kExchangeFile, bytes); err != DosCode::Ok)
    dos::runtimeError(err, kExchangeFile);
  if (bytes.empty()) dos::runtimeError(DosCode::DiskRead, kExchangeFile);
  return static_cast<Status>(bytes[0]);
}

// The screen stays as it is while the module runs (the window hides; the module draws its
// own screen); the interrupt vectors of the original machine need no swapping here.
bool startModule(std::string_view programPath) {
  const dos::ExecResult r = dos::exec(programPath, "EXE");
  lastRun() = {std::string(programPath), r};
  if (r.dosError == DosCode::Ok) return true;
  reportFailure(programPath, r);
  return false;
}

// A module that ended with an error code may still have answered: its letter decides, as
// for any module. Only when it left a letter this step does not act on is the code worth
// telling, since then nothing else says what went wrong.
std::optional<Status> letterAfterModule(std::initializer_list<Status> understood) {
  const Status letter = readStatusLetter();
  const LastRun& run = lastRun();
  if (run.result.exitCode == 0 ||
      std::find(understood.begin(), understood.end(), letter) != understood.end())
    return letter;
  reportFailure(run.program, run.result);
  return std::nullopt;
}

void endLauncher() {
  closeIfClosing();
  dos::exitProgram(0);
}

// A window of the package was closed: the launcher ends as its Esc from the main menu does,
// with "W", so the package start closes the package.
void closeIfClosing() {
  if (packageClosing()) writeStatusLetter(Status::Close);
}

// After a data-entry module: "N" asks for the archive, "R" for the next module, "E" ends
// and "P" (a person chosen) hands over to the portrait.
Next moduleLoop() {
  for (;;) {
    const std::optional<Status> letter =
        letterAfterModule({Status::Archive, Status::Escape, Status::SavedTime, Status::Person});
    if (letter == Status::Archive) {
      if (!startModule(program::kKolt)) return backToSubmenu();
    } else if (letter == Status::Escape) {
      endLauncher();
    } else if (letter == Status::SavedTime) {
      gfx::closeGraph();
      if (!startModule(program::kKolv)) return backToSubmenu();
    } else if (letter == Status::Person) {
      break;
    } else {
      // No module of the loop changes any other letter: asking again would never end.
      return backToSubmenu();
    }
  }
  if (readStatusLetter() == Status::Person) {
    startModule(program::kWems);
    return Next::EndLauncher;
  }
  return backToSubmenu();
}

Next rectificationChain() {
  writeStatusLetter(Status::Chain);
  if (!startModule(program::kKolb)) return Next::StayInSubmenu;
  const std::optional<Status> entered = letterAfterModule({Status::Escape, Status::Person});
  if (!entered) return Next::StayInSubmenu;
  if (entered == Status::Escape) return Next::EndLauncher;
  if (!startModule(program::kMeran)) return Next::StayInSubmenu;
  const std::optional<Status> letter = letterAfterModule({Status::Escape, Status::Rectified});
  if (!letter) return Next::StayInSubmenu;
  if (letter == Status::Escape) return Next::EndLauncher;
  if (letter != Status::Rectified) return Next::StayInSubmenu;
  if (!startModule(program::kKolv)) return Next::StayInSubmenu;
  return moduleLoop();
}

}  // namespace zodrin::launcher
