// Everything the chart analysis offers, in one include.
#pragma once

#include "rectify/analysis/chart.h"
#include "rectify/analysis/criteria.h"
#include "rectify/analysis/degree_mark.h"
#include "rectify/analysis/dignity.h"
#include "rectify/analysis/house_value.h"
#include "rectify/analysis/placement.h"
#include "rectify/analysis/strength.h"
