#pragma once

// A probe field set up, meshed and run the way the program does it: a project
// with one thermal model, probes of the built-in type, the mesh from the
// model's own meshing (generator input, generator, read-back), and the main
// loop's run. Only the values a person would type are set here.

#include "model/project/ProjectObj.h"

#include <QPointF>
#include <functional>
#include <memory>
#include <vector>

namespace validation {

// The ground and probes every case shares unless it says otherwise.
struct TGround {
    double Lambda = 2;       // W/(m·K)
    double RhoC = 2e6;       // J/(m³·K)
    double Thickness = 100;  // m, also the probes' length
    double Alpha = 0;        // W/(m²·K) surface transfer, 0: none
    double T0 = 10;          // °C, ground, air and fluid at the start
    double BoreRadius = 0.075;
};

// Probes N × N, Spacing apart, the first at the origin.
std::vector<QPointF> SquareField(int N, double Spacing);

// A run's steps: the loads' step (s), the ground solved every Multiplier-th.
struct TStepSetting {
    double Step = 0;
    int Multiplier = 1;
};

class TFieldRun {
public:
    // RingRadius: the radius of the node ring laid round every probe
    // (the program's setting "NodeBHERadialDist", 1 m by default);
    // InnerArea, m², the largest element near the probes (0: the model's).
    TFieldRun(const std::vector<QPointF>& Probes, const TGround& Ground, double RingRadius = 1.0,
              double InnerArea = 0);
    ~TFieldRun();

    TThermModel& Model() const { return *FProject->Model(); }
    TProject& Project() const { return *FProject; }
    const TGround& Ground() const { return FGround; }
    int ProbeCount() const;
    int NodeCount() const;

    // A constant load of PerMetre W/m taken out of every probe.
    void SetExtraction(double PerMetre);
    // Every probe's load from a time series: PerMetre(t) W/m taken out,
    // read at the middle of each Fine seconds up to Duration (s), so that a
    // load step (a multiple of Fine) that ends after a change takes it.
    void SetLoadSeries(const std::function<double(double)>& PerMetre, double Fine, double Duration);
    // The heat pump serving DailyKWh of heating every day (year profile).
    void SetDailyHeating(double DailyKWh);

    // Runs Days from 1 January 2021 in steps of StepSeconds, the ground
    // solved every Multiplier-th; AfterStep gets the time since the start,
    // s, after every step.
    void Run(double StepSeconds, double Days, const std::function<void(double)>& AfterStep, int Multiplier = 1);
    // The same in the steps Before; where PauseAfter > 0 the run is paused
    // after that many steps and goes on with the steps After, as the
    // program's controller changes a paused run's steps (the loads since the
    // last solve solved over their time, the new steps set together, the
    // walls fitted anew). Raises EKPError where the run stops early, a
    // step's error (the fluid's limits) included.
    void Run(TStepSetting Before, double Days, const std::function<void(double)>& AfterStep, int PauseAfter = 0,
             TStepSetting After = {});

    // The wall temperature of probe I as the run gives it, °C.
    double Wall(int I) const;
    // Whether the run's solves at its present steps are two implicit half
    // steps each, not Crank–Nicolson: asked as the run asks it when it fits
    // the walls (Crank–Nicolson would swing at some probe's node).
    bool Damped() const;
    // W taken out of the ground by probe I in the step just done.
    double Load(int I) const;
    double MeanWall() const;
    // The temperature of the field at a point, and its mean over a circle, °C.
    double FieldAt(double X, double Y) const;
    double CircleMean(QPointF Centre, double R) const;

private:
    void SetSteps(TStepSetting S);

    std::unique_ptr<TProject> FProject;
    TGround FGround;
};

}  // namespace validation
