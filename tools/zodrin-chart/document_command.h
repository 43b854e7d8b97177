// zodrin-chart's document commands: the documents the report command writes, made from a
// person record of an installation (with its side file in UTIL/PERSONS when there is one):
//   --pdf FILE RECORD     the client's document
//   --svg FILE RECORD     the wheel
//   --sheet FILE RECORD   the astrologer's one-page sheet
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace zodrin {

// Whether the arguments ask for a document (their first is one of the three flags, or --pdf
// goes with --transits or --synastry: forecast_document_command.h).
bool isDocumentCommand(const std::vector<std::string_view>& args);

// Writes the document: 0; 2 for a usage error; 1 when the record cannot be read or the file
// cannot be written, with a message naming the file on err.
int documentCommand(const std::vector<std::string_view>& args, std::ostream& err);

}  // namespace zodrin
