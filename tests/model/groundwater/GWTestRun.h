#pragma once

#include "model/model/MainModelObj.h"

// A run of the model from 1 January 2027 for End seconds in steps of Step
// seconds, the finite-element step the same and the groundwater moved as
// its transport step says; set up with InitModel, ready to Run.
inline void PrepareGWRun(TThermModel& M, double Step, double End)
{
    M.MainLoop()->SetUseGW(true);
    TTimeEngine& e = M.MainLoop()->TimeEngine();
    e.SetRealStartTime(EncodeDate(2027, 1, 1));
    e.SetStartTime(0);
    e.SetCurrentTime(0);
    e.SetTimeStep(Step);
    e.SetEndtime(End);
    M.FieldModel()->SetDeltaTime(Step);
    M.MainLoop()->SetFieldMultiplier(1);
    M.MainLoop()->SetAdvekCounter(0);
    M.InitModel();
}
