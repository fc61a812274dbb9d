#pragma once

// A project with a square probe field, meshed by our generator, and the
// process's CPU time, shared by the plan and contour benchmarks.
#include "bench/BenchFields.h"
#include "model/fe/NumNodes.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/project/StreamClasses.h"
#include "model/settings/KPSettings.h"

#include <QString>
#include <cmath>
#include <ctime>

// CPU time of all the process's threads: a figure of the window's thread
// alone would hide what helper threads burn.
inline double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Settings and the generator for a project meshed in WorkDir.
inline void PrepareBenchProject(const QString& WorkDir)
{
    RegisterStreamClasses();
    ProgramSettings();
    TempDir = WorkDir;
    TriangleLocation = BenchGeneratorPath();
}

// P probes 6 m apart, named "EWS 1", "EWS 2", ...
inline void AddSquareProbes(TThermModel& M, int P)
{
    for (const TDblPoint& p : SquareProbeField(P, 6)) {
        TBHE* b = M.AddBHE();
        b->SetX(p.X());
        b->SetY(p.Y());
        b->SetName(QStringLiteral("EWS %1").arg(M.BHEs().Count()));
    }
}

// A temperature field with a trough at every probe, as the nodes' isotherm values.
inline void SetProbeTroughs(T2DTriangleTransient& FE)
{
    for (int k = 0; k < FE.NodeCount(); ++k) {
        TNode& n = *FE.GetNodes(k);
        n.SetFCustom(10 - 3 * std::cos(n.X() / 3) * std::cos(n.Y() / 3));
    }
}
