#pragma once

// Which moment of a run the plan's isotherms show. The isotherms are drawn
// from the nodes' isotherm values, which come from a run's end, from a saved
// field file or with the project; the map page's "Simulationsdauer" must be
// that field's, not the clock of a run paused or started since.

#include <QString>

#include <limits>

class TThermModel;
class TTimeEngine;

class TShownField
{
public:
    static constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();

    // The model's isotherm values now hold the field Seconds after the run's
    // start (Unknown when nobody can tell).
    void Set(const TThermModel& Model, double Seconds);
    // The project that held the field is gone.
    void Clear();
    // Seconds after the run's start of the field Model's isotherms show, or
    // Unknown. Without a field set on this model and this mesh the isotherms
    // show what came with the mesh or the project file: no run's field (0)
    // when they hold nothing yet or the initial temperatures, else a saved
    // run's field, whose moment the file does not keep.
    double Seconds(const TThermModel& Model) const;

private:
    const void* FModel = nullptr;
    const void* FFirstNode = nullptr;
    int FNodes = 0;
    double FSeconds = Unknown;
};

// The moment of a saved field file (its name ends in the year, month, day,
// hour and minute it was saved at) as seconds after the start of Engine's
// run; Unknown when the name holds no date or the date lies outside the run.
double FieldFileSeconds(const QString& FileName, const TTimeEngine& Engine);
