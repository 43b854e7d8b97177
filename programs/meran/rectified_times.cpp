// The person's side file keeps every rectified time with the moment the record held before
// (store/records/side_file.h), so that what follows the save can show both.
#include <cstdio>

#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "store/records/side_file.h"
#include "views/reports.h"
#include "programs/meran/shell.h"

namespace zodrin {

void noteRectifiedTime() {
  const std::string& file = shellState.personFileName;
  const std::filesystem::path path = sideFileIn(dos::hostPath(kPersonsFolder), file);
  if (path.empty()) return;
  SideRead read = readSideFile(path, file);
  // The record is saved already and stays what counts: a side file that cannot be kept up
  // is named on stderr (the program ends now) and never rewritten from nothing.
  if (read.status == SideStatus::Unreadable) {
    std::fprintf(stderr, "MERAN: %s; the rectified time is not added to it\n",
                 read.problem.c_str());
    return;
  }
  PersonSide& side = read.side;
  if (read.status == SideStatus::Missing) side.file = file;
  addRectified(side, shellState.startMoment, recordMoment(runRecords.person), savedNow());
  if (const DosCode code = writeSideFile(path, side); code != DosCode::Ok)
    std::fprintf(stderr, "MERAN: %s: not written (%s); the record is saved\n", path.c_str(),
                 std::string(dos::errorMessage(code)).c_str());
}

}  // namespace zodrin
