// Everything the chart analysis offers, in one include.
#pragma once

#include "engine/chart/chart.h"
#include "engine/chart/criteria.h"
#include "engine/chart/degree_mark.h"
#include "engine/chart/dignity.h"
#include "engine/chart/house_value.h"
#include "engine/chart/placement.h"
#include "engine/chart/strength.h"
