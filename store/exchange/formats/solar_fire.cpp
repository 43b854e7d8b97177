// Solar Fire's binary chart files (.SFcht), little-endian: a header of 86 bytes (version,
// a description of 80 bytes, the count of records, a zero), then the charts one after
// another. A chart is 296 bytes of fixed fields (marker 0x0101, name, city, region,
// longitude and latitude as floats with west positive, year, month, day, hour, minute,
// second, the zone in hours west as a float, its abbreviation, a local-mean-time flag, the
// chart's kind 0 unknown / 1 male / 2 female / 3 event / 4 horary, the source or rating),
// then its sub-charts (115 bytes each, with notes of their own), then its notes. Charts are
// of different lengths: they are walked, never sought by a fixed size.
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>

#include "store/exchange/formats/detail.h"
#include "store/exchange/formats/formats.h"

namespace zodrin::exchange {
namespace {

constexpr size_t kHeader = 86, kChart = 296, kSubChart = 115;
constexpr uint32_t kMostNotes = 1 << 20, kMostSubCharts = 1000;

class Bytes {
 public:
  explicit Bytes(std::string_view b) : b_(b) {}
  bool has(size_t at, size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  uint8_t u8(size_t at) const { return static_cast<uint8_t>(b_[at]); }
  uint16_t u16(size_t at) const { return static_cast<uint16_t>(u8(at) | u8(at + 1) << 8); }
  int16_t i16(size_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(size_t at) const {
    return static_cast<uint32_t>(u8(at)) | static_cast<uint32_t>(u8(at + 1)) << 8 |
           static_cast<uint32_t>(u8(at + 2)) << 16 | static_cast<uint32_t>(u8(at + 3)) << 24;
  }
  float f32(size_t at) const {
    const uint32_t v = u32(at);
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
  }
  // A padded text field: up to the first NUL, trailing blanks dropped.
  std::string text(size_t at, size_t n, Encoding encoding) const {
    std::string_view s = b_.substr(at, n);
    s = s.substr(0, s.find('\0'));
    return std::string(formats::trim(toUtf8(s, encoding)));
  }

 private:
  std::string_view b_;
};

// Arc seconds of a float of degrees, rounded to the second (the floats carry noise).
int arc(double degrees) { return static_cast<int>(std::lround(degrees * 3600.0)); }

}  // namespace

ForeignFile parseSolarFire(std::string_view bytes, Encoding encoding) {
  ForeignFile file;
  file.format = Format::SolarFire;
  const Bytes b(bytes);
  if (!b.has(0, kHeader)) {
    file.problems.push_back({0, "файл короче заголовка Solar Fire (86 байт)"});
    return file;
  }
  const int count = b.u16(82);
  size_t at = kHeader;
  for (int n = 1; n <= count; ++n) {
    // The record's number stands for its line in the report.
    if (!b.has(at, kChart)) {
      file.problems.push_back({n, "карта " + std::to_string(n) + " из " + std::to_string(count) +
                                      " обрывается: файл неполон"});
      return file;
    }
    if (b.u16(at) != 0x0101) {
      file.problems.push_back(
          {n, "карта " + std::to_string(n) + ": нет метки начала записи, чтение остановлено"});
      return file;
    }
    ForeignRecord out;
    AafRecord& r = out.record;
    r.line = n;
    r.b93Line = n;
    r.name = b.text(at + 2, 50, encoding);
    r.place = b.text(at + 52, 20, encoding);
    r.country = b.text(at + 72, 20, encoding);
    r.longitude = -arc(b.f32(at + 92));
    r.latitude = arc(b.f32(at + 96));
    if (!std::isfinite(b.f32(at + 92)) || !std::isfinite(b.f32(at + 96)) ||
        std::abs(*r.longitude) > 180 * 3600 || std::abs(*r.latitude) > 90 * 3600)
      r.problems.push_back({n, "координаты вне допустимого"});
    const Date d{b.i16(at + 100), b.u8(at + 102), b.u8(at + 103)};
    if (isValidWrittenDate(d))
      r.date = d;
    else
      r.problems.push_back({n, "дата " + std::to_string(d.day) + "." + std::to_string(d.month) +
                                   "." + std::to_string(d.year) + " — нет такого дня"});
    if (b.u8(at + 104) < 24 && b.u8(at + 105) < 60 && b.u8(at + 106) < 60)
      r.time = DateTime{{}, b.u8(at + 104), b.u8(at + 105), b.u8(at + 106)};
    else
      r.problems.push_back({n, "время вне суток"});
    const float zoneWest = b.f32(at + 107);
    if (std::isfinite(zoneWest) && std::fabs(zoneWest) <= 18)
      r.zone = static_cast<int>(std::lround(-zoneWest * 3600.0));
    else
      r.problems.push_back({n, "пояс вне ±18 часов"});
    r.summer = b.u8(at + 116) == 1 ? SummerTime{SummerTime::Kind::MeanTime, 0}
                                   : SummerTime{SummerTime::Kind::Hours, 0};
    r.zoneName = b.text(at + 111, 5, encoding);
    switch (b.u8(at + 117)) {
      case 1:
        r.type = "m";
        break;
      case 2:
        r.type = "f";
        break;
      case 3:
        r.type = "e";
        break;
      case 4:
        r.type = "h";
        break;
      default:
        r.type = "";
    }
    if (const std::string source = b.text(at + 118, 32, encoding); !source.empty())
      out.kept.push_back({"source", source});
    const uint32_t subCharts = b.u32(at + 292);
    at += kChart;
    if (subCharts > kMostSubCharts) {
      file.problems.push_back({n, "карта " + std::to_string(n) + ": " + std::to_string(subCharts) +
                                      " вложенных карт — файл испорчен"});
      return file;
    }
    for (uint32_t s = 0; s < subCharts; ++s) {
      if (!b.has(at, kSubChart + 4)) {
        file.problems.push_back({n, "вложенная карта обрывается: файл неполон"});
        return file;
      }
      ForeignEvent e;
      e.line = n;
      e.text = b.text(at, 50, encoding);
      const Date sd{b.i16(at + 98), b.u8(at + 100), b.u8(at + 101)};
      const uint32_t notes = b.u32(at + kSubChart);
      at += kSubChart + 4;
      if (notes > kMostNotes || !b.has(at, notes)) {
        file.problems.push_back({n, "заметки вложенной карты обрываются: файл неполон"});
        return file;
      }
      at += notes;
      if (isValidWrittenDate(sd) && sd.year >= 1 && sd.year <= 9999) {
        const Date g = dateOfDayNumber(dayNumber(sd, writtenCalendar(sd)), Calendar::Gregorian);
        e.date = formats::isoDate(g);
        e.kind = eventKindOf(e.text);
        out.events.push_back(std::move(e));
        out.notes.push_back(
            {n, "вложенная карта «" + out.events.back().text + "» взята как событие жизни"});
      }
    }
    if (!b.has(at, 4)) {
      file.problems.push_back({n, "заметки карты обрываются: файл неполон"});
      return file;
    }
    const uint32_t notes = b.u32(at);
    at += 4;
    if (notes > kMostNotes || !b.has(at, notes)) {
      file.problems.push_back({n, "заметки карты обрываются: файл неполон"});
      return file;
    }
    std::string text(bytes.substr(at, notes));
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    r.comment = std::string(formats::trim(toUtf8(text, encoding)));
    at += notes;
    file.records.push_back(std::move(out));
  }
  return file;
}

}  // namespace zodrin::exchange
