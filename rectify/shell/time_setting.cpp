// Time setting after a quarter-hour step, the name banner, and the frame of the analysis
// commands.
#include <cstdlib>

#include "platform/graphics.h"
#include "rectify/reports/reports.h"
#include "rectify/shell/shell.h"
#include "shared/mouse/mouse.h"

namespace zodrin {
namespace {

int februaryLength(int year) { return isLeapYear(year) ? 29 : 28; }

// The length of the month a day was borrowed from: month 0 is the December before.
int borrowedMonthLength(int month, int year) {
  switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return februaryLength(year);
    default: return 31;  // 0 (December of the year before), 1, 3, 5, 7, 8, 10, 12
  }
}

constexpr size_t kNameLength = 16;

}  // namespace

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

std::string paddedNumber(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// Carries minutes into hours, hours into days, days into months and months into the year, so every
// unit must be settled before the next. Stepping back from 1 March 1976 00:05 by 15 minutes gives
// minute 50, hour 23, day 0, then 29 February.
void normaliseSetMoment() {
  while (setMinute < 0) setMinute += 60, --setHour;
  while (setMinute > 59) setMinute -= 60, ++setHour;
  while (setHour < 0) setHour += 24, --setDay;
  while (setHour > 23) setHour -= 24, ++setDay;
  if (setDay < 1) {
    --setMonth;
    // The month is already lowered here and may be 0. The year drops only further down, which is
    // harmless because just February's length depends on it.
    setDay = static_cast<int16_t>(setDay + borrowedMonthLength(setMonth, setYear));
  } else {
    switch (setMonth) {
      case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        if (setDay > 31) setDay -= 31, ++setMonth;
        break;
      case 4: case 6: case 9: case 11:
        while (setDay > 30) setDay -= 30, ++setMonth;
        break;
      case 2:
        if (setDay > februaryLength(setYear)) {
          setDay = static_cast<int16_t>(setDay - februaryLength(setYear));
          setMonth = 3;
        }
        break;
      default: break;
    }
  }
  if (setMonth <= 0) setMonth = 12, --setYear;
  if (setMonth > 12) setMonth = 1, ++setYear;
  // Day and year go in without a leading zero; the seconds text is left alone.
  setTexts.day = std::to_string(setDay);
  setTexts.month = paddedNumber(setMonth);
  setTexts.hour = paddedNumber(setHour);
  setTexts.minute = paddedNumber(setMinute);
  setTexts.year = std::to_string(setYear);
}

void stepSetMoment(int minutes) {
  const int16_t day = setDay, month = setMonth, year = setYear, hour = setHour, minute = setMinute;
  setMinute = static_cast<int16_t>(setMinute + minutes);
  normaliseSetMoment();
  // A small step moves the year by one at most. A larger jump means the 16-bit year wrapped, as
  // 32767 plus 1 gives -32768, so the old moment returns and is normalised again to rebuild its
  // texts.
  if (std::abs(setYear - year) > 1) {
    setDay = day, setMonth = month, setYear = year, setHour = hour, setMinute = minute;
    normaliseSetMoment();
  }
}

void drawNameBanner() {
  bannerPrepare();
  // The name is held padded to its 16 characters; the banner fits what is left.
  for (int i = 0; i < 17 && !person.name.empty() && person.name.back() == ' '; ++i)
    person.name.pop_back();
  const int L = static_cast<int>(person.name.size());
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  // Eight pixels a character: 11 characters give a blue bar up to x 117 and a black one up to 115,
  // which leaves the blue as a frame.
  gfx::bar(14, 9, 8 * L + 29, 27);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Black);
  gfx::bar(15, 10, 8 * L + 27, 25);
  gfx::setColor(gfx::Yellow);
  gfx::outTextXY(22, 15, person.name);
  // The padding goes back on because the name is held at 16 characters elsewhere.
  if (person.name.size() < kNameLength) person.name.resize(kNameLength, ' ');
}

void runAnalysisScreen(const std::function<void()>& entry) {
  mouse::mouseHide();
  commandActive = 1;
  // Filled before the entry runs, with at most 255 characters.
  sharedText = person.extraText.substr(0, 255);
  entry();
  chartState = 2;
  commandActive = 0;
}

}  // namespace zodrin
