// The person's side file keeps every rectified time with the moment the record held before
// (store/records/side_file.h), so that what follows the save can show both.
#include <cstdio>

#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "store/records/archive.h"
#include "store/records/side_file.h"
#include "views/reports.h"
#include "programs/meran/shell.h"

namespace zodrin {

void noteRectifiedTime() {
  const std::string& file = shellState().personFileName;
  if (sideFileIn(dos::hostPath(kPersonsFolder), file).empty()) return;
  // The record is saved already and stays what counts: a side file that cannot be kept up
  // is named on stderr (the program ends now) and never rewritten from nothing.
  const std::string problem = archive::updateSideFile(
      archive::Folders::of(dos::hostPath(".")), file, [&](PersonSide& side) {
        addRectified(side, shellState().startMoment, recordMoment(runRecords().person), savedNow());
      });
  if (!problem.empty())
    std::fprintf(stderr, "MERAN: %s; the rectified time is not added to it\n", problem.c_str());
}

}  // namespace zodrin
