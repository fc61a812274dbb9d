/*
 * Builds a report of where the mesh generator is looked for and whether it was found, and runs it
 * from the command line. AsksForInstallationCheck scans argv for the switch. RunInstallationCheck
 * must read the settings before CheckInstallation, since the location comes from them. It then
 * prints the report and returns 0 or 1.
 */
#include "ui/app/InstallationCheck.h"

#include <QDir>

#include "ui/app/StartUp.h"

#include <cstdio>
#include <cstring>

QString TInstallationReport::Text() const
{
    return QStringLiteral("Netzgenerator (Triangle): %1 – %2\n  %3\n")
        .arg(QDir::toNativeSeparators(Generator.Path),
             Generator.Found() ? QStringLiteral("gefunden")
                               : QStringLiteral("nicht gefunden oder nicht ausführbar"),
             Generator.Reason());
}

TInstallationReport CheckInstallation()
{
    return TInstallationReport{MeshGeneratorInUse()};
}

QString CheckInstallationSwitch()
{
    return QStringLiteral("--check-installation");
}

bool AsksForInstallationCheck(int argc, const char* const* argv)
{
    const QByteArray name = CheckInstallationSwitch().toLatin1();
    // The scan starts at 1 to skip the program name; null entries are passed over.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], name.constData()) == 0) return true;
    return false;
}

int RunInstallationCheck()
{
    ReadProgramSettings();
    const TInstallationReport report = CheckInstallation();
    std::fputs(report.Text().toLocal8Bit().constData(), stdout);
    return report.Complete() ? 0 : 1;
}
