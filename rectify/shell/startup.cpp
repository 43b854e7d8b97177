// Start-up: the program's state, the exchange file and the person record, graphics, and
// the chart screen shown again for as long as it asks to be rebuilt.
#include <cmath>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "rectify/houses/houses.h"
#include "rectify/records/records.h"
#include "rectify/reports/reports.h"
#include "rectify/shell/shell.h"

namespace zodrin {

std::string personFileName;
int16_t chartState = 0;
int16_t overlayCounter = 0;
int16_t redrawRequested = 0;
int16_t setDay = 0, setMonth = 0, setYear = 0, setHour = 0, setMinute = 0;
MomentTexts birthTexts, setTexts;
std::string monthName;
std::string reportFileName;
int16_t timeStepped = 0;
std::vector<std::string> noticeLines;

std::string personRecordPath() { return std::string(kArchiveFolder) + personFileName; }

void resetShellState() {
  personFileName.clear();
  chartState = overlayCounter = redrawRequested = timeStepped = 0;
  setDay = setMonth = setYear = setHour = setMinute = 0;
  birthTexts = setTexts = {};
  monthName.clear();
  reportFileName.clear();
  noticeLines.clear();
  person = {};
  chart = {};
  commandActive = 1;
  commandExitKey = 0;
  sharedText.clear();
}

namespace {

void noteUnread(std::string_view dosPath) {
  noticeLines.push_back(std::string("НЕ ПРОЧИТАН: "_cp866) + std::string(dosPath));
}

}  // namespace

void readStartUpFiles() {
  // The exchange file's two lines both go into personFileName; only line 2 survives.
  const DosCode bufCode = readExchangeFile(dos::hostPath(kExchangeFile), personFileName);
  // An unsafe name (a separator, a drive colon, "..") is not opened: it reads as missing.
  const DosCode recordCode =
      readPersonRecord(dos::hostPath(std::string(kArchiveFolder)), personFileName, person);
  // One notice for the first file that could not be read: without UTIL\BUF there is no
  // record to look for.
  if (bufCode != DosCode::Ok)
    noteUnread(kExchangeFile);
  else if (recordCode != DosCode::Ok)
    noteUnread(personRecordPath());
}

void startGraphics() {
  gfx::initGraph();
  gfx::setRGBPalette(2, 0, 40, 0);
}

void startUp() {
  // The run-time, keyboard, graphics and astronomy units need no set-up of their own, and
  // the report entries are linked in: there is no module file to open.
  readStartUpFiles();
  chartState = 0;
  commandActive = 1;
  commandExitKey = 0;
  overlayCounter = 0;
  startGraphics();
  do {
    chartScreen();
  } while (redrawRequested != 0);
  dos::exitProgram(0);
}

}  // namespace zodrin
