// The window back end: SDL2, 640×480 scaled by a whole factor with nearest-neighbour pixels.
//
// The window is titled "Zodrin — <program>" and opens where the package's last window was
// (sdl/window_place.h): its size and place are written when the program ends and before a
// child starts, and read again when the child returns. Its close button closes the package
// (platform/session.cpp).
//
// Keys come through text input (so Russian and Latin layouts both give the right CP866
// codes); control, arrow and function keys come from key events as extended keys. An idle
// keyboard poll presents the screen and waits up to kIdleWaitMs for the next event, so an
// idle program sleeps almost all the time. The speaker is a square wave; without a sound
// device it stays silent.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/pointer.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/window_place.h"

namespace zodrin::detail {
namespace {

constexpr int kIdleWaitMs = 5;
constexpr int kPointerPollsPerWait = 32;
constexpr int kSampleRate = 22050;

// The driver's button bits (1 left, 2 right, 4 middle) of an SDL button mask.
int buttonBits(Uint32 mask) {
  return (mask & SDL_BUTTON_LMASK ? 1 : 0) | (mask & SDL_BUTTON_RMASK ? 2 : 0) |
         (mask & SDL_BUTTON_MMASK ? 4 : 0);
}

class SdlBackend : public Backend {
 public:
  SdlBackend() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window surface without GL
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) cannotOpen();
    const WindowPlace place = initialPlace();
    window_ = SDL_CreateWindow("Zodrin", place.x, place.y, place.w, place.h,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window_) setTitle("Zodrin \u2014 " + std::string(programName()));
    if (!window_) cannotOpen();
    SDL_SetWindowMinimumSize(window_, gfx::kWidth / 2, gfx::kHeight / 2);
    // The software renderer: scaling 640×480 is cheap, and it keeps the GPU driver (tens of
    // megabytes) out of the process. SDL_RENDER_DRIVER in the environment chooses another.
    if (SDL_getenv("SDL_RENDER_DRIVER")) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) cannotOpen();
    SDL_RenderSetLogicalSize(renderer_, gfx::kWidth, gfx::kHeight);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 gfx::kWidth, gfx::kHeight);
    if (!texture_) cannotOpen();
    argb_.resize(gfx::kWidth * gfx::kHeight);
    start_ = SDL_GetTicks64();
    SDL_StopTextInput();
  }

  bool isHeadless() const override { return false; }

  void openGraphics() override {
    const bool first = !everShown_;
    everShown_ = true;
    SDL_ShowWindow(window_);
    // Placed again once shown: a window manager may put the frame, not the inside, at the
    // place asked for at creation, which would move the window a title bar down every start.
    if (first) takePlace();
    SDL_RaiseWindow(window_);
    SDL_StartTextInput();
    shown_ = true;
    present(true);
  }

  void closeGraphics() override {
    SDL_StopTextInput();
    SDL_HideWindow(window_);
    shown_ = false;
    pump(0);
  }

  void idleKeyboard() override {
    pointerPolls_ = 0;
    present(false);
    pump(kIdleWaitMs);
  }

  // The pointer state is brought up to date by the keyboard polls of the program's loop; a
  // loop that polls only the pointer waits for events every kPointerPollsPerWait reads.
  void pollPointer() override {
    if (++pointerPolls_ >= kPointerPollsPerWait) {
      pointerPolls_ = 0;
      present(false);
      pump(kIdleWaitMs);
    }
  }

  void delay(int ms) override {
    present(false);
    const Uint64 end = SDL_GetTicks64() + ms;
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64())
      pump(static_cast<int>(std::min<Uint64>(end - now, 50)));
  }

  std::int64_t nowMs() override { return static_cast<std::int64_t>(SDL_GetTicks64() - start_); }

  void sound(int hz) override {
    if (!openAudio()) return;
    frequency_.store(hz);
  }
  void noSound() override { frequency_.store(0); }

  void cursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  void warpPointer(int x, int y) override {
    if (!shown_) return;
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    double k = std::min(w / double(gfx::kWidth), h / double(gfx::kHeight));
    int ox = static_cast<int>((w - gfx::kWidth * k) / 2),
        oy = static_cast<int>((h - gfx::kHeight * k) / 2);
    SDL_WarpMouseInWindow(window_, ox + static_cast<int>(x * k + k / 2),
                          oy + static_cast<int>(y * k + k / 2));
  }

  void beforeChild() override {
    noSound();
    keepPlace();
    if (shown_) SDL_HideWindow(window_);
    SDL_StopTextInput();
    pump(0);
  }

  void afterChild() override {
    // What was typed while the child ran belonged to the child.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A button held when the child started was let go in the child's window, so neither the
    // driver nor SDL saw it come up: take the buttons as they really are now. SDL still
    // counts such a button as down and drops its next press; until its next release the
    // real state of that button is read on every pump.
    const int held = buttonBits(SDL_GetGlobalMouseState(nullptr, nullptr));
    staleButtons_ = buttonBits(SDL_GetMouseState(nullptr, nullptr)) & ~held;
    pointer::feedButtons(held);
    if (shown_ && !closeRequested()) {
      takePlace();  // where the child's window was left
      SDL_ShowWindow(window_);
      SDL_RaiseWindow(window_);
      SDL_StartTextInput();
      present(true);
    }
  }

  void shutdown() override {
    keepPlace();
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    audio_ = 0;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

 private:
  [[noreturn]] static void cannotOpen() {
    std::string why = SDL_GetError();
    SDL_Quit();
    startFailure("cannot open a window (" + why + "); set ZODRIN_HEADLESS=1 to run without one");
  }

  // X11 converts a title through the character type of the C library's locale, which is
  // "C" in these programs (nothing in them may depend on the user's locale): a title with
  // a dash outside ASCII would reach the desktop without its UTF-8 name. The locale is a
  // UTF-8 one only while the title is set.
  void setTitle(const std::string& utf8) {
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = was ? was : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
    SDL_SetWindowTitle(window_, utf8.c_str());
    std::setlocale(LC_CTYPE, before.c_str());
  }

  // The remembered place if it still lies on a display, else the first size, centred.
  static WindowPlace initialPlace() {
    if (auto kept = readWindowPlace(windowPlaceFile()); kept && onSomeDisplay(*kept)) return *kept;
    SDL_Rect usable{0, 0, gfx::kWidth, gfx::kHeight + kTitleBarAllowance};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int k = firstScale(usable.w, usable.h);
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
            gfx::kWidth * k, gfx::kHeight * k};
  }

  // A display that holds the window's title bar, so the user can reach it.
  static bool onSomeDisplay(const WindowPlace& p) {
    const SDL_Rect top{p.x, p.y, p.w, 32};
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
      SDL_Rect d, overlap;
      if (SDL_GetDisplayBounds(i, &d) == 0 && SDL_IntersectRect(&top, &d, &overlap) &&
          overlap.w >= 32)
        return true;
    }
    return false;
  }

  void keepPlace() {
    if (!window_ || !everShown_) return;
    WindowPlace p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.w, &p.h);
    writeWindowPlace(windowPlaceFile(), p);
  }

  void takePlace() {
    auto kept = readWindowPlace(windowPlaceFile());
    if (!kept || !onSomeDisplay(*kept)) return;
    SDL_SetWindowSize(window_, kept->w, kept->h);
    SDL_SetWindowPosition(window_, kept->x, kept->y);
  }

  void present(bool force) {
    if (!shown_ || !renderer_ || (!screenDirty && !force)) return;
    screenDirty = false;
    std::uint32_t lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = paletteArgb(i);
    const std::uint8_t* px = pixels();
    for (size_t i = 0; i < argb_.size(); ++i) argb_[i] = lut[px[i] & 15];
    SDL_UpdateTexture(texture_, nullptr, argb_.data(), gfx::kWidth * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  // Handles every waiting event; waits up to waitMs for the first one.
  void pump(int waitMs) {
    pointer::beginEventBatch();
    SDL_Event e;
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) : SDL_PollEvent(&e);
    while (got) {
      handle(e);
      got = SDL_PollEvent(&e);
    }
    if (staleButtons_) {
      const int now = buttonBits(SDL_GetGlobalMouseState(nullptr, nullptr));
      pointer::feedButtons((pointer::buttons() & ~staleButtons_) | (now & staleButtons_));
    }
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        requestClose();
        break;
      case SDL_TEXTINPUT:  // follows the key down that typed it, a repeat or not
        for (int code : sdlkeys::textKeys(e.text.text)) pushKey(code, lastKeyRepeated_);
        break;
      case SDL_KEYDOWN: {
        const bool repeat = e.key.repeat != 0;
        lastKeyRepeated_ = repeat;
        if (int code = sdlkeys::plainKeyCode(e.key.keysym.sym); code >= 0) pushKey(code, repeat);
        if (int scan = sdlkeys::extendedScan(e.key.keysym.sym); scan >= 0)
          pushExtendedKey(scan, repeat);
        break;
      }
      case SDL_MOUSEMOTION:
        pointer::feedPosition(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = buttonBits(SDL_BUTTON(e.button.button));
        if (e.type == SDL_MOUSEBUTTONUP) staleButtons_ &= ~bit;  // SDL's own state is right again
        pointer::feedPosition(e.button.x, e.button.y);
        pointer::feedButtons(e.type == SDL_MOUSEBUTTONDOWN ? pointer::buttons() | bit
                                                           : pointer::buttons() & ~bit);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          present(true);
        break;
      default:
        break;
    }
  }

  bool openAudio() {
    if (audio_) return true;
    if (audioFailed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audioFailed_ = true;
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlBackend::fill;
    want.userdata = this;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) {
      audioFailed_ = true;  // no sound device: the speaker stays silent
      return false;
    }
    rate_ = have.freq > 0 ? have.freq : kSampleRate;
    SDL_PauseAudioDevice(audio_, 0);
    return true;
  }

  static void fill(void* self, Uint8* stream, int len) {
    auto* b = static_cast<SdlBackend*>(self);
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int n = len / 2;
    const int hz = b->frequency_.load();
    for (int i = 0; i < n; ++i) {
      if (hz <= 0) {
        out[i] = 0;
        continue;
      }
      b->phase_ += double(hz) / b->rate_;
      if (b->phase_ >= 1.0) b->phase_ -= std::floor(b->phase_);
      out[i] = b->phase_ < 0.5 ? 3000 : -3000;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> argb_;
  int staleButtons_ = 0;  // buttons SDL counts as down that were let go in a child
  Uint64 start_ = 0;
  bool shown_ = false, everShown_ = false;
  bool lastKeyRepeated_ = false;
  int pointerPolls_ = 0;
  SDL_AudioDeviceID audio_ = 0;
  bool audioFailed_ = false;
  std::atomic<int> frequency_{0};
  double phase_ = 0;
  int rate_ = kSampleRate;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace zodrin::detail
