// The plan's isotherms are made off the window's thread: the plan shows the lines it
// had until the new ones arrive and then paints again; nothing is recomputed while a
// run steps; a plan closed while a job works is not called back.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "PlanTestUtil.h"
#include "model/contours/ContourRefresh.h"
#include "model/run/MainLoopObj.h"
#include "model/time/TimeEngineObj.h"
#include "model/contours/MVContourObj.h"

#include <cmath>
#include <functional>
#include <thread>

namespace {

// Runs the event loop until Pred holds; false after a generous limit, so that a
// fault fails the test instead of hanging it.
bool RunEventsUntil(const std::function<bool()>& Pred)
{
    QDeadlineTimer limit(60000);
    while (!Pred()) {
        if (limit.hasExpired()) return false;
        QCoreApplication::processEvents();
        std::this_thread::yield();
    }
    return true;
}

class TPlanContoursJobTest : public TPlanTest
{
protected:
    void SetUp() override
    {
        TPlanTest::SetUp();
        const int n = 6;
        for (int r = 0; r <= n; ++r)
            for (int c = 0; c <= n; ++c) FE().NodesList().Add(std::make_unique<TNode>(c * 5.0, r * 5.0));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const int a = r * (n + 1) + c;
                AddTriangle(a, a + 1, a + n + 2);
                AddTriangle(a, a + n + 2, a + n + 1);
            }
        SetValues(0);
        View->SetProject(Project.get());
        View->Mapping().SetTransform(QTransform::fromTranslate(100, 300));
    }
    void SetValues(double Phase)
    {
        for (int k = 0; k < FE().NodeCount(); ++k) {
            TNode& p = *FE().GetNodes(k);
            p.SetFatT0(10);
            p.SetFCustom(10 + 3 * std::sin(p.X() / 7 + Phase) * std::cos(p.Y() / 9));
        }
    }
    bool Arrived() { return !Model().ContoursPending(); }
    // The first line's points: a refresh replaces them.
    std::vector<D2D_POINT_2F> FirstLine() { return Model().ContourMap()->Lines(0)->DPIPoints; }
};

TEST_F(TPlanContoursJobTest, ThePlanShowsTheLastLinesUntilTheNewOnesArriveThenPaintsThem)
{
    View->ListViewMapItemChecked(plContours, true);
    // Switching the layer on only asks for the lines.
    EXPECT_TRUE(Model().ContoursPending());
    EXPECT_EQ(Model().ContourMap()->TheLines.Count(), 0);
    ASSERT_TRUE(RunEventsUntil([this] { return Arrived(); }));
    ASSERT_GT(Model().ContourMap()->TheLines.Count(), 0);
    Paint();
    EXPECT_TRUE(View->ContourLayer().LastPaintRedrew());

    SetValues(1.1);
    const std::vector<D2D_POINT_2F> before = FirstLine();
    const std::uint64_t generation = ContourRefreshGeneration();
    View->RefreshContours();
    EXPECT_TRUE(Model().ContoursPending());
    // Meanwhile the plan paints the lines it had, from its layer.
    Paint();
    EXPECT_FALSE(View->ContourLayer().LastPaintRedrew());
    EXPECT_EQ(ContourRefreshGeneration(), generation);
    EXPECT_EQ(FirstLine().size(), before.size());

    ASSERT_TRUE(RunEventsUntil([this] { return Arrived(); }));
    EXPECT_GT(ContourRefreshGeneration(), generation);
    EXPECT_TRUE(View->PendingRepaint().isNull());
    Paint();
    EXPECT_TRUE(View->ContourLayer().LastPaintRedrew());
    EXPECT_TRUE(Host.Lines.isEmpty());
}

TEST_F(TPlanContoursJobTest, NothingIsRecomputedWhileTheRunStepsTheLinesFollowWhenItPauses)
{
    View->ListViewMapItemChecked(plContours, true);
    ASSERT_TRUE(RunEventsUntil([this] { return Arrived(); }));
    const std::vector<D2D_POINT_2F> before = FirstLine();

    TTimeEngine& engine = Model().MainLoop()->TimeEngine();
    engine.SetStartTime(0);
    engine.SetTimeStep(3600);
    engine.SetEndtime(10 * 3600);
    engine.SetCurrentTime(0);
    engine.SetFinished(false);
    // Only the steps themselves: the calendar handlers need a prepared run.
    engine.OnDayChanged = engine.OnMonthChanged = engine.OnYearChanged = nullptr;
    bool pendingInStep = false;
    int steps = 0;
    engine.OnNextTimeStep = [&](TObject*) {
        SetValues(2.0 + steps);
        Model().MainLoop()->SetIsDirty(true); // as every step leaves it
        // The run's displays paint between steps.
        View->RefreshContours();
        Paint();
        pendingInStep = pendingInStep || Model().ContoursPending();
        if (++steps == 3) engine.SetAborted(true);
    };
    engine.Cont();
    engine.OnNextTimeStep = nullptr;
    EXPECT_FALSE(pendingInStep);
    QCoreApplication::processEvents();
    EXPECT_EQ(FirstLine().size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), FirstLine().begin(),
                           [](D2D_POINT_2F A, D2D_POINT_2F B) { return A.x == B.x && A.y == B.y; }));

    // Paused: the next paint asks for the lines of the last values.
    ASSERT_TRUE(Model().RunActive());
    Paint();
    EXPECT_TRUE(Model().ContoursPending());
    ASSERT_TRUE(RunEventsUntil([this] { return Arrived(); }));
    const std::vector<D2D_POINT_2F> after = FirstLine();
    Model().RefreshContourMap();
    ASSERT_EQ(after.size(), FirstLine().size());
    EXPECT_TRUE(std::equal(after.begin(), after.end(), FirstLine().begin(),
                           [](D2D_POINT_2F A, D2D_POINT_2F B) { return A.x == B.x && A.y == B.y; }));
}

TEST_F(TPlanContoursJobTest, APlanClosedWhileItsLinesAreMadeIsNotCalledBack)
{
    View->ListViewMapItemChecked(plContours, true);
    View.reset();
    Model().WaitForContours();
    EXPECT_GT(Model().ContourMap()->TheLines.Count(), 0);
    // And a project closed while they are made takes its job along.
    View = std::make_unique<TPlanView>(nullptr, &Host);
    View->SetProject(Project.get());
    View->ListViewMapItemChecked(plContours, true);
    View->SetProject(nullptr);
    Project.reset();
    QCoreApplication::processEvents();
}

} // namespace
