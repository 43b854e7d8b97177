// Which command the arguments ask for, told apart without the libraries the commands need:
// the plain zodrin-chart has none of the atlas, the zones, the precise engine or the
// documents' drawing, and hands these commands on to zodrin-chart-ext and
// zodrin-chart-documents (chart_tool.h).
#include <algorithm>

#include "tools/zodrin-chart/civil_command.h"
#include "tools/zodrin-chart/directions_command.h"
#include "tools/zodrin-chart/document_command.h"
#include "tools/zodrin-chart/events_command.h"
#include "tools/zodrin-chart/forecast_command.h"

namespace zodrin {

bool isCivilCommand(const std::vector<std::string_view>& args) {
  for (std::string_view a : args)
    if (a == "--local" || a == "--find-place" || a == "--place" || a == "--zone" ||
        a == "--julian" || a == "--offset" || a == "--candidate")
      return true;
  return false;
}

bool isDocumentCommand(const std::vector<std::string_view>& args) {
  if (!args.empty() && (args[0] == "--pdf" || args[0] == "--svg" || args[0] == "--sheet"))
    return true;
  // A forecast's or a compatibility's client's document: --pdf FILE before or after them.
  return isForecastCommand(args) && std::find(args.begin(), args.end(), "--pdf") != args.end();
}

bool isEventsCommand(const std::vector<std::string_view>& args) {
  // A record's sweep reads its side file for the window: the time may be unknown.
  if (args.size() == 2 && args[0] == "--sweep") return true;
  for (std::string_view a : args)
    if (a == "--events" || a == "--benchmark") return true;
  return false;
}

bool isDirectionsCommand(const std::vector<std::string_view>& args) {
  for (std::string_view a : args)
    if (a == "--directions" || a == "--progressed" || a == "--return" || a == "--precise")
      return true;
  return false;
}

bool isForecastCommand(const std::vector<std::string_view>& args) {
  for (std::string_view a : args)
    if (a == "--transits" || a == "--synastry") return true;
  return false;
}

}  // namespace zodrin
