// The picture export of the main window on a project that was saved and opened
// again: every probe with its symbol and name, over the mesh as the window shows it.
#include <QColor>
#include <QImage>

#include "MainWindowFixture.h"
#include "RunTestSupport.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/settings/KPSettings.h"
#include "plan/PlanPicture.h"
#include "plan/PlanView.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/PlanExport.h"
#include "ui/mainwindow/ProjectCommands.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels of the rectangle (clipped to the picture) for which Test holds.
template <typename F> int Count(const QImage& Image, const QRect& R, F Test)
{
    int n = 0;
    const QRect r = R & Image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += Test(QColor(Image.pixel(x, y)));
    return n;
}

} // namespace

using MapExportWindow = MainWindowFixture;

TEST_F(MapExportWindow, ProbesOfAReopenedProjectAreInThePicture)
{
    const QString gen = TestGenerator();
    if (gen.isEmpty()) GTEST_SKIP() << "no mesh generator";
    TFormLoad& w = Window();
    w.NewProject();
    TProjectControl& c = w.Control();
    // One probe with the first type's symbol, one without a symbol (a circle).
    c.AddProbe(nullptr, 500070, 5400040, QStringLiteral("Sonde A"))->SetImageIndex(0);
    c.AddProbe(nullptr, 500080, 5400040, QStringLiteral("Sonde B"))->SetImageIndex(-1);
    const QString old = TriangleLocation;
    TriangleLocation = gen;
    ASSERT_TRUE(c.GenerateMesh(false));
    TriangleLocation = old;
    w.BindProjectToView();
    const QString file = Path(QStringLiteral("feld.kpm"));
    c.SaveProjectAs(file);
    ASSERT_TRUE(w.Commands()->OpenProject(file));
    Settle();
    TPlanView& v = *w.PlanView();
    ASSERT_TRUE(v.Layer(plBHEs));
    ASSERT_TRUE(v.Layer(plGrid));
    QImage bitmap;
    ASSERT_TRUE(w.MapCommands()->RenderPlanToBitmap(bitmap));
    const double pxPerDip = PlanExportFrame(v).Mapping.Transform().m11();
    const int r = int(std::ceil(BHESize * pxPerDip));
    const auto black = [](const QColor& C) { return C.lightness() < 70; };
    const auto red = [](const QColor& C) { return C.red() > 150 && C.green() < 100 && C.blue() < 100; };
    const TThermModel& m = *c.Model();
    ASSERT_EQ(m.BHEs().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TBHE& probe = *m.BHE(i);
        const QPointF e = v.WorldToExport(QPointF(probe.X(), probe.Y()));
        const QPoint p(int(e.x()), int(e.y()));
        const QRect symbol(p.x() - r, p.y() - r, 2 * r + 1, 2 * r + 1);
        // The bullet's colour, or the black circle; the mesh lines alone are grey.
        if (i == 0)
            EXPECT_GT(Count(bitmap, symbol, red), r * r) << "symbol of " << i;
        else
            EXPECT_GT(Count(bitmap, symbol, black), 2 * r) << "circle of " << i;
        const QRect name(p.x() - 6 * r, p.y() + r, 12 * r, 4 * r);
        EXPECT_GT(Count(bitmap, name, black), 4 * r * r) << "name of " << i;
    }
    c.SetIsChanged(false);
}
