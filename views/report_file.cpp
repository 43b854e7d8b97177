// The open report file and the fixed order of the portrait text generators.
#include <cstdio>

#include "views/reports.h"

namespace zodrin {

ReportFile::ReportFile(std::string hostPath) : path_(std::move(hostPath)) {
  // Binary mode keeps the CR LF written by line() unchanged. A failed open throws nothing and
  // shows only in ok().
  file_ = std::fopen(path_.c_str(), "ab");
  ok_ = file_ != nullptr;
}

ReportFile::ReportFile(std::vector<std::string>& lines) : lines_(&lines) {}

ReportFile::~ReportFile() { close(); }

void ReportFile::line(std::string_view cp866) {
  // The list is tested first because file_ is null in that mode, and the next test would record a
  // failure.
  if (lines_) {
    lines_->emplace_back(cp866);
    return;
  }
  if (!file_) {
    ok_ = false;
    return;
  }
  auto* f = static_cast<std::FILE*>(file_);
  if (std::fwrite(cp866.data(), 1, cp866.size(), f) != cp866.size() ||
      std::fwrite("\r\n", 1, 2, f) != 2)
    ok_ = false;
}

// Buffered text may fail to reach the disk only here, so ok() is final after this call. Clearing
// file_ lets the destructor call it again harmlessly.
void ReportFile::close() {
  if (!file_) return;
  if (std::fclose(static_cast<std::FILE*>(file_)) != 0) ok_ = false;
  file_ = nullptr;
}

void runReportGenerators(ReportFile& f, const PersonRecord& p, const ChartRecord& c) {
  const Coordinates place = coordinatesOf(p);
  const Positions pos = positionsOf(c);
  auto g = [&](int k) { return criterionGroup(c, k); };
  const double T = c.T, st = c.RAMC;
  reportHeaderGen(f, T, st, place);
  reportGen1(f, p.sex, g(1), pos, c.CriterionVerdict, place);
  reportGen2(f, g(2), T, st, place, c.houseValue, c.Cusp);
  reportGen3(f, g(3));
  reportGen4(f, g(4), T, st, place);
  reportGen5(f, g(5), T, st, place, c.HousePosition, pos);
  // Group 8 goes between groups 5 and 6, so the calls don't follow the group numbers.
  reportGen8(f, p.sex, T, st, g(8), place);
  reportGen6(f, p.sex, g(6), T, st, place);
  reportGen7(f, p.sex, g(7), T, st, place);
}

}  // namespace zodrin
