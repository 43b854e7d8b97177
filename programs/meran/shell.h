// MERAN, the rectification program: start-up, the chart screen and its command loop, time
// setting, the name banner, the analysis frame and the portrait report.
//
// The person and the chart are the run's records (RunRecords, views/reports.h);
// ShellState below is what the program itself keeps for its whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rect.h"
#include "views/reports.h"
#include "views/screens/sweep_screen.h"
#include "views/texts/portrait_report.h"  // reportFolderPath

namespace zodrin {

// Display texts: numbers as shown (month, hour, minute, second padded to two digits).
struct MomentTexts {
  std::string day, month, year, hour, minute, second;
};

// What the chart screen and its commands keep for the whole run. A fresh run is
// `shellState() = {}` (with `runRecords() = {}` for the records the entries share).
struct ShellState {
  std::string personFileName;   // UTIL\BUF line 2, at most 4 characters
  int16_t chartState = 0;       // 0 or 1: compute the chart before drawing; 2: current
  int16_t overlayCounter = 0;   // handed to analysis screen F by reference
  int16_t redrawRequested = 0;  // set when the chart screen must be rebuilt
  // The set moment: the working copy of the birth moment that the step commands move.
  SetMoment set;
  MomentTexts birthTexts, setTexts;
  std::string monthName;       // genitive, of the last birth month in 1..12
  std::string reportFileName;  // birth hour "-" minute "-" second
  int16_t timeStepped = 0;     // 1 once a step command ran on this chart screen
  // Lines the chart screen shows under the name banner: a start-up read that failed, a
  // latitude beyond the polar limit, a refused save.
  std::vector<std::string> noticeLines;
  // The record's moment as read at start-up ("YYYY-MM-DDTHH:MM:SS"): the time a save
  // replaces, kept in the side file beside the new one.
  std::string startMoment;
  // UTIL\BUF or the person record could not be read at start-up: the fields hold what was
  // not read, and saving them would replace a record (or make one) of blanks and zeros.
  bool startUpReadFailed = false;
  // The round button whose meaning the hint strip shows (kRoundButtons index), -1 none.
  int hintedButton = -1;
  // Whether the save button is offered: drawn with the wheel, taken away when the set moment
  // moves (saving is offered again only on a rebuilt screen).
  bool saveOffered = false;
};

// MERAN's run: what the program keeps and the records the entries share. The entry owns it
// and hands it to startUp, which puts it in place for shellState() and runRecords().
struct MeranRun {
  ShellState shell;
  RunRecords records;
};
// The run's state (of the run put in place; else one state for a test that put none).
ShellState& shellState();

// The DOS path of the person's record file.
std::string personRecordPath();  // kArchiveFolder + shellState().personFileName

// ---- Start-up ----
// Reads UTIL\BUF and the person record (unchecked: what is missing stays empty, and a
// notice line names the file that could not be read).
void readStartUpFiles();
// VGA graphics with the fonts from UTIL; palette entry 2 a darker green.
void startGraphics();
[[noreturn]] void startUp(MeranRun& run);

// ---- Chart screen ----
void chartScreen();
void buildChartScreen();
// One pass of input: the key waiting (0 if none), then the mouse zones in their order.
int readCommandCode();
// The free strip at the bottom, between the left command buttons and the bottom round button.
inline constexpr Rect kHintStrip{96, 428, 288, 476};
// With the pointer over an outer round button, the strip names its criterion, houses and
// verdict; elsewhere it is empty. Draws only when that changes.
void showRoundButtonHint();

enum class Command {
  None,
  Leave,
  SaveAndLeave,
  ScreenH,
  Screen4,
  ScreenD,
  Screen1,
  ScreenPeriod,
  ScreenC,
  Parenthood,
  StepBack,
  StepForward,
  Accept,
  Beep,
  WheelCentre,
  ScreenF,
  Report,
  Sweep,
  Export,
  Events
};
// The command of a key code: the first row of the command table that lists it.
Command commandFor(int code);
// What the loop does after a command.
enum class After { Stay, Rebuild, EndProgram };
After runCommand(Command c);

// The commands that the loop runs (each does its own flashes, tones and delays).
void stepCommand(int minutes);  // -15 or +15
After acceptCommand();
After saveAndLeaveCommand();  // EndProgram after writing; Stay when refused
After leaveCommand();
void beepCommand();
// The rectification sweep of the birth day (Я я Z z, the button "ВРЕМЯ"): the chart screen
// is rebuilt afterwards without recomputing; a time chosen there becomes the set moment as a
// step leaves it (a stepped moment stays when the sweep is left with Esc).
void sweepCommand();
// The person's sweep over their local day of birth (the recorded moment ± 12 hours without
// a local entry), with their clock at every step in `local` (left empty without one).
Sweep sweepOfPerson(SweepLocalTimes& local);
// The person as stored, exported to EXPORT\<person file>.AAF (E e У у); the path written or
// what failed is shown where the report's messages stand.
void exportCommand();
// The events of the person's life (Ы ы S s, the button "СОБЫТИЯ"): listed, added, changed and
// deleted, each change written at once into the side file; the chart screen is rebuilt
// afterwards as after the sweep, and a minute taken there from a jump to an exact moment
// becomes the set moment as the sweep's does.
void eventsCommand();
// The events screen over the person's side file (life_events.cpp), with the events' search
// over the sweep's day from the set moment; the minute taken there, if one was.
std::optional<SetMoment> lifeEventsScreen();
// The sweep's event parts for the person and the sweep's window: the side file's events
// scored with the precise engine at every minute of its 96 quarter hours, and both engines'
// sign changes of the angles.
SweepEvents sweepEventsOf(const PersonRecord& person, const Sweep& sweep);

// ---- Time setting and small commands ----
// Brings a set moment back into range and rebuilds its texts (all but the second).
void normaliseSetMoment(SetMoment& m, MomentTexts& texts);
// One quarter-hour step of a set moment (minutes -15 or +15), normalised. The year is a
// 16-bit field: a step that would carry it past 32767 or before -32768 leaves the moment as
// it was, instead of wrapping round to the other end of the calendar.
void stepSetMoment(SetMoment& m, MomentTexts& texts, int minutes);
// Two digits with a leading "0" below 10.
std::string paddedNumber(int value);
bool isLeapYear(int year);
void drawNameBanner();
// The common frame of the analysis commands around one entry.
void runAnalysisScreen(const std::function<void()>& entry);

// After the record is saved: the new time and the one it replaces go into the person's side
// file UTIL\PERSONS\<name>.json; a side file that cannot be read is left as it is.
void noteRectifiedTime();

// ---- Portrait report ----
void reportCommand();
// The client's PDF, the wheel's SVG and the astrologer's sheet beside the report file (its
// DOS path): "" when all three are written, else the DOS path of the first that failed.
std::string writeReportDocuments(const std::string& dosFile);
// Lines 1..7 of the report for a name without trailing spaces and the birth texts.
std::vector<std::string> reportHeaderLines(std::string_view name, const MomentTexts& t,
                                           std::string_view monthName);

}  // namespace zodrin
