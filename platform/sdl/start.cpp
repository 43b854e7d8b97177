// The program start of the programs that may open a window: platformStart (platform/app.h)
// with the SDL back end. Only this library links SDL; the platform layer itself runs headless
// without it.
#include "platform/app.h"
#include "platform/internal.h"

namespace zodrin {

void platformStart(int argc, char** argv, std::string_view name) {
  detail::startProgram(argc, argv, name, &detail::makeSdlBackend);
}

}  // namespace zodrin
