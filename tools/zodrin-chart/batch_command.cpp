#include "tools/zodrin-chart/batch_command.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <thread>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/text/cp866.h"
#include "platform/text/utf8.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "engine/sweep/sweep.h"
#include "tools/zodrin-chart/analysis_json.h"
#include "tools/zodrin-chart/chart_json.h"
#include "tools/zodrin-chart/chart_line.h"
#include "tools/zodrin-chart/flags.h"
#include "tools/zodrin-chart/record_file.h"
#include "tools/zodrin-chart/sweep_json.h"

namespace zodrin {
namespace {

using Json = nlohmann::ordered_json;

enum class Mode { Chart, Sweep, Events };

struct LineError {
  std::string message;
};

// The longest line a batch reads (a record's path or one JSON line is far shorter): the rest
// of a longer line is passed over and the line answered as too long.
constexpr size_t kBatchLineLimit = 1 << 20;

// JSON as a line of output: bytes that are not UTF-8 (a path typed in another code page)
// are replaced rather than ending the batch.
std::string dumped(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The next line without its line end; of a line longer than the limit only its first
// kBatchLineLimit + 1 bytes are kept (the answer refuses it), the rest passed over. False at
// the end of the input.
bool nextLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  bool any = false;
  for (int c; (c = buf->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return true;
    if (line.size() <= kBatchLineLimit) line += static_cast<char>(c);
  }
  in.setstate(std::ios::eofbit);
  return any;
}

// A record file read as the rectification program reads it (its name case-blind).
PersonRecord recordAt(const std::string& text) {
  PersonRecord person;
  if (std::string problem; !readRecordArgument(text, person, problem))
    throw LineError{quotedExcerpt(text) + problem.substr(text.size())};
  return person;
}

std::string cp866Of(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int code = unicodeToCp866(cp866detail::decodeUtf8(utf8, i));
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

std::string text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return value.dump();
  throw LineError{"not a text or number: " + quotedExcerpt(dumped(value))};
}

char sexOf(const Json& value) {
  const std::string s = value.is_string() ? value.get<std::string>() : std::string();
  if (const auto letter = sexLetter(s)) return *letter;
  if (s == "m") return kSexMale;
  if (s == "f") return kSexFemale;
  throw LineError{"\"sex\": М or Ж expected, got " + quotedExcerpt(dumped(value))};
}

// The record's fields by name, as zodrin-archive writes them.
PersonRecord recordOfFields(const Json& r) {
  struct NumberField {
    const char* key;
    int16_t PersonRecord::*field;
  };
  static constexpr NumberField kNumbers[] = {
      {"birthDay", &PersonRecord::birthDay},         {"birthMonth", &PersonRecord::birthMonth},
      {"birthYear", &PersonRecord::birthYear},       {"birthHour", &PersonRecord::birthHour},
      {"birthMinute", &PersonRecord::birthMinute},   {"birthSecond", &PersonRecord::birthSecond},
      {"latitudeDeg", &PersonRecord::latitudeDeg},   {"latitudeMin", &PersonRecord::latitudeMin},
      {"longitudeDeg", &PersonRecord::longitudeDeg}, {"longitudeMin", &PersonRecord::longitudeMin},
  };
  PersonRecord p;
  for (const NumberField& f : kNumbers) {
    const auto it = r.find(f.key);
    if (it == r.end() || !it->is_number_integer() || *it < INT16_MIN || *it > INT16_MAX)
      throw LineError{std::string("\"") + f.key +
                      "\": a whole number from -32768 to 32767 expected"};
    p.*f.field = it->get<int16_t>();
  }
  if (r.contains("sex")) p.sex = sexOf(r["sex"]);
  if (r.contains("name")) p.name = cp866Of(text(r["name"])).substr(0, 16);
  if (r.contains("extraText")) p.extraText = cp866Of(text(r["extraText"])).substr(0, 15);
  return p;
}

// The moment and place as the flags give them, checked as the flags are.
PersonRecord recordOfFlags(const Json& j) {
  std::string why;
  auto field = [&](const char* key) {
    if (!j.contains(key)) throw LineError{std::string("\"") + key + "\" missing"};
    return text(j[key]);
  };
  auto refuse = [&](const char* key) {
    return LineError{std::string("\"") + key + "\": " + why + ", got " +
                     quotedExcerpt(dumped(j[key]))};
  };
  const auto date = chartflags::parseDate(field("date"), why);
  if (!date) throw refuse("date");
  const auto time = chartflags::parseClock(field("time"), why);
  if (!time) throw refuse("time");
  const auto lat = chartflags::parseAngle(field("lat"), 90, why);
  if (!lat) throw refuse("lat");
  const auto lon = chartflags::parseAngle(field("lon"), 180, why);
  if (!lon) throw refuse("lon");
  return personOf(chartInputsOf(*date, *time, *lat, *lon), j.contains("sex") ? sexOf(j["sex"]) : 0);
}

PersonRecord personOfLine(const std::string& line) {
  if (!line.starts_with('{')) return recordAt(line);
  if (!jsonDepthWithin(line))
    throw LineError{"lists or objects nested more than " + std::to_string(kJsonDepthLimit) +
                    " deep"};
  const Json j = Json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw LineError{"not a JSON object"};
  if (j.contains("record")) {
    if (!j["record"].is_object()) throw LineError{"\"record\" is not an object"};
    return recordOfFields(j["record"]);
  }
  if (j.contains("birthDay")) return recordOfFields(j);
  if (j.contains("date")) return recordOfFlags(j);
  throw LineError{
      "a JSON line needs \"date\", \"time\", \"lat\", \"lon\", or a record's fields, or "
      "\"record\""};
}

// A command's own output, unindented; its message when it fails.
Json commandJson(CommandRun run, const std::vector<std::string_view>& args) {
  std::ostringstream out, err;
  if (run(args, out, err) != 0) {
    std::string message = err.str();
    const std::string prefix = "zodrin-chart: ";
    if (message.starts_with(prefix)) message.erase(0, prefix.size());
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw LineError{message.substr(0, message.find('\n'))};
  }
  return Json::parse(out.str());
}

}  // namespace

Json personChartJson(const PersonRecord& person) {
  std::string line;
  appendChartLine(line, person);
  return Json::parse(line);
}

bool isBatchCommand(const std::vector<std::string_view>& args) {
  for (std::string_view a : args)
    if (a == "--batch") return true;
  return false;
}

namespace {

// One line's answer: its output line, its message for err, or what it threw beyond a line's
// error (passed on once the lines before it are written).
struct LineAnswer {
  std::string out, err;
  bool failed = false;
  std::exception_ptr thrown;
};

// A line's error in its place, and its message for err.
void fault(int number, const std::string& message, LineAnswer& a) {
  a.failed = true;
  a.out = dumped(Json{{"line", number}, {"error", message}}) + '\n';
  a.err = "zodrin-chart: line " + std::to_string(number) + ": " + message + "\n";
}

struct BatchJob {
  Mode mode = Mode::Chart;
  std::vector<std::string_view> rest;  // the event search's flags
  CommandRun events = nullptr;

  void answer(const std::string& line, int number, LineAnswer& a) const {
    try {
      if (line.size() > kBatchLineLimit) throw LineError{"longer than 1 MiB: passed over"};
      if (mode == Mode::Chart) {
        // Written straight from the chart: most of a chart's time would otherwise go into
        // building and writing a JSON tree.
        appendChartLine(a.out, personOfLine(line));
        a.out += '\n';
        return;
      }
      Json j;
      if (mode == Mode::Sweep) {
        // The recorded moment ± 12 hours, as MERAN sweeps a time that is known (a line
        // brings no side file to say it is not).
        j = sweepJson(computeSweep(personOfLine(line), kSweepSteps / 2));
      } else {
        if (line.starts_with('{'))
          throw LineError{"--events takes record paths: the events are in the person's side file"};
        std::vector<std::string_view> eventArgs{"--events", line};
        eventArgs.insert(eventArgs.end(), rest.begin(), rest.end());
        j = commandJson(events, eventArgs);
      }
      a.out = dumped(j) + '\n';
    } catch (const LineError& e) {
      fault(number, e.message, a);
    } catch (const Json::exception& e) {  // a command's output the library cannot hold
      fault(number, e.what(), a);
    } catch (...) {
      a.thrown = std::current_exception();
    }
  }
};

// The processors this process may run on.
int freeCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// Takes "--threads N" out of the arguments: N, the free cores by default, or 0 when N is not
// a count from 1 to 1024.
int takeThreads(std::vector<std::string_view>& args, std::ostream& err) {
  int threads = freeCores();
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k] != "--threads") continue;
    const std::string value = k + 1 < args.size() ? std::string(args[k + 1]) : std::string();
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || n < 1 || n > 1024) {
      err << "zodrin-chart: --threads takes a count from 1 to 1024, got '" << value << "'\n";
      return 0;
    }
    threads = static_cast<int>(n);
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(k),
               args.begin() + static_cast<std::ptrdiff_t>(std::min(k + 2, args.size())));
    --k;
  }
  return threads;
}

// A chunk of the input's lines and their answers.
struct Chunk {
  std::vector<std::string> lines;
  std::vector<int> numbers;  // of the input's lines (blank ones count)
  std::vector<LineAnswer> answers;
};

// The threads that answer a chunk's lines, a few at a time in any order, while the caller
// reads the next chunk and writes the last one's answers in the input's order.
class LinePool {
 public:
  LinePool(const BatchJob& job, int threads) : job_(job), sync_(threads + 1) {
    for (int k = 0; k < threads; ++k)
      workers_.emplace_back([this] {
        for (;;) {
          sync_.arrive_and_wait();
          if (stop_) return;
          work();
          sync_.arrive_and_wait();
        }
      });
  }
  ~LinePool() {
    if (running_) wait();
    stop_ = true;
    sync_.arrive_and_wait();
    for (std::thread& t : workers_) t.join();
  }
  void start(Chunk& c) {
    chunk_ = &c;
    next_ = 0;
    running_ = true;
    sync_.arrive_and_wait();
  }
  void wait() {
    sync_.arrive_and_wait();
    running_ = false;
  }

 private:
  static constexpr size_t kLinesATake = 4;
  void work() {
    Chunk& c = *chunk_;
    const size_t count = c.lines.size();
    for (size_t first; (first = next_.fetch_add(kLinesATake)) < count;)
      for (size_t k = first; k < std::min(first + kLinesATake, count); ++k)
        job_.answer(c.lines[k], c.numbers[k], c.answers[k]);
  }

  const BatchJob& job_;
  std::barrier<> sync_;
  std::vector<std::thread> workers_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> next_{0};
  Chunk* chunk_ = nullptr;
  bool running_ = false;
};

}  // namespace

int batchCommand(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
                 std::ostream& err, CommandRun events) {
  std::vector<std::string_view> rest;
  for (std::string_view a : args)
    if (a != "--batch") rest.push_back(a);
  const int threads = takeThreads(rest, err);
  if (threads == 0) return 2;
  BatchJob job;
  job.events = events;
  if (rest.size() == 1 && rest[0] == "--sweep") {
    job.mode = Mode::Sweep;
  } else if (!rest.empty() && rest[0] == "--events" && events) {
    job.mode = Mode::Events;
    rest.erase(rest.begin());
  } else if (!rest.empty()) {
    err << "zodrin-chart: --batch takes --sweep or --events [their flags], got '" << rest[0]
        << "'\nusage: zodrin-chart --batch [--threads N] [--sweep | --events [--event ...] "
           "[--window ...]] < LINES\n";
    return 2;
  }
  job.rest = rest;
  // A chunk long enough that the threads rarely wait for each other at its end.
  const size_t chunkLines = threads == 1              ? 1
                            : job.mode == Mode::Chart ? 512 * static_cast<size_t>(threads)
                                                      : 4 * static_cast<size_t>(threads);
  int number = 1;
  std::string line;
  auto read = [&](Chunk& c) {
    c.lines.clear();
    c.numbers.clear();
    // Long lines make a chunk shorter: a chunk holds at most 64 MiB of them.
    size_t held = 0;
    while (c.lines.size() < chunkLines && held < 64 * kBatchLineLimit && nextLine(in, line)) {
      const int at = number++;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      c.lines.push_back(line);
      c.numbers.push_back(at);
      held += line.size();
    }
    c.answers.assign(c.lines.size(), LineAnswer{});
    return !c.lines.empty();
  };
  bool failed = false;
  std::string written;
  auto write = [&](Chunk& c) {
    written.clear();
    for (LineAnswer& a : c.answers) {
      if (a.thrown) {
        out.write(written.data(), static_cast<std::streamsize>(written.size()));
        out.flush();
        std::rethrow_exception(a.thrown);
      }
      written += a.out;
      if (a.failed) {
        failed = true;
        // The messages go out beside the lines that gave them.
        out.write(written.data(), static_cast<std::streamsize>(written.size()));
        written.clear();
        err << a.err;
      }
    }
    out.write(written.data(), static_cast<std::streamsize>(written.size()));
  };
  Chunk chunks[2];
  if (threads == 1) {
    while (read(chunks[0])) {
      job.answer(chunks[0].lines[0], chunks[0].numbers[0], chunks[0].answers[0]);
      write(chunks[0]);
    }
  } else {
    LinePool pool(job, threads);
    bool more = read(chunks[0]);
    if (more) pool.start(chunks[0]);
    for (int k = 0; more; k ^= 1) {
      more = read(chunks[k ^ 1]);
      pool.wait();
      if (more) pool.start(chunks[k ^ 1]);
      write(chunks[k]);
    }
  }
  out.flush();
  return failed ? 1 : 0;
}

}  // namespace zodrin
