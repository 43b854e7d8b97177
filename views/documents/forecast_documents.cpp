// The forecasts' and the compatibility reading's documents for the client.
#include "views/documents/forecast_documents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/civil/civil_time.h"
#include "engine/forecast/engine_sky.h"
#include "engine/forecast/texts.h"
#include "views/documents/client_layout.h"
#include "views/documents/page_layout.h"

namespace zodrin::documents {

using forecast::Contact;
using forecast::Nature;

// Prepares the data of a forecast or a compatibility reading and lays it out as a PDF for the
// client. Moments are kept as Julian days in UT; forecastClockOf chooses the person's clock,
// onClock and midnightOn convert to and from it, and an empty zone means UT throughout. datedItems
// gives each contact one date inside the span and sorts by it, which the list of contacts and the
// time chart rely on. forecastPdf and synastryPdf fill a Flow from top to bottom and hand its
// items to flowPdf, which also receives the caller's error string.
ForecastClock forecastClockOf(const PersonSide& side) {
  ForecastClock c;
  // Where the person lives now sets the clock of the forecasts, else the birthplace.
  const bool lives = side.residence && !side.residence->zone.empty();
  // A residence without a zone does not count, so the birthplace is used; its zone may be missing
  // as well, and then the clock stays on UT.
  const std::optional<SidePlace>& place = lives ? side.residence : side.place;
  if (!place || place->zone.empty()) return c;
  // An unknown zone is kept by name only. c.zone stays empty, so the conversions below fall back
  // to UT instead of trying a zone they cannot read.
  if (!civil::knownZone(place->zone)) {
    c.unknownZone = place->zone;
    return c;
  }
  c.zone = place->zone;
  c.longitude = place->longitude;
  // Only a residence sets the place's name and coordinates. With the birthplace's clock both stay
  // unset, and clockName then speaks of local time, not of where the person lives.
  if (lives) {
    c.residence = place->name;
    if (place->latitude && place->longitude) c.where = {*place->latitude, *place->longitude};
  }
  return c;
}

// Never fails: with no zone, or when the conversion does not succeed, the result is the UT date
// and time. Passing an empty clock is how the code below asks for UT.
civil::DateTime onClock(const ForecastClock& clock, double jdUt) {
  const forecast::CalendarMoment m = forecast::calendarOf(jdUt);
  const civil::DateTime ut{m.year, m.month, m.day, m.hour, m.minute, m.second};
  if (clock.zone.empty()) return ut;
  civil::Reading reading;
  civil::DateTime local;
  if (!civil::toLocal(ut, clock.zone, clock.longitude, reading, local)) return ut;
  return local;
}

// The way back from onClock: the UT moment at which a date begins on the clock. With a clock five
// hours ahead, 10 March begins at 19:00 UT on 9 March. Without a usable conversion the date begins
// at 0h UT.
double midnightOn(const ForecastClock& clock, int year, int month, int day) {
  if (clock.zone.empty()) return forecast::julianDayOf(year, month, day);
  civil::LocalEntry entry;
  entry.local = {year, month, day, 0, 0, 0};
  entry.zone = clock.zone;
  entry.longitude = clock.longitude;
  const civil::Conversion c = civil::toUniversal(entry);
  // A midnight the clocks skipped begins the day at the change: the first reading's moment.
  if (!c || c.readings.empty()) return forecast::julianDayOf(year, month, day);
  // When a midnight has several readings, the first one listed is taken.
  const civil::DateTime& t = c.readings.front().ut;
  return forecast::julianDayOf(t.year, t.month, t.day,
                               t.hour + t.minute / 60.0 + t.second / 3600.0);
}

std::string clockName(const ForecastClock& clock) {
  if (clock.zone.empty()) return "время всемирное (UT)";
  if (!clock.residence.empty())
    return "время места жительства (" + clock.residence + ", " + clock.zone + ")";
  return "время местное (" + clock.zone + ")";
}

ForecastPersonFacts forecastPersonFacts(const PersonRecord& record, const SideRead& side) {
  ForecastPersonFacts p;
  p.facts = factsOf(record, ChartRecord{}, record, writingDate());
  // Without a side file that was read, the facts come from the record alone and the clock keeps
  // its default.
  if (side.status != SideStatus::Read) return p;
  addSideTimes(p.facts, side.side, record);
  p.clock = forecastClockOf(side.side);
  return p;
}

// Picks the first exact date in the span, else the peak, else the entry moved into the span. For a
// span of 100 to 130, exact dates 95 and 112 give 112; a contact entered at 90 and exact only at
// 95, its peak, gives 100. The start belongs to the span and the end does not, so a contact exact
// at the closing midnight is not dated by that moment.
double datedAt(const Contact& c, double from, double to) {
  for (double jd : c.exactDates())
    if (jd >= from && jd < to) return jd;
  const double peak = c.peak();
  if (peak >= from && peak < to) return peak;
  return std::clamp(c.entry(), from, to);
}

std::vector<ForecastItem> datedItems(const std::vector<Contact>& contacts, double from, double to) {
  std::vector<ForecastItem> items;
  for (const Contact& c : contacts) items.push_back({c, datedAt(c, from, to)});
  // A stable sort keeps contacts of the same moment in the order they came in, so the document
  // does not change between runs.
  std::stable_sort(items.begin(), items.end(),
                   [](const ForecastItem& a, const ForecastItem& b) { return a.at < b.at; });
  return items;
}

namespace {

constexpr double kDateWidth = 130;  // the column of a contact's date

// Pads to two digits; meant for values from 0 up, such as hours and minutes.
std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
std::string hhmm(const civil::DateTime& t) { return two(t.hour) + ":" + two(t.minute); }

// The first letter of a Russian or Latin text as a capital.
std::string capitalised(std::string s) {
  if (s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0xD0 &&
      static_cast<unsigned char>(s[1]) >= 0xB0 && static_cast<unsigned char>(s[1]) <= 0xBF) {
    // In UTF-8 the letters а–п are D0 B0 to D0 BF and their capitals lie 0x20 lower: "п", D0 BF,
    // becomes "П", D0 9F.
    s[1] = static_cast<char>(static_cast<unsigned char>(s[1]) - 0x20);
  } else if (s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0xD1 &&
             static_cast<unsigned char>(s[1]) >= 0x80 && static_cast<unsigned char>(s[1]) <= 0x8F) {
    // The letters р–я start with D1 but their capitals with D0, so both bytes change: "р", D1 80,
    // becomes "Р", D0 A0. Letters outside the two ranges, such as "ё", are left alone.
    s[0] = static_cast<char>(0xD0);
    s[1] = static_cast<char>(static_cast<unsigned char>(s[1]) + 0x20);
  } else if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') {
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
  }
  return s;
}

Rgb colourOf(Nature n) {
  return n == Nature::Harmonious ? kHarmonyColour
         : n == Nature::Tense    ? kTensionColour
                                 : kNeutralColour;
}

const char* natureWord(Nature n) {
  return n == Nature::Harmonious ? "гармоничный" : n == Nature::Tense ? "напряженный" : "смешанный";
}

const char* titleOf(ForecastKind k) {
  // Indexed by the value of ForecastKind, as are kHeadings and kIntros below. A new or moved kind
  // has to be carried into all three tables, or a document gets another's title.
  static constexpr const char* kTitles[] = {"Долгосрочный прогноз", "Прогноз на месяц",
                                            "Прогноз на день", "Транзиты"};
  return kTitles[static_cast<int>(k)];
}

// Holds the clock by reference, so a Words must not outlive the facts it was made from.
struct Words {
  const ForecastClock& clock;
  std::string date(double jd) const { return dateInWords(onClock(clock, jd)); }
  // "07:42 (02:42 UT)" on a local clock, "07:42 UT" on Universal Time.
  std::string time(double jd) const {
    // The empty clock gives the UT reading of the same moment, so both times come from one Julian
    // day and cannot drift apart.
    const std::string ut = hhmm(onClock({}, jd)) + " UT";
    return clock.zone.empty() ? ut : hhmm(onClock(clock, jd)) + " (" + ut + ")";
  }
};

// "транзитный Сатурн — квадрат — Солнце"; "Восходит Солнце".
std::string contactWhat(const Contact& c) {
  // Risings and culminations are not aspects: only the natal point is named, and the moving body
  // and the aspect are left out.
  if (c.method == forecast::Method::Rising)
    return std::string("Восходит: ") + forecast::pointNameRu(c.natal);
  if (c.method == forecast::Method::Culminating)
    return std::string("Кульминирует: ") + forecast::pointNameRu(c.natal);
  return capitalised(forecast::movingNameRu(c)) + " — " + forecast::aspectNameRu(c.aspect) + " — " +
         forecast::pointNameRu(c.natal);
}

// When the contact is in orb and exact, in words; a day's times outside the day say so.
std::string contactDates(const Contact& c, const Words& w, const ForecastFacts& f) {
  const bool byTime = f.kind == ForecastKind::Day;
  auto when = [&](double jd) {
    if (!byTime) return w.date(jd);
    // A bare time would be read as belonging to the forecast's day. An entry at 23:10 the evening
    // before therefore gets "накануне", and a moment at or after the closing midnight "следующего
    // дня".
    return w.time(jd) + (jd < f.from ? " накануне" : jd >= f.to ? " следующего дня" : "");
  };
  // An open start or end means that the orb reaches beyond the moment known, so the wording says
  // "already before" or "still after" instead of giving a definite limit.
  std::string s = std::string("В орбисе ") + (c.openStart() ? "уже до " : "с ") + when(c.entry()) +
                  (c.openEnd() ? " и еще после " : " по ") + when(c.exit());
  const std::vector<double> exact = c.exactDates();
  if (exact.empty()) {
    // A contact that never becomes exact is described by its closest moment instead.
    s += "; точным не становится, ближе всего " + when(c.peak());
  } else {
    s += "; точно ";
    for (std::size_t k = 0; k < exact.size(); ++k) s += (k ? ", " : "") + when(exact[k]);
  }
  // A last date that ends in a full stop of its own must not get a second one.
  return s.back() == '.' ? s : s + ".";
}

// A contact's label: the date (the time for a day's) it is dated by; one in force already
// when the span begins and not exact in it says so.
std::string contactLabel(const ForecastItem& item, const Words& w, const ForecastFacts& f) {
  const Contact& c = item.contact;
  // datedAt moves an entry from before the span to its start, so a contact with an entry before
  // f.from and a date no later than it was already in force. Entered at 90 in a span from 100, it
  // is labelled as there from the beginning rather than with the first day's date.
  const bool before = c.entry() < f.from && item.at <= f.from;
  if (f.kind == ForecastKind::Day) return before ? "с начала дня" : w.time(item.at);
  if (f.kind == ForecastKind::Month) return before ? "с начала месяца" : w.date(item.at);
  return before ? "с начала периода" : w.date(item.at);
}

std::string periodText(const ForecastFacts& f, const Words& w) {
  // The span ends at the midnight after its last day.
  const std::string first = w.date(f.from), last = w.date(f.to - 1.0 / 86400);
  // A span of one day gives a single date instead of the same date twice.
  if (first == last) return first;
  return "с " + first + " по " + last;
}

// ---- The time chart of the long-term forecast ----

constexpr int kLanes = 4;
constexpr double kRowPitch = 17, kLaneHeight = 3.2, kLaneGap = 0.6;
constexpr double kChartLabels = 78, kChartHead = 14, kChartLegend = 18;

// Each contact of a row, by its entry, takes the first lane free over its whole stretch.
std::vector<int> lanesOf(const std::vector<ForecastItem>& items) {
  // lane[k] belongs to items[k], whatever order the contacts are placed in.
  std::vector<int> lane(items.size(), 0);
  std::vector<std::array<double, kLanes>> freeFrom(forecast::kPointCount);
  // The moment from which each lane is free; the huge negative number makes them all free at
  // first.
  for (auto& row : freeFrom) row.fill(-1e300);
  std::vector<std::size_t> byEntry(items.size());
  // Positions are sorted, not the items, because items keep the order of their dates and the
  // result has to match it.
  for (std::size_t k = 0; k < items.size(); ++k) byEntry[k] = k;
  std::stable_sort(byEntry.begin(), byEntry.end(), [&](std::size_t a, std::size_t b) {
    return items[a].contact.entry() < items[b].contact.entry();
  });
  for (std::size_t k : byEntry) {
    const Contact& c = items[k].contact;
    // A contact with no row on the chart keeps lane 0; drawTimeChart skips it by the same test.
    if (c.natal < 0 || c.natal >= forecast::kPointCount) continue;
    auto& row = freeFrom[c.natal];
    // The first lane freed before the entry wins. If none is free, the one that frees earliest is
    // shared and bars may overlap: with lanes free from 10, 20, 30 and 40, an entry at 5 goes to
    // lane 0. The comparison is strict, so a contact that enters just as another leaves does not
    // count that lane as free.
    int best = 0;
    for (int l = 0; l < kLanes; ++l)
      if (row[l] < c.entry()) {
        best = l;
        break;
      } else if (row[l] < row[best]) {
        best = l;
      }
    lane[k] = best;
    // The lane is taken up to the last exit, including gaps between passes, so all passes of a
    // contact lie on one line.
    row[best] = c.exit();
  }
  return lane;
}

// The span must not be empty, since positions are divided by f.to − f.from. Each natal point has a
// fixed row, with or without contacts.
void drawTimeChart(cairo_t* cr, double x, double y, double width, const ForecastFacts& f) {
  CairoCanvas canvas(cr);
  const double left = x + kChartLabels, right = x + width;
  const double top = y + kChartHead;
  const double bottom = top + forecast::kPointCount * kRowPitch;
  auto xOf = [&](double jd) {
    // Moments outside the span land on the nearest edge, so a bar that begins earlier starts at
    // the left border.
    return left + std::clamp((jd - f.from) / (f.to - f.from), 0.0, 1.0) * (right - left);
  };
  const TextStyle label{8, Face::Sans};
  for (int p = 0; p < forecast::kPointCount; ++p) {
    const double ry = top + p * kRowPitch;
    if (p % 2 == 0) canvas.rect(left, ry, right - left, kRowPitch, {0.95, 0.95, 0.97});
    canvas.text({x, ry + kRowPitch / 2 + middleToBaseline(label.size)}, forecast::pointNameRu(p),
                label);
  }
  // The years: a line at every New Year on the person's clock, its number beside it.
  const civil::DateTime first = onClock(f.person.clock, f.from);
  const TextStyle year{8, Face::SansBold, kGrey};
  // The New Year of the first year usually lies before the span and is skipped; the loop ends at
  // the first one after it. The limit of 101 further years keeps the loop finite.
  for (int yr = first.year; yr <= first.year + 101; ++yr) {
    double jd = forecast::julianDayOf(yr, 1, 1);
    // The clock's New Year: step back by the zone's offset at that moment.
    const civil::DateTime local = onClock(f.person.clock, jd);
    // With a clock five hours ahead, 0h UT on 1 January reads 05:00. The difference of 18000
    // seconds, about 0.208 day, moves the line back to 19:00 UT on 31 December, which is midnight
    // on that clock.
    jd -= (civil::secondsOf(local) - civil::secondsOf(onClock({}, jd))) / 86400.0;
    if (jd > f.to) break;
    if (jd < f.from) continue;
    canvas.line({xOf(jd), top - 3}, {xOf(jd), bottom}, {0.6, 0.6, 0.6}, 0.5);
    // A number that would run over the right edge is left out, while its line is still drawn.
    if (xOf(jd) + 24 <= right) canvas.text({xOf(jd) + 3, y + 9}, std::to_string(yr), year);
  }
  canvas.line({left, bottom}, {right, bottom}, {0.6, 0.6, 0.6}, 0.5);
  // Computed once for all the items, since a contact's lane depends on the others in its row.
  const std::vector<int> lane = lanesOf(f.items);
  for (std::size_t k = 0; k < f.items.size(); ++k) {
    const Contact& c = f.items[k].contact;
    if (c.natal < 0 || c.natal >= forecast::kPointCount) continue;
    const double ly = top + c.natal * kRowPitch + 1.5 + lane[k] * (kLaneHeight + kLaneGap);
    for (const forecast::Pass& p : c.passes) {
      // A pass wholly outside the span would be clamped to an edge and leave a false mark there.
      if (p.exit < f.from || p.entry > f.to) continue;
      // At least 0.8 points wide, so that a pass of a few hours in a span of years can still be
      // seen.
      const double x1 = xOf(p.entry), x2 = std::max(xOf(p.exit), x1 + 0.8);
      canvas.rect(x1, ly, x2 - x1, kLaneHeight, colourOf(c.nature()));
      // Tested against the span before drawing, because xOf would put an outside date on the
      // border as if it were exact there.
      for (double jd : p.exact)
        if (jd >= f.from && jd <= f.to)
          canvas.line({xOf(jd), ly - 0.6}, {xOf(jd), ly + kLaneHeight + 0.6}, kBlack, 0.7);
    }
  }
  // The legend under the rows.
  const TextStyle small{7.5, Face::Sans, kGrey};
  double lx = x;  // from the labels' edge: the legend is wider than the bars
  const double ly = bottom + 11;
  for (Nature n : {Nature::Harmonious, Nature::Tense, Nature::Neutral}) {
    canvas.rect(lx, ly - 5, 14, kLaneHeight, colourOf(n));
    const std::string text = std::string(natureWord(n)) + " контакт";
    canvas.text({lx + 18, ly - 5 + kLaneHeight / 2 + middleToBaseline(small.size)}, text, small);
    // Moves on by the measured width of the words, so the legend's entries keep even gaps whatever
    // their length.
    lx += 18 + textWidth(text, small) + 16;
  }
  canvas.line({lx, ly - 6}, {lx, ly - 1}, kBlack, 0.7);
  canvas.text({lx + 4, ly - 5 + kLaneHeight / 2 + middleToBaseline(small.size)}, "точный аспект",
              small);
}

FlowItem timeChart(double width, const ForecastFacts& f) {
  FlowItem it;
  // The page layout reserves this height, so it must match what drawTimeChart uses: 14 for the
  // years, 17 for each point and 18 for the legend.
  it.height = kChartHead + forecast::kPointCount * kRowPitch + kChartLegend;
  it.spaceBefore = 8;
  // The facts are captured by value: drawing happens after this function has returned, and the
  // item must not depend on the caller's object.
  it.draw = [width, f](cairo_t* cr, double x, double y) { drawTimeChart(cr, x, y, width, f); };
  return it;
}

void contactsList(Flow& flow, const ForecastFacts& f, const Words& w) {
  const bool day = f.kind == ForecastKind::Day;
  static constexpr const char* kHeadings[] = {"Контакты периода", "Контакты месяца", "Контакты дня",
                                              "Контакты периода"};
  flow.heading(kHeadings[static_cast<int>(f.kind)], kHeading1, 18);
  static constexpr const char* kIntros[] = {
      // The long-term forecast, the month, the day.
      "Аспекты медленных транзитных планет, дирекций солнечной дугой и прогрессивной Луны к "
      "точкам карты рождения, по датам. Слева — дата, когда аспект точен (или ближе всего к "
      "точности); под ним — когда аспект в силе и что он приносит.",
      "Аспекты транзитных Солнца, Меркурия, Венеры, Марса, Юпитера и Сатурна к точкам карты "
      "рождения, по датам. Слева — дата, когда аспект точен в этом месяце (или ближе всего к "
      "точности); под ним — когда аспект в силе и что он приносит.",
      "Аспекты транзитной Луны к точкам карты рождения, восход и кульминация планет карты за "
      "день, по часам. Время указано по тем же часам, что и в заголовке.",
      ""};
  std::string intro = kIntros[static_cast<int>(f.kind)];
  // This kind's entry in kIntros is empty because its text depends on the chosen bodies, which are
  // joined here with commas.
  if (f.kind == ForecastKind::Transits) {
    std::string bodies;
    for (int b : f.transiting)
      bodies += (bodies.empty() ? "" : ", ") + std::string(forecast::pointNameRu(b));
    intro = "Аспекты транзитных планет (" + bodies +
            ") к точкам карты рождения, по датам. Слева — дата, когда аспект точен (или ближе "
            "всего к точности); под ним — когда аспект в силе и что он приносит.";
  }
  flow.paragraph(intro, kIntro, 4);
  if (f.items.empty()) {
    flow.paragraph(day ? "В этот день нет контактов." : "В этом периоде нет контактов.", kVerdict,
                   10);
    return;
  }
  for (const ForecastItem& item : f.items) {
    const Contact& c = item.contact;
    TextStyle what = kVerdict;
    what.colour = colourOf(c.nature());
    // A rising or a culmination is a moment without an orb, so the line with entry, exit and exact
    // dates is left out for it.
    const bool angle =
        c.method == forecast::Method::Rising || c.method == forecast::Method::Culminating;
    flow.labelled(contactLabel(item, w, f), contactWhat(c), kLabel, what, kDateWidth, 9);
    flow.keepLastWithNext(1);  // the contact's name stays with the first line about it
    if (!angle) flow.paragraph(contactDates(c, w, f), kHouses, 1, kDateWidth);
    flow.paragraph(forecast::contactSentence(c), kBody, 2, kDateWidth);
  }
  // Explains why a day's list has no risings, so the reader does not take them for forgotten.
  if (day && !f.risingShown)
    flow.paragraph("За полярным кругом восход планет не рассчитывается: асцендент там скачет.",
                   kNote, 10);
}

PdfInfo infoOf(const std::string& title, const std::string& subject, const DocumentFacts& f) {
  PdfInfo info;
  info.title = title;
  info.author = "Zodrin";
  info.subject = subject;
  // The file's creation date is the writing date of the facts, the same one the document is based
  // on, not a fresh reading of the system clock.
  info.createDate = civil::isoDateTime(f.written);
  return info;
}

}  // namespace

// The order of the calls is the order on the page: title, person, span and clock, the chart for a
// long-term forecast, then the contacts.
std::string forecastPdf(const ForecastFacts& f, std::string& error) {
  const DocumentFacts& person = f.person.facts;
  // Refers to the clock inside f, which outlives this call.
  const Words w{f.person.clock};
  const std::string title = titleOf(f.kind);
  PageFrame frame;
  frame.footerLeft = person.name + " · " + title;
  // The text's width is the page less its side margins; the chart takes its own width from the
  // flow so that both end at the same edge.
  Flow flow(frame.size.width - frame.left - frame.right);
  documentTitle(flow, person.name, title);
  sexAndPlace(flow, person);
  fact(flow, "Время рождения", timeInWords(person.recorded));
  fact(flow, f.kind == ForecastKind::Day ? "День" : "Период", periodText(f, w));
  std::string clock = clockName(f.person.clock);
  // Words::time puts UT in brackets only when there is a local zone, and only a day's forecast
  // prints such times, so the explanation appears under the same conditions.
  if (f.kind == ForecastKind::Day && !f.person.clock.zone.empty())
    clock += "; в скобках — всемирное (UT)";
  fact(flow, "Даты и время", clock);
  closingFacts(flow, person);
  if (f.kind == ForecastKind::LongTerm) {
    flow.heading("График периода", kHeading1, 14);
    flow.paragraph(
        "Строка на каждую точку карты рождения; полоса — время, когда к ней в силе аспект "
        "транзитной планеты, дирекции или прогрессивной Луны. Черта на полосе — день точного "
        "аспекта.",
        kIntro, 4);
    flow.item(timeChart(flow.width(), f));
  }
  contactsList(flow, f, w);
  return flowPdf(flow.items(), frame,
                 infoOf(title + ": " + person.name, "Контакты периода", person), error);
}

namespace {

// A name without a space is returned whole, because find gives npos and substr then takes
// everything.
std::string firstName(const std::string& name) { return name.substr(0, name.find(' ')); }

std::string degreesText(double d) {
  // Rounded before it is split, so 2.9999° prints as 3°00′ and the minutes never reach 60.
  const long minutes = std::lround(std::fabs(d) * 60);
  char s[32];
  std::snprintf(s, sizeof s, "%ld°%02ld′", minutes / 60, minutes % 60);
  return s;
}

// The chart's number of a forecast body (the chart counts the nodes after the Moon).
int chartBodyOf(int point) { return point <= forecast::Moon ? point + 1 : point + 3; }

void personFacts(Flow& flow, const DocumentFacts& f, double spaceBefore) {
  flow.heading(f.name, kHeading2, spaceBefore);
  sexAndPlace(flow, f);
  fact(flow, "Время рождения", timeInWords(f.recorded));
}

}  // namespace

// Both people's facts come first, then the verdict, and after it the tables it rests on. In each
// table the cells of a row must follow the order of its columns.
std::string synastryPdf(const SynastryFacts& f, std::string& error) {
  const DocumentFacts& a = f.a.facts;
  const DocumentFacts& b = f.b.facts;
  const forecast::Synastry& s = f.synastry;
  const std::string names = a.name + " и " + b.name;
  const std::string nameA = firstName(a.name), nameB = firstName(b.name);
  PageFrame frame;
  frame.footerLeft = names + " · совместимость";
  Flow flow(frame.size.width - frame.left - frame.right);
  documentTitle(flow, names, "Совместимость");
  personFacts(flow, a, 4);
  personFacts(flow, b, 12);
  // The closing facts are printed once for both people, from a copy of the first person's. The
  // second person's time note is used only if the first has none.
  DocumentFacts closing = a;
  if (closing.timeNote.empty()) closing.timeNote = b.timeNote;
  closingFacts(flow, closing);

  flow.heading("Итог", kHeading1, 14);
  flow.paragraph(forecast::synastryVerdictRu(s), kVerdict, 4);
  // The size is in bytes, and a Cyrillic letter takes two: the fixed text is 81 bytes, which
  // leaves 14 for the two numbers and one for the closing zero. A longer wording needs a larger
  // buffer, or snprintf cuts the sentence short.
  char sums[96];
  std::snprintf(sums, sizeof sums, "Вес гармоничных аспектов — %.1f, напряженных — %.1f.",
                s.harmony, s.tension);
  flow.paragraph(sums, kIntro, 4);
  for (const forecast::SynastryAspect& x : s.strongest) {
    TextStyle style = kBody;
    style.colour = colourOf(x.nature);
    flow.paragraph(forecast::synastrySentence(x, nameA, nameB), style, 6);
  }
  if (s.strongest.empty()) flow.paragraph("Между личными точками нет аспектов.", kBody, 6);

  flow.heading("Аспекты между картами", kHeading1, 18);
  flow.paragraph(
      "Каждая пара точек двух карт, стоящих в аспекте, и насколько аспект далек от "
      "точного.",
      kIntro, 4);
  const std::string headA = "Точка: " + nameA, headB = "Точка: " + nameB;
  const std::vector<Column> columns = {
      {headA, 110}, {"Аспект", 120}, {headB, 110}, {"Отклонение", 76}, {"Характер", 64}};
  flow.item(tableHead(columns, 8));
  int row = 0;
  // The row number is raised before it is tested, so the second, fourth and later even rows get
  // true. An aspect that is neither harmonious nor tense leaves the last cell empty.
  for (const forecast::SynastryAspect& x : s.aspects)
    flow.item(tableRow(columns,
                       {forecast::pointNameRu(x.a), forecast::aspectNameRu(x.aspect),
                        forecast::pointNameRu(x.b), degreesText(x.separation),
                        x.nature == Nature::Harmonious ? "гарм."
                        : x.nature == Nature::Tense    ? "напр."
                                                       : ""},
                       0, kCell, ++row % 2 == 0));

  flow.heading("Планеты в домах партнера", kHeading1, 18);
  flow.paragraph("В каком доме карты партнера стоит каждая планета карты рождения.", kIntro, 4);
  if (!a.houseSystem.empty()) flow.paragraph("Система домов: " + a.houseSystem + ".", kIntro, 4);
  // Each person's note stands under their own name, since the house system may need a remark for
  // one chart and not for the other.
  for (const DocumentFacts* p : {&a, &b})
    if (!p->houseSystemNote.empty()) flow.paragraph(p->name + ": " + p->houseSystemNote, kIntro, 4);
  const std::string headInB = nameA + ": дом партнера", headInA = nameB + ": дом партнера";
  const std::vector<Column> houses = {{"", 20}, {"Планета", 110}, {headInB, 150}, {headInA, 150}};
  flow.item(tableHead(houses, 8));
  // The row's body number goes through chartBodyOf, as the chart leaves two numbers after the Moon
  // for the nodes. Point 0 becomes 1, so a planet never gets the 0 that the tables without planets
  // pass.
  for (int p = 0; p < forecast::kBodyCount; ++p)
    flow.item(tableRow(
        houses,
        {"", forecast::pointNameRu(p), std::to_string(s.aInB[p]), std::to_string(s.bInA[p])},
        chartBodyOf(p), kCell, p % 2 == 1));

  flow.heading("Стихии и кресты", kHeading1, 18);
  flow.paragraph("Десять планет каждой карты по стихиям и крестам знаков.", kIntro, 4);
  const std::vector<Column> balance = {{"", 150}, {nameA, 110}, {nameB, 110}};
  flow.item(tableHead(balance, 8));
  for (int e = 0; e < 4; ++e)
    flow.item(tableRow(balance,
                       {forecast::elementNameRu(e), std::to_string(s.balanceA.element[e]),
                        std::to_string(s.balanceB.element[e])},
                       0, kCell, e % 2 == 1));
  for (int m = 0; m < 3; ++m)
    flow.item(tableRow(balance,
                       {forecast::modeNameRu(m), std::to_string(s.balanceA.mode[m]),
                        std::to_string(s.balanceB.mode[m])},
                       0, kCell, m % 2 == 0));
  return flowPdf(flow.items(), frame, infoOf("Совместимость: " + names, "Совместимость", a), error);
}

}  // namespace zodrin::documents
