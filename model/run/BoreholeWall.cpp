#include "model/run/BoreholeWall.h"

#include "model/base/NumberText.h"
#include "model/fe/LineSource.h"
#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/probes/BHEObj.h"
#include "model/run/PatchSolve.h"
#include "model/run/WallFits.h"
#include "model/run/SideBySide.h"

#include <Eigen/SparseCholesky>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <map>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double Day = 86400;

using TSparse = Eigen::SparseMatrix<double>;

// Transmissivity of a linear triangle from the conductivity matrix the solve
// uses: its trace is T/(4A) times the sum of the squared edge lengths.
double Transmissivity(const TElement& E)
{
    double edges = 0;
    for (int i = 0; i < 3; ++i) {
        const TNode* a = E.Nodes(i);
        const TNode* b = E.Nodes((i + 1) % 3);
        edges += (b->X() - a->X()) * (b->X() - a->X()) + (b->Y() - a->Y()) * (b->Y() - a->Y());
    }
    return 4 * E.Area() * E.Mtx().trace() / edges;
}

} // namespace

struct TBoreholeWall::TPatch {
    std::vector<int> Elements;
    // Local numbering: the unknowns first, the rim after them.
    std::vector<int> Nodes;
    std::unordered_map<int, int> Local;
    int Free = 0;
    int Centre = 0;
    std::vector<double> Radius;
    double T = 0;
    double S = 0;
};

struct TBoreholeWall::TShared {
    std::map<std::vector<double>, TWallResponse> Responses;
    // Solved ahead, by node, borehole radius, Δt and step length.
    std::map<std::tuple<int, double, double, double>, const TWallResponse*> Prepared;
};

TBoreholeWall::~TBoreholeWall() = default;

TBoreholeWall::TBoreholeWall(const TNumModel& Model) : FModel(Model), FShared(std::make_unique<TShared>())
{
    std::unordered_map<const TNode*, int> index;
    index.reserve(static_cast<size_t>(Model.NodeCount()));
    for (int k = 0; k < Model.NodeCount(); ++k) index.emplace(Model.GetNodes(k), k);
    FElementsOfNode.resize(static_cast<size_t>(Model.NodeCount()));
    FNodesOfElement.resize(static_cast<size_t>(Model.ElementCount()));
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const TElement* element = Model.GetElement(e);
        // Only linear triangles carry the line source's profile here.
        if (!element || element->NodeCount() != 3 || element->Mtx().rows() != 3 || element->Mtx().cols() != 3)
            continue;
        std::vector<int>& nodes = FNodesOfElement[static_cast<size_t>(e)];
        for (int i = 0; i < 3; ++i) {
            const auto it = index.find(element->Nodes(i));
            if (it == index.end()) break;
            nodes.push_back(it->second);
        }
        if (nodes.size() != 3) {
            nodes.clear();
            continue;
        }
        for (const int k : nodes) FElementsOfNode[static_cast<size_t>(k)].push_back(e);
    }
}

bool TBoreholeWall::Patch(int Node, TPatch& P) const
{
    if (Node < 0 || Node >= FModel.NodeCount() || FElementsOfNode[static_cast<size_t>(Node)].empty())
        return false;
    const TNode* centre = FModel.GetNodes(Node);
    auto distance = [&](int K) {
        const TNode* n = FModel.GetNodes(K);
        return std::hypot(n->X() - centre->X(), n->Y() - centre->Y());
    };
    auto near = [&](int K) { return distance(K) <= PatchRadius; };

    // The elements round the node, and every element reached from them whose
    // nodes all lie within the patch radius.
    std::unordered_set<int> taken;
    std::unordered_set<int> reached{Node};
    std::vector<int> front{Node};
    while (!front.empty()) {
        const int k = front.back();
        front.pop_back();
        for (const int e : FElementsOfNode[static_cast<size_t>(k)]) {
            if (taken.contains(e)) continue;
            const std::vector<int>& nodes = FNodesOfElement[static_cast<size_t>(e)];
            const bool aroundNode = std::find(nodes.begin(), nodes.end(), Node) != nodes.end();
            if (!aroundNode && !std::all_of(nodes.begin(), nodes.end(), near)) continue;
            taken.insert(e);
            P.Elements.push_back(e);
            for (const int n : nodes)
                if (reached.insert(n).second) front.push_back(n);
        }
    }

    // The rim: nodes on an edge that only one element of the patch has. A
    // node on the mesh's own edge is no probe inside the ground.
    std::map<std::pair<int, int>, int> edges;
    double areaT = 0, areaS = 0, area = 0;
    for (const int e : P.Elements) {
        const std::vector<int>& nodes = FNodesOfElement[static_cast<size_t>(e)];
        for (int i = 0; i < 3; ++i) {
            const int a = nodes[static_cast<size_t>(i)], b = nodes[static_cast<size_t>((i + 1) % 3)];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
        const TElement& element = *FModel.GetElement(e);
        areaT += element.Area() * Transmissivity(element);
        areaS += element.Area() * element.Storage();
        area += element.Area();
    }
    P.T = areaT / area;
    P.S = areaS / area;
    if (!std::isfinite(P.T) || !(P.T > 0)) return false;
    std::unordered_set<int> rim;
    for (const auto& [edge, count] : edges) {
        if (count != 1) continue;
        for (const int k : {edge.first, edge.second}) {
            if (k == Node) return false;
            rim.insert(k);
        }
    }
    auto add = [&](int K) {
        if (!P.Local.emplace(K, static_cast<int>(P.Nodes.size())).second) return;
        P.Nodes.push_back(K);
        P.Radius.push_back(distance(K));
    };
    for (const int e : P.Elements)
        for (const int k : FNodesOfElement[static_cast<size_t>(e)])
            if (!rim.contains(k)) add(k);
    P.Free = static_cast<int>(P.Nodes.size());
    for (const int e : P.Elements)
        for (const int k : FNodesOfElement[static_cast<size_t>(e)]) add(k);
    P.Centre = P.Local.at(Node);
    return true;
}

namespace {

// A patch's matrix over all its nodes from each element's 3 × 3 one.
template <typename Of>
TSparse PatchMatrix(const TNumModel& Model, const std::vector<int>& Elements,
                    const std::vector<std::vector<int>>& NodesOfElement,
                    const std::unordered_map<int, int>& Local, Of MatrixOf)
{
    std::vector<Eigen::Triplet<double>> entries;
    for (const int e : Elements) {
        const std::vector<int>& nodes = NodesOfElement[static_cast<size_t>(e)];
        const TMtx& m = MatrixOf(*Model.GetElement(e));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                entries.emplace_back(Local.at(nodes[static_cast<size_t>(i)]),
                                     Local.at(nodes[static_cast<size_t>(j)]), m(i, j));
    }
    const auto n = static_cast<Eigen::Index>(Local.size());
    TSparse a(n, n);
    a.setFromTriplets(entries.begin(), entries.end());
    return a;
}

} // namespace

bool TBoreholeWall::SteadyResponse(const TPatch& P, double& U) const
{
    const TSparse k = PatchMatrix(FModel, P.Elements, FNodesOfElement, P.Local,
                                  [](const TElement& E) -> const TMtx& { return E.Mtx(); });
    const Eigen::Index free = P.Free, rim = static_cast<Eigen::Index>(P.Nodes.size()) - free;
    Eigen::VectorXd g(rim);
    for (Eigen::Index b = 0; b < rim; ++b)
        g[b] = -std::log(P.Radius[static_cast<size_t>(free + b)]) / (TwoPi * P.T);
    Eigen::VectorXd rhs = -(k.block(0, free, free, rim) * g);
    rhs[P.Centre] += 1;
    const TSparse a = k.block(0, 0, free, free);
    const Eigen::SimplicialLDLT<TSparse> ldlt(a);
    if (ldlt.info() != Eigen::Success) return false;
    const Eigen::VectorXd u = ldlt.solve(rhs);
    if (ldlt.info() != Eigen::Success) return false;
    U = u[P.Centre];
    return std::isfinite(U);
}

std::vector<double> TBoreholeWall::TimeConstants(double StepLength)
{
    std::vector<double> tau;
    if (!(StepLength > 0) || !std::isfinite(StepLength)) return tau;
    // One ladder for every step: two steps share the constants both reach,
    // so a run whose step changes carries its loads over on them. The
    // slowest has faded when the response ends, so that the fit says nothing
    // of the years beyond it.
    // The fastest stand for what a solve step has done by its end: the
    // node's answer is read only at the solves, and a term that fades
    // within a twentieth of a step is all there by then.
    double v = 1;
    while (v < StepLength / 20 * (1 - 1e-9) && v * 3 < ResponseHorizon / 2) v *= 3;
    for (; tau.empty() || v < ResponseHorizon / 2; v *= 3) tau.push_back(v);
    return tau;
}

double TBoreholeWall::EffectiveRadius(int Node) const
{
    TPatch p;
    double U = 0;
    if (!Patch(Node, p) || !SteadyResponse(p, U)) return std::numeric_limits<double>::quiet_NaN();
    return std::exp(-TwoPi * p.T * U);
}

double TBoreholeWall::Resistance(int Node, double BoreholeRadius) const
{
    TPatch p;
    double U = 0;
    if (!std::isfinite(BoreholeRadius) || !(BoreholeRadius > 0) || !Patch(Node, p) || !SteadyResponse(p, U))
        return 0;
    const double r = -std::log(BoreholeRadius) / (TwoPi * p.T) - U;
    return std::isfinite(r) ? r : 0;
}

namespace {

// Rounded to a micrometre (or a millionth of a ground value): equal for the
// patches of a regular field, whatever the last bits.
double Key(double V, double Unit)
{
    return std::round(V / Unit);
}

} // namespace

std::vector<double> TBoreholeWall::Shape(const TPatch& P) const
{
    const TNode* centre = FModel.GetNodes(P.Nodes[static_cast<size_t>(P.Centre)]);
    std::vector<std::array<double, 9>> elements;
    elements.reserve(P.Elements.size());
    for (const int e : P.Elements) {
        const TElement& element = *FModel.GetElement(e);
        std::array<std::pair<double, double>, 3> corners;
        for (int i = 0; i < 3; ++i) {
            const TNode* n = FModel.GetNodes(FNodesOfElement[static_cast<size_t>(e)][static_cast<size_t>(i)]);
            corners[static_cast<size_t>(i)] = {Key(n->X() - centre->X(), 1e-6), Key(n->Y() - centre->Y(), 1e-6)};
        }
        std::sort(corners.begin(), corners.end());
        const bool transient = dynamic_cast<const TTransientTriangle*>(&element) != nullptr;
        elements.push_back({corners[0].first, corners[0].second, corners[1].first, corners[1].second,
                            corners[2].first, corners[2].second, Key(Transmissivity(element), 1e-6 * P.T),
                            Key(element.Storage(), 1e-6 * P.S), transient ? 1.0 : 0.0});
    }
    std::sort(elements.begin(), elements.end());
    std::vector<double> shape;
    shape.reserve(elements.size() * 9 + 2);
    for (const auto& e : elements) shape.insert(shape.end(), e.begin(), e.end());
    shape.push_back(Key(P.T, 1e-9));
    shape.push_back(Key(P.S, 1e-3));
    return shape;
}

std::vector<double> TBoreholeWall::ResponseKey(const TPatch& P, double BoreholeRadius, double DeltaTime,
                                               double StepLength) const
{
    std::vector<double> key = Shape(P);
    key.insert(key.end(), {BoreholeRadius, DeltaTime, StepLength});
    return key;
}

TWallResponse TBoreholeWall::StepResponse(int Node, double BoreholeRadius, double DeltaTime,
                                          double StepLength) const
{
    const auto prepared = FShared->Prepared.find({Node, BoreholeRadius, DeltaTime, StepLength});
    if (prepared != FShared->Prepared.end()) return *prepared->second;
    TPatch p;
    if (!std::isfinite(BoreholeRadius) || !(BoreholeRadius > 0) || !Patch(Node, p)) return {};
    std::vector<double> key = ResponseKey(p, BoreholeRadius, DeltaTime, StepLength);
    const auto known = FShared->Responses.find(key);
    if (known != FShared->Responses.end()) return known->second;
    ++FSolved;
    return FShared->Responses.emplace(std::move(key), Solve(p, BoreholeRadius, DeltaTime, StepLength))
        .first->second;
}

bool TBoreholeWall::Prepare(const std::vector<TWallRequest>& Requests, double DeltaTime, double StepLength,
                            int Threads, const std::function<bool(int, int)>& Progress) const
{
    // First each probe's patch and its key, then each key not solved yet
    // once. Until the keys are known the solves are counted as one a probe,
    // so that the share shown only grows.
    const int n = static_cast<int>(Requests.size());
    std::vector<TPatch> patches(Requests.size());
    std::vector<std::vector<double>> keys(Requests.size());
    auto patch = [&](int I) {
        const TWallRequest& r = Requests[static_cast<size_t>(I)];
        TPatch& p = patches[static_cast<size_t>(I)];
        if (std::isfinite(r.BoreholeRadius) && r.BoreholeRadius > 0 && Patch(r.Node, p))
            keys[static_cast<size_t>(I)] = ResponseKey(p, r.BoreholeRadius, DeltaTime, StepLength);
        else
            p = TPatch();
    };
    if (!RunSideBySide(n, Threads, patch, [&](int Done) { return Progress(Done, 2 * n); })) return false;

    std::vector<int> first;
    std::map<std::vector<double>, int> seen;
    for (int i = 0; i < n; ++i) {
        const std::vector<double>& key = keys[static_cast<size_t>(i)];
        if (!key.empty() && !FShared->Responses.contains(key) && seen.emplace(key, i).second) first.push_back(i);
    }
    const int m = static_cast<int>(first.size());
    std::vector<TWallResponse> solved(first.size());
    auto solve = [&](int J) {
        const auto i = static_cast<size_t>(first[static_cast<size_t>(J)]);
        solved[static_cast<size_t>(J)] = Solve(patches[i], Requests[i].BoreholeRadius, DeltaTime, StepLength);
    };
    if (!RunSideBySide(m, Threads, solve, [&](int Done) { return Progress(n + Done, n + m); })) return false;

    for (int j = 0; j < m; ++j)
        FShared->Responses.emplace(keys[static_cast<size_t>(first[static_cast<size_t>(j)])],
                                   std::move(solved[static_cast<size_t>(j)]));
    FSolved += m;
    // A probe without a patch is left to StepResponse, which answers it the
    // same way.
    for (int i = 0; i < n; ++i) {
        const TWallRequest& r = Requests[static_cast<size_t>(i)];
        const auto it = FShared->Responses.find(keys[static_cast<size_t>(i)]);
        if (it != FShared->Responses.end())
            FShared->Prepared[{r.Node, r.BoreholeRadius, DeltaTime, StepLength}] = &it->second;
    }
    return true;
}

bool TBoreholeWall::TransientSystem(const TPatch& P, TPatchSystem& System) const
{
    for (const int e : P.Elements)
        if (!dynamic_cast<const TTransientTriangle*>(FModel.GetElement(e))) return false;
    if (!(P.S > 0)) return false;
    System.K = PatchMatrix(FModel, P.Elements, FNodesOfElement, P.Local,
                           [](const TElement& E) -> const TMtx& { return E.Mtx(); });
    System.R = PatchMatrix(FModel, P.Elements, FNodesOfElement, P.Local, [](const TElement& E) -> const TMtx& {
        return static_cast<const TTransientTriangle&>(E).RMtx();
    });
    System.Free = P.Free;
    System.Centre = P.Centre;
    System.RimRadius.assign(P.Radius.begin() + P.Free, P.Radius.end());
    System.T = P.T;
    System.S = P.S;
    return true;
}

double TBoreholeWall::LineWindow(double BoreholeRadius, double T, double S, double StepLength)
{
    // The line source at the wall answers a change after about r²/(4α) and
    // looks like a sum of decaying terms some four times later; and the
    // terms start at a twentieth of the load step, so the first load step
    // after a change is always taken exactly. The terms are fitted from the
    // window to the horizon, so it ends well before that.
    return std::min(std::max(WindowFactor * BoreholeRadius * BoreholeRadius * S / T, StepLength),
                    ResponseHorizon / 4);
}

TWallResponse TBoreholeWall::Solve(const TPatch& P, double BoreholeRadius, double DeltaTime,
                                   double StepLength) const
{
    TWallResponse result;
    double U = 0;
    if (!SteadyResponse(P, U)) return result;
    const double steady = -std::log(BoreholeRadius) / (TwoPi * P.T) - U;
    if (!std::isfinite(steady)) return result;
    result.Steady = result.Immediate = steady;
    TPatchSystem system;
    if (!(DeltaTime > 0) || !std::isfinite(DeltaTime) || !TransientSystem(P, system)) return result;
    const double span = std::isfinite(StepLength) && StepLength > 0 ? StepLength : DeltaTime;
    const std::vector<double> tau = TimeConstants(span);

    // The line source at the wall over the loads, and the node's own answer
    // to the means its solves took, both rising with non-negative weights;
    // beyond the horizon the two stand apart by the steady resistance:
    // Offset + Σ c_i − Σ b_i = K∞.
    TPatchSolve solve(system);
    std::vector<double> times, u;
    if (!solve.Continuous(std::min({span, DeltaTime, FirstContinuousStep}) / 8, ResponseHorizon, times, u))
        return result;
    const double window = LineWindow(BoreholeRadius, P.T, P.S, span);
    const TLineFit line = FitLineSource(P.T, P.S, BoreholeRadius, window, tau, ResponseHorizon);
    const double nodeSum = line.Offset + line.Weights.sum() - steady;
    const Eigen::VectorXd node =
        FitRise(times, u, tau, nodeSum > 0 ? nodeSum : std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(line.Offset) || !line.Weights.allFinite() || !node.allFinite()) return result;

    // The run's own solves: where Crank–Nicolson swings at the node the run
    // takes implicit half steps.
    // At least for as long as the line source at the wall still shows its
    // delay: the node's own share must come off exactly where the wall has
    // hardly moved yet.
    const double exact = std::clamp(std::ceil(window / DeltaTime), double(OwnSolves), double(MostOwnSolves));
    const int steps = static_cast<int>(std::clamp(std::floor(ResponseHorizon / DeltaTime), 1.0, exact));
    std::vector<double> crank, damped, own;
    if (!solve.Run(DeltaTime, std::min(steps, SwingSolves), false, false, own) ||
        !solve.Run(DeltaTime, steps, false, true, crank) ||
        !solve.Run(DeltaTime, steps, true, true, damped))
        return result;
    result.Swing = SwingShare(own);
    result.NodeLags = NodeLags(crank, node, SolveFactors(tau, DeltaTime, false));
    result.DampedNodeLags = NodeLags(damped, node, SolveFactors(tau, DeltaTime, true));
    result.LineLags = LineLags(P.T, P.S, BoreholeRadius, line, tau, span, window);
    result.Immediate = InfiniteLineSourceMean(1, P.T, P.S, BoreholeRadius, 0, span);
    result.Offset = line.Offset;
    result.Amplitudes.assign(line.Weights.begin(), line.Weights.end());
    result.NodeAmplitudes.assign(node.begin(), node.end());
    result.Transmissivity = P.T;
    result.Storage = P.S;
    result.StepLength = span;
    result.Window = window;
    return result;
}

TWallKernel WallKernel(const TWallResponse& R, double Radius, bool Damped)
{
    TWallKernel k;
    k.Immediate = R.Immediate;
    k.LineLags = R.LineLags;
    k.Offset = R.Offset;
    k.Line = R.Amplitudes;
    k.Node = R.NodeAmplitudes;
    k.NodeLags = Damped ? R.DampedNodeLags : R.NodeLags;
    k.Transmissivity = R.Transmissivity;
    k.Storage = R.Storage;
    k.Radius = Radius;
    k.StepLength = R.StepLength;
    k.Window = R.Window;
    return k;
}

double ProbeWallRadius(const TBHEDataWrapper& W)
{
    const double radius = W.BHE()->BoringRadius();
    return std::isfinite(radius) && radius > 0 ? radius : DefaultBoreholeRadius;
}

TProbeWall ProbeWallResponse(const TBoreholeWall& Wall, const TBHEDataWrapper& W, double DeltaTime,
                             double StepLength)
{
    TProbeWall result;
    const TBHE& probe = *W.BHE();
    const double radius = ProbeWallRadius(W);
    if (radius != probe.BoringRadius()) {
        result.Note =
            Format(QStringLiteral("Sonde \"%s\": kein gültiger Bohrlochradius, mit %s m gerechnet."),
                   {probe.Name(), FloatToStr(DefaultBoreholeRadius)});
    }
    TWallResponse& response = result.Response;
    response = Wall.StepResponse(W.NodeIndex(), radius, DeltaTime, StepLength);
    if (response.Steady >= 0) return result;
    // Without a resistance of its own the probe has nothing the ground
    // between node and wall could take away.
    const double own = probe.EffectiveRB() / probe.CasingLength();
    const double least = std::isfinite(own) && own > 0 ? -(1 - TBHEDataWrapper::MinNodeShare) * own : 0;
    if (response.Steady >= least) return result;
    const double raise = least - response.Steady;
    response.Steady += raise;
    response.Immediate += raise;
    if (!result.Note.isEmpty()) result.Note += QLatin1Char(' ');
    result.Note +=
        Format(QStringLiteral("Sonde \"%s\": Das Netz um die Sonde ist so fein, dass ihr Knoten für einen "
                              "Radius von %s m tief im Bohrloch steht; die Wandtemperatur ist nur begrenzt "
                              "korrigiert. Bitte den Abstand der Gitterpunkte um die Sonde vergrößern."),
               {probe.Name(), FormatFloat(QStringLiteral("0.####"), Wall.EffectiveRadius(W.NodeIndex()))});
    return result;
}
