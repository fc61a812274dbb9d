#pragma once

#include "ui/common/Prompter.h"

// The prompter of the program: Qt's message boxes and file dialogs with German
// button texts, shown modally over the active window.
// Where a file or folder dialog opens for FileName: an absolute name as it
// is; otherwise in the user's home folder (an empty name: the home folder
// itself). Qt opens it in the working directory, which for a program started
// by the run script is the source tree.
QString FileDialogStart(const QString& FileName);

class QInputDialog;

// The input query's dialog as InputQuery shows it: caption, prompt, value,
// German buttons, and wide enough for its caption.
void SetUpInputQuery(QInputDialog& Dialog, const QString& Caption, const QString& Prompt, const QString& Value);

class TQtPrompter : public TPrompter {
public:
    void ShowMessage(const QString& Text) override;
    void ShowError(const QString& Text) override;
    QMessageBox::StandardButton MessageDlg(const QString& Text, TMsgDlgType Kind, QMessageBox::StandardButtons Buttons,
                                           QMessageBox::StandardButton Default) override;
    int TaskDialog(TTaskDialogSpec& Spec) override;
    bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value) override;
    QString OpenFileName(const QString& Caption, const QString& FileName, const QString& Filter) override;
    QString SaveFileName(const QString& Caption, const QString& FileName, const QString& Filter,
                         const QString& DefaultSuffix) override;
    QString ExistingDirectory(const QString& Caption, const QString& Folder) override;
    bool ChooseFont(QFont& Font) override;
    int ExecDialog(QDialog& Dialog) override;
};
