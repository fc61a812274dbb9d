// The commands that change the model: probes, mesh and the run's settings.
// All of them are refused while a run is active, since the running or paused
// loop holds nodes, probes and times of the model.

#include <QFileInfo>

#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/control/RangeChecks.h"
#include "model/fe/NumModel.h"
#include "model/model/MainModelObj.h"
#include "model/project/ProjectObj.h"
#include "model/settings/KPSettings.h"

#include <algorithm>
#include <cmath>

namespace {

void CheckPosition(double X, double Y)
{
    // Only NaN and infinite coordinates are refused. Any finite value is accepted, with no range
    // check against the model area.
    if (!std::isfinite(X) || !std::isfinite(Y))
        throw EKPError(QStringLiteral("Die Position der Sonde ist keine gültige Zahl."));
}

} // namespace

void TProjectControl::MarkMeshOutOfDate()
{
    // The mesh flag and the project's change flag are set together. Each probe add, move and
    // delete ends here, and EditProbe calls it only when the probe's position changed.
    CheckedModel().SetNumModelDirty(true);
    FIsChanged = true;
}

void TProjectControl::CheckProbeOfModel(const TBHE* Probe) const
{
    // IndexOf gives a negative index for a null or foreign probe, and either one raises.
    if (CheckedModel().BHEs().IndexOf(Probe) < 0)
        throw EKPError(QStringLiteral("Die Sonde gehört nicht zum Modell des Projekts."));
}

TBHE* TProjectControl::AddProbe(const TBHE* Type, double X, double Y, const QString& Name)
{
    CheckRunInactive(QStringLiteral("Das Hinzufügen einer Sonde"));
    TThermModel& m = CheckedModel();
    // The position is checked before AddBHE, so a bad position leaves the probe list untouched.
    // The default name uses the count after the add: with two probes present, the new one is
    // "Sonde 3".
    CheckPosition(X, Y);
    TBHE* b = m.AddBHE();
    if (Type) b->AssignType(*Type);
    b->SetX(X);
    b->SetY(Y);
    b->SetName(Name.isEmpty() ? QStringLiteral("Sonde %1").arg(m.BHEs().Count()) : Name);
    b->SetMessagelist(&FMessages);
    MarkMeshOutOfDate();
    return b;
}

void TProjectControl::MoveProbe(TBHE* Probe, double X, double Y)
{
    CheckRunInactive(QStringLiteral("Das Verschieben einer Sonde"));
    CheckProbeOfModel(Probe);
    CheckPosition(X, Y);
    Probe->SetX(X);
    Probe->SetY(Y);
    MarkMeshOutOfDate();
}

void TProjectControl::DeleteProbe(TBHE* Probe)
{
    CheckRunInactive(QStringLiteral("Das Entfernen einer Sonde"));
    TThermModel& m = CheckedModel();
    // A probe the model does not hold returns silently, whereas MoveProbe raises for one. The mesh
    // is marked out of date only when a probe was actually removed.
    if (m.BHEs().IndexOf(Probe) < 0) return;
    m.RemoveBHE(Probe);
    MarkMeshOutOfDate();
}

bool TProjectControl::GenerateMesh(bool ShowDialog)
{
    CheckRunInactive(QStringLiteral("Das Erstellen des FE-Netzes"));
    TThermModel& m = CheckedModel();
    // The dialog first, so that a cancel is told apart from a mesh; without
    // probes the model refuses before any dialog.
    if (ShowDialog && m.BHEs().Count() > 0 && !m.GridParamsDlg()) return false;
    // Reached with ShowDialog false, with no probes, or after a confirmed dialog. The logged
    // element and node counts are read from the field model after generation.
    m.GridGenerate(nullptr, false);
    FMessages << QStringLiteral("Grid generated")
              << Format(QStringLiteral(" - Number of elements: %d"),
                        {std::int64_t{m.FieldModel()->ElementCount()}})
              << Format(QStringLiteral(" - Number of nodes: %d"),
                        {std::int64_t{m.FieldModel()->NodeCount()}});
    FIsChanged = true;
    return true;
}

void TProjectControl::SetRunTimes(double DeltaTime, int Multiplier)
{
    CheckRunInactive(QStringLiteral("Das Ändern der Zeitschritte"));
    TThermModel& m = CheckedModel();
    if (!std::isfinite(DeltaTime) || !(DeltaTime > 0))
        throw EKPError(QStringLiteral("Bitte geben Sie einen Wert>0 für den Zeitschritt an"));
    // TimeMultiplierFault returns an empty text for an acceptable multiplier and the message
    // otherwise. ApplyRunTimes sets FIsChanged only when one of its three values differs.
    if (const QString fault = TimeMultiplierFault(Multiplier); !fault.isEmpty()) throw EKPError(fault);
    ApplyRunTimes(m, DeltaTime, Multiplier);
}

bool TProjectControl::RunTimesConsistent() const
{
    const TThermModel* m = Model();
    if (!m) return false;
    const double dt = m->FieldModel()->DeltaTime();
    const double product = m->MainLoop()->TimeEngine().TimeStep() * m->MainLoop()->FieldMultiplier();
    // Engine step times multiplier must equal the field Δt within a relative 1e-9. For example, a
    // Δt of 3600 s with multiplier 4 and step 900 s gives 3600, which is consistent.
    return std::isfinite(dt) && dt > 0 && std::abs(product - dt) <= 1e-9 * dt;
}

void TProjectControl::SetDuration(double Days)
{
    CheckRunInactive(QStringLiteral("Das Ändern der Simulationsdauer"));
    TThermModel& m = CheckedModel();
    if (!std::isfinite(Days) || !(Days > 0))
        throw EKPError(QStringLiteral("Bitte eine gültige Dauer eingeben."));
    TTimeEngine& e = m.MainLoop()->TimeEngine();
    // Days are stored as seconds, so 365 days become 31,536,000. The change flag is set only on a
    // difference, but the end time is written either way.
    if (e.Endtime() != Days * 86400) FIsChanged = true;
    e.SetEndtime(Days * 86400);
}

void TProjectControl::SetStartDate(TDateTime Value)
{
    CheckRunInactive(QStringLiteral("Das Ändern des Startdatums"));
    TThermModel& m = CheckedModel();
    // The days the date fields take: 1 January 1900 to 31 December 9999.
    if (!std::isfinite(Value) || Value < EncodeDate(1900, 1, 1) || Value >= EncodeDate(9999, 12, 31) + 1)
        throw EKPError(QStringLiteral("Bitte ein gültiges Startdatum eingeben."));
    TTimeEngine& e = m.MainLoop()->TimeEngine();
    // floor drops the time of day: 45000.75 becomes day 45000, so two times on the same day count
    // as no change.
    const TDateTime day = std::floor(Value);
    if (e.RealStartTime() != day) FIsChanged = true;
    e.SetRealStartTime(day);
}

void TProjectControl::SetUseGW(bool Value)
{
    CheckRunInactive(QStringLiteral("Das Ändern der Grundwasser-Einstellung"));
    TThermModel& m = CheckedModel();
    if (m.MainLoop()->UseGW() != Value) FIsChanged = true;
    m.MainLoop()->SetUseGW(Value);
}

TRunSettings TProjectControl::RunSettings() const
{
    TRunSettings s;
    s.DataDir = DataDir;
    const TThermModel* m = Model();
    if (!m) return s;
    const TMainLoop& loop = *m->MainLoop();
    // The settings hold the end time in days and Δt in minutes, so the seconds are divided by
    // 86400 and 60. The multiplier is clamped into the allowed range. Without a model, only
    // DataDir is filled.
    s.Duration = FloatToStr(loop.TimeEngine().Endtime() / 86400);
    s.DeltaTime = FloatToStr(m->FieldModel()->DeltaTime() / 60);
    s.StartDate = loop.TimeEngine().RealStartTime();
    s.Multiplier = std::clamp(loop.FieldMultiplier(), MinTimeMultiplier, MaxTimeMultiplier);
    s.DataFile = m->DataFilePrefix();
    // The model's own folder replaces the default only if it names an existing directory.
    if (!m->DataFileDir().isEmpty() && QFileInfo(m->DataFileDir()).isDir()) s.DataDir = m->DataFileDir();
    return s;
}

void TProjectControl::SetDataFileDir(const QString& Dir)
{
    TThermModel& m = CheckedModel();
    // Unlike the setters above, this one has no run check and no validation of the folder.
    if (m.DataFileDir() == Dir) return;
    m.SetDataFileDir(Dir);
    FIsChanged = true;
}

void TProjectControl::SetDataFilePrefix(const QString& Prefix)
{
    TThermModel& m = CheckedModel();
    if (m.DataFilePrefix() == Prefix) return;
    // The prefix is validated only when it differs from the stored one.
    if (const QString fault = DataFileStemFault(Prefix); !fault.isEmpty()) throw EKPError(fault);
    m.SetDataFilePrefix(Prefix);
    FIsChanged = true;
}

void TProjectControl::DefaultMissingDataFileDir()
{
    TThermModel* m = Model();
    // An existing folder is kept. Otherwise DataDir is used, but only if it exists. FIsChanged is
    // not touched here.
    if (!m || QFileInfo(m->DataFileDir()).isDir()) return;
    if (!DataDir.isEmpty() && QFileInfo(DataDir).isDir()) m->SetDataFileDir(DataDir);
}
