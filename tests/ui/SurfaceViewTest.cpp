// The 3-D temperature surface stays whole in its widget: a deep funnel seen
// in perspective used to reach past the widget's edges.
#include <gtest/gtest.h>

#include <QImage>

#include "ui/results/SurfaceView.h"

#include <cmath>

namespace {

// Rows and columns along the widget's edges hold only the white background.
bool EdgesBlank(const QImage& Img, int Margin)
{
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Margin; ++x)
            if (Img.pixel(x, y) != white) return false;
    for (int x = 0; x < Img.width() - 80; ++x)
        for (int y : {0, 1, Img.height() - 2, Img.height() - 1})
            if (Img.pixel(x, y) != white) return false;
    return true;
}

} // namespace

TEST(SurfaceView, ADeepFieldStaysInsideTheWidgetAtEverySize)
{
    std::vector<TSurfacePoint> pts;
    for (int i = 0; i <= 24; ++i)
        for (int j = 0; j <= 24; ++j) {
            const double x = i * 2, y = j * 2, r = std::hypot(x - 24, y - 24);
            pts.push_back({x, 10 - 6 * std::exp(-r * r / 60), y});
        }
    for (const QSize size : {QSize(640, 420), QSize(300, 220), QSize(900, 300)}) {
        SCOPED_TRACE(size.width());
        TSurfaceView v;
        v.resize(size);
        v.SetPoints(pts);
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        v.render(&img);
        EXPECT_TRUE(EdgesBlank(img, 3));
        // The surface itself was drawn.
        EXPECT_NE(img.pixel(size.width() / 2 - 40, size.height() / 2), qRgb(255, 255, 255));
    }
}

// The solver leaves a field without loads flat but for its round-off; the
// surface stays flat instead of stretching that noise to its full height.
TEST(SurfaceView, AFieldFlatButForRoundOffIsDrawnFlat)
{
    // Rows in which the surface (left of the palette) has painted.
    const auto paintedRows = [](const QImage& Img) {
        int n = 0;
        for (int y = 0; y < Img.height(); ++y)
            for (int x = 0; x < Img.width() - 100; ++x)
                if (Img.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++n;
                    break;
                }
        return n;
    };
    const auto picture = [](double Noise) {
        std::vector<TSurfacePoint> pts;
        for (int i = 0; i <= 12; ++i)
            for (int j = 0; j <= 12; ++j) pts.push_back({i * 4.0, 10 + Noise * (((i * 7 + j * 3) % 5) - 2), j * 4.0});
        TSurfaceView v;
        v.resize(500, 360);
        v.SetPoints(pts);
        QImage img(v.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        v.render(&img);
        return img;
    };
    const int flat = paintedRows(picture(0));
    EXPECT_GT(flat, 0);
    EXPECT_NEAR(paintedRows(picture(1e-9)), flat, 2);
}
