// The pages' edits through the controller on an idle project: a new value
// marks the project changed, the same value does not, and values the model
// cannot run with are refused without a change.

#include "ControlTestUtil.h"
#include "model/fe/ParameterSet.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"
#include "model/probes/ThermUtil.h"

#include <cmath>

using namespace controltest;

namespace {

class PageEdits : public TControlTest
{
protected:
    void SetUp() override
    {
        TControlTest::SetUp();
        MakeProbeField();
        // Clearing the flag after the field is built means that any IsChanged seen later in a test
        // comes from the edit under test and not from the setup.
        Control.SetIsChanged(false);
    }
    TLoadObj& Load() const { return *Control.Project()->LoadProfile(); }
};

// A case pairs an edit made through the controller with a check that the model or project now
// holds the new value. Each case runs Edit twice, so the second call shows whether repeating the
// same value is treated as no change.
struct TEditCase {
    const char* Name;
    std::function<void(TProjectControl&)> Edit;
    std::function<bool(const TProjectControl&)> Applied;
};

TEST_F(PageEdits, ANewValueMarksChangedTheSameValueDoesNot)
{
    // The heat-pump case's lambdas capture this by reference, so it must outlive the case list.
    // Applied compares with Match and not by address, so the controller may store its own object.
    THeatpump pump(QStringLiteral("WP 2"), 40, 0.1, 4.6, 0.3, 12, -0.2, 9, 0.2, 10, 10);
    // The cases run in order on one shared controller. Each case's first Edit must therefore
    // differ from whatever the model holds at that point, including values left behind by earlier
    // cases.
    const std::vector<TEditCase> cases = {
        {"project name", [](TProjectControl& C) { C.SetProjectName(QStringLiteral("Feld Nord")); },
         [](const TProjectControl& C) { return C.Project()->Name() == QStringLiteral("Feld Nord"); }},
        {"client", [](TProjectControl& C) { C.SetProjectClient(QStringLiteral("Stadt")); },
         [](const TProjectControl& C) { return C.Project()->Client() == QStringLiteral("Stadt"); }},
        {"load kind", [](TProjectControl& C) { C.SetLoadKind(ltMonthProfile); },
         [](const TProjectControl& C) { return C.Project()->LoadProfile()->LoadType() == ltMonthProfile; }},
        {"constant load", [](TProjectControl& C) { C.SetLoadNumber(TLoadNumber::ConstantLoad, 7.5); },
         [](const TProjectControl& C) { return C.Project()->LoadProfile()->ConstantLoad() == 7.5; }},
        {"COP", [](TProjectControl& C) { C.SetLoadNumber(TLoadNumber::COPCooling, 3.5); },
         [](const TProjectControl& C) { return C.Project()->LoadProfile()->COPCooling() == 3.5; }},
        // After the case above: "not set" is a change, and NaN equals NaN.
        {"COP unset", [](TProjectControl& C) { C.SetLoadNumber(TLoadNumber::COPCooling, std::nan("")); },
         [](const TProjectControl& C) { return std::isnan(C.Project()->LoadProfile()->COPCooling()); }},
        {"end date", [](TProjectControl& C) { C.SetLoadEndDate(EncodeDate(2031, 3, 1)); },
         [](const TProjectControl& C) {
             return C.Project()->LoadProfile()->EndDate() == EncodeDate(2031, 3, 1);
         }},
        {"probe's profile", [](TProjectControl& C) { C.AssignLoadProfile(C.Model()->BHE(1), -1); },
         [](const TProjectControl& C) { return C.Model()->BHE(1)->LoadProfilIndex() == -1; }},
        {"heat pump", [&pump](TProjectControl& C) { C.TakeOverHeatPump(pump); },
         [&pump](const TProjectControl& C) { return C.Model()->HeatPump()->Match(&pump); }},
        {"flow", [](TProjectControl& C) { C.SetFluxFluid(0.002); },
         [](const TProjectControl& C) { return C.Model()->FluxFluid() == 0.002; }},
        {"fluid", [](TProjectControl& C) { C.SetFluid(flEE33); },
         [](const TProjectControl& C) { return C.Model()->Fluid() == flEE33; }},
        // The day only: a time of day given with it is no other start.
        {"run start date", [](TProjectControl& C) { C.SetStartDate(EncodeDate(2031, 12, 15) + 0.75); },
         [](const TProjectControl& C) {
             // The edit passes 18:00 of the day (0.75 of a day). The stored start must be the bare
             // date, so the second identical edit finds nothing new.
             return C.Model()->MainLoop()->TimeEngine().RealStartTime() == EncodeDate(2031, 12, 15);
         }},
        {"results file stem", [](TProjectControl& C) { C.SetDataFilePrefix(QStringLiteral("Feld")); },
         [](const TProjectControl& C) { return C.Model()->DataFilePrefix() == QStringLiteral("Feld"); }},
    };
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Resetting before the first Edit ties the flag checked next to this case alone.
        Control.SetIsChanged(false);
        c.Edit(Control);
        EXPECT_TRUE(c.Applied(Control));
        EXPECT_TRUE(Control.IsChanged());
        Control.SetIsChanged(false);
        // The repeated edit must leave the flag false. For the NaN case, this means the
        // controller's comparison treats an unset value as equal to another unset value.
        c.Edit(Control);
        EXPECT_FALSE(Control.IsChanged());
    }
}

TEST_F(PageEdits, ValuesTheModelCannotRunWithAreRefused)
{
    // This set is created here and belongs to no model, so deleting it through the controller must
    // throw.
    TParameterSet foreign(QStringLiteral("fremd"), TColor(0));
    // Kept so that, after all refusals, the flow can be shown untouched by both the zero and the
    // NaN attempts.
    const double flow = Control.Model()->FluxFluid();
    // "unknown fluid" uses one past the highest fluid ordinal. "start date after 9999" is the day
    // after 31 December 9999. Probe 0 starts with profile index 0, so index 1 is the one its case
    // calls out of range.
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"no flow", [&] { Control.SetFluxFluid(0); }},
        {"flow not a number", [&] { Control.SetFluxFluid(std::nan("")); }},
        {"unknown fluid", [&] { Control.SetFluid(FluidMaxOrdinal + 1); }},
        {"profile out of range", [&] { Control.AssignLoadProfile(Control.Model()->BHE(0), 1); }},
        {"set of no model", [&] { Control.DeleteParameterSet(&foreign); }},
        {"start date not a number", [&] { Control.SetStartDate(std::nan("")); }},
        {"start date before 1900", [&] { Control.SetStartDate(EncodeDate(1899, 12, 31)); }},
        {"start date after 9999", [&] { Control.SetStartDate(EncodeDate(9999, 12, 31) + 1); }},
    };
    const TDateTime start = Control.Model()->MainLoop()->TimeEngine().RealStartTime();
    for (const auto& [name, call] : refused) {
        SCOPED_TRACE(name);
        // Each refusal must throw EKPError. The checks after the loop show that none of them
        // changed a value before throwing.
        EXPECT_THROW(call(), EKPError);
    }
    EXPECT_EQ(Control.Model()->FluxFluid(), flow);
    EXPECT_EQ(Control.Model()->MainLoop()->TimeEngine().RealStartTime(), start);
    // Probe 0 was the target of the out-of-range profile case and must still have index 0.
    EXPECT_EQ(Control.Model()->BHE(0)->LoadProfilIndex(), 0);
    // A refused edit must not mark the project changed either.
    EXPECT_FALSE(Control.IsChanged());
}

} // namespace
