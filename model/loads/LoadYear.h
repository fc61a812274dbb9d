#pragma once

// The year over which the load page shows a profile, and the profile's
// demand in it. Without a start date any common year will do (a profile
// repeats every year); with one, a fixed year such as 2013 lies before the
// start of every real profile and shows nothing, while the run uses the
// profile from its start on. The page therefore shows the first calendar
// year of the run in which the profile is in force.

#include "model/base/DateTime.h"

#include <utility>
#include <vector>

class TLoadObj;

// The common year shown for a profile without a start date.
constexpr int CommonLoadYear = 2013;

// The year the page shows Load in: CommonLoadYear without a start date,
// otherwise the year of the later of its start date and RunStart (NaN: no
// run start known).
int LoadShownYear(const TLoadObj& Load, TDateTime RunStart);

// Where on the days of Year [YearStart, YearEnd] (day d of the year centred
// on d - 1) a constant load is on: the whole year without a period, within
// it where it has one, in two pieces over the turn of the year, nowhere for a
// period that ends before it starts. One date alone bounds a single year;
// every other year of the run has the load all year.
std::vector<std::pair<double, double>> ConstantLoadSpans(const TLoadObj& Load, double YearStart, double YearEnd,
                                                         int Year = CommonLoadYear);

// A profile's yearly demand in kWh: heating positive, cooling as the profile
// counts it (the year profile's and the constant power's negative, the month
// profile's effective cooling energy). A time series has none.
struct TYearDemand {
    bool Defined = false;
    double Heat = 0;
    double Cool = 0;
};

// Over Year (the days of that calendar year, 366 in a leap year) for a year
// profile and a constant power; the twelve months of a month profile.
TYearDemand LoadYearDemand(const TLoadObj& Load, int Year);
