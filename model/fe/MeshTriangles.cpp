/*
 * Walks the model's elements in order and keeps, for each element with exactly three nodes, the
 * node indices it has stored, as one triangle for drawing.
 */
#include "model/fe/MeshTriangles.h"

#include "model/fe/NumModel.h"

std::vector<std::array<int, 3>> MeshTriangles(const TNumModel& Model)
{
    std::vector<std::array<int, 3>> triangles;
    triangles.reserve(static_cast<size_t>(Model.ElementCount()));
    const int n = Model.NodeCount();
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const TElement* element = Model.GetElement(e);
        if (!element || element->NodeCount() != 3) continue;
        std::array<int, 3> t{};
        bool inside = true;
        for (size_t i = 0; i < 3; ++i) {
            t[i] = element->NodeIndices(static_cast<int>(i));
            // Any index below 0 or at or beyond NodeCount drops the whole element, not just that
            // corner.
            inside = inside && t[i] >= 0 && t[i] < n;
        }
        if (inside) triangles.push_back(t);
    }
    return triangles;
}
