// The year the load page shows a profile in and its yearly demand there,
// against day counts done by hand.
#include "model/loads/LoadObject.h"
#include "model/loads/LoadYear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(LoadYear, TheShownYearIsTheRunsFirstYearWithTheProfile)
{
    const struct {
        const char* Name;
        bool UseStart;
        TDateTime Start, RunStart;
        int Year;
    } cases[] = {
        {"no start date: a common year", false, EncodeDate(2027, 3, 1), EncodeDate(2026, 1, 1), CommonLoadYear},
        {"the profile starts after the run", true, EncodeDate(2027, 3, 1), EncodeDate(2026, 1, 1), 2027},
        {"the run starts after the profile", true, EncodeDate(2027, 3, 1), EncodeDate(2029, 6, 1), 2029},
        {"no run start known", true, EncodeDate(2031, 1, 1), NaN, 2031},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLoadObj load;
        load.SetUseStartDate(c.UseStart);
        load.SetStartDate(c.Start);
        EXPECT_EQ(LoadShownYear(load, c.RunStart), c.Year);
    }
}

TEST(LoadYear, DemandOfEveryKindThatHasOne)
{
    // Constant 12 kW all year: 12 kW × 24 h × 365 d = 105 120 kWh.
    TLoadObj constant;
    constant.SetLoadType(ltConstant);
    constant.SetConstantLoad(12);
    TYearDemand d = LoadYearDemand(constant, CommonLoadYear);
    EXPECT_TRUE(d.Defined);
    EXPECT_NEAR(d.Heat, 105120, 1e-6);
    EXPECT_EQ(d.Cool, 0);
    // Cooling 2 kW from 1 March to 1 April: 31 days × 24 h × −2 kW.
    constant.SetConstantLoad(-2);
    constant.SetUseStartDate(true);
    constant.SetUseEndDate(true);
    constant.SetStartDate(EncodeDate(2027, 3, 1));
    constant.SetEndDate(EncodeDate(2027, 4, 1));
    d = LoadYearDemand(constant, CommonLoadYear);
    EXPECT_EQ(d.Heat, 0);
    EXPECT_NEAR(d.Cool, -31 * 24 * 2.0, 1e-6);

    // 10 kWh a day from 1 March 2027 on: March to December are
    // 31+30+31+30+31+31+30+31+30+31 = 306 days.
    TLoadObj year;
    year.SetLoadType(ltYearProfile);
    year.AddPoint(1, 1, 10.0);
    year.SetUseStartDate(true);
    year.SetStartDate(EncodeDate(2027, 3, 1));
    d = LoadYearDemand(year, 2027);
    EXPECT_TRUE(d.Defined);
    EXPECT_DOUBLE_EQ(d.Heat, 3060);
    // A leap year has its 366 days.
    year.SetUseStartDate(false);
    EXPECT_DOUBLE_EQ(LoadYearDemand(year, 2028).Heat, 3660);

    TLoadObj series;
    series.SetLoadType(ltFile);
    series.AddPoint(EncodeDate(2027, 1, 1), 5.0);
    EXPECT_FALSE(LoadYearDemand(series, 2027).Defined);
}

// A constant power counts the days of the year the page shows, as a year
// profile does: 366 in a leap year, 29 February within a period.
TEST(LoadYear, AConstantPowerCountsTheDaysOfALeapYear)
{
    const struct {
        const char* Name;
        bool UseEnd;
        TDateTime Start, End;
        double Days;
    } cases[] = {
        {"from a start in 2028 on", false, EncodeDate(2028, 2, 1), 0, 366},
        {"from a start in 2027 on", false, EncodeDate(2027, 2, 1), 0, 365},
        {"February and March 2028", true, EncodeDate(2028, 2, 1), EncodeDate(2028, 4, 1), 29 + 31},
        {"February and March 2027", true, EncodeDate(2027, 2, 1), EncodeDate(2027, 4, 1), 28 + 31},
        {"a whole leap year", true, EncodeDate(2028, 1, 1), EncodeDate(2029, 1, 1), 366},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLoadObj load;
        load.SetLoadType(ltConstant);
        load.SetConstantLoad(10);
        load.SetUseStartDate(true);
        load.SetStartDate(c.Start);
        load.SetUseEndDate(c.UseEnd);
        load.SetEndDate(c.End);
        const int year = LoadShownYear(load, NaN);
        EXPECT_NEAR(LoadYearDemand(load, year).Heat, 10 * 24 * c.Days, 1e-6);
    }
}
