/*
 * Collects what the client documents say about one rectified birth and writes them next to the
 * report as two PDFs and an SVG wheel. factsOf builds the shared facts, writeDocuments hands those
 * same facts to each maker, and writeDocumentFile turns the outcome into a text that is empty on
 * success. A document that cannot be written does not stop the next one, since its error travels
 * in its own result entry.
 */
#include "rectify/documents/documents.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/cp866.h"
#include "platform/files/files.h"

namespace zodrin::documents {

namespace {

// Entry 0 is a filler so that months 1..12 index the table directly: month 3 gives "марта".
constexpr const char* kMonthGenitive[13] = {"",        "января", "февраля", "марта",   "апреля",
                                            "мая",     "июня",   "июля",    "августа", "сентября",
                                            "октября", "ноября", "декабря"};

civil::DateTime momentOf(const PersonRecord& p) {
  return {p.birthYear, p.birthMonth, p.birthDay, p.birthHour, p.birthMinute, p.birthSecond};
}

// Cuts trailing spaces only. A name made of nothing but spaces becomes empty, which factsOf relies
// on to put in its substitute name.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The sign goes in front of the padded digits, so -5 gives "-05"; longer numbers are not cut.
std::string two(int v) {
  std::string s = std::to_string(v < 0 ? -v : v);
  return (v < 0 ? "-" : "") + (s.size() < 2 ? "0" + s : s);
}

std::string clock(const civil::DateTime& t) {
  return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
}

}  // namespace

DocumentFacts factsOf(const PersonRecord& rectified, const ChartRecord& chart,
                      const PersonRecord& recorded, const civil::DateTime& written) {
  DocumentFacts f;
  f.name = cp866ToUtf8(trimmed(rectified.name));
  if (f.name.empty()) f.name = "Без имени";
  f.sex = rectified.sex;
  f.coordinates = placeOf(rectified);
  // The recorded version gives only its moment; name, sex, place and chart belong to the rectified
  // one.
  f.recorded.ut = momentOf(recorded);
  f.rectified.ut = momentOf(rectified);
  f.written = written;
  f.person = rectified;
  f.chart = chart;
  return f;
}

civil::DateTime writingDate() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  // A set SOURCE_DATE_EPOCH replaces the clock, so repeated runs can carry the same date.
  if (epoch && *epoch) {
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would otherwise reject a good value.
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // The whole string must be a number: "12x" falls through to the local clock.
    if (errno == 0 && end && *end == '\0') return civil::dateTimeOf(seconds);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string dateInWords(const civil::DateTime& d) {
  // The range test keeps a bad month from reading outside the table.
  const char* month = d.month >= 1 && d.month <= 12 ? kMonthGenitive[d.month] : "?";
  return std::to_string(d.day) + " " + month + " " + std::to_string(d.year) + " г.";
}

std::string timeInWords(const StatedTime& t) {
  const std::string ut = dateInWords(t.ut) + ", " + clock(t.ut) + " UT";
  if (!t.hasLocal) return ut;
  return dateInWords(t.local) + ", " + clock(t.local) + " по местному времени (" + t.zone + "); " +
         ut;
}

std::string writeDocumentFile(const std::string& hostPath, const std::string& bytes,
                              const std::string& makeError) {
  // Leaving before the write keeps an existing file from being replaced by the bytes of a failed
  // document.
  if (!makeError.empty()) return makeError;
  const DosCode code = files::replaceFile(hostPath, bytes);
  if (code == DosCode::Ok) return {};
  switch (code) {
    case DosCode::PathNotFound:
      return "path not found";
    case DosCode::AccessDenied:
      return "access denied";
    case DosCode::DiskWrite:
      return "disk write error";
    default:
      return "DOS error " + std::to_string(codeNumber(code));
  }
}

std::vector<WrittenDocument> writeDocuments(const DocumentFacts& facts,
                                            const std::string& reportHostPath) {
  std::vector<WrittenDocument> out;
  std::string error;
  std::string bytes = clientPdf(facts, error);
  out.push_back(
      {reportHostPath + ".pdf", writeDocumentFile(reportHostPath + ".pdf", bytes, error)});
  out.push_back({reportHostPath + ".svg",
                 writeDocumentFile(reportHostPath + ".svg", wheelSvgDocument(facts), {})});
  bytes = deskSheetPdf(facts, error);
  out.push_back({reportHostPath + ".sheet.pdf",
                 writeDocumentFile(reportHostPath + ".sheet.pdf", bytes, error)});
  return out;
}

}  // namespace zodrin::documents
