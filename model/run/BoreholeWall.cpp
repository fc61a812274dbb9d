#include "model/run/BoreholeWall.h"

#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/probes/BHEObj.h"

#include <Eigen/SparseCholesky>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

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

}  // namespace

TBoreholeWall::TBoreholeWall(const TNumModel& Model) : FModel(Model)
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

bool TBoreholeWall::Response(int Node, double& U, double& T) const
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
    std::vector<int> patch;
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
            patch.push_back(e);
            for (const int n : nodes)
                if (reached.insert(n).second) front.push_back(n);
        }
    }

    // The rim: nodes on an edge that only one element of the patch has. A
    // node on the mesh's own edge is no probe inside the ground.
    std::map<std::pair<int, int>, int> edges;
    double areaT = 0, area = 0;
    for (const int e : patch) {
        const std::vector<int>& nodes = FNodesOfElement[static_cast<size_t>(e)];
        for (int i = 0; i < 3; ++i) {
            const int a = nodes[static_cast<size_t>(i)], b = nodes[static_cast<size_t>((i + 1) % 3)];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
        const TElement& element = *FModel.GetElement(e);
        areaT += element.Area() * Transmissivity(element);
        area += element.Area();
    }
    T = areaT / area;
    if (!std::isfinite(T) || !(T > 0)) return false;
    std::unordered_map<int, double> rim;  // node → its line-source value
    for (const auto& [edge, count] : edges) {
        if (count != 1) continue;
        for (const int k : {edge.first, edge.second}) {
            if (k == Node) return false;
            rim.emplace(k, -std::log(distance(k)) / (TwoPi * T));
        }
    }

    std::unordered_map<int, int> unknown;
    for (const int e : patch)
        for (const int k : FNodesOfElement[static_cast<size_t>(e)])
            if (!rim.contains(k)) unknown.emplace(k, static_cast<int>(unknown.size()));
    std::vector<Eigen::Triplet<double>> entries;
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(unknown.size()));
    for (const int e : patch) {
        const std::vector<int>& nodes = FNodesOfElement[static_cast<size_t>(e)];
        const TMtx& K = FModel.GetElement(e)->Mtx();
        for (int i = 0; i < 3; ++i) {
            const auto row = unknown.find(nodes[static_cast<size_t>(i)]);
            if (row == unknown.end()) continue;
            for (int j = 0; j < 3; ++j) {
                const int k = nodes[static_cast<size_t>(j)];
                if (const auto fixed = rim.find(k); fixed != rim.end())
                    rhs[row->second] -= K(i, j) * fixed->second;
                else
                    entries.emplace_back(row->second, unknown.at(k), K(i, j));
            }
        }
    }
    const int centreRow = unknown.at(Node);
    rhs[centreRow] += 1;
    Eigen::SparseMatrix<double> system(rhs.size(), rhs.size());
    system.setFromTriplets(entries.begin(), entries.end());
    const Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt(system);
    if (ldlt.info() != Eigen::Success) return false;
    const Eigen::VectorXd u = ldlt.solve(rhs);
    if (ldlt.info() != Eigen::Success) return false;
    U = u[centreRow];
    return std::isfinite(U);
}

double TBoreholeWall::EffectiveRadius(int Node) const
{
    double U = 0, T = 0;
    if (!Response(Node, U, T)) return std::numeric_limits<double>::quiet_NaN();
    return std::exp(-TwoPi * T * U);
}

double TBoreholeWall::Resistance(int Node, double BoreholeRadius) const
{
    double U = 0, T = 0;
    if (!std::isfinite(BoreholeRadius) || !(BoreholeRadius > 0) || !Response(Node, U, T)) return 0;
    const double r = -std::log(BoreholeRadius) / (TwoPi * T) - U;
    return std::isfinite(r) ? r : 0;
}

TProbeWall ProbeWallResistance(const TBoreholeWall& Wall, const TBHEDataWrapper& W)
{
    TProbeWall result;
    const TBHE& probe = *W.BHE();
    double radius = probe.BoringRadius();
    if (!std::isfinite(radius) || !(radius > 0)) {
        radius = DefaultBoreholeRadius;
        result.Note =
            Format(QStringLiteral("Sonde \"%s\": kein gültiger Bohrlochradius, mit %s m gerechnet."),
                   {probe.Name(), FloatToStr(DefaultBoreholeRadius)});
    }
    result.Resistance = Wall.Resistance(W.NodeIndex(), radius);
    if (result.Resistance >= 0) return result;
    // Without a resistance of its own the probe has nothing the ground
    // between node and wall could take away.
    const double own = probe.RB() / probe.CasingLength();
    const double least = std::isfinite(own) && own > 0 ? -(1 - TBHEDataWrapper::MinNodeShare) * own : 0;
    if (result.Resistance >= least) return result;
    result.Resistance = least;
    if (!result.Note.isEmpty()) result.Note += QLatin1Char(' ');
    result.Note +=
        Format(QStringLiteral("Sonde \"%s\": Das Netz um die Sonde ist so fein, dass ihr Knoten für einen "
                              "Radius von %s m tief im Bohrloch steht; die Wandtemperatur ist nur begrenzt "
                              "korrigiert. Bitte den Abstand der Gitterpunkte um die Sonde vergrößern."),
               {probe.Name(), FormatFloat(QStringLiteral("0.####"), Wall.EffectiveRadius(W.NodeIndex()))});
    return result;
}
