// The bodies of a chart, numbered as the chart record's arrays are indexed (BodyLongitude[Sun],
// element 0 unused). Every part of the package names a body by this one enum; the precise
// engine's own numbers come from its table (engine/events/precise.h).
#pragma once

#include <array>

namespace zodrin {

// 1 Sun, 2 Moon, 3 North node, 4 South node, 5 Mercury, 6 Venus, 7 Mars, 8 Jupiter, 9 Saturn,
// 10 Uranus, 11 Neptune, 12 Pluto.
enum Body : int {
  Sun = 1,
  Moon,
  NorthNodeBody,
  SouthNodeBody,
  Mercury,
  Venus,
  Mars,
  Jupiter,
  Saturn,
  Uranus,
  Neptune,
  Pluto
};
inline constexpr int kBodies = 12;

// The ten bodies without the nodes, in chart order: those the precise engine, the event
// search, the forecasts and the balance of elements count.
inline constexpr std::array<Body, 10> kTenBodies = {Sun,     Moon,   Mercury, Venus,   Mars,
                                                    Jupiter, Saturn, Uranus,  Neptune, Pluto};

// A body's place in kTenBodies (0..9); -1 for a node or a number that is no body.
constexpr int tenBodyIndex(Body b) {
  for (int i = 0; i < static_cast<int>(kTenBodies.size()); ++i)
    if (kTenBodies[i] == b) return i;
  return -1;
}

}  // namespace zodrin
