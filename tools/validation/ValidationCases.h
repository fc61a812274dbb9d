#pragma once

// The cases of the validation page. Each runs the program's model, compares
// it with its analytic reference, and writes plot data (<name>.tsv) and a
// Markdown table (<name>.md) into Dir.

#include <QString>

namespace validation {

// How long the long field runs take: full (20 years, the page's figures) or
// quick (2 years, for trying the program out).
struct TOptions {
    QString Dir;
    bool Quick = false;
};

// One probe: wall and field against the infinite line source, default and
// fine mesh.
void SingleProbe(const TOptions& O);
// One probe's wall at a new project's steps (60 min × 3), at daily steps and
// with the load switched off, default and fine mesh.
void StepSettings(const TOptions& O);
// 3 × 3 probes 6 m and 2 m apart for a year: walls against superposed line sources.
void FieldWalls(const TOptions& O);
// 3 × 3, 5 × 5 and 20 × 20 probes for decades against the finite line source.
void FieldDecades(const TOptions& O);
// A heat pump on four probes for a year: the outlet relation and the energy balance.
void Heatpump(const TOptions& O);
// One probe on meshes with a fine ring and small inner elements (0.1 m²):
// the wall against the line source over a year.
void InnerElements(const TOptions& O);
// One probe with loads switched inside a solve (multiplier > 1): the wall
// against the line source superposed over every change of load.
void SwitchedLoads(const TOptions& O);
// A heat pump on one probe at one solve a day against the same project
// solved every hour: the coldest fluid of each day.
void HeatpumpDailySolves(const TOptions& O);
// One probe with a constant load at solve steps from 0.1 min to 30 days,
// taken once a solve and hour by hour, on four meshes and three boreholes:
// the wall's largest miss against the line source.
void WallStepScan(const TOptions& O);
// One probe at the shortest load steps: a load reversed, switched on, or
// jumping, against the line source superposed over every change.
void ShortLoadSteps(const TOptions& O);
// A paused run that goes on with another step, both ways, paused at a solve
// or inside one: the wall after the change against the line source.
void PausedStepChanges(const TOptions& O);
// The example heat pump over a year of heating and cooling at daily steps
// against the same project solved every hour.
void HeatpumpSeasons(const TOptions& O);
// One probe in flowing ground water against the moving line source.
void Groundwater(const TOptions& O);

}  // namespace validation
