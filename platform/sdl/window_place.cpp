/*
 * Keeps the window's position and size as one line of text, "x y w h", in the user's configuration
 * directory, and picks the scale for a first start. Parsing and formatting must agree on that
 * order. A missing, malformed or out-of-range record reads as nullopt, and the back end then uses
 * its own default.
 */
#include "platform/sdl/window_place.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/graphics.h"
#include "platform/files/files.h"

namespace zodrin::detail {

std::string windowPlaceFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored and HOME is tried instead.
  if (config && *config == '/') return std::string(config) + "/zodrin/window";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/zodrin/window";
  return {};
}

std::optional<WindowPlace> parseWindowPlace(const std::string& text) {
  std::istringstream in(text);
  WindowPlace p;
  std::string rest;
  if (!(in >> p.x >> p.y >> p.w >> p.h) || (in >> rest)) return std::nullopt;
  // With a 640×480 screen, sizes from 160×120 to 10240×7680 pass; negative positions are allowed.
  const bool sane = p.w >= gfx::kWidth / 4 && p.h >= gfx::kHeight / 4 && p.w <= 16 * gfx::kWidth &&
                    p.h <= 16 * gfx::kHeight && std::abs(p.x) <= 100000 && std::abs(p.y) <= 100000;
  return sane ? std::optional(p) : std::nullopt;
}

std::string formatWindowPlace(const WindowPlace& p) {
  return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.w) + " " +
         std::to_string(p.h) + "\n";
}

std::optional<WindowPlace> readWindowPlace(const std::string& file) {
  std::string bytes;
  if (file.empty() || files::readFile(file, bytes) != DosCode::Ok) return std::nullopt;
  return parseWindowPlace(bytes);
}

bool writeWindowPlace(const std::string& file, const WindowPlace& p) {
  if (file.empty()) return false;
  std::error_code ec;
  // Passing ec stops a throw; only replaceFile decides the result.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  return files::replaceFile(file, formatWindowPlace(p)) == DosCode::Ok;
}

int firstScale(int usableWidth, int usableHeight) {
  // The tighter side wins: 1920 / 640 = 3 but 1000 / 480 = 2 gives 2.
  const int k =
      std::min(usableWidth / gfx::kWidth, (usableHeight - kTitleBarAllowance) / gfx::kHeight);
  return std::max(k, 1);
}

}  // namespace zodrin::detail
