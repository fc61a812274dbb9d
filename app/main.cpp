// The program: start-up in its fixed order, then the main window and the
// event loop until the main window closes. With --check-installation it
// reports instead whether what it needs lies beside it, and ends.
#include "ui/app/InstallationCheck.h"
#include "ui/app/MainWindowPlacement.h"
#include "ui/app/StartUp.h"
#include "ui/common/KPApplication.h"
#include "ui/mainwindow/FormLoad.h"

#include <cstdio>

int main(int argc, char** argv)
{
    TKPApplication app(argc, argv);
    StartUp(app);
    if (QCoreApplication::arguments().contains(CheckInstallationSwitch())) {
        const TInstallationReport report = CheckInstallation();
        std::fputs(report.Text().toLocal8Bit().constData(), stdout);
        return report.Complete() ? 0 : 1;
    }
    // The main window is the first window; closing it ends the program.
    TFormLoad window;
    ShowMainWindow(window);
    return app.exec();
}
