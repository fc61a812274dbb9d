// Day rows, monthly node dumps, the year change and the end of a run.

#include "RunFixture.h"

#include "model/base/KPError.h"
#include "model/base/NumberText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

using namespace runtest;

namespace {

struct TCLocale {
    QLocale Old;
    TCLocale() { QLocale::setDefault(QLocale::c()); }
    ~TCLocale() { QLocale::setDefault(Old); }
};

}  // namespace

TEST(MainLoopCalendar, FirstDayRowAtTheFirstMidnight)
{
    // The step that reaches midnight is the day's last; the row follows when
    // the next day's first step begins.
    TCLocale c;
    struct TCase {
        int Hour;
        int Step;
    } cases[] = {{0, 25}, {12, 13}};
    for (const TCase& tc : cases) {
        TRunFixture f;
        f.SetTimes(EncodeDateTime(2021, 1, 1, tc.Hour, 0, 0, 0), 3600, 30 * 3600.0, 1);
        f.AddConstant(12);
        f.InitRun();
        TFakeDisplay display;
        display.Loop = &f.Loop;
        TModelUIScope<TRunDisplay> scope(&display);
        f.Loop.Run();
        ASSERT_FALSE(display.Rows.empty());
        EXPECT_EQ(display.Rows.front(), std::make_pair(tc.Step, 1)) << tc.Hour;
        const TCounterTable& t = f.Loop.CounterTable();
        EXPECT_EQ(t.RowKind(1), TCounterRowKind::Power);
        EXPECT_EQ(t.RowDate(1), EncodeDate(2021, 1, 1));
        EXPECT_EQ(t.CellText(1, 2), QStringLiteral("12.00"));
        EXPECT_EQ(t.CellText(1, 3), QStringLiteral("3.00"));
        EXPECT_EQ(t.Header().size(), 4 + 2 * 4);
    }
}

TEST(MainLoopCalendar, DayRowsShowEveryProbesTemperatureExtremes)
{
    // Extraction cools the probes' nodes: each day's lowest temperature lies
    // below the start, the highest not above it, and the highest of a later
    // day below the first day's.
    TCLocale c;
    struct TCase {
        const char* Name;
        std::function<void(TRunFixture&)> Setup;
    } cases[] = {
        {"constant", [](TRunFixture& f) { f.AddConstant(12); }},
        {"time series",
         [](TRunFixture& f) {
             TLoadObj* p = f.AddProfile(ltFile);
             p->AddPoint(EncodeDate(2021, 1, 1), 12);
             p->AddPoint(EncodeDate(2021, 1, 5), 12);
             p->Resort();
         }},
        {"month profile",
         [](TRunFixture& f) {
             TLoadObj* p = f.AddProfile(ltMonthProfile);
             for (int m = 1; m <= 12; ++m) {
                 p->MonthEntry(m)->SetHeatLoad(12 * 24 * 31);
                 p->MonthEntry(m)->SetCoolingLoad(0);
             }
         }},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        TRunFixture f;
        f.SetTimes(EncodeDate(2021, 1, 1), 3600, 3 * 24 * 3600.0 + 3600, 1);
        tc.Setup(f);
        f.InitRun();
        f.Loop.Run();
        const TCounterTable& t = f.Loop.CounterTable();
        ASSERT_EQ(t.RowCount(), 4);
        for (int probe = 0; probe < 4; ++probe) {
            const int colMin = 4 + 2 * probe, colMax = 5 + 2 * probe;
            for (int row = 1; row <= 3; ++row) {
                SCOPED_TRACE(row);
                ASSERT_FALSE(t.CellText(row, colMin).isEmpty());
                const double lo = t.CellValue(row, colMin), hi = t.CellValue(row, colMax);
                EXPECT_LT(lo, 10);
                EXPECT_GT(lo, 0) << "a few days of 3 kW per probe";
                EXPECT_LE(lo, hi);
                EXPECT_LE(hi, 10);
            }
            EXPECT_LT(t.CellValue(3, colMax), t.CellValue(1, colMax));
        }
    }
}

TEST(MainLoopCalendar, DayRowsFollowTheRunsOwnProfile)
{
    // A year profile last in the list, driving no probe, must not take over
    // the rows of the run's constant profile.
    TCLocale c;
    TRunFixture f;
    f.SetTimes(EncodeDate(2021, 1, 1), 3600, 48 * 3600.0, 1);
    f.AddConstant(12);
    f.AddYearProfile(500);
    f.InitRun();
    f.Loop.Run();
    const TCounterTable& t = f.Loop.CounterTable();
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(t.RowKind(row), TCounterRowKind::Power);
        EXPECT_EQ(t.CellText(row, 2), QStringLiteral("12.00"));
    }
    EXPECT_EQ(f.Loop.RequestedLoad(), 0);
}

TEST(MainLoopCalendar, MonthlyNodeDumps)
{
    struct TCase {
        std::vector<int> Months;
        QStringList Files;
    } cases[] = {{{2}, {QStringLiteral("feld_2021_02_01_00_00.txt")}},
                 {{1, 2, 3},
                  {QStringLiteral("feld_2021_02_01_00_00.txt"), QStringLiteral("feld_2021_03_01_00_00.txt")}},
                 {{}, {}}};
    for (const TCase& tc : cases) {
        QTemporaryDir dir;
        TRunFixture f;
        // Six-hour steps from 1 January to 5 March.
        f.SetTimes(EncodeDate(2021, 1, 1), 21600, 63 * 86400.0, 1);
        f.AddConstant(12);
        f.InitRun();
        for (int m : tc.Months) f.Loop.SetSavedMonth(m, true);
        f.Loop.SetAutoSaveMonthly(!tc.Months.empty());
        f.Loop.SetSaveDataLocation(QDir(dir.path()).filePath(QStringLiteral("feld")));
        TFakeDisplay display;
        display.Loop = &f.Loop;
        std::vector<double> endOfJanuary;
        display.OnProcess = [&](int Step) {
            if (Step == 31 * 4 - 1) endOfJanuary = f.Temperatures();
        };
        TModelUIScope<TRunDisplay> scope(&display);
        f.Loop.Run();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), tc.Files);
        if (tc.Files.isEmpty()) continue;
        // The file holds the field at the end of January, one CR LF line per node.
        QFile file(QDir(dir.path()).filePath(tc.Files[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_EQ(lines.size(), f.Model->NodeCount() + 1);
        EXPECT_TRUE(lines.last().isEmpty());
        ASSERT_EQ(endOfJanuary.size(), size_t(f.Model->NodeCount()));
        for (int k = 0; k < f.Model->NodeCount(); ++k) {
            const TNode* node = f.Model->GetNodes(k);
            const QByteArray expected = (FloatToDumpText(node->X()) + QLatin1Char('\t') + FloatToDumpText(node->Y()) +
                                         QLatin1Char('\t') + FloatToDumpText(endOfJanuary[size_t(k)]) +
                                         QLatin1Char('\r'))
                                            .toUtf8();
            EXPECT_EQ(lines[k], expected) << k;
        }
    }
}

TEST(MainLoopCalendar, YearChangeResetsOnlyYearlyCounters)
{
    TRunFixture f;
    f.SetTimes(EncodeDateTime(2021, 12, 31, 22, 0, 0, 0), 3600, 4 * 3600.0, 1);
    f.AddYearProfile(1000);
    f.StaticHeatpump(10, 4, 20, 3);
    f.InitRun();
    TFakeDisplay display;
    display.Loop = &f.Loop;
    double geothermalOfFirstStep = 0;
    display.OnProcess = [&](int Step) {
        if (Step == 1) geothermalOfFirstStep = f.Loop.GeothermalEnergy().Balance();
    };
    TModelUIScope<TRunDisplay> scope(&display);
    f.Loop.Run();
    // Two heating steps begin in the new year (the one that reaches midnight
    // is the old year's last).
    EXPECT_DOUBLE_EQ(f.Loop.YearOutputEnergy().Heat(), -20);
    EXPECT_DOUBLE_EQ(f.Loop.YearGeothermalEnergy().Heat(), -15);
    EXPECT_DOUBLE_EQ(f.Loop.YearElectricEnergy().Cool(), 5);
    EXPECT_EQ(f.Loop.YearOpsTime(), 2 * 3600);
    // The run's counter keeps the old year's step.
    EXPECT_LT(geothermalOfFirstStep, 0);
    EXPECT_LT(f.Loop.GeothermalEnergy().Balance(), 3.5 * geothermalOfFirstStep);
    EXPECT_EQ(f.Loop.CounterTable().RowDate(1), EncodeDate(2021, 12, 31));
}

TEST(MainLoopCalendar, ResetCountersStartsFromTheFieldAndTheDemand)
{
    TRunFixture f;
    f.AddYearProfile(250);
    f.InitRun();
    f.Loop.GeothermalEnergy().Add(-5);
    f.Loop.YearOutputEnergy().Add(-5);
    f.Loop.SetYearOpsTime(99);
    f.Model->InitTemperature(12);
    f.Loop.ResetCounters();
    EXPECT_EQ(f.Loop.GeothermalEnergy().Sum(), 0);
    EXPECT_EQ(f.Loop.YearOutputEnergy().Sum(), 0);
    EXPECT_EQ(f.Loop.YearOpsTime(), 0);
    EXPECT_EQ(f.Loop.RequestedLoad(), 250);
    EXPECT_DOUBLE_EQ(f.Loop.InitialQuantity(), 80 * 80 * Storage * 12);
}

TEST(MainLoopCalendar, EndOfRunShowsTheSurface)
{
    TRunFixture f;
    f.SetTimes(EncodeDate(2021, 1, 1), 3600, 3 * 3600, 1);
    f.AddConstant(12);
    f.InitRun();
    TFakeDisplay display;
    display.Surface = true;
    TModelUIScope<TRunDisplay> scope(&display);
    f.Loop.Run();
    EXPECT_EQ(display.SurfaceCalls, 1);
    EXPECT_EQ(display.Hidden, 1);
    EXPECT_EQ(display.BeginUpdates, 1);
    EXPECT_EQ(display.EndUpdates, 1);
    ASSERT_EQ(display.SurfacePoints.size(), size_t(f.Model->NodeCount()));
    const TNode* node = f.NodeOfProbe(3);
    const TSurfacePoint& p = display.SurfacePoints[size_t(f.Wrapper(3)->NodeIndex())];
    EXPECT_EQ(p.X, node->X());
    EXPECT_EQ(p.Y, node->F());
    EXPECT_EQ(p.Z, node->Y());
}

TEST(MainLoopCalendar, ARunOfWholeYearsEndsWithTheLastYearsSums)
{
    // A heat pump that runs without a break (a daily demand it never meets)
    // at a constant 10 kW with COP 4 delivers 10 kW × the hours of the year,
    // 7,5 kW of them from the ground and 2,5 kW electric. The yearly counters
    // at the end hold the year the run ended in, however far into it: all of
    // 2027 for one year, January 2028 for 13 months, all of 2028 (a leap
    // year) for two years; steps that straddle midnight or are cut at the end
    // count where they began.
    TGermanLocale german;
    struct TCase {
        int Days;
        double StepHours;
        double LastYearHours;
    } cases[] = {{365, 6, 8760}, {365, 7, 8760}, {396, 6, 744}, {731, 6, 8784}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Days << " days, steps of " << c.StepHours << " h");
        TRunFixture f;
        f.SetTimes(EncodeDate(2027, 1, 1), c.StepHours * 3600, c.Days * 86400.0, 1);
        f.AddYearProfile(1e9);
        f.StaticHeatpump(10, 4, 20, 3);
        f.InitRun();
        TFakeDisplay display;
        display.Loop = &f.Loop;
        TModelUIScope<TRunDisplay> scope(&display);
        f.Loop.Run();
        ASSERT_TRUE(f.Loop.TimeEngine().Finished());
        const double h = c.LastYearHours;
        EXPECT_NEAR(f.Loop.YearOutputEnergy().Heat(), -10 * h, 1e-6 * h);
        EXPECT_NEAR(f.Loop.YearGeothermalEnergy().Heat(), -7.5 * h, 1e-6 * h);
        EXPECT_NEAR(f.Loop.YearElectricEnergy().Cool(), 2.5 * h, 1e-6 * h);
        EXPECT_DOUBLE_EQ(f.Loop.YearOpsTime(), h * 3600);

        // The gauge window was never open: it still shows the run's end.
        ASSERT_FALSE(display.Gauges.empty());
        const TGaugeValues& g = display.Gauges.back();
        EXPECT_EQ(g.LEDDisplayAnnualOpTime, QStringLiteral("%1 h").arg(h));
        EXPECT_EQ(g.LEDDisplayAnnualHeating, QStringLiteral("%1 kWh").arg(10 * h));
        EXPECT_EQ(g.LEDDisplayEnergyYear, QStringLiteral("%1 kWh").arg(2.5 * h));
        EXPECT_EQ(g.LEDDisplayDuration, QStringLiteral("24 h 00 min")) << "the last day's running time";
        EXPECT_EQ(g.StatusHeatpump, QStringLiteral("Heating"));
        EXPECT_EQ(g.GaugeHeatpumpPower, 10);
        const TDateTime end = EncodeDate(2027, 1, 1) + c.Days;
        EXPECT_EQ(g.LblDateTime,
                  FormatDateTime(QStringLiteral("dd.mm.yyyy"), end) + QStringLiteral(" 00:00:00"));

        // One row per day, the last one included, each with the steps that
        // began on its day (whole days where the steps fit them): the rows
        // add up to what the run took from the ground.
        const TCounterTable& t = f.Loop.CounterTable();
        ASSERT_EQ(t.RowCount(), c.Days + 1);
        const bool wholeDays = std::fmod(24, c.StepHours) == 0;
        double field = 0;
        for (int r = 1; r <= c.Days; ++r) {
            ASSERT_EQ(t.RowDate(r), EncodeDate(2027, 1, 1) + r - 1) << r;
            if (wholeDays || r == c.Days) {
                ASSERT_EQ(t.CellText(r, 2), QStringLiteral("24 h 0 min")) << r;
                ASSERT_DOUBLE_EQ(t.CellValue(r, 4), 240) << r;
            }
            field += t.CellValue(r, 3);
        }
        EXPECT_NEAR(field, -f.Loop.GeothermalEnergy().Balance(), 1e-9 * std::abs(field));
    }
}

TEST(MainLoopCalendar, ADayEndedBeforeAPauseOrAStopKeepsItsRow)
{
    // The run is interrupted right after the step that reaches midnight: a
    // paused run writes the day's row when it goes on, a stopped one at once.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop" : "pause");
        TRunFixture f;
        f.SetTimes(EncodeDate(2027, 1, 1), 3600, 48 * 3600.0, 1);
        f.AddYearProfile(1e9);
        f.StaticHeatpump(10, 4, 20, 3);
        f.InitRun();
        TFakeDisplay display;
        display.Loop = &f.Loop;
        display.OnProcess = [&](int Step) {
            if (Step != 24) return;
            if (stop)
                f.Loop.TimeEngine().Stop();
            else
                f.Loop.TimeEngine().SetAborted(true);
        };
        TModelUIScope<TRunDisplay> scope(&display);
        f.Loop.Run();
        const TCounterTable& t = f.Loop.CounterTable();
        if (!stop) {
            EXPECT_EQ(t.RowKind(1), TCounterRowKind::Empty);
            f.Loop.TimeEngine().Cont();
        }
        ASSERT_TRUE(f.Loop.TimeEngine().Finished());
        EXPECT_EQ(t.CellText(1, 2), QStringLiteral("24 h 0 min"));
        EXPECT_DOUBLE_EQ(t.CellValue(1, 4), 240);
        if (!stop) {
            EXPECT_EQ(t.CellText(2, 2), QStringLiteral("24 h 0 min"));
        }
    }
}
