#pragma once

// Finding the triangle that holds a point without scanning every element: a
// regular grid of buckets over the mesh, each listing the triangles whose
// bounding box reaches into it, in element order. A point is tested only
// against its bucket's triangles, with the elements' own PointInElement, so
// the answer is the one a scan of the whole element list gives: the first
// triangle in list order that holds the point.

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <vector>

class TNumModel;
class TNode;
class TTriangleElement;

class TElementLocator
{
public:
    // The buckets over the model's triangles as they are now.
    explicit TElementLocator(const TNumModel& Model);

    // The first triangle in element order whose PointInElement(X, Y) holds;
    // nullptr when none does.
    const TTriangleElement* Find(double X, double Y) const;

    // True while the model has the same elements on the same nodes at the
    // same places as when this was built.
    bool Matches(const TNumModel& Model) const;

private:
    // What the buckets were built from, per element in list order (a
    // non-triangle has no nodes here and is never found).
    struct TShape {
        const void* Element;
        const TNode* Nodes[3];
        double X[3], Y[3];
    };
    static TShape ShapeOf(const TNumModel& Model, int Index);
    void Build();
    int Column(double X) const;
    int Row(double Y) const;

    std::vector<TShape> FShapes;
    std::vector<const TTriangleElement*> FTriangles;
    // Bucket (c, r) holds FMembers[FFirst[b] … FFirst[b + 1] − 1] with
    // b = r · FCols + c, element indices ascending.
    int FCols = 1;
    int FRows = 1;
    double FX0 = 0, FY0 = 0, FCellW = 1, FCellH = 1;
    std::vector<qsizetype> FFirst;
    std::vector<int> FMembers;
};

// A model's locator, built when first asked for and again whenever the mesh
// has changed since (checked at every request, so that any way of changing
// nodes or elements is noticed). Safe to ask from several threads at once.
class TElementLocatorCache
{
public:
    std::shared_ptr<const TElementLocator> Get(const TNumModel& Model) const;

private:
    mutable std::mutex FLock;
    mutable std::shared_ptr<const TElementLocator> FLocator;
};
