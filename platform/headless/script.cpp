/*
 * Turns script text into sections of actions in one pass over the lines. The first word of a line
 * picks the command, the words after it are checked and stored in an action, and that action joins
 * the section opened by the latest header. The first malformed line throws, so a caller gets the
 * complete script or nothing. Key names go through the same two lookups that are also offered to
 * other code, and nothing is kept between calls.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "platform/console.h"
#include "platform/text/cp866.h"

namespace zodrin::script {
namespace {

// The cast is needed because bytes of UTF-8 text can be negative as char, and toupper is undefined
// for such values.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Names in the tables must be in capitals: the lookups upper-case what they are given, then
// compare exactly.
struct Named {
  const char* name;
  int code;
};
constexpr Named kPlain[] = {{"ESC", 27},      {"ESCAPE", 27}, {"ENTER", 13}, {"RETURN", 13},
                            {"BACKSPACE", 8}, {"TAB", 9},     {"SPACE", 32}};
constexpr Named kExtended[] = {{"LEFT", con::scan::kLeft},
                               {"RIGHT", con::scan::kRight},
                               {"UP", con::scan::kUp},
                               {"DOWN", con::scan::kDown},
                               {"HOME", con::scan::kHome},
                               {"END", con::scan::kEnd},
                               {"PGUP", con::scan::kPgUp},
                               {"PGDN", con::scan::kPgDn},
                               {"INS", con::scan::kIns},
                               {"DEL", con::scan::kDel},
                               {"F1", 59},
                               {"F2", 60},
                               {"F3", 61},
                               {"F4", 62},
                               {"F5", 63},
                               {"F6", 64},
                               {"F7", 65},
                               {"F8", 66},
                               {"F9", 67},
                               {"F10", 68}};

// Accepts an optional minus and digits, nothing else. stoi alone would read "5x" as 5. On failure
// out keeps its old value.
bool parseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  // Digits alone can still overflow: 99999999999 makes stoi throw, which counts as not a number.
  try {
    out = std::stoi(s);
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace

int extendedKeyScan(const std::string& name) {
  std::string n = upper(name);
  for (const auto& k : kExtended)
    if (n == k.name) return k.code;
  return -1;
}

int plainKeyCode(const std::string& name) {
  std::string n = upper(name);
  for (const auto& k : kPlain)
    if (n == k.name) return k.code;
  return -1;
}

std::vector<Section> parseScript(const std::string& text, const std::string& fileName) {
  // Section 0 exists before any header is read, so back() is always valid and loadScript can read
  // sections[0] even for an empty script.
  std::vector<Section> sections(1);
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(fileName + ":" + std::to_string(lineNo) + ": " + what);
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // getline removes only the line feed; a carriage return left here would be typed by "type" as
    // an extra key.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t start = raw.find_first_not_of(" \t");
    // A # starts a comment only as the first non-blank character, so "type #1" types both
    // characters.
    if (start == std::string::npos || raw[start] == '#') continue;
    std::string line = raw.substr(start);
    if (line[0] == '[') {
      size_t end = line.find(']');
      std::string name = end == std::string::npos ? "" : line.substr(1, end - 1);
      if (name.empty() || line.find_first_not_of(" \t", end + 1) != std::string::npos)
        fail("a section header is [PROGRAM]");
      // A repeated name opens another section instead of merging, since loadScript counts sections
      // of equal name. Capitals match its upper-cased program name.
      sections.push_back({upper(name), {}});
      continue;
    }
    std::string word = line.substr(0, line.find_first_of(" \t"));
    // Drops exactly one separator, so further blanks after "type" are typed. Without the size
    // test, a bare command would make substr throw.
    std::string rest = word.size() < line.size() ? line.substr(word.size() + 1) : "";
    std::istringstream args(rest);
    std::vector<std::string> a;
    for (std::string w; args >> w;) a.push_back(w);
    Action act;
    act.line = lineNo;
    std::string cmd = upper(word);
    auto point = [&](size_t need) {
      if (a.size() != need) fail(word + " takes " + (need == 2 ? "X Y" : "a value"));
      if (!parseInt(a[0], act.a) || (need == 2 && !parseInt(a[1], act.b)))
        fail(word + ": not a number: " + rest);
    };
    // A key by name, code or character: its code, or its scan code for an extended key.
    auto keyOf = [&](const std::string& k) {
      int v;
      // Numbers are tried first: "key 5" gives code 5, while the character 5 needs "key 53" or
      // "type 5".
      if (parseInt(k, v)) {
        if (v < 0 || v > 255) fail("key code outside 0..255: " + k);
        act.a = v;
      } else if ((v = plainKeyCode(k)) >= 0) {
        act.a = v;
      } else if ((v = extendedKeyScan(k)) >= 0) {
        act.extended = true;
        act.a = v;
      } else if (size_t i = 0;
                 (v = unicodeToCp866(cp866detail::decodeUtf8(k, i))) > 32 && i == k.size()) {
        act.a = v;  // one character stands for itself
      } else {
        fail("unknown key name: " + k);
      }
    };
    if (cmd == "KEY") {
      if (a.size() != 1) fail("key takes one key name or code");
      keyOf(a[0]);
      // Only "key" changes kind here; "hold" keeps its own and passes the extended flag on to
      // pressHeld.
      if (act.extended) act.kind = Action::ExtendedKey;
    } else if (cmd == "HOLD") {
      if (a.size() != 2) fail("hold takes a key and milliseconds");
      keyOf(a[0]);
      act.kind = Action::Hold;
      if (!parseInt(a[1], act.b) || act.b < 0) fail("hold: milliseconds >= 0: " + a[1]);
    } else if (cmd == "CLOSE") {
      if (!a.empty()) fail("close takes nothing");
      act.kind = Action::Close;
    } else if (cmd == "TYPE") {
      if (rest.empty()) fail("type needs text");
      // Shares its kind with "key"; runScript tells them apart by codes being non-empty.
      act.kind = Action::Key;
      // There is no increment because decodeUtf8 moves i past each character.
      for (size_t i = 0; i < rest.size();) {
        int code = unicodeToCp866(cp866detail::decodeUtf8(rest, i));
        if (code < 0) fail("character outside code page 866 in: " + rest);
        act.codes.push_back(code);
      }
    } else if (cmd == "MOVE" || cmd == "PRESS" || cmd == "CLICK") {
      act.kind = cmd == "MOVE" ? Action::Move : cmd == "PRESS" ? Action::Press : Action::Click;
      point(2);
    } else if (cmd == "RELEASE") {
      act.kind = Action::Release;
      if (a.empty()) {
        // pointerChange moves the pointer only when a is at least 0; the default 0, 0 would send
        // it to the top left corner.
        act.a = act.b = -1;  // where the pointer is
      } else {
        point(2);
      }
    } else if (cmd == "WAIT") {
      act.kind = Action::Wait;
      point(1);
      if (act.a < 0) fail("wait takes milliseconds >= 0");
    } else if (cmd == "SHOT") {
      act.kind = Action::Shot;
      if (a.size() != 1) fail("shot takes one name");
      act.name = a[0];
      // The name is appended to the screenshot folder's path, so a slash would lead into another
      // folder.
      for (char c : act.name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
          fail("a shot name has letters, digits, '_', '-' and '.' only: " + act.name);
      if (act.name.find("..") != std::string::npos) fail("a shot name has no '..': " + act.name);
    } else {
      fail("unknown command: " + word);
    }
    sections.back().actions.push_back(std::move(act));
  }
  return sections;
}

}  // namespace zodrin::script
