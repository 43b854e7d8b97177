// The archive list's columns from the person's side file: the local time of the record's
// moment, the place, and a mark when a rectified time was saved (CP866).
#pragma once

#include <string>
#include <string_view>

#include "rectify/analysis/chart.h"

namespace zodrin::modules {

// " 02:52 Москва, Россия     √" (26 characters): the local time ("--:--" without a side
// file, "??:??" when it cannot be read or the record was changed elsewhere), the place cut to
// 17 characters, and √ for a rectified person.
std::string localColumns(std::string_view personFileName, const PersonRecord& record);
// The header over them.
std::string_view localColumnsHeader();

}  // namespace zodrin::modules
