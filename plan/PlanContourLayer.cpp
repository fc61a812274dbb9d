#include "plan/PlanContourLayer.h"

#include <QHashFunctions>
#include <QPainter>

#include <bit>
#include <cstdint>
#include <cstring>

#include "gfx/D2DTools.h"
#include "gfx/Direct2DCanvas.h"
#include "model/contours/ContourRefresh.h"
#include "model/contours/MVContourObj.h"

namespace {

size_t FontHash(const TFont& F, size_t Seed)
{
    return qHashMulti(Seed, F.Name(), F.Height(), F.Style().Bits(), F.Color(), F.Orientation());
}

// The points are hashed on every paint (thousands of lines, about a million
// points): four independent multiply-rotate lanes over 64-bit words, several
// times faster than a general-purpose byte hash.
size_t PointsHash(const std::vector<D2D_POINT_2F>& Points, size_t Seed)
{
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    const size_t bytes = Points.size() * sizeof(D2D_POINT_2F);
    const auto* p = reinterpret_cast<const unsigned char*>(Points.data());
    uint64_t lane[4] = {Seed ^ bytes, Seed + k, Seed * 3 + 1, ~uint64_t(Seed)};
    const auto mix = [](uint64_t H, uint64_t W) { return std::rotl((H ^ W) * k, 31); };
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32)
        for (int j = 0; j < 4; ++j) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * j, 8);
            lane[j] = mix(lane[j], w);
        }
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        lane[0] = mix(lane[0], w);
    }
    return size_t(mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]));
}

// A line's points known by their buffer, count and end and middle points.
size_t SampledPointsHash(const std::vector<D2D_POINT_2F>& Points, size_t Seed)
{
    size_t h = qHashMulti(Seed, quintptr(Points.data()), Points.size());
    if (Points.empty()) return h;
    for (const D2D_POINT_2F& p : {Points.front(), Points[Points.size() / 2], Points.back()}) h = qHashMulti(h, p.x, p.y);
    return h;
}

size_t LineHash(const TContourLine& L, size_t Seed, bool AllPoints)
{
    size_t h = AllPoints ? PointsHash(L.DPIPoints, Seed) : SampledPointsHash(L.DPIPoints, Seed);
    // Open and closed figures through the same points stroke differently.
    bool closed = false;
    if (L.D2Path)
        for (const TPathFigure& f : L.D2Path->Figures().Figures) closed = closed || f.Closed;
    h = qHashMulti(h, L.D2Path != nullptr, closed, L.ZLevel(), L.Width(), L.Color(), L.ShowLabels());
    h = qHashMulti(h, L.LabelDistance(), L.LabelMask(), L.DeleteBackground(), L.LabelFactor());
    return FontHash(L.Font(), h);
}

}  // namespace

size_t TPlanContourLayer::Fingerprint(const TMVContourMap& Map, bool AllPoints)
{
    size_t h = qHashMulti(0, Map.LineLabels(), Map.TheLines.Count());
    // The labels' background comes from the shared white brush.
    h = qHashMulti(h, D2WhiteBrush ? D2WhiteBrush->EffectiveColor().rgba() : 0u);
    // Every recomputation counts: then all points are compared.
    if (!AllPoints) h = qHashMulti(h, ContourRefreshGeneration());
    for (int i = 0; i < Map.TheLines.Count(); ++i)
        if (const TContourLine* line = Map.Lines(i)) h = LineHash(*line, h, AllPoints);
    return h;
}

void TPlanContourLayer::Clear()
{
    FImage = QImage();
    FValid = false;
    ++FGeneration;
}

void TPlanContourLayer::Paint(TDirect2DCanvas& Canvas, TMVContourMap& Map, bool Moving)
{
    Update(Canvas, Map, Moving);
    Draw(Canvas.RenderTarget());
}

void TPlanContourLayer::Update(TDirect2DCanvas& Canvas, TMVContourMap& Map, bool Moving)
{
    TD2RenderTarget& target = Canvas.RenderTarget();
    const TD2RenderTarget::TDeviceLayerInfo device = target.DeviceLayerInfo();
    const QTransform view = ToQTransform(target.GetTransform());
    float dpiX = 96, dpiY = 96;
    target.GetDpi(dpiX, dpiY);
    // All points are hashed only when the quick look (styles, refresh generation,
    // buffers and sampled points) tells that the lines may have changed.
    const size_t quick = Fingerprint(Map, false);
    const size_t fingerprint = FValid && quick == FQuick ? FFingerprint : Fingerprint(Map, true);
    FQuick = quick;
    const bool same = FValid && fingerprint == FFingerprint && device == FDevice && dpiX == FDpiX && dpiY == FDpiY;
    // Lines drawn for another view stand in while the view moves, as long as
    // the old view can be undone.
    FMoved = same && view != FView && Moving && FView.isInvertible();
    FRedrew = !same || (view != FView && !FMoved);
    if (!FRedrew) return;
    FValid = false;
    ++FGeneration;
    FImage = QImage();
    if (device.Pixels.isEmpty()) return;
    FImage = QImage(device.Pixels, QImage::Format_ARGB32_Premultiplied);
    FImage.setDevicePixelRatio(device.Ratio);
    FImage.fill(Qt::transparent);
    QPainter painter(&FImage);
    painter.setTransform(device.Outer);
    TDirect2DCanvas layer(dpiX, dpiY);
    layer.Font().Assign(Canvas.Font());
    layer.BeginDraw(painter);
    layer.RenderTarget().SetTransform(target.GetTransform());
    layer.RenderTarget().SetAntialiasMode(target.GetAntialiasMode());
    Map.D2Draw(layer);
    layer.EndDraw();
    painter.end();
    FFingerprint = fingerprint;
    FDevice = device;
    FView = view;
    FDpiX = dpiX;
    FDpiY = dpiY;
    FValid = true;
}

void TPlanContourLayer::Draw(TD2RenderTarget& Target) const
{
    if (!FValid) return;
    const QTransform view = ToQTransform(Target.GetTransform());
    if (view == FView) {
        Target.DrawDeviceLayer(FImage);
        return;
    }
    // Device pixels of the old view to those of the new one, through the plan.
    const QTransform dipToDevice = Target.DipToDevice();
    bool invertible = false;
    const QTransform back = (FView * dipToDevice).inverted(&invertible);
    if (invertible) Target.DrawDevicePicture(FImage, back * view * dipToDevice, 1.0f, false);
}
