// Axes that say something: value ticks with the decimals that tell them
// apart and no group separators, and date ticks at whole units, thinned to
// fit their axis.
#include "ui/common/ChartAxis.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QRegularExpression>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

#include "model/loads/LoadObject.h"
#include "ui/mainwindow/LoadChart.h"
#include "ui/results/FormGraph.h"

#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <set>

namespace {

// Every character of a label 7 pixels wide.
int SevenPerChar(const QString& T)
{
    return 7 * int(T.size());
}

QDateTime At(int Y, int M, int D, int H = 0)
{
    return QDateTime(QDate(Y, M, D), QTime(H, 0));
}

// The texts QValueAxis writes at its ticks with its label format.
QStringList TickLabels(const QValueAxis& Axis)
{
    QStringList labels;
    const int n = Axis.tickCount();
    const int decimals = Axis.labelFormat().mid(2, Axis.labelFormat().size() - 3).toInt();
    for (int i = 0; i < n; ++i)
        labels << QLocale().toString(Axis.min() + (Axis.max() - Axis.min()) * i / (n - 1), 'f', decimals);
    return labels;
}

} // namespace

TEST(ChartAxis, LabelDecimalsWriteTheStep)
{
    const struct {
        double Step;
        int Decimals;
    } cases[] = {{1, 0},         {50, 0},   {0.5, 1}, {0.25, 2}, {0.0002, 4},
                 {0.1 + 0.2, 1}, {1e-9, 6}, {0, 0},   {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(LabelDecimals(c.Step), c.Decimals) << c.Step;
}

// The ticks of a date axis lie on whole units at one step, and their labels
// fit side by side however narrow the axis is.
TEST(ChartAxis, DateTicksAreRegularAndThinnedToTheWidth)
{
    const struct {
        const char* Case;
        QDateTime From, To;
        int Width;
        std::vector<const char*> Labels;
    } cases[] = {
        {"half a year, wide: every month",
         At(2024, 10, 1),
         At(2025, 3, 31),
         700,
         {"10.2024", "11.2024", "12.2024", "01.2025", "02.2025", "03.2025"}},
        {"half a year, narrow: every second month",
         At(2024, 10, 1),
         At(2025, 3, 31),
         300,
         {"11.2024", "01.2025", "03.2025"}},
        {"half a year, very narrow: quarters", At(2024, 10, 1), At(2025, 3, 31), 130, {"10.2024", "01.2025"}},
        {"half a year, narrower still: half years", At(2024, 10, 1), At(2025, 3, 31), 100, {"01.2025"}},
        {"forty days: weeks from the first midnight",
         At(2024, 10, 1, 6),
         At(2024, 11, 10),
         700,
         {"02.10.2024", "09.10.2024", "16.10.2024", "23.10.2024", "30.10.2024", "06.11.2024"}},
        {"ten years: every second year",
         At(2027, 1, 1),
         At(2036, 12, 31),
         300,
         {"2028", "2030", "2032", "2034", "2036"}},
        {"a day: every three hours",
         At(2027, 1, 1),
         At(2027, 1, 2),
         1120,
         {"01.01.2027 00:00", "01.01.2027 03:00", "01.01.2027 06:00", "01.01.2027 09:00", "01.01.2027 12:00",
          "01.01.2027 15:00", "01.01.2027 18:00", "01.01.2027 21:00", "02.01.2027 00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::vector<TDateTick> ticks = DateTicks(c.From, c.To, c.Width, SevenPerChar);
        QStringList labels;
        int room = 0;
        for (const TDateTick& t : ticks) {
            labels << t.Label;
            room += SevenPerChar(t.Label);
            EXPECT_GE(t.Time, c.From);
            EXPECT_LE(t.Time, c.To);
        }
        QStringList want;
        for (const char* l : c.Labels) want << QString::fromLatin1(l);
        EXPECT_EQ(labels, want);
        EXPECT_LE(room, c.Width);
    }
    EXPECT_TRUE(DateTicks(At(2027, 1, 2), At(2027, 1, 1), 500, SevenPerChar).empty());
}

// A monitored node that hardly changes (10,000 to 10,001 °C) gets five
// different labels on its value axis, not "10,0" five times; a narrow window
// gets fewer date labels, each whole.
TEST(ChartAxis, TimeGraphLabelsANarrowRangeAndANarrowWindow)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFormGraph g;
    std::vector<TFormGraph::TPoint> points;
    const TDateTime start = EncodeDate(2027, 1, 1);
    for (int day = 0; day <= 180; ++day) points.push_back({start + day, 10 + 0.001 * day / 180});
    g.AddSeries(QStringLiteral("ϑ [°C] Node (x=-15,25; y=4,50)"), points);
    const QStringList y = TickLabels(*g.AxisY);
    EXPECT_EQ(int(std::set<QString>(y.begin(), y.end()).size()), y.size()) << y.join(u' ').toStdString();
    EXPECT_LE(g.AxisY->min(), 10);
    EXPECT_GE(g.AxisY->max(), 10.001);

    const auto dateLabels = [&g](int Width) {
        g.resize(Width, 400);
        g.show();
        QApplication::processEvents();
        return g.AxisX->categoriesLabels();
    };
    const QStringList wide = dateLabels(900);
    const QStringList narrow = dateLabels(380);
    EXPECT_GE(wide.size(), 6) << wide.join(u' ').toStdString();
    EXPECT_LT(narrow.size(), wide.size());
    EXPECT_GE(narrow.size(), 2) << narrow.join(u' ').toStdString();
    // Every label fits the plot side by side with the others.
    const QFontMetrics fm(g.AxisX->labelsFont());
    int room = 0;
    for (const QString& l : narrow) room += fm.horizontalAdvance(l);
    EXPECT_LE(room, int(g.TimeChart->plotArea().width()));
}

namespace {

// The texts a chart's scene draws (axis labels, titles, legend).
QStringList DrawnTexts(QGraphicsView& View)
{
    View.grab();
    QStringList texts;
    for (QGraphicsItem* item : View.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            texts << text->toPlainText();
    return texts;
}

// Texts with a thousands separator ("3.000" or "456.849,7"; a date
// "01.2028" is none).
QStringList Grouped(const QStringList& Texts)
{
    static const QRegularExpression group(QStringLiteral("\\d\\.\\d{3}(?!\\d)"));
    QStringList grouped;
    for (const QString& t : Texts)
        if (group.match(t).hasMatch()) grouped << t;
    return grouped;
}

} // namespace

// In German "3.000" reads as three: the month profile's energy axis and the
// time graph of a field's energies wrote their thousands so, although every
// other number of the program goes without group separators.
TEST(ChartAxis, AxisNumbersCarryNoGroupSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TLoadObj month;
    month.SetLoadType(ltMonthProfile);
    month.SetCOPHeating(4);
    month.SetCOPCooling(5);
    for (int m = 1; m <= 12; ++m) {
        month.MonthEntry(m)->SetHeatLoad(3100 + 1000 * m);
        month.MonthEntry(m)->SetCoolingLoad(600);
    }
    TLoadChart load;
    load.resize(700, 450);
    load.RefreshLoadChart(month);
    load.show();
    QApplication::processEvents();
    const QStringList loadTexts = DrawnTexts(load);
    const QRegularExpression thousands(QStringLiteral("^-?\\d{4,}$"));
    EXPECT_FALSE(loadTexts.filter(thousands).isEmpty()) << loadTexts.join(u'|').toStdString();
    EXPECT_TRUE(Grouped(loadTexts).isEmpty()) << Grouped(loadTexts).join(u'|').toStdString();

    TFormGraph graph;
    std::vector<TFormGraph::TPoint> points;
    const TDateTime start = EncodeDate(2027, 1, 1);
    for (int day = 0; day <= 365; ++day) points.push_back({start + day, 1250.5 * day});
    graph.AddSeries(QStringLiteral("Feldenergie [kWh]"), points);
    graph.resize(760, 460);
    graph.show();
    QApplication::processEvents();
    const QStringList graphTexts = DrawnTexts(*graph.ChartView);
    EXPECT_FALSE(graphTexts.filter(thousands).isEmpty()) << graphTexts.join(u'|').toStdString();
    EXPECT_TRUE(Grouped(graphTexts).isEmpty()) << Grouped(graphTexts).join(u'|').toStdString();
}

// Qt Charts shares the value axis' height among its labels and elides a
// label that does not fit its share: in a low "Graphen" window every value
// label read "…". Fewer ticks keep them whole, at every size.
TEST(ChartAxis, ALowTimeGraphShowsFewerWholeValueLabels)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFormGraph graph;
    std::vector<TFormGraph::TPoint> points;
    const TDateTime start = EncodeDate(2027, 1, 1);
    for (int day = 0; day <= 365; ++day) points.push_back({start + day, 8.25 + 0.01 * day});
    graph.AddSeries(QStringLiteral("ϑ [°C] Node (x=1; y=2)"), points);
    graph.show();
    for (const QSize size : {QSize(760, 460), QSize(500, 260), QSize(420, 200), QSize(400, 170)}) {
        SCOPED_TRACE(size.height());
        graph.resize(size);
        QApplication::processEvents();
        const QStringList texts = DrawnTexts(*graph.ChartView);
        EXPECT_TRUE(texts.filter(QStringLiteral("…")).isEmpty()) << texts.join(u'|').toStdString();
        const QStringList values = TickLabels(*graph.AxisY);
        EXPECT_GE(values.size(), 2);
        // Every tick labelled where the window leaves the plot some height.
        if (size.height() >= 200)
            for (const QString& v : values) EXPECT_TRUE(texts.contains(v)) << v.toStdString();
        // The axis still spans every value.
        EXPECT_LE(graph.AxisY->min(), 8.25);
        EXPECT_GE(graph.AxisY->max(), 11.9);
    }
}

// Under a German user's time zone, a range over the night daylight saving
// starts (02:00–03:00 does not exist locally) hung the load chart and the
// time graph; the axes count in UTC as the model's moments do, every hour
// labelled once.
TEST(ChartAxis, DateTicksOverTheNightDaylightSavingStarts)
{
    const QByteArray oldZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QChart chart;
    auto* axis = new QCategoryAxis;
    chart.addAxis(axis, Qt::AlignBottom);
    const auto utc = [](int Day, int Hour) {
        return double(QDateTime(QDate(2027, 3, Day), QTime(Hour, 0), Qt::UTC).toMSecsSinceEpoch());
    };
    axis->setRange(utc(28, 0), utc(28, 5));
    SetDateTicks(axis, 2000);
    QStringList want;
    for (int h = 0; h <= 5; ++h) want << QStringLiteral("28.03.2027 %1:00").arg(h, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(axis->categoriesLabels(), want);
    // Local moments the clock skips give no tick instead of no end.
    EXPECT_LE(DateTicks(QDateTime(QDate(2027, 3, 28), QTime(1, 0)),
                        QDateTime(QDate(2027, 3, 28), QTime(5, 0)), 2000, SevenPerChar)
                  .size(),
              5u);
    if (hadZone)
        qputenv("TZ", oldZone);
    else
        qunsetenv("TZ");
    tzset();
}
