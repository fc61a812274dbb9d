/*
 * Places contour labels along polylines and cuts lines where labels stand. Both layouts add up
 * segment lengths and mark a segment once the sum reaches the distance, with an earlier first
 * label. LayoutD2Labels falls back to RingLabel for a closed ring left without a label.
 * D2LabelAngle turns segment directions into upright text angles, and LineOutsideLabels turns each
 * segment into every label box's frame and clips it there with InsideRect.
 */
#include "model/contours/ContourLabels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

}  // namespace

// Screen y grows downward, so A.y − B.y is the upward part and the negated atan2 is clockwise.
// Example: A(0,0), B(−10,−10) gives atan2(10, −10) = 135, negated −135, and since |−135| > 90 this
// becomes 45.
float D2LabelAngle(D2D_POINT_2F A, D2D_POINT_2F B)
{
    float theta = static_cast<float>(-std::atan2(static_cast<double>(A.y) - B.y, static_cast<double>(B.x) - A.x) *
                                     DegreesPerRadian);
    theta = std::fmod(theta, 360.0f);
    if (theta > 180) theta -= 360;
    if (theta <= -180) theta += 360;
    if (std::fabs(theta) > 90 && std::fabs(theta) < 270) theta += 180;
    return theta;
}

namespace {

double Length(D2D_POINT_2F A, D2D_POINT_2F B)
{
    return std::hypot(static_cast<double>(B.x) - A.x, static_cast<double>(B.y) - A.y);
}

// One label for a closed ring the regular layout left without any: on the
// segment at the ring's top (the smallest y on the screen), where the line
// runs nearly level and the text reads best.
std::vector<TD2LabelPlace> RingLabel(std::span<const D2D_POINT_2F> Points, float TextLength)
{
    // A ring is at least four points whose ends lie within 0.5 units of each other.
    if (TextLength <= 0 || Points.size() < 4 || Length(Points.front(), Points.back()) > 0.5) return {};
    double perimeter = 0;
    for (size_t i = 0; i + 1 < Points.size(); ++i) perimeter += Length(Points[i], Points[i + 1]);
    // The negated form also rejects a NaN perimeter. Example: TextLength 20 needs a perimeter of
    // at least 80.
    if (!(perimeter >= RingLabelRoom * TextLength)) return {};
    size_t top = 0;
    // Segments are compared by the sum of their end y values, that is by midpoint height. The last
    // segment is never considered.
    for (size_t i = 1; i + 2 < Points.size(); ++i)
        if (Points[i].y + Points[i + 1].y < Points[top].y + Points[top + 1].y) top = i;
    const D2D_POINT_2F a = Points[top], b = Points[top + 1];
    return {TD2LabelPlace{static_cast<int>(top), D2D_POINT_2F{(a.x + b.x) / 2, (a.y + b.y) / 2}, D2LabelAngle(a, b)}};
}

// The part [T0, T1] of the segment A-B (parameter 0 at A, 1 at B) inside the
// axis-parallel rectangle R; empty (T0 > T1) when it misses it.
std::pair<double, double> InsideRect(D2D_POINT_2F A, D2D_POINT_2F B, const D2D_RECT_F& R)
{
    // Each axis narrows [t0, t1] to where the segment lies between that axis's edges, and a
    // segment parallel to an axis outside its edges misses. Example: A(0,0), B(10,0), R x 2..4, y
    // −1..1 gives [0.2, 0.4].
    double t0 = 0, t1 = 1;
    const double d[2] = {static_cast<double>(B.x) - A.x, static_cast<double>(B.y) - A.y};
    const double a[2] = {A.x, A.y};
    const double lo[2] = {R.left, R.top}, hi[2] = {R.right, R.bottom};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (a[k] < lo[k] || a[k] > hi[k]) return {1, 0};
            continue;
        }
        double e0 = (lo[k] - a[k]) / d[k], e1 = (hi[k] - a[k]) / d[k];
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
    }
    return {t0, t1};
}

D2D_POINT_2F Between(D2D_POINT_2F A, D2D_POINT_2F B, double T)
{
    return D2D_POINT_2F{static_cast<float>(A.x + (static_cast<double>(B.x) - A.x) * T),
                        static_cast<float>(A.y + (static_cast<double>(B.y) - A.y) * T)};
}

} // namespace

std::vector<std::vector<D2D_POINT_2F>> LineOutsideLabels(std::span<const D2D_POINT_2F> Points,
                                                         std::span<const TD2LabelBox> Boxes, float Margin)
{
    // Each box's frame: the line turned back about the label's centre, where
    // the box is the text's rectangle grown by the margin.
    struct TFrame {
        D2D_MATRIX_3X2_F Back;
        D2D_RECT_F Rect;
    };
    std::vector<TFrame> frames;
    for (const TD2LabelBox& b : Boxes) {
        D2D_MATRIX_3X2_F back = D2D_MATRIX_3X2_F::Rotation(b.Angle, b.Center);
        // A box whose rotation cannot be inverted is left out, and the line is not broken there.
        if (!back.Invert()) continue;
        frames.push_back({back, D2D_RECT_F{b.Rect.left - Margin, b.Rect.top - Margin, b.Rect.right + Margin,
                                           b.Rect.bottom + Margin}});
    }
    std::vector<std::vector<D2D_POINT_2F>> pieces;
    std::vector<D2D_POINT_2F> piece;
    auto close = [&] {
        if (piece.size() >= 2) pieces.push_back(std::move(piece));
        piece.clear();
    };
    std::vector<std::pair<double, double>> cuts;
    for (size_t i = 0; i + 1 < Points.size(); ++i) {
        const D2D_POINT_2F a = Points[i], b = Points[i + 1];
        cuts.clear();
        for (const TFrame& f : frames) {
            // Rotation keeps ratios along a line, so the parameters found in the box's frame hold
            // for the original segment.
            const auto [t0, t1] = InsideRect(f.Back.TransformPoint(a), f.Back.TransformPoint(b), f.Rect);
            if (t0 <= t1) cuts.emplace_back(t0, t1);
        }
        // Sorted by entry so that overlapping cuts merge. Example: cuts [0.2,0.4] and [0.3,0.6]
        // end a piece at 0.2. A one-point piece at 0.4 is then discarded by close, and drawing
        // resumes at 0.6.
        std::sort(cuts.begin(), cuts.end());
        double t = 0; // the segment is drawn from here on
        // A piece runs on across segment joints, and a segment starts a new piece only after the
        // previous one was closed.
        if (piece.empty()) piece.push_back(a);
        for (const auto& [c0, c1] : cuts) {
            if (c1 <= t) continue;
            if (c0 > t) piece.push_back(Between(a, b, c0));
            close();
            t = c1;
            if (t < 1) piece.push_back(Between(a, b, t));
        }
        if (t < 1) piece.push_back(b);
    }
    close();
    return pieces;
}

std::vector<TD2LabelPlace> LayoutD2Labels(std::span<const D2D_POINT_2F> Points, float Dist, float TextLength)
{
    std::vector<TD2LabelPlace> places;
    float acc = 0;
    bool first = true;
    // The last segment never gets a label, and the overshoot past Dist is lost at each reset.
    // Example: Dist 100 and segments of 30 give the first label at segment 1 (60 ≥ 50) and the
    // next at segment 5 (120).
    for (size_t i = 0; i + 2 < Points.size(); ++i) {
        const D2D_POINT_2F a = Points[i], b = Points[i + 1];
        acc += static_cast<float>(std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y));
        if (!(acc >= Dist || (first && acc >= Dist / 2))) continue;
        first = false;
        places.push_back(TD2LabelPlace{static_cast<int>(i), D2D_POINT_2F{(a.x + b.x) / 2, (a.y + b.y) / 2},
                                       D2LabelAngle(a, b)});
        acc = 0;
    }
    // Only a line with no regular label tries the ring label.
    if (places.empty()) return RingLabel(Points, TextLength);
    return places;
}

// The same walk as LayoutD2Labels, but the first label comes at FirstGDILabelLength pixels or at
// the full distance, whichever is reached first. There is no ring fallback.
std::vector<int> LayoutGDILabels(std::span<const TPoint> Points, int LabelDistance)
{
    std::vector<int> segments;
    double acc = 0;
    bool first = true;
    for (size_t i = 0; i + 2 < Points.size(); ++i) {
        const double dx = static_cast<double>(Points[i + 1].X) - Points[i].X;
        const double dy = static_cast<double>(Points[i + 1].Y) - Points[i].Y;
        acc += std::sqrt(dx * dx + dy * dy);
        if (!((first && acc >= FirstGDILabelLength) || acc >= LabelDistance)) continue;
        segments.push_back(static_cast<int>(i));
        first = false;
        acc = 0;
    }
    return segments;
}
