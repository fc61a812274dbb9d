#include "ui/app/InstallationCheck.h"

#include <QDir>
#include <QFileInfo>

#include "model/settings/KPSettings.h"

QString TInstallationReport::Text() const
{
    return QStringLiteral("Netzgenerator (Triangle): %1 – %2\n")
        .arg(QDir::toNativeSeparators(GeneratorPath),
             GeneratorFound ? QStringLiteral("gefunden")
                            : QStringLiteral("nicht gefunden oder nicht ausführbar"));
}

TInstallationReport CheckInstallation()
{
    TInstallationReport r;
    r.GeneratorPath = TriangleLocation;
    const QFileInfo generator(TriangleLocation);
    r.GeneratorFound = generator.isFile() && generator.isExecutable();
    return r;
}

QString CheckInstallationSwitch()
{
    return QStringLiteral("--check-installation");
}
