// The load page's edits of the current load profile, the load-profile window
// and the probes' profiles. A paused run evaluates the profile it started
// with and set up its counter table for that profile's kind, so all of them
// are refused while a run is active.

#include "model/base/KPError.h"
#include "model/control/ProjectControl.h"
#include "model/loads/LoadObject.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectObj.h"

#include <cmath>

namespace {

// Equal, or both "not set".
bool SameNumber(double A, double B)
{
    return A == B || (std::isnan(A) && std::isnan(B));
}

const QString ChangeLoad = QStringLiteral("Das Ändern des Lastprofils");

} // namespace

TLoadObj& TProjectControl::EditableLoad(const QString& What)
{
    CheckRunInactive(What);
    TLoadObj* load = CheckedProject().LoadProfile();
    if (!load) throw EKPError(QStringLiteral("Das Projekt hat kein Lastprofil."));
    return *load;
}

void TProjectControl::SetLoadName(const QString& Value)
{
    TLoadObj& load = EditableLoad(ChangeLoad);
    if (load.Name() == Value) return;
    load.SetName(Value);
    FIsChanged = true;
}

void TProjectControl::SetLoadKind(TLoadType Kind)
{
    TLoadObj& load = EditableLoad(ChangeLoad);
    if (Kind > ltMonthProfile || load.LoadType() == Kind) return;
    load.SetLoadType(Kind);
    FIsChanged = true;
}

void TProjectControl::SetLoadNumber(TLoadNumber Field, double Value)
{
    TLoadObj& load = EditableLoad(ChangeLoad);
    double old = 0;
    switch (Field) {
    case TLoadNumber::ConstantLoad:
        old = load.ConstantLoad();
        break;
    case TLoadNumber::CoolingFluidTemp:
        old = load.CoolingFluidTemp();
        break;
    case TLoadNumber::COPHeating:
        old = load.COPHeating();
        break;
    case TLoadNumber::COPCooling:
        old = load.COPCooling();
        break;
    }
    if (SameNumber(old, Value)) return;
    switch (Field) {
    case TLoadNumber::ConstantLoad:
        load.SetConstantLoad(Value);
        break;
    case TLoadNumber::CoolingFluidTemp:
        load.SetCoolingFluidTemp(Value);
        break;
    case TLoadNumber::COPHeating:
        load.SetCOPHeating(Value);
        break;
    case TLoadNumber::COPCooling:
        load.SetCOPCooling(Value);
        break;
    }
    FIsChanged = true;
}

void TProjectControl::SetLoadUseStartDate(bool Value)
{
    TLoadObj& load = EditableLoad(ChangeLoad);
    if (load.UseStartDate() == Value) return;
    load.SetUseStartDate(Value);
    FIsChanged = true;
}

void TProjectControl::SetLoadStartDate(TDateTime Value)
{
    TLoadObj& load = EditableLoad(ChangeLoad);
    if (load.StartDate() == Value) return;
    load.SetStartDate(Value);
    FIsChanged = true;
}

void TProjectControl::SetLoadUseEndDate(bool Value)
{
    TLoadObj& load = EditableLoad(ChangeLoad);
    if (load.UseEndDate() == Value) return;
    load.SetUseEndDate(Value);
    FIsChanged = true;
}

void TProjectControl::SetLoadEndDate(TDateTime Value)
{
    TLoadObj& load = EditableLoad(ChangeLoad);
    if (load.EndDate() == Value) return;
    load.SetEndDate(Value);
    FIsChanged = true;
}

void TProjectControl::EditLoadValues(const std::function<void(TLoadObj&)>& Edit)
{
    TLoadObj& load = EditableLoad(QStringLiteral("Das Übernehmen der Lastwerte"));
    if (!Edit) return;
    // An edit that raises has written nothing (the grid takes all rows or none).
    Edit(load);
    FIsChanged = true;
}

bool TProjectControl::EditLoadProfiles()
{
    CheckRunInactive(QStringLiteral("Das Bearbeiten der Lastprofile"));
    TProject& p = CheckedProject();
    const TLoadObj* shown = p.LoadProfile();
    const int count = p.LoadProfils().Count();
    const bool chosen = p.EditLoadProfils();
    // Adding and deleting mark the project changed as they happen; leaving
    // the window with the same profile does not.
    if (p.LoadProfile() != shown || p.LoadProfils().Count() != count) FIsChanged = true;
    return chosen;
}

void TProjectControl::AssignLoadProfile(TBHE* Probe, int Index)
{
    CheckRunInactive(QStringLiteral("Das Zuweisen eines Lastprofils"));
    CheckProbeOfModel(Probe);
    if (Index < -1 || Index >= CheckedProject().LoadProfils().Count())
        throw EKPError(QStringLiteral("Das Lastprofil gehört nicht zum Projekt."));
    if (Probe->LoadProfilIndex() == Index) return;
    Probe->SetLoadProfilIndex(Index);
    FIsChanged = true;
}

bool TProjectControl::EditProbe(TBHE* Probe)
{
    CheckRunInactive(QStringLiteral("Das Bearbeiten einer Sonde"));
    CheckProbeOfModel(Probe);
    const double x = Probe->X(), y = Probe->Y();
    if (!Probe->Edit()) return false;
    FIsChanged = true;
    // The mesh has a node at every probe's position and knows nothing of its
    // length or RB, which the run reads from the probe itself: only a move
    // makes the mesh out of date.
    const bool moved = !SameNumber(x, Probe->X()) || !SameNumber(y, Probe->Y());
    if (moved) MarkMeshOutOfDate();
    return true;
}
