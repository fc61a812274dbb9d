#pragma once

// The mesh as a drawing takes it: every triangle as the indices of its three
// nodes in the model's node list.

#include <array>
#include <vector>

class TNumModel;

// Elements that are no triangle, or that name a node outside the list, are
// left out.
std::vector<std::array<int, 3>> MeshTriangles(const TNumModel& Model);
