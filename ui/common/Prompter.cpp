/*
 * The headless prompter's answers, the access to whichever prompter is installed, and helpers
 * built on top of it. Every helper here calls Prompter() again on each use, so it follows whatever
 * InstallPrompter set last. SaveFileNameChecked completes a save name with its suffix and asks
 * about overwriting through the same prompter. QtFileFilter turns the program's
 * "Description|patterns" form into Qt's filter string. TPromptsBridge lets the model's messages
 * and questions reach the user by the same path.
 */
#include "ui/common/Prompter.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

// Reports Cancel even when Buttons holds no Cancel button, so the bridge's AskYesNo gets
// TPromptResult::Cancel from a headless prompter.
QMessageBox::StandardButton TPrompter::MessageDlg(const QString& Text, TMsgDlgType Kind,
                                                  QMessageBox::StandardButtons Buttons,
                                                  QMessageBox::StandardButton Default)
{
    (void)Text;
    (void)Kind;
    (void)Buttons;
    (void)Default;
    return QMessageBox::Cancel;
}

// Value is left as the caller passed it, so text read after a false return is the caller's own.
bool TPrompter::InputQuery(const QString& Caption, const QString& Prompt, QString& Value)
{
    (void)Caption;
    (void)Prompt;
    (void)Value;
    return false;
}

QString TPrompter::OpenFileName(const QString& Caption, const QString& FileName, const QString& Filter)
{
    (void)Caption;
    (void)FileName;
    (void)Filter;
    return QString();
}

// The empty name makes SaveFileNameChecked return at its first check, so no overwrite question is
// ever asked headless.
QString TPrompter::SaveFileName(const QString& Caption, const QString& FileName, const QString& Filter,
                                const QString& DefaultSuffix)
{
    (void)Caption;
    (void)FileName;
    (void)Filter;
    (void)DefaultSuffix;
    return QString();
}

QString TPrompter::ExistingDirectory(const QString& Caption, const QString& Folder)
{
    (void)Caption;
    (void)Folder;
    return QString();
}

// Dialog is never shown, so nothing it does on acceptance runs.
int TPrompter::ExecDialog(QDialog& Dialog)
{
    (void)Dialog;
    return QDialog::Rejected;
}

QWidget* TPrompter::DialogParent()
{
    // Null when no window of the application is active; dialogs then open without a parent.
    return QApplication::activeWindow();
}

TPrompter& Prompter()
{
    return TModelHooks<TPrompter>::Get();
}

void InstallPrompter(TPrompter* Impl)
{
    TModelHooks<TPrompter>::Install(Impl);
}

QString SaveFileNameChecked(const QString& Caption, const QString& FileName, const QString& Filter,
                            const QString& DefaultSuffix)
{
    QString name = Prompter().SaveFileName(Caption, FileName, Filter, DefaultSuffix);
    // Returned as is when the dialog was cancelled, no suffix is wanted, or the name already has
    // any extension: "v1.2" counts as having the extension "2" and is not completed.
    if (name.isEmpty() || DefaultSuffix.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
    // A dialog that did not complete the name (a native one may not) asked
    // about the name as typed, not about the file that will be written.
    name += QLatin1Char('.') + DefaultSuffix;
    if (!QFileInfo::exists(name)) return name;
    // No is the default, so Enter alone never replaces the file; No, Esc and a headless Cancel all
    // give an empty name.
    const QMessageBox::StandardButton answer = Prompter().MessageDlg(
        QStringLiteral("Die Datei \"%1\" ist bereits vorhanden.\nSoll sie ersetzt werden?")
            .arg(QDir::toNativeSeparators(name)),
        TMsgDlgType::mtConfirmation, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes ? name : QString();
}

// Example: "Messdaten (*.txt)|*.txt;*.CSV" gives "Messdaten (*.txt *.TXT *.CSV *.csv)"; several
// pairs are joined by ";;", and an empty input gives an empty filter.
QString QtFileFilter(const QString& DescriptionsAndPatterns)
{
    const QStringList parts = DescriptionsAndPatterns.split(QLatin1Char('|'));
    QStringList filters;
    // Reads the parts in pairs; a last description without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // Qt reads the patterns from the last parentheses: drop the ones of the description.
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        QStringList patterns;
        for (const QString& p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Keeps the first spelling of each pattern and adds the other cases once, in the order
            // typed, lower, upper.
            for (const QString& v : {p.trimmed(), p.trimmed().toLower(), p.trimmed().toUpper()})
                if (!patterns.contains(v)) patterns << v;
        }
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

void TPromptsBridge::ShowMessage(const QString& Text)
{
    Prompter().ShowMessage(Text);
}

void TPromptsBridge::ShowError(const QString& Text)
{
    Prompter().ShowError(Text);
}

TPromptResult TPromptsBridge::AskYesNo(const QString& Text)
{
    const auto b = Prompter().MessageDlg(Text, TMsgDlgType::mtConfirmation, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes);
    // Any other answer, such as NoButton from Esc, counts as Cancel.
    return b == QMessageBox::Yes ? TPromptResult::Yes : b == QMessageBox::No ? TPromptResult::No
                                                                            : TPromptResult::Cancel;
}

TPromptResult TPromptsBridge::AskYesNoCancel(const QString& Text)
{
    const auto b = Prompter().MessageDlg(Text, TMsgDlgType::mtConfirmation,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    return b == QMessageBox::Yes ? TPromptResult::Yes : b == QMessageBox::No ? TPromptResult::No
                                                                            : TPromptResult::Cancel;
}
