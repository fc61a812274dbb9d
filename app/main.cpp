// The program: start-up in its fixed order, then the main window and the
// event loop until the main window closes. With --check-installation it
// reports instead whether what it needs lies beside it, and ends; that path
// makes no window-system connection, so it works on a server or in a
// container without a display.
#include "ui/app/InstallationCheck.h"
#include "ui/app/MainWindowPlacement.h"
#include "ui/app/StartUp.h"
#include "ui/common/KPApplication.h"
#include "ui/mainwindow/FormLoad.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    if (AsksForInstallationCheck(argc, argv)) {
        QCoreApplication app(argc, argv);
        return RunInstallationCheck();
    }
    TKPApplication app(argc, argv);
    StartUp(app);
    // The main window is the first window; closing it ends the program.
    TFormLoad window;
    ShowMainWindow(window);
    return app.exec();
}
