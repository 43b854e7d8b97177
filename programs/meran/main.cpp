// MERAN: the birth-time rectification program.
#include "platform/app.h"
#include "programs/meran/shell.h"

int main(int argc, char** argv) {
  zodrin::platformStart(argc, argv, "MERAN");
  zodrin::MeranRun run;
  zodrin::startUp(run);
}
