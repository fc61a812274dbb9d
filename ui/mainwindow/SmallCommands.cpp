/*
 * Carries out the main window's small commands: the options dialog, the help page, the about box,
 * the fluid table, showing the results folder and visiting the web site. Each URL these commands
 * open goes through one replaceable opener, which by default hands it to the desktop services.
 */
#include "ui/mainwindow/SmallCommands.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/base/SafeFile.h"
#include "model/settings/KPSettings.h"
#include "model/settings/WorkFolder.h"
#include "plan/PlanView.h"
#include "ui/common/Prompter.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/version/ApplicationInfo.h"

TSmallCommands::TSmallCommands(TFormLoad& Window) : QObject(&Window), FWindow(Window) {}

std::function<bool(const QUrl&)>& TSmallCommands::UrlOpener()
{
    // A function-local static gives one opener for the whole process, returned by reference so a
    // caller can replace it; the help, folder and web site commands all call through it.
    static std::function<bool(const QUrl&)> opener = [](const QUrl& Url) { return QDesktopServices::openUrl(Url); };
    return opener;
}

void TSmallCommands::ToolsOptionsExecute()
{
    // Only an accepted options edit rebuilds the plan's node items and repaints, so the plan picks
    // up the edited settings.
    if (!ProgramSettings().Edit()) return;
    FWindow.PlanView()->BuildNodeItems();
    FWindow.PlanView()->Repaint();
}

// The help is copied from its resource into the work temp folder and the copy is opened; true only
// when every step worked. Each failure gets its own error, in order: the temp folder name, an
// empty page, the write, then the opener.
bool TSmallCommands::Inhalt1Click()
{
    QFile source(HelpResource());
    QByteArray page;
    // A resource that cannot be opened leaves page empty, and that is reported below as a failed
    // write to target.
    if (source.open(QIODevice::ReadOnly)) page = source.readAll();
    QString target;
    try {
        target = QDir(WorkTempDir()).filePath(QStringLiteral("kp-hilfe.html"));
    } catch (const EKPError& e) {
        Prompter().ShowError(e.Message());
        return false;
    }
    if (page.isEmpty()) {
        Prompter().ShowError(Format(QStringLiteral("Die Hilfe konnte nicht nach %s geschrieben werden."), {target}));
        return false;
    }
    try {
        ClearWorkFileName(target);
        WriteFileBytes(target, page);
    } catch (const EKPError& e) {
        Prompter().ShowError(e.Message());
        return false;
    }
    if (!UrlOpener()(QUrl::fromLocalFile(target))) {
        Prompter().ShowError(Format(QStringLiteral("Die Hilfe %s konnte nicht geöffnet werden."), {target}));
        return false;
    }
    return true;
}

void TSmallCommands::Info1Click()
{
    TMVAppInfo info;
    SetMainWindowAppInfo(info);
    info.AboutDlg(&FWindow);
}

void TSmallCommands::FluidEingeschaften1Click()
{
    // Does nothing until the window has assigned FluidTable.
    if (FluidTable) FluidTable();
}

void TSmallCommands::imExploreranzeigen1Click()
{
    const QString dir = FWindow.SimulationCard()->EdtDataDir->text();
    // An empty field or a path that is not an existing folder opens nothing and shows no error.
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return;
    UrlOpener()(QUrl::fromLocalFile(dir));
}

void TSmallCommands::BtnVisitWebsiteClick()
{
    UrlOpener()(QUrl(WebsiteAddress()));
}
