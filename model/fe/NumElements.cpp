/*
 * Implements the finite elements of a two-dimensional field model, layered by subclassing. A base
 * element holds node pointers, stored node indices, a square element matrix and a load vector. A
 * linear triangle builds on it, and groundwater, leaky and transient triangles add conductance,
 * leakage and storage terms in turn. Node pointers and indices are kept in step: Read fills the
 * indices, InitNodeList turns them into pointers, and UpdateNodeIndices and Write turn pointers
 * back into list positions. Triangle geometry is worked relative to node 0 or to the centroid, so
 * that large survey coordinates do not cancel.
 */
#include "model/fe/NumElements.h"

#include "model/base/KPError.h"

#include <Eigen/LU>
#include <cmath>
#include <utility>

namespace {

// Below this the area of a triangle counts as 0.
constexpr double AreaTolerance = 1e-10;
// Crossing points this close to the window's border lie on the edge of the mesh.
constexpr double EdgeTolerance = 1e-10;

// Never returns, so callers can use it where a value is expected.
[[noreturn]] void FailIndex(int Index)
{
    throw EKPError(QStringLiteral("Index %1 out of bounds").arg(Index));
}

}  // namespace

// ---------------------------------------------------------------------------
// TElement

TElement::TElement(int ANodeCount)
{
    // Every array is sized to ANodeCount: zeroed matrix and load, null node pointers, indices of
    // -1.
    AllocateArrays(ANodeCount);
}

TElement::~TElement()
{
    // A system assembled with this element is stale now.
    TouchFEMatrix();
}

// Discards any earlier content and resets FArea to 0. Read calls it before filling the indices, so
// the pointers are null until InitNodeList resolves them.
void TElement::AllocateArrays(int ANodeCount)
{
    FMtx = TMtx::Zero(ANodeCount, ANodeCount);
    FLoadVector = TVec::Zero(ANodeCount);
    FNodes.assign(static_cast<size_t>(ANodeCount), nullptr);
    // Unresolved until UpdateNodeIndices or a stored record says otherwise.
    FNodeIndices.assign(static_cast<size_t>(ANodeCount), -1);
    FArea = 0;
}

// The base versions of the methods that a concrete element overrides end here. Because it throws,
// the value-returning ones below never fall off their end.
void TElement::AbstractError()
{
    throw EKPError(QStringLiteral("Abstrakter Fehler"));
}

void TElement::CheckNodeIndex(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(FNodes.size())) FailIndex(Index);
}

// Checks against the index array rather than the pointer array; AllocateArrays gives both the same
// size.
int TElement::NodeIndices(int AIndex) const
{
    if (AIndex < 0 || AIndex >= static_cast<int>(FNodeIndices.size())) FailIndex(AIndex);
    return FNodeIndices[static_cast<size_t>(AIndex)];
}

TNode* TElement::GetNodes(int Index) const
{
    CheckNodeIndex(Index);
    return FNodes[static_cast<size_t>(Index)];
}

void TElement::SetNodes(int Index, TNode* ANode)
{
    CheckNodeIndex(Index);
    FNodes[static_cast<size_t>(Index)] = ANode;
}

// The base element has no geometry of its own, so calling any of these on a type that does not
// override it throws.
void TElement::MakeMtx() { AbstractError(); }
void TElement::Assign(TParameterSet*) { AbstractError(); }
bool TElement::ContainsNode(const TNode*) const { AbstractError(); }
double TElement::GrapEnergy(double) { AbstractError(); }
double TElement::ReleaseEnergy(double) { AbstractError(); }
void TElement::AddGWLoad(double) { AbstractError(); }
double TElement::Quantity() const { AbstractError(); }

// A plain average in which every node weighs the same; each node pointer must already be set,
// because it is dereferenced.
double TElement::MeanF() const
{
    double sum = 0;
    for (const TNode* node : FNodes) sum += node->F();
    return sum / NodeCount();
}

// Fits f = p·dx + q·dy + r through the first three nodes, with dx and dy measured from node 0, by
// an LU solve with partial pivoting. Example: nodes (0,0), (1,0), (0,1) with values 1, 3, 2 give r
// = 1, p = 2, q = 1.
Eigen::Vector3d TElement::PlaneCoefficients() const
{
    Eigen::Matrix3d a;
    Eigen::Vector3d f;
    for (int i = 0; i < 3; ++i) {
        const TNode* node = FNodes[static_cast<size_t>(i)];
        a(i, 0) = node->X() - FNodes[0]->X();
        a(i, 1) = node->Y() - FNodes[0]->Y();
        a(i, 2) = 1;
        f(i) = node->F();
    }
    return a.partialPivLu().solve(f);
}

// For a triangle, averages the fitted plane over the given points. With no points, or with another
// node count, it falls back to the mean of the node values.
double TElement::MeanFofPoints(std::span<const D2D_POINT_2F> ThePoints) const
{
    if (ThePoints.empty() || NodeCount() != 3) return MeanF();
    const Eigen::Vector3d pqr = PlaneCoefficients();
    double sum = 0;
    const double x0 = FNodes[0]->X(), y0 = FNodes[0]->Y();
    // The points are single precision; they are widened before node 0 is subtracted, so the
    // difference keeps double precision.
    for (const D2D_POINT_2F& p : ThePoints) sum += pqr(0) * (double(p.x) - x0) + pqr(1) * (double(p.y) - y0) + pqr(2);
    return sum / static_cast<double>(ThePoints.size());
}

// FNodeslist is set before any check. The pointers are gathered in a scratch vector and swapped in
// only when every index is in range and names a TNode, so a throw leaves FNodes unchanged.
void TElement::InitNodeList(TMVObjectList* ANodelist)
{
    FNodeslist = ANodelist;
    if (!ANodelist) return;
    std::vector<TNode*> resolved(FNodes.size());
    for (size_t i = 0; i < FNodes.size(); ++i) {
        const int index = FNodeIndices[i];
        if (index < 0 || index >= ANodelist->Count())
            throw EKPError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
        resolved[i] = dynamic_cast<TNode*>(ANodelist->Items(index));
        if (!resolved[i]) throw EKPError(QStringLiteral("Ungültige Typumwandlung"));
    }
    FNodes = resolved;
    TouchFEMatrix();
}

// Index is not checked here; callers pass positions within FNodes. Without a list the result is
// -1.
int TElement::PositionInList(int Index) const
{
    const TNode* node = FNodes[static_cast<size_t>(Index)];
    if (!FNodeslist) return -1;
    // The stored index is nearly always right; searching the list is the slow way.
    const int known = FNodeIndices[static_cast<size_t>(Index)];
    if (known >= 0 && known < FNodeslist->Count() && FNodeslist->Items(known) == node) return known;
    return FNodeslist->IndexOf(node);
}

// Recomputes every stored index from the current pointers, so that the indices follow nodes whose
// position in the list changed. A null list leaves everything as it was.
void TElement::UpdateNodeIndices(TMVObjectList* ANodelist)
{
    if (!ANodelist) return;
    FNodeslist = ANodelist;
    for (size_t i = 0; i < FNodes.size(); ++i) FNodeIndices[i] = PositionInList(static_cast<int>(i));
    TouchFEMatrix();
}

// Copies as many indices as both sides hold; surplus entries are ignored, and indices with no
// counterpart keep their value.
void TElement::PresetNodeIndices(std::span<const int> Indices)
{
    for (size_t i = 0; i < FNodeIndices.size() && i < Indices.size(); ++i) FNodeIndices[i] = Indices[i];
    TouchFEMatrix();
}

// Reads the storage value, then one 32-bit index per node. The arrays are first resized to the
// current node count.
void TElement::Read(TStream& S)
{
    FStorage = S.ReadDouble();
    AllocateArrays(NodeCount());
    for (int& index : FNodeIndices) index = S.ReadInt32();
    TouchFEMatrix();
}

// Writes positions recomputed from the pointers rather than FNodeIndices, so the record matches
// the list even when the stored indices are stale. The field order must mirror Read.
void TElement::Write(TStream& S) const
{
    S.WriteDouble(FStorage);
    for (size_t i = 0; i < FNodes.size(); ++i) S.WriteInt32(PositionInList(static_cast<int>(i)));
}

// ---------------------------------------------------------------------------
// TTriangleElement

TTriangleElement::TTriangleElement(TNode* N1, TNode* N2, TNode* N3) : TElement(3)
{
    // The base constructor sized FNodes to three; this fills it.
    FNodes = {N1, N2, N3};
}

TTriangleElement::~TTriangleElement() = default;

// Coefficients of the shape functions N_i = (a_i + b_i·x + c_i·y) / D, where D is twice the signed
// area. Example: (0,0), (1,0), (0,1) give a = (1,0,0), b = (−1,1,0), c = (−1,0,1) and D = 1, so
// N_0 = 1 − x − y.
TTriangleElement::TGeometry TTriangleElement::GeometryOf(const double (&x)[3], const double (&y)[3])
{
    TGeometry g;
    g.a[0] = x[1] * y[2] - x[2] * y[1];
    g.a[1] = x[2] * y[0] - x[0] * y[2];
    g.a[2] = x[0] * y[1] - x[1] * y[0];
    g.b[0] = y[1] - y[2];
    g.b[1] = y[2] - y[0];
    g.b[2] = y[0] - y[1];
    g.c[0] = x[2] - x[1];
    g.c[1] = x[0] - x[2];
    g.c[2] = x[1] - x[0];
    g.D = g.a[0] + g.a[1] + g.a[2];
    return g;
}

TTriangleElement::TGeometry TTriangleElement::Geometry() const
{
    // Names the missing node (counted from 1) before any coordinate is read.
    for (int i = 0; i < 3; ++i)
        if (!FNodes[static_cast<size_t>(i)]) throw EKPError(QStringLiteral("Das Element hat keinen Knoten %1.").arg(i + 1));
    // Relative to node 0: the same shape functions, without the cancellation
    // that products of large world coordinates would bring.
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = FNodes[static_cast<size_t>(i)]->X() - FNodes[0]->X();
        y[i] = FNodes[static_cast<size_t>(i)]->Y() - FNodes[0]->Y();
    }
    return GeometryOf(x, y);
}

// Builds K_ij = (b_i·b_j + c_i·c_j) / (4·Area). Everything is zeroed and marked stale before the
// area check, so a degenerate triangle throws holding a zero matrix. Example: for the unit right
// triangle K_00 = 2/2 = 1 and K_01 = K_02 = −0.5, so each row sums to 0.
void TTriangleElement::MakeMtx()
{
    FMtx.setZero(3, 3);
    FLoadVector.setZero(3);
    TouchFEMatrix();
    const TGeometry g = Geometry();
    if (std::fabs(g.D) < AreaTolerance) throw EKPError(QStringLiteral("Die Fläche des Elements ist 0!"));
    FArea = std::fabs(g.D) / 2;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) FMtx(i, j) = (g.b[i] * g.b[j] + g.c[i] * g.c[j]) / (4 * FArea);
}

bool TTriangleElement::ContainsNode(const TNode* ANode) const
{
    if (!ANode) return false;
    for (const TNode* node : FNodes)
        if (node == ANode) return true;
    return false;
}

// Shares SumofQ equally among the nodes not held at a fixed value; if all three are fixed, nothing
// is added. Example: with one fixed node, SumofQ 6 gives 3 to each of the other two.
void TTriangleElement::AddGWLoad(double SumofQ)
{
    int free = 0;
    for (const TNode* node : FNodes)
        if (node->BorderCondition() != bc1FixedValue) ++free;
    if (free == 0) return;
    for (TNode* node : FNodes)
        if (node->BorderCondition() != bc1FixedValue) node->SetQGW(node->QGW() + SumofQ / free);
}

// Shifts the coordinates to node 0, as Geometry does. The result is 1 at node PointIndex and 0 at
// the other two nodes.
double TTriangleElement::Shape(int PointIndex, double x, double y) const
{
    if (PointIndex < 0 || PointIndex > 2) FailIndex(PointIndex);
    const TGeometry g = Geometry();
    const double dx = x - FNodes[0]->X(), dy = y - FNodes[0]->Y();
    return (g.a[PointIndex] + g.b[PointIndex] * dx + g.c[PointIndex] * dy) / g.D;
}

// Geometry is recomputed on every call. The shape functions sum to 1, so a constant field is
// reproduced exactly; outside the triangle the result extends linearly.
double TTriangleElement::ShapeSum(double x, double y, double (*Value)(const TNode&)) const
{
    const TGeometry g = Geometry();
    const double dx = x - FNodes[0]->X(), dy = y - FNodes[0]->Y();
    double sum = 0;
    for (int i = 0; i < 3; ++i) sum += (g.a[i] + g.b[i] * dx + g.c[i] * dy) / g.D * Value(*FNodes[static_cast<size_t>(i)]);
    return sum;
}

double TTriangleElement::ShapeValue(double x, double y) const
{
    return ShapeSum(x, y, [](const TNode& n) { return n.F(); });
}

double TTriangleElement::ShapeValueAtT0(double x, double y) const
{
    return ShapeSum(x, y, [](const TNode& n) { return n.FatT0(); });
}

double TTriangleElement::ShapeValueFCustom(double x, double y) const
{
    return ShapeSum(x, y, [](const TNode& n) { return n.FCustom(); });
}

bool TTriangleElement::PointInElement(double x, double y) const
{
    // In double precision: narrowed to single, a point half a metre inside a
    // triangle at survey coordinates can fall outside it.
    const double xs[3] = {FNodes[0]->X(), FNodes[1]->X(), FNodes[2]->X()};
    const double ys[3] = {FNodes[0]->Y(), FNodes[1]->Y(), FNodes[2]->Y()};
    return PointInPolygon(xs, ys, x, y);
}

// Looks for crossings of level ZC on edges 0→1, 1→2 and 2→0 in turn. The first crossing goes into
// FCP1, with its edge number counted from 1 in FCS1, and the second into FCP2/FCS2, where 0 means
// none. Returns true if at least one crossing is found.
bool TTriangleElement::BuildCharacteristicPoints(double ZC, bool UseCustom, bool UseDelta, double minx, double maxx,
                                                 double miny, double maxy)
{
    FCP1.reset();
    FCP2.reset();
    auto value = [&](const TNode* n) { return (UseCustom ? n->FCustom() : n->F()) - (UseDelta ? n->FatT0() : 0.0); };
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = value(FNodes[static_cast<size_t>(i)]);
    // Cleared along with the points, so edge numbers from an earlier call never survive a rebuild.
    FCS1 = FCS2 = 0;
    bool result = false;
    for (int k = 0; k < 3; ++k) {
        const TNode* s = FNodes[static_cast<size_t>(k)];
        const TNode* e = FNodes[static_cast<size_t>((k + 1) % 3)];
        double c = v[k], b = v[(k + 1) % 3];
        // A node exactly at the level counts as below it, on every edge alike:
        // were it below on one edge and not on the next (as a tolerance on the
        // product of the two distances from the level makes it), a line through
        // it would end there, and the elements around would leave dead ends.
        // A value that is not a number crosses nothing.
        if (std::isnan(c) || std::isnan(b) || (c > ZC) == (b > ZC)) continue;
        // Worked out from the same end in both elements that share the edge, so
        // that their points are the same numbers and the lines through them join.
        const TNode* p = s;
        const TNode* q = e;
        if (std::make_pair(q->X(), q->Y()) < std::make_pair(p->X(), p->Y())) {
            std::swap(p, q);
            std::swap(c, b);
        }
        // b − c is never 0 here, because the two ends lie on opposite sides of ZC. Example: c =
        // 10, b = 20, ZC = 12 put the point 0.2 of the way from p to q.
        double x = p->X() + (q->X() - p->X()) / (b - c) * (ZC - c);
        double y = p->Y() + (q->Y() - p->Y()) / (b - c) * (ZC - c);
        // Through a node at the level every line passes at the node itself.
        if (c == ZC) {
            x = p->X();
            y = p->Y();
        } else if (b == ZC) {
            x = q->X();
            y = q->Y();
        }
        // Infinite node values make the point infinite, and that crossing is skipped like a NaN.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        // Tests the window bounds passed in, not the element.
        const bool onEdge = std::fabs(x - minx) <= EdgeTolerance || std::fabs(x - maxx) <= EdgeTolerance ||
                            std::fabs(y - miny) <= EdgeTolerance || std::fabs(y - maxy) <= EdgeTolerance;
        if (!FCP1) {
            FCP1 = std::make_unique<TCharacteristicPoint>(x, y, onEdge);
            FCS1 = k + 1;
            result = true;
        } else {
            FCP2 = std::make_unique<TCharacteristicPoint>(x, y, onEdge);
            FCS2 = k + 1;
            // Under the above/below rule an edge crossing comes in pairs, so a triangle has 0 or 2
            // of them and there is no third to look for.
            break;
        }
    }
    return result;
}

// Produces the centroid x and y followed by the plane's slopes p and q, the gradient of F; the
// offset r is left out.
QString TTriangleElement::GetVectorTextLine() const
{
    const double xc = (FNodes[0]->X() + FNodes[1]->X() + FNodes[2]->X()) / 3;
    const double yc = (FNodes[0]->Y() + FNodes[1]->Y() + FNodes[2]->Y()) / 3;
    const Eigen::Vector3d pqr = PlaneCoefficients();
    const QChar tab(QLatin1Char('\t'));
    return FloatToDumpText(xc) + tab + FloatToDumpText(yc) + tab + FloatToDumpText(pqr(0)) + tab +
           FloatToDumpText(pqr(1));
}

// ---------------------------------------------------------------------------
// TGWTriElement

TGWTriElement::TGWTriElement(TNode* N1, TNode* N2, TNode* N3, double AT, double AInfiltration)
    : TTriangleElement(N1, N2, N3), FT(AT), FInfiltration(AInfiltration),
      FThickness(std::numeric_limits<double>::quiet_NaN())
{
    // FThickness starts as NaN, meaning unset until Read or Assign supplies it.
    MakeMtx();
}

// Builds nothing, so that a subclass can set its own fields before its own MakeMtx runs.
TGWTriElement::TGWTriElement(TNode* N1, TNode* N2, TNode* N3, TNoMakeMtx) : TTriangleElement(N1, N2, N3) {}

// Example: with an area of 6 m² and an infiltration of 0.5, each node's load rises by 1.
void TGWTriElement::MakeMtx()
{
    TTriangleElement::MakeMtx();
    FMtx *= FT;
    FLoadVector.array() += FArea * FInfiltration / 3;
}

// Lowers all three nodes by the same dT = EnergyAmount / (Area·Storage) and makes FA follow F.
// Example: an energy of 100 with area 10 and storage 5 gives dT = 2.
double TGWTriElement::GrapEnergy(double EnergyAmount)
{
    const double dT = EnergyAmount / (FArea * FStorage);
    for (TNode* node : FNodes) {
        node->SetF(node->F() - dT);
        node->SetFA(node->F());
    }
    return dT;
}

double TGWTriElement::ReleaseEnergy(double EnergyAmount)
{
    return -GrapEnergy(-EnergyAmount);
}

// Matches GrapEnergy: taking energy E from the element lowers this value by exactly E.
double TGWTriElement::Quantity() const
{
    return FArea * FStorage * MeanF();
}

void TGWTriElement::Read(TStream& S)
{
    TTriangleElement::Read(S);
    FT = S.ReadDouble();
    FInfiltration = S.ReadDouble();
    FThickness = S.ReadDouble();
}

void TGWTriElement::Write(TStream& S) const
{
    TTriangleElement::Write(S);
    S.WriteDouble(FT);
    S.WriteDouble(FInfiltration);
    S.WriteDouble(FThickness);
}

// ---------------------------------------------------------------------------
// TLeakyTriElement

TLeakyTriElement::TLeakyTriElement(TNode* N1, TNode* N2, TNode* N3, double AT, double AInfiltration, double ALeakage)
    : TLeakyTriElement(N1, N2, N3, AT, AInfiltration, ALeakage, TNoMakeMtx{})
{
    // Builds only after the delegated constructor has set every coefficient and sized the leakage
    // matrix.
    MakeMtx();
}

TLeakyTriElement::TLeakyTriElement(TNode* N1, TNode* N2, TNode* N3, double AT, double AInfiltration, double ALeakage,
                                   TNoMakeMtx)
    : TGWTriElement(N1, N2, N3, TNoMakeMtx{})
{
    FT = AT;
    FInfiltration = AInfiltration;
    FLeakage = ALeakage;
    FLeakyMtx = TMtx::Zero(FMtx.rows(), FMtx.cols());
}

void TLeakyTriElement::MakeMtx()
{
    BuildMatrices(nullptr);
}

// Builds conductance, leakage and, when AStorageMtx is given, storage in one pass. Conductance is
// scaled by FT, and leakage is the integral of N_i·N_j divided by the resistance FLeakage. The
// load also gains the leakage matrix times the nodes' FN values.
void TLeakyTriElement::BuildMatrices(TMtx* AStorageMtx)
{
    FMtx.setZero(3, 3);
    FLeakyMtx.setZero(3, 3);
    FLoadVector.setZero(3);
    if (AStorageMtx) AStorageMtx->setZero(3, 3);
    TouchFEMatrix();
    // Relative to the centroid the sums below stay well conditioned far from
    // the origin. Differences to node 0 are exact for nearby nodes, so the
    // centroid is formed from them rather than from the large coordinates.
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        if (!FNodes[static_cast<size_t>(i)]) throw EKPError(QStringLiteral("Das Element hat keinen Knoten %1.").arg(i + 1));
        x[i] = FNodes[static_cast<size_t>(i)]->X() - FNodes[0]->X();
        y[i] = FNodes[static_cast<size_t>(i)]->Y() - FNodes[0]->Y();
    }
    const double mx = (x[0] + x[1] + x[2]) / 3, my = (y[0] + y[1] + y[2]) / 3;
    for (int i = 0; i < 3; ++i) {
        x[i] -= mx;
        y[i] -= my;
    }
    const TGeometry g = GeometryOf(x, y);
    const double absD = std::fabs(g.D);
    if (absD < AreaTolerance) throw EKPError(QStringLiteral("Fläche ist 0"));
    FArea = absD / 2;
    // Second moments about the centroid, divided by the area (∫x² dA = Area·Σx_i²/12). With zero
    // first moments the bracket below equals ∫N_i·N_j dA · D²/Area.
    const double sxx = (x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) / 12;
    const double sxy = (x[0] * y[0] + x[1] * y[1] + x[2] * y[2]) / 12;
    const double syy = (y[0] * y[0] + y[1] * y[1] + y[2] * y[2]) / 12;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            FMtx(i, j) += g.b[i] * g.b[j] + g.c[i] * g.c[j];
            FLeakyMtx(i, j) += g.b[i] * g.b[j] * sxx + g.c[i] * g.c[j] * syy + (g.b[i] * g.c[j] + g.b[j] * g.c[i]) * sxy +
                               g.a[i] * g.a[j];
        }
    // Taken before FLeakyMtx is scaled below, so the storage matrix is ∫N_i·N_j times FStorage /
    // (1 − FETheta), free of the resistance; moving this line changes the result.
    if (AStorageMtx) *AStorageMtx = FLeakyMtx * (FStorage / (2 * absD) / (1 - FETheta));
    FLoadVector.array() += FArea * FInfiltration / 3;
    // FT/(2|D|) times (b_i·b_j + c_i·c_j) is the same K as in the plain triangle, scaled by FT.
    FMtx *= FT / (2 * absD);
    FLeakyMtx *= 0.5 / absD / FLeakage;
    const Eigen::Vector3d airTemperature(FNodes[0]->FN(), FNodes[1]->FN(), FNodes[2]->FN());
    // Uses the FN values as they stand; UpdateAirtemperature sets them and rebuilds.
    FLoadVector += FLeakyMtx * airTemperature;
}

void TLeakyTriElement::UpdateAirtemperature(double)
{
    // Only TTransientTriangle can change the air temperature; here the call throws.
    AbstractError();
}

void TLeakyTriElement::Read(TStream& S)
{
    TGWTriElement::Read(S);
    FLeakage = S.ReadDouble();
    // Reset to zeros at the current size; only the next MakeMtx, after the nodes are resolved,
    // fills it.
    FLeakyMtx = TMtx::Zero(FMtx.rows(), FMtx.cols());
}

void TLeakyTriElement::Write(TStream& S) const
{
    TGWTriElement::Write(S);
    S.WriteDouble(FLeakage);
}

// ---------------------------------------------------------------------------
// TTransientTriangle

TTransientTriangle::TTransientTriangle(TNode* N1, TNode* N2, TNode* N3, double AT, double AInfiltration,
                                       double ALeakage, double AStorage)
    : TLeakyTriElement(N1, N2, N3, AT, AInfiltration, ALeakage, TNoMakeMtx{})
{
    // Set before the first build, which then fills FRMtx as the storage matrix.
    FStorage = AStorage;
    FRMtx = TMtx::Zero(3, 3);
    MakeMtx();
}

void TTransientTriangle::MakeMtx()
{
    BuildMatrices(&FRMtx);
}

// Overwrites only the parameters the set gives, a NaN meaning not given. T and Storage are scaled
// by the thickness (the set's if it gives one, else the element's own), and Storage also by 1e6.
// FTag is set and the matrices are rebuilt even for a null set. Example: a Leakage of 0.01 gives a
// resistance of 100.
void TTransientTriangle::Assign(TParameterSet* Source)
{
    if (Source) {
        if (!std::isnan(Source->Thickness())) FThickness = Source->Thickness();
        if (!std::isnan(Source->T())) FT = Source->T() * FThickness;
        if (!std::isnan(Source->Storage())) FStorage = Source->Storage() * FThickness * 1e6;
        // The set holds the transfer coefficient, the element its resistance.
        if (!std::isnan(Source->Leakage())) FLeakage = Source->Leakage() > 0 ? 1 / Source->Leakage() : 1e30;
        if (!std::isnan(Source->Infiltration())) FInfiltration = Source->Infiltration();
    }
    FTag = Source;
    MakeMtx();
}

void TTransientTriangle::UpdateAirtemperature(double AAirTemperature)
{
    // The load depends on FN, hence the rebuild.
    for (TNode* node : FNodes) node->SetFN(AAirTemperature);
    MakeMtx();
}

void TTransientTriangle::Read(TStream& S)
{
    TLeakyTriElement::Read(S);
    // Zeroed here and refilled by the next MakeMtx.
    FRMtx = TMtx::Zero(FMtx.rows(), FMtx.cols());
}

void TTransientTriangle::Write(TStream& S) const
{
    // Mirrors Read, which reads nothing beyond the leaky element's fields.
    TLeakyTriElement::Write(S);
}

// ---------------------------------------------------------------------------

void RegisterFEStreamClasses()
{
    // Of the element classes, only TTransientTriangle is registered here.
    RegisterStreamClass<TNode>();
    RegisterStreamClass<TParameterSet>();
    RegisterStreamClass<TTransientTriangle>();
}
