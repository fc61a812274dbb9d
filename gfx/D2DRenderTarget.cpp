/*
 * Lets drawing code written against a Direct2D-style render target paint through a QPainter.
 * BeginDraw takes an active painter, saves its state and builds a base transform from the target's
 * DPI and the device's pixel ratio. Each primitive then goes through Prepare, which reapplies the
 * user transform and the default painter state, and through MayBeVisible, which skips work that
 * would land outside the visible part of the device. Clip pushes save the painter and count their
 * depth, and EndDraw restores everything and reports misuse. The bitmap subclass owns an image and
 * the painter that draws into it.
 */
#include "gfx/D2DRenderTarget.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {

// The device's size in painter units (QImage and QPixmap count pixels, widgets do not).
QSizeF LogicalSize(const QPaintDevice* device) {
  // For a 200×100 pixel image with ratio 2 this gives 100×50, the same units a widget painter
  // uses.
  switch (device->devType()) {
    case QInternal::Image:
      return static_cast<const QImage*>(device)->deviceIndependentSize();
    case QInternal::Pixmap:
      return static_cast<const QPixmap*>(device)->deviceIndependentSize();
    default:
      return QSizeF(device->width(), device->height());
  }
}

}  // namespace

TD2RenderTarget::TD2RenderTarget(float dpiX, float dpiY) { SetDpi(dpiX, dpiY); }

TD2RenderTarget::~TD2RenderTarget() = default;

void TD2RenderTarget::SetDpi(float dpiX, float dpiY) {
  // A non-positive DPI falls back to 96, so the scale factors computed in BeginDraw never become
  // zero and the divisions by them stay finite.
  FDpiX = dpiX > 0 ? dpiX : 96;
  FDpiY = dpiY > 0 ? dpiY : 96;
}

void TD2RenderTarget::GetDpi(float& dpiX, float& dpiY) const {
  dpiX = FDpiX;
  dpiY = FDpiY;
}

void TD2RenderTarget::BeginDraw(QPainter& painter) {
  // A second BeginDraw, or an inactive painter, only marks the draw as failed; the painter already
  // in use keeps drawing.
  if (FPainter || !painter.isActive()) {
    FFailed = true;
    return;
  }
  FPainter = &painter;
  FFailed = false;
  FClipDepth = 0;
  // Paired with the final restore in EndDraw, so the caller's painter state comes back unchanged.
  painter.save();
  const qreal ratio = painter.device()->devicePixelRatioF();
  // For example, 192 DPI on a ratio-2 device gives sx = 1, so one DIP is one painter unit and
  // FSize equals the logical size.
  const qreal sx = FDpiX / 96.0 / ratio, sy = FDpiY / 96.0 / ratio;
  // Kept so DeviceLayerInfo can report the painter's own transform, without the DPI scale on top
  // of it.
  FOuter = painter.transform();
  FBase = QTransform::fromScale(sx, sy) * FOuter;
  const QSizeF logical = LogicalSize(painter.device());
  FSize = D2D_SIZE_F{static_cast<float>(logical.width() / sx), static_cast<float>(logical.height() / sy)};
  // A paint of an exposed part clips to it: what lies outside is not drawn at all.
  FVisible = QRectF(QPointF(0, 0), logical);
  if (painter.hasClipping()) FVisible &= painter.transform().mapRect(painter.clipBoundingRect());
}

bool TD2RenderTarget::EndDraw() {
  if (!FPainter) return false;
  // True only if nothing failed and every pushed clip was popped. Unpopped clips are still
  // restored, so the painter's saves stay balanced.
  bool ok = !FFailed && FClipDepth == 0;
  for (; FClipDepth > 0; --FClipDepth) FPainter->restore();
  FPainter->restore();
  FPainter = nullptr;
  return ok;
}

// Clear, clips, bitmaps and pictures change the transform, opacity and composition mode, so every
// primitive resets them here. Without this, a Clear's Source mode would carry into the next fill.
// Drawing outside BeginDraw marks the draw as failed.
bool TD2RenderTarget::Prepare() {
  if (!FPainter) {
    FFailed = true;
    return false;
  }
  FPainter->setTransform(ToQTransform(FTransform) * FBase);
  FPainter->setRenderHint(QPainter::Antialiasing, FAntialiasMode == TD2AntialiasMode::PerPrimitive);
  FPainter->setRenderHint(QPainter::TextAntialiasing, true);
  FPainter->setOpacity(1);
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return true;
}

// pad widens the rectangle in user units before mapping, and devicePad widens it in device units
// after. The test is conservative: it is false only when the mapped box lies wholly beyond one
// edge of FVisible. It needs FPainter, so callers run Prepare first.
bool TD2RenderTarget::MayBeVisible(const QRectF& rect, double pad, double devicePad) const {
  const QRectF& device = FVisible;
  const QRectF mapped = FPainter->transform().mapRect(rect.adjusted(-pad, -pad, pad, pad));
  // Comparisons that see NaN fail: such a primitive is drawn as before.
  return !(mapped.right() + devicePad < device.left() || mapped.left() - devicePad > device.right() ||
           mapped.bottom() + devicePad < device.top() || mapped.top() - devicePad > device.bottom());
}

QPen TD2RenderTarget::StrokePen(const TD2BrushPtr& brush, float strokeWidth,
                                const TD2StrokeStylePtr& strokeStyle) const {
  // Flat caps, miter joins and a miter limit of 10 are the defaults; a stroke style may override
  // them. A negative width is clamped to 0, which Qt treats as a cosmetic one-pixel pen.
  QPen pen(brush->EffectiveColor());
  pen.setWidthF(std::max(0.0f, strokeWidth));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setMiterLimit(10);
  if (strokeStyle) strokeStyle->ApplyTo(pen);
  return pen;
}

void TD2RenderTarget::StrokePath(const QPainterPath& path, const TD2BrushPtr& brush, float strokeWidth,
                                 const TD2StrokeStylePtr& strokeStyle) {
  if (!brush || !Prepare()) return;
  const QPen pen = StrokePen(brush, strokeWidth, strokeStyle);
  // A miter reaches at most miterLimit half-widths beyond a corner; a cosmetic pen's
  // width counts in painter pixels.
  const double reach = std::max(1.0, pen.widthF()) * std::max(1.0, pen.miterLimit());
  const bool cosmetic = pen.isCosmetic();
  if (!MayBeVisible(path.controlPointRect(), cosmetic ? 0 : reach, cosmetic ? reach + 2 : 2)) return;
  FPainter->strokePath(path, pen);
}

void TD2RenderTarget::FillPath(const QPainterPath& path, const TD2BrushPtr& brush) {
  if (!brush || !Prepare()) return;
  if (!MayBeVisible(path.controlPointRect(), 0)) return;
  FPainter->fillPath(path, brush->EffectiveColor());
}

void TD2RenderTarget::Clear(const D2D_COLOR_F& color) {
  if (!Prepare()) return;
  // Clear ignores the target transform and fills the whole logical device area. The Source mode
  // replaces pixels, alpha included. Any painter clip still applies.
  FPainter->setTransform(QTransform());
  FPainter->setCompositionMode(QPainter::CompositionMode_Source);
  FPainter->fillRect(QRectF(QPointF(0, 0), LogicalSize(FPainter->device())), ToQColor(color));
}

void TD2RenderTarget::ClearDevicePixels(const D2D_COLOR_F& color, const QRegion& pixels) {
  if (pixels.isEmpty() || !Prepare()) return;
  const qreal ratio = FPainter->device()->devicePixelRatioF();
  // The region is in device pixels; scaling by 1/ratio maps it onto painter units. With ratio 2,
  // the pixel rect (10,10,4,4) lands on (5,5,2,2).
  FPainter->setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  FPainter->setCompositionMode(QPainter::CompositionMode_Source);
  const QColor c = ToQColor(color);
  for (const QRect& r : pixels) FPainter->fillRect(r, c);
}

void TD2RenderTarget::DrawLine(D2D_POINT_2F p0, D2D_POINT_2F p1, const TD2BrushPtr& brush, float strokeWidth,
                               const TD2StrokeStylePtr& strokeStyle) {
  // Lines go through StrokePath so that they share its culling and pen handling.
  QPainterPath path(ToQPointF(p0));
  path.lineTo(ToQPointF(p1));
  StrokePath(path, brush, strokeWidth, strokeStyle);
}

void TD2RenderTarget::DrawRectangle(const D2D_RECT_F& rect, const TD2BrushPtr& brush, float strokeWidth,
                                    const TD2StrokeStylePtr& strokeStyle) {
  StrokePath(TD2RectangleGeometry::Create(rect)->StrokePath(), brush, strokeWidth, strokeStyle);
}

void TD2RenderTarget::FillRectangle(const D2D_RECT_F& rect, const TD2BrushPtr& brush) {
  QPainterPath path;
  path.addRect(ToQRectF(rect));
  FillPath(path, brush);
}

void TD2RenderTarget::DrawRoundedRectangle(const D2D1_ROUNDED_RECT& rect, const TD2BrushPtr& brush, float strokeWidth,
                                           const TD2StrokeStylePtr& strokeStyle) {
  StrokePath(TD2RoundedRectangleGeometry::Create(rect)->StrokePath(), brush, strokeWidth, strokeStyle);
}

void TD2RenderTarget::FillRoundedRectangle(const D2D1_ROUNDED_RECT& rect, const TD2BrushPtr& brush) {
  FillPath(TD2RoundedRectangleGeometry::Create(rect)->FillPath(), brush);
}

void TD2RenderTarget::DrawEllipse(const D2D1_ELLIPSE& ellipse, const TD2BrushPtr& brush, float strokeWidth,
                                  const TD2StrokeStylePtr& strokeStyle) {
  StrokePath(TD2EllipseGeometry::Create(ellipse)->StrokePath(), brush, strokeWidth, strokeStyle);
}

void TD2RenderTarget::FillEllipse(const D2D1_ELLIPSE& ellipse, const TD2BrushPtr& brush) {
  FillPath(TD2EllipseGeometry::Create(ellipse)->FillPath(), brush);
}

void TD2RenderTarget::DrawGeometry(const TD2GeometryPtr& geometry, const TD2BrushPtr& brush, float strokeWidth,
                                   const TD2StrokeStylePtr& strokeStyle) {
  if (geometry) StrokePath(geometry->StrokePath(), brush, strokeWidth, strokeStyle);
}

void TD2RenderTarget::FillGeometry(const TD2GeometryPtr& geometry, const TD2BrushPtr& brush) {
  if (geometry) FillPath(geometry->FillPath(), brush);
}

void TD2RenderTarget::DrawBitmap(const TD2BitmapPtr& bitmap, const D2D_RECT_F* destination, float opacity,
                                 TD2InterpolationMode interpolation, const D2D_RECT_F* source) {
  if (!bitmap || !Prepare()) return;
  const D2D_SIZE_F size = bitmap->GetSize();
  // Without a destination, the bitmap is drawn at its own size in DIPs from the origin.
  const QRectF target = destination ? ToQRectF(*destination) : QRectF(0, 0, size.width, size.height);
  QRectF pixels(QPointF(0, 0), QSizeF(bitmap->GetPixelSize()));
  if (source) {
    float dpiX, dpiY;
    bitmap->GetDpi(dpiX, dpiY);
    const QRectF s = ToQRectF(*source);
    // The source rectangle is given in DIPs and converted with the bitmap's own DPI: at 192 DPI,
    // (10,0,20,20) becomes pixels (20,0,40,40).
    pixels = QRectF(s.left() * dpiX / 96, s.top() * dpiY / 96, s.width() * dpiX / 96, s.height() * dpiY / 96);
  }
  // Culling looks only at the destination rectangle, with no padding.
  if (!MayBeVisible(target, 0)) return;
  FPainter->setOpacity(std::clamp(opacity, 0.0f, 1.0f));
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, interpolation == TD2InterpolationMode::Linear);
  FPainter->drawImage(target, bitmap->Image(), pixels);
}

void TD2RenderTarget::DrawTextLayout(D2D_POINT_2F origin, const TD2TextLayoutPtr& layout,
                                     const TD2BrushPtr& brush) {
  if (!layout || !brush || !Prepare()) return;
  // Glyphs may overhang the laid-out box (italics, accents): a font size around it.
  const TD2TextMetrics m = layout->GetMetrics();
  // The box is the layout's metrics, offset by the origin.
  const QRectF box(origin.x + m.left, origin.y + m.top, m.width, m.height);
  if (!MayBeVisible(box, layout->FontSize())) return;
  layout->Draw(*FPainter, origin, brush->EffectiveColor());
}

void TD2RenderTarget::DrawText(const QString& text, const TD2TextFormatPtr& format, const D2D_RECT_F& layoutRect,
                               const TD2BrushPtr& brush) {
  if (!format) return;
  const QRectF box = ToQRectF(layoutRect);
  // A new layout is built on each call, sized to the layout rectangle. A null format draws
  // nothing.
  DrawTextLayout(D2D1PointF(static_cast<float>(box.left()), static_cast<float>(box.top())),
                 TD2TextLayout::Create(text, *format, static_cast<float>(box.width()),
                                       static_cast<float>(box.height())),
                 brush);
}

void TD2RenderTarget::PushAxisAlignedClip(const D2D_RECT_F& rect, TD2AntialiasMode) {
  if (!Prepare()) return;
  // The clip is mapped to device coordinates and set with an identity transform. Under rotation,
  // mapRect yields the bounding box, so the clip stays axis aligned. The antialias mode argument
  // is not used.
  const QRectF device = (ToQTransform(FTransform) * FBase).mapRect(ToQRectF(rect));
  FPainter->save();
  ++FClipDepth;
  FPainter->setTransform(QTransform());
  // Intersecting makes nested pushes narrow the clip. Each push has its own save, which the
  // matching pop restores.
  FPainter->setClipRect(device, FPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TD2RenderTarget::PopAxisAlignedClip() {
  // A pop with no matching push, or outside a draw, marks the draw as failed, and EndDraw then
  // returns false.
  if (!FPainter || FClipDepth == 0) {
    FFailed = true;
    return;
  }
  --FClipDepth;
  FPainter->restore();
}

TD2RenderTarget::TDeviceLayerInfo TD2RenderTarget::DeviceLayerInfo() const {
  if (!FPainter) return {};
  const QPaintDevice* device = FPainter->device();
  const qreal ratio = device->devicePixelRatioF();
  const QSizeF logical = LogicalSize(device);
  // The pixel size is the logical size times the ratio, rounded: 100.5 logical units at ratio 2
  // give 201 pixels. Outside a draw, empty info is returned.
  return {QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)), ratio, FOuter};
}

void TD2RenderTarget::DrawDeviceLayer(const QImage& layer) {
  if (!Prepare()) return;
  const TDeviceLayerInfo info = DeviceLayerInfo();
  // A layer whose size or ratio differs from the device's is silently not drawn.
  if (layer.size() != info.Pixels || layer.devicePixelRatio() != info.Ratio) return;
  // The layer already holds the device's pixels: no transform, no resampling.
  FPainter->setTransform(QTransform());
  FPainter->drawImage(QPointF(0, 0), layer);
}

// Maps DIPs to device pixels through the DPI scale and the painter's outer transform. It leaves
// out the user transform FTransform.
QTransform TD2RenderTarget::DipToDevice() const {
  if (!FPainter) return {};
  const qreal ratio = FPainter->device()->devicePixelRatioF();
  return FBase * QTransform::fromScale(ratio, ratio);
}

void TD2RenderTarget::DrawDevicePicture(const QImage& picture, const QTransform& pictureToDevice, float opacity,
                                        bool smooth) {
  if (picture.isNull() || !Prepare()) return;
  const qreal ratio = FPainter->device()->devicePixelRatioF();
  const qreal own = picture.devicePixelRatio();
  // The painter draws the picture at its logical size (pixels / own ratio) and maps
  // logical coordinates to device pixels by the device's ratio.
  FPainter->setTransform(QTransform::fromScale(own, own) * pictureToDevice * QTransform::fromScale(1 / ratio, 1 / ratio));
  FPainter->setOpacity(std::clamp(opacity, 0.0f, 1.0f));
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  // Opacity and smoothing are reset by the next Prepare.
  FPainter->drawImage(QPointF(0, 0), picture);
}

TD2BrushPtr TD2RenderTarget::CreateSolidColorBrush(const D2D_COLOR_F& color, float opacity) const {
  return ::CreateSolidColorBrush(color, opacity);
}

TD2BitmapPtr TD2RenderTarget::CreateBitmap(const QImage& image) const {
  // Bitmaps and off-screen targets inherit this target's DPI, so their pixels map to DIPs the same
  // way.
  return std::make_shared<TD2Bitmap>(image, FDpiX, FDpiY);
}

std::unique_ptr<TD2BitmapRenderTarget> TD2RenderTarget::CreateCompatibleRenderTarget(D2D_SIZE_F desiredSize) const {
  return std::make_unique<TD2BitmapRenderTarget>(desiredSize, FDpiX, FDpiY);
}

// ---- off-screen target ----

TD2BitmapRenderTarget::TD2BitmapRenderTarget(D2D_SIZE_F size, float dpiX, float dpiY) : TD2RenderTarget(dpiX, dpiY) {
  float x, y;
  GetDpi(x, y);
  // The pixel size is the DIP size times DPI/96, rounded up and at least 1: 100.2 DIPs at 144 DPI
  // give ceil(150.3) = 151 pixels. A negative or zero size gives 1.
  const int w = std::max(1, static_cast<int>(std::ceil(std::max(0.0f, size.width) * x / 96)));
  const int h = std::max(1, static_cast<int>(std::ceil(std::max(0.0f, size.height) * y / 96)));
  FImage = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  // The image starts fully transparent.
  FImage.fill(Qt::transparent);
  Resize(size);
}

TD2BitmapRenderTarget::~TD2BitmapRenderTarget() {
  // Ends a draw still in progress, so the owned painter is released before the image it paints on.
  if (FOwnPainter) EndDraw();
}

void TD2BitmapRenderTarget::BeginDraw() {
  // A nested call goes to the base class only so that it marks the draw as failed. The painter
  // already in use stays.
  if (IsDrawing()) {
    TD2RenderTarget::BeginDraw(*Painter());  // records the misuse
    return;
  }
  FOwnPainter = std::make_unique<QPainter>(&FImage);
  TD2RenderTarget::BeginDraw(*FOwnPainter);
}

bool TD2BitmapRenderTarget::EndDraw() {
  // The base restores the painter's state first; only then is the owned painter ended and
  // released.
  const bool ok = TD2RenderTarget::EndDraw();
  if (FOwnPainter) {
    FOwnPainter->end();
    FOwnPainter.reset();
  }
  return ok;
}

// Wraps the current image in a bitmap carrying this target's DPI.
TD2BitmapPtr TD2BitmapRenderTarget::GetBitmap() const { return CreateBitmap(FImage); }
