// The person a module is handed: UTIL\BUF line 2 names the record in UTIL\ARCHIVES.
#pragma once

#include <string>

#include "store/records/person_record.h"

namespace zodrin::modules {

struct CurrentPerson {
  std::string file;  // the person file name ("0001")
  PersonRecord person;
  std::string problem;  // CP866, for the screen: what could not be read; empty when all was
};
CurrentPerson readCurrentPerson();

// "HH:MM:SS  DD.MM.YYYY" of a record's moment, and of a side file's "YYYY-MM-DDTHH:MM:SS".
std::string momentText(const PersonRecord& p);
std::string momentText(const std::string& isoMoment);

}  // namespace zodrin::modules
