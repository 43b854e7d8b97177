// The events screen's keys on its view: adding, changing and deleting events, the form's
// fields and refusals, and what a change hands to the side file; with the events' search, the
// jumps to the exact moments and the questions under the list, on the headless screen.
#include "views/screens/events_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "engine/events/precise.h"
#include "views/screens/sweep_events.h"
#include "tests/support/installation.h"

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
EventsAction key(EventsView& v, int code, bool extended = false) {
  return eventsKey(v, code, extended);
}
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

// The events screen with a search made by hand: four stored events of which the second is of
// a kind this program does not know (the search leaves it out), three exact moments around
// the trial time (the birth moment) and the questions of the birth time.
class EventsWithSearch : public ::testing::Test {
 protected:
  static inline const std::string kStem =
      std::string(ZODRIN_BINARY_DIR) + "/events_screen_test-" + std::to_string(::getpid());

  void SetUp() override {
    ::setenv("ZODRIN_UTIL", test::fontFolder().c_str(), 1);
    ::setenv("ZODRIN_TEXTLOG", (kStem + ".textlog").c_str(), 1);
    gfx::initGraph();
    person.birthDay = 17, person.birthMonth = 3, person.birthYear = 1963;
    person.birthHour = 4, person.birthMinute = 35, person.birthSecond = 20;
    person.latitudeDeg = 55, person.latitudeMin = 45, person.longitudeDeg = 37;
    sweep = computeSweep(person);
    auto e = std::make_shared<SweepEvents>();
    e->events = {{{1985, 6, 22}, events::EventKind::Marriage, ""},
                 {{1990, 0, 0}, events::EventKind::Move, ""},
                 {{2001, 9, 14}, events::EventKind::DeathFather, ""}};
    e->sideIndex = {0, 2, 3};
    e->search.window = sweepEventWindow(sweep, person);
    e->birthTime.questions = {{"Знак асцендента: Козерог или Водолей?", "chart", 0, 0, 1.25},
                              {"В каком году был первый брак?", "year", 1981, 1999, 0.4},
                              {"Был ли переезд в 2001–2003?", "events", 2001, 2003, 0.004}};
    found = e;
    view = freshView({{"1985-06-22", "marriage", "", {}},
                      {"1987", "promotion", "", {}},
                      {"1990", "move", "", {}},
                      {"2001-09-14", "death-father", "", {}}});
    view.cursor = 1;
    view.sweep = &sweep;
    setEventsSearch(view, found);
    trial = secondOfMoment(sweep, found->search.window, birth);
    view.trialSecond = trial;
    // Ten minutes before, twenty seconds after (the moment the trial time was taken from)
    // and a quarter hour after the trial time.
    view.jumps.moments = {{trial - 600, 2, {}}, {trial + 20, 0, {}}, {trial + 900, 1, {}}};
  }
  // The text log stays open for the whole process: it is emptied for each run, removed last.
  static void TearDownTestSuite() {
    std::remove((kStem + ".script").c_str());
    std::remove((kStem + ".textlog").c_str());
  }

  // The screen's own loop over a script; a change is saved and searched again (`again`).
  std::optional<SetMoment> run(const std::string& script,
                               std::shared_ptr<const SweepEvents> again = nullptr) {
    std::ofstream(kStem + ".script", std::ios::trunc) << script;
    ::setenv("ZODRIN_SCRIPT", (kStem + ".script").c_str(), 1);
    ::unsetenv("ZODRIN_SCRIPT_STATE");
    detail::backend().shutdown();
    detail::setBackend(detail::makeHeadlessBackend());
    std::ofstream(kStem + ".textlog", std::ios::trunc);
    return eventsScreen(
        view, [](const std::vector<SideEvent>&, const std::string&) { return std::string(); },
        [&] { return again; });
  }
  static std::vector<test::DrawnText> drawn() {
    return test::parseTextLog(test::readWhole(kStem + ".textlog"));
  }
  static bool logged(const std::string& utf8) {
    for (const test::DrawnText& d : drawn())
      if (d.text.find(utf8) != std::string::npos) return true;
    return false;
  }

  PersonRecord person;
  Sweep sweep;
  std::shared_ptr<const SweepEvents> found;
  EventsView view;
  const SetMoment birth{17, 3, 1963, 4, 35};
  int trial = 0;
};

TEST_F(EventsWithSearch, TheJumpKeysGoToTheExactMomentsAndEnterTakesTheMinute) {
  // The trial time and the moments of the window, both ways.
  const events::Window& w = found->search.window;
  for (const SetMoment m : {birth, SetMoment{16, 3, 1963, 23, 59}, SetMoment{18, 3, 1963, 0, 1}})
    EXPECT_EQ(momentOfSecond(sweep, w, secondOfMoment(sweep, w, m)), m);

  // ] from the trial time passes over the moment it was taken from; the cursor goes to the
  // moment's event (its row in the side file's list); no moment beyond the last.
  EventsView v = view;
  EXPECT_EQ(key(v, ']'), EventsAction::Redraw);
  EXPECT_EQ(v.jumps.current()->second, trial + 900);
  EXPECT_EQ(v.cursor, 2);
  EXPECT_EQ(key(v, 0x9A), EventsAction::None);    // Ъ: no later moment
  EXPECT_EQ(key(v, 0xE5), EventsAction::Redraw);  // х
  EXPECT_EQ(v.cursor, 0);
  key(v, '[');
  EXPECT_EQ(v.jumps.current()->second, trial - 600);
  EXPECT_EQ(v.cursor, 3);
  // Enter takes the moment's minute: ten minutes before the trial time.
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Take);
  EXPECT_EQ(takenMoment(v), (SetMoment{17, 3, 1963, 4, 25}));
  // Backspace goes back to the row before the jumps; Enter then changes the event again.
  EXPECT_EQ(key(v, con::kBackspace), EventsAction::Redraw);
  EXPECT_EQ(v.jumps.current(), nullptr);
  EXPECT_EQ(v.cursor, 1);
  EXPECT_EQ(key(v, con::kBackspace), EventsAction::None);
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Redraw);
  EXPECT_TRUE(v.editing);
  // [ from the trial time: the last moment more than half a minute before it.
  v = view;
  key(v, '[');
  EXPECT_EQ(v.jumps.current()->second, trial - 600);
  // Without a search (or without exact moments) the keys do nothing.
  v = view;
  setEventsSearch(v, nullptr);
  EXPECT_EQ(key(v, ']'), EventsAction::None);
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Redraw) << "Enter changes the event";

  // On the screen: the line names the moment, the event and the contact, the cursor bar is on
  // the event's row, the edit button takes the minute; Enter leaves with it, Esc without.
  EXPECT_EQ(run("key ]\nkey [\nkey [\nkey Enter\n"), (SetMoment{17, 3, 1963, 4, 25}));
  const events::ExactMoment& m = view.jumps.moments[0];
  EXPECT_TRUE(logged(cp866ToUtf8(exactMomentText(*found, m))));
  EXPECT_EQ(
      cp866ToUtf8(exactMomentText(*found, m)).rfind("точно 04:25:20 UT 14.09.2001 смерть отца", 0),
      0u);
  EXPECT_TRUE(logged("Установить"));
  EXPECT_TRUE(logged("[ ] точно  С список  Enter установить  Backspace назад"));
  EXPECT_EQ(gfx::getPixel(600, eventslayout::rowY(3)), gfx::Blue);
  EXPECT_EQ(run("key ]\nkey Esc\n"), std::nullopt);
  EXPECT_EQ(run("key ]\nkey Backspace\nkey Esc\n"), std::nullopt);
  EXPECT_EQ(gfx::getPixel(600, eventslayout::rowY(1)), gfx::Blue);
  EXPECT_TRUE(logged("Del удалить  [ ] точно  С список  Esc"));
}

TEST_F(EventsWithSearch, BackspacePutsTheTrialTimeBackAndTheListJumpsToTheChosenMoment) {
  // A jump moves the trial time to its moment; Backspace puts it back where it was, so that
  // the next jump starts from there again.
  EventsView v = view;
  key(v, ']');
  EXPECT_EQ(v.trialSecond, trial + 900);
  key(v, '[');
  key(v, '[');
  EXPECT_EQ(v.trialSecond, trial - 600);
  EXPECT_EQ(key(v, con::kBackspace), EventsAction::Redraw);
  EXPECT_EQ(v.trialSecond, trial);
  EXPECT_EQ(v.cursor, 1);
  key(v, '[');
  EXPECT_EQ(v.jumps.current()->second, trial - 600) << "from the trial time before the jumps";
  // A change of the events (searched again) ends the jumps as Backspace does.
  setEventsSearch(v, found);
  EXPECT_EQ(v.trialSecond, trial);
  EXPECT_EQ(v.jumps.current(), nullptr);
  EXPECT_EQ(key(v, con::kBackspace), EventsAction::None);

  // С (and its Latin twin) opens the list on the first moment after the trial time (or on
  // the one shown); ↑ ↓ choose within it; Enter jumps as ] does; Esc closes it, keeping all.
  v = view;
  EXPECT_EQ(key(v, 0x91), EventsAction::Redraw);  // С
  ASSERT_TRUE(v.jumps.listOpen());
  EXPECT_EQ(v.jumps.chosen, 2);
  EXPECT_EQ(key(v, con::scan::kDown, true), EventsAction::None) << "no moment after the last";
  EXPECT_EQ(key(v, con::scan::kUp, true), EventsAction::Redraw);
  EXPECT_EQ(v.cursor, 1) << "the list's keys leave the rows alone";
  EXPECT_EQ(key(v, con::kEsc), EventsAction::Redraw) << "Esc closes the list, not the screen";
  EXPECT_FALSE(v.jumps.listOpen());
  EXPECT_EQ(v.jumps.current(), nullptr);
  key(v, 'c');
  key(v, con::scan::kHome, true);
  EXPECT_EQ(key(v, con::kEnter), EventsAction::Redraw);
  EXPECT_FALSE(v.jumps.listOpen());
  EXPECT_EQ(v.jumps.current()->second, trial - 600);
  EXPECT_EQ(v.cursor, 3);
  EXPECT_EQ(v.trialSecond, trial - 600);
  key(v, 0xE1);  // с: on the moment shown
  EXPECT_EQ(v.jumps.chosen, 0);
  key(v, con::kEsc);
  EXPECT_EQ(key(v, con::kBackspace), EventsAction::Redraw);
  EXPECT_EQ(v.trialSecond, trial);
  EXPECT_EQ(v.cursor, 1);

  // On the screen: the panel lists every moment, the chosen one on the blue bar; Enter takes
  // the jumped moment's minute.
  EXPECT_EQ(run("key c\nkey Up\nkey Up\nkey Enter\nkey Enter\n"), (SetMoment{17, 3, 1963, 4, 25}));
  for (const events::ExactMoment& m : view.jumps.moments)
    EXPECT_TRUE(logged(cp866ToUtf8(exactMomentText(*found, m, nullptr, true).substr(6, 72))))
        << m.second;
  EXPECT_TRUE(logged("ТОЧНЫЕ МОМЕНТЫ, 1 из 3"));
  EXPECT_TRUE(logged("выбор   Enter перейти   Esc закрыть"));
  // A press on a moment's row jumps to it; one off the panel closes it.
  const std::string row0 = std::to_string(jumplist::rowY(0) + 4);
  EXPECT_EQ(run("key c\nclick 300 " + row0 + "\nkey Enter\n"), (SetMoment{17, 3, 1963, 4, 25}));
  EXPECT_EQ(run("key c\nclick 5 5\nkey ]\nkey Enter\n"), (SetMoment{17, 3, 1963, 4, 50}));
  v = view;
  key(v, 'c');
  key(v, con::scan::kHome, true);
  drawEventsScreen(v);
  EXPECT_EQ(gfx::getPixel(jumplist::kRight - 4, jumplist::rowY(0)), gfx::Blue);
  EXPECT_EQ(gfx::getPixel(jumplist::kRight - 4, jumplist::rowY(1)), gfx::Black);
  EXPECT_EQ(gfx::getPixel(jumplist::kRight, jumplist::kTop), gfx::Yellow);
  EXPECT_LT(jumplist::kBottom, eventslayout::kAddButton.y1) << "the buttons stay in sight";
}

TEST_F(EventsWithSearch, TheQuestionsThatWouldSettleTheTimeAreListedUnderTheEvents) {
  EXPECT_EQ(run("key Esc\n"), std::nullopt);
  // Ranked as the search gives them, with their bits; one worth under 0.01 bit is left out.
  const std::vector<std::pair<int, std::string>> expected = {
      {eventslayout::kQuestionsTop, "Что уточнило бы время рождения (ожидаемая информация, бит):"},
      {eventslayout::kQuestionsTop + eventslayout::kQuestionPitch,
       "1. Знак асцендента: Козерог или Водолей?  1.25 бит"},
      {eventslayout::kQuestionsTop + 2 * eventslayout::kQuestionPitch,
       "2. В каком году был первый брак?  0.40 бит"}};
  for (const auto& [y, line] : expected) {
    bool at = false;
    for (const test::DrawnText& d : drawn()) at = at || (d.text == line && d.y == y);
    EXPECT_TRUE(at) << line;
  }
  EXPECT_FALSE(logged("Был ли переезд"));
  EXPECT_LT(eventslayout::kQuestionsTop +
                eventslayout::kQuestionsShown * eventslayout::kQuestionPitch + 8,
            eventslayout::kJumpLineY);

  // The form takes their place; a change searches the events again, and its questions (and
  // its moments: none here) replace the old.
  auto again = std::make_shared<SweepEvents>(*found);
  again->birthTime.questions = {{"В каком доме Марс: 9 или 10?", "chart", 0, 0, 0.9}};
  EXPECT_EQ(run("key Enter\nkey Enter\nkey ]\nkey Esc\n", again), std::nullopt);
  EXPECT_TRUE(logged("1. В каком доме Марс: 9 или 10?  0.90 бит"));
  EXPECT_FALSE(logged("точно 04:"));
  EXPECT_TRUE(drawn().back().text.ends_with("Enter изменить   Del удалить   Esc выход"))
      << "no moments: no jump keys";

  // Of many, those that fit.
  auto many = std::make_shared<SweepEvents>(*found);
  many->birthTime.questions.assign(9, {"Вопрос?", "chart", 0, 0, 0.5});
  EXPECT_EQ(questionLines(*many, eventslayout::kQuestionsShown).size(),
            static_cast<size_t>(eventslayout::kQuestionsShown));
}

}  // namespace
}  // namespace zodrin
