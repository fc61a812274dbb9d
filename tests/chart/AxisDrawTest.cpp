// Axis drawing on a recording canvas in chart units: ticks, labels, grids, captions,
// logarithmic decades and the ranges an axis must survive.
#include <gtest/gtest.h>

#include "RecordingCanvas.h"
#include "StreamBytes.h"
#include "TestLocale.h"
#include "chart/MVAxis.h"
#include "model/base/Stream.h"

#include <cmath>
#include <limits>

namespace {

// Keeps the x of every recorded line that is vertical and exactly Length long, in drawing order.
// This separates ticks of one length (15, or 7 for the log test's minor ticks) from the axis and
// grid lines.
std::vector<int> TickXs(const TRecordingCanvas& C, int Length)
{
    std::vector<int> xs;
    for (const auto& [a, b] : C.Lines())
        if (a.X == b.X && std::abs(a.Y - b.Y) == Length) xs.push_back(a.X);
    return xs;
}

// One linear case: the range and segment count set on the axis, the axis length given to Draw,
// whether the labels use the German locale, the expected tick offsets from the axis start, and the
// labels in tick order.
struct TLinearCase {
    const char* Name;
    double Min, Max;
    int Segments, Length;
    bool German;
    std::vector<int> Offsets;
    std::vector<QString> Labels;
};

} // namespace

TEST(AxisDraw, LinearBottomAxisTicksAndLabels)
{
    // The offsets are rounded to whole units. 0..1 in 3 over 1000 puts ticks at 333.3 and 666.7,
    // which become 333 and 667. Splitting 1005 in two gives 502.5, and the expectation is 502, the
    // even neighbour.
    const std::vector<TLinearCase> cases = {
        {"0..10 in 5", 0, 10, 5, 1000, false, {0, 200, 400, 600, 800, 1000},
         {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8"),
          QStringLiteral("10")}},
        {"0..1 in 3, German", 0, 1, 3, 1000, true, {0, 333, 667, 1000},
         {QStringLiteral("0"), QStringLiteral("0,3"), QStringLiteral("0,7"), QStringLiteral("1")}},
        {"half a unit rounds to even", 0, 10, 2, 1005, false, {0, 502, 1005},
         {QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10")}},
    };
    for (const TLinearCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The locale is held only for this iteration. The state check installed by the test main
        // fails any test that leaves it changed. German labels then read "0,3".
        TLocaleScope locale(c.German ? QLocale(QLocale::German) : QLocale(QLocale::C));
        TMVHorzAxis axis;
        axis.SetVisible(true);
        axis.SetShowLabels(true);
        axis.SetLabelPos(lpdown);
        axis.SetMin(c.Min);
        axis.SetMax(c.Max);
        axis.SetSegmentCount(c.Segments);
        TRecordingCanvas canvas;
        axis.Draw(canvas, 100, 900, c.Length, 800, false);
        std::vector<int> expected;
        // The axis starts at x = 100, so each expected tick x is its offset plus 100.
        for (int o : c.Offsets) expected.push_back(100 + o);
        EXPECT_EQ(TickXs(canvas, 15), expected);
        const auto texts = canvas.OfKind(TRecordedOp::opText);
        ASSERT_EQ(texts.size(), c.Labels.size());
        // The expected x subtracts half of 10 units per character. For example, "10" under the
        // tick at 1100 starts at 1090.
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].Text, c.Labels[i]);
            // Centred under the tick, 5 units below its end.
            EXPECT_EQ(texts[i].Points[0].X, expected[i] - 10 * c.Labels[i].size() / 2);
            EXPECT_EQ(texts[i].Points[0].Y, 900 + 15 + 5);
        }
    }
}

TEST(AxisDraw, TopAxisGridAndCaption)
{
    TMVHorzAxis axis;
    axis.SetVisible(true);
    axis.SetShowLabels(true);
    axis.SetMainGrid(true);
    axis.SetCaption(QStringLiteral("Zeit"));
    TRecordingCanvas canvas;
    axis.Draw(canvas, 100, 100, 800, 700, true);
    const auto lines = canvas.Lines();
    // Tick from above onto the axis, then the grid line on down across the diagram.
    ASSERT_GE(lines.size(), 2u);
    // The tick runs 15 units from y = 85 down to the axis at 100, and the grid continues from
    // there to 800.
    EXPECT_EQ(lines[0], std::make_pair(TPoint{100, 85}, TPoint{100, 100}));
    EXPECT_EQ(lines[1], std::make_pair(TPoint{100, 100}, TPoint{100, 800}));
    const auto texts = canvas.OfKind(TRecordedOp::opText);
    ASSERT_FALSE(texts.empty());
    // Labels on a top axis sit above it: 100 - 15 - 30 - 5 = 50.
    EXPECT_EQ(texts[0].Points[0].Y, 100 - 15 - 30 - 5);
    EXPECT_EQ(texts.back().Text, QStringLiteral("Zeit"));
    // "Zeit" has four characters at 10 units each, so it is moved 20 left of the axis centre, 500.
    // Its y is 100 - 60 - 15 - 5 = 20.
    EXPECT_EQ(texts.back().Points[0], (TPoint{100 + 400 - 20, 100 - 2 * 30 - 15 - 5}));
}

TEST(AxisDraw, VerticalAxisPlacesTicksLabelsAndTurnedCaption)
{
    TMVVertAxis axis;
    axis.SetVisible(true);
    axis.SetShowLabels(true);
    axis.SetCaption(QStringLiteral("Leistung [kW]"));
    axis.SetInvert(true);
    TRecordingCanvas canvas;
    axis.Draw(canvas, 100, 100, 800, 800, true);
    const auto lines = canvas.Lines();
    // The default five segments give six tick lines, and nothing else is drawn.
    ASSERT_EQ(lines.size(), 6u);
    // Inverted: the minimum sits at the bottom.
    EXPECT_EQ(lines[0], std::make_pair(TPoint{85, 900}, TPoint{100, 900}));
    EXPECT_EQ(lines[5], std::make_pair(TPoint{85, 100}, TPoint{100, 100}));
    const auto texts = canvas.OfKind(TRecordedOp::opText);
    // Six tick labels plus the caption.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0].Text, QStringLiteral("0"));
    // The label "0" is 10 units wide. It ends 5 units beyond the 15-unit tick: x = 70, y = 885.
    EXPECT_EQ(texts[0].Points[0], (TPoint{100 - 15 - 5 - 10, 900 - 15}));
    // Caption left of the widest label ("10"), reading upward, centred on the axis.
    EXPECT_EQ(texts[6].Text, QStringLiteral("Leistung [kW]"));
    EXPECT_EQ(texts[6].FontOrientation, 900);
    // The caption's 13 characters at 10 units each put its start half its length, 65, below the
    // axis centre at 500, so that it reads upward. Its x is 100 - 15 - 20 - 30 - 30 = 5.
    EXPECT_EQ(texts[6].Points[0], (TPoint{100 - 15 - 20 - 30 - 30, 100 + 400 + 65}));
}

TEST(AxisDraw, VerticalAxisWithoutLastTickLabelsOnlyItsFirst)
{
    TMVVertAxis axis;
    axis.SetVisible(true);
    axis.SetShowLabels(true);
    axis.SetLabelsMinMaxOnly(true);
    TRecordingCanvas canvas;
    axis.Draw(canvas, 100, 100, 800, 800, false);
    EXPECT_EQ(TickXs(canvas, 0).size(), 0u);
    // With the last Draw argument false there are five tick lines, where the inverted test with
    // true drew six. Labelling only the minimum and maximum then leaves just "0".
    EXPECT_EQ(canvas.Lines().size(), 5u);
    EXPECT_EQ(canvas.Texts(), std::vector<QString>{QStringLiteral("0")});
}

TEST(AxisDraw, DepthLabelsComeFromTheEvent)
{
    TMVVertAxis axis;
    axis.SetVisible(true);
    axis.SetShowLabels(true);
    axis.SetSegmentCount(1);
    axis.SetOnGetDepthString([](const QString&, double D) { return QStringLiteral("%1 m").arg(D); });
    TRecordingCanvas canvas;
    axis.Draw(canvas, 100, 100, 800, 800, true);
    // A single segment over the default range gives two ticks, so the callback formats exactly 0
    // and 10.
    EXPECT_EQ(canvas.Texts(), (std::vector<QString>{QStringLiteral("0 m"), QStringLiteral("10 m")}));
}

TEST(AxisDraw, LogarithmicDecadesWithEightMinorTicks)
{
    TMVHorzAxis axis;
    axis.SetVisible(true);
    axis.SetShowLabels(true);
    axis.SetLabelPos(lpdown);
    axis.SetMax(1000);
    axis.SetLog(true);
    axis.SetMin(1);
    axis.SetMinGrid(true);
    TRecordingCanvas canvas;
    axis.Draw(canvas, 0, 900, 900, 800, true);
    // Three decades over 900 units take 300 units each, so the decade ticks fall at 0, 300, 600
    // and 900.
    EXPECT_EQ(TickXs(canvas, 15), (std::vector<int>{0, 300, 600, 900}));
    // Eight minor ticks per decade, times three decades, make 24.
    EXPECT_EQ(TickXs(canvas, 7).size(), 24u);
    // Minor grid lines in gray, the pen black again afterwards.
    const auto grid = canvas.OfKind(TRecordedOp::opLine);
    int gray = 0;
    for (const auto& op : grid)
        if (op.PenColor == 0x808080) ++gray;
    EXPECT_EQ(gray, 24);
    EXPECT_EQ(canvas.Pen().Color(), clBlack);
    EXPECT_EQ(canvas.Texts(), (std::vector<QString>{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"),
                                                    QStringLiteral("1000")}));
}

TEST(AxisDraw, RangesThatCannotBeDrawnReturnAtOnce)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* Name;
        double Min, Max;
    };
    for (const TCase& c : {TCase{"infinite max", 1, inf}, TCase{"NaN min", nan, 100}, TCase{"negative min", -1, 100},
                           TCase{"min above max", 100, 10}}) {
        SCOPED_TRACE(c.Name);
        TMVHorzAxis axis;
        axis.SetVisible(true);
        axis.SetCaption(QStringLiteral("x"));
        axis.SetLog(true);
        axis.SetMin(c.Min);
        axis.SetMax(c.Max);
        TRecordingCanvas canvas;
        axis.Draw(canvas, 0, 900, 900, 800, true);
        // None of these ranges can be drawn on a log axis. Nothing at all is recorded, not even
        // the caption, which was set.
        EXPECT_TRUE(canvas.Ops.empty());
    }
}

TEST(AxisDraw, EmptyRangeAndLoadedZeroSegmentsDrawWithoutError)
{
    TMVHorzAxis same;
    same.SetVisible(true);
    same.SetShowLabels(true);
    same.SetMin(5);
    same.SetMax(5);
    TRecordingCanvas c1;
    EXPECT_NO_THROW(same.Draw(c1, 0, 900, 900, 800, true));
    // Min equal to max still draws six labels, one for each tick of the default five segments, and
    // does not throw.
    EXPECT_EQ(c1.Texts().size(), 6u);

    // The setter refuses a segment count of 0 ...
    TMVHorzAxis set;
    set.SetSegmentCount(0);
    EXPECT_EQ(set.SegmentCount(), 5);
    // ... but a stored record may hold one: the paint leaves out the ticks and
    // labels and still draws the caption.
    TBytes record;
    // The record is built so that loading it gives a segment count of 0, which the setter refuses
    // above.
    TAxisBytes stored{true, 0, 10, 0, true, false, QStringLiteral("x")};
    stored.Horizontal = true;
    stored.LabelPos = 1;
    stored.AppendTo(record);
    TMemoryStream s(record.Data());
    TMVHorzAxis zero;
    zero.LoadFromStream(s);
    ASSERT_EQ(zero.SegmentCount(), 0);
    TRecordingCanvas c2;
    EXPECT_NO_THROW(zero.Draw(c2, 0, 900, 900, 800, true));
    // With zero segments no line is drawn at all, but the caption still is.
    EXPECT_TRUE(c2.Lines().empty());
    EXPECT_EQ(c2.Texts(), std::vector<QString>{QStringLiteral("x")});

    TRecordingCanvas c3;
    TMVHorzAxis hidden;
    // A new axis is not visible until SetVisible(true), so Draw records nothing.
    hidden.Draw(c3, 0, 900, 900, 800, true);
    EXPECT_TRUE(c3.Ops.empty());
}
