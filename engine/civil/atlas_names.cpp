/*
 * Switches the process's message locale between Russian and Latin town names, and folds names for
 * comparison.
 */
#include <clocale>
#include <cstdlib>
#include <memory>

#include <glib.h>

#include "engine/civil/atlas_index.h"

namespace zodrin::civil {

const char* russianMessagesLocale() {
  // Only the first call sets the locale; later calls just return the name found.
  static const char* const locale = [] {
    setenv("LANGUAGE", "ru", 1);
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "ru_RU.UTF-8"})
      if (std::setlocale(LC_CTYPE, name) && std::setlocale(LC_MESSAGES, name)) return name;
    return "C";
  }();
  return locale;
}

LatinNames::LatinNames() { std::setlocale(LC_MESSAGES, "C"); }
LatinNames::~LatinNames() { std::setlocale(LC_MESSAGES, russianMessagesLocale()); }

std::string foldName(std::string_view s) {
  std::unique_ptr<gchar, decltype(&g_free)> folded(
      g_utf8_casefold(s.data(), static_cast<gssize>(s.size())), g_free);
  std::string out = folded ? folded.get() : "";
  // Casefolding has already made Ё into ё; both letters take two bytes in UTF-8, so the length
  // stays.
  for (std::size_t p; (p = out.find("ё")) != std::string::npos;) out.replace(p, 2, "е");
  return out;
}

}  // namespace zodrin::civil
