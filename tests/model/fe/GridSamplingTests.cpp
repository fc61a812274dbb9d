// Sampling values of the mesh at points and on grids through the element
// locator, against a scan of the whole element list (the first triangle in
// list order that holds the point), which is what a sample must equal.

#include "FETestUtils.h"
#include "model/base/KPError.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The reference: every element in list order.
const TTriangleElement* ScanForTriangle(const TNumModel& Model, double X, double Y)
{
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const TTriangleElement* t = Model.GetElement(e)->AsTriangle();
        if (t && t->PointInElement(X, Y)) return t;
    }
    return nullptr;
}

struct TScanGrid {
    TMtx Custom, AtT0;
};

// The grids as a scan samples them, on the axes the model made.
TScanGrid ScanGrid(const TNumModel& Model, const TVec& X, const TVec& Y)
{
    TScanGrid g{TMtx::Zero(Y.size(), X.size()), TMtx::Zero(Y.size(), X.size())};
    for (Eigen::Index i = 0; i < Y.size(); ++i)
        for (Eigen::Index j = 0; j < X.size(); ++j)
            if (const TTriangleElement* t = ScanForTriangle(Model, X[j], Y[i])) {
                g.Custom(i, j) = t->ShapeValueFCustom(X[j], Y[i]);
                g.AtT0(i, j) = t->ShapeValueAtT0(X[j], Y[i]);
            }
    return g;
}

// Values that differ from node to node, so that two triangles sharing an edge
// give (slightly) different values there when their order is wrong.
void SetNodeValues(TNumModel& Model, unsigned Seed)
{
    std::mt19937 random(Seed);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    for (int k = 0; k < Model.NodeCount(); ++k) {
        TNode* n = Model.GetNodes(k);
        n->SetFCustom(10 + 0.3 * n->X() - 0.2 * n->Y() + noise(random));
        n->SetFatT0(10 + noise(random));
    }
}

// Counts the grid points where two matrices differ (bitwise equality).
int Mismatches(const TMtx& A, const TMtx& B)
{
    if (A.rows() != B.rows() || A.cols() != B.cols()) return -1;
    int n = 0;
    for (Eigen::Index i = 0; i < A.rows(); ++i)
        for (Eigen::Index j = 0; j < A.cols(); ++j)
            if (!(A(i, j) == B(i, j))) ++n;
    return n;
}

} // namespace

// A small mesh, once regular (grid points on nodes and on shared edges) and
// once with its nodes moved and its elements in shuffled order, sampled at
// the dialog's largest grid: every value is the scan's.
TEST(GridSampling, LargestGridOnASmallMeshEqualsTheScan)
{
    struct Case {
        const char* Name;
        bool Jitter;
    };
    for (const Case c : {Case{"regular", false}, Case{"jittered and shuffled", true}}) {
        SCOPED_TRACE(c.Name);
        T2DTriangleTransient model;
        BuildRectMesh(model, 6, 4, 22, 17);
        if (c.Jitter) {
            std::mt19937 random(7);
            std::uniform_real_distribution<double> shift(-0.6, 0.6);
            for (int k = 0; k < model.NodeCount(); ++k) {
                TNode* n = model.GetNodes(k);
                const bool inner = n->X() > 0 && n->X() < 22 && n->Y() > 0 && n->Y() < 17;
                if (inner) n->SetX(n->X() + shift(random)), n->SetY(n->Y() + shift(random));
            }
            for (int e = model.ElementCount() - 1; e > 0; --e)
                model.ElementsList().Exchange(e, std::uniform_int_distribution<int>(0, e)(random));
        }
        SetNodeValues(model, 11);
        TVec x, y, x0, y0;
        TMtx custom, atT0;
        model.GenerateContourGrid(&x, &y, &custom, 1000, 1000);
        model.GenerateContourGridatT0(&x0, &y0, &atT0, 1000, 1000);
        ASSERT_EQ(custom.rows(), 1001);
        ASSERT_EQ(custom.cols(), 1001);
        const TScanGrid scan = ScanGrid(model, x, y);
        EXPECT_EQ(Mismatches(custom, scan.Custom), 0);
        EXPECT_EQ(Mismatches(atT0, scan.AtT0), 0);
    }
}

// The dialog's largest grid on a mesh of 30,000 nodes; a sample of the points
// is checked against the scan (the scan of them all would take minutes).
TEST(GridSampling, LargestGridOnALargeMeshAgreesWithTheScan)
{
    T2DTriangleTransient model;
    BuildRectMesh(model, 172, 173, 400, 300);
    ASSERT_GE(model.NodeCount(), 30000);
    SetNodeValues(model, 3);
    TVec x, y;
    TMtx custom;
    model.GenerateContourGrid(&x, &y, &custom, 1000, 1000);
    int checked = 0;
    for (Eigen::Index k = 0; k < custom.size(); k += 4999) {
        const Eigen::Index i = k / custom.cols(), j = k % custom.cols();
        const TTriangleElement* t = ScanForTriangle(model, x[j], y[i]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(custom(i, j), t->ShapeValueFCustom(x[j], y[i])) << "point " << i << ", " << j;
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

// Moving a node, adding or removing an element: the next sample sees the
// mesh as it is then.
TEST(GridSampling, ChangedMeshIsSampledAsItIsNow)
{
    T2DTriangleTransient model;
    BuildRectMesh(model, 4, 4, 10, 10);
    SetNodeValues(model, 5);
    double f = 0;
    ASSERT_TRUE(model.GetFValueAt(5.1, 5.2, true, f));

    auto agreesWithScan = [&model](double X, double Y) {
        double v = 0;
        const bool found = model.GetFValueAt(X, Y, true, v);
        const TTriangleElement* t = ScanForTriangle(model, X, Y);
        return found == (t != nullptr) && (!t || v == t->ShapeValueFCustom(X, Y));
    };
    model.GetNodes(12)->SetX(6.4); // the middle node moves right
    EXPECT_TRUE(agreesWithScan(5.9, 5.1));
    EXPECT_TRUE(agreesWithScan(5.1, 5.2));

    // A triangle beyond the square, then the square's first one removed.
    AddNode(model, 14, 0);
    AddTriangle(model, 4, model.NodeCount() - 1, 9);
    EXPECT_TRUE(model.GetFValueAt(10.5, 1, true, f));
    EXPECT_TRUE(agreesWithScan(10.5, 1));
    model.ElementsList().Delete(0);
    EXPECT_FALSE(model.GetFValueAt(2, 0.5, true, f));
    EXPECT_TRUE(agreesWithScan(2, 0.5));

    model.ElementsList().Clear();
    EXPECT_FALSE(model.GetFValueAt(5, 5, true, f));
}

TEST(GridSampling, PointsOutsideOrNotFiniteHaveNoValue)
{
    T2DTriangleTransient model;
    BuildRectMesh(model, 3, 3, 9, 9);
    SetNodeValues(model, 1);
    double f = 42;
    for (const auto& [px, py] : {std::pair{-0.5, 4.0}, std::pair{4.0, 9.5}, std::pair{std::nan(""), 4.0},
                                 std::pair{4.0, HUGE_VAL}, std::pair{1e300, 4.0}}) {
        EXPECT_FALSE(model.GetFValueAt(px, py, true, f)) << px << ", " << py;
        EXPECT_FALSE(model.GetFatT0ValueAt(px, py, f)) << px << ", " << py;
    }
    EXPECT_EQ(f, 42);
    T2DTriangleTransient empty;
    EXPECT_FALSE(empty.GetFValueAt(0, 0, true, f));
}

// A grid far beyond what the dialog offers is refused before anything is
// allocated; the grids keep what they held.
TEST(GridSampling, OversizeGridIsRefused)
{
    T2DTriangleTransient model;
    BuildRectMesh(model, 2, 2, 4, 4);
    TVec x = TVec::Constant(3, 1), y = TVec::Constant(3, 1);
    TMtx f = TMtx::Constant(3, 3, 1);
    EXPECT_THROW(model.GenerateContourGrid(&x, &y, &f, 100000, 100000), EKPError);
    EXPECT_THROW(model.GenerateContourGridatT0(&x, &y, &f, 50, MaxSampleGridCells + 1), EKPError);
    EXPECT_EQ(f.rows(), 3);
    EXPECT_EQ(x.size(), 3);
    model.GenerateContourGrid(&x, &y, &f, MaxSampleGridCells, 1);
    EXPECT_EQ(f.cols(), MaxSampleGridCells + 1);
}

// A field at survey coordinates (zone-prefixed UTM, Gauss-Krüger) is sampled
// like the same field at the origin: narrowed to single precision, points
// half a metre inside a 10 m triangle fell outside it there.
TEST(GridSampling, AFieldAtSurveyCoordinatesSamplesLikeAtTheOrigin)
{
    for (const auto& [ox, oy] : {std::pair{32512345.67, 5812345.67}, std::pair{3512345.67, 5812345.67}}) {
        SCOPED_TRACE(ox);
        T2DTriangleTransient near, far;
        BuildRectMesh(near, 4, 4, 40, 40);
        BuildRectMesh(far, 4, 4, 40, 40);
        for (int k = 0; k < far.NodeCount(); ++k) {
            TNode* n = far.GetNodes(k);
            n->SetX(n->X() + ox);
            n->SetY(n->Y() + oy);
        }
        for (TNumModel* m : {static_cast<TNumModel*>(&near), static_cast<TNumModel*>(&far)})
            for (int k = 0; k < m->NodeCount(); ++k) {
                TNode* n = m->GetNodes(k);
                const TNode* ref = near.GetNodes(k);
                n->SetFCustom(10 + 0.3 * ref->X() - 0.2 * ref->Y());
                n->SetFatT0(5 + 0.1 * ref->X());
            }
        int checked = 0;
        // Points 0,3 m off the elements' edges and diagonals, and on a grid.
        for (double x = 0.3; x < 40; x += 1.7)
            for (double y = 0.3; y < 40; y += 2.3) {
                double fNear = NAN, fFar = NAN, tNear = NAN, tFar = NAN;
                ASSERT_TRUE(near.GetFValueAt(x, y, true, fNear));
                ASSERT_TRUE(far.GetFValueAt(x + ox, y + oy, true, fFar)) << x << ", " << y;
                ASSERT_TRUE(near.GetFatT0ValueAt(x, y, tNear));
                ASSERT_TRUE(far.GetFatT0ValueAt(x + ox, y + oy, tFar)) << x << ", " << y;
                EXPECT_NEAR(fFar, fNear, 1e-6) << x << ", " << y;
                EXPECT_NEAR(tFar, tNear, 1e-6) << x << ", " << y;
                ++checked;
            }
        EXPECT_GT(checked, 300);
        double f = 0;
        EXPECT_FALSE(far.GetFValueAt(ox - 0.3, oy + 5, true, f));
    }
}
