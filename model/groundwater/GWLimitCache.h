#pragma once

// The shortest transport step a mesh allows is searched once for each mesh,
// groundwater settings (all but the step) and solver step and then kept:
// the dialog asks it again at every pause in typing, the run's start asks it
// once more, and every answer must name the same step so that what the check
// accepts and what a refusal names cannot part. The mesh is known by a
// fingerprint of everything the period's map is built from, so a mesh made
// anew at the same address is not taken for the old one.

#include "model/groundwater/GWStability.h"

#include <cstdint>
#include <optional>

class TNumModel;

// A hash of the nodes' places and boundary conditions and the elements'
// matrices and storage: equal for meshes whose transport behaves alike.
std::uint64_t GWMeshFingerprint(const TNumModel& Model);

struct TGWLimitKey {
    std::uint64_t Mesh = 0;
    TGWSettings Settings; // the step itself left at 0
    double SolveStep = 0;

    bool operator==(const TGWLimitKey&) const = default;
};

TGWLimitKey GWLimitKey(const TGWSettings& Settings, const TNumModel& Model, double SolveStep);

// Safe from any thread: the dialog searches in a worker.
std::optional<TGWShortestStep> GWCachedLimit(const TGWLimitKey& Key);
void GWCacheLimit(const TGWLimitKey& Key, const TGWShortestStep& Step);
// Forgets every search (tests and benchmarks that time the search itself).
void GWClearLimitCache();
