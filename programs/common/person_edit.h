// KOLB's form over a person of the archive (KOLT starts it as "EXE EDIT 0003"): the form
// filled in from the record and its side file, and what the saved form changes. Only what
// the user changed is changed: a field left as it was keeps the record's value, so editing a
// name never moves a rectified birth time. Pure: no screen, no files.
#pragma once

#include <optional>
#include <string>

#include "programs/common/person_form.h"
#include "store/records/archive.h"

namespace zodrin::modules {

struct PersonEdit {
  archive::EditSession session;
  std::optional<PersonSide> side;  // the side file as it was read, when it could be
  FormValues opened;               // the form as it was filled in
  bool localEntry = false;         // its date and time are the side file's local entry, not UT
};

// The person file name of "EDIT NNNN" on the command line, or nothing.
std::optional<std::string> editRequested(int argc, char** argv);

// The form of a person: the full name, place, comment and local entry of the side file
// where it has them (the local entry only while the record still holds the moment it was
// written for), else the record's fields with its Universal Time at the offset +0.
PersonEdit startEdit(archive::EditSession session, const SideRead& side);

// The local date, time, calendar, zone or offset changed: the moment is the form's again.
bool momentChanged(const PersonEdit& edit, const FormValues& values);

// The record of the saved form: each group of fields (name, sex, moment, latitude, longitude,
// text) the form's where it was changed, the record's as opened otherwise. `reading` is the
// form's moment, used only when it changed.
PersonRecord editedRecord(const PersonEdit& edit, const FormValues& values,
                          const civil::Reading& reading);

// The side file's part: the full name, sex, comment, place and local entry the form changed,
// with a history line for each that the record's own changes do not tell.
archive::SideEdit sideEditFor(const PersonEdit& edit, const FormValues& values,
                              const std::optional<PickedPlace>& picked,
                              const civil::Conversion& conversion, const civil::Reading& reading,
                              const PersonRecord& edited);

}  // namespace zodrin::modules
