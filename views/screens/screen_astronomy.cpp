// screenD: the astronomical data of the birth moment.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "engine/houses/houses.h"
#include "views/local_texts.h"
#include "views/screens/screen_frame.h"
#include "views/screens/screens.h"
#include "views/texts/words.h"

namespace zodrin {

namespace {

using namespace screens;
using words::cat;

constexpr double kJulianDayOfT0 = 2415020.0;  // 1899 December 31, 12h
// Converts T to days for the Julian day row: T = 0.5 gives 2415020 + 18262.5 = 2433282.5.
constexpr double kDaysPerCentury = 36525.0;

// The degree sign is joined on as its own CP866 literal, because the texts on this screen are
// drawn as CP866 bytes and the number itself is plain ASCII.
std::string decimalDegrees(double value) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.4f", value);
  return cat(buf, "°"_cp866);
}

// Gives the longitude twice: as a sign with the degree inside it, and in brackets as the undivided
// longitude, so that 95.5 ends in "(95.5000°)".
std::string inSign(double longitude) {
  return cat(words::signName(words::signOf(longitude)), " ", words::degreeInSign(longitude), "  (",
             decimalDegrees(longitude), ")");
}

// Longitude as time: 15 degrees an hour, east ahead of Greenwich.
std::string longitudeAsTime(const Coordinates& p) {
  // The two fields are added with their own signs, so a western place needs the minus in both: -37
  // and -30 give -37.5.
  const double degrees = p.longitudeDeg + p.longitudeMin / 60.0;
  // The sign is taken off before the conversion and written in front by hand: -37.5 becomes 37.5,
  // which at 15 degrees an hour is 2h 30m with "-" before it. Zero gets "+".
  const double a = degrees < 0 ? -degrees : degrees;
  return cat(degrees < 0 ? "-" : "+", words::angleAsTime(a));
}

}  // namespace

int16_t screens::astronomyScreen(const PersonRecord& person, double T, double siderealTime,
                                 Coordinates place, const civil::LocalBirth& localBirth) {
  drawScreenFrame("АСТРОНОМИЧЕСКИЕ ДАННЫЕ"_cp866);
  char moment[64];
  std::snprintf(moment, sizeof moment, "%02d.%02d.%d  %02d:%02d:%02d", person.birthDay,
                person.birthMonth, person.birthYear, person.birthHour, person.birthMinute,
                person.birthSecond);
  // The MC follows from the sidereal time alone, while the Ascendant needs the latitude as well.
  // The sidereal time is an angle in degrees here; the rows below also show it as time.
  const double mc = MC(siderealTime);
  const double asc = Ascendant(siderealTime, place.latitudeDeg, place.latitudeMin);
  std::vector<std::pair<std::string_view, std::string>> rows = {
      {"Дата и время рождения (Гринвич)"_cp866, moment},
      {"Юлианский день"_cp866, words::fixed(kJulianDayOfT0 + kDaysPerCentury * T, 6)},
      {"T, юлианские столетия от 1900.0"_cp866, words::fixed(T, 10)},
      {"Местное звездное время"_cp866, words::angleAsTime(siderealTime)},
      {"RAMC"_cp866,
       cat(words::degreesMinutes(siderealTime), "  (", decimalDegrees(siderealTime), ")")},
      {"Асцендент"_cp866, inSign(asc)},
      {"Середина неба (MC)"_cp866, inSign(mc)},
      {"Широта места"_cp866, words::latitudeText(place)},
      {"Долгота места"_cp866, words::longitudeText(place)},
      {"Долгота во времени"_cp866, longitudeAsTime(place)},
  };
  // The person's own clock beside UT, when the side file gives it: the rows move closer.
  const auto local = local::rows(localBirth, civil::recordUt(person));
  // The labels are kept as views, so the text behind them must last until the drawing loop is
  // done; the named variable local lives to the end of the function.
  for (const auto& [label, value] : local) rows.emplace_back(label, value);
  // Ten rows at 32 end at y = 352. At 26 there is room for four more: the fourteenth stands at 402
  // with its rule at 416, still above the panel's edge at 425.
  const int pitch = local.empty() ? 32 : 26;
  int y = 64;
  for (const auto& [label, value] : rows) {
    text(40, y, gfx::Blue, label);
    text(320, y, gfx::Black, value);
    gfx::setColor(gfx::LightGray);
    gfx::line(40, y + 14, 600, y + 14);
    y += pitch;
  }
  return waitForLeave();
}

void screenD(double& T, double& siderealTime, Coordinates place) {
  runRecords().commandExitKey = screens::astronomyScreen(runRecords().person, T, siderealTime,
                                                         place, runRecords().localBirth);
}

}  // namespace zodrin
