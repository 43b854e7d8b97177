// zodrin-archive: the person archive of an installation in and out of exchange files.
//   zodrin-archive [--root DIR] import [--format F] [--encoding E] [--duplicates D] FILE
//   zodrin-archive [--root DIR] import --json FILE
//   zodrin-archive [--root DIR] export [--encoding E] [--person NNNN] [--force] FILE.aaf
//   zodrin-archive [--root DIR] export --json [--person NNNN] [--force] FILE
//   zodrin-archive [--root DIR] list [--search TEXT] [--deleted]
//   zodrin-archive [--root DIR] residence --person NNNN TOWN
//   zodrin-archive [--root DIR] delete NNNN
//   zodrin-archive [--root DIR] restore NNNN
// DIR is the installation folder (the one holding UTIL; the current folder by default);
// FILE "-" is standard input or output. Exit codes: 0 done, 1 done with records left out or
// a file that could not be read or written, 2 a usage error or a person that does not exist.
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive_commands.h"
#include "engine/civil/atlas.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "platform/files/files.h"
#include "store/exchange/archive_exchange.h"

namespace {

using zodrin::exchange::Encoding;
using zodrin::exchange::Installation;

// kUsage also serves for a person that does not exist, as in runResidence.
constexpr int kDone = 0, kIncomplete = 1, kUsage = 2;

// Deliberately not derived from std::exception: it passes the inner catch in main, which gives
// code 1, and reaches the outer one, which adds the usage text and gives code 2.
struct UsageError {
  std::string message;
};

// The options a command was given, by name; each command says which it takes.
struct Options {
  // An empty optional means the option was not given, which lets each command apply its own
  // default; for an export's encoding that is UTF-8.
  bool json = false, force = false, deleted = false;
  std::optional<Encoding> encoding;
  std::optional<zodrin::exchange::Format> format;
  std::optional<std::string> person, search;
  std::optional<zodrin::exchange::OnDuplicate> duplicates;
  std::vector<std::string> operands;
};

// One row of the command table. The parser reads flags and operands from it, the usage text reads
// the strings, and main calls run, so a row describes its command completely.
struct Command {
  std::string_view name;
  std::string_view usage;    // after the command's name
  std::string_view summary;  // one line for --help
  std::string_view flags;    // the options it takes: "json encoding person force"
  int (*run)(const Installation&, const Options&);
  size_t operands = 1;                // how many it takes (none or one)
  std::string_view operand = "FILE";  // what the one is
};

// Exchange files are read whole; a hundred thousand persons fit in this.
constexpr size_t kExchangeFileLimit = 256u * 1024 * 1024;

// Returns the whole input or throws; main turns the exception into a message and exit code 1.
std::string readInput(const std::string& path) {
  std::string bytes;
  if (path == "-") {  // standard input within the same limit as a file
    char buf[65536];
    // A last block shorter than the buffer makes read fail although bytes arrived, so the count is
    // tested too. With 70000 bytes the first turn takes 65536, the second fails but still adds
    // 4464, and the third gets 0 and ends the loop.
    while (std::cin.read(buf, sizeof buf) || std::cin.gcount() > 0) {
      bytes.append(buf, static_cast<size_t>(std::cin.gcount()));
      // Tested after each block, so memory goes past the limit by less than one buffer. The shift
      // by 20 turns bytes into MiB: 268435456 becomes 256.
      if (bytes.size() > kExchangeFileLimit)
        throw std::runtime_error("-: standard input larger than " +
                                 std::to_string(kExchangeFileLimit >> 20) + " MiB");
    }
    return bytes;
  }
  const zodrin::DosCode code = zodrin::files::readFile(path, bytes, kExchangeFileLimit);
  if (code == zodrin::DosCode::Ok) return bytes;
  const std::string_view words = zodrin::files::codeWords(code);
  throw std::runtime_error(path + ": " +
                           (words.empty() ? "read error (or too large)" : std::string(words)));
}

int runImport(const Installation& inst, const Options& o) {
  const std::string bytes = readInput(o.operands[0]);
  // The format as forced, else by the file's content and the extension of its name.
  const zodrin::exchange::Format format =
      o.json ? zodrin::exchange::Format::Json
             : o.format.value_or(zodrin::exchange::detectFormat(
                   bytes, o.operands[0] == "-" ? std::string() : o.operands[0]));
  // Left as constructed when --duplicates is absent, so that importFile falls back on its own
  // default. With the option, the function set below gives the same answer for every duplicate,
  // from its own copy of the choice.
  zodrin::exchange::DuplicateChoice duplicates;
  if (o.duplicates)
    duplicates = [choice = *o.duplicates](const zodrin::exchange::Duplicate&) { return choice; };
  const zodrin::exchange::ImportReport report =
      zodrin::exchange::importFile(inst, bytes, format, o.encoding, duplicates);
  // Another program's file says its format beside the encoding.
  const bool foreign =
      format != zodrin::exchange::Format::Aaf && format != zodrin::exchange::Format::Json;
  std::cout << "zodrin-archive: importing " << o.operands[0] << " ("
            << (foreign ? std::string(zodrin::exchange::formatName(format)) + ", " : "")
            << report.encoding << ") into " << inst.archives().string() << "\n";
  for (const std::string& line : zodrin::exchange::reportText(report)) std::cout << line << "\n";
  // Records left out do not stop the import; they show in the report printed above and in the exit
  // code.
  return report.complete() ? kDone : kIncomplete;
}

// Builds the export in memory first and touches the target only after that has succeeded, so a
// failed export leaves an existing file as it was.
int runExport(const Installation& inst, const Options& o) {
  const zodrin::exchange::ExportResult result =
      o.json ? zodrin::exchange::exportJson(inst, o.person)
             : zodrin::exchange::exportAaf(inst, o.person, o.encoding.value_or(Encoding::Utf8));
  if (!result.failure.empty()) throw std::runtime_error(result.failure);
  const std::string& target = o.operands[0];
  // With "-" the exported bytes own standard output; a note or the closing line mixed in would
  // spoil the file for whoever reads the pipe.
  std::ostream& report = target == "-" ? std::cerr : std::cout;
  if (target == "-") {
    std::cout << result.bytes;
  } else if (const std::string problem =
                 zodrin::exchange::writeExport(target, result.bytes, o.force);
             !problem.empty()) {
    throw std::runtime_error(problem);
  }
  for (const std::string& note : result.notes) report << "note: " << note << "\n";
  report << "zodrin-archive: " << result.persons << " person(s) exported to " << target << "\n";
  return kDone;
}

// The table gives this command no operand, so o.operands is empty here and must not be indexed.
int runList(const Installation& inst, const Options& o) {
  return zodrin::archive_tool::list(inst.root, o.search, o.deleted, std::cout, std::cerr);
}

// The first operand is sure to exist, because parseOptions has compared the count with the table
// before the command runs.
int runDelete(const Installation& inst, const Options& o) {
  return zodrin::archive_tool::remove(inst.root, o.operands[0], std::cout, std::cerr);
}

int runRestore(const Installation& inst, const Options& o) {
  return zodrin::archive_tool::restore(inst.root, o.operands[0], std::cout, std::cerr);
}

// Where the person lives now, from the atlas ("-" forgets it): the forecasts' clock.
int runResidence(const Installation& inst, const Options& o) {
  // The parser knows which options a command takes, not which it needs, so a required one is
  // checked here.
  if (!o.person) throw UsageError{"residence: --person NNNN expected"};
  const std::string& file = *o.person;
  zodrin::PersonRecord record;
  // The name is checked before it becomes part of a path. The record is read only to prove that
  // the person exists; its content is not used.
  if (!zodrin::isSafePersonFileName(file) ||
      zodrin::readPersonRecord(inst.archives(), file, record) != zodrin::DosCode::Ok) {
    std::cerr << "zodrin-archive: residence: no person '" << file << "' in "
              << inst.archives().string() << "\n";
    return kUsage;
  }
  const std::filesystem::path path = zodrin::sideFileIn(inst.persons(), file);
  const zodrin::SideRead read = zodrin::readSideFile(path, file);
  // Stopping here keeps a side file that could not be understood: writing a new one over it would
  // lose whatever it holds.
  if (read.status == zodrin::SideStatus::Unreadable)
    throw std::runtime_error(read.problem + ": left as it is");
  // Starts from what was read, so the rewrite changes the residence and keeps the other fields,
  // such as a full name. The file name is set anew so that the side file always names its person.
  zodrin::PersonSide side = read.side;
  side.file = file;
  const std::string& text = o.operands[0];
  if (text == "-") {
    side.residence.reset();
  } else {
    const std::vector<zodrin::civil::Town> found = zodrin::civil::findTowns(text, 1);
    // Thrown before anything is written, so a misspelt town leaves the old residence in place.
    if (found.empty())
      throw std::runtime_error("residence: no town of the atlas is '" + text + "'");
    const zodrin::civil::Town& t = found.front();
    side.residence = zodrin::SidePlace{t.name,      t.region, t.country, t.latitude,
                                       t.longitude, t.zone,   "atlas",   {}};
  }
  if (zodrin::writeSideFile(path, side) != zodrin::DosCode::Ok)
    throw std::runtime_error(path.string() + ": cannot be written");
  std::cout << "zodrin-archive: " << file << " lives in "
            << (side.residence ? side.residence->name + ", " + side.residence->country + " (" +
                                     side.residence->zone + ")"
                               : std::string("(none: the birthplace's clock)"))
            << "\n";
  return kDone;
}

// New commands go into this table.
constexpr Command kCommands[] = {
    {"import", "[--format F] [--encoding E | --json] [--duplicates D] FILE",
     "AAF records (or JSON lines, or another program's chart file) into UTIL/ARCHIVES as new "
     "persons",
     "json encoding format duplicates", runImport},
    {"export", "[--encoding E | --json] [--person NNNN] [--force] FILE",
     "the archive or one person as AAF (or JSON lines)", "json encoding person force", runExport},
    {"residence", "--person NNNN TOWN",
     "where the person lives now (a town of the atlas, '-' for none): the forecasts' clock",
     "person", runResidence, 1, "TOWN"},
    {"list", "[--search TEXT] [--deleted]",
     "the persons (or the deleted ones) as JSON lines; every word of TEXT in name, place, date",
     "search deleted", runList, 0, ""},
    {"delete", "NNNN", "moves the person and its side file into UTIL/DELETED", "", runDelete, 1,
     "NNNN"},
    {"restore", "NNNN", "brings a deleted person back (under the next free name if NNNN is taken)",
     "", runRestore, 1, "NNNN"},
};

// The command lines come from kCommands, so a new row shows up by itself. The closing lines on E,
// F and D are fixed text and have to be changed by hand together with the names parseOptions
// accepts.
std::string usageText() {
  std::string s = "usage: zodrin-archive [--root DIR] COMMAND ...\n";
  for (const Command& c : kCommands)
    s += "  " + std::string(c.name) + " " + std::string(c.usage) + "\n      " +
         std::string(c.summary) + "\n";
  s += "DIR: the installation folder (default: the current one); FILE '-': standard input or "
       "output;\nE: utf-8 (export's default), cp1251 or windows-1252 (import detects it);\n"
       "F: aaf, json, zet (.zbs), zeus (.zdb), adb (Astro-Databank XML), astrolog (@AI/@AL),\n"
       "   sfcht (Solar Fire); import detects it by content, then by the file's extension;\n"
       "D: what to do with a person the archive holds already (same name and moment): skip,\n"
       "   import (anyway, the default: the report names the one it doubles) or replace";
  return s;
}

// A plain search within the text, so no option's name may be part of another's: a flag "persons"
// would also switch on "person". An empty list takes no option.
bool takes(const Command& c, std::string_view flag) {
  return std::string_view(c.flags).find(flag) != std::string_view::npos;
}

// Sorts a command's arguments into options and operands, in whatever order they come. Each branch
// also asks the table whether this command takes the option; one that belongs to another command
// falls through to the unknown option error, as --person does for list.
Options parseOptions(const Command& c, const std::vector<std::string_view>& args) {
  Options o;
  // Takes the argument after the option and moves the caller's index onto it, so the loop does not
  // meet it again as an operand. For "--search anna" k goes from 0 to 1 here and the loop goes on
  // at 2. An option in last place has no value and is refused.
  auto value = [&](size_t& k) {
    if (k + 1 == args.size()) throw UsageError{std::string(args[k]) + " needs a value"};
    return std::string(args[++k]);
  };
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string_view a = args[k];
    if (a == "--json" && takes(c, "json")) {
      o.json = true;
    } else if (a == "--force" && takes(c, "force")) {
      o.force = true;
    } else if (a == "--encoding" && takes(c, "encoding")) {
      const std::string name = value(k);
      // An unknown name leaves the optional empty, which would later look like an option not
      // given; hence the check at once.
      o.encoding = zodrin::exchange::encodingNamed(name);
      if (!o.encoding)
        throw UsageError{"--encoding: utf-8, cp1251 or windows-1252 expected, got '" + name + "'"};
    } else if (a == "--format" && takes(c, "format")) {
      const std::string name = value(k);
      o.format = zodrin::exchange::formatNamed(name);
      if (!o.format)
        throw UsageError{"--format: aaf, json, zet, zeus, adb, astrolog or sfcht expected, got '" +
                         name + "'"};
    } else if (a == "--duplicates" && takes(c, "duplicates")) {
      const std::string name = value(k);
      using zodrin::exchange::OnDuplicate;
      if (name == "skip")
        o.duplicates = OnDuplicate::Skip;
      else if (name == "import")
        o.duplicates = OnDuplicate::ImportAnyway;
      else if (name == "replace")
        o.duplicates = OnDuplicate::Replace;
      else
        throw UsageError{"--duplicates: skip, import or replace expected, got '" + name + "'"};
    } else if (a == "--person" && takes(c, "person")) {
      o.person = value(k);
    } else if (a == "--search" && takes(c, "search")) {
      o.search = value(k);
    } else if (a == "--deleted" && takes(c, "deleted")) {
      // This and the other known options have to be tested before the general test for "--" below,
      // which refuses whatever is left.
      o.deleted = true;
    } else if (a.starts_with("--")) {
      throw UsageError{std::string(c.name) + ": unknown option '" + std::string(a) + "'"};
    } else {
      // A single "-" ends up here as well, since it does not start with "--"; the commands read it
      // as standard input or output, or as no town.
      o.operands.emplace_back(a);
    }
  }
  // Tested after the loop because the two options may come in either order.
  if (o.json && o.encoding) throw UsageError{"--json files are UTF-8: --encoding does not apply"};
  // The count must match exactly. The run functions rely on it when they read the first operand
  // without looking.
  if (o.operands.size() != c.operands)
    throw UsageError{std::string(c.name) + ": " +
                     (c.operands == 0 ? std::string("no operand expected")
                                      : "one " + std::string(c.operand) + " expected") +
                     ", got " + std::to_string(o.operands.size())};
  return o;
}

}  // namespace

// Settles the root, finds the command in the table, parses the rest for it and returns its exit
// code. Help is recognised only as the sole argument.
int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << usageText() << "\n";
    return kDone;
  }
  Installation inst{"."};
  try {
    if (!args.empty() && args[0] == "--root") {
      if (args.size() < 2) throw UsageError{"--root needs a folder"};
      // Only a --root before the command is recognised. Both words are then removed, so that the
      // command's name is args[0] with or without it.
      inst.root = std::string(args[1]);
      args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) throw UsageError{"a command expected"};
    for (const Command& c : kCommands) {
      if (c.name != args[0]) continue;
      // Stands outside the inner try: a mistake in the arguments belongs to the outer catch, which
      // shows the usage.
      const Options o = parseOptions(c, {args.begin() + 1, args.end()});
      try {
        return c.run(inst, o);
      } catch (const std::exception& e) {
        // The command was understood but its work failed, so the message comes without the usage
        // text.
        std::cerr << "zodrin-archive: " << e.what() << "\n";
        return kIncomplete;
      }
    }
    // Reached only when no row matched, since a matching row returns from inside the loop.
    throw UsageError{"unknown command '" + std::string(args[0]) + "'"};
  } catch (const UsageError& e) {
    std::cerr << "zodrin-archive: " << e.message << "\n" << usageText() << "\n";
    return kUsage;
  }
}
