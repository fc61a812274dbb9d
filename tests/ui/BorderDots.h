#pragma once

// Reading the boundary-condition layer back from a picture of the plan: which
// condition a node holds and which dot the layer painted at its place.

#include <QColor>
#include <QImage>
#include <QPointF>

#include "model/fe/NumNodes.h"

#include <cmath>

enum TDot { dotNone, dotTemperature, dotFlow };

inline const char* DotName(TDot D)
{
    return D == dotTemperature ? "Temperatur" : D == dotFlow ? "Wärmestrom" : "keiner";
}

inline TDot DotOf(TBorderCondition C)
{
    return C == bc1FixedValue ? dotTemperature : C == bc2FixedFlow ? dotFlow : dotNone;
}

// What the layer painted at a pixel: crimson, dodger blue or neither.
inline TDot DotAt(const QImage& Shot, QPointF Device)
{
    const QColor c = Shot.pixelColor(int(std::floor(Device.x())), int(std::floor(Device.y())));
    if (c.red() > 180 && c.green() < 80 && c.blue() < 110) return dotTemperature;
    if (c.blue() > 200 && c.red() < 90 && c.green() > 100) return dotFlow;
    return dotNone;
}
