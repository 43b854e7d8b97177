/*
 * Gives each analysis screen entry a placeholder that shows only a title in the common frame and
 * waits for the user to leave; the chart arguments are ignored. It cannot be linked together with
 * another definition of the same entry, such as screenF in screen_help.cpp.
 */
#include "platform/cp866.h"
#include "rectify/reports/reports.h"
#include "rectify/reports/screens/screen_frame.h"

namespace zodrin {

namespace {
// The frame comes first because the wait tests clicks against the button drawn there.
void showStub(std::string_view title) {
  screens::drawScreenFrame(title);
  screens::waitForLeave();
}
}  // namespace

void screenH(char&, const ChartRecord&, double, double, Place) { showStub("ДОМА"_cp866); }
void screen4(double&, double&, Place, const std::array<int16_t, 13>&, const Positions&) {
  showStub("ПЛАНЕТЫ"_cp866);
}
void screenF(int16_t&) { showStub("КОМАНДЫ"_cp866); }
void screenD(double&, double&, Place) { showStub("АСТРОНОМИЧЕСКИЕ ДАННЫЕ"_cp866); }
void screenPeriod(char&, double, double, Place) { showStub("АСПЕКТЫ"_cp866); }
void screenC(char&, double, double, Place) { showStub("СТИХИИ И КРЕСТЫ"_cp866); }
void screen1(double&, double&, Place, const std::array<int16_t, 13>&, const Positions&,
             const std::array<CriterionGroup, 9>&) {
  showStub("РЕКТИФИКАЦИЯ"_cp866);
}
void screenCentre(double, double, Place) { showStub("ЦЕНТР КАРТЫ"_cp866); }

}  // namespace zodrin
