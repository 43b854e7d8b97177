// The fixed search of golden_search.h against data/golden/events.txt, bit for bit: every
// candidate's score, each event's scores (a checksum of their bits), the stretches with their
// evidence, every random set's best and leaving each event out. The search may be reshaped
// for speed only while this stays green. A change of the method that is meant rewrites the
// file: ZODRIN_UPDATE_GOLDEN=1 build/engine/events/golden_search_test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/events/golden_search.h"

namespace zodrin::events {
namespace {

const std::string kGoldenFile = std::string(ZODRIN_SOURCE_DIR) + "/data/golden/events.txt";

std::string hex(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// FNV-1a over the bits of the floats.
uint64_t checksum(const std::vector<float>& v) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (float x : v) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    for (int k = 0; k < 4; ++k) {
      h ^= (bits >> (8 * k)) & 0xff;
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

std::string contactText(const Contact& c) {
  std::string s = c.value > 0
                      ? std::string(techniqueRow(c.technique).id) + " " + movingPointName(c) +
                            " / " + natalPointName(c) + " " + std::to_string(c.aspect)
                      : std::string("none");
  s += " sep " + hex(c.separation) + " orb " + hex(c.orb) + " value " + hex(c.value);
  s += " exact " + (c.exactJd ? hex(*c.exactJd) : std::string("none"));
  s += " closest " + (c.closestJd ? hex(*c.closestJd) : std::string("none"));
  return s;
}

std::string rangeText(const StretchRange& r) {
  return std::to_string(r.first) + ".." + std::to_string(r.last) + " peak " +
         std::to_string(r.peak) + " " + hex(r.score);
}

std::string resultText(const SearchResult& r) {
  std::ostringstream out;
  out << "# The golden event search (engine/events/golden_search.h); written by\n"
      << "# ZODRIN_UPDATE_GOLDEN=1 build/engine/events/golden_search_test\n";
  out << "engine " << r.engine.mode() << "\ncandidates " << r.score.size() << "\n";
  for (size_t c = 0; c < r.score.size(); ++c)
    out << "score " << c << " " << hex(r.score[c]) << "\n";
  for (size_t e = 0; e < r.eventScore.size(); ++e) {
    char sum[24];
    std::snprintf(sum, sizeof sum, "%016llx",
                  static_cast<unsigned long long>(checksum(r.eventScore[e])));
    out << "event " << e << " bits " << sum << "\n";
  }
  for (size_t k = 0; k < r.stretches.size(); ++k) {
    out << "stretch " << k << " " << rangeText(r.stretches[k].range) << "\n";
    for (size_t e = 0; e < r.stretches[k].evidence.size(); ++e)
      out << "evidence " << k << " " << e << " " << contactText(r.stretches[k].evidence[e]) << "\n";
  }
  const Chance& ch = r.chance;
  out << "chance sets " << ch.sets << " seed " << ch.seed << " realBest " << hex(ch.realBest)
      << " atLeastAsHigh " << ch.atLeastAsHigh << " p " << hex(ch.p) << "\n";
  for (size_t k = 0; k < ch.setBest.size(); ++k)
    out << "set " << k << " " << hex(ch.setBest[k]) << "\n";
  for (size_t e = 0; e < r.nullScores.size(); ++e) {
    out << "null " << e << " total " << hex(r.nullScores[e].total);
    for (double count : r.nullScores[e].count) out << " " << hex(count);
    out << "\n";
  }
  for (const LeaveOneOut& l : r.leaveOneOut)
    out << "without " << l.event << " " << rangeText(l.best) << (l.staysBest ? " stays" : "")
        << "\n";
  return out.str();
}

void expectTheFile(int threads) {
  SearchOptions options;
  options.todayJd = goldenToday();
  options.threads = threads;
  const SearchResult r = searchEvents(kGoldenBirth, goldenEvents(), Window{}, options);
  ASSERT_EQ(r.engine.mode(), "files") << "the golden search is of the Swiss Ephemeris files";
  const std::string actual = resultText(r);
  if (std::getenv("ZODRIN_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(kGoldenFile, std::ios::binary) << actual;
    GTEST_SKIP() << "wrote " << kGoldenFile;
  }
  std::ifstream in(kGoldenFile, std::ios::binary);
  ASSERT_TRUE(in) << "cannot open the golden file " << kGoldenFile;
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return;
  std::istringstream a(actual), b(expected.str());
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) break;
    if (la != lb || moreA != moreB) {
      ADD_FAILURE() << kGoldenFile << ":" << line << ": expected\n  " << (moreB ? lb : "(end)")
                    << "\nbut the search gives\n  " << (moreA ? la : "(end)");
      break;
    }
  }
}

TEST(GoldenEventSearch, SameBitsAsTheFile) {
  // On one thread and on several: the tables and the chance sets are the same whatever the
  // threads (each run computes its slow bodies' courses anew, and once more kept).
  for (int threads : {1, 3, 3}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    expectTheFile(threads);
    if (threads == 1) forgetKeptCourses();
  }
}

}  // namespace
}  // namespace zodrin::events
