/*
 * Counts the probes whose index in ProbeProfiles points at each profile of Profils, ignoring
 * indices outside the list. Current wins while it has a user; otherwise the most-used profile is
 * returned. A Current that is not in Profils counts as unused.
 */
#include "model/run/RunProfile.h"

#include "model/base/MVStreamList.h"
#include "model/loads/LoadObject.h"

#include <algorithm>

TLoadObj* ReportedProfile(const TMVObjectList* Profils, TLoadObj* Current, const std::vector<int>& ProbeProfiles)
{
    if (!Profils || Profils->Count() == 0) return Current;
    std::vector<int> users(static_cast<size_t>(Profils->Count()), 0);
    for (const int p : ProbeProfiles)
        if (p >= 0 && p < Profils->Count()) ++users[static_cast<size_t>(p)];
    const int current = Current ? Profils->IndexOf(Current) : -1;
    if (current >= 0 && users[static_cast<size_t>(current)] > 0) return Current;
    const auto most = std::max_element(users.begin(), users.end());
    // No probe has a valid index, so Current is kept, even when it is null.
    if (*most == 0) return Current;
    return dynamic_cast<TLoadObj*>(Profils->Items(static_cast<int>(most - users.begin())));
}
