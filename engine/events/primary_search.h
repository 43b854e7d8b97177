// The primary directions as the event search counts them: every body's directions to the
// four angles by Placidus' semi-arcs, in mundo (the body as it stands, latitude and all; the
// aspects dividing the semi-arcs, so that the targets are the twelve mundane positions 0, 30
// .. 330) and in zodiaco (the body's ecliptic aspect points, latitude 0, onto the meridian or
// the horizon), with Naibod's key. For each candidate minute the tables hold each direction's
// arc; an event's date gives the arc its age has reached, and a contact holds where the two
// meet within the orb.
#pragma once

#include <array>
#include <vector>

#include "engine/events/precise.h"
#include "engine/events/techniques.h"

namespace zodrin::events {

// Naibod's key: 0.985647 degrees of arc a year of life.
inline constexpr double kNaibodArcPerYear = 0.985647;
inline constexpr double kNaibodArcPerDay = kNaibodArcPerYear / kTropicalYear;

// One direction the tables follow: a body carried to a target, and the ways the target is
// named (an aspect to an angle; in mundo a position is several at once).
struct PrimaryTarget {
  Body body = Body::Sun;
  bool mundane = true;  // false: in zodiaco
  int namings = 0;
  std::array<int, 4> cusp{};    // 10 MC, 1 ASC, 4 IC, 7 DSC
  std::array<int, 4> aspect{};  // 0, 60, 90, 120, 180
};

struct PrimaryTables {
  double jd0 = 0;  // the first candidate's moment
  std::vector<PrimaryTarget> target;
  // Per target, per candidate: the arc plus the Naibod arc of the candidate's lead over the
  // first one, so that (eventJd - jd0) * kNaibodArcPerDay - arc[c] is the separation; 270
  // where the body is circumpolar (no direction).
  std::vector<std::vector<float>> arc;
  // The same arcs without their jumps at 360: they fall steadily from candidate to candidate
  // (the sky turns a degree in four minutes), so the few candidates near an event's arc are
  // found by bisection. Empty for a target whose arcs do not fall steadily (a circumpolar
  // body somewhere in the window): it is scored at every candidate.
  std::vector<std::vector<float>> falling;
};

// The tables for candidate moments jd (UT) with their RAMC, the obliquity and the birth
// latitude. The bodies' places come from the precise engine, noted in use.
PrimaryTables primaryTables(const std::vector<double>& jd, const std::vector<double>& ramc,
                            double eps, double latitude, Theory theory, EngineUse& use);

// The direction's arc in degrees at candidate c (for tests and the evidence).
double primaryArcAt(const PrimaryTables& t, int target, int c, const std::vector<double>& jd);

}  // namespace zodrin::events
