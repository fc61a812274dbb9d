// Groundwater settings whose coupled transport would grow without bound are
// refused before a run starts, saying what to change; at the limits the run
// goes and stays physical.

#include "ControlTestUtil.h"
#include "TestLocale.h"
#include "model/base/NumberText.h"
#include "model/groundwater/GWGrid.h"
#include "model/groundwater/GWLimitCache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <numbers>

#if defined(KP_TRIANGLE_EXE)

using namespace controltest;

namespace {

class GroundwaterRunChecks : public TControlTest
{
protected:
    void SetUp() override
    {
        TControlTest::SetUp();
        MakeProbeField();
        ASSERT_TRUE(Control.GenerateMesh(false));
        // A fast flow to the east: 57,6 m a day.
        TGWGrid& gw = *Control.Model()->GW();
        gw.SetDirection(std::numbers::pi / 2);
        gw.SetKF(1e-2);
        gw.SetGradient(0.01);
        gw.SetPorosity(0.15);
        gw.SetThickness(80);
        Control.SetUseGW(true);
    }
    TGWStabilityLimits Limits(double SolveStep = 3600) const
    {
        const TThermModel& m = *Control.Model();
        return GWStabilityLimits(m.GW()->Settings(m.DefFA()), *m.FieldModel(), SolveStep);
    }
};

} // namespace

TEST_F(GroundwaterRunChecks, GrowingSettingsAreRefusedAndTheLimitsRun)
{
    TLocaleScope german(QLocale::German);
    TGWGrid& gw = *Control.Model()->GW();
    const double shortest = Limits().MinTimeForGrid, thickest = Limits().MaxThickness;
    ASSERT_GT(shortest, 0.05 * 86400);
    ASSERT_LT(thickest, 800);
    const struct {
        const char* Name;
        double Days;
        double Thickness;
        QString Minutes; // the solver's step on the run page
        TRunField Field;
        QString Begins; // of the message; empty: the run goes
    } cases[] = {
        {"cells too short for the mesh", 0.05, 80, QStringLiteral("60"), TRunField::None,
         QStringLiteral("Mit einem Transportschritt von 0,05 d sind die Grundwasserzellen (2,88 m)")},
        {"thickness 800 m", shortest / 86400, 800, QStringLiteral("60"), TRunField::None,
         QStringLiteral("Mit einer wasserdurchströmten Mächtigkeit von 800 m")},
        {"period shorter than the solver's step", 2 * shortest / 86400, 80, FloatToStr(4 * shortest / 60),
         TRunField::DeltaTime, QStringLiteral("Der Transportschritt (")},
        {"the shortest step allowed", shortest / 86400, 80, QStringLiteral("60"), TRunField::None, QString()},
        {"the largest thickness allowed", 2 * shortest / 86400, 0.999 * thickest, QStringLiteral("60"),
         TRunField::None, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        gw.SetTimeForGrid(c.Days * 86400);
        gw.SetThickness(c.Thickness);
        const int starts = Starts;
        const TRunCheck r = Control.RunExecute(Settings(QStringLiteral("2"), c.Minutes));
        if (!c.Begins.isEmpty()) {
            EXPECT_EQ(r.Kind, TRunCheckKind::Information);
            EXPECT_EQ(r.Field, c.Field);
            EXPECT_TRUE(r.Message.startsWith(c.Begins)) << r.Message.toStdString();
            EXPECT_TRUE(r.Message.contains(QStringLiteral("Bitte"))) << r.Message.toStdString();
            EXPECT_EQ(Starts, starts);
            continue;
        }
        ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
        EXPECT_EQ(Starts, starts + 1);
        EXPECT_TRUE(Engine().Finished());
        EXPECT_GT(Control.Model()->MainLoop()->GWlog().size(), 0);
        // 12 kW out of the ground for two days: nothing warmer than the start,
        // nothing near the fluid's limits.
        for (int k = 0; k < Control.Model()->FieldModel()->NodeCount(); ++k) {
            const double f = Control.Model()->FieldModel()->GetNodes(k)->F();
            EXPECT_LT(f, Control.Model()->DefFA() + 0.5);
            EXPECT_GT(f, 0);
        }
    }
}

// The search for the shortest step measures on the mesh and takes seconds on
// large ones: the start shows its progress, lets the window work meanwhile
// (the run counts as running, so nothing else changes the model) and ends
// without starting when Stop or Pause is clicked.
TEST_F(GroundwaterRunChecks, TheStartsCheckShowsProgressAndStopOrPauseEndIt)
{
    TLocaleScope german(QLocale::German);
    struct TProgressDisplay : TStepDisplay {
        std::vector<int> Parts;
        int Hidden = 0;
        void ShowProgress(int Done, int Total) override
        {
            EXPECT_EQ(Total, 1000);
            Parts.push_back(Done);
        }
        void HideProgress() override { ++Hidden; }
    } display;
    display.Control = &Control;
    TModelUISet hooks;
    hooks.Prompts = &Prompts;
    hooks.RunDisplay = &display;
    const TModelUISetScope scope(hooks);
    Control.Model()->GW()->SetTimeForGrid(0.05 * 86400);
    const struct {
        const char* Name;
        std::function<void()> Click; // nothing: the check runs to its end
    } cases[] = {{"Stop", [this] { Control.Stop(); }}, {"Pause", [this] { Control.Pause(); }}, {"to the end", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        GWClearLimitCache();
        display.Parts.clear();
        display.Hidden = 0;
        int calls = 0;
        display.OnStep = [&](int) {
            EXPECT_EQ(Control.RunState(), TRunState::Running);
            EXPECT_TRUE(Control.IsRunLoopActive());
            if (++calls == 5 && c.Click) c.Click();
        };
        const int starts = Starts;
        const TRunCheck r = Control.RunExecute(Settings(QStringLiteral("2")));
        EXPECT_EQ(display.Hidden, 1);
        EXPECT_EQ(Control.RunState(), TRunState::Idle);
        EXPECT_EQ(Starts, starts);
        EXPECT_TRUE(std::is_sorted(display.Parts.begin(), display.Parts.end()));
        if (c.Click) {
            // Ended quietly: nothing to say, nothing started.
            EXPECT_TRUE(r.Ok());
            EXPECT_EQ(calls, 5);
            continue;
        }
        EXPECT_EQ(r.Kind, TRunCheckKind::Information);
        EXPECT_GT(calls, 5);
        EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Mit einem Transportschritt von 0,05 d")))
            << r.Message.toStdString();
    }
}

#endif
