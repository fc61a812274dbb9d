// A paused run continued with another Δt or multiplier: the loads taken
// since the last solve reach the field with the old step, the clock and the
// ground go on with the new one together, the probe's wall keeps what its
// loads so far left and follows the line source, and the counters keep
// counting the field's heat. A step the checks refuse leaves the paused run
// as it was.

#include "ControlTestUtil.h"

#if defined(KP_TRIANGLE_EXE)

#include "TestLocale.h"
#include "model/base/NumberText.h"
#include "model/fe/LineSource.h"
#include "model/groundwater/GWGrid.h"
#include "model/groundwater/GWLimitCache.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"
#include "model/settings/ModelDefaults.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace controltest;

namespace {

constexpr double Hour = 3600, Day = 86400;
// One probe of 100 m taking 30 W/m out of a layer of 100 m, its borehole
// 0.075 m wide.
constexpr double Load = 3, Radius = 0.075;

struct TSteps {
    const char* Minutes;
    int Multiplier;
};

// The wall of one load step: the step's start (s), its length and the wall.
struct TWallStep {
    double Start, Length, Wall;
};

class StepChange : public TControlTest
{
protected:
    // A new project's mesh round one probe with its node ring at Ring
    // metres; no heat from below, so the field's heat changes by the load
    // alone, which stops at Off (s; a step's end). The ring goes back to
    // its default with the settings at the test's end.
    void MakeProbe(double Ring, double Off)
    {
        NodeBHERadialDist = Ring;
        Control.NewProject();
        TLoadObj& p = *Control.Project()->LoadProfile();
        p.SetLoadType(ltConstant);
        p.SetConstantLoad(Load);
        p.SetUseEndDate(true);
        p.SetEndDate(Start + (Off + Hour / 2) / Day);
        Control.Model()->SetDefQEarth(0);
        TBHE& b = *Control.AddProbe(nullptr, 0, 0);
        b.SetBoringRadius(Radius);
        b.SetCasingLength(100);
        b.SetRB(0.1);
        ASSERT_TRUE(Control.GenerateMesh(false));
    }
    TRunSettings Steps(const TSteps& S, const QString& Days = QStringLiteral("14"))
    {
        TRunSettings s = Settings(Days, QString::fromLatin1(S.Minutes));
        s.StartDate = Start;
        s.Multiplier = S.Multiplier;
        return s;
    }
    // The line source's mean at the borehole wall over a load step, the
    // load on from 0 to Off.
    double LineSource(const TWallStep& S, double Off) const
    {
        const TThermModel& m = *Control.Model();
        const double perMetre = Load * 1000 / m.DefThickness(), rhoC = m.DefRhoCP() * 1e6;
        double rise = InfiniteLineSourceMean(perMetre, m.DefLambda(), rhoC, Radius, S.Start, S.Length);
        if (S.Start >= Off) rise -= InfiniteLineSourceMean(perMetre, m.DefLambda(), rhoC, Radius, S.Start - Off, S.Length);
        return m.DefFA() - rise;
    }
    // Every load step's wall from here on.
    void RecordWalls(std::vector<TWallStep>& Walls)
    {
        Display.OnStep = [this, &Walls](int) {
            const TTimeEngine& e = Engine();
            const TBHEDataWrapper* w = Control.Model()->MainLoop()->FindBHEWrapper(Control.Model()->BHE(0));
            Walls.push_back({e.CurrentTime() - e.TimeStep(), e.TimeStep(), w->TempWall()});
        };
    }
    double CountedHeat() const { return Control.Model()->MainLoop()->GeothermalEnergy().Balance(); }
    double FieldHeat() const
    {
        const TThermModel& m = *Control.Model();
        return (m.FieldModel()->Quantity() - m.MainLoop()->InitialQuantity()) / 3.6e6;
    }

    struct TCase {
        const char* Name;
        TSteps Before, After;
        int PauseAt; // steps of Before
    };
    // Each case on a new project's mesh and on one whose ring round the
    // probe is 0.2 m, for 14 days: paused after PauseAt steps and continued
    // with the steps After. The clock and the ground go on together with the
    // new step, the wall of every step after the change stays within 0.15 K
    // of the line source and colder than the ground while heat is taken
    // out, and the counters count what the field gained.
    void RunCases(const std::vector<TCase>& Cases)
    {
        for (const double ring : {NodeBHERadialDist0, 0.2})
            for (const TCase& c : Cases) {
                SCOPED_TRACE(testing::Message() << c.Name << ", ring " << ring << " m");
                RunCase(c, ring);
            }
    }
    void RunCase(const TCase& C, double Ring)
    {
        const double before = Minutes(C.Before) * 60 / C.Before.Multiplier;
        const double after = Minutes(C.After) * 60 / C.After.Multiplier;
        const double change = C.PauseAt * before, off = change + 2 * Day;
        const int stepsAfter = static_cast<int>(std::ceil((14 * Day - change) / after));
        MakeProbe(Ring, off);
        Finished = 0;
        Display.OnStep = [&](int Step) {
            if (Step == C.PauseAt) Control.Pause();
        };
        ASSERT_TRUE(Control.RunExecute(Steps(C.Before)).Ok());
        ASSERT_EQ(Control.RunState(), TRunState::Paused);
        ASSERT_EQ(Engine().NumTimeStep(), C.PauseAt);
        Control.SetIsChanged(false);

        std::vector<TWallStep> walls;
        RecordWalls(walls);
        const TRunCheck check = Control.RunExecute(Steps(C.After));
        ASSERT_TRUE(check.Ok()) << check.Message.toStdString();
        EXPECT_EQ(Finished, 1);
        EXPECT_EQ(Control.RunState(), TRunState::Idle);
        EXPECT_TRUE(Prompts.Errors.isEmpty());
        EXPECT_DOUBLE_EQ(Engine().CurrentTime(), 14 * Day);
        EXPECT_EQ(Engine().NumTimeStep(), C.PauseAt + stepsAfter);
        EXPECT_DOUBLE_EQ(Control.Model()->FieldModel()->DeltaTime(), Minutes(C.After) * 60);
        EXPECT_EQ(Control.Model()->MainLoop()->FieldMultiplier(), C.After.Multiplier);
        EXPECT_TRUE(Control.RunTimesConsistent());
        EXPECT_TRUE(Control.IsChanged());

        ASSERT_EQ(walls.size(), size_t(stepsAfter));
        EXPECT_DOUBLE_EQ(walls.front().Start, change);
        double worst = 0;
        for (const TWallStep& w : walls) {
            const double miss = w.Wall - LineSource(w, off);
            if (std::abs(miss) > std::abs(worst)) worst = miss;
            EXPECT_NEAR(miss, 0, 0.15) << "step from " << w.Start / Hour << " h";
            if (w.Start < off) EXPECT_LT(w.Wall, Control.Model()->DefFA()) << "step from " << w.Start / Hour << " h";
        }
        RecordProperty((testing::Message() << C.Name << ", ring " << Ring).GetString(),
                       (testing::Message() << worst).GetString());
        const double counted = CountedHeat();
        EXPECT_NEAR(counted, -Load * off / Hour, 1e-9 * std::abs(counted)) << "the load's hours";
        EXPECT_NEAR(FieldHeat(), counted, 1e-9 * std::abs(counted));
    }
    // Four probes on a constant load in a fast flow to the east whose
    // transport period lies between a solve of an hour and one of four
    // times the period; the shortest period a solve of an hour takes, s.
    double MakeGroundwaterField()
    {
        MakeProbeField();
        EXPECT_TRUE(Control.GenerateMesh(false));
        TGWGrid& gw = *Control.Model()->GW();
        gw.SetDirection(std::numbers::pi / 2);
        gw.SetKF(1e-2);
        gw.SetGradient(0.01);
        gw.SetPorosity(0.15);
        gw.SetThickness(80);
        const TThermModel& m = *Control.Model();
        const double shortest =
            GWStabilityLimits(m.GW()->Settings(m.DefFA()), *m.FieldModel(), Hour).MinTimeForGrid;
        gw.SetTimeForGrid(2 * shortest);
        Control.SetUseGW(true);
        return shortest;
    }
    static double Minutes(const TSteps& S) { return QString::fromLatin1(S.Minutes).toDouble(); }

    const TDateTime Start = EncodeDate(2026, 1, 1);
};

} // namespace

// Paused after 10 days (or 5 h into the eleventh day's solve) and continued
// with hourly loads solved once a day instead of every hour, and the
// reverse; the load stops two days after the change, at a solve of the new
// step. Over the days after the change the wall stays with the line source.
TEST_F(StepChange, APausedRunGoesOnWithAnotherStep)
{
    RunCases({
        {"60 min × 1, then 1440 min × 24", {"60", 1}, {"1440", 24}, 240},
        {"1440 min × 24, then 60 min × 1", {"1440", 24}, {"60", 1}, 240},
        {"60 min × 1 paused at 10 d 5 h, then 1440 min × 24", {"60", 1}, {"1440", 24}, 245},
        {"1440 min × 24 paused 5 h into a solve, then 60 min × 1", {"1440", 24}, {"60", 1}, 245},
    });
}

// Hourly loads, then daily ones, and the reverse: the walls' fits for the
// two load steps share the time constants both have, and carry those.
TEST_F(StepChange, APausedRunGoesOnWithAnotherLoadStep)
{
    RunCases({
        {"60 min × 1, then 1440 min × 1", {"60", 1}, {"1440", 1}, 240},
        {"1440 min × 1, then 60 min × 1", {"1440", 1}, {"60", 1}, 10},
    });
}

// Another step the checks refuse, by its value, its range or the
// groundwater on the mesh, leaves the paused run as it was: its clock, its
// steps and its field, from where it goes on to the same end as a run left
// alone.
TEST_F(StepChange, ARefusedStepLeavesThePausedRunAsItWas)
{
    TLocaleScope german(QLocale::German);
    const double shortest = MakeGroundwaterField();

    // The reference: the same run left alone.
    ASSERT_TRUE(Control.RunExecute(Settings(QStringLiteral("2"))).Ok());
    const std::vector<double> reference = Temperatures();
    const double referenceCounted = Control.Model()->MainLoop()->GeothermalEnergy().Balance();

    Display.OnStep = [&](int Step) {
        if (Step == 5) Control.Pause();
    };
    ASSERT_TRUE(Control.RunExecute(Settings(QStringLiteral("2"))).Ok());
    ASSERT_EQ(Control.RunState(), TRunState::Paused);
    Display.OnStep = nullptr;
    const std::vector<double> paused = Temperatures();
    TRunSettings multiplied = Settings(QStringLiteral("2"));
    multiplied.Multiplier = 101;
    const struct {
        const char* Name;
        TRunSettings Settings;
        TRunCheckKind Kind;
        TRunField Field;
        QString Begins;
    } cases[] = {
        {"no number", Settings(QStringLiteral("2"), QStringLiteral("x")), TRunCheckKind::Error, TRunField::DeltaTime,
         QStringLiteral("Bitte geben Sie einen gültigen Wert für den Zeitschritt an")},
        {"0 min", Settings(QStringLiteral("2"), QStringLiteral("0")), TRunCheckKind::Error, TRunField::DeltaTime,
         QStringLiteral("Bitte geben Sie einen Wert>0 für den Zeitschritt an")},
        {"beyond the range", Settings(QStringLiteral("2"), QStringLiteral("50000")), TRunCheckKind::Error,
         TRunField::DeltaTime, QStringLiteral("„Δt Untergrundmodell [min]“")},
        {"multiplier 101", multiplied, TRunCheckKind::Error, TRunField::Multiplier,
         QStringLiteral("„Multiplikator Lastseite“ muss zwischen 1 und 100 liegen.")},
        {"a solve longer than the groundwater's period",
         Settings(QStringLiteral("2"), FloatToStr(4 * shortest / 60)), TRunCheckKind::Information,
         TRunField::DeltaTime, QStringLiteral("Der Transportschritt (")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRunCheck refused = Control.RunExecute(c.Settings);
        EXPECT_EQ(refused.Kind, c.Kind);
        EXPECT_EQ(refused.Field, c.Field);
        EXPECT_TRUE(refused.Message.startsWith(c.Begins)) << refused.Message.toStdString();
        EXPECT_EQ(Control.RunState(), TRunState::Paused);
        EXPECT_EQ(Engine().NumTimeStep(), 5);
        EXPECT_DOUBLE_EQ(Engine().TimeStep(), Hour);
        EXPECT_DOUBLE_EQ(Control.Model()->FieldModel()->DeltaTime(), Hour);
        EXPECT_EQ(Control.Model()->MainLoop()->FieldMultiplier(), 1);
        EXPECT_EQ(Temperatures(), paused);
    }
    ASSERT_TRUE(Control.RunExecute(Settings(QStringLiteral("2"))).Ok());
    EXPECT_EQ(Control.RunState(), TRunState::Idle);
    EXPECT_EQ(Temperatures(), reference);
    EXPECT_EQ(Control.Model()->MainLoop()->GeothermalEnergy().Balance(), referenceCounted);
}

// The groundwater's check of a new step measures on the mesh and lets the
// window work: a Pause there leaves the run paused with its own step, a Stop
// ends it.
TEST_F(StepChange, PauseOrStopWhileTheNewStepIsCheckedOnTheMesh)
{
    // The shortest period: only a search on the mesh tells.
    const double shortest = MakeGroundwaterField();
    Control.Model()->GW()->SetTimeForGrid(shortest);
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop" : "Pause");
        Finished = 0;
        // Not while the start is checked (the engine still counts the
        // former run's steps).
        Display.OnStep = [&](int Step) {
            if (Step == 5 && Engine().Stepping()) Control.Pause();
        };
        ASSERT_TRUE(Control.RunExecute(Settings(QStringLiteral("2"))).Ok());
        ASSERT_EQ(Control.RunState(), TRunState::Paused);
        GWClearLimitCache();
        int calls = 0;
        Display.OnStep = [&](int) {
            EXPECT_TRUE(Control.IsRunLoopActive());
            if (++calls == 2) stop ? Control.Stop() : void(Control.Pause());
        };
        EXPECT_TRUE(Control.RunExecute(Settings(QStringLiteral("2"), QStringLiteral("30"))).Ok());
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(Control.RunState(), stop ? TRunState::Idle : TRunState::Paused);
        EXPECT_EQ(Finished, stop ? 1 : 0);
        EXPECT_EQ(Engine().NumTimeStep(), 5);
        EXPECT_DOUBLE_EQ(Control.Model()->FieldModel()->DeltaTime(), Hour);
        EXPECT_DOUBLE_EQ(Engine().TimeStep(), Hour);
        if (!stop) Control.Stop();
    }
}

#endif
