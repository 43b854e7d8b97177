/*
 * Holds the rules of the birth data form: which fields it has, what may be typed, and how the
 * typed text becomes a saved person. Values are CP866 strings indexed by field; checkField judges
 * one of them, looking at others where they bear on it, and formEntry joins the valid ones into a
 * local entry for civil::toUniversal. The reading chosen from that conversion goes to
 * personFromForm for the short record in universal time and to sideFromForm for the fuller local
 * data. A place picked from the atlas is kept with a copy of the form as it was filled, so that
 * later calls can tell whether the coordinates were retyped. Check the form before sideFromForm,
 * which reads the date and time numbers without testing them.
 */
#include "programs/common/person_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "engine/events/birth_time.h"
#include "engine/vocabulary/names.h"

namespace zodrin::modules {

using namespace zodrin::literals;

namespace {

// The rows stand in the order of the field indexes, which address this table and the values alike.
// Degrees, minutes and side must stay next to each other, because pickPlace and typedAngle reach
// them as degField, +1 and +2. The last two numbers are the bounds for Number and Within fields;
// the other kinds do not read them.
const std::array<FormField, kFieldCount> kFields = {{
    {"Имя"_cp866, FieldKind::Name, 32, 0, 0},
    {"Пол (М/Ж)"_cp866, FieldKind::Sex, 1, 0, 0},
    {"День рождения"_cp866, FieldKind::Number, 2, 1, 31},
    {"Месяц"_cp866, FieldKind::Number, 2, 1, 12},
    {"Год"_cp866, FieldKind::Number, 4, 1800, 2100},
    {"Стиль (Н/С)"_cp866, FieldKind::Calendar, 1, 0, 0},
    {"Час (местное время)"_cp866, FieldKind::Number, 2, 0, 23},
    {"Минуты"_cp866, FieldKind::Number, 2, 0, 59},
    {"Секунды"_cp866, FieldKind::Number, 2, 0, 59},
    {"Точность времени"_cp866, FieldKind::Within, 10, 0, civil::kMaxWithinMinutes},
    {"Место рождения"_cp866, FieldKind::Place, 32, 0, 0},
    {"Широта, градусы"_cp866, FieldKind::Number, 2, 0, 89},
    {"Широта, минуты"_cp866, FieldKind::Number, 2, 0, 59},
    {"Широта (С/Ю)"_cp866, FieldKind::NorthSouth, 1, 0, 0},
    {"Долгота, градусы"_cp866, FieldKind::Number, 3, 0, 180},
    {"Долгота, минуты"_cp866, FieldKind::Number, 2, 0, 59},
    {"Долгота (В/З)"_cp866, FieldKind::EastWest, 1, 0, 0},
    {"Часовой пояс"_cp866, FieldKind::Zone, 32, 0, 0},
    {"Смещение от UT"_cp866, FieldKind::Offset, 9, 0, 0},
    {"Примечание"_cp866, FieldKind::Text, 30, 0, 0},
}};

// The whole text must be a number: "12a", " 5", "+5", an empty text and a value too large for int
// all give nothing. A minus sign is accepted here, and the range check refuses it where it does
// not belong.
std::optional<int> number(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// Anything but the old style letter counts as Gregorian, an empty or wrong value too; checkField
// reports those separately.
bool julian(const FormValues& values) { return values[kCalendar] == std::string(1, kOldStyle); }

// Every fourth year is a leap year in the Julian calendar; the Gregorian leaves out three
// centuries in four.
bool isLeap(int year, bool julianCalendar) {
  // 1900 is divisible by 4 and so a leap year here, while the Gregorian rule below leaves it out.
  if (julianCalendar) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1 to 12, as it indexes the table without a check.
int daysInMonth(int month, int year, bool julianCalendar) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year, julianCalendar) ? 29 : kDays[month - 1];
}

std::string rangeMessage(const FormField& f) {
  return std::string(f.label) + std::string(": число от "_cp866) + std::to_string(f.min) +
         std::string(" до "_cp866) + std::to_string(f.max);
}

// Serves the kinds whose bounds in the table mean something, Number and Within. For the other
// kinds both bounds are 0.
bool numberValid(int index, const FormValues& values) {
  const FormField& f = kFields[index];
  auto v = number(values[index]);
  return v && *v >= f.min && *v <= f.max;
}

std::optional<std::string> checkNumber(int index, const FormValues& values) {
  // Certificates rarely give seconds: none typed is 0.
  if (index == kSecond && values[index].empty()) return std::nullopt;
  // Past this line the text is known to be a number, so it can be dereferenced below.
  if (!numberValid(index, values)) return rangeMessage(kFields[index]);
  const int v = *number(values[index]);
  // The length of the month is checked only when month and year are valid themselves; until then
  // their own fields carry the error. 29.02.1900 passes in the old style and is refused in the
  // new, where that February has 28 days.
  if (index == kDay && numberValid(kMonth, values) && numberValid(kYear, values)) {
    const int days = daysInMonth(*number(values[kMonth]), *number(values[kYear]), julian(values));
    if (v > days)  // "в феврале 1990 года 28 дней", "по старому стилю" for a Julian date
      return std::string("День: "_cp866) +
             utf8ToCp866(
                 names::monthDaysInWords(*number(values[kMonth]), *number(values[kYear]), days)) +
             (julian(values) ? std::string(" по старому стилю"_cp866) : std::string());
  }
  // 180 degrees alone is allowed, so the limit can only be passed by the minutes: 180 degrees 1
  // minute is refused, and the message belongs to the minutes field.
  if (index == kLonMin && numberValid(kLonDeg, values) && *number(values[kLonDeg]) == 180 && v > 0)
    return std::string("Долгота: не больше 180 градусов"_cp866);
  return std::nullopt;
}

// A zone is needed unless the offset is typed; one that is given must be known, as a zone
// or as the name of a town of the atlas.
std::optional<std::string> checkZone(const FormValues& values) {
  const std::string& zone = values[kZone];
  if (zone.empty()) {
    if (!values[kOffset].empty()) return std::nullopt;
    return std::string(
        "Часовой пояс: выберите место из списка или введите пояс (Europe/Moscow, Москва)"_cp866);
  }
  // A zone that was typed is checked even when an offset is given as well.
  if (!zoneOfField(zone))
    return std::string("Часовой пояс неизвестен (ни пояс, ни город атласа): "_cp866) + zone;
  return std::nullopt;
}

}  // namespace

const std::array<FormField, kFieldCount>& formFields() { return kFields; }

// Zone names are tried before towns, so a text that is both is taken as a zone.
std::optional<ZoneOfField> zoneOfField(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // The empty town tells statusLines that the zone was typed directly and that no town needs to be
  // shown beside it.
  if (civil::knownZone(text)) return ZoneOfField{text, {}};
  // The atlas is searched in UTF-8, while the form holds CP866. Only the first match is asked for,
  // so among towns of one name the atlas's order decides.
  const auto towns = civil::findTowns(cp866ToUtf8(text), 1);
  if (towns.empty() || !civil::knownZone(towns.front().zone)) return std::nullopt;
  return ZoneOfField{towns.front().zone, towns.front().name};
}

// The new style is the only value preset. The other fields start empty, which most of the checks
// refuse.
FormValues emptyForm() {
  FormValues v;
  v[kCalendar] = std::string(1, kNewStyle);
  return v;
}

// Returns the message to show, or nothing when the field is valid. It takes the whole form because
// the day depends on month, year and calendar, the longitude minutes on the degrees, and the zone
// on the offset. The index must be one of the table's, as it is not checked.
std::optional<std::string> checkField(int index, const FormValues& values) {
  const std::string& v = values[index];
  switch (kFields[index].kind) {
    case FieldKind::Name:
      // A name of spaces alone counts as empty.
      if (v.find_first_not_of(' ') == std::string::npos) return std::string("Введите имя"_cp866);
      return std::nullopt;
    case FieldKind::Sex:
      if (v != "М"_cp866 && v != "Ж"_cp866)
        return std::string("Пол: М (мужской) или Ж (женский)"_cp866);
      return std::nullopt;
    case FieldKind::NorthSouth:
      if (v.size() != 1 || (v[0] != kNorth && v[0] != kSouth))
        return std::string("Широта: С (северная) или Ю (южная)"_cp866);
      return std::nullopt;
    case FieldKind::EastWest:
      if (v.size() != 1 || (v[0] != kEast && v[0] != kWest))
        return std::string("Долгота: В (восточная) или З (западная)"_cp866);
      return std::nullopt;
    case FieldKind::Number:
      return checkNumber(index, values);
    case FieldKind::Calendar:
      if (v.size() != 1 || (v[0] != kNewStyle && v[0] != kOldStyle))
        return std::string("Стиль: Н (новый) или С (старый, юлианский календарь)"_cp866);
      return std::nullopt;
    case FieldKind::Zone:
      return checkZone(values);
    case FieldKind::Offset:
      if (!v.empty() && !civil::parseOffset(v))
        return std::string("Смещение от UT: например +3, +3:30 или -4:56:02 (до 18 ч)"_cp866);
      return std::nullopt;
    case FieldKind::Within:
      // Three answers are valid: empty, which leaves the precision to the recorded clock time, the
      // mark for an unknown time, or minutes within the bounds.
      if (!v.empty() && v != kTimeUnknown && !numberValid(index, values))
        return std::string("Точность времени "_cp866) + v + std::string(": минуты от 0 до "_cp866) +
               std::to_string(kFields[index].max) +
               std::string(", пусто - по записи, Н - неизвестно"_cp866);
      return std::nullopt;
    // The place name and the note are free text and may be left empty.
    case FieldKind::Place:
    case FieldKind::Text:
      return std::nullopt;
  }
  return std::nullopt;
}

// The field numbered last is itself included, and a last beyond the table is cut to it. The result
// is an index, so the first field gives 0 and -1 stands for a valid form.
int firstInvalidField(const FormValues& values, int last) {
  for (int i = 0; i <= last && i < kFieldCount; ++i)
    if (checkField(i, values)) return i;
  return -1;
}

// Gives the CP866 capital to store, or 0 when the key means nothing in this kind of field. A user
// need not switch the keyboard layout: 'v' in the sex field gives М, as both are on one key.
char letterFieldKey(FieldKind kind, int key) {
  struct Letter {
    FieldKind kind;
    std::string_view letter;  // CP866 capital
    std::array<int, 4> keys;  // Cyrillic capital and small, Latin keys on the same place
  };
  // The kind has to be part of the search, since one key can serve several fields: the С key means
  // north in the latitude and old style in the calendar.
  static const std::array<Letter, 9> kLetters = {{
      {FieldKind::Sex, "М"_cp866, {140, 172, 'V', 'v'}},
      {FieldKind::Sex, "Ж"_cp866, {134, 166, ';', ':'}},
      {FieldKind::NorthSouth, "С"_cp866, {145, 225, 'C', 'c'}},
      {FieldKind::NorthSouth, "Ю"_cp866, {158, 238, '.', '>'}},
      {FieldKind::EastWest, "В"_cp866, {130, 162, 'D', 'd'}},
      {FieldKind::EastWest, "З"_cp866, {135, 167, 'P', 'p'}},
      {FieldKind::Calendar, "Н"_cp866, {141, 173, 'Y', 'y'}},
      {FieldKind::Calendar, "С"_cp866, {145, 225, 'C', 'c'}},
      {FieldKind::Within, "Н"_cp866, {141, 173, 'Y', 'y'}},  // неизвестно
  }};
  for (const auto& l : kLetters)
    if (l.kind == kind)
      for (int k : l.keys)
        if (k == key) return l.letter[0];
  return 0;
}

// Covers just the offset and zone fields. Every other kind gets false, digits in number fields
// included, so a caller cannot use this alone to filter keys for them. Passing here does not make
// the text valid; checkField decides that.
bool acceptsKey(FieldKind kind, int key) {
  const bool digit = key >= '0' && key <= '9';
  if (kind == FieldKind::Offset) return digit || key == '+' || key == '-' || key == ':';
  if (kind == FieldKind::Zone)
    return digit || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || key == '/' ||
           key == '_' || key == '-' || key == '+' || key == ' ' ||
           // A town's name in Cyrillic (CP866 letters, ё and Ё).
           (key >= 0x80 && key <= 0xAF) || (key >= 0xE0 && key <= 0xF1);
  return false;
}

// ---- How far the recorded time is trusted ----

std::string withinAfterKey(const std::string& field, int key) {
  // The field holds either the unknown mark alone or up to three digits, and each branch below
  // keeps it so.
  const bool unknown = field == kTimeUnknown;
  if (key == con::kBackspace)
    return unknown || field.empty() ? std::string() : field.substr(0, field.size() - 1);
  if (key >= '0' && key <= '9') {
    // A digit typed over the mark starts a new number: after Н, the key 5 gives "5".
    const std::string minutes = unknown ? std::string() : field;
    // A fourth digit is dropped. Three digits may still be over the limit, which checkField
    // reports.
    return minutes.size() < 3 ? minutes + static_cast<char>(key) : minutes;
  }
  if (letterFieldKey(FieldKind::Within, key)) return std::string(kTimeUnknown);
  return field;
}

// The reverse of setWithin. The unknown mark goes before any minutes, and an entry with neither
// gives an empty field.
std::string withinFieldOf(const SideLocal& local) {
  bool unknown = false;
  std::optional<int> within;
  civil::trustOf(local, unknown, within);
  if (unknown) return std::string(kTimeUnknown);
  return within ? std::to_string(*within) : std::string();
}

// Both keys are removed first, so an entry cannot keep its old minutes beside a new unknown mark.
// An empty field leaves neither, and the precision then follows from the recorded clock time.
void setWithin(SideLocal& local, const std::string& field) {
  local.extra.erase("timeUnknown");
  local.extra.erase("withinMinutes");
  if (field == kTimeUnknown)
    local.extra["timeUnknown"] = true;
  else if (const auto minutes = number(field))
    local.extra["withinMinutes"] = *minutes;
}

// ---- The place ----

PickedPlace pickPlace(FormValues& values, const civil::Town& place) {
  auto fill = [&](double degrees, int degField, char positive, char negative) {
    // Rounding is done on the total minutes and the degrees are taken from the result. 55.995
    // degrees is 3359.7 minutes, rounded to 3360, which gives 56 and 0; rounding the minutes alone
    // would give 55 and 60.
    const long minutes = std::lround(std::fabs(degrees) * 60);
    values[degField] = std::to_string(minutes / 60);
    values[degField + 1] = std::to_string(minutes % 60);
    values[degField + 2] = std::string(1, degrees < 0 ? negative : positive);
  };
  // The cut to the field's length comes after the conversion to CP866, where a character is one
  // byte, so no letter can be split.
  values[kPlace] = utf8ToCp866(civil::plainSpelling(place.name))
                       .substr(0, static_cast<std::size_t>(kFields[kPlace].maxLength));
  fill(place.latitude, kLatDeg, kNorth, kSouth);
  fill(place.longitude, kLonDeg, kEast, kWest);
  values[kZone] = place.zone;
  // The copy must be taken after all the fields are filled, because later comparisons ask whether
  // the form still shows what the atlas put there.
  return {place, values};
}

// The form shows whole minutes, so the atlas's own degrees are finer: 37.6156 is shown as 37 37,
// which read back is 37.6167. While all six coordinate fields are as they were filled, the atlas
// values may be used; one differing field makes the coordinates typed ones. The name and the zone
// do not count here.
bool coordinatesFromAtlas(const FormValues& values, const std::optional<PickedPlace>& picked) {
  if (!picked) return false;
  for (int i = kLatDeg; i <= kLonSide; ++i)
    if (values[i] != picked->filled[i]) return false;
  return true;
}

namespace {

// Degrees and minutes typed, with their side: nothing while one of them is not valid.
std::optional<double> typedAngle(const FormValues& values, int degField, char negative) {
  for (int i = degField; i < degField + 3; ++i)
    if (checkField(i, values)) return std::nullopt;
  // The sign is put on the sum, so that 0 degrees 30 minutes south is -0.5. A sign on the degrees
  // alone would be lost at zero.
  const double a = *number(values[degField]) + *number(values[degField + 1]) / 60.0;
  return values[degField + 2] == std::string(1, negative) ? -a : a;
}

// A space goes wherever the digits still to come are a multiple of three: 12655050 gives "12 655
// 050". The caller passes positive numbers only; a minus sign would be counted as a digit.
std::string grouped(long n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

std::string dmy(const civil::DateTime& t) {
  char s[40];
  std::snprintf(s, sizeof s, "%02d.%02d.%04d", t.day, t.month, t.year);
  return s;
}

std::string yesNo(bool b) { return std::string(b ? "да"_cp866 : "нет"_cp866); }

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  // A text of spaces alone has no first character to cut from and becomes empty.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// What the within field makes of the recorded local clock time.
std::string withinLine(const std::string& field, const civil::DateTime& local) {
  if (field == kTimeUnknown) return std::string("Время неизвестно: в расчёт идут все сутки"_cp866);
  if (const auto minutes = number(field))
    return std::string("Точность времени задана: "_cp866) + std::to_string(*minutes) +
           std::string(" мин в обе стороны"_cp866);
  // The roundness of the clock time the client gave.
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", local.hour, local.minute);
  // The uncertainty is looked up by the minute of the day: 02:52 is passed as 2 * 60 + 52 = 172.
  return std::string("Точность времени по записи "_cp866) + clock + ": " +
         std::to_string(events::recordedUncertainty(local.hour * 60 + local.minute)) +
         std::string(" мин в обе стороны"_cp866);
}

}  // namespace

// Gives the atlas's exact longitude while the picked coordinates stand, otherwise the typed one,
// or nothing while one of its three fields is invalid. It matters for the time too, as local mean
// time is worked out from the longitude of the place.
std::optional<double> formLongitude(const FormValues& values,
                                    const std::optional<PickedPlace>& picked) {
  if (coordinatesFromAtlas(values, picked)) return picked->place.longitude;
  return typedAngle(values, kLonDeg, kWest);
}

std::optional<civil::Town> zoneOffered(const FormValues& values,
                                       const std::optional<PickedPlace>& picked) {
  // A zone is offered only to someone who typed coordinates and gave neither zone nor offset. A
  // picked place has brought its own zone, so clearing that field afterwards does not bring up an
  // offer.
  if (!values[kZone].empty() || !values[kOffset].empty() || coordinatesFromAtlas(values, picked))
    return std::nullopt;
  const auto latitude = typedAngle(values, kLatDeg, kSouth);
  const auto longitude = typedAngle(values, kLonDeg, kWest);
  if (!latitude || !longitude) return std::nullopt;
  return civil::nearestTown(*latitude, *longitude);
}

// Width counts CP866 characters. The result may be shorter but is not longer.
std::string placeLine(const civil::Town& p, std::size_t width) {
  std::string line = civil::plainSpelling(civil::townTitle(p));
  for (const std::string* part : {&p.region, &p.country})
    if (!part->empty() && *part != p.name) line += ", " + civil::plainSpelling(*part);
  // The population stays whole at the end: a line too long loses the end of the names.
  const std::string population =
      p.population > 0 ? utf8ToCp866(", " + grouped(p.population)) : std::string();
  std::string cp = utf8ToCp866(line);
  // One character is kept for the "~". With a width of 20 and ", 12 655 050" taking 12, the names
  // keep 20 - 12 - 1 = 7 characters, and the line is exactly 20 long.
  if (cp.size() + population.size() > width)
    cp.resize(width > population.size() + 1 ? width - population.size() - 1 : 0), cp += "~";
  // This last cut matters when the population and the "~" alone are wider than the line.
  return (cp + population).substr(0, width);
}

// ---- The local time and its conversion ----

std::optional<civil::LocalEntry> formEntry(const FormValues& values,
                                           const std::optional<PickedPlace>& picked) {
  // Name, sex, note and precision are not asked for, so the time can be converted before the form
  // is complete. The longitude is needed below even when an offset is typed; the latitude is not.
  for (int i : {kDay, kMonth, kYear, kCalendar, kHour, kMinute, kSecond, kZone, kOffset})
    if (checkField(i, values)) return std::nullopt;
  const auto longitude = formLongitude(values, picked);
  if (!longitude) return std::nullopt;
  civil::LocalEntry e;
  e.local = {*number(values[kYear]), *number(values[kMonth]),  *number(values[kDay]),
             *number(values[kHour]), *number(values[kMinute]), number(values[kSecond]).value_or(0)};
  e.calendar = julian(values) ? civil::Calendar::Julian : civil::Calendar::Gregorian;
  // A town typed as the zone is replaced by its zone's name. With an empty zone field e.zone stays
  // unset, and the check above has made sure that an offset is then present.
  if (const auto zone = zoneOfField(values[kZone])) e.zone = zone->zone;
  e.longitude = longitude;
  // The field has passed its check, so a text that is not empty can be parsed here.
  if (!values[kOffset].empty()) e.offsetOverride = civil::parseOffset(values[kOffset]);
  return e;
}

std::string readingChoice(int n, const civil::Reading& r) {
  std::string s = std::to_string(n) + ") " + dmy(r.ut) + " " + civil::isoTime(r.ut) + " UT";
  if (!r.abbrev.empty()) s += " (" + r.abbrev + ")";
  return s;
}

// While the entry is incomplete there is a single line naming what to do next, asked in the order
// date and time, place, zone. Once it can be converted, the lines tell how the offset was found,
// the universal time, the date in the new style if the old was typed, and the precision.
std::vector<std::string> statusLines(const FormValues& values,
                                     const std::optional<PickedPlace>& picked) {
  const auto entry = formEntry(values, picked);
  if (!entry) {
    for (int i : {kDay, kMonth, kYear, kCalendar, kHour, kMinute, kSecond})
      if (checkField(i, values))
        return {std::string("Всемирное время: введите местные дату и время"_cp866)};
    if (!formLongitude(values, picked))
      return {std::string("Всемирное время: выберите место или введите координаты"_cp866)};
    // Zone and offset have messages of their own that name the bad value or give examples, so
    // these are shown instead of a general prompt.
    for (int i : {kZone, kOffset})
      if (auto message = checkField(i, values)) return {*message};
    return {std::string("Всемирное время: введите местные дату и время"_cp866)};
  }
  const civil::Conversion c = civil::toUniversal(*entry);
  // This check must come before the first reading is taken.
  if (!c) return {std::string("Всемирное время: дата или время неверны"_cp866)};
  const civil::Reading& r = c.readings.front();
  std::vector<std::string> lines;
  // A typed offset is tested first, since it overrides the zone, and the lines about the zone
  // would then mislead.
  if (entry->offsetOverride) {
    lines.push_back(std::string("Смещение задано вручную: "_cp866) +
                    civil::formatOffset(r.offsetSeconds));
  } else if (r.meanTime) {
    // Before zone time the clock followed the sun at the place itself, so the offset shown comes
    // from its longitude; the next line names the zone town's mean time that it replaces.
    lines.push_back(
        std::string("Пояс "_cp866) + entry->zone + std::string(": местное среднее время "_cp866) +
        civil::formatOffset(r.offsetSeconds) + std::string(" (по долготе места)"_cp866));
    lines.push_back(std::string("  вместо "_cp866) + r.abbrev + " " +
                    civil::formatOffset(r.zoneOffsetSeconds) +
                    std::string(" - среднего времени города пояса"_cp866));
  } else {
    // Shown only when a town was typed as the zone, so the user can see which town was found.
    if (const auto zone = zoneOfField(values[kZone]); zone && !zone->town.empty())
      lines.push_back(std::string("Пояс города "_cp866) +
                      utf8ToCp866(civil::plainSpelling(zone->town)) + ": " + zone->zone);
    lines.push_back(std::string("Пояс "_cp866) + entry->zone + " (tzdata " + c.tzdata +
                    "): " + r.abbrev + " " + civil::formatOffset(r.offsetSeconds) +
                    std::string(", летнее время: "_cp866) + yesNo(r.summerTime));
  }
  switch (c.kind) {
    case civil::LocalKind::Unique:
      lines.push_back(std::string("Всемирное время (UT): "_cp866) + dmy(r.ut) + " " +
                      civil::isoTime(r.ut));
      break;
    case civil::LocalKind::Doubled:
    case civil::LocalKind::Missing:
      // Both cases carry two readings, and the user has to choose between them by number. The
      // first one also supplied the offset line above.
      lines.push_back(std::string(c.kind == civil::LocalKind::Doubled
                                      ? "Это время было дважды (часы переводили назад):"_cp866
                                      : "Такого времени не было (часы переводили вперёд):"_cp866));
      lines.push_back("  " + readingChoice(1, c.readings[0]) + "   " +
                      readingChoice(2, c.readings[1]));
      break;
  }
  if (entry->calendar == civil::Calendar::Julian)
    lines.push_back(std::string("По новому стилю: "_cp866) + dmy(c.gregorian));
  // formEntry does not look at the precision field, so it is checked here; while it is wrong its
  // line is left out and the rest still stands.
  if (!checkField(kWithin, values)) lines.push_back(withinLine(values[kWithin], entry->local));
  return lines;
}

// ---- What is saved ----

PersonRecord personFromForm(const FormValues& values, const civil::Reading& reading) {
  // Text that is not a number becomes 0, so an unchecked form gives a wrong record and not an
  // error.
  auto n = [&](int i) { return static_cast<int16_t>(number(values[i]).value_or(0)); };
  PersonRecord p;
  // The record has room for 16 characters; sideFromForm keeps the name as the form holds it.
  p.name = values[kName].substr(0, 16);
  p.sex = values[kSex].empty() ? 0 : values[kSex][0];
  // Date and time are taken from the chosen reading and not from the fields: 12.05 at 02:52 in
  // Moscow with +3 hours is saved as day 11, hour 23.
  p.birthDay = static_cast<int16_t>(reading.ut.day);
  p.birthMonth = static_cast<int16_t>(reading.ut.month);
  p.birthYear = static_cast<int16_t>(reading.ut.year);
  p.birthHour = static_cast<int16_t>(reading.ut.hour);
  p.birthMinute = static_cast<int16_t>(reading.ut.minute);
  p.birthSecond = static_cast<int16_t>(reading.ut.second);
  // The chart takes degrees + minutes / 60: a southern or western place has both negative.
  const int16_t lat = values[kLatSide] == std::string(1, kSouth) ? -1 : 1;
  const int16_t lon = values[kLonSide] == std::string(1, kWest) ? -1 : 1;
  // Both parts carry the sign, so 0 degrees 30 minutes south is saved as 0 and -30 and still lies
  // south.
  p.latitudeDeg = static_cast<int16_t>(lat * n(kLatDeg));
  p.latitudeMin = static_cast<int16_t>(lat * n(kLatMin));
  p.longitudeDeg = static_cast<int16_t>(lon * n(kLonDeg));
  p.longitudeMin = static_cast<int16_t>(lon * n(kLonMin));
  p.extraText = values[kExtraText].substr(0, 15);
  return p;
}

std::vector<std::string> personRecordLines(const PersonRecord& p) {
  // The order of the lines is the record's layout: name, sex, date, time, latitude, longitude,
  // note. Changing it would put values into the wrong fields when they are read by position.
  std::vector<std::string> lines{p.name, std::string(1, p.sex)};
  for (int v : {p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute, p.birthSecond,
                p.latitudeDeg, p.latitudeMin, p.longitudeDeg, p.longitudeMin})
    lines.push_back(std::to_string(v));
  lines.push_back(p.extraText);
  return lines;
}

// Builds the side file's content for a person from the same form and reading that personFromForm
// uses; both must get the same reading, or the recorded moment here will not match the record. The
// form must be valid, as the date and time are dereferenced below.
PersonSide sideFromForm(const FormValues& values, const std::optional<PickedPlace>& picked,
                        const civil::Conversion& conversion, const civil::Reading& reading,
                        const std::string& file) {
  PersonSide side;
  side.file = file;
  side.fullName = cp866ToUtf8(trimmed(values[kName]));
  // Any value other than Ж is written as "m", so the sex field has to be checked beforehand.
  side.sex = values[kSex] == "Ж"_cp866 ? "f" : "m";
  side.comment = cp866ToUtf8(trimmed(values[kExtraText]));

  SidePlace place;
  const bool atlas = coordinatesFromAtlas(values, picked);
  // The name and the coordinates are judged apart. If only the coordinates were corrected, the
  // town keeps its full atlas name, region and country; if only the name was retyped, the exact
  // atlas coordinates stay but region and country are left empty.
  if (picked && values[kPlace] == picked->filled[kPlace]) {
    place.name = picked->place.name;
    place.region = picked->place.region;
    place.country = picked->place.country;
  } else {
    place.name = cp866ToUtf8(trimmed(values[kPlace]));
  }
  if (atlas) {
    place.latitude = picked->place.latitude;
    place.longitude = picked->place.longitude;
  } else {
    place.latitude = typedAngle(values, kLatDeg, kSouth);
    place.longitude = typedAngle(values, kLonDeg, kWest);
  }
  // The zone's own name is stored even if a town was typed, so reading it back needs no search of
  // the atlas.
  if (const auto zone = zoneOfField(values[kZone])) place.zone = zone->zone;
  // The source tells where the coordinates came from, whatever became of the name.
  place.source = atlas ? "atlas" : "manual";
  side.place = place;

  const civil::DateTime local{*number(values[kYear]),   *number(values[kMonth]),
                              *number(values[kDay]),    *number(values[kHour]),
                              *number(values[kMinute]), number(values[kSecond]).value_or(0)};
  const bool jul = julian(values);
  // The date and time are stored as they were typed, in the calendar named beside them. A Julian
  // date is not turned into a Gregorian one.
  side.local = SideLocal{
      civil::isoDate(local), civil::isoTime(local),
      std::string(civil::calendarName(jul ? civil::Calendar::Julian : civil::Calendar::Gregorian))};
  // Must follow the assignment above: the precision is written into the local entry, which does
  // not exist before it.
  setWithin(*side.local, values[kWithin]);
  side.offsetSeconds = reading.offsetSeconds;
  const bool manual = !values[kOffset].empty();
  side.offsetSource = manual ? "manual" : "atlas";
  // With a typed offset the zone did not decide the result, so its abbreviation, summer time and
  // tzdata version are left out.
  if (!manual) {
    side.zoneAbbrev = reading.abbrev;
    side.summerTime = reading.summerTime;
    side.meanTime = reading.meanTime;
    // The zone's own offset is worth keeping only for mean time, where it differs in origin from
    // the offset used.
    if (reading.meanTime) side.zoneOffsetSeconds = reading.zoneOffsetSeconds;
    side.tzdata = conversion.tzdata;
  }
  // For a new person both moments are the same. They may part later, when a correction moves
  // recordedUt and firstUt stays as first entered.
  side.firstUt = side.recordedUt = civil::isoDateTime(reading.ut);
  return side;
}

}  // namespace zodrin::modules
