// The edits of the project, heat-pump and piping pages and of the parameter
// sets. The run reads the heat pump, the flow, the fluid and the elements'
// values at every step, so none of them changes while a run is active; the
// project's name and people follow the same rule, so that a paused run's
// project is the one it was started with.

#include "model/base/KPError.h"
#include "model/control/ProjectControl.h"
#include "model/fe/NumElements.h"
#include "model/fe/NumModel.h"
#include "model/fe/ParameterSet.h"
#include "model/loads/HeatpumpObj.h"
#include "model/model/MainModelObj.h"
#include "model/probes/ThermUtil.h"
#include "model/project/ProjectObj.h"

#include <cmath>
#include <memory>

// Every edit below reaches the project through this accessor or through CheckedModel, so with no
// project open the edit raises EKPError and changes nothing.
TProject& TProjectControl::CheckedProject() const
{
    if (!FProject) throw EKPError(QStringLiteral("Es ist kein Projekt geöffnet."));
    return *FProject;
}

void TProjectControl::SetProjectName(const QString& Value)
{
    CheckRunInactive(QStringLiteral("Das Ändern der Projektbezeichnung"));
    TProject& p = CheckedProject();
    // An unchanged value returns before SetName, so entering the same name again does not set
    // FIsChanged. The client and user setters below follow the same pattern.
    if (p.Name() == Value) return;
    p.SetName(Value);
    FIsChanged = true;
}

void TProjectControl::SetProjectClient(const QString& Value)
{
    CheckRunInactive(QStringLiteral("Das Ändern des Auftraggebers"));
    TProject& p = CheckedProject();
    if (p.Client() == Value) return;
    p.SetClient(Value);
    FIsChanged = true;
}

void TProjectControl::SetProjectUser(const QString& Value)
{
    CheckRunInactive(QStringLiteral("Das Ändern des Bearbeiters"));
    TProject& p = CheckedProject();
    if (p.User() == Value) return;
    p.SetUser(Value);
    FIsChanged = true;
}

bool TProjectControl::TakeOverHeatPump(const THeatpump& Source)
{
    CheckRunInactive(QStringLiteral("Das Ändern der Wärmepumpe"));
    THeatpump* model = CheckedModel().HeatPump();
    // Returns false, with nothing assigned and FIsChanged left alone, in three cases: the model
    // has no heat pump, Source is the model's own object, or Match finds both equal. Only an
    // actual Assign marks the project changed.
    if (!model || model == &Source || model->Match(&Source)) return false;
    model->Assign(&Source);
    FIsChanged = true;
    return true;
}

void TProjectControl::SetFluxFluid(double Value)
{
    CheckRunInactive(QStringLiteral("Das Ändern des Durchflusses"));
    TThermModel& m = CheckedModel();
    // The negated comparison also catches NaN, and isfinite catches infinities, so 0, -1, NaN and
    // inf all raise. The check follows CheckedModel, so without a project that error comes first.
    if (!std::isfinite(Value) || !(Value > 0))
        throw EKPError(QStringLiteral("Bitte einen Durchfluss größer als 0 angeben."));
    if (m.FluxFluid() == Value) return;
    m.SetFluxFluid(Value);
    FIsChanged = true;
}

void TProjectControl::SetFluid(int Index)
{
    CheckRunInactive(QStringLiteral("Das Ändern des Fluids"));
    TThermModel& m = CheckedModel();
    // Index is checked to lie between 0 and FluidMaxOrdinal, inclusive, before it is cast to
    // TFluid. With FluidMaxOrdinal 3, for example, -1 and 4 raise and 0 to 3 pass.
    if (Index < 0 || Index > FluidMaxOrdinal) throw EKPError(QStringLiteral("Unbekanntes Fluid."));
    if (m.Fluid() == static_cast<TFluid>(Index)) return;
    m.SetFluid(static_cast<TFluid>(Index));
    FIsChanged = true;
}

void TProjectControl::CheckParameterSetOfModel(const TParameterSet* Set) const
{
    // A null pointer and a set missing from the model's Paramsets both give this error, so the
    // apply, edit and delete commands only act on sets the model holds.
    if (!Set || CheckedModel().Paramsets().IndexOf(Set) < 0)
        throw EKPError(QStringLiteral("Der Parametersatz gehört nicht zum Modell des Projekts."));
}

TParameterSet* TProjectControl::AddParameterSet(const QString& Name)
{
    CheckRunInactive(QStringLiteral("Das Anlegen eines Parametersatzes"));
    TThermModel& m = CheckedModel();
    // Red, as $0000FF.
    auto set = std::make_unique<TParameterSet>(Name, TColor(0x0000FF));
    // A cancelled Edit returns nullptr. The unique_ptr then frees the new set, so nothing is added
    // and nothing is marked changed.
    if (!set->Edit()) return nullptr;
    // From here the raw pointer is handed to Paramsets, and the unique_ptr no longer frees it.
    TParameterSet* added = set.release();
    m.Paramsets().Add(added);
    FIsChanged = true;
    return added;
}

void TProjectControl::ApplyParameterSet(TParameterSet* Set, const std::vector<TElement*>& Elements)
{
    CheckRunInactive(QStringLiteral("Das Zuweisen eines Parametersatzes"));
    CheckParameterSetOfModel(Set);
    // Null entries are skipped. FIsChanged is set even for an empty list or a list of only nulls.
    for (TElement* e : Elements)
        if (e) e->Assign(Set);
    FIsChanged = true;
}

bool TProjectControl::EditParameterSet(TParameterSet* Set)
{
    CheckRunInactive(QStringLiteral("Das Bearbeiten eines Parametersatzes"));
    CheckParameterSetOfModel(Set);
    // Only a confirmed Edit marks the project changed. A cancel returns false and leaves the flag
    // as it was.
    if (!Set->Edit()) return false;
    FIsChanged = true;
    return true;
}

void TProjectControl::DeleteParameterSet(TParameterSet* Set)
{
    CheckRunInactive(QStringLiteral("Das Löschen eines Parametersatzes"));
    CheckParameterSetOfModel(Set);
    TThermModel& m = CheckedModel();
    // No element may keep drawing with a set that is gone.
    if (TNumModel* fe = m.FieldModel())
        for (int i = 0; i < fe->ElementCount(); ++i)
            if (fe->GetElement(i)->Tag() == Set) fe->GetElement(i)->SetTag(nullptr);
    // The tags are cleared before the set leaves Paramsets. Without a field model there are no
    // elements to clear.
    m.Paramsets().Remove(Set);
    FIsChanged = true;
}
