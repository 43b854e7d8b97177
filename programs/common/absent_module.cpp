// The program installed under the names of the package's modules that an installation
// does not carry (every module is built at present, so it stands in for none): it says so,
// waits for the user, and hands back to the launcher with "E".
#include <cctype>
#include <filesystem>
#include <string>

#include "programs/common/module_screen.h"
#include "platform/app.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"

using namespace zodrin;
using namespace zodrin::literals;

namespace {

// KOLV.EXE → KOLV: the name the program was started under.
std::string moduleName(const char* argv0) {
  std::string name = std::filesystem::path(argv0 ? argv0 : "").filename().string();
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name.empty() ? "MODULE" : name;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = moduleName(argc > 0 ? argv[0] : nullptr);
  platformStart(argc, argv, name);
  modules::drawModuleFrame(std::string("Модуль "_cp866) + name);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::White);
  gfx::outTextXY(
      320, 200,
      std::string("Модуль "_cp866) + name + std::string(" не входит в эту установку."_cp866));
  modules::promptAndLeave();
}
