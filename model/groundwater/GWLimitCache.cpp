/*
 * Keeps the shortest transport steps already found in a small shared cache, newest first, guarded
 * by one mutex so worker threads and the window's thread can use it together. Each entry's key is
 * a fingerprint of the mesh, the settings with the step zeroed, and the solver step. The
 * fingerprint folds node places, boundary conditions, alphas, element storage, corner places and
 * matrices through one running mix, in a fixed order.
 */
#include "model/groundwater/GWLimitCache.h"

#include "model/fe/NumElements.h"
#include "model/fe/NumModel.h"

#include <bit>
#include <deque>
#include <mutex>
#include <utility>

namespace {

class THash
{
public:
    // Negative zero is hashed as positive zero, so values that compare equal also hash equal.
    void Add(double V) { Add(std::bit_cast<std::uint64_t>(V == 0 ? 0.0 : V)); }
    void Add(std::uint64_t V)
    {
        // splitmix64 of the value, folded in with the order it came in.
        V += 0x9e3779b97f4a7c15ULL;
        V = (V ^ (V >> 30)) * 0xbf58476d1ce4e5b9ULL;
        V = (V ^ (V >> 27)) * 0x94d049bb133111ebULL;
        FValue = (FValue ^ V ^ (V >> 31)) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL;
    }
    void Add(const TMtx& M)
    {
        // The entry count goes in first, so the boundary between one matrix and the next value
        // stays part of the hash.
        Add(static_cast<std::uint64_t>(M.size()));
        for (Eigen::Index i = 0; i < M.size(); ++i) Add(M.data()[i]);
    }
    std::uint64_t Value() const { return FValue; }

private:
    std::uint64_t FValue = 0xcbf29ce484222325ULL;
};

// A handful of meshes and settings: the dialog's last few values, the run's.
constexpr size_t CacheSize = 16;

std::mutex& CacheMutex()
{
    // A function-local static is built on first use, and that first use is thread-safe in C++11.
    static std::mutex m;
    return m;
}

std::deque<std::pair<TGWLimitKey, TGWShortestStep>>& Cache()
{
    static std::deque<std::pair<TGWLimitKey, TGWShortestStep>> c;
    return c;
}

} // namespace

std::uint64_t GWMeshFingerprint(const TNumModel& Model)
{
    THash h;
    h.Add(static_cast<std::uint64_t>(Model.NodeCount()));
    for (int k = 0; k < Model.NodeCount(); ++k) {
        const TNode* n = Model.GetNodes(k);
        if (!n) {
            // A missing node adds a marker, so it does not hash like an empty slot.
            h.Add(std::uint64_t{1});
            continue;
        }
        h.Add(n->X());
        h.Add(n->Y());
        h.Add(static_cast<std::uint64_t>(n->BorderCondition()));
        h.Add(n->Alpha());
    }
    h.Add(static_cast<std::uint64_t>(Model.ElementCount()));
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const TElement* element = Model.Elements(e);
        if (!element) {
            h.Add(std::uint64_t{2});
            continue;
        }
        h.Add(element->Storage());
        for (int i = 0; i < element->NodeCount(); ++i) {
            const TNode* n = element->Nodes(i);
            h.Add(n ? n->X() : 0.0);
            h.Add(n ? n->Y() : 0.0);
        }
        h.Add(element->Mtx());
        if (const auto* gw = dynamic_cast<const TGWTriElement*>(element)) h.Add(gw->T());
        if (const auto* leaky = dynamic_cast<const TLeakyTriElement*>(element)) h.Add(leaky->LeakyMtx());
        if (const auto* t = dynamic_cast<const TTransientTriangle*>(element)) h.Add(t->RMtx());
    }
    return h.Value();
}

TGWLimitKey GWLimitKey(const TGWSettings& Settings, const TNumModel& Model, double SolveStep)
{
    TGWLimitKey key{GWMeshFingerprint(Model), Settings, SolveStep};
    // The step is zeroed so that every step tried for the same mesh and settings shares one entry.
    key.Settings.TimeForGrid = 0;
    return key;
}

std::optional<TGWShortestStep> GWCachedLimit(const TGWLimitKey& Key)
{
    const std::lock_guard lock(CacheMutex());
    for (const auto& [key, step] : Cache())
        if (key == Key) return step;
    return std::nullopt;
}

void GWCacheLimit(const TGWLimitKey& Key, const TGWShortestStep& Step)
{
    const std::lock_guard lock(CacheMutex());
    auto& cache = Cache();
    for (auto& entry : cache)
        if (entry.first == Key) {
            entry.second = Step;
            return;
        }
    // With CacheSize 16, storing a 17th distinct key drops the one at the back.
    cache.emplace_front(Key, Step);
    if (cache.size() > CacheSize) cache.pop_back();
}

void GWClearLimitCache()
{
    const std::lock_guard lock(CacheMutex());
    Cache().clear();
}
