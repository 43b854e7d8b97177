// The archive of an installation (UTIL\ARCHIVES with the side files in UTIL\PERSONS) in and
// out of exchange files: AAF records imported as new persons and the archive or one person
// exported as AAF, and the same as JSON for scripts.
//
// Importing never touches what is stored: every person goes under a name that was free
// (claimed atomically, so another program saving at the same moment takes another), with
// its side file beside it; a name whose side file still lies about is passed over. The
// record holds what the chart is computed from (Universal time, CP866, the name cut to 16
// characters); the side file holds the rest in UTF-8 (full name, place, local entry, zone,
// comment) and, under the key "aaf", what the exchange file had that nothing else holds.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/exchange/aaf.h"
#include "store/exchange/encoding.h"
#include "store/exchange/formats/formats.h"

namespace zodrin::exchange {

struct Installation {
  std::filesystem::path root;  // the folder that holds UTIL
  std::filesystem::path archives() const { return root / "UTIL" / "ARCHIVES"; }
  std::filesystem::path persons() const { return root / "UTIL" / "PERSONS"; }
};

struct ReportLine {
  enum class Kind { Imported, Note, Skipped, Bad };
  Kind kind = Kind::Note;
  int line = 0;      // in the exchange file; 0 for none
  std::string text;  // UTF-8
};

struct ImportReport {
  std::string format = "AAF";  // the file's format (formats.h)
  std::string encoding;        // "UTF-8", "CP1251 (detected)", ...
  std::vector<ReportLine> lines;
  std::vector<std::string> created;  // the person file names, in the file's order
  int events = 0, countries = 0, otherKinds = 0, bad = 0;
  int duplicatesSkipped = 0;
  std::vector<std::string> replaced;  // the person files put anew in the place of the old
  int lifeEvents = 0;   // events a foreign file gave its persons, stored in their side files
  std::string failure;  // why the import stopped (the archive could not be written)
  int leftOut = 0;      // the records not reached when it stopped
  int unlisted = 0;     // report lines beyond the first 10,000, counted and not kept
  bool complete() const { return bad == 0 && failure.empty(); }
};

// A person the archive already holds (the same name and moment in its record), and what the
// import does with it: asked of the caller for each such person.
struct Duplicate {
  int line = 0;          // of the record in the exchange file
  std::string existing;  // the person file that holds it, "0003"
  std::string who;       // "Анна Соколова, 11.05.1978 23:52:00 UT"
};
enum class OnDuplicate { Skip, ImportAnyway, Replace };
using DuplicateChoice = std::function<OnDuplicate(const Duplicate&)>;

// AAF bytes into the archive: encoding given or detected, each record checked and stored
// or reported with its line. A person already in the archive is skipped, imported anyway or
// put in the place of the stored one (record and side file) as `duplicates` answers; without
// it, imported anyway, and the report says so.
ImportReport importAaf(const Installation& installation, std::string_view bytes,
                       std::optional<Encoding> encoding, const DuplicateChoice& duplicates = {});
// A file in any format the archive reads (formats.h: ZET, Zeus, Astro-Databank XML, Astrolog,
// Solar Fire, besides AAF and JSON), with the same guarantees as an AAF import; a life event
// the file gives a person goes into the person's side file.
ImportReport importFile(const Installation& installation, std::string_view bytes, Format format,
                        std::optional<Encoding> encoding, const DuplicateChoice& duplicates = {});
// JSON lines as exportJson writes them (one person a line) into the archive.
ImportReport importJson(const Installation& installation, std::string_view bytes);

// The report as the lines a person reads: one per record and note, then the summary.
std::vector<std::string> reportText(const ImportReport& report);
// The same in Russian (UTF-8), as KOLT shows it.
std::vector<std::string> reportTextRu(const ImportReport& report);

struct ExportResult {
  std::string bytes;  // the exchange file
  int persons = 0;
  std::vector<std::string> notes;  // per person, what the export could not carry as stored
  std::string failure;             // nothing to export: the person or the folder is missing
};

// The first line of an AAF export: which moment its chart lines hold.
inline constexpr std::string_view kAafExportHeader =
    "#: Zodrin: #A93 and #B93 hold each person's moment as stored, the rectified one where a "
    "person was rectified (its client's entry and both moments on 'Zodrin:' lines of #COM)\r\n";

// The whole archive (person file names in order) or one person as AAF in the encoding,
// beginning with kAafExportHeader; life events, every rectified moment and the history on
// 'Zodrin:' lines of #COM, which an import reads back.
ExportResult exportAaf(const Installation& installation,
                       const std::optional<std::string>& personFileName, Encoding encoding);
// The same as JSON lines: {"file", "record": the 13 fields by name (UTF-8) and "grades" when
// the record has them, "side": the side file or null}.
ExportResult exportJson(const Installation& installation,
                        const std::optional<std::string>& personFileName);

// Writes an export to a host path: a new file, or with `replace` in the place of an old one
// (atomically); an existing file is otherwise left alone. Empty on success, else the message.
std::string writeExport(const std::filesystem::path& target, std::string_view bytes, bool replace);

// Why a program's export may not go to target (UTF-8), or empty: it must lie in the
// installation, symbolic links followed (an EXPORT folder that links elsewhere leads out), and
// outside its UTIL folder, where the archive and the programs' own files are.
std::string exportPlaceProblem(const Installation& installation,
                               const std::filesystem::path& target);

// UTF-8 text as CP866 for a record: letters the code page lacks lose their accents (ü u,
// ß ss, ł l), anything else becomes '?'.
std::string recordText(std::string_view utf8);

}  // namespace zodrin::exchange
