// Exporting the person to an exchange file (AAF): EXPORT\<person file>.AAF in the
// installation, replaced whole when the person is exported again, as the portrait report is.
#include <filesystem>

#include "platform/text/cp866.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "store/exchange/archive_exchange.h"
#include "store/records/records.h"
#include "programs/meran/shell.h"
#include "platform/mouse/mouse.h"

namespace zodrin {
namespace {

constexpr std::string_view kExportFolder = "EXPORT";

void message(int y, int colour, std::string_view s) {
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
  gfx::setColor(colour);
  gfx::outTextXY(10, y, s);
}

// The export of the stored record and side file (what was saved, not a time being set); the
// DOS path written, or empty with the reason in `problem`.
std::string writeExport(std::string& problem) {
  const std::string& file = shellState().personFileName;
  if (!isSafePersonFileName(file)) {
    problem = "нет персоны"_cp866;
    return {};
  }
  const exchange::ExportResult result = exchange::exportAaf(
      {std::filesystem::path(dos::hostPath("."))}, file, exchange::Encoding::Utf8);
  const std::string path = std::string(kExportFolder) + "\\" + file + ".AAF";
  if (!result.failure.empty()) {
    problem = personRecordPath();
    return {};
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dos::hostPath(kExportFolder), ec)) dos::mkDir(kExportFolder);
  if (!exchange::exportPlaceProblem({std::filesystem::path(dos::hostPath("."))},
                                    dos::hostPath(path))
           .empty() ||
      !exchange::writeExport(dos::hostPath(path), result.bytes, true).empty()) {
    problem = path;
    return {};
  }
  return path;
}

}  // namespace

void exportCommand() {
  std::string problem;
  const std::string written = writeExport(problem);
  mouse::mouseHide();
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGray);
  gfx::bar(0, 305, 140, 375);
  if (written.empty()) {
    message(336, gfx::Red, "НЕ ЗАПИСАН:"_cp866);
    message(352, gfx::Red, problem);
  } else {
    message(336, gfx::Blue, "ЭКСПОРТ AAF:"_cp866);
    message(352, gfx::Blue, written);
  }
  mouse::mouseShow();
}

}  // namespace zodrin
