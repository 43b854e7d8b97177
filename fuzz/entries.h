// The fuzzed entry points: each takes one input of arbitrary bytes, runs it through the
// code that reads such input and checks what came out. The libFuzzer programs and the
// regression test that replays the stored inputs call the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zodrin::fuzz {

// Each returns what was wrong with the result, or an empty text when it was sound.
// A crash, a hang or undefined behaviour shows itself on its own.

// The bytes as UTIL\BUF: the person file name it yields, and its round trip.
std::string exchangeFileInput(const uint8_t* data, size_t size);
// The bytes as a person record: the fields it yields, and their round trip through a save.
std::string personRecordInput(const uint8_t* data, size_t size);
// Ten 16-bit fields (little-endian: day, month, year, hour, minute, second, latitude
// degrees and minutes, longitude degrees and minutes) and a sex byte, missing bytes 0:
// the whole chart and the parenthood findings.
std::string chartInput(const uint8_t* data, size_t size);
// The bytes as a headless script.
std::string scriptInput(const uint8_t* data, size_t size);

// The whole-file reader, the replacement and the exclusive creation (and the exchange-file
// reader above them) on a file system in memory whose calls fail, come back short or find
// FIFOs, devices, links and huge files as the bytes say: an existing target is always its old
// or its new bytes, a success means the new ones, nothing outside the folder changes and no
// descriptor is left open.
std::string fileLayerInput(const uint8_t* data, size_t size);

// The bytes as every other program's chart file the archive reads (ZET, Zeus, Astrolog,
// Astro-Databank XML, Solar Fire): each record without problems holds a day of its calendar,
// a clock time of the day, coordinates and an offset within their ranges.
std::string foreignFileInput(const uint8_t* data, size_t size);

// The bytes as a person's side file: one that parses formats to text that parses to the same
// side file and formats to the same text again.
std::string sideFileInput(const uint8_t* data, size_t size);

// The bytes as an exchange file (UTF-8) imported into an empty archive, exported and the
// export imported into another: the same persons come back, no more and no fewer, with the
// same records.
std::string exchangeRoundTripInput(const uint8_t* data, size_t size);

struct Target {
  const char* name;  // folder of its stored inputs under fuzz/corpus/
  std::string (*run)(const uint8_t* data, size_t size);
};
inline constexpr Target kTargets[] = {
    {"exchange", exchangeFileInput}, {"person", personRecordInput},
    {"chart", chartInput},           {"script", scriptInput},
    {"files", fileLayerInput},       {"formats", foreignFileInput},
    {"side", sideFileInput},         {"roundtrip", exchangeRoundTripInput},
};

}  // namespace zodrin::fuzz
