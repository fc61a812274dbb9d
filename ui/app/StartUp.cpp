#include "ui/app/StartUp.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "model/base/ModelUI.h"
#include "model/control/ModelUISet.h"
#include "model/project/StreamClasses.h"
#include "model/settings/KPSettings.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/Prompter.h"
#include "ui/common/QtPrompter.h"
#include "ui/dialogs/SettingsDialogsUI.h"
#include "ui/groundwater/GWGridDialogsUI.h"
#include "ui/heatpump/HeatpumpDialogsUI.h"
#include "ui/loads/ProjectDialogsUI.h"
#include "ui/mesh/MeshDialogsUI.h"
#include "ui/params/ParameterSetDialogsUI.h"
#include "ui/probes/BHEDialogsUI.h"

#include <clocale>

namespace {

void LoadQtTranslation(QApplication& App)
{
    auto* t = new QTranslator(&App);
    if (t->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(t);
    else
        delete t;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/probefield_%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

QLocale ProgramLocale(const QLocale& System)
{
    QLocale l = System;
    if (System.language() == QLocale::C || System.language() == QLocale::AnyLanguage)
        l = QLocale(QLocale::German, QLocale::Germany);
    // Numbers are shown without group separators everywhere (Qt's own widgets
    // and charts take the default locale as it is).
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l;
}

void InstallUIHooks()
{
    // The dialogs live as long as the program; the run display, the gauge window
    // and the monitoring window belong to the main window, which installs them.
    static TQtPrompter prompter;
    static TPromptsBridge prompts;
    static TUISettingsDialogs settingsDialogs;
    static TUIFontDialogs fontDialogs;
    static TBHEDialogsUI bheDialogs;
    static THeatpumpDialogsUI heatpumpDialogs;
    static TParameterSetDialogsUI parameterSetDialogs;
    static TUIGWGridDialogs gwGridDialogs;
    static TUIThermModelDialogs thermModelDialogs;
    static TUITriangleDialogs triangleDialogs;
    static TProjectDialogsUI projectDialogs;
    InstallPrompter(&prompter);
    TModelUISet set;
    set.Prompts = &prompts;
    set.BHEDialogs = &bheDialogs;
    set.HeatpumpDialogs = &heatpumpDialogs;
    set.ParameterSetDialogs = &parameterSetDialogs;
    set.GWGridDialogs = &gwGridDialogs;
    set.ThermModelDialogs = &thermModelDialogs;
    set.TriangleDialogs = &triangleDialogs;
    set.SettingsDialogs = &settingsDialogs;
    set.FontDialogs = &fontDialogs;
    set.ProjectDialogs = &projectDialogs;
    InstallModelUISet(set);
}

void ReadProgramSettings()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Mirvatek"));
    QCoreApplication::setApplicationName(QStringLiteral("KP"));
    InitProgramSettings();
}

void StartUp(QApplication& App)
{
    ReadProgramSettings();
    RegisterStreamClasses();
    QLocale::setDefault(ProgramLocale(QLocale::system()));
    LoadQtTranslation(App);
    std::setlocale(LC_NUMERIC, "C");
    InstallUIHooks();
    NonVisModul();
    // The desktop entry and the icon installed with the program (the icon
    // comes from the resources, which NonVisModul has registered).
    QGuiApplication::setDesktopFileName(QStringLiteral("kp"));
    QApplication::setWindowIcon(ProgramIcon());
}
