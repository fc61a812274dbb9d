// Without surface transfer and geothermal flux the field's heat content can
// only change by the probe loads: its change over a run must equal the
// geothermal energy the loop counted, for every load kind and multiplier.

#include "RunFixture.h"

#include "model/base/KPError.h"
#include "model/groundwater/GWGrid.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace runtest;

namespace {

// Every hour another power, kW.
void AddHourlySeries(TRunFixture& F, int Hours)
{
    // Points fall on every hour from the run's real start; h / 24.0 converts hours into days for
    // the TDateTime offset. Hours + 1 points span 0 to Hours, and the seven powers repeat, one of
    // them negative, so the load also changes sign.
    TLoadObj* p = F.AddProfile(ltFile);
    const TDateTime start = F.Loop.TimeEngine().RealStartTime();
    const double powers[] = {2, 9, 4, 15, -3, 7, 11};
    for (int h = 0; h <= Hours; ++h) p->AddPoint(start + h / 24.0, powers[h % 7]);
    p->Resort();
}

// 5 kW in January, 9 kW in February.
void AddMonths(TRunFixture& F)
{
    // The monthly heat loads are the stated powers times the month's hours, e.g. 5 × 24 × 31 =
    // 3720 for January and 9 × 24 × 28 = 6048 for February; every other month stays at zero.
    TLoadObj* p = F.AddProfile(ltMonthProfile);
    for (int m = 1; m <= 12; ++m) {
        p->MonthEntry(m)->SetCoolingLoad(0);
        p->MonthEntry(m)->SetHeatLoad(m == 1 ? 5 * 24 * 31 : m == 2 ? 9 * 24 * 28 : 0);
    }
}

// Probes 2 and 3 switch to profile index 1, the second profile the setup added, while the other
// probes keep the index they had.
void SecondProfileOnLastProbes(TRunFixture& F)
{
    F.Probe(2)->SetLoadProfilIndex(1);
    F.Probe(3)->SetLoadProfilIndex(1);
}

}  // namespace

TEST(EnergyBalance, HeatContentChangeEqualsCountedEnergy)
{
    struct TCase {
        const char* Name;
        int Multiplier;
        std::function<void(TRunFixture&)> Setup;
    };
    // 72 hourly steps from 30 January, checked at the end of each run through NumTimeStep.
    const int hours = 72;
    const TCase cases[] = {
        {"constant", 1, [](TRunFixture& f) { f.AddConstant(12); }},
        {"constant, multiplier 3", 3, [](TRunFixture& f) { f.AddConstant(12); }},
        {"constant ending inside the run", 3,
         [](TRunFixture& f) {
             TLoadObj* p = f.AddConstant(12);
             p->SetUseEndDate(true);
             // The run starts on 30 January and lasts 72 h, so a noon end on 31 January stops the
             // load 36 h in, inside the run.
             p->SetEndDate(EncodeDateTime(2021, 1, 31, 12, 0, 0, 0));
         }},
        {"time series", 1, [&](TRunFixture& f) { AddHourlySeries(f, hours); }},
        {"time series, multiplier 3", 3, [&](TRunFixture& f) { AddHourlySeries(f, hours); }},
        {"month profile", 1, [](TRunFixture& f) { AddMonths(f); }},
        {"month profile, multiplier 3", 3, [](TRunFixture& f) { AddMonths(f); }},
        {"year profile heating", 1, [](TRunFixture& f) { f.AddYearProfile(150); }},
        {"year profile heating, multiplier 3", 3, [](TRunFixture& f) { f.AddYearProfile(150); }},
        {"year profile cooling, multiplier 3", 3, [](TRunFixture& f) { f.AddYearProfile(-120); }},
        {"year profile heating, borehole walls, multiplier 3", 3,
         [](TRunFixture& f) {
             f.AddYearProfile(150);
             for (int i = 0; i < 4; ++i) f.Probe(i)->SetBoringRadius(0.075);
         }},
        {"constant, borehole walls", 1,
         [](TRunFixture& f) {
             f.AddConstant(12);
             for (int i = 0; i < 4; ++i) f.Probe(i)->SetBoringRadius(0.075);
         }},
        {"year profile beside a constant one", 3,
         [](TRunFixture& f) {
             f.AddYearProfile(150);
             f.AddConstant(6);
             SecondProfileOnLastProbes(f);
         }},
        {"two year profiles", 3,
         [](TRunFixture& f) {
             f.AddYearProfile(150);
             f.AddYearProfile(-80);
             SecondProfileOnLastProbes(f);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunFixture f;
        // The heat pump draws the fluid below 0 °C: a glycol carries it.
        f.Fluid = flPE25;
        // The arguments are start date, step in seconds, duration in seconds and multiplier.
        f.SetTimes(EncodeDate(2021, 1, 30), 3600, hours * 3600.0, c.Multiplier);
        c.Setup(f);
        f.InitRun();
        // The heat content is taken after InitRun and before Run, and it must match the loop's
        // InitialQuantity checked below.
        const double h0 = f.Model->Quantity();
        f.Loop.Run();
        ASSERT_EQ(f.Loop.TimeEngine().NumTimeStep(), hours);
        const double counted = f.Loop.GeothermalEnergy().Balance();
        // Dividing by 3.6e6 turns joules into kWh, the unit the energy counter reports.
        const double gained = (f.Model->Quantity() - h0) / 3.6e6;
        // Without this lower bound, a run that moved no heat at all would pass the comparison
        // trivially.
        EXPECT_GT(std::abs(counted), 10);
        EXPECT_NEAR(gained, counted, 1e-9 * std::abs(counted));
        EXPECT_DOUBLE_EQ(f.Loop.InitialQuantity(), h0);
    }
}


TEST(EnergyBalance, RunsThatDoNotEndOnASolve)
{
    // 12 kW: the field must receive what the counter counts, also for the
    // steps after the last solve and for a last step cut short, and the
    // groundwater exchange of those steps must reach it too.
    struct TCase {
        const char* Name;
        double Step;
        double Duration;
        int Multiplier;
        double GWPeriod;  // 0: no groundwater
        int StopAfter;    // 0: run to the end
        double Counted;   // kWh
    };
    // 12 kW over 4 h gives −48 kWh. 10 000 s is two 3600 s steps plus one of 2800 s, giving 12 ×
    // 10000 / 3600 ≈ 33.3 kWh. With 1200 s steps and multiplier 3, 10 000 s is eight steps plus
    // 400 s; solves fall at 3600 s and 7200 s, and groundwater moves at 4000 s and 8000 s.
    const TCase cases[] = {
        {"4 steps, multiplier 3", 3600, 4 * 3600, 3, 0, 0, -48},
        {"10 000 s in 3 600 s steps", 3600, 10000, 1, 0, 0, -12 * 10000 / 3600.0},
        {"10 000 s in 3 600 s steps, multiplier 3", 3600, 10000, 3, 0, 0, -12 * 10000 / 3600.0},
        {"7 steps, multiplier 3, stopped after step 4", 3600, 7 * 3600, 3, 0, 4, -48},
        {"4 steps, multiplier 3, groundwater moves in step 4", 3600, 4 * 3600, 3, 4 * 3600, 0, -48},
        {"cut last step with a groundwater move", 3600, 10000, 1, 10000, 0, -12 * 10000 / 3600.0},
        // Two moves, the second one in the steps after the last solve.
        {"cut last step, multiplier 3, groundwater", 1200, 10000, 3, 4000, 0, -12 * 10000 / 3600.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunFixture f;
        f.SetTimes(EncodeDate(2021, 1, 30), c.Step, c.Duration, c.Multiplier);
        f.AddConstant(12);
        TGWGrid gw;
        if (c.GWPeriod > 0) AddGroundwater(f, gw, c.GWPeriod);
        f.InitRun();
        // The groundwater temperature is set only after InitRun, so the exchange measured below
        // starts from 20.
        if (c.GWPeriod > 0) gw.InitTemperatures(20);
        TFakeDisplay display;
        display.Loop = &f.Loop;
        // The display reports each finished step, and the run is stopped once it reaches
        // StopAfter; the steps already run must still be counted.
        display.OnProcess = [&](int Step) {
            if (Step == c.StopAfter) f.Loop.TimeEngine().Stop();
        };
        TModelUIScope<TRunDisplay> scope(&display);
        const double h0 = f.Model->Quantity();
        f.Loop.Run();
        const double counted = f.Loop.GeothermalEnergy().Balance();
        EXPECT_NEAR(counted, c.Counted, 1e-9);
        const double exchanged = f.Loop.GWTransferredEnergy();
        if (c.GWPeriod > 0) {
            EXPECT_GT(exchanged, 1) << "the groundwater must have moved";
        }
        const double gained = (f.Model->Quantity() - h0) / 3.6e6;
        // Here the field gains both the probes' counted energy and the groundwater exchange, so
        // the two are added before comparing.
        EXPECT_NEAR(gained, counted + exchanged, 1e-9 * std::abs(counted + exchanged));
        EXPECT_EQ(f.Model->SumOfQGWload(), 0) << "no exchange is left for a later run";
        EXPECT_DOUBLE_EQ(f.Model->DeltaTime(), c.Step * c.Multiplier) << "the solver's step is restored";
    }
}

TEST(EnergyBalance, RunRefusesASolverStepOtherThanStepTimesMultiplier)
{
    TRunFixture f;
    f.SetTimes(EncodeDate(2021, 1, 1), 3600, 24 * 3600.0, 3);
    // The solver step is 3600 s, but the run expects 3600 s × 3 = 10 800 s, so Run must throw
    // before doing any step.
    f.Model->SetDeltaTime(3600);
    f.AddConstant(12);
    f.InitRun();
    // This snapshot shows that the refused run left every field temperature unchanged.
    const std::vector<double> before = f.Temperatures();
    try {
        f.Loop.Run();
        FAIL() << "the run started";
    } catch (const EKPError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Der Zeitschritt des Untergrundmodells (3600 s) stimmt nicht mit dem "
                                              "Zeitschritt der Simulation mal Multiplikator (3600 s × 3 = 10800 s) "
                                              "überein. Bitte die Zeitschritte neu festlegen."));
    }
    EXPECT_EQ(f.Loop.TimeEngine().NumTimeStep(), 0);
    EXPECT_EQ(f.Loop.GeothermalEnergy().Balance(), 0);
    EXPECT_EQ(f.Temperatures(), before);
}

TEST(EnergyBalance, FreshRunCountsGroundwaterPeriodsFromItsStart)
{
    // A counter left from an earlier, longer run must not move the water in
    // the first step of the next one.
    TRunFixture f;
    f.SetTimes(EncodeDate(2021, 1, 1), 3600, 24 * 3600.0, 1);
    f.AddConstant(12);
    TGWGrid gw;
    // A groundwater period of 8.64e6 s is 100 days, far beyond the one-day run, so no move may
    // happen at all.
    AddGroundwater(f, gw, 8.64e6);
    f.InitRun();
    // A stale counter of 7 must be reset by Run rather than trigger a move in the first step.
    f.Loop.SetAdvekCounter(7);
    f.Loop.Run();
    EXPECT_TRUE(f.Loop.GWlog().isEmpty());
    EXPECT_EQ(f.Loop.AdvekCounter(), 0);
}

TEST(EnergyBalance, ProgressReachesItsEndWhenTheLastStepIsCut)
{
    TRunFixture f;
    f.SetTimes(EncodeDate(2021, 1, 1), 3600, 10000, 1);
    f.AddConstant(12);
    f.InitRun();
    TFakeDisplay display;
    display.Loop = &f.Loop;
    TModelUIScope<TRunDisplay> scope(&display);
    f.Loop.Run();
    // 10 000 s in 3600 s steps makes three steps, the last cut to 2800 s, and progress must still
    // end at 3 of 3.
    EXPECT_EQ(display.Progress, std::make_pair(3, 3));
}
