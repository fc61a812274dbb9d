/*
 * These tests exercise the triangle elements of the finite-element model. They check the plain
 * triangle's area and conductance matrix, and the transient triangle's scaled conductance,
 * leakage, storage and load terms. They also cover the groundwater element's energy exchange,
 * shape-function sampling, isoline crossings, and the binary record of a transient triangle.
 * Elements only hold pointers to nodes the test owns, so every test declares its nodes before the
 * element that uses them.
 */
#include "FETestUtils.h"

#include "model/base/KPError.h"

#include <cmath>
#include <cstring>

namespace {

// Three nodes of the unit right triangle (0,0), (1,0), (0,1), owned here.
struct UnitTriangle {
    // Sets the node values F, which the sampling and isoline tests read. They default to 0.
    UnitTriangle(double F0 = 0, double F1 = 0, double F2 = 0)
    {
        n[0]->SetF(F0);
        n[1]->SetF(F1);
        n[2]->SetF(F2);
    }
    // The nodes are owned here and passed to elements with .get(). A UnitTriangle declared before
    // an element is destroyed after it, so the element never points at freed nodes.
    std::unique_ptr<TNode> n[3] = {std::make_unique<TNode>(0, 0), std::make_unique<TNode>(1, 0),
                                   std::make_unique<TNode>(0, 1)};
};

// Compares entry by entry and reports the row and column of any mismatch.
void ExpectMatrix(const TMtx& M, const double (&Expected)[3][3], double Tol)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(M(i, j), Expected[i][j], Tol) << i << "," << j;
}

}  // namespace

using ElementRecord = FETest;

// For the unit right triangle, the gradients of its shape functions give this matrix. Each row
// sums to 0, so a constant field gives no flux.
TEST(FEElement, PlainTriangleMatrix)
{
    UnitTriangle t;
    TTriangleElement e(t.n[0].get(), t.n[1].get(), t.n[2].get());
    e.MakeMtx();
    EXPECT_EQ(e.Area(), 0.5);
    ExpectMatrix(e.Mtx(), {{1, -0.5, -0.5}, {-0.5, 0.5, 0}, {-0.5, 0, 0.5}}, 1e-15);
    EXPECT_EQ(e.NodeCount(), 3);
    EXPECT_TRUE(e.ContainsNode(t.n[1].get()));
    EXPECT_FALSE(e.ContainsNode(nullptr));
    // The plain triangle has no physics of its own.
    EXPECT_THROW(e.Quantity(), EKPError);
    EXPECT_THROW(e.Assign(nullptr), EKPError);
    EXPECT_THROW(e.Nodes(3), EKPError);
    EXPECT_THROW(e.NodeIndices(-1), EKPError);
}

// The arguments 200, 0.05, 1e30 and 2.5e8 are checked below as: 200 times the plain matrix, a load
// of 0.5·0.05/3 per node, a leakage so large that the leaky matrix is about 0, and RMtx = 5e8
// times the mass matrix m.
TEST(FEElement, TransientMatrices)
{
    UnitTriangle t;
    TTransientTriangle e(t.n[0].get(), t.n[1].get(), t.n[2].get(), 200, 0.05, 1e30, 2.5e8);
    // Consistent mass matrix for area 0.5: area/6 on the diagonal and area/12 off it.
    const double m[3][3] = {{1.0 / 12, 1.0 / 24, 1.0 / 24}, {1.0 / 24, 1.0 / 12, 1.0 / 24}, {1.0 / 24, 1.0 / 24, 1.0 / 12}};
    ExpectMatrix(e.Mtx(), {{200, -100, -100}, {-100, 100, 0}, {-100, 0, 100}}, 1e-12);
    EXPECT_LT(e.LeakyMtx().cwiseAbs().maxCoeff(), 1e-30);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e.LoadVector()[i], 0.5 * 0.05 / 3, 1e-17);
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = 5e8 * m[i][j];
    ExpectMatrix(e.RMtx(), r, 1e-4);

    // Surface transfer to air at 10 °C with resistance 0.1: M / 0.1, and the load of the air.
    for (auto& n : t.n) n->SetFN(10);
    // MakeMtx must be called again after SetLeakage, or the leaky matrix and load would still
    // reflect the leakage of 1e30.
    e.SetLeakage(0.1);
    e.MakeMtx();
    double l[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) l[i][j] = m[i][j] / 0.1;
    ExpectMatrix(e.LeakyMtx(), l, 1e-14);
    // Per node, 0.5·0.05/3 ≈ 0.00833 from the element's own source, plus 10·0.5/3/0.1 ≈ 16.67 from
    // the air at FN 10.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e.LoadVector()[i], 0.5 * 0.05 / 3 + 10 * 0.5 / 3 / 0.1, 1e-12);
}

// The same triangle is placed about 5.5e6 m from the origin. RMtx is compared relative to its
// largest entry, because with storage 1e6 its entries are large.
TEST(FEElement, MatricesDoNotDependOnWhereTheTriangleIs)
{
    UnitTriangle near;
    auto a = std::make_unique<TNode>(3.5e6, 5.5e6), b = std::make_unique<TNode>(3.5e6 + 1, 5.5e6),
         c = std::make_unique<TNode>(3.5e6, 5.5e6 + 1);
    TTransientTriangle e1(near.n[0].get(), near.n[1].get(), near.n[2].get(), 1, 0, 2, 1e6);
    TTransientTriangle e2(a.get(), b.get(), c.get(), 1, 0, 2, 1e6);
    EXPECT_LT((e1.LeakyMtx() - e2.LeakyMtx()).cwiseAbs().maxCoeff(), 1e-12);
    EXPECT_LT((e1.RMtx() - e2.RMtx()).cwiseAbs().maxCoeff() / e1.RMtx().maxCoeff(), 1e-12);
    // Sampling in world coordinates keeps its digits as well.
    a->SetF(0);
    b->SetF(1);
    c->SetF(2);
    // With F of 0, 1 and 2, the centroid value is (0+1+2)/3 = 1.
    EXPECT_NEAR(e2.ShapeValue(3.5e6 + 1.0 / 3, 5.5e6 + 1.0 / 3), 1, 1e-9);
    EXPECT_NEAR(e2.Shape(1, 3.5e6 + 1, 5.5e6), 1, 1e-12);
    // The line ends in 1 and 2, the slopes of F in x and y. These must stay exact at the far
    // position.
    EXPECT_TRUE(e2.GetVectorTextLine().endsWith(QStringLiteral("\t1\t2")));
}

// The three nodes lie on one line, so the area is 0. Each element type throws its own message, and
// FAIL is reached only if the constructor does not throw.
TEST(FEElement, DegenerateTrianglesCannotBeMade)
{
    TNode a(0, 0), b(1, 1), c(2, 2);
    try {
        TTransientTriangle e(&a, &b, &c, 1, 0, 1e30, 1);
        FAIL();
    } catch (const EKPError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Fläche ist 0"));
    }
    try {
        TGWTriElement e(&a, &b, &c, 1, 0);
        FAIL();
    } catch (const EKPError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Die Fläche des Elements ist 0!"));
    }
}

// The empty set changes none of the four values but becomes the tag. The set with thickness 50 and
// T 2 gives T = 2·50 = 100.
TEST(FEElement, AssignConvertsParameterSets)
{
    UnitTriangle t;
    TTransientTriangle e(t.n[0].get(), t.n[1].get(), t.n[2].get(), 7, 0.3, 5, 9);
    TParameterSet empty(QStringLiteral("leer"), 0);
    e.Assign(&empty);
    EXPECT_EQ(e.T(), 7);
    EXPECT_EQ(e.Infiltration(), 0.3);
    EXPECT_EQ(e.Leakage(), 5);
    EXPECT_EQ(e.Storage(), 9);
    EXPECT_EQ(e.Tag(), &empty);

    TParameterSet set(QStringLiteral("Sand"), 0);
    set.SetThickness(50);
    set.SetT(2);
    e.Assign(&set);
    EXPECT_EQ(e.Thickness(), 50);
    EXPECT_EQ(e.T(), 100);
    EXPECT_EQ(e.Storage(), 9);
    EXPECT_EQ(e.Leakage(), 5);
    // 0.5 for the plain unit triangle times T of 100. This shows that Assign rebuilds the matrix.
    EXPECT_NEAR(e.Mtx()(1, 1), 50, 1e-12);  // rebuilt

    set.SetLeakage(0);
    set.SetStorage(2.2);
    set.SetInfiltration(0.07);
    e.Assign(&set);
    // A leakage of 0 in the set becomes 1e30, which means no transfer. Below, 4 becomes its
    // reciprocal 0.25. Storage is 2.2·50 m·1e6 = 1.1e8.
    EXPECT_EQ(e.Leakage(), 1e30);
    EXPECT_NEAR(e.Storage(), 2.2 * 50 * 1e6, 1e-3);
    EXPECT_EQ(e.Infiltration(), 0.07);
    set.SetLeakage(4);
    e.Assign(&set);
    EXPECT_EQ(e.Leakage(), 0.25);
    // Unlike the plain triangle, the transient triangle accepts a null set and only clears the
    // tag.
    e.Assign(nullptr);
    EXPECT_EQ(e.Tag(), nullptr);
}

// Area 2 and storage 500 at 10 degrees give a Quantity of 2·500·10 = 10000. Taking 1000 lowers
// every node by 1000/(2·500) = 1, for both F and FA, and releasing 3000 raises it by 3 again.
TEST(FEElement, EnergyAndGroundwaterLoads)
{
    TNode a(0, 0), b(2, 0), c(0, 2);
    TGWTriElement e(&a, &b, &c, 1, 0);
    e.SetStorage(500);
    for (TNode* n : {&a, &b, &c}) n->SetF(10);
    EXPECT_EQ(e.Area(), 2);
    EXPECT_EQ(e.Quantity(), 2 * 500 * 10);
    EXPECT_EQ(e.GrapEnergy(1000), 1);
    for (TNode* n : {&a, &b, &c}) {
        EXPECT_EQ(n->F(), 9);
        EXPECT_EQ(n->FA(), 9);
    }
    EXPECT_EQ(e.ReleaseEnergy(3000), 3);
    EXPECT_EQ(a.F(), 12);

    // The 90 is split only over nodes without a fixed value, so b and c get 45 each. Once all
    // three nodes are fixed, another call adds nothing, and c stays at 45.
    a.SetBorderCondition(bc1FixedValue);
    e.AddGWLoad(90);
    EXPECT_EQ(a.QGW(), 0);
    EXPECT_EQ(b.QGW(), 45);
    EXPECT_EQ(c.QGW(), 45);
    b.SetBorderCondition(bc1FixedValue);
    c.SetBorderCondition(bc1FixedValue);
    e.AddGWLoad(90);
    EXPECT_EQ(c.QGW(), 45);
}

// F = x + 2y over the unit triangle. Each shape function is 1 at its own node and 0 at the others,
// and the three always sum to 1.
TEST(FEElement, ShapeFunctionsAndSampling)
{
    UnitTriangle t(0, 1, 2);
    TTriangleElement e(t.n[0].get(), t.n[1].get(), t.n[2].get());
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(e.Shape(i, t.n[k]->X(), t.n[k]->Y()), i == k ? 1 : 0, 1e-15);
    EXPECT_NEAR(e.Shape(0, 0.3, 0.3) + e.Shape(1, 0.3, 0.3) + e.Shape(2, 0.3, 0.3), 1, 1e-15);
    EXPECT_NEAR(e.ShapeValue(1, 0), 1, 1e-15);
    EXPECT_NEAR(e.ShapeValue(1.0 / 3, 1.0 / 3), 1, 1e-15);
    t.n[2]->SetFatT0(6);
    t.n[1]->SetFCustom(3);
    // Only n2 has an FatT0 value, 6, so at (0, 0.5) the value is 0.5·6 = 3. In the same way, n1's
    // FCustom of 3 gives 1.5 at (0.5, 0).
    EXPECT_NEAR(e.ShapeValueAtT0(0, 0.5), 3, 1e-15);
    EXPECT_NEAR(e.ShapeValueFCustom(0.5, 0), 1.5, 1e-15);
    EXPECT_TRUE(e.PointInElement(0.2, 0.2));
    EXPECT_FALSE(e.PointInElement(0.6, 0.6));

    const D2D_POINT_2F mid[] = {{0.5f, 0.5f}};
    // At (0.5, 0.5), F is 0.5 + 2·0.5 = 1.5. An empty point list gives 1.0, the centroid value.
    EXPECT_NEAR(e.MeanFofPoints(mid), 1.5, 1e-15);
    EXPECT_EQ(e.MeanFofPoints({}), 1.0);
    EXPECT_EQ(e.GetVectorTextLine(), QStringLiteral("0.333333333333333\t0.333333333333333\t1\t2"));
}

TEST(FEElement, IsoLineCrossings)
{
    UnitTriangle t(0, 1, 2);
    TTriangleElement e(t.n[0].get(), t.n[1].get(), t.n[2].get());
    struct Case {
        double level;
        bool result;
        int cs1, cs2;
        double x1, y1, x2, y2;
    };
    // From these cases, edge 1 runs n0–n1, edge 2 runs n1–n2 and edge 3 runs n2–n0. At level 0.5,
    // edge 1 is crossed at x = 0.5 and edge 3 at y = 0.5/2 = 0.25. Level 3 is above every node, so
    // there is no crossing and both edges are 0.
    const Case cases[] = {
        {0.5, true, 1, 3, 0.5, 0, 0, 0.25},
        // A node at the level counts as below it, against every neighbour alike:
        // the line runs through it and on, it does not end there.
        {1, true, 2, 3, 1, 0, 0, 0.5},
        {1.5, true, 2, 3, 0.5, 0.5, 0, 0.75},
        {3, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The last four arguments give the window (x 0..1, y 0..1). Crossings that lie on its
        // border are flagged as the edge of the mesh.
        EXPECT_EQ(e.BuildCharacteristicPoints(c.level, false, false, 0, 1, 0, 1), c.result);
        EXPECT_EQ(e.CS1(), c.cs1);
        EXPECT_EQ(e.CS2(), c.cs2);
        ASSERT_EQ(e.CP1() != nullptr, c.cs1 != 0);
        ASSERT_EQ(e.CP2() != nullptr, c.cs2 != 0);
        if (e.CP1()) {
            EXPECT_NEAR(e.CP1()->X(), c.x1, 1e-15);
            EXPECT_NEAR(e.CP1()->Y(), c.y1, 1e-15);
        }
        if (e.CP2()) {
            EXPECT_NEAR(e.CP2()->X(), c.x2, 1e-15);
            EXPECT_NEAR(e.CP2()->Y(), c.y2, 1e-15);
        }
    }
    // Crossings on the window's border are on the edge of the mesh.
    ASSERT_TRUE(e.BuildCharacteristicPoints(0.5, false, false, 0, 1, 0, 1));
    // The crossing at (0.5, 0) lies on the y = 0 border of the window. Widening the window to
    // -1..2 removes the flag.
    EXPECT_TRUE(e.CP1()->EdgeOfMesh());
    ASSERT_TRUE(e.BuildCharacteristicPoints(0.5, false, false, -1, 2, -1, 2));
    EXPECT_FALSE(e.CP1()->EdgeOfMesh());

    // The level through all three nodes gives nothing; custom and delta values count.
    for (auto& n : t.n) n->SetF(4);
    // With both flags set, n0's custom value and its T0 value decide which side of level 5 it lies
    // on. The level is crossed even though F is 4 at every node.
    EXPECT_FALSE(e.BuildCharacteristicPoints(4, false, false, 0, 1, 0, 1));
    EXPECT_EQ(e.CP1(), nullptr);
    t.n[0]->SetFCustom(10);
    t.n[0]->SetFatT0(2);
    EXPECT_TRUE(e.BuildCharacteristicPoints(5, true, true, 0, 1, 0, 1));
}

// The record is 52 bytes: 8 for storage (0.4), then three int32 positions of the element's nodes
// in the list, then T, infiltration, thickness and leakage as 8-byte doubles (8 + 12 + 32).
TEST_F(ElementRecord, TransientTriangleRecord)
{
    TMVObjectList nodes;
    auto* a = static_cast<TNode*>(nodes.Add(std::make_unique<TNode>(0, 0)));
    auto* b = static_cast<TNode*>(nodes.Add(std::make_unique<TNode>(1, 0)));
    auto* c = static_cast<TNode*>(nodes.Add(std::make_unique<TNode>(0, 1)));
    // The element's node order differs from the list's.
    TTransientTriangle e(c, a, b, 100, 0.001, 10000, 0.4);
    e.SetThickness(50);
    e.SetNodeslist(&nodes);
    TMemoryStream s;
    e.Write(s);
    ASSERT_EQ(s.Data().size(), 52);
    const char* d = s.Data().constData();
    double v;
    std::int32_t idx[3];
    memcpy(&v, d, 8);
    EXPECT_EQ(v, 0.4);
    memcpy(idx, d + 8, 12);
    EXPECT_EQ(idx[0], 2);
    EXPECT_EQ(idx[1], 0);
    EXPECT_EQ(idx[2], 1);
    const double tail[] = {100, 0.001, 50, 10000};
    for (int i = 0; i < 4; ++i) {
        memcpy(&v, d + 20 + 8 * i, 8);
        EXPECT_EQ(v, tail[i]);
    }
    TMemoryStream in(s.Data());
    // Blank gives an element with no nodes, which is then filled by Read.
    TTransientTriangle read(Blank);
    read.Read(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(read.Nodes(0), nullptr);  // resolved only by the model
    read.InitNodeList(&nodes);
    // The matrices are not read from the record. MakeMtx rebuilds them from the resolved nodes so
    // they can be compared with the written element's.
    read.MakeMtx();
    EXPECT_EQ(read.Nodes(0), c);
    EXPECT_EQ(read.Thickness(), 50);
    EXPECT_EQ(read.Leakage(), 10000);
    EXPECT_LT((read.Mtx() - e.Mtx()).cwiseAbs().maxCoeff(), 1e-12);
    EXPECT_LT((read.RMtx() - e.RMtx()).cwiseAbs().maxCoeff(), 1e-12);

    // Stored positions outside the node list are refused when resolving.
    QByteArray bad = s.Data();
    const std::int32_t outside = 3;
    // Offset 12 holds the element's second node position, which was 0. Setting it to 3 points past
    // the three-node list. Read accepts this, and only InitNodeList throws.
    memcpy(bad.data() + 12, &outside, 4);
    TMemoryStream badIn(bad);
    TTransientTriangle broken(Blank);
    broken.Read(badIn);
    EXPECT_THROW(broken.InitNodeList(&nodes), EKPError);
    // 40 of the 52 bytes break off inside the trailing doubles, so Read throws EReadError.
    TMemoryStream shortIn(s.Data().left(40));
    EXPECT_THROW(broken.Read(shortIn), EReadError);
}
