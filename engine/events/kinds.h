// The kinds of life events and the points each concerns.
//
// A point is a house cusp by its number: 1 the Ascendant, 7 the Descendant, 10 the
// Midheaven, 4 the IC. An event of a kind shows on the cusps and bodies its row lists at full
// weight; the four angles and the other bodies still count, at a lower weight (an event of
// any kind can fall on an exact direction to an angle), and cusps other than the angles only
// where a row names them.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "engine/events/precise.h"

namespace zodrin::events {

enum class EventKind : int {
  Marriage,
  Divorce,
  Child,
  DeathFather,
  DeathMother,
  Move,
  CareerRise,
  CareerLoss,
  Accident,
  Illness,
  Studies,
};
inline constexpr int kKindCount = 11;

// A short list written as a braced list in the table.
template <class T, int N>
struct ShortList {
  std::array<T, N> items{};
  int count = 0;
  constexpr ShortList(std::initializer_list<T> list) {
    for (T x : list) items[count++] = x;
  }
  constexpr bool contains(T x) const {
    for (int k = 0; k < count; ++k)
      if (items[k] == x) return true;
    return false;
  }
  constexpr const T* begin() const { return items.data(); }
  constexpr const T* end() const { return items.data() + count; }
};

struct KindRow {
  EventKind kind;
  const char* id;             // in files, JSON and on the command line
  const char* nameRu;         // UTF-8, as the screens show it
  ShortList<int, 3> cusps;    // the cusps it concerns
  ShortList<Body, 4> bodies;  // the bodies it concerns
};

// One row per kind, in EventKind order.
const std::array<KindRow, kKindCount>& kindTable();
const KindRow& kindRow(EventKind kind);

// The kind of an identifier ("death-father"), if it is one.
std::optional<EventKind> kindOfId(std::string_view id);

// The weights of concern: a point or body the row names, an angle it does not name, a body
// it does not name.
inline constexpr double kConcernNamed = 1.0;
inline constexpr double kConcernOtherAngle = 0.9;
inline constexpr double kConcernOtherBody = 0.9;

// How much the kind concerns a contact of the point (cusp 1..12) with the body: the mean of
// the two weights; 0 for a cusp other than an angle that the row does not name. The unnamed
// weights are mild on purpose: an event of any kind still times the angles, and a lower
// weight would let chance contacts of the named points outscore a true contact.
double concern(EventKind kind, int cusp, Body body);

// Whether the kind makes the cusp count at all (the four angles always do).
bool concernsCusp(EventKind kind, int cusp);

// "ASC", "DSC", "MC", "IC" or "cusp N".
std::string_view pointName(int cusp);

}  // namespace zodrin::events
