// A groundwater period must span a solve: the grid reads the ground, which
// only a solve changes, and the water must move once per period.

#include "RunFixture.h"
#include "model/base/KPError.h"
#include "model/groundwater/GWGrid.h"

#include <gtest/gtest.h>

using namespace runtest;

// Each case's solver step is Step × Multiplier, as the expected messages show: 3600 s × 1 is 60
// min, 3600 s × 3 is 180 min (0.125 d). The second case's period of 7200 s outlasts the engine
// step but not the solver's.
TEST(GroundwaterPeriod, PeriodsShorterThanTheSolverStepAreRefusedBeforeTheFirstStep)
{
    const struct {
        const char* Name;
        double Step;
        int Multiplier;
        double Period;
        // Compared whole, so any change in wording or number formatting fails the case.
        QString Message;
    } cases[] = {
        {"shorter than the engine step", 3600, 1, 1800,
         QStringLiteral(
             "Der Transportschritt des Grundwassers (0.0208333333333333 d) ist kürzer als der Zeitschritt "
             "des Untergrundmodells (60 min). Bitte einen Transportschritt von mindestens 0.0417 d oder "
             "einen kürzeren Zeitschritt wählen.")},
        {"longer than the engine step, shorter than the solver's", 3600, 3, 7200,
         QStringLiteral(
             "Der Transportschritt des Grundwassers (0.0833333333333333 d) ist kürzer als der Zeitschritt "
             "des Untergrundmodells (180 min). Bitte einen Transportschritt von mindestens 0.125 d oder "
             "einen kürzeren Zeitschritt wählen.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunFixture f;
        f.SetTimes(EncodeDate(2021, 1, 1), c.Step, 24 * 3600.0, c.Multiplier);
        f.AddConstant(12);
        TGWGrid gw;
        AddGroundwater(f, gw, c.Period);
        f.InitRun();
        // Taken before Run so the refused run can be shown to have left every temperature as it
        // was.
        const std::vector<double> before = f.Temperatures();
        try {
            f.Loop.Run();
            // Reached only if Run returned without throwing.
            ADD_FAILURE() << "the run went";
        } catch (const EKPError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // The refusal comes before the first step: no groundwater move is logged and no ground
        // energy is counted.
        EXPECT_TRUE(f.Loop.GWlog().isEmpty());
        EXPECT_EQ(f.Loop.GeothermalEnergy().Balance(), 0);
        EXPECT_EQ(f.Temperatures(), before);
    }
}

// At the solver's step and above, the water moves once per period: as many
// moves as periods in the run, none skipped.
TEST(GroundwaterPeriod, EveryPeriodMovesTheWaterOnce)
{
    const struct {
        double Step;
        int Multiplier;
        double Period;
    } cases[] = {{3600, 1, 3600}, {3600, 1, 5400}, {1200, 3, 3600}, {1200, 3, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Period);
        TRunFixture f;
        f.SetTimes(EncodeDate(2021, 1, 1), c.Step, 24 * 3600.0, c.Multiplier);
        f.AddConstant(12);
        TGWGrid gw;
        AddGroundwater(f, gw, c.Period);
        f.InitRun();
        f.Loop.Run();
        // The cast truncates, so partial periods at the end of the day count nothing: 86400 / 5400
        // gives 16, and 86400 / 4000 = 21.6 gives 21.
        EXPECT_EQ(f.Loop.GWlog().size(), static_cast<qsizetype>(24 * 3600.0 / c.Period));
    }
}
