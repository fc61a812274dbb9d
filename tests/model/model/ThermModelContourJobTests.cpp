// The model's isotherms made on a worker thread: the same lines as the refresh on
// the calling thread, taken over only when they answer the newest request for the
// same mesh, never requested while a run is active, and nothing left behind when
// the model goes while a job is at work.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "ThermModelTestUtil.h"
#include "model/contours/ContourRefresh.h"
#include "model/run/MainLoopObj.h"
#include "model/time/TimeEngineObj.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

// What a drawing shows of a line.
struct TLineCopy {
    double ZLevel = 0;
    std::vector<D2D_POINT_2F> Points;
    std::vector<TPoint> Rounded;
    bool HasPath = false;
    bool Closed = false;
    TColor Color = 0;
    float Width = 0;
};

struct TMapCopy {
    std::vector<double> Z, X, Y, Data;
    std::vector<TLineCopy> Lines;
};

std::vector<double> Values(const Eigen::MatrixXd& M)
{
    return std::vector<double>(M.data(), M.data() + M.size());
}

TMapCopy CopyOf(const TMVContourMap& Map)
{
    TMapCopy c{Values(Map.Z()), Values(Map.X()), Values(Map.Y()), Values(Map.Data()), {}};
    for (int i = 0; i < Map.TheLines.Count(); ++i) {
        const TContourLine& l = *Map.Lines(i);
        TLineCopy line{l.ZLevel(), l.DPIPoints, l.PtArray, l.D2Path != nullptr, false, l.Color(), l.Width()};
        if (l.D2Path)
            for (const TPathFigure& f : l.D2Path->Figures().Figures) line.Closed = line.Closed || f.Closed;
        c.Lines.push_back(std::move(line));
    }
    return c;
}

// Bit for bit: the worker must not round differently.
void ExpectSame(const TMapCopy& A, const TMapCopy& B)
{
    EXPECT_EQ(A.Z, B.Z);
    EXPECT_EQ(A.X, B.X);
    EXPECT_EQ(A.Y, B.Y);
    EXPECT_EQ(A.Data, B.Data);
    ASSERT_EQ(A.Lines.size(), B.Lines.size());
    for (size_t i = 0; i < A.Lines.size(); ++i) {
        SCOPED_TRACE(i);
        const TLineCopy& a = A.Lines[i];
        const TLineCopy& b = B.Lines[i];
        EXPECT_EQ(a.ZLevel, b.ZLevel);
        ASSERT_EQ(a.Points.size(), b.Points.size());
        EXPECT_EQ(std::memcmp(a.Points.data(), b.Points.data(), a.Points.size() * sizeof(D2D_POINT_2F)), 0);
        EXPECT_TRUE(a.Rounded == b.Rounded);
        EXPECT_EQ(a.HasPath, b.HasPath);
        EXPECT_EQ(a.Closed, b.Closed);
        EXPECT_EQ(a.Color, b.Color);
        EXPECT_EQ(a.Width, b.Width);
    }
}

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

// Plan DIPs of a georeferenced plan: large offsets, a flipped y.
QPointF ToPlan(QPointF P)
{
    return QPointF(4 * (P.x() + 612345.25), -4 * (P.y() - 5234567.5));
}

class ThermModelContourJobTest : public TModelTestBase
{
protected:
    // A wavy field over the fixture mesh, Phase shifting it.
    static void SetValues(TThermModel& M, double Phase)
    {
        T2DTriangleTransient& fe = *M.FieldModel();
        for (int k = 0; k < fe.NodeCount(); ++k) {
            TNode& n = *fe.GetNodes(k);
            n.SetFatT0(10);
            n.SetFCustom(10 + 2 * std::sin(n.X() / 4 + Phase) * std::cos(n.Y() / 5) + 0.05 * k);
        }
    }
    // The model's lines for the values now, made by the refresh on this thread.
    static TMapCopy SyncLines(TThermModel& M)
    {
        M.RefreshContourMap();
        return CopyOf(*M.ContourMap());
    }
    void SetUp() override
    {
        TModelTestBase::SetUp();
        Model = std::make_unique<TThermModel>();
        ImportFixtureMesh(*Model);
        Model->ContourMap()->SetConvertFunction(ToPlan);
        SetValues(*Model, 0);
    }
    void TearDown() override
    {
        Model.reset();
        TModelTestBase::TearDown();
    }
    bool Request(bool* Done, QString* Error = nullptr)
    {
        return Model->RequestContourRefresh(ToPlan, [Done, Error](const QString& E) {
            *Done = true;
            if (Error) *Error = E;
        });
    }

    std::unique_ptr<TThermModel> Model;
};

TEST_F(ThermModelContourJobTest, TheWorkerMakesTheSameLinesAsTheRefreshOnTheCallingThread)
{
    const struct {
        const char* Name;
        TMVContourLineCalc Method;
        bool Delta;
        int Cols, Rows;
    } cases[] = {
        {"triangles, change", lcFe, true, 50, 50},    {"triangles, values", lcFe, false, 50, 50},
        {"grid, values", lcGrid, false, 20, 10},      {"grid, change", lcGrid, true, 31, 17},
        {"grid without cells", lcGrid, false, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Model->SetContourMethod(c.Method);
        Model->SetShowDeltaInContour(c.Delta);
        Model->SetContourMapCols(c.Cols);
        Model->SetContourMapRows(c.Rows);
        const TMapCopy sync = SyncLines(*Model);
        if (c.Cols > 0) {
            EXPECT_GT(sync.Lines.size(), 2u);
        }
        Model->ContourMap()->TheLines.Clear();
        Model->ContourMap()->Z().resize(0);
        Model->MainLoop()->SetIsDirty(true);

        const std::uint64_t generation = ContourRefreshGeneration();
        bool done = false;
        QString error = QStringLiteral("not called");
        ASSERT_TRUE(Request(&done, &error));
        EXPECT_FALSE(Model->MainLoop()->IsDirty());
        Model->WaitForContours();
        EXPECT_TRUE(done);
        EXPECT_TRUE(error.isEmpty());
        EXPECT_FALSE(Model->ContoursPending());
        EXPECT_GT(ContourRefreshGeneration(), generation);
        ExpectSame(CopyOf(*Model->ContourMap()), sync);
    }
}

TEST_F(ThermModelContourJobTest, TheLinesStayUntilTheNewOnesArriveAndComeFromTheValuesAtTheRequest)
{
    SetValues(*Model, 1.3);
    const TMapCopy wanted = SyncLines(*Model);
    SetValues(*Model, 0);
    const TMapCopy before = SyncLines(*Model);
    const TContourLine* first = Model->ContourMap()->Lines(0);

    SetValues(*Model, 1.3);
    const std::uint64_t generation = ContourRefreshGeneration();
    bool done = false;
    ASSERT_TRUE(Request(&done));
    // The node values change (a run steps, a file is read) while the job works;
    // even a run starting does not stop it: it works on its own copy.
    SetValues(*Model, 2.7);
    Model->MainLoop()->TimeEngine().SetFinished(false);
    ExpectSame(CopyOf(*Model->ContourMap()), before);
    EXPECT_EQ(Model->ContourMap()->Lines(0), first);
    EXPECT_EQ(ContourRefreshGeneration(), generation);

    ASSERT_TRUE(RunEventsUntil([&] { return done; }));
    Model->MainLoop()->TimeEngine().SetFinished(true);
    EXPECT_GT(ContourRefreshGeneration(), generation);
    ExpectSame(CopyOf(*Model->ContourMap()), wanted);
}

TEST_F(ThermModelContourJobTest, OnlyTheNewestRequestIsTakenOver)
{
    bool first = false, second = false, third = false;
    ASSERT_TRUE(Request(&first));
    SetValues(*Model, 0.8);
    ASSERT_TRUE(Request(&second));
    ASSERT_TRUE(RunEventsUntil([&] { return second; }));
    EXPECT_FALSE(first);
    const TMapCopy got = CopyOf(*Model->ContourMap());
    ExpectSame(got, SyncLines(*Model));

    // A refresh on the calling thread is newer than any request before it.
    ASSERT_TRUE(Request(&third));
    SetValues(*Model, 2.1);
    const TMapCopy now = SyncLines(*Model);
    Model->WaitForContours();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Model->ContoursPending());
    EXPECT_FALSE(third);
    ExpectSame(CopyOf(*Model->ContourMap()), now);
}

TEST_F(ThermModelContourJobTest, ANewMeshDropsTheLinesMadeForTheOldOne)
{
    bool done = false;
    ASSERT_TRUE(Request(&done));
    ImportFixtureMesh(*Model);
    Model->WaitForContours();
    EXPECT_FALSE(done);
    EXPECT_EQ(Model->ContourMap()->TheLines.Count(), 0);
}

TEST_F(ThermModelContourJobTest, NothingIsRequestedWhileTheRunStepsAPausedRunIsShown)
{
    TTimeEngine& engine = Model->MainLoop()->TimeEngine();
    engine.SetStartTime(0);
    engine.SetTimeStep(3600);
    engine.SetEndtime(10 * 3600);
    engine.SetCurrentTime(0);
    engine.SetFinished(false);
    // Only the steps themselves: the calendar handlers need a prepared run.
    engine.OnDayChanged = engine.OnMonthChanged = engine.OnYearChanged = nullptr;
    ASSERT_TRUE(Model->RunActive());
    bool done = false;
    int steps = 0;
    bool refusedInStep = true;
    engine.OnNextTimeStep = [&](TObject*) {
        Model->MainLoop()->SetIsDirty(true); // as every step leaves it
        refusedInStep = refusedInStep && Model->RunStepping() && !Request(&done);
        // Pause after three steps, as the run's Pause does.
        if (++steps == 3) engine.SetAborted(true);
    };
    engine.Cont();
    engine.OnNextTimeStep = nullptr;
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(refusedInStep);
    EXPECT_FALSE(Model->ContoursPending());
    // Still stale: the lines are made once the run pauses or is over.
    EXPECT_TRUE(Model->MainLoop()->IsDirty());
    Model->WaitForContours();
    EXPECT_FALSE(done);
    EXPECT_EQ(Model->ContourMap()->TheLines.Count(), 0);

    // Paused: the values stand still and are shown.
    ASSERT_TRUE(Model->RunActive());
    EXPECT_FALSE(Model->RunStepping());
    ASSERT_TRUE(Request(&done));
    Model->WaitForContours();
    EXPECT_TRUE(done);
    EXPECT_GT(Model->ContourMap()->TheLines.Count(), 0);
}

TEST_F(ThermModelContourJobTest, TheContoursDialogLeavesTheLinesToAWindowThatListens)
{
    TContoursEditData d = Model->ContourSettings();
    d.Standard.Color = 0x00FF00;
    d.Styles.clear();
    // Headless, the settings take effect at once.
    Model->ApplyContourSettings(d);
    ASSERT_GT(Model->ContourMap()->TheLines.Count(), 0);
    EXPECT_EQ(Model->ContourMap()->Lines(0)->Color(), 0x00FF00u);

    // A window recomputes the lines itself, off its thread; the lines it shows
    // meanwhile take the new styles.
    int redraws = 0;
    Model->SetRedrawEvent([&redraws](TObject*) { ++redraws; });
    SetValues(*Model, 1.7);
    const TMapCopy before = CopyOf(*Model->ContourMap());
    const std::uint64_t generation = ContourRefreshGeneration();
    d.Standard.Color = 0x0000FF;
    Model->ApplyContourSettings(d);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(ContourRefreshGeneration(), generation);
    const TMapCopy after = CopyOf(*Model->ContourMap());
    ASSERT_EQ(after.Lines.size(), before.Lines.size());
    for (size_t i = 0; i < after.Lines.size(); ++i) {
        EXPECT_EQ(after.Lines[i].Points.size(), before.Lines[i].Points.size());
        EXPECT_EQ(after.Lines[i].Color, 0x0000FFu);
    }
}

TEST_F(ThermModelContourJobTest, AModelFreedWhileItsJobWorksLeavesNothingBehind)
{
    bool done = false;
    for (int i = 0; i < 3; ++i) {
        auto m = std::make_unique<TThermModel>();
        ImportFixtureMesh(*m);
        m->ContourMap()->SetConvertFunction(ToPlan);
        SetValues(*m, i);
        ASSERT_TRUE(m->RequestContourRefresh(ToPlan, [&done](const QString&) { done = true; }));
        if (i == 1) m->RequestContourRefresh(ToPlan, [&done](const QString&) { done = true; });
        m.reset();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(done);
}

} // namespace
