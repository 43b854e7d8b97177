/*
 * Finds the person named in the exchange file, reads the record, and writes birth moments as text.
 * Each reading step runs only if the one before it succeeded, and the first failure sets problem,
 * so a caller must look at problem before using person. Both kinds of moment end in one format, so
 * they can be shown side by side.
 */
#include "programs/common/current_person.h"

#include <cstdio>

#include "programs/common/module_screen.h"
#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "store/records/records.h"

namespace zodrin::modules {

using namespace zodrin::literals;

CurrentPerson readCurrentPerson() {
  CurrentPerson c;
  if (readExchangeFile(dos::hostPath(kExchangeFile), c.file) != DosCode::Ok) {
    c.problem = std::string("НЕ ПРОЧИТАН: "_cp866) + std::string(kExchangeFile);
  } else if (c.file.empty()) {
    c.problem = std::string("Персона не выбрана: в "_cp866) + std::string(kExchangeFile) +
                std::string(" нет имени файла"_cp866);
  } else if (readPersonRecord(dos::hostPath(kArchiveFolder), c.file, c.person) != DosCode::Ok) {
    c.problem = std::string("НЕ ПРОЧИТАН: "_cp866) + std::string(kArchiveFolder) + c.file;
  }
  return c;
}

std::string momentText(const PersonRecord& p) {
  char s[64];
  std::snprintf(s, sizeof s, "%02d:%02d:%02d  %02d.%02d.%d", p.birthHour, p.birthMinute,
                p.birthSecond, p.birthDay, p.birthMonth, p.birthYear);
  return s;
}

std::string momentText(const std::string& iso) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // All six numbers must be found, otherwise the text is returned unchanged: "1978-05-12" yields
  // three and stays as it is.
  if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second) !=
      6)
    return iso;
  PersonRecord p;
  p.birthYear = static_cast<int16_t>(year);
  p.birthMonth = static_cast<int16_t>(month);
  p.birthDay = static_cast<int16_t>(day);
  p.birthHour = static_cast<int16_t>(hour);
  p.birthMinute = static_cast<int16_t>(minute);
  p.birthSecond = static_cast<int16_t>(second);
  return momentText(p);
}

}  // namespace zodrin::modules
