#pragma once

// The mesh of the plan (element fills, edges and node circles) as one picture in the
// device's own pixels. A large mesh has tens of thousands of elements: drawing them
// on every paint takes far longer than a frame, and a picture of the whole mesh at a
// fixed resolution costs hundreds of megabytes and a rescale on every paint. The
// picture is made when first needed, at the scale and pixel grid the view shows it
// at, so that a still paint copies pixels without resampling; it covers the whole
// mesh while that fits in MaxPixels, otherwise the visible part with a margin. While
// the view moves the picture is only moved and scaled; once the view settles it is
// made again if the view's scale or pixel grid changed or the visible part is not
// covered. The mesh is kept as plan points and index lists, drawn in batches.

#include "gfx/D2DRenderTarget.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <cstddef>
#include <vector>

class QPainter;

class TPlanMeshPicture
{
public:
    struct TStyle {
        QColor Fill = Qt::gray;
        QColor Line = Qt::black;
        // Edge width in DIPs; node circles are outlined half as wide.
        float LineWidth = 1;
        // Node circles' radius in DIPs; none when not shown.
        float NodeRadius = 0;
        bool Nodes = true;
        bool operator==(const TStyle&) const = default;
    };

    // The picture's largest size in pixels (32 MB).
    static constexpr double MaxPixels = 8.0 * 1024 * 1024;

    // Points in plan DIPs; Polygons lists each element's point indices, Starts where
    // each element begins in it.
    void SetMesh(std::vector<QPointF> Points, std::vector<int> Polygons, std::vector<int> Starts);
    void Clear();
    bool Empty() const { return FPoints.empty(); }
    // The mesh's plan extent, node circles and lines included.
    QRectF Bounds() const { return FBounds; }
    // The picture is made again at the next paint.
    void Invalidate()
    {
        FPicture = QImage();
        ++FGeneration;
    }

    // Draws the mesh straight onto Painter: plan DIPs mapped by PlanToDevice onto
    // the painter's device pixels (the painter's own transform is replaced).
    void Draw(QPainter& Painter, const QTransform& PlanToDevice, const TStyle& Style) const;
    // Lays the mesh under the target's current transform onto its device.
    void Paint(TD2RenderTarget& Target, const TStyle& Style, float Opacity, bool Moving);
    // Paint in two steps: the picture made again where the target's view needs it,
    // then laid onto the target (the same or another target of the same device).
    void Prepare(const TD2RenderTarget& Target, const TStyle& Style, bool Moving);
    void PaintPrepared(TD2RenderTarget& Target, float Opacity) const;
    // Counts the pictures made: another count, another picture.
    size_t Generation() const { return FGeneration; }

    bool HasPicture() const { return !FPicture.isNull(); }
    size_t PictureBytes() const { return size_t(FPicture.sizeInBytes()); }
    // Whether the last Paint made the picture again (for tests and benchmarks).
    bool LastPaintRendered() const { return FRendered; }

private:
    // The view shows the picture at its scale, shifted by whole device pixels (Offset).
    bool Aligned(const QTransform& PlanToDevice, QPoint& Offset) const;
    bool Covers(const QTransform& PlanToDevice, const QRect& Needed) const;
    void Render(const QTransform& PlanToDevice, QSize DevicePixels, const TStyle& Style);

    std::vector<QPointF> FPoints;
    std::vector<int> FPolygons;
    std::vector<int> FStarts;
    std::vector<QLineF> FEdges;
    QRectF FBounds;

    QImage FPicture;
    // Plan to device pixels when the picture was made, and the device rectangle it covers.
    QTransform FPlanToDevice;
    QRect FRect;
    TStyle FStyle;
    bool FRendered = false;
    size_t FGeneration = 0;
};
