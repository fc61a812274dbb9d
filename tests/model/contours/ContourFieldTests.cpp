// Isotherms through a probe field, by both methods: every line is a closed loop
// or runs from border to border; none ends inside the field (a dangling piece,
// drawn as a small spur) and none is closed by a stroke across. Node values on a
// level (as fixed temperatures set on nodes between the probes give) and map
// coordinates must not change that.
#include "ContourTestUtils.h"

#include "model/contours/ContourRefresh.h"
#include "model/fe/NumNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double Side = 40;

// Nine probes 8 m apart, cooled around each (a logarithmic line-source shape).
double ProbeField(double X, double Y)
{
    double t = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double r = std::max(0.2, std::hypot(X - (12 + 8 * i), Y - (12 + 8 * j)));
            t -= 1.1 * std::max(0.0, std::log(25 / r));
        }
    return t;
}

struct TCase {
    const char* Name;
    // Nodes within this distance of the saddle between the first two probes
    // take the nearest level (0.5 apart) exactly; Nudge moves them off it.
    double TieRadius;
    double Nudge;
    QPointF Offset;
};

// A square mesh with its inner nodes shifted at random, the values of the field.
void MakeField(T2DTriangleModel& Model, const TCase& C)
{
    BuildRectMesh(Model, 40, 40, Side, Side);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> shift(-0.3, 0.3);
    for (int k = 0; k < Model.NodeCount(); ++k) {
        TNode* n = Model.GetNodes(k);
        if (n->X() > 0 && n->X() < Side && n->Y() > 0 && n->Y() < Side) {
            n->SetX(n->X() + shift(random));
            n->SetY(n->Y() + shift(random));
        }
        double v = ProbeField(n->X(), n->Y());
        if (std::hypot(n->X() - 16, n->Y() - 12) < C.TieRadius) v = std::round(v * 2) / 2 + C.Nudge;
        n->SetFCustom(v);
        n->SetX(n->X() + C.Offset.x());
        n->SetY(n->Y() + C.Offset.y());
    }
}

bool Closed(const TContourLine& Line)
{
    bool closed = false;
    if (Line.D2Path)
        for (const TPathFigure& f : Line.D2Path->Figures().Figures) closed = closed || f.Closed;
    return closed;
}

// Lines made from Case by Method; Border is the frame open lines end on.
TMVContourMap& Refresh(TMVContourMap& Map, const TCase& Case, TMVContourLineCalc Method, QRectF& Border)
{
    T2DTriangleModel fe;
    MakeField(fe, Case);
    const QPointF offset = Case.Offset;
    Map.SetConvertFunction([offset](QPointF P) { return P - offset; });
    TContourRefreshSettings settings;
    settings.Method = Method;
    settings.Cols = settings.Rows = 40;
    settings.ShowDelta = false;
    settings.InitialTemperature = 100;
    RefreshContourLines(Map, fe, settings);
    // The own grid keeps a metre off the mesh's border.
    Border = Method == lcFe ? QRectF(0, 0, Side, Side) : QRectF(1, 1, Side - 2, Side - 2);
    return Map;
}

bool OnBorder(D2D_POINT_2F P, const QRectF& Border)
{
    const double e = 1e-3;
    return std::fabs(P.x - Border.left()) < e || std::fabs(P.x - Border.right()) < e ||
           std::fabs(P.y - Border.top()) < e || std::fabs(P.y - Border.bottom()) < e;
}

} // namespace

TEST(ContourField, NoLineEndsInsideTheField)
{
    const QPointF utm(500000, 5400000);
    const TCase cases[] = {
        {"plain", 0, 0, QPointF()},
        {"node values on a level", 2.5, 0, QPointF()},
        {"node values on a level at map coordinates", 2.5, 0, utm},
        {"plain at map coordinates", 0, 0, utm},
    };
    for (const TMVContourLineCalc method : {lcFe, lcGrid})
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (method == lcFe ? ", triangles" : ", own grid"));
            TMVContourMap map;
            QRectF border;
            Refresh(map, c, method, border);
            int drawn = 0;
            for (int i = 0; i < map.TheLines.Count(); ++i) {
                const TContourLine& line = *map.Lines(i);
                const std::vector<D2D_POINT_2F>& p = line.DPIPoints;
                if (p.size() < 2) continue;
                ++drawn;
                const bool loop = p.front() == p.back();
                if (Closed(line)) EXPECT_TRUE(loop) << "closed by a stroke across, line " << i;
                if (!loop) {
                    EXPECT_TRUE(OnBorder(p.front(), border)) << "line " << i << " starts inside";
                    EXPECT_TRUE(OnBorder(p.back(), border)) << "line " << i << " ends inside";
                }
                double length = 0;
                for (size_t k = 1; k < p.size(); ++k)
                    length += std::hypot(p[k].x - p[k - 1].x, p[k].y - p[k - 1].y);
                EXPECT_GT(length, 1e-6) << "a line of no length, line " << i;
            }
            EXPECT_GT(drawn, 5);
        }
}

// Values exactly on a level make the same lines as values a hair below it (the
// side a node at the level counts on): no piece more, no piece less.
TEST(ContourField, NodesOnALevelCountAsJustBelowIt)
{
    for (const TMVContourLineCalc method : {lcFe, lcGrid}) {
        SCOPED_TRACE(method == lcFe ? "triangles" : "own grid");
        TMVContourMap onLevel, below;
        QRectF border;
        Refresh(onLevel, {"on", 2.5, 0, QPointF()}, method, border);
        Refresh(below, {"below", 2.5, -1e-9, QPointF()}, method, border);
        int a = 0, b = 0;
        for (int i = 0; i < onLevel.TheLines.Count(); ++i) a += onLevel.Lines(i)->DPIPoints.size() >= 2;
        for (int i = 0; i < below.TheLines.Count(); ++i) b += below.Lines(i)->DPIPoints.size() >= 2;
        EXPECT_EQ(a, b);
    }
}
