// The frame of the plan's picture (export and printout): its size, where the
// world lands, and how big names and lines come out in it.
#include "plan/PlanPicture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const double Inf = std::numeric_limits<double>::infinity();

TEST(PlanPictureFrame, SizeScaleAndRoomForTheProbesNames)
{
    struct TRow {
        const char* Name;
        double Width, Height, PxPerMetre, Spacing;
        int Pixels;              // of the longer side
        double MetresPerDip;     // of the picture's plan
        double WindowDipsPerDip; // at the window's 0.1 m per DIP
    };
    const TRow rows[] = {
        // The longer side is 1000 DIPs of the picture.
        {"a 100 m model", 100, 50, 40.96, Inf, 4096, 0.1, 1},
        {"a 300 m model", 300, 300, 10, Inf, 3000, 0.3, 3},
        {"a 40 m model", 40, 20, 100, Inf, 4000, 0.04, 0.4},
        // Probes 12 m apart need 0,2 m per DIP for 60 DIPs between them.
        {"a wide model with probes 12 m apart", 300, 300, 10, 12, 3000, 0.2, 2},
        // Never smaller than in the window itself.
        {"a wide model with probes 3 m apart", 300, 300, 10, 3, 3000, 0.1, 1},
        {"probes far apart change nothing", 300, 300, 10, 50, 3000, 0.3, 3},
        {"probes on one spot count as none", 300, 300, 10, 0, 3000, 0.3, 3},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Name);
        const TPlanPictureFrame f =
            PlanPictureFrame(1000, 1000 + r.Width, 2000, 2000 + r.Height, r.PxPerMetre, 0.1, r.Spacing);
        EXPECT_EQ(std::max(f.Pixels.width(), f.Pixels.height()), r.Pixels);
        EXPECT_NEAR(f.Mapping.ScaleFactorMap(), r.MetresPerDip, 1e-12);
        EXPECT_NEAR(f.WindowDipsPerDip, r.WindowDipsPerDip, 1e-12);
        // The world's top-left corner is pixel (0, 0); a metre is PxPerMetre pixels.
        const QTransform toPixels = f.Mapping.Transform();
        const QPointF corner = toPixels.map(f.WorldToPlan()(QPointF(1000, 2000 + r.Height)));
        EXPECT_NEAR(corner.x(), 0, 1e-9);
        EXPECT_NEAR(corner.y(), 0, 1e-9);
        const QPointF metre = toPixels.map(f.WorldToPlan()(QPointF(1001, 2000 + r.Height - 1)));
        EXPECT_NEAR(metre.x(), r.PxPerMetre, 1e-9);
        EXPECT_NEAR(metre.y(), r.PxPerMetre, 1e-9);
    }
}

TEST(PlanPictureFrame, UnusableScalesGiveAUsableFrame)
{
    for (const double px : {0.0, -1.0, std::nan(""), Inf}) {
        const TPlanPictureFrame f = PlanPictureFrame(0, 10, 0, 10, px, 0.1);
        EXPECT_GE(f.Pixels.width(), 1);
        EXPECT_GE(f.Pixels.height(), 1);
        EXPECT_GT(f.Mapping.ScaleFactorMap(), 0);
        EXPECT_TRUE(std::isfinite(f.Mapping.Transform().m11()));
    }
}

} // namespace
