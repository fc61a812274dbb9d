/*
 * Builds a uniform grid of buckets over the model's triangles and answers point queries from it,
 * and keeps one such grid per model, rebuilt when the mesh no longer matches. The constructor
 * records each element's nodes and coordinates. Build sizes the grid from the triangle count and
 * extent, puts each triangle into every bucket its slightly widened bounding box touches, and
 * stores the lists compactly, FFirst holding offsets into FMembers. Find maps a point to one
 * bucket through Column and Row and tests only that bucket's triangles, which are listed by
 * ascending element index, so the first hit is the first in element order.
 */
#include "model/fe/ElementLocator.h"

#include "model/fe/NumModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// About this many triangles share a bucket.
constexpr double TrianglesPerBucket = 1.0;
// Caps columns and rows alike, so a flat extent, whose aspect becomes 1e9, cannot ask for millions
// of columns.
constexpr int MaxBucketsPerAxis = 4096;
// Slivers across many buckets: beyond this many entries per triangle the
// buckets are made coarser.
constexpr qsizetype MaxEntriesPerTriangle = 32;

} // namespace

TElementLocator::TShape TElementLocator::ShapeOf(const TNumModel& Model, int Index)
{
    // Value-initialised: a non-triangle keeps null nodes and zero coordinates, and Matches
    // compares shapes bytewise.
    TShape s{};
    const TElement* element = Model.GetElement(Index);
    s.Element = element;
    const TTriangleElement* triangle = element ? element->AsTriangle() : nullptr;
    if (!triangle) return s;
    for (int k = 0; k < 3; ++k) {
        const TNode* node = triangle->GetNodes(k);
        // A triangle lacking any node is recorded with no nodes at all, like a non-triangle, so
        // Build and Find pass over it.
        if (!node) return TShape{element, {}, {}, {}};
        s.Nodes[k] = node;
        s.X[k] = node->X();
        s.Y[k] = node->Y();
    }
    return s;
}

TElementLocator::TElementLocator(const TNumModel& Model)
{
    const int count = Model.ElementCount();
    FShapes.reserve(static_cast<size_t>(count));
    FTriangles.reserve(static_cast<size_t>(count));
    for (int e = 0; e < count; ++e) {
        FShapes.push_back(ShapeOf(Model, e));
        const TElement* element = Model.GetElement(e);
        // A pointer is kept only when all three nodes were present; Find dereferences entries only
        // for elements Build put into buckets, which are exactly these.
        FTriangles.push_back(FShapes.back().Nodes[0] ? element->AsTriangle() : nullptr);
    }
    Build();
}

bool TElementLocator::Matches(const TNumModel& Model) const
{
    // Every element is read again and compared, so each check costs one pass over the mesh.
    if (Model.ElementCount() != static_cast<int>(FShapes.size())) return false;
    for (int e = 0; e < Model.ElementCount(); ++e) {
        const TShape s = ShapeOf(Model, e);
        // Bytewise: a NaN coordinate stays the same NaN.
        if (std::memcmp(&s, &FShapes[static_cast<size_t>(e)], sizeof(TShape)) != 0) return false;
    }
    return true;
}

int TElementLocator::Column(double X) const
{
    // With one column FX0 and FCellW may never have been set, so the answer is fixed at 0.
    if (FCols == 1) return 0;
    // Points outside the grid clamp to the border buckets: with FX0 = 0, FCellW = 0.5 and FCols =
    // 4, X = 1.2 gives floor(2.4) = 2, X = −3 gives 0 and X = 9 gives 3.
    const double c = std::floor((X - FX0) / FCellW);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(FCols - 1)));
}

int TElementLocator::Row(double Y) const
{
    if (FRows == 1) return 0;
    const double r = std::floor((Y - FY0) / FCellH);
    return static_cast<int>(std::clamp(r, 0.0, static_cast<double>(FRows - 1)));
}

void TElementLocator::Build()
{
    // The extent of the triangles as PointInElement sees them. A point it
    // accepts lies within its triangle's box.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, maxX = -inf, minY = inf, maxY = -inf;
    // Any coordinate that is not finite leaves the grid at a single bucket holding every triangle.
    bool finite = true;
    qsizetype triangles = 0;
    for (const TShape& s : FShapes) {
        if (!s.Nodes[0]) continue;
        ++triangles;
        for (int k = 0; k < 3; ++k) {
            finite = finite && std::isfinite(s.X[k]) && std::isfinite(s.Y[k]);
            minX = std::min(minX, s.X[k]);
            maxX = std::max(maxX, s.X[k]);
            minY = std::min(minY, s.Y[k]);
            maxY = std::max(maxY, s.Y[k]);
        }
    }
    const double width = maxX - minX, height = maxY - minY;
    FCols = FRows = 1;
    if (finite && triangles > 0 && std::isfinite(width) && std::isfinite(height)) {
        const double buckets = static_cast<double>(triangles) / TrianglesPerBucket;
        // A flat extent gets an aspect of 1e9, so the columns reach MaxBucketsPerAxis while the
        // rows stay 1.
        const double aspect = height > 0 ? width / height : 1e9;
        // The bucket count aims at one per triangle, split by the aspect: 200 triangles over width
        // 2 and height 1 give round(sqrt(200 · 2)) = 20 columns and 200 / 20 = 10 rows.
        if (width > 0)
            FCols = static_cast<int>(
                std::clamp(std::round(std::sqrt(buckets * aspect)), 1.0, double(MaxBucketsPerAxis)));
        if (height > 0)
            FRows = static_cast<int>(std::clamp(std::round(buckets / FCols), 1.0, double(MaxBucketsPerAxis)));
        FX0 = minX;
        FY0 = minY;
    }
    // A box reaches a little beyond its corners, so that rounding in the
    // point test never puts an accepted point outside its triangle's buckets.
    const double marginX = 1e-9 * std::max({std::fabs(minX), std::fabs(maxX), width});
    const double marginY = 1e-9 * std::max({std::fabs(minY), std::fabs(maxY), height});
    struct TSpan {
        int C0, C1, R0, R1;
    };
    // Non-triangles keep this empty span (C1 < C0), so they add no entries.
    std::vector<TSpan> spans(FShapes.size(), TSpan{0, -1, 0, -1});
    for (;;) {
        FCellW = FCols > 1 ? width / FCols : 1;
        FCellH = FRows > 1 ? height / FRows : 1;
        qsizetype entries = 0;
        for (size_t e = 0; e < FShapes.size(); ++e) {
            const TShape& s = FShapes[e];
            if (!s.Nodes[0]) continue;
            const auto [x0, x1] = std::minmax({s.X[0], s.X[1], s.X[2]});
            const auto [y0, y1] = std::minmax({s.Y[0], s.Y[1], s.Y[2]});
            TSpan& span = spans[e];
            span = TSpan{Column(x0 - marginX), Column(x1 + marginX), Row(y0 - marginY), Row(y1 + marginY)};
            entries += qsizetype(span.C1 - span.C0 + 1) * (span.R1 - span.R0 + 1);
        }
        // Otherwise both axes are halved and every span is recomputed, which keeps long slivers
        // crossing many buckets from inflating FMembers.
        if (entries <= MaxEntriesPerTriangle * triangles + 1'000'000 || (FCols == 1 && FRows == 1)) break;
        FCols = std::max(1, FCols / 2);
        FRows = std::max(1, FRows / 2);
    }
    // Counting pass: bucket b's count goes to FFirst[b + 1], and the prefix sum below turns counts
    // into start offsets, FFirst.back() being the total.
    FFirst.assign(static_cast<size_t>(FCols) * FRows + 1, 0);
    for (const TSpan& s : spans)
        for (int r = s.R0; r <= s.R1; ++r)
            for (int c = s.C0; c <= s.C1; ++c) ++FFirst[static_cast<size_t>(r) * FCols + c + 1];
    for (size_t b = 1; b < FFirst.size(); ++b) FFirst[b] += FFirst[b - 1];
    FMembers.assign(static_cast<size_t>(FFirst.back()), 0);
    // One write cursor per bucket; filling in ascending element order keeps each bucket's list
    // ascending, which gives Find its first-in-element-order answer.
    std::vector<qsizetype> fill(FFirst.begin(), FFirst.end() - 1);
    for (size_t e = 0; e < spans.size(); ++e) {
        const TSpan& s = spans[e];
        for (int r = s.R0; r <= s.R1; ++r)
            for (int c = s.C0; c <= s.C1; ++c)
                FMembers[static_cast<size_t>(fill[static_cast<size_t>(r) * FCols + c]++)] =
                    static_cast<int>(e);
    }
}

const TTriangleElement* TElementLocator::Find(double X, double Y) const
{
    // A point that is not finite lies in no triangle.
    if (!std::isfinite(X) || !std::isfinite(Y)) return nullptr;
    // A point outside the grid is clamped into a border bucket, and PointInElement then decides as
    // for any other point.
    const size_t b = static_cast<size_t>(Row(Y)) * FCols + Column(X);
    for (qsizetype k = FFirst[b]; k < FFirst[b + 1]; ++k) {
        const TTriangleElement* triangle = FTriangles[static_cast<size_t>(FMembers[static_cast<size_t>(k)])];
        if (triangle->PointInElement(X, Y)) return triangle;
    }
    return nullptr;
}

std::shared_ptr<const TElementLocator> TElementLocatorCache::Get(const TNumModel& Model) const
{
    // The lock covers both the check and the rebuild, so concurrent callers build one locator per
    // change; a caller still holding an older pointer keeps a valid locator.
    std::lock_guard<std::mutex> lock(FLock);
    if (!FLocator || !FLocator->Matches(Model)) FLocator = std::make_shared<const TElementLocator>(Model);
    return FLocator;
}
