// The new-person form of KOLB: its fields, the check of each field and the person record
// the filled form gives. Pure: no screen, no files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rectify/analysis/chart.h"

namespace zodrin::modules {

enum class FieldKind { Name, Sex, Number, NorthSouth, EastWest, Text };

struct FormField {
  std::string_view label;  // CP866
  FieldKind kind;
  int maxLength;  // characters the field takes
  int min, max;   // range of a number field
};

enum FieldIndex : int {
  kName,
  kSex,
  kDay,
  kMonth,
  kYear,
  kHour,
  kMinute,
  kSecond,
  kLatDeg,
  kLatMin,
  kLatSide,
  kLonDeg,
  kLonMin,
  kLonSide,
  kExtraText,
  kFieldCount
};

const std::array<FormField, kFieldCount>& formFields();

using FormValues = std::array<std::string, kFieldCount>;  // CP866 text of each field

// The message for a value out of range (CP866), or nothing when the field is valid.
// The day is also checked against the month and year once those are valid.
std::optional<std::string> checkField(int index, const FormValues& values);
// The first field of 0..last that is not valid, or -1.
int firstInvalidField(const FormValues& values, int last = kFieldCount - 1);

// A key typed into a one-letter field as the letter it stands for: the Cyrillic letters
// and the Latin keys they share on a Russian keyboard, in capitals (0 when it is none).
char letterFieldKey(FieldKind kind, int key);

// The record of a valid form: south and west as negative degrees and minutes.
PersonRecord personFromForm(const FormValues& values);
// Lines 1..13 of a person record.
std::vector<std::string> personRecordLines(const PersonRecord& person);

}  // namespace zodrin::modules
