// The headless back end's script: the events a test feeds to a program.
//
//   # a comment                 blank lines and comments are skipped
//   key Esc                     a named key: Esc Enter Backspace Tab Space Left Right Up Down
//                               Home End PgUp PgDn Ins Del F1..F10 (any case)
//   key 65                      a key by its CP866 code 0..255
//   key a / key Ф               one character: its own key
//   type Фф Aa                  UTF-8 text typed as CP866 keys (everything after "type ")
//   move X Y                    the pointer moves
//   press X Y / release X Y     the left button goes down / up at a point
//   click X Y                   a quick click: press and release in one batch of events
//   hold KEY MS                 a key held down for MS milliseconds (KEY as for "key"): it
//                               repeats after 500 ms, every 33 ms, as a keyboard does
//   close                       the window's close button
//   wait MS                     nothing happens for MS milliseconds of virtual time
//   shot NAME                   NAME.png of the screen into $ZODRIN_SHOTS
//   [MERAN]                     the lines below belong to a start of program MERAN
//
// Lines before the first header belong to the first program started. The n-th start of a
// program (counted across the whole run through a folder shared in the environment) takes
// the n-th section with its name.
#pragma once

#include <string>
#include <vector>

namespace zodrin::script {

struct Action {
  enum Kind { Key, ExtendedKey, Move, Press, Release, Click, Wait, Shot, Hold, Close } kind = Key;
  int a = 0, b = 0;        // code / scan / x, y / milliseconds; hold: code or scan, ms
  bool extended = false;   // hold: a is a scan code
  std::vector<int> codes;  // type: the keys
  std::string name;        // shot
  int line = 0;            // where it came from
};

struct Section {
  std::string program;  // upper case; empty for the lines before the first header
  std::vector<Action> actions;
};

// Parses a script. A malformed line throws std::runtime_error("FILE:LINE: what").
std::vector<Section> parseScript(const std::string& text, const std::string& fileName);

// The scan code of a named extended key, the code of a named plain key, or -1.
int extendedKeyScan(const std::string& name);
int plainKeyCode(const std::string& name);

}  // namespace zodrin::script
