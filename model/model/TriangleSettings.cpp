#include "model/model/TriangleSettings.h"

#include "model/mesh/TriangleComp.h"
#include "model/settings/KPSettings.h"

TTriangleWrapper TriangleFromProgramSettings()
{
    TTriangleWrapper W;
    W.SetPathToExe(TriangleLocation);
    W.SetCommandLineParams(TriangleParameter);
    W.OnSettingsChosen = StoreTriangleSettings;
    return W;
}

void StoreTriangleSettings(const TTriangleWrapper& Wrapper)
{
    TriangleLocation = Wrapper.PathToExe();
    TriangleParameter = Wrapper.CommandLineParams();
    ProgramSettings().WriteSettings();
}
