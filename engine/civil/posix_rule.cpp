/*
 * Parses a POSIX time zone string such as "EST5EDT,M3.2.0,M11.1.0" and answers which offset, name
 * and summer flag hold at a UT moment. parse walks the text once, left to right, through Reader
 * and gives nothing on malformed input. at lists the changes of three neighbouring years, which
 * changeIn computes on the local clock, shifts them to UT and picks the period around the moment.
 * Offsets are kept in seconds east of UT, the opposite sign to the text.
 */
#include "engine/civil/posix_rule.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "engine/civil/civil_time.h"

namespace zodrin::civil {

namespace {

constexpr long long kDay = 86400;

// A cursor over the text. A failed read may leave the cursor moved on, so the caller gives up
// rather than trying another form. It holds only a view: the text must outlive it.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool done() const { return i_ == s_.size(); }
  bool take(char c) {
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  // The '\0' at the end is no digit, which is what stops number() there.
  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }

  // "EST", or "<-03>" quoted.
  std::optional<std::string> name() {
    const std::size_t start = i_;
    if (take('<')) {
      const auto close = s_.find('>', i_);
      if (close == std::string_view::npos) return std::nullopt;
      i_ = close + 1;
      // The brackets are dropped: for "<-03>" start is 0 and close is 4, giving the three
      // characters "-03".
      return std::string(s_.substr(start + 1, close - start - 1));
    }
    while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) ++i_;
    if (i_ - start < 3) return std::nullopt;
    return std::string(s_.substr(start, i_ - start));
  }

  std::optional<long long> number() {
    if (!std::isdigit(static_cast<unsigned char>(peek()))) return std::nullopt;
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) v = v * 10 + (s_[i_++] - '0');
    return v;
  }

  // [+-]hh[:mm[:ss]] in seconds.
  std::optional<long long> time() {
    long long sign = 1;
    if (take('-'))
      sign = -1;
    else
      take('+');
    auto h = number();
    if (!h) return std::nullopt;
    long long t = *h * 3600;
    for (long long unit : {60LL, 1LL}) {
      if (!take(':')) break;
      auto v = number();
      if (!v) return std::nullopt;
      t += *v * unit;
    }
    // The sign covers the minutes and seconds too: "-3:30" is -(10800 + 1800) = -12600.
    return sign * t;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
}

long long dayNumber(int y, int m, int d) { return secondsOf({y, m, d, 0, 0, 0}) / kDay; }

}  // namespace

std::optional<PosixRule> PosixRule::parse(std::string_view text) {
  Reader r(text);
  PosixRule rule;
  auto stdName = r.name();
  auto stdOffset = r.time();
  if (!stdName || !stdOffset) return std::nullopt;
  rule.stdName_ = *stdName;
  // "EST5" is stored as -18000.
  rule.stdOffset_ = static_cast<int>(-*stdOffset);  // POSIX counts hours west of Greenwich
  if (r.done()) return rule;
  auto dstName = r.name();
  if (!dstName) return std::nullopt;
  rule.hasDst_ = true;
  rule.dstName_ = *dstName;
  // Summer time is one hour ahead of standard unless the text gives its own offset.
  rule.dstOffset_ = rule.stdOffset_ + 3600;
  if (r.peek() != ',' && !r.done()) {
    auto dstOffset = r.time();
    if (!dstOffset) return std::nullopt;
    rule.dstOffset_ = static_cast<int>(-*dstOffset);
  }
  // Reads one ",date[/time]" part into c. Without a "/" the time keeps the value Change starts
  // with. The time may be signed, and changeIn simply adds it, so "/-1" falls at 23:00 the day
  // before.
  auto change = [&](Change& c) {
    if (!r.take(',')) return false;
    if (r.take('M')) {
      auto m = r.number();
      if (!m || !r.take('.')) return false;
      auto w = r.number();
      if (!w || !r.take('.')) return false;
      auto d = r.number();
      if (!d || *m < 1 || *m > 12 || *w < 1 || *w > 5 || *d > 6) return false;
      c.kind = 'M', c.month = static_cast<int>(*m), c.week = static_cast<int>(*w);
      c.weekday = static_cast<int>(*d);
    } else {
      // 'J' days count from 1 and never name 29 February; bare numbers count from 0 and include
      // it.
      c.kind = r.take('J') ? 'J' : 'D';
      auto n = r.number();
      if (!n || *n > 365) return false;
      c.day = static_cast<int>(*n);
    }
    if (r.take('/')) {
      auto t = r.time();
      if (!t) return false;
      c.time = *t;
    }
    return true;
  };
  if (r.done()) {  // no rule given: the United States' of POSIX's own example
    rule.start_ = {'M', 3, 2, 0, 0, 7200};
    rule.end_ = {'M', 11, 1, 0, 0, 7200};
    return rule;
  }
  // The start is read before the end, and text left over after both makes the whole rule fail.
  if (!change(rule.start_) || !change(rule.end_) || !r.done()) return std::nullopt;
  return rule;
}

// Gives the change in seconds on the local clock in force just before it, not in UT; at() takes
// off the offset.
long long PosixRule::changeIn(const Change& c, int year) const {
  long long day = 0;
  if (c.kind == 'M') {
    const long long first = dayNumber(year, c.month, 1);
    // first % 7 can be negative before 1970; adding 11 keeps the sum positive and makes day 0 a 4,
    // with Sunday as 0.
    const int weekdayOfFirst = static_cast<int>(((first % 7) + 11) % 7);  // 1970-01-01: Thursday
    // Week 5 means the last such weekday, so d may overrun the month and is pulled back by sevens.
    // For M10.5.0 in 2024 the 1st is a Tuesday: 1 + 5 + 28 = 34, then 27.
    int d = 1 + (c.weekday - weekdayOfFirst + 7) % 7 + (c.week - 1) * 7;
    while (d > daysIn(c.month, year)) d -= 7;
    day = first + d - 1;
  } else if (c.kind == 'J') {
    // J60 is 1 March in both kinds of year, so from there on a leap year needs one day more.
    day = dayNumber(year, 1, 1) + c.day - 1 + (leap(year) && c.day >= 60 ? 1 : 0);
  } else {
    day = dayNumber(year, 1, 1) + c.day;
  }
  return day * kDay + c.time;
}

ZonePeriod PosixRule::at(long long ut) const {
  // Halved limits leave room to add an offset to an open end without overflow.
  constexpr long long kMin = std::numeric_limits<long long>::min() / 2;
  constexpr long long kMax = std::numeric_limits<long long>::max() / 2;
  if (!hasDst_) return {kMin, kMax, stdOffset_, false, stdName_};
  // The changes of the year before, this one and the next, in UT: summer time begins on the
  // standard clock and ends on the summer one.
  struct Edge {
    long long when;
    bool summer;
  };
  std::vector<Edge> edges;
  // The UT year is enough: the neighbouring years supply the change before an early January moment
  // and the one after a late December moment.
  const int year = dateTimeOf(ut).year;
  for (int y = year - 1; y <= year + 1; ++y) {
    // With EST5EDT and changes at 02:00, summer begins at 07:00 UT and ends at 06:00 UT.
    edges.push_back({changeIn(start_, y) - stdOffset_, true});
    edges.push_back({changeIn(end_, y) - dstOffset_, false});
  }
  // Where summer spans New Year the end precedes the start within a year, so the order pushed is
  // not the order in time.
  std::sort(edges.begin(), edges.end(),
            [](const Edge& a, const Edge& b) { return a.when < b.when; });
  // Stops at the last change not after ut; a moment exactly on a change belongs to the new period.
  std::size_t i = 0;
  while (i + 1 < edges.size() && edges[i + 1].when <= ut) ++i;
  const bool summer = edges[i].summer;
  const long long end = i + 1 < edges.size() ? edges[i + 1].when : kMax;
  return {edges[i].when, end, summer ? dstOffset_ : stdOffset_, summer,
          summer ? dstName_ : stdName_};
}

}  // namespace zodrin::civil
