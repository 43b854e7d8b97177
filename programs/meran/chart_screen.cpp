// The chart screen: the wheel, the birth and set times, the step buttons, and the command
// loop that reads keys and mouse zones until a command leaves it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "engine/houses/houses.h"
#include "views/screens/parenthood_panel.h"
#include "store/records/records.h"
#include "views/reports.h"
#include "views/screens/sweep_screen.h"
#include "views/wheel.h"
#include "programs/meran/shell.h"
#include "engine/sweep/sweep.h"
#include "platform/mouse/mouse.h"

namespace zodrin {
namespace {

constexpr int kLeaveLoop = 1000;

using wheel::kAcceptButton;
using wheel::kAnalysisFButton;
using wheel::kEscButton;
using wheel::kEscZone;
using wheel::kEventsButton;
using wheel::kReportButton;
using wheel::kSaveButton;
using wheel::kStepBackButton;
using wheel::kStepForwardButton;
using wheel::kSweepButton;
using wheel::Round;
using wheel::roundZone;
constexpr Rect kSetTimeArea{500, 62, 640, 96};

struct Zone {
  Rect r;
  int code;
};
// The mouse zones in the order they are tested; a later zone overrides an earlier one. Each
// is the rectangle of the button drawn there (the leave zone one row taller: kEscZone) with
// the code of one of its command's keys. The sweep's zone comes after the sixteen of the
// chart screen, so that their order stays.
constexpr Zone kZones[18] = {
    {kEscZone, 27},
    {roundZone(Round::Top), 144},         // Р
    {roundZone(Round::UpperRight), 36},   // $
    {roundZone(Round::Right), 131},       // Г
    {roundZone(Round::UpperLeft), 46},    // .
    {roundZone(Round::Left), 67},         // C
    {kReportButton, 65},                  // A
    {roundZone(Round::LowerRight), 130},  // В
    {roundZone(Round::Bottom), 33},       // !
    {roundZone(Round::LowerLeft), 146},   // Т
    {roundZone(Round::Centre), 42},       // *
    {kAnalysisFButton, 70},               // F
    {kStepBackButton, 75},                // K, the left arrow's scan code
    {kAcceptButton, 13},                  // Enter
    {kStepForwardButton, 77},             // M, the right arrow's scan code
    {kSaveButton, 133},                   // Е
    {kSweepButton, 159},                  // Я
    {kEventsButton, 155},                 // Ы
};

// The command table: key codes (CP866 for the Cyrillic layout) and their command; the
// first row that lists a code wins.
struct Row {
  int codes[4];
  int count;
  Command command;
};
constexpr Row kCommandTable[] = {
    {{27}, 1, Command::Leave},
    {{133, 165, 84, 116}, 4, Command::SaveAndLeave},  // Е е T t
    {{144, 224, 72, 104}, 4, Command::ScreenH},       // Р р H h
    {{36, 52}, 2, Command::Screen4},                  // $ 4
    {{130, 162, 68, 100}, 4, Command::ScreenD},       // В в D d
    {{33, 49}, 2, Command::Screen1},                  // ! 1
    {{158, 238, 46, 62}, 4, Command::ScreenPeriod},   // Ю ю . >
    {{225, 145, 67, 99}, 4, Command::ScreenC},        // с С C c
    {{146, 226, 78, 110}, 4, Command::Parenthood},    // Т т N n
    {{75}, 1, Command::StepBack},                     // Left arrow, K
    {{77}, 1, Command::StepForward},                  // Right arrow, M
    {{13}, 1, Command::Accept},                       // Enter
    {{131, 163, 85, 117}, 4, Command::Beep},          // Г г U u
    {{42, 56}, 2, Command::WheelCentre},              // * 8
    {{128, 160, 70, 102}, 4, Command::ScreenF},       // А а F f
    {{59}, 1, Command::ScreenF},                      // F1 (its scan code; ; gives it too)
    {{65, 97, 148, 228}, 4, Command::Report},         // A a Ф ф
    {{159, 239, 90, 122}, 4, Command::Sweep},         // Я я Z z
    {{147, 227, 69, 101}, 4, Command::Export},        // У у E e
    {{155, 235, 83, 115}, 4, Command::Events},        // Ы ы S s
};

void fill(const Rect& r, int colour) {
  gfx::setFillStyle(gfx::FillPattern::Solid, colour);
  gfx::bar(r.x1, r.y1, r.x2, r.y2);
}

void outline(const Rect& r, int colour) {
  gfx::setLineStyle(gfx::LineStyle::Solid);
  gfx::setColor(colour);
  gfx::rectangle(r.x1, r.y1, r.x2, r.y2);
}

void text(int x, int y, int colour, gfx::HJust h, gfx::VJust v, std::string_view s) {
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(h, v);
  gfx::setColor(colour);
  gfx::outTextXY(x, y, s);
}

// A button's flash: outline in colour 2, a pause, outline in colour 10 again. The cursor
// is shown during the pause and hidden when this returns.
void flash(const Rect& r, int ms) {
  mouse::mouseHide();
  outline(r, gfx::Green);
  mouse::mouseShow();
  con::delay(ms);
  mouse::mouseHide();
  outline(r, gfx::LightGreen);
}

void stepButton(const Rect& r, std::string_view label) {
  fill(r, gfx::LightGreen);
  fill({r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1}, gfx::Black);
  fill({r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2}, gfx::LightGreen);
  text((r.x1 + r.x2) / 2, 110, gfx::Black, gfx::HJust::Centre, gfx::VJust::Centre, label);
}

MomentTexts birthTextsOf(const PersonRecord& p) {
  return {std::to_string(p.birthDay), paddedNumber(p.birthMonth),  std::to_string(p.birthYear),
          paddedNumber(p.birthHour),  paddedNumber(p.birthMinute), paddedNumber(p.birthSecond)};
}

SetMoment birthMomentOf(const PersonRecord& p) {
  return {p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute};
}

std::string timeText(const MomentTexts& t) { return t.hour + ":" + t.minute + ":" + t.second; }
std::string dateText(const MomentTexts& t) { return t.day + "." + t.month + "." + t.year; }

MomentTexts textsOf(const civil::DateTime& t) {
  return {std::to_string(t.day), paddedNumber(t.month),  std::to_string(t.year),
          paddedNumber(t.hour),  paddedNumber(t.minute), paddedNumber(t.second)};
}

// The person's clock at a moment of the record's fields, when the side file gives one.
std::optional<civil::LocalClock> localClockOf(const MomentTexts& ut) {
  if (!runRecords().localBirth.hasClock()) return std::nullopt;
  try {
    return civil::clockAt(runRecords().localBirth,
                          {std::stoi(ut.year), std::stoi(ut.month), std::stoi(ut.day),
                           std::stoi(ut.hour), std::stoi(ut.minute), std::stoi(ut.second)});
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The set moment: on the person's clock first with UT under it when the side file gives
// that clock, else UT alone where it always stood.
void drawSetMoment(const MomentTexts& setTexts) {
  if (const auto clock = localClockOf(setTexts)) {
    const MomentTexts local = textsOf(clock->local);
    text(630, 65, gfx::Red, gfx::HJust::Right, gfx::VJust::Top,
         timeText(local) + std::string(" местн."_cp866));
    text(630, 75, gfx::Red, gfx::HJust::Right, gfx::VJust::Top, dateText(local));
    text(630, 87, gfx::Red, gfx::HJust::Right, gfx::VJust::Top, timeText(setTexts) + " UT");
    return;
  }
  text(545, 70, gfx::Black, gfx::HJust::Right, gfx::VJust::Top, "UT");
  text(550, 70, gfx::Red, gfx::HJust::Left, gfx::VJust::Top, timeText(setTexts));
  text(550, 83, gfx::Red, gfx::HJust::Left, gfx::VJust::Top, dateText(setTexts));
}

// The birth time as recorded, until a save replaces it (Enter only moves the chart's
// moment): on the person's clock, then UT, when the side file gives that clock.
void drawRecordedMoment(const MomentTexts& recorded) {
  if (const auto clock = localClockOf(recorded)) {
    const MomentTexts local = textsOf(clock->local);
    text(630, 10, gfx::Black, gfx::HJust::Right, gfx::VJust::Top, "ВРЕМЯ РОЖДЕНИЯ:"_cp866);
    text(630, 25, gfx::Blue, gfx::HJust::Right, gfx::VJust::Top,
         timeText(local) + " " + dateText(local) + std::string(" местное"_cp866));
    text(630, 38, gfx::Blue, gfx::HJust::Right, gfx::VJust::Top,
         timeText(recorded) + " " + dateText(recorded) + " UT");
    text(630, 52, gfx::Black, gfx::HJust::Right, gfx::VJust::Top, "УСТАНОВИТЬ:"_cp866);
    return;
  }
  text(630, 10, gfx::Black, gfx::HJust::Right, gfx::VJust::Top, "ВРЕМЯ РОЖДЕНИЯ:"_cp866);
  text(630, 55, gfx::Black, gfx::HJust::Right, gfx::VJust::Top, "УСТАНОВИТЬ:"_cp866);
  text(545, 25, gfx::Black, gfx::HJust::Right, gfx::VJust::Top, "UT");
  text(550, 25, gfx::Blue, gfx::HJust::Left, gfx::VJust::Top, timeText(recorded));
  text(550, 38, gfx::Blue, gfx::HJust::Left, gfx::VJust::Top, dateText(recorded));
}

// The screen after the set moment moved (cursor hidden): the new set texts, and the save
// button removed (and no longer offered: ShellState::saveOffered), since saving is offered
// again only on a rebuilt screen.
void showMovedSetMoment() {
  fill(kSetTimeArea, gfx::LightGray);
  drawSetMoment(shellState().setTexts);
  fill(kSaveButton, gfx::LightGray);
  shellState().saveOffered = false;
}

bool beyondPolarLimit(const PersonRecord& p) {
  return std::fabs(p.latitudeDeg + p.latitudeMin / 60.0) > PolarLimit;
}

void drawNoticeLine(const std::vector<std::string>& noticeLines, size_t i) {
  text(14, 34 + 12 * static_cast<int>(i), gfx::Red, gfx::HJust::Left, gfx::VJust::Top,
       noticeLines[i]);
}

void drawNoticeLines(const std::vector<std::string>& noticeLines) {
  for (size_t i = 0; i < noticeLines.size(); ++i) drawNoticeLine(noticeLines, i);
}

// The polar notice stands for the chart last computed.
void notePolarLimit(std::vector<std::string>& noticeLines, const PersonRecord& person) {
  const std::string polar("ПОЛЯРНАЯ ШИРОТА: ДОМА ПО ЭКВАТОРУ"_cp866);
  std::erase(noticeLines, polar);
  if (beyondPolarLimit(person)) noticeLines.push_back(polar);
}

}  // namespace

void buildChartScreen() {
  ShellState& shell = shellState();
  const PersonRecord& person = runRecords().person;
  shell.redrawRequested = 0;
  shell.hintedButton = -1;  // the strip is drawn anew, empty
  shell.set = birthMomentOf(person);
  mouse::mouseHide();
  if (shell.chartState < 2) {
    prepareChart();
    computeChart(person, runRecords().chart);
    shell.chartState = 2;
    notePolarLimit(shell.noticeLines, person);
  }
  gfx::setRGBPalette(3, 63, 57, 63);
  fill({0, 0, 640, 480}, gfx::LightGray);
  gfx::setRGBPalette(4, 45, 0, 0);
  gfx::setColor(gfx::DarkGray);
  gfx::circle(320, 240, 180);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Cyan);
  gfx::floodFill(320, 240, gfx::DarkGray);
  gfx::setColor(gfx::DarkGray);
  gfx::circle(320, 240, 107);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightCyan);
  gfx::floodFill(320, 240, gfx::DarkGray);

  drawWheel(runRecords().chart.CriterionScore, runRecords().chart.CriterionVerdict);
  shell.saveOffered = true;
  mouse::mouseHide();
  drawNameBanner();
  drawNoticeLines(shell.noticeLines);

  if (person.birthMonth >= 1 && person.birthMonth <= 12)
    shell.monthName = std::string(genitiveMonthName(person.birthMonth));
  shell.birthTexts = birthTextsOf(person);
  shell.setTexts = shell.birthTexts;
  const MomentTexts& birthTexts = shell.birthTexts;
  const auto start = civil::parseDateTime(shell.startMoment);
  drawRecordedMoment(start ? textsOf(*start) : birthTexts);
  shell.reportFileName = birthTexts.hour + "-" + birthTexts.minute + "-" + birthTexts.second;
  drawSetMoment(shell.setTexts);

  stepButton(kStepBackButton, "\x1B");
  stepButton(kAcceptButton, "Enter");
  stepButton(kStepForwardButton, "\x1A");
  mouse::mouseShow();
  shell.timeStepped = 0;
}

int readCommandCode() {
  int code = 0;
  // An extended key reads as 0 now and as its scan code on the next pass.
  if (con::keyPressed()) code = con::readKey();
  if (mouse::mouseButtonDown()) {
    for (const Zone& z : kZones)
      if (mouse::mouseInRect(z.r)) code = z.code;
  }
  return code;
}

Command commandFor(int code) {
  for (const Row& row : kCommandTable)
    for (int i = 0; i < row.count; ++i)
      if (row.codes[i] == code) return row.command;
  return Command::None;
}

void stepCommand(int minutes) {
  const Rect& r = minutes < 0 ? kStepBackButton : kStepForwardButton;
  shellState().timeStepped = 1;
  mouse::mouseHide();
  outline(r, gfx::Green);
  mouse::mouseShow();
  con::sound(minutes < 0 ? 150 : 250);
  con::delay(50);
  con::noSound();
  mouse::mouseHide();
  outline(r, gfx::LightGreen);
  stepSetMoment(shellState().set, shellState().setTexts, minutes);
  showMovedSetMoment();
  mouse::mouseShow();
  con::delay(600);
}

After acceptCommand() {
  if (shellState().timeStepped != 1) return After::Stay;
  mouse::mouseHide();
  outline(kAcceptButton, gfx::Green);
  mouse::mouseShow();
  con::delay(700);
  mouse::mouseHide();
  outline(kAcceptButton, gfx::LightGreen);
  mouse::mouseShow();
  con::delay(700);
  mouse::mouseHide();
  PersonRecord& person = runRecords().person;
  const SetMoment& set = shellState().set;
  person.birthDay = set.day;
  person.birthMonth = set.month;
  person.birthYear = set.year;
  person.birthHour = set.hour;
  person.birthMinute = set.minute;
  if (runRecords().commandExitKey != 27) {
    shellState().chartState = 1;
    runRecords().commandActive = 1;
  }
  return After::Rebuild;
}

After saveAndLeaveCommand() {
  if (!shellState().saveOffered) return After::Stay;
  flash(kSaveButton, 500);
  prepareChart();
  const std::string& personFileName = shellState().personFileName;
  if (!isSafePersonFileName(personFileName) || shellState().startUpReadFailed) {
    // The name would lead out of the archive folder (or is empty), or the person was never
    // read: nothing is written.
    const std::string refused = std::string("ЗАПИСЬ НЕВОЗМОЖНА: "_cp866) + personRecordPath();
    std::vector<std::string>& noticeLines = shellState().noticeLines;
    if (std::find(noticeLines.begin(), noticeLines.end(), refused) == noticeLines.end()) {
      noticeLines.push_back(refused);
      drawNoticeLine(noticeLines, noticeLines.size() - 1);
    }
    mouse::mouseShow();
    return After::Stay;
  }
  // The record first, so that "Q" never announces a save that failed; each file is
  // replaced whole, so a failed write leaves the old one as it was.
  std::string failed;
  if (const DosCode code =
          writePersonRecord(dos::hostPath(std::string(kArchiveFolder)), personFileName,
                            runRecords().person, runRecords().chart.BodyStrength, &failed);
      code != DosCode::Ok)
    dos::runtimeError(code, dos::faultPath(personRecordPath(), failed));
  noteRectifiedTime();
  if (const DosCode code = writeExchangeFile(dos::hostPath(kExchangeFile), Status::Rectified,
                                             personFileName, true, &failed);
      code != DosCode::Ok)
    dos::runtimeError(code, dos::faultPath(kExchangeFile, failed));
  return After::EndProgram;
}

After leaveCommand() {
  mouse::mouseHide();
  outline(kEscButton, gfx::LightGray);
  con::delay(500);
  std::string failed;
  if (const DosCode code = writeExchangeFile(dos::hostPath(kExchangeFile), Status::Escape,
                                             shellState().personFileName, false, &failed);
      code != DosCode::Ok)
    dos::runtimeError(code, dos::faultPath(kExchangeFile, failed));
  return After::EndProgram;
}

void beepCommand() {
  con::delay(300);
  con::sound(700);
  con::delay(100);
  con::noSound();
}

void sweepCommand() {
  const SetMoment before = shellState().set;
  const bool stepped = shellState().timeStepped == 1;
  flash(kSweepButton, 300);
  SweepLocalTimes local;
  const Sweep sweep = sweepOfPerson(local);
  const SweepEvents events = sweepEventsOf(runRecords().person, sweep);
  const std::optional<SetMoment> chosen =
      sweepScreen(runRecords().person, sweep, before, &local, &events);
  // Rebuilt as after an analysis screen: the chart stays, the set moment starts again from
  // the birth moment, and then takes the chosen (or the earlier stepped) time.
  buildChartScreen();
  if (!chosen && !stepped) return;
  shellState().set = chosen.value_or(before);
  normaliseSetMoment(shellState().set, shellState().setTexts);
  shellState().timeStepped = 1;
  mouse::mouseHide();
  showMovedSetMoment();
  mouse::mouseShow();
}

void eventsCommand() {
  const SetMoment before = shellState().set;
  const bool stepped = shellState().timeStepped == 1;
  flash(kEventsButton, 300);
  const std::optional<SetMoment> chosen = lifeEventsScreen();
  // Rebuilt as after the sweep: the chart stays, the set moment takes the minute chosen
  // there (or the earlier stepped one).
  buildChartScreen();
  if (!chosen && !stepped) return;
  shellState().set = chosen.value_or(before);
  normaliseSetMoment(shellState().set, shellState().setTexts);
  shellState().timeStepped = 1;
  mouse::mouseHide();
  showMovedSetMoment();
  mouse::mouseShow();
}

After runCommand(Command c) {
  PersonRecord& person = runRecords().person;
  ChartRecord& chart = runRecords().chart;
  const Coordinates place = coordinatesOf(person);
  switch (c) {
    case Command::None:
      return After::Stay;
    case Command::Leave:
      return leaveCommand();
    case Command::SaveAndLeave:
      return saveAndLeaveCommand();
    case Command::ScreenH:
      runAnalysisScreen([&] { screenH(person.sex, chart, chart.T, chart.RAMC, place); });
      return After::Rebuild;
    case Command::Screen4:
      runAnalysisScreen(
          [&] { screen4(chart.T, chart.RAMC, place, chart.HousePosition, positionsOf(chart)); });
      return After::Rebuild;
    case Command::ScreenD:
      runAnalysisScreen([&] { screenD(chart.T, chart.RAMC, place); });
      return After::Rebuild;
    case Command::Screen1:
      runAnalysisScreen([&] {
        std::array<CriterionGroup, 9> groups{};
        for (int k = 1; k <= 8; ++k) groups[k] = criterionGroup(chart, k);
        screen1(chart.T, chart.RAMC, place, chart.HousePosition, positionsOf(chart), groups);
      });
      return After::Rebuild;
    case Command::ScreenPeriod:
      runAnalysisScreen([&] { screenPeriod(person.sex, chart.T, chart.RAMC, place); });
      return After::Rebuild;
    case Command::ScreenC:
      runAnalysisScreen([&] { screenC(person.sex, chart.T, chart.RAMC, place); });
      return After::Rebuild;
    case Command::Parenthood:
      runAnalysisScreen([&] {
        parenthoodPanel(person.sex, chart.T, chart.RAMC, place.latitudeDeg, place.latitudeMin,
                        place.longitudeDeg, place.longitudeMin);
      });
      return After::Rebuild;
    case Command::StepBack:
      stepCommand(-15);
      return After::Stay;
    case Command::StepForward:
      stepCommand(15);
      return After::Stay;
    case Command::Accept:
      return acceptCommand();
    case Command::Beep:
      beepCommand();
      return After::Stay;
    case Command::WheelCentre: {
      // The chart screen is not rebuilt afterwards: whatever the entry covers is put back.
      mouse::mouseHide();
      const gfx::SavedArea screen = gfx::saveArea(0, 0, gfx::kMaxX, gfx::kMaxY);
      screenCentre(chart.T, chart.RAMC, place);
      mouse::mouseHide();
      gfx::restoreArea(screen);
      mouse::mouseShow();
      return After::Stay;
    }
    case Command::ScreenF:
      flash(kAnalysisFButton, 500);
      runAnalysisScreen([&] { screenF(shellState().overlayCounter); });
      return After::Rebuild;
    case Command::Report:
      reportCommand();
      return After::Stay;
    case Command::Sweep:
      sweepCommand();
      return After::Stay;
    case Command::Export:
      exportCommand();
      return After::Stay;
    case Command::Events:
      eventsCommand();
      return After::Stay;
  }
  return After::Stay;
}

void chartScreen() {
  buildChartScreen();
  for (int code = 0; code != kLeaveLoop;) {
    showRoundButtonHint();
    code = readCommandCode();
    const After after = runCommand(commandFor(code));
    if (after == After::EndProgram) dos::exitProgram(0);
    if (after == After::Rebuild && runRecords().commandExitKey != 27) {
      shellState().redrawRequested = 1;
      code = kLeaveLoop;
    }
  }
}

}  // namespace zodrin
