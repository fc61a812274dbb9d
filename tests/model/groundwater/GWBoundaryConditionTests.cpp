// A groundwater run leaves the nodes' boundary conditions as the mesh and the
// user set them, also through saving and opening the project.

#include <QDir>
#include <QTemporaryDir>

#include "GWTestRun.h"
#include "model/base/Versions.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHETypelistObj.h"
#include "model/project/ProjectObj.h"
#include "model/project/StreamClasses.h"
#include "model/settings/KPSettings.h"

#include <gtest/gtest.h>
#include <numbers>

#if defined(KP_TRIANGLE_EXE)

namespace {

struct TCondition {
    TBorderCondition Kind;
    double Q;
    bool operator==(const TCondition&) const = default;
};

std::vector<TCondition> Conditions(const TThermModel& M)
{
    std::vector<TCondition> c;
    for (int k = 0; k < M.FieldModel()->NodeCount(); ++k) {
        const TNode* n = M.FieldModel()->GetNodes(k);
        c.push_back({n->BorderCondition(), n->BorderCondition() == bc2FixedFlow ? n->StoredQ() : 0});
    }
    return c;
}

} // namespace

TEST(GWBoundaryConditions, AGroundwaterRunKeepsThemAndSoDoesTheFile)
{
    RegisterStreamClasses();
    ResetProgramSettings();
    // Read now, so that the model's first use does not read them over ours.
    ProgramSettings();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    TempDir = work.path();
    TriangleLocation = QStringLiteral(KP_TRIANGLE_EXE);
    TFileVersionScope version{ProgramVersionMajor, ProgramVersionMinor};

    TProject p;
    p.LoadProfile()->SetLoadType(ltConstant);
    p.LoadProfile()->SetConstantLoad(10);
    TThermModel& m = *p.Model();
    TBHETypelist types;
    types.CreateDummy();
    for (int i = 0; i < 9; ++i) {
        TBHE* b = m.AddBHE();
        b->SetName(QStringLiteral("EWS %1").arg(i + 1));
        b->SetX(i % 3 * 10.0);
        b->SetY(i / 3 * 10.0);
        b->SetLoadProfilIndex(0);
        b->AssignType(*types.Items(0));
    }
    m.SetGridDeltaBorder(20);
    m.GridGenerate(nullptr, false);
    T2DTriangleTransient& fe = *m.FieldModel();
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ASSERT_TRUE(fe.GetModelExtend(x0, x1, y0, y1));
    // The generator gives the whole outer edge a zero heat flow; the user
    // fixes the temperature of one edge node.
    int edge = 0, flow = 0;
    TNode* fixed = nullptr;
    for (int k = 0; k < fe.NodeCount(); ++k) {
        TNode* n = fe.GetNodes(k);
        const bool onEdge = n->X() == x0 || n->X() == x1 || n->Y() == y0 || n->Y() == y1;
        edge += onEdge;
        flow += onEdge && n->BorderCondition() == bc2FixedFlow;
        if (onEdge && n->X() == x0 && !fixed) fixed = n;
    }
    EXPECT_EQ(flow, edge);
    ASSERT_NE(fixed, nullptr);
    fixed->SetBorderCondition(bc1FixedValue);
    fixed->SetF(12);
    fixed->SetFA(12);
    const std::vector<TCondition> before = Conditions(m);

    TGWGrid& gw = *m.GW();
    gw.SetDirection(std::numbers::pi / 2);
    gw.SetKF(1e-2);
    gw.SetGradient(0.01);
    gw.SetPorosity(0.15);
    gw.SetTimeForGrid(0.5 * 86400);
    PrepareGWRun(m, 3600, 5 * 86400.0);
    ASSERT_FALSE(gw.StabilityRefusal(m.DefFA(), 3600).Refused());
    m.MainLoop()->Run();
    ASSERT_TRUE(m.MainLoop()->TimeEngine().Finished());
    ASSERT_EQ(m.MainLoop()->GWlog().size(), 10);
    // The probes' loads are their nodes' fixed flows; everything else as it was.
    std::vector<TCondition> after = Conditions(m), expected = before;
    for (int i = 0; i < m.BHEs().Count(); ++i) {
        const int k = fe.FindNode(m.BHE(i)->X(), m.BHE(i)->Y());
        expected[static_cast<size_t>(k)].Q = after[static_cast<size_t>(k)].Q;
    }
    EXPECT_EQ(after, expected);

    const QString file = QDir(work.path()).filePath(QStringLiteral("gw.kpm"));
    p.Save(file);
    TProject q;
    q.Load(file);
    EXPECT_EQ(Conditions(*q.Model()), after);
    ResetProgramSettings();
}

#endif
