/*
 * Checks the mapping from world metres to plan DIPs and back, from plan to screen through the view
 * transform, and from device pixels to DIPs and tenths of millimetres. It also checks how an
 * origin is chosen to keep plan coordinates small. The rows show that plan = (world − origin) /
 * scale, with y flipped. Each test builds its own TPlanMapping, so no state passes between cases.
 */
#include "plan/PlanMapping.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Compares the axes separately, so a failure names the coordinate that is off.
void ExpectNear(QPointF Actual, QPointF Expected, double Tol)
{
    EXPECT_NEAR(Actual.x(), Expected.x(), Tol);
    EXPECT_NEAR(Actual.y(), Expected.y(), Tol);
}

TEST(TPlanMapping, ConvertsBetweenWorldAndPlan)
{
    // Each row is checked in both directions. In "origin moved", (10 − 5) / 0.1 = 50; in "UTM",
    // 0.456 m / 0.1 flips to −4.56.
    const struct {
        const char* Name;
        QPointF Origin;
        double Scale;
        QPointF World, Plan;
    } rows[] = {
        {"origin at zero", {0, 0}, 0.1, {10, 5}, {100, -50}},
        {"origin moved", {5, 5}, 0.1, {10, 5}, {50, 0}},
        {"one metre per DIP", {0, 0}, 1, {-3, 4}, {-3, -4}},
        {"UTM", {3500000, 5400000}, 0.1, {3500000.123, 5400000.456}, {1.23, -4.56}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        TPlanMapping m;
        m.SetWorldOrg(r.Origin);
        m.SetScaleFactorMap(r.Scale);
        ExpectNear(m.WorldToPlan(r.World), r.Plan, 1e-6);
        ExpectNear(m.PlanToWorld(r.Plan), r.World, 1e-6);
    }
}

TEST(TPlanMapping, AUTMProbeKeepsItsPositionThroughPlanAndBackWithoutAMap)
{
    // The default scale also makes 10 m into 100 DIPs, as the vector test below shows.
    TPlanMapping m;  // origin (0, 0): plan coordinates in the tens of millions
    const QPointF world(3500000.123, 5400000.456);
    // The translation cancels those tens of millions of DIPs. The round trip holds to 1e-6 m only
    // because the mapping keeps every step in doubles.
    m.SetTransform(QTransform::fromScale(1.7, 1.7) * QTransform::fromTranslate(-5.9e7, 9.1e7));
    const QPointF screen = m.PlanToScreen(m.WorldToPlan(world));
    ExpectNear(m.PlanToWorld(m.ScreenToPlan(screen)), world, 1e-6);
}

// The drawing below the mapping is single precision: the origin must lie near
// what the plan shows. The map's corner while it does, else the origin as it is
// while that does, else a round point amid the content.
TEST(TPlanMapping, TheFittingOriginHoldsTheContent)
{
    // The field is 300 × 200 m. Its centre (32512495.67, 5812445.67) rounds to whole 100 m as
    // (32512500, 5812400), and the 40 km wide row likewise gives (3520000, 5400100).
    const QPointF utm(32512345.67, 5812345.67);
    const QRectF field(utm, utm + QPointF(300, 200));
    const struct {
        const char* Name;
        QPointF Map, Current;
        std::optional<QRectF> Content;
        QPointF Expected;
    } rows[] = {
        {"nothing to show", {1000, 2000}, {0, 0}, std::nullopt, {1000, 2000}},
        {"content on the map", {0, 0}, {5, 5}, QRectF(10, 10, 500, 300), {0, 0}},
        {"content 13 km from the map", {0, 0}, {0, 0}, QRectF(13000, 0, 100, 100), {0, 0}},
        {"UTM without a map", {0, 0}, {0, 0}, field, {32512500, 5812400}},
        {"UTM, origin already beside it", {0, 0}, {32512000, 5812000}, field, {32512000, 5812000}},
        {"UTM map", utm, {0, 0}, field, utm},
        {"wider than the precise range",
         {0, 0},
         {0, 0},
         QRectF(3500000, 5400000, 40000, 200),
         {3520000, 5400100}},
        {"map corner no number", {NAN, NAN}, {7, 7}, std::nullopt, {0, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        TPlanMapping m;
        m.SetWorldOrg(r.Current);
        // An exact comparison works because each expected origin is either a given point or a
        // whole multiple of 100 m.
        EXPECT_EQ(m.FittingWorldOrg(r.Map, r.Content), r.Expected);
    }
}

// Moved with the screen kept, a world point stays where the screen shows it and
// comes to small plan coordinates.
TEST(TPlanMapping, MovingTheOriginKeepsTheScreen)
{
    TPlanMapping m;
    const QPointF world(32512345.67, 5812345.67);
    m.SetTransform(QTransform::fromScale(2.5, 2.5) * QTransform::fromTranslate(-8.1e8, 1.45e8));
    const QPointF screen = m.PlanToScreen(m.WorldToPlan(world));
    // The returned shift is the origin's move in plan DIPs: 32512300 / 0.1 = 325123000 and, with y
    // flipped, −5812300 / 0.1 = −58123000.
    const QPointF shift = m.MoveWorldOrgKeepingScreen({32512300, 5812300});
    ExpectNear(shift, {325123000, -58123000}, 1e-6);
    // The point now lies 45.67 m past the new origin on each axis, which is 456.7 DIPs.
    ExpectNear(m.WorldToPlan(world), {456.7, -456.7}, 1e-6);
    ExpectNear(m.PlanToScreen(m.WorldToPlan(world)), screen, 1e-6);
}

TEST(TPlanMapping, VectorsIgnoreTheOriginAndLengthsTheDirection)
{
    TPlanMapping m;
    m.SetWorldOrg({1000, 2000});
    // Only the scale and the y flip apply here; the origin (1000, 2000) has no effect on vectors.
    ExpectNear(m.WorldVectorToPlan({10, 5}), {100, -50}, 1e-12);
    EXPECT_DOUBLE_EQ(m.WorldLengthToPlan(10), 100);
}

TEST(TPlanMapping, DeviceToMM10GivesTenthsOfMillimetres)
{
    TPlanMapping m;
    // At 96 dpi, 96 pixels are one inch, which is 25.4 mm or 254 tenths of a millimetre.
    ExpectNear(m.DeviceToMM10({96, 96}), {254, 254}, 1e-9);
}

TEST(TPlanMapping, ZoomingInAndOutAboutOnePointGivesTheViewBack)
{
    TPlanMapping m;
    m.SetTransform(QTransform::fromTranslate(13, -7));
    const QTransform before = m.Transform();
    // Zooming about a screen point keeps that point fixed. Zooming by the inverse factor then
    // restores the scale and offset.
    m.ZoomAt(1.1, {300, 200});
    EXPECT_NEAR(m.PlanToScreen(m.ScreenToPlan({300, 200})).x(), 300, 1e-9);
    m.ZoomAt(1 / 1.1, {300, 200});
    EXPECT_NEAR(m.Transform().m11(), before.m11(), 1e-12);
    EXPECT_NEAR(m.Transform().dx(), before.dx(), 1e-9);
    EXPECT_NEAR(m.Transform().dy(), before.dy(), 1e-9);
}

TEST(TPlanMapping, EventPixelsAtHigherDpiCountLessDIPs)
{
    TPlanMapping m;
    m.SetEventDpi(144);
    // At 144 dpi a pixel is 96/144 of a DIP, so 50 × 2/3 ≈ 33.33.
    ExpectNear(m.DeviceToDIP({50, 0}), {33.333333, 0}, 1e-5);
    m.SetEventDpi(0);  // refused: would divide by zero
    ExpectNear(m.DeviceToDIP({50, 0}), {50, 0}, 1e-12);
}

}  // namespace
