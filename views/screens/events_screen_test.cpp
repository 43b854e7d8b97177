// The events screen's keys on its view: adding, changing and deleting events, the form's
// fields and refusals, and what a change hands to the side file.
#include "views/screens/events_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "engine/events/precise.h"

namespace zodrin {
namespace {

EventsView freshView(std::vector<SideEvent> events = {}) {
  EventsView v;
  v.events = std::move(events);
  v.birthDayJd = events::julianDay(1963, 3, 17, 0);
  v.todayJd = events::julianDay(2025, 6, 1, 12);
  v.birthText = "17.03.1963";
  return v;
}

// Keys as a script line gives them: extended ones by name, the rest typed (CP866).
EventsAction press(EventsView& v, int scan) { return eventsKey(v, scan, true); }
EventsAction key(EventsView& v, int code) { return eventsKey(v, code, false); }
EventsAction typeText(EventsView& v, std::string_view cp866) {
  EventsAction last = EventsAction::None;
  for (char c : cp866) last = key(v, static_cast<unsigned char>(c));
  return last;
}

TEST(EventsDates, TypedAndStoredForms) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"22.06.1985", "1985-06-22"},
      {"2.6.1985", "1985-06-02"},
      {"06.1985", "1985-06"},
      {"6.1985", "1985-06"},
      {"1985", "1985"},
      {"1985-06-22", "1985-06-22"},
      {"1985-06", "1985-06"},
      {"31.02.1985", ""},
      {"13.1985", ""},
      {"22.06.85", ""},
      {"", ""},
      {"22..1985", ""},
      {"1.2.3.1985", ""},
      {"22/06/1985", ""},
      {"122.06.1985", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(storedDate(c.typed), c.stored) << c.typed;
  EXPECT_EQ(displayDate("1985-06-22"), "22.06.1985");
  EXPECT_EQ(displayDate("1985-06"), "06.1985");
  EXPECT_EQ(displayDate("1985"), "1985");
  EXPECT_EQ(displayDate("весной"), "весной");  // shown as stored
}

TEST(EventsKeys, AddAnEventThroughTheForm) {
  EventsView v = freshView();
  EXPECT_EQ(press(v, con::scan::kIns), EventsAction::Redraw);
  ASSERT_TRUE(v.editing);
  EXPECT_EQ(v.field, 0);
  typeText(v, "22.06.2001x");  // a letter has no place in a date
  EXPECT_EQ(v.dateText, "22.06.2001");
  key(v, con::kTab);
  EXPECT_EQ(v.field, 1);
  press(v, con::scan::kRight);
  press(v, con::scan::kRight);  // marriage -> divorce -> child
  press(v, con::scan::kDown);
  EXPECT_EQ(v.field, 2);
  typeText(v, "в Москве!"_cp866);
  key(v, con::kBackspace);
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Changed);
  ASSERT_EQ(v.events.size(), 1u);
  EXPECT_EQ(v.events[0].date, "2001-06-22");
  EXPECT_EQ(v.events[0].kind, "child");
  EXPECT_EQ(v.events[0].note, "в Москве");  // UTF-8 in the side file
  EXPECT_EQ(v.change, "event added: 2001-06-22 child");
  EXPECT_FALSE(v.editing);
  EXPECT_EQ(v.cursor, 0);

  // The kind list goes round both ways.
  press(v, con::scan::kIns);
  key(v, con::kTab);
  press(v, con::scan::kLeft);
  typeText(v, "");
  v.dateText = "1999";
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Changed);
  EXPECT_EQ(v.events[1].kind, "studies");
  EXPECT_EQ(v.cursor, 1);
}

TEST(EventsKeys, TheFormRefusesWhatIsNoDateOrOutsideTheLife) {
  struct Case {
    const char* typed;
    const char* says;
  } cases[] = {
      {"31.02.2001", "НЕТ ТАКОЙ ДАТЫ: 31.02.2001 - в феврале 2001 года 28 дней"},
      {"30.02.2000", "НЕТ ТАКОЙ ДАТЫ: 30.02.2000 - в феврале 2000 года 29 дней"},
      {"31.04.1990", "в апреле 1990 года 30 дней"},
      {"13.1990", "НЕТ ТАКОЙ ДАТЫ: 13.1990 - в году 12 месяцев"},
      {"2001.06", "ДАТА НЕ ПОНЯТА"},
      {"", "ДАТА НЕ ПОНЯТА: \"\""},
      {"16.03.1963", "ДАТА РАНЬШЕ РОЖДЕНИЯ (17.03.1963): 16.03.1963"},
      {"1962", "ДАТА РАНЬШЕ РОЖДЕНИЯ"},
      {"02.06.2025", "ДАТА ПОЗЖЕ СЕГОДНЯШНЕЙ: 02.06.2025"},
      {"2026", "ДАТА ПОЗЖЕ СЕГОДНЯШНЕЙ"},
  };
  for (const Case& c : cases) {
    EventsView v = freshView();
    press(v, con::scan::kIns);
    typeText(v, c.typed);
    v.field = 2;
    EXPECT_EQ(key(v, con::kEnter), EventsAction::Redraw) << c.typed;
    EXPECT_TRUE(v.events.empty());
    EXPECT_TRUE(v.editing) << "the form stays for the date to be put right";
    EXPECT_EQ(v.field, 0);
    EXPECT_TRUE(v.messageIsError);
    EXPECT_NE(v.message.find(utf8ToCp866(c.says)), std::string::npos) << cp866ToUtf8(v.message);
  }
  // The birth day itself, its month and year, and today are inside the life.
  for (const char* ok : {"17.03.1963", "03.1963", "1963", "01.06.2025", "2025"}) {
    EventsView v = freshView();
    press(v, con::scan::kIns);
    typeText(v, ok);
    EXPECT_EQ(key(v, con::kEnter), EventsAction::Changed) << ok;
  }
}

TEST(EventsKeys, ChangingKeepsWhatTheFormDoesNotTouch) {
  SideEvent stored{"1985-06-22", "marriage", "Ляйсан 🌷", SideJson::object()};
  stored.extra["place"] = "Казань";
  SideEvent unknownKind{"1990", "promotion", "", SideJson::object()};
  EventsView v = freshView({stored, unknownKind});
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Redraw);
  EXPECT_EQ(v.dateText, "22.06.1985");
  EXPECT_EQ(v.kind, 0);
  for (int k = 0; k < 4; ++k) key(v, con::kBackspace);
  typeText(v, "1986");
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Changed);
  EXPECT_EQ(v.events[0].date, "1986-06-22");
  EXPECT_EQ(v.events[0].kind, "marriage");
  EXPECT_EQ(v.events[0].note, "Ляйсан 🌷") << "a note not typed into stays as stored";
  EXPECT_EQ(v.events[0].extra["place"], "Казань");
  EXPECT_EQ(v.change, "event changed: 1985-06-22 marriage -> 1986-06-22 marriage");

  // A kind this program does not know stays unless another is chosen.
  press(v, con::scan::kDown);
  key(v, con::kEnter);
  EXPECT_EQ(v.kind, -1);
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Changed);
  EXPECT_EQ(v.events[1].kind, "promotion");
  key(v, con::kEnter);
  key(v, con::kTab);
  press(v, con::scan::kRight);
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Changed);
  EXPECT_EQ(v.events[1].kind, "marriage");

  // Esc leaves the form without a change.
  key(v, con::kEnter);
  typeText(v, "99");
  EXPECT_EQ(key(v, con::kEsc), EventsAction::Redraw);
  EXPECT_FALSE(v.editing);
  EXPECT_EQ(v.events[1].date, "1990");
}

TEST(EventsKeys, DeletingAsksFirst) {
  EventsView v = freshView(
      {{"1985", "marriage", "", {}}, {"1990", "move", "", {}}, {"1995", "child", "", {}}});
  press(v, con::scan::kDown);
  EXPECT_EQ(press(v, con::scan::kDel), EventsAction::Redraw);
  EXPECT_TRUE(v.confirmDelete);
  EXPECT_EQ(key(v, con::kEsc), EventsAction::Redraw);
  EXPECT_EQ(v.events.size(), 3u);
  press(v, con::scan::kDel);
  EXPECT_EQ(key(v, 'y'), EventsAction::None) << "only Enter confirms";
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Changed);
  ASSERT_EQ(v.events.size(), 2u);
  EXPECT_EQ(v.events[1].date, "1995");
  EXPECT_EQ(v.change, "event deleted: 1990 move");
  // The last one deleted leaves the cursor on the new last row.
  press(v, con::scan::kEnd);
  press(v, con::scan::kDel);
  key(v, con::kEnter);
  EXPECT_EQ(v.cursor, 0);
  press(v, con::scan::kDel);
  key(v, con::kEnter);
  EXPECT_TRUE(v.events.empty());
  EXPECT_EQ(press(v, con::scan::kDel), EventsAction::None);
  EXPECT_EQ(key(v, con::kEnter), EventsAction::None);
  EXPECT_EQ(key(v, con::kEsc), EventsAction::Leave);
}

TEST(EventsKeys, AnUnreadableSideFileAllowsNoChange) {
  EventsView v = freshView({{"1985", "marriage", "", {}}});
  v.readOnly = true;
  EXPECT_EQ(press(v, con::scan::kIns), EventsAction::None);
  EXPECT_EQ(key(v, '+'), EventsAction::None);
  EXPECT_EQ(key(v, con::kEnter), EventsAction::None);
  EXPECT_EQ(press(v, con::scan::kDel), EventsAction::None);
  EXPECT_FALSE(v.editing);
  EXPECT_EQ(key(v, con::kEsc), EventsAction::Leave);
}

TEST(EventsKeys, TheCursorStaysOnTheListAndScrollsIt) {
  std::vector<SideEvent> many;
  for (int k = 0; k < 40; ++k) many.push_back({std::to_string(1970 + k), "move", "", {}});
  EventsView v = freshView(many);
  EXPECT_EQ(press(v, con::scan::kUp), EventsAction::None);
  press(v, con::scan::kPgDn);
  EXPECT_EQ(v.cursor, eventslayout::kRowsShown);
  EXPECT_EQ(v.top, 1);
  press(v, con::scan::kEnd);
  EXPECT_EQ(v.cursor, 39);
  EXPECT_EQ(v.top, 40 - eventslayout::kRowsShown);
  EXPECT_EQ(press(v, con::scan::kDown), EventsAction::None);
  press(v, con::scan::kHome);
  EXPECT_EQ(v.cursor, 0);
  EXPECT_EQ(v.top, 0);
}

}  // namespace
}  // namespace zodrin
