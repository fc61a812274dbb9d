/*
 * Runs the run page's checks on the texts as typed, together with the model, and returns the first
 * failed check as a TRunCheck. Its Kind picks the box the window shows and its Field picks the
 * setting that gets the focus. CheckFreshRun runs the duration, model, time, range, groundwater
 * and saving checks in a fixed order and stops at the first failure. CheckContinuedRun repeats
 * only the time, range and groundwater checks, and only when RunStepChanged finds another step or
 * multiplier; it then always checks the saving. Numbers go through ParseRunNumber, so a later
 * check sees either a finite value or a failure.
 */
#include "model/control/RunChecks.h"

#include <QFileInfo>

#include "model/base/FieldLabels.h"
#include "model/base/InputRange.h"
#include "model/base/NumberText.h"
#include "model/control/RangeChecks.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "model/model/MainModelObj.h"
#include "model/run/MainLoopObj.h"
#include "model/settings/KPSettings.h"

#include <cmath>
#include <functional>
#include <initializer_list>

// Counts the marked months, 0 to 12; CheckSaving takes 0 to mean no automatic saving.
int TRunSettings::CountMonthsToSave() const
{
    int n = 0;
    for (bool m : Months) n += m ? 1 : 0;
    return n;
}

TRunCheck TRunCheck::Error(TRunField Field, const QString& Message)
{
    TRunCheck c;
    c.Kind = TRunCheckKind::Error;
    c.Field = Field;
    c.Message = Message;
    return c;
}

QString TimeMultiplierFault(double Multiplier)
{
    return RangeMessage(FieldLabel::TimeMultiplier, Multiplier, MinTimeMultiplier, MaxTimeMultiplier);
}

// Value is left untouched on failure, so a caller that ignores the result keeps its own starting
// value: 0 in CheckGroundwater, NaN in CheckRunRanges. A text for a value too large to be finite
// fails through isfinite.
bool ParseRunNumber(const QString& Text, double& Value)
{
    double v = 0;
    if (!TryStrToFloat(Text, v) || !std::isfinite(v)) return false;
    Value = v;
    return true;
}

namespace {

// The title of every Information box.
const QString NotStartable = QStringLiteral("Simulation kann nicht gestartet werden!");

TRunCheck Information(const QString& Message)
{
    TRunCheck c;
    c.Kind = TRunCheckKind::Information;
    c.Title = NotStartable;
    c.Message = Message;
    return c;
}

TRunCheck CheckDuration(const TRunSettings& S)
{
    // A duration of 0 or less would end the run before its first step
    // without ever reporting the end, leaving it active for good.
    double days = 0;
    // ParseRunNumber already refuses text that is no finite number, so this test only adds the
    // sign: "0" and "-3" fail, while "0,5" (half a day) passes.
    if (!ParseRunNumber(S.Duration, days) || !(days > 0))
        return TRunCheck::Error(TRunField::Duration, QStringLiteral("Bitte eine gültige Dauer eingeben."));
    return {};
}

TRunCheck CheckModel(const TThermModel& M, int LoadProfileCount)
{
    // Without nodes none of the later checks means anything, so this one is reported first.
    if (M.FieldModel()->NodeCount() == 0)
        return Information(
            QStringLiteral("Das Modell hat kein Finite-Elemente-Netz. Bitte zuerst das Netz erzeugen."));
    if (M.NumModelDirty())
        return Information(
            QStringLiteral("Anzahl oder Position der EWS wurden geändert. Das FE-Modell muss neu "
                           "erstellt werden."));
    // A start temperature that is no number would fill every node with it.
    if (const QString bad = M.InvalidRunInput(); !bad.isEmpty()) return TRunCheck::Error(TRunField::None, bad);
    // Only the first probe without a usable profile is reported; the kind MissingLoadProfile lets
    // the window offer the probe overview.
    for (int i = 0; i < M.BHEs().Count(); ++i) {
        const TBHE* b = M.BHE(i);
        // An index past the list drives the probe with no profile either.
        if (b->LoadProfilIndex() >= 0 && b->LoadProfilIndex() < LoadProfileCount) continue;
        TRunCheck c;
        c.Kind = TRunCheckKind::MissingLoadProfile;
        c.Field = TRunField::Probes;
        c.Title = QStringLiteral("EWS ohne Lastprofil");
        c.Message =
            Format(QStringLiteral("Der Sonde \"%s\" ist kein Lastprofil zugeordnet. Nehmen Sie die Zuordnung "
                                  "in der Sondenübersicht vor."),
                   {b->Name()});
        return c;
    }
    return {};
}

TRunCheck CheckTimes(const TRunSettings& S)
{
    double minutes = 0;
    // Unreadable text and a step of zero or less get separate messages, and both focus DeltaTime.
    // The multiplier is judged only after the step has passed.
    if (!ParseRunNumber(S.DeltaTime, minutes))
        return TRunCheck::Error(TRunField::DeltaTime,
                                QStringLiteral("Bitte geben Sie einen gültigen Wert für den Zeitschritt an"));
    if (!(minutes > 0))
        return TRunCheck::Error(TRunField::DeltaTime,
                                QStringLiteral("Bitte geben Sie einen Wert>0 für den Zeitschritt an"));
    if (const QString fault = TimeMultiplierFault(S.Multiplier); !fault.isEmpty())
        return TRunCheck::Error(TRunField::Multiplier, fault);
    return {};
}

TRunCheck CheckGroundwater(const TThermModel& M, const TRunSettings& S, const TGWProgress& Progress)
{
    // Groundwater settings whose transport grows without bound on this mesh
    // and with this time step would end in absurd temperatures or an abort.
    if (!M.MainLoop()->UseGW() || !M.GW()) return {};
    double minutes = 0;
    // The result is ignored: in both chains CheckTimes has already refused a step that is no
    // positive number, so minutes is set here.
    ParseRunNumber(S.DeltaTime, minutes);
    // A DefFA that is not finite or lies outside 0..100 is replaced by 10, e.g. 150 gives 10 and
    // 35 stays 35.
    const double water = std::isfinite(M.DefFA()) && M.DefFA() >= 0 && M.DefFA() <= 100 ? M.DefFA() : 10;
    // The step goes in as seconds, e.g. 60 minutes give 3600.
    const TGWRefusal r = M.GW()->StabilityRefusal(water, minutes * 60, Progress);
    if (!r.Refused()) return {};
    TRunCheck c = Information(r.Message);
    // A period shorter than the solver's step can also be mended on the run page.
    if (r.Field == TGWRefusal::TimeForGrid && M.GW()->TimeForGrid() < minutes * 60) c.Field = TRunField::DeltaTime;
    return c;
}

} // namespace

TRunCheck CheckSaving(const TRunSettings& S)
{
    const int n = S.CountMonthsToSave();
    // With no month chosen, a question is asked only when the warning is on and the user has not
    // yet chosen Ignore. Otherwise nothing is saved, and the folder and name are not checked.
    if (n == 0) {
        if (WarnOnEmptyAutosave && !S.IgnoreNoMonths) {
            TRunCheck c;
            c.Kind = TRunCheckKind::AskAbortIgnore;
            c.Message =
                QStringLiteral("Sie haben keine Monate zum automatischen Abspeichern des Feldes ausgewählt.");
            return c;
        }
        return {};
    }
    // isDir also refuses a path that names a file or a folder that does not exist.
    if (S.DataDir.isEmpty() || !QFileInfo(S.DataDir).isDir())
        return TRunCheck::Error(
            TRunField::DataDir,
            QStringLiteral("Bitte geben Sie ein Verzeichnis zum Abspeichern des Felds an."));
    if (S.DataFile.isEmpty())
        return TRunCheck::Error(
            TRunField::DataFile,
            QStringLiteral("Bitte geben Sie einen Dateinamen zum Abspeichern des Felds an."));
    // The empty name is refused above because DataFileStemFault finds nothing wrong with an empty
    // stem.
    if (const QString fault = DataFileStemFault(S.DataFile); !fault.isEmpty())
        return TRunCheck::Error(TRunField::DataFile, fault);
    return {};
}

// Each check is wrapped in a lambda, so a later check, such as CheckRunRanges parsing the duration
// again, never runs after an earlier one has failed.
TRunCheck CheckFreshRun(const TThermModel& Model, int LoadProfileCount, const TRunSettings& Settings,
                        const TGWProgress& Progress)
{
    // The ranges before the groundwater's stability: its search takes the
    // step and the aquifer as they are, measures on the mesh and may take seconds.
    for (const auto& check : std::initializer_list<std::function<TRunCheck()>>{
             [&] { return CheckDuration(Settings); }, [&] { return CheckModel(Model, LoadProfileCount); },
             [&] { return CheckTimes(Settings); }, [&] { return CheckRunRanges(Model, Settings); },
             [&] { return CheckGroundwater(Model, Settings, Progress); }, [&] { return CheckSaving(Settings); }})
        if (TRunCheck c = check(); !c.Ok()) return c;
    return {};
}

bool RunStepChanged(const TThermModel& Model, const TRunSettings& Settings)
{
    // DeltaTime is in seconds, so the typed minutes are compared after they are multiplied by 60.
    const double deltaTime = Model.FieldModel()->DeltaTime();
    double minutes = 0;
    if (!ParseRunNumber(Settings.DeltaTime, minutes)) return true;
    // The relative tolerance absorbs rounding. A stored 600 s against a typed "10" differs by 0,
    // while "10,0000001" gives 6e-6 s, which is above 600 × 1e-9 = 6e-7, so the step counts as
    // changed.
    return std::abs(minutes * 60 - deltaTime) > 1e-9 * std::abs(deltaTime) ||
           Settings.Multiplier != Model.MainLoop()->FieldMultiplier();
}

TRunCheck CheckContinuedRun(const TThermModel& Model, const TRunSettings& Settings, const TGWProgress& Progress)
{
    // When the step is unchanged, the duration, mesh and ranges are not checked again; only the
    // saving is.
    if (RunStepChanged(Model, Settings)) {
        // The ranges with the duration the run has, whatever the page shows.
        TRunSettings own = Settings;
        // Endtime is in seconds, and / 86400 gives days, e.g. 31536000 s give 365. It is written
        // as text because CheckRunRanges parses Duration as it parses typed input.
        own.Duration = FloatToStr(Model.MainLoop()->TimeEngine().Endtime() / 86400);
        // CheckTimes and CheckGroundwater keep Settings, since only the duration is replaced.
        for (const auto& check : std::initializer_list<std::function<TRunCheck()>>{
                 [&] { return CheckTimes(Settings); }, [&] { return CheckRunRanges(Model, own); },
                 [&] { return CheckGroundwater(Model, Settings, Progress); }})
            if (TRunCheck c = check(); !c.Ok()) return c;
    }
    // The saving is checked in either case, because months, folder or name may be changed for the
    // run that goes on.
    return CheckSaving(Settings);
}
