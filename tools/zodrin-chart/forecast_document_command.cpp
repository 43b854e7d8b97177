/*
 * Turns a forecast or a synastry into a PDF file. The --pdf pair is taken out of the arguments,
 * computeForecast reads the rest and fills a ForecastQuery, and the query is then turned into the
 * facts of one of two documents, drawn and written. The side file of a transits record is looked
 * up before the computation, since its clock decides where the span's days begin, and again
 * afterwards for the person's facts.
 */
#include "tools/zodrin-chart/forecast_document_command.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "store/records/side_file.h"
#include "tools/zodrin-chart/forecast_query.h"
#include "tools/zodrin-chart/record_file.h"
#include "views/documents/documents.h"
#include "views/documents/forecast_documents.h"
#include "views/documents/glyphs.h"

namespace zodrin {
namespace {

// The person's facts for the document, with the side file's name, place and clock; one that
// cannot be read is named and left out.
documents::ForecastPersonFacts personOf(const ForecastSubject& s, std::ostream& err) {
  const SideRead read = sideOfRecord(s.path);
  // Only an unreadable side file draws a message; the read is handed on whatever its status.
  if (read.status == SideStatus::Unreadable)
    err << "zodrin-chart: " << read.problem << "; left out\n";
  return documents::forecastPersonFacts(s.record, read);
}

}  // namespace

int forecastDocumentCommand(const std::vector<std::string_view>& argsGiven, std::ostream& err,
                            double todayJd) {
  // --pdf FILE, wherever it stands; the rest is the forecast's own arguments.
  std::vector<std::string_view> args;
  std::string out;
  for (std::size_t k = 0; k < argsGiven.size(); ++k) {
    if (argsGiven[k] != "--pdf") {
      args.push_back(argsGiven[k]);
      continue;
    }
    // An empty out means no --pdf so far, so a second one is refused, as is an empty name. A
    // following flag is refused too: in "--pdf --transits R" the flag would otherwise become the
    // file name.
    if (!out.empty() || k + 1 == argsGiven.size() || argsGiven[k + 1].empty() ||
        argsGiven[k + 1].starts_with("--")) {
      err << "zodrin-chart: --pdf needs one output file\n"
             "usage: zodrin-chart --pdf FILE --transits PERSON-RECORD-FILE [...]\n"
             "       zodrin-chart --pdf FILE --synastry PERSON-RECORD-FILE PERSON-RECORD-FILE\n";
      return 2;
    }
    out = std::string(argsGiven[++k]);
  }
  ForecastQuery q;
  // The span's days begin at midnight on the person's clock, as in the modules.
  const auto transits = std::find(args.begin(), args.end(), "--transits");
  if (transits != args.end() && transits + 1 != args.end()) {
    const SideRead side = sideOfRecord(std::string(transits[1]));
    if (side.status == SideStatus::Read) {
      const documents::ForecastClock clock = documents::forecastClockOf(side.side);
      // The clock is captured by value because computeForecast calls this after the block has
      // ended. On a clock three hours ahead of UT, 1 January begins at 21:00 UT on 31 December.
      q.midnight = [clock](int year, int month, int day) {
        return documents::midnightOn(clock, year, month, day);
      };
    }
  }
  if (const int code = computeForecast(args, err, todayJd, q)) return code;
  // Made absolute first, since a bare "0001" has no parent folder. From /x/UTIL/ARCHIVES/0001 the
  // two steps up give /x/UTIL.
  const std::filesystem::path first(q.persons.front().path);
  documents::loadStrokedGlyphs(
      std::filesystem::absolute(first).parent_path().parent_path().string());
  std::string error, bytes;
  if (q.synastry) {
    documents::SynastryFacts facts{personOf(q.persons[0], err), personOf(q.persons[1], err),
                                   q.pair};
    // The houses' system named where it is not the chart's usual Placidus.
    for (auto [person, subject] :
         {std::pair(&facts.a, &q.persons[0]), std::pair(&facts.b, &q.persons[1])}) {
      const events::Houses& h = subject->houses;
      // Placidus asked beyond the polar circle arrives here as Porphyry, so it is named and gets
      // the note.
      if (h.used == events::HouseSystem::Placidus && !h.fellBack()) continue;
      person->facts.houseSystem = events::houseSystemRow(h.used).nameRu;
      if (h.fellBack()) person->facts.houseSystemNote = documents::houseSystemNote(h);
    }
    bytes = documents::synastryPdf(facts, error);
  } else {
    documents::ForecastFacts facts;
    facts.person = personOf(q.persons.front(), err);
    facts.kind = q.bodies ? documents::ForecastKind::Transits : documents::ForecastKind::LongTerm;
    facts.from = q.from;
    facts.to = q.to;
    facts.items = documents::datedItems(q.contacts, q.from, q.to);
    if (q.bodies) facts.transiting = *q.bodies;
    bytes = documents::forecastPdf(facts, error);
  }
  error = documents::writeDocumentFile(out, bytes, error);
  if (!error.empty()) {
    err << "zodrin-chart: " << out << ": not written (" << error << ")\n";
    return 1;
  }
  return 0;
}

}  // namespace zodrin
