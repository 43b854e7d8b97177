// The documents beside the portrait report (views/documents): the client's PDF, the wheel
// as SVG and the astrologer's sheet, named after the report file.
#include "platform/dos.h"
#include "views/documents/documents.h"
#include "store/records/side_file.h"
#include "views/reports.h"
#include "programs/meran/shell.h"

namespace zodrin {

std::string writeReportDocuments(const std::string& dosFile) {
  // The record's moment when MERAN started is the time the report's chart was found from.
  PersonRecord recorded = runRecords().person;
  if (const auto start = civil::parseDateTime(shellState().startMoment)) {
    recorded.birthYear = static_cast<int16_t>(start->year);
    recorded.birthMonth = static_cast<int16_t>(start->month);
    recorded.birthDay = static_cast<int16_t>(start->day);
    recorded.birthHour = static_cast<int16_t>(start->hour);
    recorded.birthMinute = static_cast<int16_t>(start->minute);
    recorded.birthSecond = static_cast<int16_t>(start->second);
  }
  const documents::DocumentFacts facts =
      documents::personFacts(runRecords().person, runRecords().chart, recorded,
                             dos::hostPath(kPersonsFolder), shellState().personFileName);
  const std::string host = dos::hostPath(dosFile);
  for (const documents::WrittenDocument& w : documents::writeDocuments(facts, host))
    if (!w.error.empty()) return dosFile + w.path.substr(host.size());
  return {};
}

}  // namespace zodrin
