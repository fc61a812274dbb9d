#pragma once

// The plan's coordinate systems and the conversions between them, as one value:
//
//   world   metres, x east, y north (up); georeferenced, so values reach millions
//   plan    DIPs (1/96 inch), x right, y down; plan (0, 0) is the world origin
//   screen  DIPs of the plan control; plan to screen is the view transform
//   device  the positions the mouse events report, at EventDpi dots per inch
//   export  pixels of a picture export or printout
//
// The conversions are double precision: a probe at a UTM easting keeps its
// millimetres through plan and back. The drawing layer below is not: its points
// and matrices are single precision, which resolve a plan coordinate of 3.2e8 DIPs
// (a zone-prefixed easting seen from world (0, 0)) only to 32 DIPs. So the plan's
// origin has to lie near what it shows; FittingWorldOrg chooses it. Panning and
// zooming change only the view transform.

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <optional>

class TPlanMapping
{
public:
    // Metres per plan DIP.
    double ScaleFactorMap() const { return FScaleFactorMap; }
    void SetScaleFactorMap(double V);
    // World coordinates of plan (0, 0).
    QPointF WorldOrg() const { return FWorldOrg; }
    void SetWorldOrg(QPointF V) { FWorldOrg = V; }
    // Plan to screen DIPs.
    const QTransform& Transform() const { return FTransform; }
    void SetTransform(const QTransform& V) { FTransform = V; }
    // Dots per inch of the positions the mouse events report. Qt reports logical
    // pixels, which already are DIPs, so the plan control leaves this at 96.
    double EventDpi() const { return FEventDpi; }
    void SetEventDpi(double V) { FEventDpi = V > 0 ? V : 96; }

    QPointF WorldToPlan(QPointF P) const;
    QPointF PlanToWorld(QPointF P) const;
    // A displacement: no origin.
    QPointF WorldVectorToPlan(QPointF V) const;
    double WorldLengthToPlan(double L) const { return L / FScaleFactorMap; }
    QPointF DeviceToDIP(QPointF P) const { return P * (96.0 / FEventDpi); }
    QPointF PlanToScreen(QPointF P) const { return FTransform.map(P); }
    // Screen DIPs to plan; the point itself when the view cannot be inverted.
    QPointF ScreenToPlan(QPointF P) const;
    QPointF DeviceToPlan(QPointF P) const { return ScreenToPlan(DeviceToDIP(P)); }
    // Plan DIPs as tenths of a millimetre.
    QPointF DeviceToMM10(QPointF P) const { return DeviceToPlan(P) / 96.0 * 254.0; }

    // The view transform followed by a scaling by Factor about Center (screen DIPs).
    void ZoomAt(double Factor, QPointF Center);
    // The view transform followed by a translation (screen DIPs).
    void Pan(QPointF Delta);

    // How far from plan (0, 0), in DIPs, drawing stays precise: single precision
    // resolves 1/64 DIP there, and a view zoomed in tenfold still places every
    // point within a tenth of a pixel.
    static constexpr double PreciseRange = 131072;
    // The origin is moved in whole steps of this many metres, so that it lies on a
    // round world point.
    static constexpr double OriginStep = 100;
    // Whether the world rectangle (left, top = least x, y; right, bottom = greatest)
    // lies within PreciseRange of plan (0, 0) at the origin Origin.
    bool Holds(QPointF Origin, const QRectF& World) const;
    // The origin for plan content that covers World (none: nothing to show):
    // Preferred (the background map's corner) while it holds the content, else the
    // current origin while that does, else a round point amid the content.
    QPointF FittingWorldOrg(QPointF Preferred, const std::optional<QRectF>& World) const;
    // Takes Origin as the world origin and moves the view with it, so that every
    // world point stays where the screen shows it. Returns the shift of plan
    // coordinates: a plan point p of the old origin is p - shift at the new one.
    QPointF MoveWorldOrgKeepingScreen(QPointF Origin);

    // Picture export: metres per export pixel and the world point of pixel (0, 0).
    double ExportScaleFactor() const { return FExportScaleFactor; }
    QPointF ExportWorldOrg() const { return FExportWorldOrg; }
    void SetExport(double ScaleFactor, QPointF WorldOrg);
    QPointF WorldToExport(QPointF P) const;

private:
    double FScaleFactorMap = 0.1;
    QPointF FWorldOrg;
    QTransform FTransform;
    double FEventDpi = 96;
    double FExportScaleFactor = 0.1;
    QPointF FExportWorldOrg;
};
