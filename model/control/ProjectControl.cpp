// The project commands: new, open, save, close, and the binding of the
// current model to the controller (message list, end of a run).

#include "model/control/ProjectControl.h"

#include <QDir>
#include <QFileInfo>

#include "model/base/FileBounds.h"
#include "model/base/FileRead.h"
#include "model/base/InputRange.h"
#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/base/SystemErrorText.h"
#include "model/base/Versions.h"
#include "model/control/RangeChecks.h"
#include "model/fe/NumModel.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/project/ProjectObj.h"

#include <cmath>

TProjectControl::TProjectControl() = default;

TProjectControl::~TProjectControl() = default;

TThermModel* TProjectControl::Model() const
{
    return FProject ? FProject->Model() : nullptr;
}

QString TProjectControl::Caption() const
{
    // A new project has no file yet: no dash with nothing after it.
    if (!FProject || FFileName.isEmpty()) return QStringLiteral("Mirvatek KP");
    return QStringLiteral("Mirvatek KP - ") + QFileInfo(FFileName).fileName();
}

void TProjectControl::NewProject()
{
    CheckNoRunLoop(QStringLiteral("Das Anlegen eines neuen Projekts"));
    auto fresh = std::make_unique<TProject>();
    ReplaceProject(std::move(fresh), QString());
    // A new project is of this program's version, whatever was opened before.
    FileVersionMajor = ProgramVersionMajor;
    FileVersionMinor = ProgramVersionMinor;
}

void TProjectControl::OpenProject(const QString& AFileName)
{
    CheckNoRunLoop(QStringLiteral("Das Öffnen eines Projekts"));
    CheckProjectFile(AFileName);
    // Read aside: a damaged or newer file must not cost the open project.
    auto fresh = std::make_unique<TProject>();
    fresh->Load(AFileName);
    // The file keeps no current profile: the one the probes use is what the
    // user worked on.
    fresh->SelectProbesLoadProfile();
    ReplaceProject(std::move(fresh), AFileName);
    // What the fields would refuse is named now; the run refuses it later.
    if (const TThermModel* m = Model()) {
        FMessages << StoredRangeFaults(*m);
        if (const QString rb = DefaultRBNote(m->BHEs()); !rb.isEmpty()) FMessages << rb;
        if (const QString stem = DataFileStemFault(m->DataFilePrefix()); !stem.isEmpty())
            FMessages << WithStoredValue(stem, QStringLiteral("„%1“").arg(m->DataFilePrefix()));
    }
}

QString TProjectControl::MissingFileText(const QString& AFileName)
{
    // A link is there, only its target is not: saying the file is missing
    // would send the user looking for the wrong thing.
    const QString target = DanglingLinkTarget(AFileName);
    if (!target.isEmpty())
        return QStringLiteral("Die Datei \"%1\" ist eine Verknüpfung, deren Ziel \"%2\" nicht vorhanden ist.")
            .arg(QDir::toNativeSeparators(AFileName), target);
    return Format(QStringLiteral("Die Datei %s ist nicht vorhanden."), {AFileName});
}

void TProjectControl::CheckProjectFile(const QString& AFileName)
{
    // Only what is not there at all is "not there": a folder, a pipe or a
    // link to a device is named for what it is by the file reader.
    const QFileInfo info(AFileName);
    if (!info.exists()) throw EFileError(MissingFileText(AFileName));
    if (info.suffix().compare(QStringLiteral("kpm"), Qt::CaseInsensitive) != 0)
        throw EKPError(Format(QStringLiteral("Die Datei %s ist keine Projektdatei (*.kpm)."), {AFileName}));
    CheckFileToRead(AFileName, TFileKind(QStringLiteral("Projektdatei"), MaxProjectFileBytes));
}

void TProjectControl::SaveProject()
{
    if (!FProject) throw EKPError(QStringLiteral("Es ist kein Projekt geöffnet."));
    if (FFileName.isEmpty()) throw EKPError(QStringLiteral("Das Projekt hat noch keinen Dateinamen."));
    FProject->Save(FFileName);
    FIsChanged = false;
}

void TProjectControl::SaveProjectAs(const QString& AFileName)
{
    if (!FProject) throw EKPError(QStringLiteral("Es ist kein Projekt geöffnet."));
    if (AFileName.isEmpty()) throw EKPError(QStringLiteral("Bitte einen Dateinamen angeben."));
    FProject->Save(AFileName);
    FFileName = AFileName;
    FIsChanged = false;
}

void TProjectControl::CloseProject()
{
    CheckNoRunLoop(QStringLiteral("Das Schließen des Projekts"));
    if (!FProject) return;
    StopPausedRunSilently();
    if (OnProjectFreeing) OnProjectFreeing();
    FProject.reset();
    FFileName.clear();
    FIsChanged = false;
    // The hints told of the closed project (its mesh's node count among them).
    FMessages.clear();
    NotifyState();
}

void TProjectControl::ReplaceProject(std::unique_ptr<TProject> Project, const QString& FileName)
{
    StopPausedRunSilently();
    if (FProject && OnProjectFreeing) OnProjectFreeing();
    FProject = std::move(Project);
    FFileName = FileName;
    FIsChanged = false;
    // The hints of the former project would be read as this one's.
    FMessages.clear();
    BindModel();
    NotifyState();
}

void TProjectControl::BindModel()
{
    TThermModel* m = Model();
    if (!m) return;
    m->SetMessagelist(&FMessages);
    for (int i = 0; i < m->BHEs().Count(); ++i) m->BHE(i)->SetMessagelist(&FMessages);
    // The end is reported after the loop unwound, never from inside a step.
    m->MainLoop()->OnEndTimeReached = [this](TObject*) { FEndReached = true; };
    // The multiplier is not stored: it is what the stored steps imply, 1
    // when they imply no whole number in range.
    const double ratio = m->FieldModel()->DeltaTime() / m->MainLoop()->TimeEngine().TimeStep();
    const double whole = std::round(ratio);
    const bool fits = TimeMultiplierFault(whole).isEmpty() && std::abs(ratio - whole) <= 1e-9 * whole;
    m->MainLoop()->SetFieldMultiplier(fits ? static_cast<int>(whole) : 1);
}

TThermModel& TProjectControl::CheckedModel() const
{
    TThermModel* m = Model();
    if (!m) throw EKPError(QStringLiteral("Es ist kein Projekt geöffnet."));
    return *m;
}

void TProjectControl::CheckNoRunLoop(const QString& What) const
{
    if (IsRunLoopActive())
        throw EKPError(What + QStringLiteral(" ist während einer laufenden Simulation nicht möglich."));
}

void TProjectControl::CheckRunInactive(const QString& What) const
{
    if (IsRunActive())
        throw EKPError(What + QStringLiteral(" ist während einer laufenden Simulation nicht möglich."));
}
