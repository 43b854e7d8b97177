// Time setting after a quarter-hour step, the name banner, and the frame of the analysis
// commands.
#include <cstdlib>

#include "platform/graphics.h"
#include "views/reports.h"
#include "programs/meran/shell.h"
#include "platform/mouse/mouse.h"

namespace zodrin {
namespace {

int februaryLength(int year) { return isLeapYear(year) ? 29 : 28; }

// The length of the month a day was borrowed from: month 0 is the December before.
int borrowedMonthLength(int month, int year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return februaryLength(year);
    default:
      return 31;  // 0 (December of the year before), 1, 3, 5, 7, 8, 10, 12
  }
}

constexpr size_t kNameLength = 16;

}  // namespace

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

std::string paddedNumber(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// Carries run from the smallest unit up, since each loop can push the next unit out of range.
// Stepping back 15 minutes from 1 March 2024 00:05 gives minute -10, so 50 with hour -1, so 23
// with day 0, which borrows February's 29 days: 29 February 23:50.
void normaliseSetMoment(SetMoment& m, MomentTexts& texts) {
  while (m.minute < 0) m.minute += 60, --m.hour;
  while (m.minute > 59) m.minute -= 60, ++m.hour;
  while (m.hour < 0) m.hour += 24, --m.day;
  while (m.hour > 23) m.hour -= 24, ++m.day;
  if (m.day < 1) {
    --m.month;
    // The year still holds its old value here. Borrowing from January leaves month 0, which counts
    // as 31 days, and the year itself moves back only after the day is settled.
    m.day = static_cast<int16_t>(m.day + borrowedMonthLength(m.month, m.year));
  } else {
    switch (m.month) {
      case 1:
      case 3:
      case 5:
      case 7:
      case 8:
      case 10:
      case 12:
        if (m.day > 31) m.day -= 31, ++m.month;
        break;
      case 4:
      case 6:
      case 9:
      case 11:
        while (m.day > 30) m.day -= 30, ++m.month;
        break;
      case 2:
        if (m.day > februaryLength(m.year)) {
          m.day = static_cast<int16_t>(m.day - februaryLength(m.year));
          m.month = 3;
        }
        break;
      default:
        break;
    }
  }
  if (m.month <= 0) m.month = 12, --m.year;
  if (m.month > 12) m.month = 1, ++m.year;
  texts.day = std::to_string(m.day);
  texts.month = paddedNumber(m.month);
  texts.hour = paddedNumber(m.hour);
  texts.minute = paddedNumber(m.minute);
  texts.year = std::to_string(m.year);
}

void stepSetMoment(SetMoment& m, MomentTexts& texts, int minutes) {
  const SetMoment before = m;
  m.minute = static_cast<int16_t>(m.minute + minutes);
  normaliseSetMoment(m, texts);
  // A quarter-hour changes the year by at most 1. A wrap of the 16-bit field from 32767 to -32768
  // shows as a difference of 65535.
  if (std::abs(m.year - before.year) > 1) {
    m = before;
    // The refused step has already overwritten the texts, so they are rebuilt from the restored
    // moment.
    normaliseSetMoment(m, texts);
  }
}

void drawNameBanner() {
  std::string& name = runRecords().person.name;
  bannerPrepare();
  // The name is held padded to its 16 characters; the banner fits what is left.
  for (int i = 0; i < 17 && !name.empty() && name.back() == ' '; ++i) name.pop_back();
  const int L = static_cast<int>(name.size());
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  // Eight pixels per character: a 5-letter name gives a blue bar ending at x 69 and a black one at
  // 67, leaving a blue border.
  gfx::bar(14, 9, 8 * L + 29, 27);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Black);
  gfx::bar(15, 10, 8 * L + 27, 25);
  gfx::setColor(gfx::Yellow);
  gfx::outTextXY(22, 15, name);
  // The trimming worked on the shared record itself, so its padding is put back.
  if (name.size() < kNameLength) name.resize(kNameLength, ' ');
}

void runAnalysisScreen(const std::function<void()>& entry) {
  mouse::mouseHide();
  runRecords().commandActive = 1;
  runRecords().sharedText = runRecords().person.extraText.substr(0, 255);
  entry();
  // Marks the chart as current, so that it is not computed again before the next drawing.
  shellState().chartState = 2;
  runRecords().commandActive = 0;
}

}  // namespace zodrin
