// The documents beside the portrait report: the client's PDF (A4: the person, the place,
// the recorded and the rectified birth time, the date of writing, the wheel, the chart table
// and one section per theme in the client's language), the wheel as an SVG of its own, and
// the astrologer's one-page sheet (the wheel, the eight verdicts, the sweep of the whole
// birth day and its variants).
//
// Each is made whole in memory and only then written, by replacing the file beside itself as
// every file of the package is replaced: a failure leaves an earlier document as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart/chart.h"
#include "engine/events/house_systems.h"
#include "engine/civil/civil_time.h"
#include "engine/civil/local_birth.h"
#include "store/records/side_file.h"
#include "views/reports.h"

namespace zodrin::documents {

// A birth moment as the documents state it: always in Universal Time, and on the local clock
// of the birthplace when that is known.
struct StatedTime {
  civil::DateTime ut;
  bool hasLocal = false;
  civil::DateTime local;
  std::string zone;  // "MSK, UT+03:00", with the local time
};

// An event of the person's life as the documents list it.
struct EventFact {
  std::string date;  // "июнь 2001", "12 июня 2001 г.", "2001"
  std::string what;  // "брак"
  std::string note;
  std::string evidence;  // the contact at the rectified time that supports it, in words
};

struct DocumentFacts {
  std::string name;   // UTF-8, as the client spells it
  char sex = 0;       // the CP866 sex letter of the record
  std::string place;  // UTF-8 place name; empty when only the coordinates are known
  Coordinates coordinates;
  StatedTime recorded;      // the birth time as recorded
  StatedTime rectified;     // the time the chart is drawn for
  civil::DateTime written;  // the date of writing (the date part)
  std::string timeNote;     // what the reader should know about the times, or empty
  std::vector<EventFact> events;
  std::string eventsSummary;  // how strongly the events single out a time, in words
  // A rectified time was saved for the person (the side file lists one): only then is the
  // chart's time called refined, and only when the events do not speak against it.
  bool rectifiedPerson = false;
  enum class EventsVerdict { None, TooFew, Supports, DoNotDiscriminate, PointElsewhere };
  EventsVerdict eventsVerdict = EventsVerdict::None;
  // The birth time's 95 % stretches on the client's clock ("между 07:28 и 07:41 с
  // вероятностью 95 %"), and the questions that would narrow it most; empty without events.
  std::string birthInterval;
  std::vector<std::string> questions;
  // Where the sheet's sweep begins, in steps before the rectified moment (the chart screen's
  // window: the local day of birth, else ± 12 hours); -1: the UT date of birth.
  int sweepStepsBefore = -1;
  // The person's clock from the side file (the sheet's strip and variants on it), when known.
  civil::LocalBirth localBirth;
  // The events' score at every minute of the sheet's strip (its steps of a quarter hour from
  // the first): empty without events that can be weighed.
  std::vector<float> eventScore;
  PersonRecord person;  // at the rectified time
  ChartRecord chart;    // of that moment
  // The system of the wheel's cusps and the bodies' houses when one was chosen (useHouseSystem):
  // its Russian name, and what the reader should know when it has no cusps at the birthplace;
  // empty for the chart's own houses, which are named nowhere.
  std::string houseSystem, houseSystemNote;
};

// The chart's cusps, and the bodies' houses among them, in `system` from the precise engine
// (Porphyry's beyond the polar circle where the system has none, and the note says so); the
// analysis (strengths, verdicts) stays the chart's own.
void useHouseSystem(DocumentFacts& facts, events::HouseSystem system);
// "За полярным кругом у системы Кох нет куспидов: даны куспиды системы Порфирий."; empty
// when the system asked has its cusps.
std::string houseSystemNote(const events::Houses& houses);

// The facts of a person whose record held `recorded` and whose chart is drawn for `rectified`
// (the same person when nothing was rectified). Times are the records' Universal Time.
DocumentFacts factsOf(const PersonRecord& rectified, const ChartRecord& chart,
                      const PersonRecord& recorded, const civil::DateTime& written);

// What the person's side file adds: the full name, the place, the local clock times (the
// recorded one as the client gave it, the rectified one on the zone's clock) and the events.
// A side file that no longer describes the record gives the name, the place and the events.
void addSideFile(DocumentFacts& facts, const PersonSide& side, const PersonRecord& record);
// The same without the events: the name, the place and the times.
void addSideTimes(DocumentFacts& facts, const PersonSide& side, const PersonRecord& record);

// The events weighed by the event search over the birth day: each one's contact at the
// rectified minute and whether the events single out a time (facts.events holds the side
// file's events in the order given).
// The birth time's probability from the recorded time (the side file's local entry says how
// far it is trusted) and the events: facts.birthInterval and facts.questions.
void addEventEvidence(DocumentFacts& facts, const PersonSide& side);

// The facts of a person of an installation: at the rectified moment, with the recorded one,
// and with the side file of a PERSONS folder when there is one. A side file that cannot be
// read is left out and named in sideProblem.
DocumentFacts personFacts(const PersonRecord& rectified, const ChartRecord& chart,
                          const PersonRecord& recorded, const std::filesystem::path& personsDir,
                          std::string_view personFileName, std::string* sideProblem = nullptr);

// The date of writing: SOURCE_DATE_EPOCH when it is set (a reproducible document), otherwise
// the local date of today.
civil::DateTime writingDate();

// "12 мая 1978 г."
std::string dateInWords(const civil::DateTime& d);

// "23:52:00 UT", or the local clock time first when it is known.
std::string timeInWords(const StatedTime& t);

// What the time the chart is drawn for is called: "Уточненное время" only for a rectified
// person whose events do not speak against it, "Выбранное время" for one whose events do,
// otherwise "Время карты" (a time tried and not saved); in a line's middle with a small letter.
std::string chartTimeLabel(const DocumentFacts& f, bool capital = true);

// Where a document put its wheel: the page (1-based), the centre in points from the page's
// top left corner and the points per wheel unit (for tests that look at its pixels).
struct WheelPlacement {
  int page = 1;
  double cx = 0, cy = 0, scale = 1;
};

// The documents as bytes; empty with the reason in error when one cannot be made.
std::string clientPdf(const DocumentFacts& facts, std::string& error,
                      WheelPlacement* wheel = nullptr);
std::string wheelSvgDocument(const DocumentFacts& facts);
// Where the sheet put its wheel and its sweep strip (points from the page's top left
// corner): the strip's first cell, the size of a cell, its rows (the eight criteria in order,
// then the Ascendant's and the Midheaven's signs).
struct DeskLayout {
  WheelPlacement wheel;
  double stripX = 0, stripY = 0, cellWidth = 0, rowHeight = 0;
};
// The sheet computes the sweep of the birth day of facts.person.
std::string deskSheetPdf(const DocumentFacts& facts, std::string& error,
                         DeskLayout* layout = nullptr);

// The files beside a report (host path of the CP866 file, which has no extension): the
// client's <report>.pdf, the wheel <report>.svg and the astrologer's <report>.sheet.pdf.
struct WrittenDocument {
  std::string path;   // host path
  std::string error;  // empty when written
};
std::vector<WrittenDocument> writeDocuments(const DocumentFacts& facts,
                                            const std::string& reportHostPath);
// One document made by a maker and written to a host path; the reason when it failed.
std::string writeDocumentFile(const std::string& hostPath, const std::string& bytes,
                              const std::string& makeError);

}  // namespace zodrin::documents
