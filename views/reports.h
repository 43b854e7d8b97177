// The report entries of the rectification program: the wheel drawing, the analysis
// screens and the portrait text generators, called by the chart screen with the values
// listed below. Their contents are ours; only the calls are fixed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart/chart.h"
#include "engine/civil/local_birth.h"
#include "store/records/person_record.h"

namespace zodrin {

// ---- The run's records, shared between the chart screen and the entries ----
// The one person and the one chart of the run, and what the chart screen shares with the
// entries (the free text, whether an analysis screen runs, how it was left). The shell fills them;
// the entries' adapters read them and hand the screens and generators what they draw from. A fresh
// run is `runRecords() = {}`.
struct RunRecords {
  PersonRecord person;
  ChartRecord chart;
  std::string sharedText;        // extraText, copied in before each analysis screen (<= 255)
  int16_t commandActive = 1;     // 1 while an analysis screen runs
  int16_t commandExitKey = 0;    // an entry that leaves it at 27 keeps the chart screen as it is
  civil::LocalBirth localBirth;  // the person's own clock, from the side file beside the record
};
// The records of the run: those a program's run object put in place (UseRunRecords: MERAN's
// entry owns its run and hands it down; a portrait being computed has its own), else one set
// of records for a program or test that put none in place. The entries read them only here.
RunRecords& runRecords();
// Puts `records` in place for its lifetime, then the earlier ones again.
class UseRunRecords {
 public:
  explicit UseRunRecords(RunRecords& records);
  ~UseRunRecords();
  UseRunRecords(const UseRunRecords&) = delete;
  UseRunRecords& operator=(const UseRunRecords&) = delete;

 private:
  RunRecords* previous_;
};

// ---- Values handed to the entries ----
struct Coordinates {
  int16_t latitudeDeg = 0, latitudeMin = 0, longitudeDeg = 0, longitudeMin = 0;
};
Coordinates coordinatesOf(const PersonRecord& p);

// Criterion group k (1..8): the scores and the verdict of one criterion, in the slot order
// of the chart record: groups 1..6 are criteria 1..6, group 7 is criterion 8 (scores 16-17,
// verdict slot 7: marriage and home), group 8 is criterion 7 (scores 18-20, verdict slot 8).
struct CriterionGroup {
  int index = 0;                  // 1..8
  std::array<double, 3> score{};  // score[0 .. count-1]
  int count = 0;                  // 3, 3, 3, 2, 2, 2, 2, 3
  int firstSlot = 0;              // first CriterionScore slot
  int16_t verdict = 0;            // 7, 10 or 2
};
CriterionGroup criterionGroup(const ChartRecord& c, int k);

// All positions: twelve longitudes, twelve cusps and twelve grades (index 1..12).
struct Positions {
  std::array<double, 13> longitude{}, cusp{}, grade{};
};
Positions positionsOf(const ChartRecord& c);

// The open report file: appends CP866 lines ended by CR LF; remembers the first failure.
// Built on a list of lines instead, it collects them (a portrait shown on the screen).
class ReportFile {
 public:
  explicit ReportFile(std::string hostPath);  // opens for appending
  explicit ReportFile(std::vector<std::string>& lines);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  void line(std::string_view cp866 = {});
  bool ok() const { return ok_; }
  void close();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  void* file_ = nullptr;
  std::vector<std::string>* lines_ = nullptr;
  bool ok_ = true;
};

// ---- The entries ----
void prepareChart();
// houseValue is computed with the chart (engine/chart); the chart assembly calls it.
void drawWheel(std::array<double, 21>& scores, std::array<int16_t, 9> verdicts);
void bannerPrepare();
std::string convertName(std::string name255);  // CP866 in; first 8 characters name the folder

// Analysis screens: each draws its own full screen and returns when the user leaves.
void screenH(char& sex, const ChartRecord& c, double T, double siderealTime, Coordinates place);
void screen4(double& T, double& siderealTime, Coordinates place,
             const std::array<int16_t, 13>& houses, const Positions& pos);
void screenF(int16_t& overlayCounter);
void screenD(double& T, double& siderealTime, Coordinates place);
void screenPeriod(char& sex, double T, double siderealTime, Coordinates place);
void screenC(char& sex, double T, double siderealTime, Coordinates place);
void screen1(double& T, double& siderealTime, Coordinates place,
             const std::array<int16_t, 13>& houses, const Positions& pos,
             const std::array<CriterionGroup, 9>& groups);
void screenCentre(double T, double siderealTime, Coordinates place);

// Report generators, called in this order on the file opened for appending.
void reportHeaderGen(ReportFile& f, double T, double siderealTime, Coordinates place);
void reportGen1(ReportFile& f, char sex, const CriterionGroup& g1, const Positions& pos,
                const std::array<int16_t, 9>& verdicts, Coordinates place);
void reportGen2(ReportFile& f, const CriterionGroup& g2, double T, double siderealTime,
                Coordinates place, const std::array<int16_t, 13>& houseValues,
                const std::array<double, 13>& cusps);
void reportGen3(ReportFile& f, const CriterionGroup& g3);
void reportGen4(ReportFile& f, const CriterionGroup& g4, double T, double siderealTime,
                Coordinates place);
void reportGen5(ReportFile& f, const CriterionGroup& g5, double T, double siderealTime,
                Coordinates place, const std::array<int16_t, 13>& houses, const Positions& pos);
void reportGen8(ReportFile& f, char sex, double T, double siderealTime, const CriterionGroup& g8,
                Coordinates place);
void reportGen6(ReportFile& f, char sex, const CriterionGroup& g6, double T, double siderealTime,
                Coordinates place);
void reportGen7(ReportFile& f, char sex, const CriterionGroup& g7, double T, double siderealTime,
                Coordinates place);

// Runs the nine generators in their fixed order with the values each receives.
void runReportGenerators(ReportFile& f, const PersonRecord& p, const ChartRecord& c);

}  // namespace zodrin
