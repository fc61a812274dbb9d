// Sampling the mesh: values at points, grids, min/max, contour lines through
// the triangles, and the text files built from them.

#include "model/fe/NumModel.h"

#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/fe/FieldFile.h"
#include "model/meshfiles/Nodes.h"

#include <algorithm>
#include <cmath>

namespace {

// Crossing points this close are the same point of a contour line.
constexpr double PointTolerance = 1e-10;

struct TGridFrame {
    double X0, Y0, DX, DY;
};

// The model's extent shrunk by 1 m on every side, divided into cells; an
// empty model counts as extent 0.
TGridFrame GridFrame(const TNumModel& Model, int NumCols, int NumRows)
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    Model.GetModelExtend(minX, maxX, minY, maxY);
    return TGridFrame{minX + 1, minY + 1, (maxX - 1 - (minX + 1)) / NumCols, (maxY - 1 - (minY + 1)) / NumRows};
}

// The grid of a contour map or a grid file; far larger grids are no
// setting but a fault, and would exhaust the memory.
void CheckGridSize(int NumCols, int NumRows)
{
    if (NumCols < 1 || NumRows < 1)
        throw EKPError(QStringLiteral("Das Raster braucht mindestens eine Spalte und eine Zeile (%1 × %2).")
                           .arg(NumCols)
                           .arg(NumRows));
    if (NumCols > MaxSampleGridCells || NumRows > MaxSampleGridCells)
        throw EKPError(QStringLiteral("Das Raster ist mit %1 × %2 Zellen zu groß (höchstens %3 je Richtung).")
                           .arg(NumCols)
                           .arg(NumRows)
                           .arg(MaxSampleGridCells));
}

bool Near(const TCharacteristicPoint* A, double X, double Y)
{
    return A && std::fabs(A->X() - X) <= PointTolerance && std::fabs(A->Y() - Y) <= PointTolerance;
}

// Removes and returns the first element with a crossing point at (X, Y);
// Next is its other crossing point.
TTriangleElement* TakeMatch(std::vector<TTriangleElement*>& Work, double X, double Y,
                            const TCharacteristicPoint*& Next)
{
    for (size_t i = 0; i < Work.size(); ++i) {
        TTriangleElement* element = Work[i];
        const bool atFirst = Near(element->CP1(), X, Y);
        if (!atFirst && !Near(element->CP2(), X, Y)) continue;
        Work.erase(Work.begin() + static_cast<std::ptrdiff_t>(i));
        Next = atFirst && element->CP2() ? element->CP2() : element->CP1();
        return element;
    }
    return nullptr;
}

bool OnEdge(const TCharacteristicPoint* P)
{
    return P && P->EdgeOfMesh();
}

TFEContourLine MakeLine(double ZLevel, bool IsOpenLine, const std::vector<const TCharacteristicPoint*>& Points,
                        const TConvertFunction& Convert)
{
    TFEContourLine line;
    line.ZLevel = ZLevel;
    line.IsOpenLine = IsOpenLine;
    line.DPIPoints.reserve(Points.size());
    for (const TCharacteristicPoint* p : Points)
        line.DPIPoints.push_back(FromQPointF(Convert(QPointF(p->X(), p->Y()))));
    return line;
}

// Lines that begin and end on the border of the mesh.
bool TraceOpenLine(std::vector<TTriangleElement*>& Work, std::vector<const TCharacteristicPoint*>& Points)
{
    TTriangleElement* start = nullptr;
    for (size_t i = 0; i < Work.size() && !start; ++i)
        if (OnEdge(Work[i]->CP1()) || OnEdge(Work[i]->CP2())) {
            start = Work[i];
            Work.erase(Work.begin() + static_cast<std::ptrdiff_t>(i));
        }
    if (!start) return false;
    Points.clear();
    if (OnEdge(start->CP1())) {
        Points.push_back(start->CP1());
        if (!start->CP2()) return true;
        Points.push_back(start->CP2());
        if (OnEdge(start->CP2())) return true;
    } else {
        Points.push_back(start->CP2());
        Points.push_back(start->CP1());
    }
    for (;;) {
        const TCharacteristicPoint* last = Points.back();
        const TCharacteristicPoint* next = nullptr;
        if (!TakeMatch(Work, last->X(), last->Y(), next)) return true;
        Points.push_back(next);
        if (OnEdge(next)) return true;
    }
}

// Appends to Points, from its last point on, the elements that continue the
// line, until none does or (Stop set) the line is back at Stop.
void Follow(std::vector<TTriangleElement*>& Work, std::vector<const TCharacteristicPoint*>& Points,
            const TCharacteristicPoint* Stop)
{
    for (;;) {
        const TCharacteristicPoint* last = Points.back();
        const TCharacteristicPoint* next = nullptr;
        if (!TakeMatch(Work, last->X(), last->Y(), next)) return;
        Points.push_back(next);
        if (Stop && next->X() == Stop->X() && next->Y() == Stop->Y()) return;
    }
}

// Lines that close on themselves inside the mesh. True when the line came back
// to its start; otherwise (the level leaves the mesh where the window does not
// mark the border) the line is followed from its start the other way as well,
// and it stays open: closing it would draw a straight stroke across.
bool TraceClosedLine(std::vector<TTriangleElement*>& Work, std::vector<const TCharacteristicPoint*>& Points)
{
    TTriangleElement* start = Work.front();
    Work.erase(Work.begin());
    Points.clear();
    Points.push_back(start->CP1());
    if (start->CP2()) Points.push_back(start->CP2());
    const TCharacteristicPoint* first = start->CP1();
    Follow(Work, Points, first);
    const TCharacteristicPoint* last = Points.back();
    if (Points.size() > 2 && last->X() == first->X() && last->Y() == first->Y()) return true;
    std::reverse(Points.begin(), Points.end());
    Follow(Work, Points, nullptr);
    return false;
}

// Every point of the line at one place: a level that only touches a node.
bool Degenerate(const std::vector<const TCharacteristicPoint*>& Points)
{
    for (const TCharacteristicPoint* p : Points)
        if (p->X() != Points.front()->X() || p->Y() != Points.front()->Y()) return false;
    return true;
}

}  // namespace

bool T2DTriangleModel::GetFValueAt(double x, double y, bool UseFCustom, double& f) const
{
    const TTriangleElement* triangle = FLocators.Get(*this)->Find(x, y);
    if (!triangle) return false;
    f = UseFCustom ? triangle->ShapeValueFCustom(x, y) : triangle->ShapeValue(x, y);
    return true;
}

bool T2DTriangleModel::GetFatT0ValueAt(double x, double y, double& f) const
{
    const TTriangleElement* triangle = FLocators.Get(*this)->Find(x, y);
    if (!triangle) return false;
    f = triangle->ShapeValueAtT0(x, y);
    return true;
}

void T2DTriangleModel::SaveRegularGrid(const QString& AFilename, int NumCols, int NumRows) const
{
    CheckGridSize(NumCols, NumRows);
    const TGridFrame g = GridFrame(*this, NumCols, NumRows);
    const std::shared_ptr<const TElementLocator> locator = FLocators.Get(*this);
    const QString pattern = QStringLiteral("0.###");
    const QChar tab(QLatin1Char('\t'));
    QStringList lines;
    for (int i = 0; i <= NumRows; ++i) {
        const double y = g.Y0 + i * g.DY;
        for (int j = 0; j <= NumCols; ++j) {
            const double x = g.X0 + j * g.DX;
            const TTriangleElement* triangle = locator->Find(x, y);
            const QString value =
                triangle ? FormatFloat(pattern, triangle->ShapeValue(x, y)) : QStringLiteral("unresolved");
            lines.append(FormatFloat(pattern, x) + tab + FormatFloat(pattern, y) + tab + value);
        }
    }
    Nodes::SaveLinesToFile(lines, AFilename);
}

template <typename Value>
void T2DTriangleModel::SampleGrid(TVec* X, TVec* Y, TMtx* F, int NumCols, int NumRows, Value ValueAt) const
{
    if (!X || !Y || !F || NumCols < 1 || NumRows < 1) return;
    CheckGridSize(NumCols, NumRows);
    const TGridFrame g = GridFrame(*this, NumCols, NumRows);
    X->resize(NumCols + 1);
    Y->resize(NumRows + 1);
    for (int j = 0; j <= NumCols; ++j) (*X)[j] = g.X0 + j * g.DX;
    for (int i = 0; i <= NumRows; ++i) (*Y)[i] = g.Y0 + i * g.DY;
    *F = TMtx::Zero(NumRows + 1, NumCols + 1);
    const std::shared_ptr<const TElementLocator> locator = FLocators.Get(*this);
    for (int i = 0; i <= NumRows; ++i)
        for (int j = 0; j <= NumCols; ++j) {
            const double x = (*X)[j], y = (*Y)[i];
            if (const TTriangleElement* triangle = locator->Find(x, y)) (*F)(i, j) = ValueAt(*triangle, x, y);
        }
}

void T2DTriangleModel::GenerateContourGrid(TVec* X, TVec* Y, TMtx* F, int NumCols, int NumRows) const
{
    SampleGrid(X, Y, F, NumCols, NumRows,
               [](const TTriangleElement& T, double x, double y) { return T.ShapeValueFCustom(x, y); });
}

void T2DTriangleModel::GenerateContourGridatT0(TVec* X, TVec* Y, TMtx* F, int NumCols, int NumRows) const
{
    SampleGrid(X, Y, F, NumCols, NumRows,
               [](const TTriangleElement& T, double x, double y) { return T.ShapeValueAtT0(x, y); });
}

bool T2DTriangleModel::GetFMinMax(double& fmin, double& fmax, bool DeltaT0, bool UseCustom) const
{
    if (NodeCount() == 0) return false;
    for (int k = 0; k < NodeCount(); ++k) {
        const TNode* node = GetNodes(k);
        const double v = (UseCustom ? node->FCustom() : node->F()) - (DeltaT0 ? node->FatT0() : 0.0);
        if (k == 0 || v < fmin) fmin = v;
        if (k == 0 || v > fmax) fmax = v;
    }
    return true;
}

bool T2DTriangleModel::ReadFCustomFromFile(const QString& AFilename)
{
    TFieldFileResult why;
    return ReadFCustomFromFile(AFilename, why);
}

bool T2DTriangleModel::ReadFCustomFromFile(const QString& AFilename, TFieldFileResult& Why)
{
    // Every line is checked before any node takes a value: 8 bytes a node.
    std::vector<double> values;
    values.reserve(static_cast<size_t>(NodeCount()));
    TFieldFileShape shape;
    shape.Lines = NodeCount();
    Why = ReadFieldFile(AFilename, shape, [&](const TFieldPoint& P) { values.push_back(P.T); });
    if (Why.Fault != TFieldFileFault::None) return false;
    for (int k = 0; k < NodeCount(); ++k) GetNodes(k)->SetFCustom(values[static_cast<size_t>(k)]);
    return true;
}

void T2DTriangleModel::SaveVectorField(QStringList* AStringlist) const
{
    if (!AStringlist) return;
    for (int e = 0; e < ElementCount(); ++e)
        if (const TTriangleElement* triangle = GetElement(e)->AsTriangle()) AStringlist->append(triangle->GetVectorTextLine());
}

bool T2DTriangleModel::GenerateContourDataTriangle(double ZLevel, std::vector<TFEContourLine>* Dest,
                                                   const TConvertFunction& TheConvertFunction, bool UseCustom,
                                                   bool UseDelta, double minx, double maxx, double miny, double maxy)
{
    if (!Dest || !TheConvertFunction) return false;
    std::vector<TTriangleElement*> work;
    for (int e = 0; e < ElementCount(); ++e) {
        TTriangleElement* triangle = GetElement(e)->AsTriangle();
        if (triangle && triangle->BuildCharacteristicPoints(ZLevel, UseCustom, UseDelta, minx, maxx, miny, maxy))
            work.push_back(triangle);
    }
    const bool result = !work.empty();
    std::vector<const TCharacteristicPoint*> points;
    while (TraceOpenLine(work, points))
        if (!Degenerate(points)) Dest->push_back(MakeLine(ZLevel, true, points, TheConvertFunction));
    while (work.size() >= 2) {
        const bool closed = TraceClosedLine(work, points);
        if (!Degenerate(points)) Dest->push_back(MakeLine(ZLevel, !closed, points, TheConvertFunction));
    }
    return result;
}
