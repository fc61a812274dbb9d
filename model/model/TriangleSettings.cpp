#include "model/model/TriangleSettings.h"

#include "model/mesh/TriangleComp.h"
#include "model/settings/GeneratorLocation.h"
#include "model/settings/KPSettings.h"

TTriangleWrapper TriangleFromProgramSettings(QStringList* Hints)
{
    TTriangleWrapper W;
    W.SetPathToExe(MeshGeneratorInUse().Path);
    if (Hints) {
        if (const QString note = TakeGeneratorFallbackNote(); !note.isEmpty()) *Hints << note;
    }
    W.SetCommandLineParams(TriangleParameter);
    W.OnSettingsChosen = StoreTriangleSettings;
    return W;
}

void StoreTriangleSettings(const TTriangleWrapper& Wrapper)
{
    // The settings object reads the store when it is first made: made after
    // the choice, it would read the old choice back over it.
    TProgramSettings& settings = ProgramSettings();
    ChooseTriangleLocation(MeshGeneratorInUse().Path, Wrapper.PathToExe());
    TriangleParameter = Wrapper.CommandLineParams();
    settings.WriteSettings();
}
