/*
 * Defines the report generators with empty bodies, so callers link and run while nothing is
 * written to the ReportFile. The parameter lists must stay equal to the declarations that callers
 * use, because a different list would define a separate overload and leave the declared one
 * undefined.
 */
#include "rectify/reports/reports.h"

namespace zodrin {

void reportHeaderGen(ReportFile&, double, double, Place) {}
void reportGen1(ReportFile&, char, const CriterionGroup&, const Positions&,
                const std::array<int16_t, 9>&, Place) {}
void reportGen2(ReportFile&, const CriterionGroup&, double, double, Place,
                const std::array<int16_t, 13>&, const std::array<double, 13>&) {}
void reportGen3(ReportFile&, const CriterionGroup&) {}
void reportGen4(ReportFile&, const CriterionGroup&, double, double, Place) {}
void reportGen5(ReportFile&, const CriterionGroup&, double, double, Place,
                const std::array<int16_t, 13>&, const Positions&) {}
void reportGen8(ReportFile&, char, double, double, const CriterionGroup&, Place) {}
void reportGen6(ReportFile&, char, const CriterionGroup&, double, double, Place) {}
void reportGen7(ReportFile&, char, const CriterionGroup&, double, double, Place) {}

}  // namespace zodrin
