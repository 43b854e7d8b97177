// The person's name as a folder name: Cyrillic letters spelt in Latin capitals, Latin
// letters kept as capitals, digits kept, everything else dropped, at most eight characters
// (so that two persons with Latin names get folders of their own). The result can never hold a
// separator, a dot or a drive colon.
#include <string_view>

#include "platform/text/cp866.h"
#include "views/reports.h"

namespace zodrin {
namespace {

constexpr size_t kFolderNameLength = 8;

// Latin spelling of А..Я (CP866 0x80..0x9F); the same spelling serves the small letters.
constexpr std::string_view kLatin[32] = {
    "A", "B", "V", "G", "D", "E",  "ZH", "Z",  "I",  "Y",    "K", "L", "M", "N", "O",  "P",
    "R", "S", "T", "U", "F", "KH", "TS", "CH", "SH", "SHCH", "",  "Y", "",  "E", "YU", "YA"};

constexpr const char* kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string_view latinOf(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kLatin[c - 0x80];       // А..Я
  if (c >= 0xA0 && c <= 0xAF) return kLatin[c - 0xA0];       // а..п
  if (c >= 0xE0 && c <= 0xEF) return kLatin[c - 0xE0 + 16];  // р..я
  if (c == 0xF0 || c == 0xF1) return "YO";                   // Ё ё
  if (c >= '0' && c <= '9') return {"0123456789" + (c - '0'), 1};
  if (c >= 'A' && c <= 'Z') return {kCapitals + (c - 'A'), 1};
  if (c >= 'a' && c <= 'z') return {kCapitals + (c - 'a'), 1};
  return {};
}

}  // namespace

std::string convertName(std::string name255) {
  if (name255.size() > 255) name255.resize(255);
  std::string out;
  for (unsigned char c : name255) out += latinOf(c);
  if (out.size() > kFolderNameLength) out.resize(kFolderNameLength);
  return out;
}

}  // namespace zodrin
