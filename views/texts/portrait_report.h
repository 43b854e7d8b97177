// The portrait report as MERAN writes it and WEMS shows it: its first seven lines (the name
// and the presumed time of birth), the report generators' texts, the folder and the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/civil/local_birth.h"
#include "store/records/person_record.h"

namespace zodrin {

inline constexpr std::string_view kPortraitFolder = "PORTRAIT";
// The name as the generators read it: padded with spaces to this length.
inline constexpr size_t kPortraitNameLength = 16;

// The genitive month name of 1..12 ("января" …), empty outside.
std::string_view genitiveMonthName(int month);

// Lines 1..7: empty, the name (without trailing spaces) centred on 62 columns, empty, the
// words for presumed time of birth, then 15 spaces, the time, two spaces and the date in
// words ("07:05:30  12 июня 1978 года."), two empty lines.
std::vector<std::string> reportTitleLines(std::string_view name, std::string_view time,
                                          std::string_view dateInWords);
// The same for a person as the record holds it.
std::vector<std::string> reportTitleLines(const PersonRecord& p);

// The report generators' lines, in their fixed order, for the run's records (runRecords():
// the person with a name padded to 16 characters, and its chart).
std::vector<std::string> reportGeneratorLines();

// The whole portrait of a person, its chart and the person's own clock, as MERAN writes it
// and WEMS shows it: the title lines, the lines on UT and the person's clock and place, the
// generators' texts. It reads and changes no run's state (the generators run on records of
// their own).
std::vector<std::string> portraitLines(const PersonRecord& person, const ChartRecord& chart,
                                       const civil::LocalBirth& localBirth);

// The report folder's name: the converted name's first 8 characters, "XXXXXXX" when nothing
// is left; the folder "PORTRAIT\" + that + "." + characters 2..4 of the person file name;
// the file inside it, named after the birth time ("07-05-30").
std::string reportDirNameOf(std::string_view name);
std::string reportFolderPath(std::string_view reportDirName, std::string_view personFileName);
std::string reportFileNameOf(const PersonRecord& p);

// Writes the lines as the report (CP866, CR LF), replacing an earlier one whole; PORTRAIT
// and the person's folder are made when missing. "" when done, else the DOS path at fault.
std::string writeReportFile(const std::string& folder, const std::string& file,
                            const std::vector<std::string>& lines);

}  // namespace zodrin
