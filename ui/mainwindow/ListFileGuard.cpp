/*
 * Guards one list file between reading and writing. Load runs the caller's reader, passes a read
 * list to FSync, and remembers an existing file it could not read. Keeps, Save and NeedsSave check
 * that remembered file and the user's "No" (FDeclined) before they write or merge through FSync.
 * SaveOrAsk wraps Save in a retry loop that turns an exception into a task dialog. Load has to run
 * first, since FKeptFile and FDeclined are set there.
 */
#include "ui/mainwindow/ListFileGuard.h"

#include <QDir>
#include <QFileInfo>

#include "model/base/NumberText.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Prompter.h"

#include <utility>

namespace {

bool SameFile(const QString& A, const QString& B)
{
    // Compares absolute paths, so two relative spellings of one path in the same directory count
    // as one file.
    return QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}

} // namespace

TListFileGuard::TListFileGuard(QString ListName, TListFileFormat Format)
    : FListName(ListName), FSync(std::move(ListName), std::move(Format))
{
}

bool TListFileGuard::Load(const QString& FileName, const std::function<const TMVObjectList&()>& Load)
{
    try {
        // FSync.Loaded is reached only when Load returned, so a failed read leaves the sync state
        // untouched.
        FSync.Loaded(Load());
        return true;
    } catch (...) {
        const QString reason = ErrorMessage(std::current_exception());
        // A list that could not be made where there was no file is no one's data.
        if (!QFileInfo::exists(FileName)) {
            Prompter().ShowError(reason);
            return false;
        }
        // FDeclined is reset, so a new failed load asks again even after an earlier "No".
        FKeptFile = FileName;
        FDeclined = false;
        Prompter().ShowError(
            Format(QStringLiteral(
                       "%s \"%s\" konnte nicht gelesen werden:\n%s\n\nDie Datei bleibt unverändert erhalten. "
                       "Sie wird erst überschrieben, wenn Sie es bestätigen."),
                   {FListName, QDir::toNativeSeparators(FileName), reason}));
        return false;
    }
}

bool TListFileGuard::Keeps(const QString& FileName) const
{
    // A kept file the user deleted, or another FileName, gives false, and Save and NeedsSave fall
    // back to normal merging.
    return !FKeptFile.isEmpty() && SameFile(FileName, FKeptFile) && QFileInfo::exists(FKeptFile);
}

bool TListFileGuard::Save(const QString& FileName, TMVObjectList& List)
{
    if (Keeps(FileName)) {
        // After one "No", every later save of this file returns false without asking again.
        if (FDeclined) return false;
        const QMessageBox::StandardButton answer = Prompter().MessageDlg(
            Format(QStringLiteral(
                       "%s \"%s\" konnte beim Programmstart nicht gelesen werden und ist unverändert "
                       "erhalten.\n\nSoll sie jetzt durch die aktuelle Liste ersetzt werden? Bei „Nein“ "
                       "bleibt die Datei erhalten, und die Änderungen an der Liste gelten nur bis zum "
                       "Programmende."),
                   {FListName, QDir::toNativeSeparators(FileName)}),
            TMsgDlgType::mtWarning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            FDeclined = true;
            return false;
        }
        // Clearing ends the protection, so later saves merge through FSync.Save as usual.
        FKeptFile.clear();
        // The damaged file holds nothing to merge with.
        FSync.Replace(FileName, List);
        return true;
    }
    // Message gives empty text when the merge has nothing to report, and then nothing is shown.
    const QString merged = FSync.Message(FSync.Save(FileName, List));
    if (!merged.isEmpty()) Prompter().ShowMessage(merged);
    return true;
}

bool TListFileGuard::NeedsSave(const QString& FileName, const TMVObjectList& List) const
{
    // The missing-file case is not needed here, because Keeps already requires the file to exist.
    if (Keeps(FileName)) return !FDeclined && FSync.Unsaved(List);
    return FSync.Unsaved(List) || !QFileInfo::exists(FileName);
}

bool TListFileGuard::SaveOrAsk(const QString& FileName, TMVObjectList& List, TListSaveMoment Moment)
{
    const bool closing = Moment == TListSaveMoment::Close;
    // After a change Save runs even with nothing unsaved; only at close is an unchanged list
    // skipped.
    if (closing && !NeedsSave(FileName, List)) return true;
    for (;;) {
        try {
            Save(FileName, List);
            return true;
        } catch (...) {
            TTaskDialogSpec spec;
            spec.Caption = QStringLiteral("Liste nicht gespeichert");
            spec.Instruction = ErrorMessage(std::current_exception());
            spec.Text = closing ? Format(QStringLiteral("%s \"%s\" hat ungespeicherte Änderungen. Ohne "
                                                        "Speichern gehen sie verloren."),
                                         {FListName, QDir::toNativeSeparators(FileName)})
                                : QStringLiteral("Ihre Änderung bleibt in der Liste und wird mit der nächsten "
                                                 "Änderung oder beim Beenden des Programms gespeichert.");
            spec.Kind = TMsgDlgType::mtWarning;
            spec.Buttons = {QStringLiteral("Erneut versuchen"), closing ? QStringLiteral("Ohne Speichern beenden")
                                                                        : QStringLiteral("Später speichern")};
            const int answer = Prompter().TaskDialog(spec);
            // Index 0 is the retry button and 1 the second button. Any other answer returns true
            // after a change and false at close.
            if (answer == 0) continue;
            return answer == 1 || !closing;
        }
    }
}
