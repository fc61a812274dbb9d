/*
 * Shows the prompter's dialogs with Qt, each one modal over DialogParent() and answered only after
 * the user closes it. Message and task dialogs are QMessageBoxes whose caption and icon come from
 * the message kind. The answer is read from the clicked button once exec() returns. The file and
 * folder dialogs start where FileDialogStart says and take their filters through QtFileFilter. The
 * input query gets its dialog from SetUpInputQuery, which widens the dialog to fit its caption.
 */
#include "ui/common/QtPrompter.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLayout>
#include <QPushButton>

#include "ui/common/ButtonTexts.h"
#include "ui/common/WindowPlacement.h"

#include <vector>

namespace {

// mtCustom, and any value outside the enumerators, gets a fixed general caption.
QString KindCaption(TMsgDlgType Kind)
{
    switch (Kind) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Warnung");
    case TMsgDlgType::mtError: return QStringLiteral("Fehler");
    case TMsgDlgType::mtInformation: return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Bestätigen");
    case TMsgDlgType::mtCustom: break;
    }
    return QStringLiteral("Mirvatek KP");
}

// mtCustom gets no icon, so ShowMessage shows a plain box.
QMessageBox::Icon KindIcon(TMsgDlgType Kind)
{
    switch (Kind) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    case TMsgDlgType::mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// ShowMessage uses the general caption without an icon; ShowError uses "Fehler" with the critical
// icon.
void TQtPrompter::ShowMessage(const QString& Text)
{
    MessageDlg(Text, TMsgDlgType::mtCustom, QMessageBox::Ok, QMessageBox::Ok);
}

void TQtPrompter::ShowError(const QString& Text)
{
    MessageDlg(Text, TMsgDlgType::mtError, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton TQtPrompter::MessageDlg(const QString& Text, TMsgDlgType Kind,
                                                    QMessageBox::StandardButtons Buttons,
                                                    QMessageBox::StandardButton Default)
{
    QMessageBox box(KindIcon(Kind), KindCaption(Kind), Text, Buttons, DialogParent());
    // With NoButton, Qt picks the default button itself.
    if (Default != QMessageBox::NoButton) box.setDefaultButton(Default);
    SetGermanButtonTexts(box);
    box.exec();
    // When the box was closed without a click, clickedButton() is null.
    return box.standardButton(box.clickedButton());
}

// All buttons take the accept role and the answer is found by comparing pointers. With Buttons
// {"Speichern", "Verwerfen"} and DefaultButton 5, no default is set and a click on "Verwerfen"
// returns 1.
int TQtPrompter::TaskDialog(TTaskDialogSpec& Spec)
{
    QMessageBox box(KindIcon(Spec.Kind), Spec.Caption, Spec.Instruction, QMessageBox::NoButton, DialogParent());
    box.setInformativeText(Spec.Text);
    std::vector<QPushButton*> buttons;
    for (const QString& caption : Spec.Buttons) buttons.push_back(box.addButton(caption, QMessageBox::AcceptRole));
    if (Spec.DefaultButton >= 0 && Spec.DefaultButton < int(buttons.size()))
        box.setDefaultButton(buttons[size_t(Spec.DefaultButton)]);
    QCheckBox* check = nullptr;
    if (!Spec.VerificationText.isEmpty()) {
        // Parented to the box, so it is destroyed with the box when the method returns.
        check = new QCheckBox(Spec.VerificationText, &box);
        check->setChecked(Spec.VerificationChecked);
        box.setCheckBox(check);
    }
    box.exec();
    // Read before the box, and with it the check box, goes out of scope.
    if (check) Spec.VerificationChecked = check->isChecked();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return int(i);
    return -1;
}

void SetUpInputQuery(QInputDialog& Dialog, const QString& Caption, const QString& Prompt, const QString& Value)
{
    Dialog.setWindowTitle(Caption);
    Dialog.setLabelText(Prompt);
    Dialog.setTextValue(Value);
    Dialog.setOkButtonText(GermanButtonText(QDialogButtonBox::Ok));
    Dialog.setCancelButtonText(GermanButtonText(QDialogButtonBox::Cancel));
    // A narrow query would have its caption cut by the title bar
    // ("Bekan…tragen"). The dialog's own layout fixes the window to its
    // minimum size, a minimum width set before included: it is built now and
    // then leaves a width of our own in place.
    (void)Dialog.minimumSizeHint();
    if (QLayout* l = Dialog.layout()) l->setSizeConstraint(QLayout::SetDefaultConstraint);
    // Raises the minimum width to the bold title's width plus room for the title-bar buttons,
    // capped at the screen's free width; it never lowers a minimum that is already wider.
    FitWidthToTitle(Dialog);
}

bool TQtPrompter::InputQuery(const QString& Caption, const QString& Prompt, QString& Value)
{
    QInputDialog dlg(DialogParent());
    SetUpInputQuery(dlg, Caption, Prompt, Value);
    if (dlg.exec() != QDialog::Accepted) return false;
    // Value changes only on acceptance.
    Value = dlg.textValue();
    return true;
}

QString FileDialogStart(const QString& FileName)
{
    if (!FileName.isEmpty() && QFileInfo(FileName).isAbsolute()) return FileName;
    // Example: "daten/probe.kpm" becomes that path inside the home folder.
    return QDir(QDir::homePath()).filePath(FileName);
}

QString TQtPrompter::OpenFileName(const QString& Caption, const QString& FileName, const QString& Filter)
{
    // The static dialog returns an empty name on cancel.
    return QFileDialog::getOpenFileName(DialogParent(), Caption, FileDialogStart(FileName),
                                        QtFileFilter(Filter));
}

QString TQtPrompter::SaveFileName(const QString& Caption, const QString& FileName, const QString& Filter,
                                  const QString& DefaultSuffix)
{
    // The dialog completes the name with the suffix before it asks about
    // overwriting, so "foo" is asked about as "foo.kpm".
    QFileDialog dlg(DialogParent(), Caption, FileDialogStart(FileName), QtFileFilter(Filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(DefaultSuffix);
    if (dlg.exec() != QDialog::Accepted) return QString();
    const QStringList files = dlg.selectedFiles();
    // Guards against an accepted dialog that reports no selected file.
    return files.isEmpty() ? QString() : files.first();
}

QString TQtPrompter::ExistingDirectory(const QString& Caption, const QString& Folder)
{
    return QFileDialog::getExistingDirectory(DialogParent(), Caption, FileDialogStart(Folder));
}

bool TQtPrompter::ChooseFont(QFont& Font)
{
    bool ok = false;
    // Font serves as the dialog's starting choice and is overwritten only when the user confirms.
    const QFont chosen = QFontDialog::getFont(&ok, Font, DialogParent(), QStringLiteral("Schriftart"));
    if (ok) Font = chosen;
    return ok;
}

int TQtPrompter::ExecDialog(QDialog& Dialog)
{
    // Returns whatever code the dialog ended with, including a custom code passed to done().
    return Dialog.exec();
}
