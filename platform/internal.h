// Inside the platform layer: the state the modules share and the back-end interface.
// Not for the programs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace zodrin::detail {

// What a back end does for the device-neutral modules.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool isHeadless() const = 0;
  virtual void openGraphics() = 0;   // show the screen
  virtual void closeGraphics() = 0;  // hide it
  // A poll that found nothing: keyPressed() false, or readKey() waiting.
  virtual void idleKeyboard() = 0;
  // A pointer read (service 3).
  virtual void pollPointer() = 0;
  virtual void delay(int ms) = 0;
  virtual std::int64_t nowMs() = 0;
  virtual void sound(int hz) = 0;
  virtual void noSound() = 0;
  virtual void cursorVisible(bool visible) = 0;
  virtual void warpPointer(int x, int y) = 0;
  virtual void beforeChild() = 0;
  virtual void afterChild() = 0;
  virtual void shutdown() = 0;  // the program ends
};

Backend& backend();
// The two back ends (headless/headless.cpp, sdl/sdl_backend.cpp). Both end the program
// with a one-line message when they cannot start.
std::unique_ptr<Backend> makeHeadlessBackend();
std::unique_ptr<Backend> makeSdlBackend();
// platformStart with the window back end that makeWindow gives (app.cpp; sdl/start.cpp passes
// makeSdlBackend, so that only the programs that open a window link SDL).
void startProgram(int argc, char** argv, std::string_view name,
                  std::unique_ptr<Backend> (*makeWindow)());
void setBackend(std::unique_ptr<Backend> b);
bool backendChosen();

// The screen memory and palette (graphics.cpp).
std::uint8_t* pixels();
extern bool screenDirty;  // set by every drawing call, cleared by the window
const std::array<gfx::Rgb, 16>& palette();
std::uint32_t paletteArgb(int entry);  // 8-bit per channel, for the window

// The keyboard buffer (console.cpp): kKeyBufferSize keys, each a CP866 code or an extended
// key's scan code. A key that finds the buffer full is dropped (false), and so is an
// auto-repeat that finds any key waiting.
inline constexpr int kKeyBufferSize = 15;
bool pushKey(int code, bool repeat = false);
bool pushExtendedKey(int scan, bool repeat = false);
bool keyQueueEmpty();
int keyBufferRoom();
size_t keyQueueSize();
void clearKeys();

// Closing the package from a window (session.cpp).
void requestClose();         // the window's close button, or the script's "close"
bool closeRequested();       // in this program, or in a child it ran
int escForClosing();         // the Esc a waiting program reads while closing
void prepareChildSession();  // before a child starts: the folder where it leaves its mark
void noteChildEnded();       // after: did the child's window close?
void endSession();           // the program ends (the shared file goes by itself)

// Fonts (fonts.cpp).
void loadFonts(const std::string& utilDir);  // ends the program when a file is missing
bool fontsLoaded();

// Logs that tests read (log.cpp): ZODRIN_TEXTLOG and ZODRIN_TONELOG.
void appendTextLog(const std::string& line);  // one line (without line end), when enabled
bool textLogEnabled();
void logTone(int hz);  // 0 = sound off
void logMarker(std::string_view what);

// Ends the program now: graphics closed, back end shut down.
[[noreturn]] void terminate(int code);
// A one-line start-up failure ("PROGRAM: message"), exit code 1.
[[noreturn]] void startFailure(const std::string& message);

}  // namespace zodrin::detail
