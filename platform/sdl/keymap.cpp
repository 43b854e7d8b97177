/*
 * Turns SDL key symbols and typed text into the codes that the window back end pushes as keys. A
 * key-down symbol is looked up in two fixed tables, one of plain codes and one of extended scan
 * codes, while printable characters arrive as UTF-8 text and become CP866 codes. No state is kept
 * between calls.
 */
#include "platform/sdl/keymap.h"

#include "platform/console.h"
#include "platform/text/cp866.h"

namespace zodrin::sdlkeys {
namespace {

struct Key {
  SDL_Keycode sym;
  int code;
};
// The back end tries both tables on every key down, so a symbol listed in both would push two
// keys.
constexpr Key kExtendedKeys[] = {{SDLK_LEFT, con::scan::kLeft},
                                 {SDLK_RIGHT, con::scan::kRight},
                                 {SDLK_UP, con::scan::kUp},
                                 {SDLK_DOWN, con::scan::kDown},
                                 {SDLK_HOME, con::scan::kHome},
                                 {SDLK_END, con::scan::kEnd},
                                 {SDLK_PAGEUP, con::scan::kPgUp},
                                 {SDLK_PAGEDOWN, con::scan::kPgDn},
                                 {SDLK_INSERT, con::scan::kIns},
                                 {SDLK_DELETE, con::scan::kDel},
                                 {SDLK_F1, 59},
                                 {SDLK_F2, 60},
                                 {SDLK_F3, 61},
                                 {SDLK_F4, 62},
                                 {SDLK_F5, 63},
                                 {SDLK_F6, 64},
                                 {SDLK_F7, 65},
                                 {SDLK_F8, 66},
                                 {SDLK_F9, 67},
                                 {SDLK_F10, 68}};
constexpr Key kPlainKeys[] = {{SDLK_ESCAPE, con::kEsc},
                              {SDLK_RETURN, con::kEnter},
                              {SDLK_KP_ENTER, con::kEnter},
                              {SDLK_BACKSPACE, con::kBackspace},
                              {SDLK_TAB, con::kTab}};

int find(const Key* begin, const Key* end, SDL_Keycode sym) {
  for (const Key* k = begin; k != end; ++k)
    if (k->sym == sym) return k->code;
  // No real code is negative, so callers test for >= 0.
  return -1;
}

}  // namespace

int plainKeyCode(SDL_Keycode sym) {
  return find(std::begin(kPlainKeys), std::end(kPlainKeys), sym);
}
int extendedScan(SDL_Keycode sym) {
  return find(std::begin(kExtendedKeys), std::end(kExtendedKeys), sym);
}

std::vector<int> textKeys(std::string_view utf8) {
  std::vector<int> codes;
  for (size_t i = 0; i < utf8.size();) {
    // The loop has no step of its own: decodeUtf8 has to move i past the character it reads.
    int code = unicodeToCp866(cp866detail::decodeUtf8(utf8, i));
    // Dropping codes below 32 keeps control characters out of the text path; Enter and Tab come
    // from plainKeyCode.
    if (code >= 32) codes.push_back(code);
  }
  return codes;
}

}  // namespace zodrin::sdlkeys
