/*
 * Turns UTF-8 into CP866 one character at a time, so the result is never longer than its input.
 */
#include "platform/text/cp866.h"

namespace zodrin {

std::string utf8ToCp866(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    int code = unicodeToCp866(cp866detail::decodeUtf8(utf8, i));
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

}  // namespace zodrin
