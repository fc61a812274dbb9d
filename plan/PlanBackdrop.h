#pragma once

// The still ground of the plan (white, background map, mesh picture and isotherms)
// as one opaque picture of the device's pixels. Laying those layers one over the
// other blends every device pixel once per layer and paint, which at a pixel ratio
// of 2 (four million pixels) takes most of a frame. The picture is composed once
// and copied without blending on every paint of the same view; while the view
// moves it is only moved and scaled. It is composed again whenever its key
// differs: the device, the dpi, the view, or what the layers show (their own
// generation counts, opacities and switches, hashed by the plan).

#include <QImage>
#include <QTransform>

#include "gfx/D2DRenderTarget.h"

#include <cstddef>
#include <functional>

class TDirect2DCanvas;

class TPlanBackdrop
{
public:
    struct TKey {
        TD2RenderTarget::TDeviceLayerInfo Device;
        float DpiX = 0;
        float DpiY = 0;
        QTransform View;
        size_t Content = 0;
        bool operator==(const TKey&) const = default;
    };
    // The key of the target's device and view; Content left to the caller.
    static TKey KeyOf(const TD2RenderTarget& Target);

    // Whether the picture shows Key exactly.
    bool Holds(const TKey& Key) const { return FValid && Key == FKey; }
    // Whether the picture shows Key's content on the same device, for another view.
    bool CanMove(const TKey& Key) const;
    // Composes the picture for Key: Draw paints the layers onto a canvas on it, of
    // the canvas's dpi and font, under Key's view.
    void Compose(const TDirect2DCanvas& Canvas, const TKey& Key,
                 const std::function<void(TDirect2DCanvas&)>& Draw);
    // Lays the picture onto the target: a copy for its own view, otherwise moved
    // and scaled onto the target's view, with what it leaves uncovered cleared white.
    // Without a picture the target is cleared.
    void Paint(TD2RenderTarget& Target) const;
    void Clear();
    // Whether the last paint composed the picture anew (for tests and benchmarks).
    bool LastPaintComposed() const { return FComposed; }
    void ResetComposed() { FComposed = false; }

private:
    QImage FImage;
    TKey FKey;
    bool FValid = false;
    bool FComposed = false;
};
