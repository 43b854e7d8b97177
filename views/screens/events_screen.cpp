/*
 * Runs the life events list as a loop over keyboard and mouse that works on its own EventsView. A
 * mouse press is first turned into the key it stands for, so both inputs go through the same key
 * handler, which changes the view and answers with an EventsAction. The loop then redraws, saves
 * or leaves on that answer. A change is made in the view first and rolled back if saving reports a
 * failure; after a successful save the search runs again, because the exact moments depend on the
 * events. Stored dates and UTF-8 texts are converted to pointed dates and CP866 for display and
 * typing.
 */
#include "views/screens/events_screen.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "views/screens/black_screen.h"
#include "views/screens/sweep_events.h"
#include "engine/events/event_date.h"
#include "engine/vocabulary/names.h"
#include "engine/events/search.h"
#include "platform/mouse/mouse.h"

namespace zodrin {
namespace {

using namespace eventslayout;
using namespace blackscreen;
namespace g = gfx;
namespace ev = events;

constexpr std::string_view kTitle = "СОБЫТИЯ ЖИЗНИ"_cp866;
constexpr std::string_view kHeaderNumber = "  N"_cp866;
constexpr std::string_view kHeaderDate = "Дата"_cp866;
constexpr std::string_view kHeaderKind = "Событие"_cp866;
constexpr std::string_view kHeaderNote = "Примечание"_cp866;
constexpr std::string_view kEmpty = "Событий нет. Ins - добавить."_cp866;
constexpr std::string_view kFormAdd = "НОВОЕ СОБЫТИЕ"_cp866;
constexpr std::string_view kFormEdit = "СОБЫТИЕ "_cp866;
constexpr std::string_view kDateLabel = "Дата:"_cp866;
constexpr std::string_view kKindLabel = "Событие:"_cp866;
constexpr std::string_view kNoteLabel = "Примечание:"_cp866;
constexpr std::string_view kDateForms = "ДД.ММ.ГГГГ, ММ.ГГГГ или ГГГГ"_cp866;
constexpr std::string_view kFormHelp =
    "Tab ↓ поле   ↑ назад   ← → вид события   Enter записать   Esc отмена"_cp866;
constexpr std::string_view kListHelp =
    "↑ ↓ выбор   Ins добавить   Enter изменить   Del удалить   Esc выход"_cp866;
constexpr std::string_view kListHelpWithJumps =
    "↑↓ выбор  Ins добавить  Enter изменить  Del удалить  [ ] точно  С список  Esc"_cp866;
constexpr std::string_view kJumpHelp =
    "↑ ↓ выбор  [ ] точно  С список  Enter установить  Backspace назад  Esc выход"_cp866;
constexpr std::string_view kQuestionsHeading =
    "Что уточнило бы время рождения (ожидаемая информация, бит):"_cp866;
constexpr std::string_view kAskDelete = "Удалить событие "_cp866;
constexpr std::string_view kAskDeleteEnd = "? Enter - да, Esc - нет"_cp866;
// This text opens a quote and kBeforeBirth opens a bracket; confirmForm closes both after putting
// in the value.
constexpr std::string_view kBadDate = "ДАТА НЕ ПОНЯТА: \""_cp866;
constexpr std::string_view kNoSuchDate = "НЕТ ТАКОЙ ДАТЫ: "_cp866;
constexpr std::string_view kBeforeBirth = "ДАТА РАНЬШЕ РОЖДЕНИЯ ("_cp866;
constexpr std::string_view kFuture = "ДАТА ПОЗЖЕ СЕГОДНЯШНЕЙ: "_cp866;
constexpr std::string_view kNoKind = "ВЫБЕРИТЕ ВИД СОБЫТИЯ (← →)"_cp866;
constexpr std::string_view kSaved = "Записано."_cp866;
constexpr std::string_view kDeleted = "Удалено."_cp866;

constexpr int kNoteLimit = 60;  // characters of a note typed here
// Ten characters hold the longest forms, 31.12.1999 and 1999-12-31.
constexpr int kDateLimit = 10;

constexpr int kBackground = g::Black;
constexpr int kTextColour = g::White;
constexpr int kTitleColour = g::Yellow;
constexpr int kDimColour = g::LightGray;
constexpr int kCursorBar = g::Blue;
constexpr int kErrorColour = g::LightRed;
constexpr int kDoneColour = g::LightGreen;

// An id missing from the kind table is shown as it is stored, so such an event stays recognisable
// in the list.
std::string kindText(const SideEvent& e) {
  if (auto k = ev::kindOfId(e.kind)) return utf8ToCp866(ev::kindRow(*k).nameRu);
  return utf8ToCp866(e.kind);
}

std::string kindTextOf(int kind) {
  return kind >= 0 ? utf8ToCp866(ev::kindTable()[kind].nameRu) : std::string("?");
}

// Gives -1 for an id the table lacks. The form shows that as "?" and confirmForm then leaves the
// stored id alone.
int kindIndexOf(const std::string& id) {
  if (auto k = ev::kindOfId(id)) return static_cast<int>(*k);
  return -1;
}

// Brings the cursor into the list first, then moves the window to contain it, then stops the
// window from running past the end. With 10 rows shown, 25 events and the cursor on 24, top
// becomes 15. An empty list gives 0 for both, so the cursor is a valid index only when there are
// events.
void clampCursor(EventsView& v) {
  const int n = static_cast<int>(v.events.size());
  v.cursor = std::clamp(v.cursor, 0, std::max(n - 1, 0));
  if (v.cursor < v.top) v.top = v.cursor;
  if (v.cursor >= v.top + kRowsShown) v.top = v.cursor - kRowsShown + 1;
  v.top = std::clamp(v.top, 0, std::max(n - kRowsShown, 0));
}

void refuse(EventsView& v, std::string message) {
  v.message = std::move(message);
  v.messageIsError = true;
}

// Uses the stored date and kind id, not the displayed texts; the result goes into v.change, which
// is handed to save.
std::string describe(const SideEvent& e) { return e.date + " " + e.kind; }

void openForm(EventsView& v, bool adding) {
  if (adding && v.events.size() >= events::kMostEvents) {  // what a search takes
    // The number is written out in the text, so it has to be changed together with kMostEvents.
    v.message = std::string("Не больше 200 событий"_cp866);
    v.messageIsError = true;
    return;
  }
  v.editing = true;
  v.adding = adding;
  v.field = 0;
  // Stays false until the note is really edited, so confirmForm can keep the stored UTF-8 note
  // untouched: CP866 cannot hold every character, and a round trip could lose some.
  v.noteTyped = false;
  v.message.clear();
  if (adding) {
    v.dateText.clear();
    v.kind = 0;
    v.noteText.clear();
    return;
  }
  const SideEvent& e = v.events[v.cursor];
  v.dateText = displayDate(e.date);
  v.kind = kindIndexOf(e.kind);
  v.noteText = utf8ToCp866(e.note);
}

// The form's event when it can be saved; otherwise a refusal naming the value.
EventsAction confirmForm(EventsView& v) {
  // Both the pointed and the hyphened forms are brought to the stored form here, so the checks
  // below work on one parsed date.
  const std::string stored = storedDate(v.dateText);
  const auto date = ev::parseEventDate(stored);
  if (!date) {
    v.field = 0;
    // A date of the right shape that the calendar lacks gets its reason, as 31.02.1999 does; other
    // unreadable text gets the list of accepted forms.
    if (const std::string why = impossibleDateWhy(v.dateText); !why.empty())
      refuse(v, std::string(kNoSuchDate) + v.dateText + " - " + why);
    else
      refuse(v, std::string(kBadDate) + v.dateText + "\" (" + std::string(kDateForms) + ")");
    return EventsAction::Redraw;
  }
  if (ev::beforeBirth(*date, v.birthDayJd)) {
    // Each refusal puts the field on the value to correct and leaves the form open with what was
    // typed.
    v.field = 0;
    refuse(v, std::string(kBeforeBirth) + v.birthText + "): " + v.dateText);
    return EventsAction::Redraw;
  }
  if (ev::inFuture(*date, v.todayJd)) {
    v.field = 0;
    refuse(v, std::string(kFuture) + v.dateText);
    return EventsAction::Redraw;
  }
  // An unknown kind is refused for a new event but allowed when editing, so the date or note of an
  // event with an unlisted id can be changed without losing that id.
  if (v.kind < 0 && v.adding) {
    v.field = 1;
    refuse(v, std::string(kNoKind));
    return EventsAction::Redraw;
  }
  // Editing starts from a copy of the stored event, so whatever the form does not change is
  // carried over.
  SideEvent e = v.adding ? SideEvent{} : v.events[v.cursor];
  const SideEvent before = e;
  e.date = ev::formatEventDate(*date);
  if (v.kind >= 0) e.kind = ev::kindTable()[v.kind].id;
  if (v.adding || v.noteTyped) e.note = cp866ToUtf8(v.noteText);
  if (v.adding) {
    v.events.push_back(e);
    v.cursor = static_cast<int>(v.events.size()) - 1;
    v.change = "event added: " + describe(e);
  } else {
    v.events[v.cursor] = e;
    v.change = "event changed: " + describe(before) + " -> " + describe(e);
  }
  // The form closes and reports success before anything is saved. If save then fails, eventsScreen
  // restores the list and replaces this message with the failure.
  v.editing = false;
  v.message = std::string(kSaved);
  v.messageIsError = false;
  clampCursor(v);
  return EventsAction::Changed;
}

// Excludes control codes and 127 but lets 128 to 255 through, where CP866 has its Cyrillic
// letters.
bool typable(int code) { return code >= 32 && code != 127 && code <= 255; }

// Keys of the open form. The typed values stay in the view's own fields until confirmForm
// succeeds, so Esc has nothing to undo in the events.
EventsAction formKey(EventsView& v, int code, bool extended) {
  if (extended) {
    switch (code) {
      case con::scan::kDown:
        // The arrows stop at the first and last field, while Tab wraps round from the note to the
        // date.
        v.field = std::min(v.field + 1, 2);
        return EventsAction::Redraw;
      case con::scan::kUp:
        v.field = std::max(v.field - 1, 0);
        return EventsAction::Redraw;
      case con::scan::kLeft:
      case con::scan::kRight: {
        if (v.field != 1) return EventsAction::None;
        const int n = ev::kKindCount;
        // Left is a step of n - 1 modulo n, which avoids a negative remainder: with n = 20, kind 3
        // goes to 22 % 20 = 2 and kind 0 to 19. From the unknown kind -1, Right starts at the
        // first row and Left at the last.
        const int step = code == con::scan::kRight ? 1 : n - 1;
        v.kind = v.kind < 0 ? (step == 1 ? 0 : n - 1) : (v.kind + step) % n;
        return EventsAction::Redraw;
      }
      default:
        return EventsAction::None;
    }
  }
  switch (code) {
    case con::kEsc:
      v.editing = false;
      v.message.clear();
      return EventsAction::Redraw;
    case con::kEnter:
      return confirmForm(v);
    case con::kTab:
      v.field = (v.field + 1) % 3;
      return EventsAction::Redraw;
    case con::kBackspace: {
      std::string& t = v.field == 0 ? v.dateText : v.noteText;
      // With the kind field active t refers to the note, so this test must come before the pop or
      // Backspace would eat the note unseen.
      if (v.field == 1 || t.empty()) return EventsAction::None;
      t.pop_back();
      if (v.field == 2) v.noteTyped = true;
      return EventsAction::Redraw;
    }
    default:
      break;
  }
  if (v.field == 0) {
    // The hyphen is accepted as well as the point, so a date can also be typed in the stored form.
    const bool dateChar = (code >= '0' && code <= '9') || code == '.' || code == '-';
    if (!dateChar || static_cast<int>(v.dateText.size()) >= kDateLimit) return EventsAction::None;
    v.dateText.push_back(static_cast<char>(code));
    return EventsAction::Redraw;
  }
  if (v.field == 2 && typable(code) && static_cast<int>(v.noteText.size()) < kNoteLimit) {
    v.noteText.push_back(static_cast<char>(code));
    v.noteTyped = true;
    return EventsAction::Redraw;
  }
  return EventsAction::None;
}

}  // namespace

// Turns 1999-05-07 into 07.05.1999, 1999-05 into 05.1999 and leaves 1999 as it is; a zero month or
// day marks a part that is not known. Text that does not parse is returned unchanged.
std::string displayDate(const std::string& stored) {
  const auto d = ev::parseEventDate(stored);
  if (!d) return stored;
  char text[16];
  if (d->month == 0)
    std::snprintf(text, sizeof text, "%04d", d->year);
  else if (d->day == 0)
    std::snprintf(text, sizeof text, "%02d.%04d", d->month, d->year);
  else
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d->day, d->month, d->year);
  return text;
}

// Says why a pointed date cannot exist; empty means there is no such reason to give, either
// because the shape is different or because the date is possible. Hyphened dates match neither
// pattern and so come back empty.
std::string impossibleDateWhy(const std::string& typed) {
  int day = 0, month = 0, year = 0;
  char end = 0;
  // The trailing %c catches leftover characters: 31.02.1999x converts four items, not three, and
  // is turned down. For 13.1999 the first pattern stops after 13 and 19, so the second one reads
  // it as month 13, year 1999.
  if (std::sscanf(typed.c_str(), "%2d.%2d.%4d%c", &day, &month, &year, &end) != 3) {
    day = 1;
    if (std::sscanf(typed.c_str(), "%2d.%4d%c", &month, &year, &end) != 2) return {};
  }
  if (year < 1 || year > 2999) return {};
  if (month < 1 || month > 12) return std::string("в году 12 месяцев"_cp866);
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: 2000 has 29 days in February, 1900 has 28.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = kDays[month] + (month == 2 && leap ? 1 : 0);
  if (day >= 1 && day <= days) return {};
  return utf8ToCp866(names::monthDaysInWords(month, year, days));
}

std::string storedDate(const std::string& typed) {
  if (ev::parseEventDate(typed)) return typed;  // already YYYY, YYYY-MM or YYYY-MM-DD
  // Day and month of one or two digits, the year of four, separated by points.
  std::vector<std::string> parts{""};
  // The list starts with one empty part, so back() is valid from the first character. Two points
  // in a row leave an empty part, which the length check below refuses.
  for (char c : typed) {
    if (c == '.') {
      parts.emplace_back();
    } else if (c >= '0' && c <= '9') {
      parts.back().push_back(c);
    } else {
      return {};
    }
  }
  if (parts.size() > 3 || parts.back().size() != 4) return {};
  for (size_t k = 0; k + 1 < parts.size(); ++k)
    if (parts[k].empty() || parts[k].size() > 2) return {};
  auto two = [](const std::string& s) { return s.size() == 1 ? "0" + s : s; };
  std::string iso = parts.back();
  if (parts.size() >= 2) iso += "-" + two(parts[parts.size() - 2]);
  if (parts.size() == 3) iso += "-" + two(parts[0]);
  // The digits have only been checked for shape so far; this parse decides whether they form a
  // date.
  return ev::parseEventDate(iso) ? iso : std::string{};
}

// Replaces the search result and rebuilds the moments from it; a null result leaves none. The
// trial time must be restored before v.jumps is overwritten, since v.jumps.before tells whether
// jumps were under way. The cursor is not moved.
void setEventsSearch(EventsView& v, std::shared_ptr<const SweepEvents> found) {
  v.found = std::move(found);
  if (v.jumps.before >= 0) v.trialSecond = v.trialBefore;  // the jumps end as with Backspace
  v.jumps = v.found ? exactJumpsOf(*v.found) : ExactJumps{};
}

// Needs a sweep, a search result and a current moment, and checks none of them; eventsKey answers
// Take only while a moment is current.
SetMoment takenMoment(const EventsView& v) {
  return momentOfSecond(*v.sweep, v.found->search.window, v.jumps.current()->second);
}

std::vector<std::string> questionLines(const SweepEvents& e, int most) {
  std::vector<std::string> lines;
  for (const ev::Question& q : e.birthTime.questions) {
    if (static_cast<int>(lines.size()) == most) break;
    // Below 0.01 bit a question is passed over without using up a number or a place, because
    // numbering follows the lines kept.
    if (q.bits < 0.01) continue;
    char bits[32];
    std::snprintf(bits, sizeof bits, "  %.2f ", q.bits);
    lines.push_back(std::to_string(lines.size() + 1) + ". " + utf8ToCp866(q.text) + bits +
                    std::string("бит"_cp866));
  }
  return lines;
}

// After a jump: the trial time is the moment's (the one before the jumps is kept for
// Backspace), the cursor on the moment's event.
namespace {
void afterJump(EventsView& v, bool first, int trialBefore) {
  // Only the first jump of a series stores the trial time; later ones would overwrite it with the
  // time of another moment.
  if (first) v.trialBefore = trialBefore;
  v.trialSecond = v.jumps.current()->second;
  const int event = v.jumps.current()->event;
  // The search numbers its events separately, and sideIndex maps them to rows of the list. An
  // event beyond that table leaves the cursor where it was.
  if (event < static_cast<int>(v.found->sideIndex.size())) v.cursor = v.found->sideIndex[event];
  v.message.clear();
  clampCursor(v);
}
}  // namespace

// The modes are tried from the innermost outwards: form, list of moments, delete question, then
// the plain list. The order lets the form take characters such as [ or + as text and makes Esc
// close the open mode before it can leave the screen.
EventsAction eventsKey(EventsView& v, int code, bool extended) {
  if (v.editing) return formKey(v, code, extended);
  if (v.jumps.listOpen()) {
    // The list of the moments: Enter jumps to the chosen one as ] does, Esc closes it.
    const bool first = v.jumps.before < 0;
    switch (jumpListKey(v.jumps, code, extended, v.cursor)) {
      case JumpListAction::None:
        return EventsAction::None;
      case JumpListAction::Jump:
        afterJump(v, first, v.trialSecond);
        return EventsAction::Redraw;
      default:
        return EventsAction::Redraw;
    }
  }
  // While the question stands, just Enter and Esc have an effect, so the cursor cannot move off
  // the row being asked about.
  if (v.confirmDelete) {
    if (!extended && code == con::kEnter) {
      const SideEvent gone = v.events[v.cursor];
      v.events.erase(v.events.begin() + v.cursor);
      v.confirmDelete = false;
      v.change = "event deleted: " + describe(gone);
      v.message = std::string(kDeleted);
      v.messageIsError = false;
      // Deleting the last row leaves the cursor one past the end; this moves it to the new last
      // row, or to 0 in an empty list.
      clampCursor(v);
      return EventsAction::Changed;
    }
    if (!extended && code == con::kEsc) {
      v.confirmDelete = false;
      v.message.clear();
      return EventsAction::Redraw;
    }
    return EventsAction::None;
  }
  const int n = static_cast<int>(v.events.size());
  if (!extended) {
    if (code == con::kEsc) return EventsAction::Leave;
    // ] [: the next and the previous exact moment from the trial time (a moment within the
    // half minute of it is the one the trial time was taken from); Backspace: back.
    if (const int direction = jumpDirection(code); direction != 0 && v.sweep != nullptr) {
      // Read before jump(), which changes v.jumps. With a trial time of 3600 the call below starts
      // from 3631 going forward and from 3570 going back.
      const bool first = v.jumps.before < 0;
      if (!v.jumps.jump(direction, v.trialSecond + (direction > 0 ? 31 : -30), v.cursor))
        return EventsAction::None;
      afterJump(v, first, v.trialSecond);
      return EventsAction::Redraw;
    }
    // С: the list of the moments, on the one shown or the first after the trial time.
    if (isJumpListKey(code) && v.sweep != nullptr &&
        v.jumps.openList(v.trialSecond + (v.jumps.current() ? 0 : 31)))
      return EventsAction::Redraw;
    // Backspace: the row and the trial time before the jumps.
    if (code == con::kBackspace) {
      // A negative row means there were no jumps to go back from.
      const int before = v.jumps.back();
      if (before < 0) return EventsAction::None;
      v.cursor = before;
      v.trialSecond = v.trialBefore;
      clampCursor(v);
      return EventsAction::Redraw;
    }
    // Tested before editing, so with a current moment Enter takes that moment instead of opening
    // the form, in a read-only view too.
    if (code == con::kEnter && v.jumps.current() != nullptr) return EventsAction::Take;
    if (code == con::kEnter && n > 0 && !v.readOnly) {
      openForm(v, false);
      return EventsAction::Redraw;
    }
    if (code == '+' && !v.readOnly) {
      openForm(v, true);
      return EventsAction::Redraw;
    }
    return EventsAction::None;
  }
  // The moves below may run outside the list; clampCursor corrects them afterwards. Up on row 0
  // goes to -1 and back to 0, which equals this value, so nothing is redrawn.
  const int before = v.cursor;
  switch (code) {
    case con::scan::kUp:
      --v.cursor;
      break;
    case con::scan::kDown:
      ++v.cursor;
      break;
    case con::scan::kPgUp:
      v.cursor -= kRowsShown;
      break;
    case con::scan::kPgDn:
      v.cursor += kRowsShown;
      break;
    case con::scan::kHome:
      v.cursor = 0;
      break;
    case con::scan::kEnd:
      v.cursor = n - 1;
      break;
    case con::scan::kIns:
      if (v.readOnly) return EventsAction::None;
      openForm(v, true);
      return EventsAction::Redraw;
    case con::scan::kDel:
      if (v.readOnly || n == 0) return EventsAction::None;
      // Nothing is erased yet: the next Enter does that, through the confirmDelete branch above.
      v.confirmDelete = true;
      v.message =
          std::string(kAskDelete) + std::to_string(v.cursor + 1) + std::string(kAskDeleteEnd);
      v.messageIsError = false;
      return EventsAction::Redraw;
    default:
      return EventsAction::None;
  }
  clampCursor(v);
  return v.cursor == before ? EventsAction::None : EventsAction::Redraw;
}

namespace {

// At most `chars` characters of a CP866 text (one byte each).
std::string cut(const std::string& s, size_t chars) {
  return s.size() <= chars ? s : s.substr(0, chars);
}

constexpr int kDateX = 48, kKindX = 144, kNoteX = 384;

void drawRow(const EventsView& v, int i) {
  const int y = rowY(i - v.top);
  // While the form is open its row keeps a grey bar, and blue marks the active field instead.
  const bool chosen = i == v.cursor && !v.editing;
  if (i == v.cursor) fill(0, y - 2, 639, y + kRowPitch - 4, chosen ? kCursorBar : g::DarkGray);
  const SideEvent& e = v.events[i];
  char number[16];
  std::snprintf(number, sizeof number, "%3d", i + 1);
  text(8, y, kTextColour, number);
  text(kDateX, y, kTextColour, displayDate(e.date));
  // With characters eight pixels wide, 29 take 232 of the 240 pixels before the note column, and
  // 31 from x = 384 end at 632.
  text(kKindX, y, kTextColour, cut(kindText(e), 29));
  text(kNoteX, y, kDimColour, cut(utf8ToCp866(e.note), 31));
}

void drawField(int y, const std::string_view label, const std::string& value, bool active,
               bool caret) {
  text(20, y, kDimColour, label);
  const int x = 120;
  // The bar wipes the field and must precede the text. A note of 60 eight-pixel characters from x
  // = 120 ends at 600, leaving room for the caret.
  fill(x - 2, y - 3, 630, y + 10, active ? g::Blue : g::DarkGray);
  text(x, y, kTextColour, caret && active ? value + "_" : value);
}

void drawForm(const EventsView& v) {
  const int y = rowY(kRowsShown) + 6;
  g::setColor(kDimColour);
  g::rectangle(8, y - 4, 632, y + 74);
  text(20, y + 2, kTitleColour,
       v.adding ? std::string(kFormAdd) : std::string(kFormEdit) + std::to_string(v.cursor + 1));
  drawField(y + 18, kDateLabel, v.dateText, v.field == 0, true);
  text(360, y + 2, kDimColour, kDateForms);
  // No caret here, because the kind is picked with the arrows and not typed.
  drawField(y + 36, kKindLabel,
            std::string("← "_cp866) + kindTextOf(v.kind) + std::string(" →"_cp866), v.field == 1,
            false);
  drawField(y + 54, kNoteLabel, v.noteText, v.field == 2, true);
}

// The questions that would settle the birth time, under the list.
void drawQuestions(const EventsView& v) {
  const std::vector<std::string> lines = questionLines(*v.found, kQuestionsShown);
  // Without a question worth showing the heading is left out too.
  if (lines.empty()) return;
  text(8, kQuestionsTop, kDimColour, kQuestionsHeading);
  for (size_t k = 0; k < lines.size(); ++k)
    text(24, kQuestionsTop + kQuestionPitch * static_cast<int>(k + 1), kTextColour,
         cut(lines[k], 76));
}

}  // namespace

// Repaints everything from the view, which it does not change. The background has to come first
// and the list of moments last, so that the list lies over the rows and buttons.
void drawEventsScreen(const EventsView& v) {
  fill(0, 0, g::kMaxX, g::kMaxY, kBackground);
  g::setTextStyle(g::Font::Default, g::Direction::Horizontal, 1);
  g::setTextJustify(g::HJust::Left, g::VJust::Top);
  text(8, 6, kTitleColour, kTitle);
  g::setTextJustify(g::HJust::Right, g::VJust::Top);
  text(632, 6, kTextColour, v.title);
  // Justification stays set between calls, so without this reset the headers and rows would be
  // aligned by their right edge.
  g::setTextJustify(g::HJust::Left, g::VJust::Top);
  text(8, 24, kDimColour, kHeaderNumber);
  text(kDateX, 24, kDimColour, kHeaderDate);
  text(kKindX, 24, kDimColour, kHeaderKind);
  text(kNoteX, 24, kDimColour, kHeaderNote);
  const int n = static_cast<int>(v.events.size());
  if (n == 0) text(kDateX, rowY(0), kDimColour, kEmpty);
  for (int i = v.top; i < std::min(n, v.top + kRowsShown); ++i) drawRow(v, i);
  if (v.editing) drawForm(v);
  if (v.found && !v.editing) drawQuestions(v);
  const ev::ExactMoment* jumped = v.jumps.current();
  if (jumped)
    text(8, kJumpLineY, kTitleColour, cut(exactMomentText(*v.found, *jumped, v.local), 78));
  if (!v.message.empty())
    text(8, 400,
         v.messageIsError  ? kErrorColour
         : v.confirmDelete ? kTitleColour
                           : kDoneColour,
         cut(v.message, 78));
  // The form reuses the place of the add button for saving, matching pressKey, which reads a press
  // there as Enter while editing.
  if (v.editing) {
    drawButton(kAddButton, "Записать"_cp866);
    drawButton(kEscButton, "Esc");
    text(8, 466, kDimColour, cut(std::string(kFormHelp), 78));
    return;
  }
  if (!v.readOnly) {
    drawButton(kAddButton, "Добавить"_cp866);
    drawButton(kEditButton, jumped ? "Установить"_cp866 : "Изменить"_cp866);
    drawButton(kDeleteButton, "Удалить"_cp866);
  }
  drawButton(kEscButton, "Esc");
  text(8, 466, kDimColour,
       jumped                    ? kJumpHelp
       : v.jumps.moments.empty() ? kListHelp
                                 : kListHelpWithJumps);
  if (v.jumps.listOpen()) drawJumpList(*v.found, v.jumps, v.local);
}

namespace {

// The pointer is hidden during the repaint so that it and the drawing do not disturb each other.
void redraw(const EventsView& v) {
  mouse::mouseHide();
  drawEventsScreen(v);
  mouse::mouseShow();
}

// The same pair the keyboard gives: extended means that code is a scan code and not a character.
struct PressedKey {
  int code;
  bool extended;
};

// The key a press on a button stands for; a press on a row chooses it.
std::optional<PressedKey> pressKey(EventsView& v, int x, int y) {
  // Checked before the modes, so the Esc button works in each of them and eventsKey decides what
  // it closes.
  if (kEscButton.contains(x, y)) return PressedKey{con::kEsc, false};
  if (v.jumps.listOpen()) {
    if (const int pressed = jumpListPress(v.jumps, x, y); pressed != 0)
      return PressedKey{pressed, false};
    return std::nullopt;
  }
  if (v.editing) {
    if (kAddButton.contains(x, y)) return PressedKey{con::kEnter, false};
    return std::nullopt;
  }
  // During the delete question or in a read-only view the other buttons and the rows do not
  // respond.
  if (v.confirmDelete || v.readOnly) return std::nullopt;
  if (kAddButton.contains(x, y)) return PressedKey{con::scan::kIns, true};
  if (kEditButton.contains(x, y)) return PressedKey{con::kEnter, false};
  if (kDeleteButton.contains(x, y)) return PressedKey{con::scan::kDel, true};
  if (listArea().contains(x, y)) {
    // Whole row heights below the list's top are added to the first visible row: with top 5, a
    // press in the third row gives 7. A press under the last event fails the next test.
    const int row = v.top + (y - kListTop) / kRowPitch;
    if (row < static_cast<int>(v.events.size()) && row != v.cursor) {
      v.cursor = row;
      clampCursor(v);
      redraw(v);
    }
  }
  return std::nullopt;
}

}  // namespace

// Works on a copy of the view, so the caller gets changes only through save, which returns an
// empty string on success or the text to show. Returns the chosen moment, or nothing when the user
// leaves; an empty search function is allowed.
std::optional<SetMoment> eventsScreen(
    EventsView view,
    const std::function<std::string(const std::vector<SideEvent>&, const std::string&)>& save,
    const std::function<std::shared_ptr<const SweepEvents>()>& search) {
  clampCursor(view);
  redraw(view);
  int buttons = 0, x = 0, y = 0;
  mouse::mouseRead(buttons, x, y);
  bool wasDown = buttons & 1;  // the press that opened the screen chooses nothing here
  for (;;) {
    int code = 0;
    bool extended = false, key = false, byMouse = false;
    if (con::keyPressed()) {
      code = con::readKey();
      // A zero code announces an extended key, and the scan code comes with a second read.
      extended = code == 0;
      if (extended) code = con::readKey();
      key = true;
    }
    mouse::mouseRead(buttons, x, y);
    const bool down = buttons & 1;
    // Only the change from up to down counts, so holding the button does not repeat the action. A
    // key read in the same pass takes precedence.
    if (!key && down && !wasDown) {
      if (const auto pressed = pressKey(view, x, y)) {
        code = pressed->code;
        extended = pressed->extended;
        key = byMouse = true;
      }
    }
    wasDown = down;
    if (!key) continue;
    // Kept from before the key is handled, as the rollback for a save that fails.
    const std::vector<SideEvent> before = view.events;
    const EventsAction action = eventsKey(view, code, extended);
    switch (action) {
      case EventsAction::None:
        break;
      case EventsAction::Redraw:
        redraw(view);
        break;
      case EventsAction::Changed:
        if (const std::string failed = save(view.events, view.change); !failed.empty()) {
          // The restored list may be shorter than the changed one, for instance after a refused
          // addition, so the cursor is clamped again.
          view.events = before;
          clampCursor(view);
          refuse(view, failed);
        } else if (search) {
          setEventsSearch(view, search());
        }
        redraw(view);
        break;
      case EventsAction::Leave:
      case EventsAction::Take: {
        // Needed only for a mouse exit; after a key there is no press to wait out.
        if (byMouse) waitForRelease();
        mouse::mouseHide();
        if (action == EventsAction::Leave) return std::nullopt;
        return takenMoment(view);
      }
    }
  }
}

}  // namespace zodrin
