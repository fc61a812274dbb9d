#pragma once

// What a project holds beyond the ranges its fields take. A project file, a
// project built through the model or a value set before a field had its
// range can hold a flow of 1e15 m³/h or a probe of 1e308 m; the project
// opens with them, so that they can be corrected, and every one is named in
// the hints. The run refuses the first the run computes with, in the
// field's own words, before anything changes. The ranges are those of
// model/model/*InputRanges.h, which the fields use.

#include <QStringList>

#include "model/control/RunChecks.h"

class TThermModel;

// One line per value of the model outside its field's range, run page
// first, then flow and heat pump, probes, groundwater and load profiles:
// the run's refusal with what the project holds ("(gespeichert: 1E12)").
QStringList StoredRangeFaults(const TThermModel& Model);

// The first value the run would compute with that lies outside its range:
// the duration and step typed on the run page (as Settings has them), the
// probes, flow, heat pump and month profiles the probes run on, and the
// groundwater when it is on. Ok when all hold.
TRunCheck CheckRunRanges(const TThermModel& Model, const TRunSettings& Settings);

// Empty when Stem names a file in the chosen folder; otherwise the refusal
// of "Datei Stammname" (a path separator, or the part "..": the fields
// would be written elsewhere).
QString DataFileStemFault(const QString& Stem);
