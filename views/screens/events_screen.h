// The events screen: the dated events of the person's life, kept in the person's side file,
// listed, added, changed and deleted. Every change is handed at once to a save function (the
// shell writes the side file whole and atomically); a change that cannot be saved is taken
// back and the screen says why.
//
// List: ↑ ↓ PgUp PgDn Home End choose, Ins adds, Enter changes, Del deletes (Enter confirms,
// Esc keeps it), Esc leaves. The form: the date (ДД.ММ.ГГГГ, ММ.ГГГГ or ГГГГ), the kind
// (← → choose), the note; Tab and ↓ go to the next field, ↑ to the one before, Enter
// saves, Esc cancels. The mouse: a press on a row chooses it, the buttons do what their keys
// do. A date that is not one, before the birth or after today is refused with its reason.
//
// Handed the events' search over the sweep's day, the screen lists under the events the
// questions that would settle the birth time most (ranked, with their expected bits), and
// ] (Ъ) and [ (Х) jump the trial time to the next and the previous moment at which a
// directed or progressed angle is exact for one of the events: the cursor goes to that
// event's row, a line names the moment, the event and the contact, Enter (the button
// Установить) takes that minute and leaves, Backspace goes back to the row and the trial
// time before the jumps. С (the key of C) lists the moments in a panel: ↑ ↓ choose, Enter
// (or a press on a row) jumps to the chosen one as ] does, Esc (or a press off it) closes
// it. A change of the events searches them again and ends the jumps as Backspace does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "store/records/side_file.h"
#include "views/screens/sweep_screen.h"

namespace zodrin {

struct EventsView {
  std::vector<SideEvent> events;  // as the side file holds them (UTF-8)
  int cursor = 0;                 // the chosen row
  int top = 0;                    // the first row shown
  std::string title;              // CP866: the person's name and birth date
  double birthDayJd = 0;          // 0h UT of the birth date: earlier dates are refused
  double todayJd = 0;             // later dates are refused
  std::string birthText;          // CP866, "17.03.1963", for the refusal
  bool readOnly = false;          // the side file could not be read: nothing may change
  std::string message;            // CP866: the last refusal or what was done
  bool messageIsError = false;
  bool confirmDelete = false;
  // The form of the event being added (adding) or changed.
  bool editing = false;
  bool adding = false;
  int field = 0;         // 0 date, 1 kind, 2 note
  std::string dateText;  // as typed (CP866)
  int kind = -1;  // index into the kind table; -1 keeps a stored kind this program does not know
  std::string noteText;    // CP866
  bool noteTyped = false;  // the note was changed (else the stored UTF-8 note is kept as it is)
  std::string change;      // UTF-8: what the last change did, for the side file's history
  // The events' search (nullptr: none, no jumps and no questions), the day it ran over, the
  // trial time in seconds of its window, and the jumps to its exact moments.
  std::shared_ptr<const SweepEvents> found;
  const Sweep* sweep = nullptr;
  const SweepLocalTimes* local = nullptr;  // the sweep's steps on the person's clock, if known
  int trialSecond = 0;                     // a jump moves it to its moment; Backspace puts it back
  int trialBefore = 0;                     // the trial time before the jumps
  ExactJumps jumps;
};

// Hands the view a search (nullptr: none); its jumps start afresh, from the trial time
// before the jumps.
void setEventsSearch(EventsView& view, std::shared_ptr<const SweepEvents> found);

// Take: Enter with a jump shown; takenMoment is then its minute (as the sweep's Enter takes).
enum class EventsAction { None, Redraw, Changed, Leave, Take };
SetMoment takenMoment(const EventsView& view);

// The questions listed under the events (CP866, "1. В каком году был первый брак?  0.85
// бит"): at most `most`, most informative first, those worth at least 0.01 bit.
std::vector<std::string> questionLines(const SweepEvents& e, int most);

// A key as the console gives it: a CP866 code, or (extended) the scan code after a 0.
// Changed: view.events holds the new list and view.change says what changed.
EventsAction eventsKey(EventsView& view, int code, bool extended);

// "22.06.1985", "06.1985", "1985" of a stored date (anything else as it is).
std::string displayDate(const std::string& stored);
// The stored form of a typed date ("22.06.1985", "6.1985", "1985", or already "1985-06-22");
// empty when it is none of them.
std::string storedDate(const std::string& typed);
// Why a date typed as DD.MM.YYYY or MM.YYYY is no calendar date ("в феврале 1990 года 28
// дней", CP866), or "" when it is one or is not of that form.
std::string impossibleDateWhy(const std::string& typed);

void drawEventsScreen(const EventsView& view);

// save(events, change) writes the list and returns "" or a CP866 message naming what failed;
// search() searches the events as saved (the view's search is replaced after each change).
// The minute taken with Enter from a jump, or nothing when the screen is left with Esc.
std::optional<SetMoment> eventsScreen(
    EventsView view,
    const std::function<std::string(const std::vector<SideEvent>&, const std::string&)>& save,
    const std::function<std::shared_ptr<const SweepEvents>()>& search = {});

namespace eventslayout {
inline constexpr int kListTop = 40;
inline constexpr int kRowPitch = 14;
inline constexpr int kRowsShown = 17;
inline constexpr Rect kAddButton{20, 437, 140, 457};
inline constexpr Rect kEditButton{150, 437, 290, 457};
inline constexpr Rect kDeleteButton{300, 437, 420, 457};
inline constexpr Rect kEscButton{570, 437, 620, 457};
constexpr int rowY(int shownRow) { return kListTop + shownRow * kRowPitch; }
constexpr Rect listArea() { return {0, kListTop, 639, rowY(kRowsShown) - 1}; }
// Under the list: the questions' heading and lines, then the line of the moment jumped to.
inline constexpr int kQuestionsTop = rowY(kRowsShown) + 8;
inline constexpr int kQuestionPitch = 12;
inline constexpr int kQuestionsShown = 6;
inline constexpr int kJumpLineY = 384;
}  // namespace eventslayout

}  // namespace zodrin
