#pragma once

#include <QWidget>

// A round pointer instrument: a 270° scale from Minimum to Maximum with
// Divisions labelled ticks and SubDivisions small ticks between them, a needle
// and the value as text below the centre, the caption under the dial. Setting a value only stores it and
// schedules a repaint, so a running simulation may set it on every step.
// A value that is not set (NaN) leaves the gauge empty: scale only, no needle
// and no text, since a needle resting anywhere would read as a value.
class TSmoothGauge : public QWidget {
    Q_OBJECT

public:
    explicit TSmoothGauge(const QString& ACaption, double AMinimum, double AMaximum, QWidget* Parent = nullptr);

    double Value() const { return FValue; }
    // A value is set: the needle and the value text are drawn.
    bool HasValue() const;
    void SetValue(double V);
    double Minimum() const { return FMinimum; }
    void SetMinimum(double V);
    double Maximum() const { return FMaximum; }
    void SetMaximum(double V);
    int Divisions() const { return FDivisions; }
    void SetDivisions(int V);
    int SubDivisions() const { return FSubDivisions; }
    void SetSubDivisions(int V);
    const QString& Caption() const { return FCaption; }
    // The value as shown, "00.00" in the user's locale.
    QString ValueText() const;
    // Angle of the needle in degrees for V, counter-clockwise from the positive
    // x axis: 225 at the minimum, −45 at the maximum; values outside the scale
    // stop at its ends; a value not set gives the minimum's angle, though no
    // needle is drawn for it.
    double AngleOf(double V) const;

    QSize sizeHint() const override { return {150, 166}; }
    // Where the dial is painted (the caption below it), and the value's box
    // for a dial of Radius around its centre.
    QRectF DialRect() const;
    static QRectF ValueBox(double Radius);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QFont CaptionFont() const;
    void PaintScale(class QPainter& P, double Radius);
    void PaintNeedle(QPainter& P, double Radius);

    QString FCaption;
    double FValue = 0;
    double FMinimum = 0;
    double FMaximum = 100;
    int FDivisions = 10;
    int FSubDivisions = 4;
};
