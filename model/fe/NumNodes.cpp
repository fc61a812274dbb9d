/*
 * Keeps the bookkeeping that decides when a solve may reuse its work. Two global stamps count
 * changes to what enters the system matrix and to a step's node inputs. A thread-local count of
 * live scopes stops this thread from bumping either stamp. A single pending step result supplies
 * its bound nodes' F and FA until something writes it back. Node setters, Read and construction
 * bump the stamps, and anything changing a node's own F or FA first writes the pending result into
 * all bound nodes. The file also formats node dump text and casts rays for point-in-polygon tests.
 */
#include "model/fe/NumNodes.h"

#include "model/base/NumberText.h"
#include "model/base/Versions.h"
#include "model/fe/FieldFile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace {

std::atomic<std::uint64_t> GMatrixStamp{1};
std::atomic<std::uint64_t> GNodeStepInputStamp{1};
std::uint64_t GStepResultGeneration = 0;
// Thread-local, so a scope on one thread never stops another thread's changes from bumping the
// stamps.
thread_local int GUnsolvedMeshScopes = 0;

}  // namespace

TStepResult* GPendingStepResult = nullptr;

void WritePendingStepResult()
{
    // The global is cleared before the write, so StepPending is false for every node during
    // WriteIntoNodes and a node setter called from it does not recurse.
    if (TStepResult* result = std::exchange(GPendingStepResult, nullptr)) result->WriteIntoNodes();
}

std::uint64_t NewStepResultGeneration()
{
    // Pre-increment: the first generation handed out is 1, never the 0 an unbound node or fresh
    // TStepResult holds.
    return ++GStepResultGeneration;
}

std::uint64_t FEMatrixStamp()
{
    return GMatrixStamp.load(std::memory_order_relaxed);
}

TUnsolvedMeshScope::TUnsolvedMeshScope()
{
    ++GUnsolvedMeshScopes;
}

TUnsolvedMeshScope::~TUnsolvedMeshScope()
{
    --GUnsolvedMeshScopes;
}

void TouchFEMatrix()
{
    // While any TUnsolvedMeshScope lives on this thread the stamp stays put.
    if (GUnsolvedMeshScopes > 0) return;
    GMatrixStamp.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t NodeStepInputStamp()
{
    return GNodeStepInputStamp.load(std::memory_order_relaxed);
}

void TouchNodeStepInput()
{
    if (GUnsolvedMeshScopes > 0) return;
    GNodeStepInputStamp.fetch_add(1, std::memory_order_relaxed);
}

QString FloatToDumpText(double X)
{
    // The user's general format without group separators; only the decimal
    // separator differs from the file form.
    QString s = FloatToStr(X);
    const QString point = UserLocale().decimalPoint();
    // Only the decimal point is swapped, e.g. "3,5" under a comma locale becomes "3.5".
    if (point != QLatin1String(".")) s.replace(point, QStringLiteral("."));
    return s;
}

// ---------------------------------------------------------------------------

TNode::TNode(double AX, double AY) : FX(AX), FY(AY)
{
    TouchFEMatrix();
}

TNode::~TNode()
{
    // The other nodes of the pending result are alive still: any node's end
    // writes it first.
    OwnValues();
}

std::unique_ptr<TNode> TNode::Create1BC(double AX, double AY, double AF)
{
    auto node = std::make_unique<TNode>(AX, AY);
    node->FBorderCondition = bc1FixedValue;
    node->FF = AF;
    // FA is set directly, not through SetFA, so the input stamp is bumped here by hand.
    node->FFA = AF;
    TouchNodeStepInput();
    return node;
}

std::unique_ptr<TNode> TNode::Create2BC(double AX, double AY, double AQ)
{
    auto node = std::make_unique<TNode>(AX, AY);
    node->FBorderCondition = bc2FixedFlow;
    node->FQ = AQ;
    return node;
}

std::unique_ptr<TNode> TNode::Create3BC(double AX, double AY, double AAlpha, double AFN)
{
    auto node = std::make_unique<TNode>(AX, AY);
    node->FBorderCondition = bc3SemiPervious;
    node->FAlpha = AAlpha;
    node->FFN = AFN;
    return node;
}

void TNode::SetBorderCondition(TBorderCondition V)
{
    if (V != FBorderCondition) TouchFEMatrix();
    FBorderCondition = V;
}

void TNode::SetAlpha(double V)
{
    TouchFEMatrix();
    FAlpha = V;
}

double TNode::Q() const
{
    // With FN 20, F 15 and Alpha 2 this gives 10 flowing into the node.
    if (FBorderCondition == bc3SemiPervious) return (FFN - F()) * FAlpha;
    return FQ;
}

double TNode::GetDistance(const TNode* ANode) const
{
    if (!ANode) return 0;
    return std::hypot(ANode->FX - FX, ANode->FY - FY);
}

QString TNode::GetTextLine() const
{
    const QChar tab(QLatin1Char('\t'));
    return FloatToDumpText(FX) + tab + FloatToDumpText(FY) + tab + FloatToDumpText(F());
}

bool TNode::ReadFCustomFromTextLine(const QString& ATestline)
{
    // The bounds of every field-file reader apply.
    TFieldPoint p;
    if (!ParseFieldLine(ATestline.toUtf8(), p)) return false;
    FFCustom = p.T;
    return true;
}

void TNode::Read(TStream& S)
{
    // Any pending result is written first, so it cannot later overwrite the values read here.
    OwnValues();
    FF = S.ReadDouble();
    FX = S.ReadDouble();
    FY = S.ReadDouble();
    FQ = S.ReadDouble();
    FFN = S.ReadDouble();
    FAlpha = S.ReadDouble();
    FFA = S.ReadDouble();
    FBorderCondition = S.ReadEnum<TBorderCondition>(bc3SemiPervious, "Randbedingung des Knotens");
    // The initial temperature is stored from file version 1.2 on.
    FFatT0 = FileVersionAtLeast(1, 2) ? S.ReadDouble() : FF;
    // Fields that are not in the stream are reset, and both stamps are bumped because any input
    // may have changed.
    FFCustom = FF;
    FEdgeOfMesh = false;
    FQGW = 0;
    TouchFEMatrix();
    TouchNodeStepInput();
}

void TNode::SetFA(double V)
{
    OwnValues();
    FFA = V;
    TouchNodeStepInput();
}

void TNode::SetQGW(double V)
{
    FQGW = V;
    TouchNodeStepInput();
}

void TNode::Write(TStream& S) const
{
    // F() and FA() rather than FF and FFA, so a pending step result is what gets stored.
    S.WriteDouble(F());
    S.WriteDouble(FX);
    S.WriteDouble(FY);
    S.WriteDouble(FQ);
    S.WriteDouble(FFN);
    S.WriteDouble(FAlpha);
    S.WriteDouble(FA());
    S.WriteEnum(FBorderCondition);
    S.WriteDouble(FFatT0);
}

// ---------------------------------------------------------------------------

namespace {

// Vertex i of a polygon as doubles, from either kind of storage.
template <class TVertex>
bool RayCast(size_t n, TVertex Vertex, double px, double py)
{
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 1; i <= n; ++i) {
        const auto [x1, y1] = Vertex(i - 1);
        const auto [x2, y2] = Vertex(i % n);
        // The half-open y test counts a vertex shared by two edges once, and horizontal edges are
        // skipped, which keeps the division below from dividing by zero.
        if (py > std::min(y1, y2) && py <= std::max(y1, y2) && px <= std::max(x1, x2) && y1 != y2) {
            // Edge (0,0)–(2,2) at py 1 gives xcross 1, so a point at px 0.5 toggles inside.
            const double xcross = (py - y1) * (x2 - x1) / (y2 - y1) + x1;
            if (x1 == x2 || px <= xcross) inside = !inside;
        }
    }
    return inside;
}

} // namespace

bool PointInPolygon(std::span<const D2D_POINT_2F> Poly, D2D_POINT_2F P)
{
    return RayCast(
        Poly.size(), [&](size_t i) { return std::pair<double, double>(Poly[i].x, Poly[i].y); }, P.x, P.y);
}

bool PointInPolygon(std::span<const double> X, std::span<const double> Y, double PX, double PY)
{
    // Only as many vertices as the shorter span holds are used.
    return RayCast(
        std::min(X.size(), Y.size()), [&](size_t i) { return std::pair<double, double>(X[i], Y[i]); }, PX, PY);
}
