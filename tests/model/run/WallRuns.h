#pragma once

// Runs of one probe on a generated mesh whose load follows a function of
// time, recording every load step's wall, and the infinite line source at
// the borehole radius superposed over the load steps the run took: the
// reference the wall is held to, also where the step changed in between.

#if defined(KP_TRIANGLE_EXE)

#include "RunFixture.h"
#include "WallMesh.h"
#include "model/fe/LineSource.h"

#include <functional>
#include <vector>

namespace runtest {

inline constexpr double WallLambda = 2, WallRhoC = 2e6, WallLength = 100, WallPerMetre = 30;

// A load step: its start and length (s), the load (W/m, taken out) and the wall.
struct TWallStep {
    double Start, Length, Load, Wall;
};

// Load steps of Step seconds, the ground solved every Multiplier-th.
struct TStepSetting {
    double Step;
    int Multiplier;
};

// The probe's load from a time series in steps of Fine seconds (a divisor of
// every load step), W/m at the middle of each: each load step reads it at
// its end. Runs Before until Duration (s), or, where PauseAfter > 0, pauses
// after that many load steps and goes on with After as a paused run that
// changes its step does: the loads since the last solve solved with the old
// step, the new step set, the walls fitted anew.
inline std::vector<TWallStep> RunProbeWalls(double Ring, double Radius, TStepSetting Before, double Duration,
                                            const std::function<double(double)>& PerMetre, double Fine,
                                            int PauseAfter = 0, TStepSetting After = {0, 0})
{
    TRunFixture f(GeneratedProbeMesh({{0, 0}}, Ring, DefaultGridInnerArea, WallLambda, WallRhoC, WallLength),
                  {{0, 0}});
    f.Probe(0)->SetBoringRadius(Radius);
    TLoadObj* p = f.AddProfile(ltFile);
    const TDateTime start = EncodeDate(2021, 1, 1);
    double last = std::numeric_limits<double>::quiet_NaN();
    for (int n = 1; n * Fine <= Duration + 1e-6; ++n) {
        const double q = PerMetre(n * Fine - Fine / 2);
        if (!(q == last)) p->AddPoint(start + (n * Fine - Fine / 2) / 86400, q * WallLength / 1000);
        last = q;
    }
    std::vector<TWallStep> steps;
    TFakeDisplay display;
    display.Loop = &f.Loop;
    TTimeEngine& e = f.Loop.TimeEngine();
    // Only the steps: a slow start shows its progress before the first.
    display.OnProcess = [&](int N) {
        if (N <= 0) return;
        steps.push_back({e.CurrentTime() - e.TimeStep(), e.TimeStep(),
                         -f.NodeOfProbe(0)->StoredQ() / WallLength, f.Wrapper(0)->TempWall()});
        if (N == PauseAfter) e.SetAborted(true);
    };
    TModelUIScope<TRunDisplay> scope(&display);
    f.InitRun();
    f.SetTimes(start, Before.Step, Duration, Before.Multiplier);
    f.Loop.Run();
    if (PauseAfter > 0 && !e.Finished()) {
        f.Loop.SolvePendingSteps();
        f.Loop.SetFieldMultiplier(After.Multiplier);
        e.SetTimeStep(After.Step);
        f.Model->SetDeltaTime(After.Step * After.Multiplier);
        e.SetAborted(false);
        EXPECT_TRUE(f.Loop.RefitWalls());
        e.Cont();
    }
    EXPECT_TRUE(e.Finished());
    return steps;
}

// The line source's mean at the wall over load step N, every change of the
// loads before it superposed (10 °C undisturbed).
inline double LineSourceWall(const std::vector<TWallStep>& Steps, size_t N, double Radius)
{
    double rise = 0, before = 0;
    for (size_t k = 0; k <= N; ++k) {
        const double q = Steps[k].Load;
        if (q != before)
            rise += InfiniteLineSourceMean(q - before, WallLambda, WallRhoC, Radius, Steps[N].Start - Steps[k].Start,
                                           Steps[N].Length);
        before = q;
    }
    return 10 - rise;
}

// Each load step from First on within Within of the line source, and never
// warmer than the undisturbed ground while heat has only been taken out.
inline void ExpectLineSourceWalls(const std::vector<TWallStep>& Steps, double Radius, double Within, size_t First = 0)
{
    bool injected = false;
    for (size_t n = 0; n < Steps.size(); ++n) {
        injected = injected || Steps[n].Load < 0;
        if (n < First) continue;
        EXPECT_NEAR(Steps[n].Wall, LineSourceWall(Steps, n, Radius), Within)
            << "load step " << n + 1 << " from " << Steps[n].Start / 3600 << " h";
        if (!injected && Steps[n].Load > 0) {
            EXPECT_LE(Steps[n].Wall, 10 + 1e-9) << "load step " << n + 1;
        }
    }
}

} // namespace runtest

#endif
