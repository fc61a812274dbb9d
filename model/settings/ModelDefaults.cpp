#include "model/settings/ModelDefaults.h"

#include <QDir>
#include <QStandardPaths>

#include "model/base/SafeFile.h"

double DefaultLambda = DefaultLambda0;
double DefaultRhoCP = DefaultRhoCP0;
double NodeBHERadialDist = NodeBHERadialDist0;

// Paths depend on the environment, which is only settled once main runs:
// ResetModelDefaults fills them.
QString HeatpumpsFile;
QString BHETypesFile;

QString DefaultListFileFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir(data).filePath(QStringLiteral("Mirvatek"));
    // The program's own folder: the first save of a list makes it, wherever
    // its name was taken from. A list the settings place elsewhere needs an
    // existing folder.
    SetOwnDataFolders({folder});
    return folder;
}

void ResetModelDefaults()
{
    DefaultLambda = DefaultLambda0;
    DefaultRhoCP = DefaultRhoCP0;
    NodeBHERadialDist = NodeBHERadialDist0;
    const QDir folder(DefaultListFileFolder());
    HeatpumpsFile = folder.filePath(QStringLiteral("heatpumps.kph"));
    BHETypesFile = folder.filePath(QStringLiteral("bhetypes.xml"));
}
