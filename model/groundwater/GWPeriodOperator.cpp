#include "model/groundwater/GWPeriodOperator.h"

#include "model/fe/NumElements.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <unordered_map>

namespace {

// The mean over the points of the element's three shape functions: the
// element's temperature plane averaged over them is these weights times the
// node temperatures (the first node alone without points, as MeanF has it).
bool ShapeMeans(const TElement& E, const std::vector<TPointD>& Points, double W[3])
{
    if (Points.empty()) {
        W[0] = W[1] = W[2] = 1.0 / 3;
        return true;
    }
    const double x0 = E.Nodes(0)->X(), y0 = E.Nodes(0)->Y();
    const double x1 = E.Nodes(1)->X() - x0, y1 = E.Nodes(1)->Y() - y0;
    const double x2 = E.Nodes(2)->X() - x0, y2 = E.Nodes(2)->Y() - y0;
    const double det = x1 * y2 - x2 * y1;
    if (det == 0) {
        W[0] = W[1] = W[2] = 1.0 / 3;
        return true;
    }
    double sx = 0, sy = 0;
    for (const TPointD& p : Points) {
        sx += p.x - x0;
        sy += p.y - y0;
    }
    sx /= static_cast<double>(Points.size());
    sy /= static_cast<double>(Points.size());
    // Barycentric coordinates of the mean point: the plane is linear.
    W[1] = (sx * y2 - x2 * sy) / det;
    W[2] = (x1 * sy - sx * y1) / det;
    W[0] = 1 - W[1] - W[2];
    return true;
}

} // namespace

TGWPeriodOperator::TGWPeriodOperator(const TGWSettings& Settings, const TNumModel& Model, double SolveStep)
{
    FValid = Build(Settings, Model, SolveStep);
}

TGWPeriodOperator::~TGWPeriodOperator() = default;

bool TGWPeriodOperator::Build(const TGWSettings& S, const TNumModel& Model, double SolveStep)
{
    if (!(SolveStep > 0) || !(S.TimeForGrid > 0) || Model.ElementCount() == 0) return false;
    // A period starts a solve every Δt; a period of several steps that is not
    // a whole number of them alternates between the neighbouring counts, and
    // the fewer solves damp less.
    FSolves = std::max(1, static_cast<int>(std::floor(S.TimeForGrid / SolveStep + 1e-9)));
    FDeltaTime = SolveStep;
    if (FSolves > MaxSolves) {
        FDeltaTime = SolveStep * FSolves / MaxSolves;
        FSolves = MaxSolves;
    }
    FHeatCapacity = S.WaterHeatCapacity * S.Porosity * S.Thickness;

    std::unordered_map<const TNode*, int> row;
    for (int k = 0; k < Model.NodeCount(); ++k) {
        const TNode* n = Model.GetNodes(k);
        if (n && n->BorderCondition() != bc1FixedValue) row.emplace(n, FFree++);
    }
    const auto rowOf = [&](const TNode* N) {
        const auto it = row.find(N);
        return it == row.end() ? -1 : it->second;
    };
    std::vector<Eigen::Triplet<double>> a, r;
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const auto* t = dynamic_cast<const TTransientTriangle*>(Model.Elements(e));
        if (!t || t->NodeCount() != 3 || t->Mtx().rows() != 3 || t->RMtx().rows() != 3 ||
            t->LeakyMtx().rows() != 3)
            return false;
        int rows[3];
        for (int i = 0; i < 3; ++i) rows[i] = t->Nodes(i) ? rowOf(t->Nodes(i)) : -1;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                if (rows[i] < 0 || rows[j] < 0) continue;
                const double rs = t->RMtx()(i, j) / FDeltaTime;
                a.emplace_back(rows[i], rows[j], t->Mtx()(i, j) + t->LeakyMtx()(i, j) + rs);
                r.emplace_back(rows[i], rows[j], rs);
            }
    }
    for (const auto& [node, k] : row)
        if (node->BorderCondition() == bc3SemiPervious) a.emplace_back(k, k, node->Alpha());
    if (FFree == 0) return false;
    Eigen::SparseMatrix<double> system(FFree, FFree);
    system.setFromTriplets(a.begin(), a.end());
    FStorage.resize(FFree, FFree);
    FStorage.setFromTriplets(r.begin(), r.end());
    FSolver.compute(system);
    if (FSolver.info() != Eigen::Success) return false;

    // The trial grid only reads the mesh.
    TGWGrid grid;
    grid.SetModel(const_cast<TNumModel*>(&Model));
    grid.SetDirection(S.Direction);
    grid.SetKF(S.KF);
    grid.SetGradient(S.Gradient);
    grid.SetPorosity(S.Porosity);
    grid.SetThickness(S.Thickness);
    grid.SetTimeForGrid(S.TimeForGrid);
    const double size = grid.VDistance() * S.TimeForGrid;
    if (!std::isfinite(size) || !(size > 0)) return false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (!Model.GetModelExtend(minX, maxX, minY, maxY)) return false;
    // The cells Generate lays over the model turned into the flow.
    const double w = maxX - minX, h = maxY - minY;
    const double cs = std::abs(std::cos(S.Direction)), sn = std::abs(std::sin(S.Direction));
    if (std::ceil((w * cs + h * sn) / size) * std::ceil((w * sn + h * cs) / size) > MaxCells) return false;
    try {
        if (!grid.GenerateOverMesh(0)) return false;
    } catch (...) {
        return false;
    }
    FRows = grid.NumRows();
    FCols = grid.NumCols();
    FCells = grid.Count();
    FCellArea = grid.GridSize() * grid.GridSize();
    FCovered.assign(static_cast<size_t>(FCells), 0.0);
    for (int c = 0; c < FCells; ++c) {
        const TGWElement* cell = grid.Cells(c);
        for (int i = 0; i < cell->Count(); ++i) {
            const TGWArea* area = cell->Areas(i);
            const TElement* element = area->Element();
            if (!element || element->NodeCount() != 3) continue;
            TOverlap o;
            o.Cell = c;
            o.Area = area->Area();
            ShapeMeans(*element, area->ThePoints(), o.Weight);
            for (int k = 0; k < 3; ++k) {
                o.Node[k] = rowOf(element->Nodes(k));
                if (o.Node[k] >= 0) ++o.FreeNodes;
            }
            FCovered[static_cast<size_t>(c)] += o.Area;
            FOverlaps.push_back(o);
        }
    }
    return true;
}

void TGWPeriodOperator::Apply(const Eigen::VectorXd& X, Eigen::VectorXd& Y) const
{
    const auto f = X.head(FFree);
    const auto t = X.tail(FCells);
    std::vector<double> mean(FOverlaps.size());
    // Take the ground: cells without overlaps keep their water.
    Eigen::VectorXd taken = t;
    Eigen::VectorXd weighted = Eigen::VectorXd::Zero(FCells);
    for (size_t i = 0; i < FOverlaps.size(); ++i) {
        const TOverlap& o = FOverlaps[i];
        double m = 0;
        for (int k = 0; k < 3; ++k)
            if (o.Node[k] >= 0) m += o.Weight[k] * f[o.Node[k]];
        mean[i] = m;
        weighted[o.Cell] += o.Area * m;
    }
    for (int c = 0; c < FCells; ++c) {
        const double covered = FCovered[static_cast<size_t>(c)];
        if (covered > 0) taken[c] = weighted[c] / FCellArea + t[c] * (FCellArea - covered) / FCellArea;
    }
    // Move one row downstream; row 0 keeps what it took.
    Eigen::VectorXd moved = taken;
    for (int r = FRows - 1; r >= 1; --r)
        moved.segment(r * FCols, FCols) = taken.segment((r - 1) * FCols, FCols);
    // The exchange, taken by the first solve of the period.
    Eigen::VectorXd q = Eigen::VectorXd::Zero(FFree);
    for (size_t i = 0; i < FOverlaps.size(); ++i) {
        const TOverlap& o = FOverlaps[i];
        if (o.FreeNodes == 0) continue;
        const double share = FHeatCapacity * o.Area * (moved[o.Cell] - mean[i]) / FDeltaTime / o.FreeNodes;
        for (int k = 0; k < 3; ++k)
            if (o.Node[k] >= 0) q[o.Node[k]] += share;
    }
    Eigen::VectorXd field = f;
    for (int s = 0; s < FSolves; ++s) {
        Eigen::VectorXd rhs = FStorage * field;
        if (s == 0) rhs += q;
        const Eigen::VectorXd mid = FSolver.solve(rhs);
        field = 2 * mid - field;
    }
    Y.resize(Size());
    Y.head(FFree) = field;
    Y.tail(FCells) = moved;
}

double TGWPeriodOperator::GrowthFactor(int Periods, const TGWProgress& Progress) const
{
    if (!FValid) return 0;
    // A fixed seed keeps the answer the same for the same settings. The cells
    // start undisturbed: a cell outside the mesh keeps its water for ever,
    // which is no growth.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> uniform(-1, 1);
    Eigen::VectorXd x = Eigen::VectorXd::Zero(Size()), y;
    for (int i = 0; i < FFree; ++i) x[i] = uniform(random);
    // The peak deviation of the ground: a field that only moves, spreads or
    // settles towards a uniform shift (which every period keeps) never rises
    // above its start, whereas a sum of squares can while heat gathers in
    // the coarse far field or in the water.
    const auto peak = [this](const Eigen::VectorXd& V) { return V.head(FFree).cwiseAbs().maxCoeff(); };
    const double start = peak(x);
    const int half = std::max(1, Periods / 2);
    double atHalf = start, last = start;
    for (int p = 1; p <= 2 * half; ++p) {
        Apply(x, y);
        x.swap(y);
        if (Progress && !Progress(static_cast<double>(p) / (2 * half))) return std::numeric_limits<double>::quiet_NaN();
        last = peak(x);
        if (!std::isfinite(last)) return last;
        if (p == half) atHalf = last;
        // Growth of a factor 1000 needs no more proof.
        if (last > 1000 * start) return std::pow(last / start, 1.0 / p);
    }
    if (!(last > 0)) return 0;
    // The rate over the later half, or over all when the field ended above
    // its start.
    const double late = std::pow(last / atHalf, 1.0 / half);
    return last > start ? std::max(late, std::pow(last / start, 1.0 / (2 * half))) : late;
}
