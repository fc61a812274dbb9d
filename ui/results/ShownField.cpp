/*
 * Records which thermal model and which simulated second the shown isotherm field belongs to. It
 * answers with that second later only while the model still matches: same object, same first-node
 * address and same node count. Otherwise it returns 0 for a field no run has written and Unknown
 * for anything else. FieldFileSeconds derives the second from a data file's name.
 */
#include "ui/results/ShownField.h"

#include "model/base/DateTime.h"
#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/model/MainModelObj.h"
#include "model/run/MainLoopObj.h"
#include "model/time/TimeEngineObj.h"
#include "ui/common/UIUtilities.h"

#include <cmath>

namespace {

const void* FirstNode(const TThermModel& Model)
{
    const T2DTriangleTransient& fe = *Model.FieldModel();
    // The first node's address identifies the node array; a new array gives a different address,
    // and an empty mesh gives null.
    return fe.NodeCount() > 0 ? static_cast<const void*>(fe.GetNodes(0)) : nullptr;
}

// The isotherm values a mesh or a project file brought: none yet (a new
// mesh's nodes hold 0), or the initial temperatures of a project saved
// without a run.
bool NoRunsField(const TThermModel& Model)
{
    const T2DTriangleTransient& fe = *Model.FieldModel();
    bool initial = true, none = true;
    // The loop stops as soon as both flags are false.
    for (int k = 0; k < fe.NodeCount() && (initial || none); ++k) {
        const TNode& n = *fe.GetNodes(k);
        initial = initial && n.FCustom() == n.FatT0();
        none = none && n.FCustom() == 0;
    }
    return initial || none;
}

} // namespace

void TShownField::Set(const TThermModel& Model, double Seconds)
{
    FModel = &Model;
    FFirstNode = FirstNode(Model);
    FNodes = Model.FieldModel()->NodeCount();
    FSeconds = Seconds;
}

void TShownField::Clear()
{
    *this = TShownField();
}

double TShownField::Seconds(const TThermModel& Model) const
{
    if (FModel == &Model && FFirstNode == FirstNode(Model) && FNodes == Model.FieldModel()->NodeCount())
        return FSeconds;
    return NoRunsField(Model) ? 0.0 : Unknown;
}

double FieldFileSeconds(const QString& FileName, const TTimeEngine& Engine)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (!ParseDataFileDate(FileName, year, month, day, hour, minute)) return TShownField::Unknown;
    const TDateTime saved = EncodeDateTime(year, month, day, hour, minute, 0, 0);
    // The name keeps whole minutes.
    const double seconds = std::round((saved - Engine.RealStartTime()) * SecsPerDay / 60) * 60;
    // Written as a negation, so a NaN becomes Unknown as well; the end time gets one minute of
    // slack.
    if (!(seconds >= 0 && seconds <= Engine.Endtime() + 60)) return TShownField::Unknown;
    return seconds;
}
