// The client's documents' common look: the faces and sizes of their texts, the rule across
// the column, table rows, and the person's heading (the name, what the document is, the sex,
// the birthplace, the birth time on the birthplace's clock with UT beside it), shared by the
// portrait, the forecasts and the compatibility reading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "views/documents/canvas.h"
#include "views/documents/documents.h"
#include "views/documents/page_layout.h"

namespace zodrin::documents {

inline constexpr Rgb kGrey{0.38, 0.38, 0.38};
inline constexpr Rgb kAccent{0.45, 0.10, 0.10};  // the wheel's axis red, a little lighter
inline constexpr Rgb kHarmonyColour{0.10, 0.50, 0.18};
inline constexpr Rgb kTensionColour{0.72, 0.12, 0.10};
inline constexpr Rgb kNeutralColour{0.55, 0.48, 0.10};

inline constexpr TextStyle kTitle{22, Face::SerifBold};
inline constexpr TextStyle kSubtitle{11, Face::Sans, kGrey};
inline constexpr TextStyle kLabel{9.5, Face::SansBold, kGrey};
inline constexpr TextStyle kFact{9.5, Face::Sans};
inline constexpr TextStyle kNote{8.5, Face::Sans, kGrey};
inline constexpr TextStyle kHeading1{15, Face::SansBold, kAccent};
inline constexpr TextStyle kHeading2{12.5, Face::SansBold};
inline constexpr TextStyle kHouses{9, Face::Sans, kGrey};
inline constexpr TextStyle kBody{10.5, Face::Serif};
inline constexpr TextStyle kVerdict{10.5, Face::SerifBold};
inline constexpr TextStyle kIntro{10, Face::Serif, kGrey};
inline constexpr TextStyle kCell{9.5, Face::Sans};
inline constexpr TextStyle kCellHead{9, Face::SansBold, kGrey};

// The width of the label column of the person's facts.
inline constexpr double kFactLabelWidth = 130;

// A thin rule across the column.
FlowItem rule(double width, double spaceBefore);

struct Column {
  std::string_view title;
  double width;
};

// A table row: cells left to right, a body glyph drawn in the first cell when body > 0.
FlowItem tableRow(const std::vector<Column>& columns, std::vector<std::string> cells, int body,
                  const TextStyle& style, bool shaded);
// The head row of a table (kept with the first row under it).
FlowItem tableHead(const std::vector<Column>& columns, double spaceBefore);

// "Екатеринбург, Россия (56°50′ с. ш., 60°36′ в. д.)", or the coordinates alone.
std::string placeText(const DocumentFacts& f);

// One fact of the person's heading: a label and its text beside it.
void fact(Flow& flow, std::string_view label, const std::string& text);

// The title (the person's name, or the two names), what the document is under it, a rule.
void documentTitle(Flow& flow, std::string_view title, std::string_view what);
// The person's sex and birthplace.
void sexAndPlace(Flow& flow, const DocumentFacts& f);
// The date of writing, the note on the times when there is one, and the rule under the facts.
void closingFacts(Flow& flow, const DocumentFacts& f);

}  // namespace zodrin::documents
