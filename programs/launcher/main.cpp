// The launcher program: the title screen and main menu of the package.
#include "programs/launcher/launcher.h"
#include "platform/app.h"

int main(int argc, char** argv) {
  zodrin::platformStart(argc, argv, "launcher");
  zodrin::launcher::runLauncher();
}
