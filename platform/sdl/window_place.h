// Where the package's window opens: the size and place of the last window, kept in a small
// settings file, so the window stays put when the launcher restarts and when a module
// starts; the first time, the largest whole scale of 640×480 that fits the desktop.
#pragma once

#include <optional>
#include <string>

namespace zodrin::detail {

struct WindowPlace {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowPlace&) const = default;
};

// $XDG_CONFIG_HOME/zodrin/window, else $HOME/.config/zodrin/window; empty when neither is set.
std::string windowPlaceFile();

// One line "x y w h". Nothing for a file that is missing or does not hold a sane window
// (sizes from a quarter of the screen up to 16 times it), so a damaged file costs only the
// remembered place.
std::optional<WindowPlace> parseWindowPlace(const std::string& text);
std::string formatWindowPlace(const WindowPlace& p);
std::optional<WindowPlace> readWindowPlace(const std::string& file);
// Makes the folder and replaces the file whole; false when it cannot (the window then
// simply opens as the first time).
bool writeWindowPlace(const std::string& file, const WindowPlace& p);

// The largest whole factor k >= 1 with 640k × 480k inside the usable desktop, the height
// less a window title bar.
int firstScale(int usableWidth, int usableHeight);
inline constexpr int kTitleBarAllowance = 40;

}  // namespace zodrin::detail
