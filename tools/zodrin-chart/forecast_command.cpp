#include "tools/zodrin-chart/forecast_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/text/cp866.h"
#include "engine/forecast/engine_sky.h"
#include "engine/forecast/synastry.h"
#include "engine/forecast/texts.h"
#include "store/records/records.h"
#include "tools/zodrin-chart/record_file.h"
#include "tools/zodrin-chart/flags.h"

namespace zodrin {
namespace {

using namespace forecast;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: zodrin-chart --transits PERSON-RECORD-FILE [--from YYYY-MM-DD] [--to YYYY-MM-DD]"
    " [--bodies BODY[,BODY...]]\n"
    "       zodrin-chart --synastry PERSON-RECORD-FILE PERSON-RECORD-FILE";

// A span of up to a century: the engine's files cover 1800 to 2400, and a longer span is
// no forecast.
constexpr double kLongestSpanDays = 100 * 365.25;
constexpr int kDefaultYears = 5;

struct Bad {
  std::string message;
};

struct Person {
  std::string path, file;
  PersonRecord record;
};

// The record as the rectification program reads it; a file that is not there or not a
// record is named.
std::optional<Person> readPerson(std::string_view pathText, std::ostream& err) {
  Person p;
  const std::filesystem::path path{std::string(pathText)};
  p.path = path.string();
  p.file = path.filename().string();
  if (std::string problem; !readRecordArgument(p.path, p.record, problem)) {
    err << "zodrin-chart: " << problem << "\n";
    return std::nullopt;
  }
  return p;
}

std::string trimmedName(const PersonRecord& r) {
  std::string name = r.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return cp866ToUtf8(name);
}

std::string isoOf(double jd) {
  const CalendarMoment c = calendarOf(jd);
  char s[40];
  std::snprintf(s, sizeof s, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return s;
}

Json personJson(const Person& p, const NatalChart& n) {
  Json j;
  j["record"] = p.path;
  j["name"] = trimmedName(p.record);
  j["ut"] = isoOf(n.birth.jd);
  j["jd"] = n.birth.jd;
  j["latitude"] = n.birth.latitude;
  j["longitude"] = n.birth.longitude;
  Json natal = Json::object();
  for (int q = 0; q < kPointCount; ++q) natal[pointId(q)] = n.place[q];
  j["natal"] = natal;
  return j;
}

Json contactJson(const Contact& c) {
  Json j;
  j["technique"] = methodId(c.method);
  j["moving"] = pointId(c.moving);
  j["natal"] = pointId(c.natal);
  j["aspect"] = aspectId(c.aspect);
  j["angle"] = c.aspect;
  j["orb"] = c.orb;
  j["nature"] = natureId(c.nature());
  j["entry"] = isoOf(c.entry());
  j["entryJd"] = c.entry();
  // An entry or exit the search did not reach (beyond the stretch of the course it read
  // around the span) is the course's end, and says so.
  if (c.openStart()) j["entryBeyondSearch"] = true;
  Json exact = Json::array(), exactJd = Json::array();
  for (double jd : c.exactDates()) {
    exact.push_back(isoOf(jd));
    exactJd.push_back(jd);
  }
  j["exact"] = exact;
  j["exactJd"] = exactJd;
  j["exit"] = isoOf(c.exit());
  j["exitJd"] = c.exit();
  if (c.openEnd()) j["exitBeyondSearch"] = true;
  Json passes = Json::array();
  for (const Pass& p : c.passes) {
    Json q;
    q["entry"] = isoOf(p.entry);
    Json e = Json::array();
    for (double jd : p.exact) e.push_back(isoOf(jd));
    q["exact"] = e;
    q["exit"] = isoOf(p.exit);
    q["closest"] = p.closest;
    passes.push_back(q);
  }
  j["passes"] = passes;
  j["sentence"] = contactSentence(c);
  return j;
}

double todayNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double days = std::chrono::duration<double>(now).count() / 86400.0;
  return std::floor(days) + 2440587.5;  // today's 0h UT
}

double dateFlag(std::string_view flag, std::string_view text) {
  std::string why;
  const auto d = chartflags::parseDate(text, why);
  if (!d) throw Bad{std::string(flag) + ": " + why + ", got '" + std::string(text) + "'"};
  return julianDayOf(d->year, d->month, d->day);
}

std::vector<int> bodiesFlag(std::string_view text) {
  std::vector<int> bodies;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view id = text.substr(start, comma - start);
    const int p = pointOfId(id);
    if (p < 0 || p >= kBodyCount) {
      std::string all;
      for (int b = 0; b < kBodyCount; ++b) all += std::string(b ? ", " : "") + pointId(b);
      throw Bad{"--bodies: '" + std::string(id) + "' is not a body (" + all + ")"};
    }
    if (std::find(bodies.begin(), bodies.end(), p) == bodies.end()) bodies.push_back(p);
    start = comma + 1;
  }
  return bodies;
}

int transitsCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                    double todayJd) {
  std::optional<std::string_view> record, from, to, bodies;
  for (std::size_t k = 0; k < args.size(); ++k) {
    std::optional<std::string_view>* slot = nullptr;
    if (args[k] == "--transits") slot = &record;
    if (args[k] == "--from") slot = &from;
    if (args[k] == "--to") slot = &to;
    if (args[k] == "--bodies") slot = &bodies;
    if (!slot) throw Bad{"unknown argument '" + std::string(args[k]) + "'"};
    if (*slot) throw Bad{std::string(args[k]) + " given twice"};
    if (k + 1 == args.size()) throw Bad{std::string(args[k]) + " needs a value"};
    *slot = args[++k];
  }
  const double start = from ? dateFlag("--from", *from) : (todayJd > 0 ? todayJd : todayNow());
  // --to is the last day of the span: it ends at that day's end.
  const CalendarMoment first = calendarOf(start);
  const double end = to ? dateFlag("--to", *to) + 1
                        : julianDayOf(first.year + kDefaultYears, first.month, first.day);
  if (end <= start) throw Bad{"--to: the span ends before it starts"};
  if (end - start > kLongestSpanDays) throw Bad{"--to: a span of at most 100 years"};
  const std::vector<int> chosen = bodies ? bodiesFlag(*bodies) : std::vector<int>{};
  const std::optional<Person> person = readPerson(*record, err);
  if (!person) return 1;

  const EngineSky sky;
  const NatalChart natal = natalChart(sky, birthOf(person->record));
  const std::vector<Contact> contacts =
      bodies ? transits(sky, natal, start, end, chosen) : longTermForecast(sky, natal, start, end);
  Json j;
  j["person"] = personJson(*person, natal);
  j["from"] = isoOf(start);
  j["to"] = isoOf(end);
  Json techniques = Json::array();
  techniques.push_back("transit");
  if (!bodies) {
    techniques.push_back("solar-arc");
    techniques.push_back("progressed-moon");
  }
  j["techniques"] = techniques;
  Json moving = Json::array();
  for (int b : bodies ? chosen : std::vector<int>(kSlowBodies.begin(), kSlowBodies.end()))
    moving.push_back(pointId(b));
  j["transitingBodies"] = moving;
  Json contactsJson = Json::array();
  for (const Contact& c : contacts) contactsJson.push_back(contactJson(c));
  j["contacts"] = contactsJson;
  j["engine"] = sky.use().mode();
  out << j.dump(2) << "\n";
  return 0;
}

Json aspectJson(const SynastryAspect& x) {
  Json j;
  j["a"] = pointId(x.a);
  j["b"] = pointId(x.b);
  j["aspect"] = x.aspect;
  j["aspectName"] = aspectNameRu(x.aspect);
  j["orb"] = x.separation;
  j["weight"] = x.weight;
  j["nature"] = natureId(x.nature);
  return j;
}

Json balanceJson(const Balance& b) {
  Json j;
  const char* elements[] = {"fire", "earth", "air", "water"};
  const char* modes[] = {"cardinal", "fixed", "mutable"};
  for (int k = 0; k < 4; ++k) j[elements[k]] = b.element[k];
  for (int k = 0; k < 3; ++k) j[modes[k]] = b.mode[k];
  return j;
}

int synastryCommand(const std::vector<std::string_view>& args, std::ostream& out,
                    std::ostream& err) {
  if (args.size() != 3) throw Bad{"--synastry takes two person record files"};
  const std::optional<Person> a = readPerson(args[1], err);
  if (!a) return 1;
  const std::optional<Person> b = readPerson(args[2], err);
  if (!b) return 1;
  const EngineSky sky;
  const NatalChart na = natalChart(sky, birthOf(a->record));
  const NatalChart nb = natalChart(sky, birthOf(b->record));
  const Synastry s = synastry(na, nb);
  Json j;
  j["persons"] = Json::array({personJson(*a, na), personJson(*b, nb)});
  Json aspects = Json::array();
  for (const SynastryAspect& x : s.aspects) aspects.push_back(aspectJson(x));
  j["aspects"] = aspects;
  Json aInB = Json::object(), bInA = Json::object();
  for (int p = 0; p < kBodyCount; ++p) {
    aInB[pointId(p)] = s.aInB[p];
    bInA[pointId(p)] = s.bInA[p];
  }
  j["firstInSecondHouses"] = aInB;
  j["secondInFirstHouses"] = bInA;
  j["balance"] = Json::array({balanceJson(s.balanceA), balanceJson(s.balanceB)});
  Json strongest = Json::array();
  for (const SynastryAspect& x : s.strongest) {
    Json k = aspectJson(x);
    k["sentence"] = synastrySentence(x);
    strongest.push_back(k);
  }
  j["strongest"] = strongest;
  j["harmony"] = s.harmony;
  j["tension"] = s.tension;
  j["verdict"] = synastryVerdictRu(s);
  j["engine"] = sky.use().mode();
  out << j.dump(2) << "\n";
  return 0;
}

}  // namespace

int forecastCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                    double todayJd) {
  try {
    if (std::find(args.begin(), args.end(), "--synastry") != args.end()) {
      if (args[0] != "--synastry") throw Bad{"--synastry comes first, with two record files"};
      return synastryCommand(args, out, err);
    }
    return transitsCommand(args, out, err, todayJd);
  } catch (const Bad& b) {
    err << "zodrin-chart: " << b.message << "\n" << kUsage << "\n";
    return 2;
  } catch (const events::EngineError& e) {
    err << "zodrin-chart: a date beyond the precise engine's span (" << e.what() << ")\n";
    return 1;
  }
}

}  // namespace zodrin
