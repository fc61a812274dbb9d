/*
 * Paints a round pointer instrument. Each setter stores its value and calls update(); paintEvent
 * draws everything from the stored fields, so setters may be called in any order. paintEvent takes
 * a square dial above the caption and moves the origin to the dial's centre. It then draws the
 * face, the scale, the value box and, only when a finite value is set, the needle. Angles count
 * counter-clockwise from the x axis, and AngleOf and PaintScale use the same StartAngle and
 * SweepAngle, so the needle and the tick labels agree.
 */
#include "ui/results/SmoothGauge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "model/base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The scale starts lower left at 225° and sweeps 270° clockwise to −45° lower right, leaving the
// 90° gap at the bottom for the value box.
constexpr double StartAngle = 225;
constexpr double SweepAngle = 270;

// Point at Radius and Degrees around the painter's origin. y is negated because screen y grows
// downwards, so positive angles turn counter-clockwise on screen; Polar(10, 90) gives (0, −10),
// straight up.
QPointF Polar(double Radius, double Degrees)
{
    const double a = Degrees * std::numbers::pi / 180;
    return {Radius * std::cos(a), -Radius * std::sin(a)};
}

} // namespace

TSmoothGauge::TSmoothGauge(const QString& ACaption, double AMinimum, double AMaximum, QWidget* Parent)
    : QWidget(Parent), FCaption(ACaption), FValue(AMinimum), FMinimum(AMinimum), FMaximum(AMaximum)
{
    setMinimumSize(110, 126);
    // The dial is round and leaves the widget's corners unpainted, so the widget must not be
    // marked as painting every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TSmoothGauge::SetValue(double V)
{
    // NaN never equals NaN, so without the isnan test, setting NaN again on every simulation step
    // would repaint every time.
    if (V == FValue || (std::isnan(V) && std::isnan(FValue))) return;
    FValue = V;
    update();
}

void TSmoothGauge::SetMinimum(double V)
{
    FMinimum = V;
    update();
}

void TSmoothGauge::SetMaximum(double V)
{
    FMaximum = V;
    update();
}

void TSmoothGauge::SetDivisions(int V)
{
    // At least one, because PaintScale divides by Divisions × SubDivisions and takes i modulo
    // SubDivisions.
    FDivisions = std::max(1, V);
    update();
}

void TSmoothGauge::SetSubDivisions(int V)
{
    FSubDivisions = std::max(1, V);
    update();
}

bool TSmoothGauge::HasValue() const
{
    return std::isfinite(FValue);
}

QString TSmoothGauge::ValueText() const
{
    // Non-finite values give an empty string, so the value box is drawn without text.
    return HasValue() ? FormatFloat(QStringLiteral("00.00"), FValue) : QString();
}

double TSmoothGauge::AngleOf(double V) const
{
    const double span = FMaximum - FMinimum;
    // A non-finite value or a span of zero or less gives fraction 0, the minimum's angle. Example:
    // minimum 0, maximum 100, V 25 gives f 0.25 and 225 − 0.25 × 270 = 157.5°.
    double f = (std::isfinite(V) && span > 0) ? (V - FMinimum) / span : 0;
    f = std::clamp(f, 0.0, 1.0);
    return StartAngle - f * SweepAngle;
}

QFont TSmoothGauge::CaptionFont() const
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    return f;
}

QRectF TSmoothGauge::DialRect() const
{
    // The caption stands under the dial: inside it, a long caption ran into
    // the scale's numbers.
    const double captionHeight = QFontMetricsF(CaptionFont()).height();
    // The side is the height minus the caption height and its 2-px gap, capped by the width so the
    // dial stays square, and never below 10 px.
    const double side = std::max(10.0, std::min<double>(width(), height() - captionHeight - 2));
    return {(width() - side) / 2, 0, side, side};
}

QRectF TSmoothGauge::ValueBox(double Radius)
{
    // Below the scale's end numbers (at 225° and −45°, 0.64 R from the
    // centre, so reaching down to about 0.52 R) and within the dial.
    return {-Radius * 0.44, Radius * 0.56, Radius * 0.88, Radius * 0.28};
}

void TSmoothGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF dial = DialRect();
    p.setFont(CaptionFont());
    p.setPen(QColor(40, 40, 60));
    // Starts 2 px under the dial, the gap DialRect subtracted; the caption is elided to the
    // widget's width.
    const QRectF captionBox(0, dial.bottom() + 2, width(), height() - dial.bottom() - 2);
    p.drawText(captionBox, Qt::AlignHCenter | Qt::AlignTop,
               p.fontMetrics().elidedText(FCaption, Qt::ElideRight, width()));

    // The 4-px margin keeps the 2-px rim pen inside the dial rectangle.
    const double radius = dial.width() / 2 - 4;
    // From here on, coordinates are centred on the dial, which Polar and ValueBox assume.
    p.translate(dial.center());
    QRadialGradient face(QPointF(0, 0), radius);
    face.setColorAt(0, QColor(250, 250, 252));
    face.setColorAt(1, QColor(214, 220, 230));
    p.setPen(QPen(QColor(90, 100, 120), 2));
    p.setBrush(face);
    p.drawEllipse(QPointF(0, 0), radius, radius);

    PaintScale(p, radius);

    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(std::max(6.5, radius / 7.5));
    p.setFont(f);
    const QRectF valueBox = ValueBox(radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 34, 44));
    p.drawRoundedRect(valueBox, 3, 3);
    p.setPen(QColor(120, 230, 140));
    p.drawText(valueBox, Qt::AlignCenter, ValueText());

    if (HasValue()) PaintNeedle(p, radius);
}

void TSmoothGauge::PaintScale(QPainter& P, double Radius)
{
    // With the defaults 10 × 4 = 40 ticks, i runs 0..40 and gives 41 marks, every fourth a
    // labelled major tick.
    const int ticks = FDivisions * FSubDivisions;
    QFont f = font();
    f.setPointSizeF(std::max(5.5, Radius / 11));
    P.setFont(f);
    for (int i = 0; i <= ticks; ++i) {
        const double a = StartAngle - SweepAngle * i / ticks;
        const bool major = i % FSubDivisions == 0;
        P.setPen(QPen(QColor(50, 55, 70), major ? 2 : 1));
        P.drawLine(Polar(Radius * (major ? 0.80 : 0.86), a), Polar(Radius * 0.93, a));
        if (!major) continue;
        // The label is rounded to two decimals so binary fractions print short. Example: minimum
        // 0, maximum 1, i 12 of 40 gives 0.3.
        const double v = FMinimum + (FMaximum - FMinimum) * i / ticks;
        const QPointF c = Polar(Radius * 0.64, a);
        P.drawText(QRectF(c.x() - 20, c.y() - 8, 40, 16), Qt::AlignCenter, FloatToStr(std::round(v * 100) / 100));
    }
}

void TSmoothGauge::PaintNeedle(QPainter& P, double Radius)
{
    // AngleOf clamps, so a value outside the scale rests the needle at the nearer end.
    const double a = AngleOf(FValue);
    QPainterPath needle;
    // A kite: tip at 0.82 R, sides 0.05 R out at ±90°, tail 0.12 R behind the centre.
    needle.moveTo(Polar(Radius * 0.82, a));
    needle.lineTo(Polar(Radius * 0.05, a + 90));
    needle.lineTo(Polar(Radius * 0.12, a + 180));
    needle.lineTo(Polar(Radius * 0.05, a - 90));
    needle.closeSubpath();
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(200, 40, 30));
    P.drawPath(needle);
    P.setBrush(QColor(60, 60, 70));
    P.drawEllipse(QPointF(0, 0), Radius * 0.07, Radius * 0.07);
}
