/*
 * Wraps Swiss Ephemeris for positions, house cusps and obliquity, and adds closed formulas for the
 * Midheaven and Ascendant. A position request brings the calling thread up to the current file
 * folder, goes through detail::calcUt, which also notes it if that thread is recording, and turns
 * a negative return into EngineError. The folder and its generation are shared by the whole
 * process, while the generation last seen, the recording target and the closing guard belong to
 * each thread.
 */
#include "engine/events/precise.h"

#include <swephexp.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <string>

namespace zodrin::events {
namespace {

constexpr double kRad = M_PI / 180.0;

// The table's numbers are the library's.
static_assert(kPreciseBodies[0].number == SE_SUN && kPreciseBodies[1].number == SE_MOON &&
              kPreciseBodies[2].number == SE_MERCURY && kPreciseBodies[3].number == SE_VENUS &&
              kPreciseBodies[4].number == SE_MARS && kPreciseBodies[5].number == SE_JUPITER &&
              kPreciseBodies[6].number == SE_SATURN && kPreciseBodies[7].number == SE_URANUS &&
              kPreciseBodies[8].number == SE_NEPTUNE && kPreciseBodies[9].number == SE_PLUTO);
// preciseBody uses a body's place in kTenBodies as the row number, so a reordering of either table
// has to stop the build rather than compute another body.
static_assert([] {
  for (int i = 0; i < kBodyCount; ++i)
    if (kPreciseBodies[i].body != kTenBodies[i]) return false;
  return true;
}());

int sweBody(Body b) { return preciseBody(b).number; }

// The library keeps its state, the folder of its files among it, in each thread apart: every
// thread must be told the folder before its first computation, and again after a
// setEphemerisPath (which counts up the generation).
std::mutex pathLock;
std::string path = kEphemerisPath;
// Starts above pathSeen's 0, so a thread's first ensurePath cannot take the early return.
std::atomic<int> pathGeneration{1};
thread_local int pathSeen = 0;

// The library's buffers of a thread that computed are freed when the thread ends (a batch's
// worker threads would otherwise leave their open files and buffers behind).
struct ThreadClose {
  // Set by ensurePath; a thread that never got that far skips swe_close.
  bool used = false;
  ~ThreadClose() {
    if (used) swe_close();
  }
};
thread_local ThreadClose threadClose;

void ensurePath() {
  const int generation = pathGeneration.load(std::memory_order_acquire);
  // The usual case costs one atomic load and no lock.
  if (pathSeen == generation) return;
  threadClose.used = true;
  std::lock_guard<std::mutex> lock(pathLock);
  swe_set_ephe_path(const_cast<char*>(path.c_str()));
  // Read again under the lock, so the number matches the folder just handed over. If 1 was loaded
  // above and another thread then set a folder, this thread passes on the new folder and stores 2,
  // with no second round.
  pathSeen = pathGeneration.load(std::memory_order_relaxed);
}

int32_t theoryFlag(Theory theory) { return theory == Theory::Files ? SEFLG_SWIEPH : SEFLG_MOSEPH; }

double norm(double x) {
  // fmod keeps the sign of x: 370 gives 10, but -30 stays -30 and needs the turn added to become
  // 330.
  double r = std::fmod(x, 360.0);
  return r < 0 ? r + 360.0 : r;
}

// Borrowed, not owned: the vector must outlive the recording. Null means off.
thread_local std::vector<EngineCall>* recording = nullptr;

}  // namespace

namespace detail {

// Does not set the folder itself, unlike housesEx, so callers run ensurePath first.
int32_t calcUt(double jdUt, int body, int32_t flags, double* xx, char* error) {
  // Noted before the call, so a refused computation is recorded too.
  if (recording) recording->push_back({EngineCall::Calc, jdUt, body, flags, 0, 0, 'P'});
  return swe_calc_ut(jdUt, body, flags, xx, error);
}

int housesEx(double jdUt, int32_t flags, double latitude, double longitude, char system,
             double* cusps, double* ascmc) {
  ensurePath();
  if (recording)
    recording->push_back({EngineCall::Houses, jdUt, 0, flags, latitude, longitude, system});
  return swe_houses_ex(jdUt, flags, latitude, longitude, system, cusps, ascmc);
}

int housesOfRamc(double ramc, double latitude, double obliquity, char system, double* cusps,
                 double* ascmc) {
  if (recording)
    recording->push_back({EngineCall::HousesOfRamc, ramc, 0, 0, latitude, obliquity, system});
  return swe_houses_armc(ramc, latitude, obliquity, system, cusps, ascmc);
}

}  // namespace detail

void recordEngineCalls(std::vector<EngineCall>* into) { recording = into; }

// Calls the library directly instead of through detail: on a thread still recording into this same
// vector, the wrappers would append to it during the loop.
void replayEngineCalls(const std::vector<EngineCall>& calls) {
  ensurePath();
  double xx[6], cusps[13], ascmc[10];
  char error[AS_MAXCH];
  for (const EngineCall& c : calls) switch (c.kind) {
      case EngineCall::Calc:
        swe_calc_ut(c.time, c.body, c.flags, xx, error);
        break;
      case EngineCall::Houses:
        swe_houses_ex(c.time, c.flags, c.latitude, c.longitude, c.system, cusps, ascmc);
        break;
      case EngineCall::HousesOfRamc:
        swe_houses_armc(c.time, c.latitude, c.longitude, c.system, cusps, ascmc);
        break;
    }
}

// Expects the flags that came back, not those requested, since a request for the files can be
// answered by Moshier.
void EngineUse::note(int32_t returnedFlags) {
  if (returnedFlags & SEFLG_MOSEPH)
    moshier = true;
  else
    files = true;
}

std::string EngineUse::mode() const {
  if (files && moshier) return "files+moshier";
  if (files) return "files";
  if (moshier) return "moshier";
  return "";
}

double julianDay(int year, int month, int day, double hours) {
  return swe_julday(year, month, day, hours, SE_GREG_CAL);
}

void calendarDate(double jd, int& year, int& month, int& day, double& hours) {
  swe_revjul(jd, SE_GREG_CAL, &year, &month, &day, &hours);
}

BodyPosition bodyPosition(Body b, double jdUt, Theory theory) {
  ensurePath();
  double xx[6];
  char error[AS_MAXCH];
  const int32_t flags = theoryFlag(theory) | SEFLG_SPEED;
  const int32_t r = detail::calcUt(jdUt, sweBody(b), flags, xx, error);
  if (r < 0) throw EngineError(std::string("Swiss Ephemeris: ") + error);
  // Copied out now because the equatorial call below reuses xx. Element 3 is the daily motion in
  // longitude, filled because SEFLG_SPEED was asked for.
  BodyPosition p;
  p.longitude = xx[0];
  p.speed = xx[3];
  p.flags = r;
  const int32_t q =
      detail::calcUt(jdUt, sweBody(b), theoryFlag(theory) | SEFLG_EQUATORIAL, xx, error);
  if (q < 0) throw EngineError(std::string("Swiss Ephemeris: ") + error);
  p.rightAscension = xx[0];
  return p;
}

namespace {

// What comes back depends on flags: element 0 is the longitude, or the right ascension with
// SEFLG_EQUATORIAL.
double calcOne(Body b, double jdUt, int32_t flags, EngineUse& use) {
  ensurePath();
  double xx[6];
  char error[AS_MAXCH];
  const int32_t r = detail::calcUt(jdUt, sweBody(b), flags, xx, error);
  if (r < 0) throw EngineError(std::string("Swiss Ephemeris: ") + error);
  // Only after the check: a negative code such as -1 has every bit set and would count as Moshier.
  use.note(r);
  return xx[0];
}

}  // namespace

double bodyLongitude(Body b, double jdUt, Theory theory, EngineUse& use) {
  return calcOne(b, jdUt, theoryFlag(theory), use);
}

double bodyLongitudeSpeed(Body b, double jdUt, Theory theory, EngineUse& use, double& speed) {
  ensurePath();
  double xx[6];
  char error[AS_MAXCH];
  const int32_t r = detail::calcUt(jdUt, sweBody(b), theoryFlag(theory) | SEFLG_SPEED, xx, error);
  if (r < 0) throw EngineError(std::string("Swiss Ephemeris: ") + error);
  use.note(r);
  // Written only on success; when the call throws, the caller's variable keeps its old value.
  speed = xx[3];
  return xx[0];
}

void bodyEcliptic(Body b, double jdUt, Theory theory, EngineUse& use, double& longitude,
                  double& latitude) {
  ensurePath();
  double xx[6];
  char error[AS_MAXCH];
  const int32_t r = detail::calcUt(jdUt, sweBody(b), theoryFlag(theory), xx, error);
  if (r < 0) throw EngineError(std::string("Swiss Ephemeris: ") + error);
  use.note(r);
  longitude = xx[0];
  latitude = xx[1];
}

double bodyRightAscension(Body b, double jdUt, Theory theory, EngineUse& use) {
  return calcOne(b, jdUt, theoryFlag(theory) | SEFLG_EQUATORIAL, use);
}

double trueObliquity(double jdUt, Theory theory) {
  ensurePath();
  double xx[6];
  char error[AS_MAXCH];
  if (detail::calcUt(jdUt, SE_ECL_NUT, theoryFlag(theory), xx, error) < 0)
    throw EngineError(std::string("Swiss Ephemeris: ") + error);
  // For SE_ECL_NUT element 0 is the true obliquity, nutation included; the mean one is in element
  // 1.
  return xx[0];
}

Angles preciseAngles(double jdUt, double latitude, double longitude, Theory theory) {
  ensurePath();
  double cusps[13];
  double ascmc[10];
  Angles a;
  // The houses use the ephemeris only for the obliquity and nutation; a refusal at polar
  // latitudes still fills the cusps (the library's fallback), so the result is kept.
  detail::housesEx(jdUt, theory == Theory::Moshier ? SEFLG_MOSEPH : 0, latitude, longitude, 'P',
                   cusps, ascmc);
  for (int k = 1; k <= 12; ++k) a.cusp[k] = cusps[k];
  a.asc = ascmc[SE_ASC];
  a.mc = ascmc[SE_MC];
  a.ramc = ascmc[SE_ARMC];
  double xx[6];
  char error[AS_MAXCH];
  // A separate call, because the houses call does not hand back the obliquity it used. Here a
  // refusal does throw.
  if (detail::calcUt(jdUt, SE_ECL_NUT, theoryFlag(theory), xx, error) < 0)
    throw EngineError(std::string("Swiss Ephemeris: ") + error);
  a.obliquity = xx[0];
  return a;
}

double midheavenOfRamc(double ramc, double eps) {
  const double r = ramc * kRad;
  // atan2 with separate sine and cosine keeps the quadrant that a plain tangent would lose: ramc
  // 270 gives atan2(-1, 0), which is -90, and norm makes it 270.
  return norm(std::atan2(std::sin(r), std::cos(r) * std::cos(eps * kRad)) / kRad);
}

// On the equator the tangent term vanishes: ramc 0 gives atan2(1, 0), an Ascendant of 90, and ramc
// 90 gives atan2(0, -cos e), which is 180.
double ascendantOfRamc(double ramc, double eps, double phi) {
  const double r = ramc * kRad;
  const double e = eps * kRad;
  return norm(
      std::atan2(std::cos(r), -(std::sin(r) * std::cos(e) + std::tan(phi * kRad) * std::sin(e))) /
      kRad);
}

// Begins at 1 and rises even when the same folder is set again, so compare it for equality only.
int ephemerisFolderGeneration() { return pathGeneration.load(std::memory_order_acquire); }

void setEphemerisPath(const std::string& folder) {
  {
    // Folder and count change under one lock, so ensurePath cannot pair a new folder with an old
    // number.
    std::lock_guard<std::mutex> lock(pathLock);
    path = folder;
    pathGeneration.fetch_add(1, std::memory_order_release);
  }
  // Outside the block above because ensurePath locks the same non-recursive mutex. Only the
  // calling thread switches here; others do so at their next ensurePath.
  ensurePath();
}

}  // namespace zodrin::events
