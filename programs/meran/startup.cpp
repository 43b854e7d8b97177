// Start-up: the program's state, the exchange file and the person record, graphics, and
// the chart screen shown again for as long as it asks to be rebuilt.
#include <cmath>

#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "engine/houses/houses.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "views/local_texts.h"
#include "views/reports.h"
#include "programs/meran/shell.h"

namespace zodrin {

namespace {
ShellState* current = nullptr;
}  // namespace

ShellState& shellState() {
  static ShellState unplaced;
  return current ? *current : unplaced;
}

std::string personRecordPath() { return std::string(kArchiveFolder) + shellState().personFileName; }

namespace {

void noteUnread(std::string_view dosPath) {
  shellState().noticeLines.push_back(std::string("НЕ ПРОЧИТАН: "_cp866) + std::string(dosPath));
}

// The person's own clock from the side file beside the record: none without one; one that
// cannot be read, or that the record has moved away from, is said under the name banner.
void readSideFileOfPerson() {
  const std::string& file = shellState().personFileName;
  const SideRead read = readSideFile(sideFileIn(dos::hostPath(kPersonsFolder), file), file);
  runRecords().localBirth = civil::localBirthOf(read, runRecords().person);
  const std::string notice = local::notice(runRecords().localBirth, sideFilePath(file));
  if (!notice.empty()) shellState().noticeLines.push_back(notice);
}

}  // namespace

void readStartUpFiles() {
  // The exchange file's two lines both go into personFileName; only line 2 survives.
  const DosCode bufCode =
      readExchangeFile(dos::hostPath(kExchangeFile), shellState().personFileName);
  // An unsafe name (a separator, a drive colon, "..") is not opened: it reads as missing.
  const DosCode recordCode = readPersonRecord(dos::hostPath(std::string(kArchiveFolder)),
                                              shellState().personFileName, runRecords().person);
  // One notice for the first file that could not be read: without UTIL\BUF there is no
  // record to look for.
  if (bufCode != DosCode::Ok)
    noteUnread(kExchangeFile);
  else if (recordCode != DosCode::Ok)
    noteUnread(personRecordPath());
  shellState().startUpReadFailed = bufCode != DosCode::Ok || recordCode != DosCode::Ok;
  shellState().startMoment = recordMoment(runRecords().person);
  readSideFileOfPerson();
}

void startGraphics() {
  gfx::initGraph();
  gfx::setRGBPalette(2, 0, 40, 0);
}

void startUp(MeranRun& run) {
  current = &run.shell;
  const UseRunRecords records(run.records);
  // The run-time, keyboard, graphics and astronomy units need no set-up of their own, and
  // the report entries are linked in: there is no module file to open.
  readStartUpFiles();
  shellState().chartState = 0;
  runRecords().commandActive = 1;
  runRecords().commandExitKey = 0;
  shellState().overlayCounter = 0;
  startGraphics();
  do {
    chartScreen();
  } while (shellState().redrawRequested != 0);
  dos::exitProgram(0);
}

}  // namespace zodrin
