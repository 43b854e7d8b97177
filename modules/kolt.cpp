// KOLT: a person from the archive (modules/archive_list.h); the chosen one goes into
// UTIL\BUF as "P" and its file name, Esc leaves with "E".
#include "archive_list.h"
#include "module_screen.h"
#include "platform/app.h"
#include "platform/cp866.h"
#include "platform/dos.h"

using namespace zodrin;
using namespace zodrin::literals;
using namespace zodrin::modules;

int main(int argc, char** argv) {
  platformStart(argc, argv, "KOLT");
  const ArchiveChoice choice = chooseFromArchive("Архив персон"_cp866, false);
  if (choice.kind == ArchiveChoice::Person)
    writeStatus('P', choice.file);
  else
    writeStatus('E');
  dos::exitProgram(0);
}
