/*
 * Keeps the plan's still layers as one opaque picture of the device's pixels, tied to the key it
 * was composed for. Compose draws the layers into it under the key's view; Paint copies it for the
 * same view, otherwise maps it onto the target's view and clears what it leaves uncovered. Holds
 * and CanMove tell the caller which of these serves.
 */
#include "plan/PlanBackdrop.h"

#include <QPainter>
#include <QRegion>

#include "gfx/D2DTools.h"
#include "gfx/Direct2DCanvas.h"
#include "gfx/WinTypes.h"

#include <cmath>

TPlanBackdrop::TKey TPlanBackdrop::KeyOf(const TD2RenderTarget& Target)
{
    TKey key;
    key.Device = Target.DeviceLayerInfo();
    Target.GetDpi(key.DpiX, key.DpiY);
    key.View = ToQTransform(Target.GetTransform());
    return key;
}

bool TPlanBackdrop::CanMove(const TKey& Key) const
{
    // Paint undoes the stored view, so it must be invertible.
    return FValid && Key.Device == FKey.Device && Key.DpiX == FKey.DpiX && Key.DpiY == FKey.DpiY &&
           Key.Content == FKey.Content && FKey.View.isInvertible() && Key.View.isInvertible();
}

void TPlanBackdrop::Clear()
{
    FImage = QImage();
    FValid = false;
}

void TPlanBackdrop::Compose(const TDirect2DCanvas& Canvas, const TKey& Key,
                            const std::function<void(TDirect2DCanvas&)>& Draw)
{
    // Invalid until drawing ends, so an empty device or a failed image leaves Paint clearing white
    // rather than showing an old picture.
    FValid = false;
    FComposed = true;
    if (Key.Device.Pixels.isEmpty()) return;
    // Opaque: laid onto the device as a plain copy.
    if (FImage.size() != Key.Device.Pixels || FImage.devicePixelRatio() != Key.Device.Ratio) {
        FImage = QImage(Key.Device.Pixels, QImage::Format_RGB32);
        FImage.setDevicePixelRatio(Key.Device.Ratio);
    }
    if (FImage.isNull()) return;
    FImage.fill(Qt::white);
    QPainter painter(&FImage);
    painter.setTransform(Key.Device.Outer);
    TDirect2DCanvas layer(Key.DpiX, Key.DpiY);
    layer.Font().Assign(Canvas.Font());
    layer.BeginDraw(painter);
    layer.RenderTarget().SetAntialiasMode(TD2AntialiasMode::PerPrimitive);
    layer.RenderTarget().SetTransform(FromQTransform(Key.View));
    Draw(layer);
    layer.EndDraw();
    painter.end();
    FKey = Key;
    FValid = true;
}

void TPlanBackdrop::Paint(TD2RenderTarget& Target) const
{
    if (!FValid) {
        Target.Clear(D2D1ColorF(clWhite));
        return;
    }
    const QTransform view = ToQTransform(Target.GetTransform());
    if (view == FKey.View) {
        Target.DrawDevicePicture(FImage, QTransform(), 1.0f, false);
        return;
    }
    // Device pixels of the picture's view to those of the target's, through the plan.
    const QTransform dipToDevice = Target.DipToDevice();
    // Back from the picture's device pixels to plan units through its own view, then forward
    // through the target's view.
    const QTransform toDevice = (FKey.View * dipToDevice).inverted() * view * dipToDevice;
    QRegion open(QRect(QPoint(0, 0), FKey.Device.Pixels));
    if (toDevice.type() <= QTransform::TxScale) {
        // Only the pixels the moved picture covers entirely stay uncleared.
        const QRectF covered = toDevice.mapRect(QRectF(QPointF(0, 0), QSizeF(FImage.size())));
        // Only wholly covered pixels are kept: covered from 10.3 to 50.7 keeps pixels 11 to 49; a
        // rotated or sheared move clears everything.
        const QPoint from(int(std::ceil(covered.left())), int(std::ceil(covered.top())));
        const QPoint to(int(std::floor(covered.right())), int(std::floor(covered.bottom())));
        if (to.x() > from.x() && to.y() > from.y()) open -= QRect(from, to - QPoint(1, 1));
    }
    Target.ClearDevicePixels(D2D1ColorF(clWhite), open);
    Target.DrawDevicePicture(FImage, toDevice, 1.0f, false);
}
