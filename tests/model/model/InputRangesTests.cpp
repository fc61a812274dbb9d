// What the program starts with lies within the ranges its dialogs and pages
// take: a new model, the example and a new heat pump, the groundwater grid,
// the built-in probe types and the run's defaults. A default outside would
// make OK refuse a dialog the user has not touched.

#include "ThermModelTestUtil.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "model/loads/HeatpumpObj.h"
#include "model/model/GroundwaterInputRanges.h"
#include "model/model/LoadInputRanges.h"
#include "model/model/ModelInputRanges.h"
#include "model/model/ProbeInputRanges.h"
#include "model/model/RunInputRanges.h"
#include "model/probes/BHETypelistObj.h"
#include "model/run/MainLoopObj.h"
#include "model/settings/ModelDefaults.h"
#include "model/time/TimeEngineObj.h"

#include <numbers>

namespace {

using namespace ModelRange;

// Adds nothing to TModelTestBase; the suite gets its setup and teardown from the base.
class InputRanges : public TModelTestBase
{
};

// One default to check: a label for the failure trace, the value, and the inclusive bounds Min and
// Max of its range.
struct TDefault {
    const char* Name;
    double Value, Min, Max;
};

// Each entry gets two separate expectations, so a value below Min and one above Max fail
// differently. SCOPED_TRACE attaches the entry's Name to any failure inside the loop body. An
// empty list checks nothing.
void ExpectWithin(std::initializer_list<TDefault> Defaults)
{
    for (const TDefault& d : Defaults) {
        SCOPED_TRACE(d.Name);
        EXPECT_GE(d.Value, d.Min);
        EXPECT_LE(d.Value, d.Max);
    }
}

// The pump's name is traced around all its entries, so a failure names both the pump and the
// field. Curve coefficients A are held to a symmetric ±slope bound. B is held to the COP range or
// to 0 up to the load power limit.
void ExpectHeatpumpWithin(const THeatpump& H)
{
    SCOPED_TRACE(H.Name().toStdString());
    ExpectWithin({{"water, heating", H.WaterTemperature(), MinWaterTemperature, MaxWaterTemperature},
                  {"water, cooling", H.CoolWaterTemperature(), MinWaterTemperature, MaxWaterTemperature},
                  {"COP A", H.COP()->A(), -MaxCOPSlope, MaxCOPSlope},
                  {"COP B", H.COP()->B(), MinCOP, MaxCOP},
                  {"power A", H.HeatPower()->A(), -MaxPowerSlope, MaxPowerSlope},
                  {"power B", H.HeatPower()->B(), 0, MaxLoadPower},
                  {"cooling COP A", H.CoolCOP()->A(), -MaxCOPSlope, MaxCOPSlope},
                  {"cooling COP B", H.CoolCOP()->B(), MinCOP, MaxCOP},
                  {"cooling power A", H.CoolPower()->A(), -MaxPowerSlope, MaxPowerSlope},
                  {"cooling power B", H.CoolPower()->B(), 0, MaxLoadPower}});
}

} // namespace

TEST_F(InputRanges, EveryDefaultLiesWithinItsRange)
{
    TThermModel m;
    // Stored values are converted into the units the pages show before comparing. Flow per second
    // is multiplied by 3600 for m³/h, so 0.0025 becomes 9. Duration in seconds is divided by 86400
    // for days, and Δt in seconds by 60 for minutes.
    ExpectWithin({{"λ", m.DefLambda(), MinLambda, MaxLambda},
                  {"ρ cp", m.DefRhoCP(), MinRhoCP, MaxRhoCP},
                  {"thickness", DefaultThickness, MinThickness, MaxThickness},
                  {"node ring", NodeBHERadialDist0, MinRingRadius, MaxRingRadius},
                  {"flow, m³/h", m.FluxFluid() * 3600, MinFieldFlow, MaxFieldFlow},
                  {"duration, d", m.MainLoop()->TimeEngine().Endtime() / 86400, MinRunDays, MaxRunDays},
                  {"Δt, min", m.FieldModel()->DeltaTime() / 60, MinFieldStepMinutes, MaxFieldStepMinutes}});
    // Two pumps are checked: the model's own and one freshly added to a separate list, since each
    // could start from different values.
    ExpectHeatpumpWithin(*m.HeatPump());
    THeatPumplist pumps;
    ExpectHeatpumpWithin(*pumps.AddHeatPump());

    const TGWGrid gw;
    // The direction is stored in radians and compared in degrees, so π/2 is checked as 90.
    ExpectWithin({{"direction, °", gw.Direction() * 180 / std::numbers::pi, MinGWDirection, MaxGWDirection},
                  {"kf", gw.KF(), 0, MaxKf},
                  {"gradient", gw.Gradient(), 0, MaxGradient},
                  {"aquifer", gw.Thickness(), MinThickness, MaxThickness},
                  {"transport step, d", gw.TimeForGrid() / 86400, MinGWTransportStep, MaxGWTransportStep}});

    TBHETypelist types;
    // CreateDummy fills the list with the built-in types; the loop then checks the casing length
    // of each one.
    types.CreateDummy();
    for (int i = 0; i < types.Count(); ++i)
        ExpectWithin({{"probe type length", types.Items(i)->CasingLength(), MinProbeLength, MaxProbeLength}});
}
