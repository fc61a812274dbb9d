// Which profile a run reports on: the shown one while a probe runs on it,
// else the one most probes run on.
#include "model/base/MVStreamList.h"
#include "model/loads/LoadObject.h"
#include "model/run/RunProfile.h"

#include <gtest/gtest.h>

TEST(RunProfile, TheShownProfileOnlyWhileAProbeRunsOnIt)
{
    TMVObjectList profiles;
    TLoadObj* a = profiles.Add(std::make_unique<TLoadObj>());
    TLoadObj* b = profiles.Add(std::make_unique<TLoadObj>());
    TLoadObj* c = profiles.Add(std::make_unique<TLoadObj>());
    const struct {
        const char* Name;
        TLoadObj* Current;
        std::vector<int> Probes;
        TLoadObj* Reported;
    } cases[] = {
        {"a probe on the shown profile", b, {0, 0, 1}, b},
        {"none on the shown profile: the most used", c, {1, 0, 1}, b},
        {"equals: the first", c, {1, 0}, a},
        {"no probe on any profile", c, {-1, 7}, c},
        {"no probes", b, {}, b},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(ReportedProfile(&profiles, k.Current, k.Probes), k.Reported);
    }
    EXPECT_EQ(ReportedProfile(nullptr, a, {1}), a);
}
