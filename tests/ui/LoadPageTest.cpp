// The load page in the real main window: the grid in its three layouts
// copied into the profile and back, bad cells, "Alle löschen", the
// spreadsheet import, the chart's series and the demand labels.
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QValueAxis>

#include "MainWindowFixture.h"
#include "model/base/DateTime.h"
#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/loads/LoadObject.h"
#include "ui/common/DateEdit.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/loads/XlsImport.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/LoadChart.h"
#include "ui/mainwindow/LoadGrid.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Builds the path of a test data file inside the directory given by the compiled-in
// KP_UI_TEST_DATA; the file itself is not checked for existence here.
QString Fixture(const QString& Name)
{
    return QDir(QStringLiteral(KP_UI_TEST_DATA)).filePath(Name);
}

// Each test starts in a real main window on a fresh project with the load page shown, and `Card`
// points at that page's card.
class LoadPage : public MainWindowFixture
{
public:
    // The order matters: the base fixture must create the window before `NewProject`, and the
    // change flag is cleared last, so that selecting the page does not count as an edit and a
    // test's `IsChanged` checks see only its own actions.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Window().NewProject();
        W->SetActiveCard(mcLoad);
        Card = W->LoadCard();
        W->SetIsChanged(false);
    }

    // Refers to the project's current load profile through a dereferenced pointer, so it needs the
    // project that `SetUp` created.
    TLoadObj& Load() const { return *W->Project()->LoadProfile(); }
    TLoadGrid& Grid() const { return *Card->LoadGrid; }

    // Switches the kind; where the switch drops rows and asks, the answer is yes.
    void Kind(QRadioButton* Button)
    {
        // Rows are lost on a switch when the profile has points, or when the grid holds typed rows
        // that have not been taken yet and the kind is not "constant". Example: a fresh yearly
        // profile with an empty grid gives false, so no answer is queued.
        const bool rows = Load().Count() > 0 || (Card->GridTyped() && Load().LoadType() != ltConstant);
        // An answer is queued only when the click really changes the kind and a prompt is
        // expected, so no unused answer is left queued for a later question.
        if (rows && !Button->isChecked()) ScriptedPrompter().QueueButton(QMessageBox::Ok);
        Button->click();
        // The switch itself is setup, not an edit under test, so the flag is cleared again.
        W->SetIsChanged(false);
    }

    // Puts a fresh item into the cell. The value goes into EditRole with its QVariant type kept,
    // so a test can pass a QDate, QTime, number or string, the last standing for text a user
    // typed. The QTableWidget takes ownership of the item.
    void Set(int Row, int Column, const QVariant& V)
    {
        auto* item = new QTableWidgetItem;
        item->setData(Qt::EditRole, V);
        Grid().setItem(Row, Column, item);
    }

    // Returns the text the grid shows for a cell by asking its delegate, with the default QLocale,
    // to format the cell's EditRole value. The cast assumes the grid's delegate is a
    // TLoadGridDelegate.
    QString Text(int Row, int Column) const
    {
        const QModelIndex i = Grid().model()->index(Row, Column);
        return static_cast<TLoadGridDelegate*>(Grid().itemDelegate())
            ->displayText(i.data(Qt::EditRole), QLocale());
    }

    // Set in `SetUp`. It stays the same card for the whole test, because the kind switches below
    // never replace it.
    TLoadCard* Card = nullptr;
};

} // namespace

TEST_F(LoadPage, RefreshShowsTheProfileWithoutMarkingChanged)
{
    Load().SetName(QStringLiteral("Schule"));
    Load().SetLoadType(ltConstant);
    Load().SetConstantLoad(12.5);
    // The refresh copies the profile onto the page. The checks below show that the value is shown
    // with a decimal comma and that the import button stays off for a constant load.
    W->RefreshLoadPage();
    EXPECT_EQ(Card->EdtLoadProfilName->text(), QStringLiteral("Schule"));
    EXPECT_EQ(Card->EdtConstantLoad->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(Card->RBLoadConstant->isChecked());
    EXPECT_TRUE(Card->EdtConstantLoad->isEnabled());
    EXPECT_FALSE(Card->BtnImportLoadProfil->isEnabled());
    EXPECT_FALSE(W->IsChanged());

    // The typed "x" is appended to "12,5". The resulting "12,5x" is not a number, so the model
    // keeps its value.
    QTest::keyClicks(Card->EdtConstantLoad, QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(Load().ConstantLoad(), 12.5) << "text that is no number keeps the value";
    // Clears the field first so that the typed text is the whole value, and taking it marks the
    // project as changed.
    Card->EdtConstantLoad->clear();
    QTest::keyClicks(Card->EdtConstantLoad, QStringLiteral("7,25"));
    EXPECT_DOUBLE_EQ(Load().ConstantLoad(), 7.25);
    EXPECT_TRUE(W->IsChanged());
}

TEST_F(LoadPage, YearGridSkipsIncompleteRowsAndSorts)
{
    // A yearly profile gives one grid row per day (365) and shows the cooling temperature field.
    Kind(Card->RBLoadYearly);
    EXPECT_EQ(Load().LoadType(), ltYearProfile);
    EXPECT_EQ(Grid().rowCount(), 365);
    EXPECT_TRUE(Card->EdtCoolingTemp->isVisibleTo(Card));
    // Only the first and the last row are complete and valid: month 0 and day 0 are not dates. So
    // two points are taken, and once sorted January comes before March.
    struct {
        int Month, Day;
        double Value;
    } rows[] = {{3, 1, 10}, {0, 5, 99}, {1, 0, 98}, {1, 1, 20}};
    for (int r = 0; r < 4; ++r) {
        Set(r, 0, rows[r].Month);
        Set(r, 1, rows[r].Day);
        Set(r, 2, rows[r].Value);
    }
    // A row with only a month is incomplete and is skipped, not reported as an error.
    Set(4, 0, 2); // no day: skipped
    Card->BtnGetLoadData->click();
    ASSERT_EQ(Load().Count(), 2);
    EXPECT_EQ(Load().LoadPoint(0)->Month(), 1);
    EXPECT_DOUBLE_EQ(Load().LoadPoint(0)->LoadValue(), 20);
    EXPECT_EQ(Load().LoadPoint(1)->Month(), 3);
    EXPECT_TRUE(W->IsChanged());

    // After the refresh the grid shows the sorted profile, row 2 has no item at all, and the
    // demand label uses the same zero-decimal formatting as the model's yearly demand.
    W->RefreshLoadPage();
    EXPECT_EQ(Grid().item(0, 0)->data(Qt::EditRole).toInt(), 1);
    EXPECT_EQ(Text(1, 2), QStringLiteral("10"));
    EXPECT_EQ(Grid().item(2, 0), nullptr);
    EXPECT_EQ(Card->LblHeatDemand->text(), QStringLiteral("jährlicher Heizbedarf %1 kWh")
                                               .arg(FloatToFixedOrEmpty(Load().HeatDemandPerYear(), 0)));
}

TEST_F(LoadPage, SeriesGridTakesTypedAndEnteredValuesWithFourDigitYears)
{
    Kind(Card->RBloadVariable);
    EXPECT_TRUE(Card->BtnImportLoadProfil->isEnabled());
    EXPECT_EQ(Grid().rowCount(), 100);
    // Row 0 is 2 January and row 1 is 1 January. Taking the data sorts by time, so point 0 becomes
    // 1 January 0:15 with -2.5 kW.
    Set(0, 0, QDate(2013, 1, 2));
    Set(0, 1, QTime(6, 30));
    Set(0, 2, 3.5);
    // What a user types into empty cells arrives as text.
    Set(1, 0, QStringLiteral("01.01.2013"));
    Set(1, 1, QStringLiteral("0:15"));
    // A typed power goes through `LoadCellValueFromText`, so "-2,5" arrives in its converted form
    // rather than as raw text.
    Set(1, 2, LoadCellValueFromText(QStringLiteral("-2,5")));
    Card->BtnGetLoadData->click();
    ASSERT_EQ(Load().Count(), 2);
    EXPECT_DOUBLE_EQ(Load().PowerPoint(0)->PointOfTime(), EncodeDateTime(2013, 1, 1, 0, 15, 0, 0));
    EXPECT_DOUBLE_EQ(Load().PowerPoint(0)->Power(), -2.5);
    EXPECT_DOUBLE_EQ(Load().PowerPoint(1)->PointOfTime(), EncodeDateTime(2013, 1, 2, 6, 30, 0, 0));

    W->RefreshLoadPage();
    // Two points give 102 rows, where the empty series grid had 100.
    EXPECT_EQ(Grid().rowCount(), 102);
    // Dates are stored as QDate and shown with a four-digit year, and times are shown with
    // two-digit hours.
    EXPECT_EQ(Grid().item(0, 0)->data(Qt::EditRole).typeId(), QMetaType::QDate);
    EXPECT_EQ(Text(0, 0), QStringLiteral("01.01.2013"));
    EXPECT_EQ(Text(0, 1), QStringLiteral("00:15"));
    EXPECT_EQ(Text(0, 2), QStringLiteral("-2,5"));
    EXPECT_FALSE(Card->LblHeatDemand->isVisibleTo(Card));
}

TEST_F(LoadPage, MonthGridShowsEffectiveEnergiesAndPower)
{
    // The month layout has 12 rows and 7 columns. Only its second column onwards holds figures,
    // with the month name in column 0.
    Kind(Card->RBLoadMonthPower);
    EXPECT_EQ(Grid().rowCount(), 12);
    EXPECT_EQ(Grid().columnCount(), 7);
    EXPECT_FALSE(Card->Label6->isVisibleTo(Card));
    EXPECT_TRUE(Card->EdtCOPHeat->isEnabled());
    // A new month profile is not set: only the month names show.
    EXPECT_EQ(Text(1, 0), QLocale().standaloneMonthName(2, QLocale::ShortFormat));
    for (int c = 1; c <= 6; ++c) EXPECT_TRUE(Text(1, c).isEmpty()) << c;
    // Column 3 is computed from the entries, so it is not editable.
    EXPECT_FALSE(Grid().item(1, 3)->flags() & Qt::ItemIsEditable);

    // The COPs are typed before the data is taken, because the computed columns use them.
    QTest::keyClicks(Card->EdtCOPHeat, QStringLiteral("4"));
    QTest::keyClicks(Card->EdtCOPCool, QStringLiteral("5"));
    Set(1, 1, 2800.0);
    Set(1, 2, 500.0);
    Card->BtnGetLoadData->click();
    const THeatCoolLoad* feb = Load().MonthEntry(2);
    EXPECT_DOUBLE_EQ(feb->HeatLoad(), 2800);
    // The effective heat is 2800 × (4 − 1) / 4 = 2100 and the effective cooling is 500 × (1/5 + 1)
    // = 600. The net energy is 2100 − 600 = 1500 kWh, and the power is 1500 / 24 / 28 ≈ 2.23 kW
    // over February's 28 days.
    const double heatEff = 2800 * 3.0 / 4, coolEff = 500 * (1.0 / 5 + 1);
    EXPECT_DOUBLE_EQ(Grid().item(1, 3)->data(Qt::EditRole).toDouble(), heatEff);
    EXPECT_DOUBLE_EQ(Grid().item(1, 5)->data(Qt::EditRole).toDouble(), heatEff - coolEff);
    EXPECT_DOUBLE_EQ(Grid().item(1, 6)->data(Qt::EditRole).toDouble(), (heatEff - coolEff) / 24 / 28);
    // January's cells were never set, and empty cells are taken as zero rather than refused.
    EXPECT_DOUBLE_EQ(Load().MonthEntry(1)->HeatLoad(), 0) << "an empty cell reads as 0";
}

TEST_F(LoadPage, ABadCellIsNamedAndFocusedAndTheProfileStays)
{
    // Each case picks its kind through a pointer to a TLoadCard member, so the radio button is
    // looked up on the live card. The case also gives the cell to spoil and the start of the
    // expected message.
    struct TCase {
        QRadioButton* TLoadCard::*Kind;
        int Row, Column;
        QVariant Bad;
        QString Named;
    } cases[] = {
        {&TLoadCard::RBLoadYearly, 1, 2, QStringLiteral("viel"),
         QStringLiteral("Zeile 2, Spalte \"Energie [kWh/d]\"")},
        {&TLoadCard::RBLoadYearly, 1, 1, 31, QStringLiteral("Zeile 2, Spalte \"Tag\"")},
        {&TLoadCard::RBloadVariable, 1, 0, QStringLiteral("gestern"),
         QStringLiteral("Zeile 2, Spalte \"Datum\"")},
        {&TLoadCard::RBLoadMonthPower, 1, 2, QStringLiteral("1x"),
         QStringLiteral("Zeile 2, Spalte \"Kühlenergie [kWh]\"")},
        // Values no building has: 1E308 ran into infinite energies.
        {&TLoadCard::RBLoadYearly, 1, 2, 1e308,
         QStringLiteral(
             "Zeile 2, Spalte \"Energie [kWh/d]\": \"1E308\" liegt nicht zwischen -240000 und 240000.")},
        {&TLoadCard::RBloadVariable, 1, 2, -2e4,
         QStringLiteral(
             "Zeile 2, Spalte \"Leistung [kW]\": \"-20000\" liegt nicht zwischen -10000 und 10000.")},
        {&TLoadCard::RBLoadMonthPower, 1, 1, -5.0,
         QStringLiteral("Zeile 2, Spalte \"Heizenergie [kWh]\": \"-5\" liegt nicht zwischen 0 und 7440000.")},
    };
    // The cases run in one window one after another, so each switch may drop the previous case's
    // point. `Kind` queues the Ok answer whenever that happens.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Named.toStdString());
        Kind(Card->*c.Kind);
        const bool series = Load().LoadType() == ltFile;
        // One known point is put into the profile, so that after the refused take the test can
        // check that it is still there with its value 5.
        if (Load().LoadType() == ltYearProfile) Load().AddPoint(1, 1, 5.0);
        if (series) Load().AddPoint(EncodeDate(2013, 1, 1), 5.0);
        if (Load().LoadType() == ltMonthProfile) Load().MonthEntry(1)->SetHeatLoad(5);
        W->RefreshLoadPage();
        const int before = Load().Count();
        // Rows 0 and 1 get valid values first. Row 0's first column comes from the refreshed
        // profile. Then the one bad cell overwrites a valid one. Example: day 31 in month 2 is no
        // date.
        Set(1, 0, series ? QVariant(QDate(2013, 2, 1)) : QVariant(2));
        Set(1, 1, series ? QVariant(QTime(1, 0)) : QVariant(28));
        Set(1, 2, 1.0);
        Set(0, 1, series ? QVariant(QTime(0, 0)) : QVariant(1));
        Set(0, 2, 9.0);
        Set(c.Row, c.Column, c.Bad);
        // Earlier messages, such as those from the switch, are cleared so that exactly one message
        // is expected.
        ScriptedPrompter().Reset();
        Card->BtnGetLoadData->click();
        ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
        EXPECT_TRUE(ScriptedPrompter().Messages().first().startsWith(c.Named))
            << ScriptedPrompter().Messages().first().toStdString();
        // The refusal moves the grid's current cell onto the bad cell.
        EXPECT_EQ(Grid().currentRow(), c.Row);
        EXPECT_EQ(Grid().currentColumn(), c.Column);
        // The take is all or nothing: the point count and the value set up before stay as they
        // were.
        EXPECT_EQ(Load().Count(), before);
        if (Load().LoadType() == ltYearProfile) {
            EXPECT_DOUBLE_EQ(Load().LoadPoint(0)->LoadValue(), 5);
        }
        if (series) {
            EXPECT_DOUBLE_EQ(Load().PowerPoint(0)->Power(), 5);
        }
        if (Load().LoadType() == ltMonthProfile) {
            EXPECT_DOUBLE_EQ(Load().MonthEntry(1)->HeatLoad(), 5);
        }
    }
}

TEST_F(LoadPage, ClearAllLeavesNoPoints)
{
    Kind(Card->RBloadVariable);
    Load().AddPoint(EncodeDate(2013, 1, 1), 4.0);
    Load().AddPoint(EncodeDate(2013, 1, 2), 6.0);
    W->RefreshLoadPage();
    // Looks up the grid's context action by its object name, taken as it stands.
    QAction* clear = Grid().findChild<QAction*>(QStringLiteral("Allelschen1"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->text(), QStringLiteral("Alle löschen"));
    // Triggering the action empties the model directly, without going through "Daten übernehmen".
    clear->trigger();
    EXPECT_EQ(Load().Count(), 0);
    EXPECT_TRUE(W->IsChanged());
}

TEST_F(LoadPage, ImportReadsDatesTimesAndNumbersOfTheFirstSheet)
{
    Kind(Card->RBloadVariable);
    // The queued text answers the file dialog with the workbook's path.
    ScriptedPrompter().QueueText(Fixture(QStringLiteral("load_series.xls")));
    Card->BtnImportLoadProfil->click();
    ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
    // As the file dialog shows it: the workbooks first, every file second.
    EXPECT_EQ(QtFileFilter(ScriptedPrompter().Asked()[0].DialogName),
              QStringLiteral("Excel (*.xls *.XLS);;Alle Dateien (*)"));
    // On failure the output shows any messages the import produced.
    ASSERT_EQ(Load().Count(), 3) << ScriptedPrompter().Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_DOUBLE_EQ(Load().PowerPoint(0)->PointOfTime(), EncodeDate(2013, 1, 1));
    EXPECT_DOUBLE_EQ(Load().PowerPoint(0)->Power(), 12.5);
    // Times come from spreadsheet fractions of a day, so they are compared with a tolerance.
    EXPECT_NEAR(Load().PowerPoint(1)->PointOfTime(), EncodeDateTime(2013, 1, 1, 6, 30, 0, 0), 1e-9);
    EXPECT_DOUBLE_EQ(Load().PowerPoint(1)->Power(), 8);
    EXPECT_NEAR(Load().PowerPoint(2)->PointOfTime(), EncodeDateTime(2013, 1, 2, 12, 0, 0, 0), 1e-9);
    EXPECT_DOUBLE_EQ(Load().PowerPoint(2)->Power(), -3.25);
    EXPECT_TRUE(W->IsChanged());
    ASSERT_NE(Card->ChartLoad->LineSeries(), nullptr);
    // Three points give five points in a stair line: 3 + 2 = 5.
    EXPECT_EQ(Card->ChartLoad->LineSeries()->count(), 5) << "three points as a stair line";

    W->SetIsChanged(false);
    ScriptedPrompter().Reset();
    // The bad workbook is refused as a whole. The earlier three points, their values and the
    // unchanged flag all remain.
    ScriptedPrompter().QueueText(Fixture(QStringLiteral("load_series_bad.xls")));
    Card->BtnImportLoadProfil->click();
    ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
    EXPECT_TRUE(ScriptedPrompter().Messages().first().startsWith(
        QStringLiteral("Zeile 2, Spalte \"Leistung [kW]\"")));
    EXPECT_EQ(Load().Count(), 3);
    EXPECT_DOUBLE_EQ(Load().PowerPoint(0)->Power(), 12.5);
    EXPECT_FALSE(W->IsChanged());

    ScriptedPrompter().Reset();
    // The path is never created, so the import reports one message and keeps the profile.
    ScriptedPrompter().QueueText(Path(QStringLiteral("fehlt.xls")));
    Card->BtnImportLoadProfil->click();
    EXPECT_EQ(ScriptedPrompter().Messages().size(), 1);
    EXPECT_EQ(Load().Count(), 3);
}

TEST_F(LoadPage, SpreadsheetReadsOnlyTheColumnsAskedFor)
{
    const QString file = Fixture(QStringLiteral("load_series.xls"));
    // The second argument limits how many columns each row gets. Row 1 holds the first date.
    const QList<TXlsRow> two = ReadXlsFirstSheet(file, 2);
    ASSERT_EQ(two.size(), 5);
    for (const TXlsRow& row : two) EXPECT_EQ(row.size(), 2);
    EXPECT_EQ(two[1][0].toDate(), QDate(2013, 1, 1));
    // More than the sheet has: the sheet's own width.
    for (const TXlsRow& row : ReadXlsFirstSheet(file, 1000)) EXPECT_EQ(row.size(), 3);
}

// The spreadsheet library opens the file itself: an endless device, a FIFO
// (opening it would wait for a writer) and a file of gigabytes are refused
// before it does.
TEST_F(LoadPage, SpreadsheetThatIsNoRegularFileOrTooLargeIsRefused)
{
    const QString fifo = Path(QStringLiteral("fifo.xls"));
    // The FIFO is created with mode 0600. The test stops if it cannot be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = Path(QStringLiteral("gross.xls"));
    QFile f(large);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The qint64 cast keeps 2 × 1024³ = 2147483648 bytes from overflowing int.
    ASSERT_TRUE(f.resize(qint64(2) * 1024 * 1024 * 1024));
    f.close();
    // Each file must raise EKPError; returning normally counts as a failure.
    for (const QString& file : {QStringLiteral("/dev/zero"), fifo, large}) {
        try {
            ReadXlsFirstSheet(file, 2);
            ADD_FAILURE() << file.toStdString();
        } catch (const EKPError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("keine gewöhnliche Datei")) ||
                        e.Message().contains(QStringLiteral("zu groß")))
                << e.what();
        }
    }
}

TEST_F(LoadPage, ChartSeriesAndDemandLabelsFollowTheKind)
{
    TLoadChart& chart = *Card->ChartLoad;
    Kind(Card->RBLoadYearly);
    // One point on 1 January at 10 kWh/d fills all 365 bars. Bar 40 (10 February) is 10, and the
    // yearly demand is 365 × 10 = 3650 kWh.
    Load().AddPoint(1, 1, 10.0);
    W->RefreshLoadPage();
    ASSERT_NE(chart.HeatSeries(), nullptr);
    EXPECT_EQ(chart.HeatSeries()->count(), 365);
    EXPECT_DOUBLE_EQ(chart.HeatSeries()->at(40), 10);
    EXPECT_EQ(chart.CoolSeries(), nullptr);
    EXPECT_EQ(chart.LineSeries(), nullptr);
    EXPECT_TRUE(Card->LblHeatDemand->isVisibleTo(Card));
    EXPECT_EQ(Card->LblHeatDemand->text(), QStringLiteral("jährlicher Heizbedarf 3650 kWh"));

    // The series kind replaces the bars with a line and hides the cooling demand.
    Kind(Card->RBloadVariable);
    EXPECT_EQ(chart.HeatSeries(), nullptr);
    ASSERT_NE(chart.LineSeries(), nullptr);
    EXPECT_FALSE(Card->LblCoolDemand->isVisibleTo(Card));

    // The month kind shows 12 heat bars and 12 cool bars together with a legend.
    Kind(Card->RBLoadMonthPower);
    ASSERT_NE(chart.HeatSeries(), nullptr);
    ASSERT_NE(chart.CoolSeries(), nullptr);
    EXPECT_EQ(chart.CoolSeries()->count(), 12);
    EXPECT_TRUE(chart.chart()->legend()->isVisible());
    EXPECT_TRUE(Card->LblCoolDemand->isVisibleTo(Card));

    // A constant load shows its power over the year, not the bars of the
    // kind before it; typed, the line follows.
    Kind(Card->RBLoadConstant);
    EXPECT_EQ(chart.HeatSeries(), nullptr);
    EXPECT_EQ(chart.CoolSeries(), nullptr);
    ASSERT_NE(chart.LineSeries(), nullptr);
    // Selecting all makes the typed text replace the field's contents.
    Card->EdtConstantLoad->setFocus();
    Card->EdtConstantLoad->selectAll();
    QTest::keyClicks(Card->EdtConstantLoad, QStringLiteral("6,5"));
    ASSERT_NE(chart.LineSeries(), nullptr);
    ASSERT_EQ(chart.LineSeries()->count(), 2);
    // A constant load is drawn as two points at the same height.
    EXPECT_EQ(chart.LineSeries()->at(0).y(), 6.5);
    EXPECT_EQ(chart.LineSeries()->at(1).y(), 6.5);
    EXPECT_GT(chart.LineSeries()->at(1).x() - chart.LineSeries()->at(0).x(), 364) << "over the year";

    // Limited to a period, the line covers the period: from 03.01. to 20.01.
    // (days 3 to 19, each centred on its day of the year less one).
    Card->DateTimeLoadStart->setDate(QDate(2027, 1, 3));
    Card->DateTimeLoadEnd->setDate(QDate(2027, 1, 20));
    // The dates only take effect once their boxes are ticked.
    Card->CBoxStartDate->click();
    Card->CBoxEndDate->click();
    ASSERT_NE(chart.LineSeries(), nullptr);
    ASSERT_EQ(chart.LineSeries()->count(), 2);
    EXPECT_DOUBLE_EQ(chart.LineSeries()->at(0).x(), 1.5);
    EXPECT_DOUBLE_EQ(chart.LineSeries()->at(1).x(), 18.5);
}

// Where a constant load is on within the chart's year.
TEST(ConstantLoadSpans, ThePeriodOnTheChartsYear)
{
    // The chart's year runs from bar 0 minus half a day to bar 364 plus half a day.
    const double Start = -0.5, End = 364.5;
    using TSpans = std::vector<std::pair<double, double>>;
    const struct {
        const char* Name;
        bool UseStart, UseEnd;
        TDateTime From, To;
        TSpans Spans;
    } cases[] = {
        {"no period", false, false, 0, 0, {{Start, End}}},
        {"a start alone", true, false, EncodeDate(2027, 3, 1), 0, {{Start, End}}},
        {"an end alone", false, true, 0, EncodeDate(2027, 3, 1), {{Start, End}}},
        {"within a year", true, true, EncodeDate(2027, 3, 1), EncodeDate(2027, 4, 1), {{58.5, 89.5}}},
        {"over the turn of the year",
         true,
         true,
         EncodeDate(2026, 12, 1),
         EncodeDate(2027, 2, 1),
         {{333.5, End}, {Start, 30.5}}},
        {"a year or more", true, true, EncodeDate(2026, 6, 1), EncodeDate(2027, 6, 1), {{Start, End}}},
        {"ending before it starts", true, true, EncodeDate(2027, 6, 1), EncodeDate(2027, 5, 1), {}},
        {"from noon", true, true, EncodeDate(2027, 1, 1) + 0.5, EncodeDate(2027, 1, 2), {{0, 0.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new profile for each case, so no setting carries over from the previous one.
        TLoadObj load;
        load.SetUseStartDate(c.UseStart);
        load.SetUseEndDate(c.UseEnd);
        load.SetStartDate(c.From);
        load.SetEndDate(c.To);
        EXPECT_EQ(ConstantLoadSpans(load, Start, End), c.Spans);
    }
}

// The energy axis never repeats a label: an empty profile's 0 to 1 used to
// read 0, 0, 0, 1, 1, 1.
TEST_F(LoadPage, ChartAxisLabelsAreDistinct)
{
    const struct {
        const char* Name;
        // NaN marks "no point"; it is tested with `std::isnan`, not compared.
        double DailyLoad; // NaN: no point
    } cases[] = {{"empty year", NAN}, {"10 kWh a day", 10.0}, {"0,3 kWh a day", 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLoadObj profile;
        profile.SetLoadType(ltYearProfile);
        if (!std::isnan(c.DailyLoad)) profile.AddPoint(1, 1, c.DailyLoad);
        // A standalone chart, refreshed from the profile without any window.
        TLoadChart chart;
        chart.RefreshLoadChart(profile);
        const auto axes = chart.chart()->axes(Qt::Vertical);
        ASSERT_EQ(axes.size(), 1);
        auto* y = qobject_cast<QValueAxis*>(axes.first());
        ASSERT_NE(y, nullptr);
        QStringList labels;
        for (int i = 0; i < y->tickCount(); ++i) {
            // Rebuilds each tick's label from the axis's min, max and tick count, spread evenly,
            // using its printf-style label format.
            const double v = y->min() + (y->max() - y->min()) * i / (y->tickCount() - 1);
            labels << QString::asprintf(y->labelFormat().toLatin1().constData(), v);
        }
        // `removeDuplicates` returns how many labels it removed, which must be none.
        EXPECT_EQ(labels.removeDuplicates(), 0) << labels.join(u' ').toStdString();
    }
}

// The page takes what is typed at once; a number the run cannot compute with
// is not taken, and leaving the field says so and shows the value in force.
TEST_F(LoadPage, NumbersBeyondTheirRangeAreRefusedWhenTheFieldIsLeft)
{
    // The window is made active so that `setFocus` really moves focus and leaving an edit is seen.
    QApplication::setActiveWindow(W.get());
    const struct {
        const char* Name;
        QRadioButton* TLoadCard::*Kind;
        QLineEdit* TLoadCard::*Edit;
        // Reads the model field that belongs to the edit under test.
        std::function<double(const TLoadObj&)> Value;
        QString Taken;
        double TakenValue;
        QString Refused;
        QString Message;
    } cases[] = {
        {"constant load 1E308", &TLoadCard::RBLoadConstant, &TLoadCard::EdtConstantLoad,
         [](const TLoadObj& L) { return L.ConstantLoad(); }, QStringLiteral("-12,5"), -12.5,
         QStringLiteral("1E308"),
         QStringLiteral("„Konstante Leistung [kW]“ muss zwischen -10000 und 10000 liegen.")},
        {"cooling fluid at 150 °C", &TLoadCard::RBLoadYearly, &TLoadCard::EdtCoolingTemp,
         [](const TLoadObj& L) { return L.CoolingFluidTemp(); }, QStringLiteral("15"), 15,
         QStringLiteral("150"),
         QStringLiteral("„Kühlung: Fluidtemperatur [°C]“ muss zwischen -10 und 100 liegen.")},
        {"heating COP below 1", &TLoadCard::RBLoadMonthPower, &TLoadCard::EdtCOPHeat,
         [](const TLoadObj& L) { return L.COPHeating(); }, QStringLiteral("4,5"), 4.5, QStringLiteral("0,5"),
         QStringLiteral("„COP Heizen“ muss zwischen 1 und 30 liegen.")},
        {"cooling COP 100", &TLoadCard::RBLoadMonthPower, &TLoadCard::EdtCOPCool,
         [](const TLoadObj& L) { return L.COPCooling(); }, QStringLiteral("6"), 6, QStringLiteral("100"),
         QStringLiteral("„COP Kühlen“ muss zwischen 1 und 30 liegen.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Kind(Card->*c.Kind);
        QLineEdit* edit = Card->*c.Edit;
        edit->setFocus();
        edit->selectAll();
        // The taken value is typed, then the focus moves to the name field and the model must hold
        // the value.
        QTest::keyClicks(edit, c.Taken);
        Card->EdtLoadProfilName->setFocus();
        EXPECT_DOUBLE_EQ(c.Value(Load()), c.TakenValue);
        // Back into the field: on its way to the refused text the field
        // takes what is in range ("1E3" of "1E308"), and leaving it takes
        // the value it had on entry again.
        edit->setFocus();
        edit->selectAll();
        ScriptedPrompter().Reset();
        QTest::keyClicks(edit, c.Refused);
        // The out-of-range text marks the field, but nothing is said while the user is still
        // typing.
        EXPECT_TRUE(NumberEditMarked(edit));
        EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty()) << "nothing said while typing";
        Card->EdtLoadProfilName->setFocus();
        // Pending events are processed so the message raised on leaving is there.
        Settle();
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});
        // The field shows the value in force again, formatted by `FloatToStr`, and is no longer
        // marked.
        EXPECT_EQ(edit->text(), FloatToStr(c.TakenValue));
        EXPECT_FALSE(NumberEditMarked(edit));
        EXPECT_DOUBLE_EQ(c.Value(Load()), c.TakenValue);
    }
}

// Switching the kind moves no control of the page: the cooling label, shown
// for one kind only, set the width of the first column, and the edits, the
// dates and the grid jumped under the mouse.
TEST_F(LoadPage, SwitchingTheKindMovesNoControl)
{
    QList<QWidget*> settings;
    // The widgets whose place is compared across kinds.
    settings << Card->RBLoadConstant << Card->RBLoadYearly << Card->RBLoadMonthPower << Card->RBloadVariable
             << Card->EdtConstantLoad << Card->EdtCOPHeat << Card->EdtCOPCool << Card->GBoxStartEndDate
             << Card->CBoxStartDate << Card->DateTimeLoadEnd;
    // Records each widget's rectangle in card coordinates, so a move anywhere up the parent chain
    // shows up.
    const auto where = [this](const QList<QWidget*>& Widgets) {
        QList<QRect> r;
        for (QWidget* w : Widgets) r << QRect(w->mapTo(Card, QPoint(0, 0)), w->size());
        return r;
    };
    // Clicks without a queued answer: no rows exist here, so no prompt comes. Settle lets the
    // layout catch up before positions are read.
    const auto kind = [this](QRadioButton* B) {
        B->click();
        Settle();
    };
    kind(Card->RBLoadYearly);
    kind(Card->RBLoadYearly);
    // The reference positions are taken with the yearly kind in place, and the grid's left edge is
    // recorded separately.
    const QList<QRect> first = where(settings);
    const int gridLeft = Card->LoadGrid->mapTo(Card, QPoint(0, 0)).x();
    for (QRadioButton* from : {Card->RBLoadYearly, Card->RBLoadMonthPower, Card->RBloadVariable}) {
        SCOPED_TRACE(from->text().toStdString());
        kind(from);
        EXPECT_EQ(where(settings), first);
        EXPECT_EQ(Card->LoadGrid->mapTo(Card, QPoint(0, 0)).x(), gridLeft);
        // "Konstante Leistung" keeps the grid and the chart as they were.
        QList<QWidget*> all = settings;
        all << Card->LoadGrid << Card->BtnGetLoadData << Card->BtnImportLoadProfil << Card->ChartLoad;
        const QList<QRect> before = where(all);
        // Switching to "constant" from each kind must also leave the grid, the buttons and the
        // chart where they were.
        kind(Card->RBLoadConstant);
        EXPECT_EQ(where(all), before);
    }
}

// A time typed with seconds is shown whole in the series grid ("06:30:…"),
// in the larger fonts of a desktop as well.
TEST_F(LoadPage, SeriesGridShowsTimesWithSecondsWhole)
{
    // A 12-point font makes the time text wider, and the column must still fit it.
    QFont font = Grid().font();
    font.setPointSize(12);
    Grid().setFont(font);
    Kind(Card->RBloadVariable);
    Set(0, 1, QTime(6, 30, 15));
    EXPECT_EQ(Text(0, 1), QStringLiteral("06:30:15"));
    // One focus-frame margin plus one pixel is taken off on each side; what is left must be at
    // least the text's width.
    const int margin = Grid().style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &Grid()) + 1;
    EXPECT_GE(Grid().columnWidth(1) - 2 * margin, Grid().fontMetrics().horizontalAdvance(Text(0, 1)));
}

// One stray click does not empty a profile: a switch that would drop rows
// (typed ones not yet taken included) asks, and Cancel keeps the kind and
// every row; a profile without rows switches at once.
TEST_F(LoadPage, AKindSwitchThatDropsRowsAsksFirst)
{
    Kind(Card->RBLoadYearly);
    Load().SetName(QStringLiteral("Schule"));
    // Five points, on the 1st of months 1 to 5.
    for (int m = 1; m <= 5; ++m) Load().AddPoint(1, m, 10.0 * m);
    W->RefreshLoadPage();
    // Row 5 is typed but never taken. The question must still protect it.
    Set(5, 0, 6);
    Set(5, 1, 1);
    Set(5, 2, 60.0);
    ScriptedPrompter().Reset();
    // Cancel keeps the kind, every point, the typed row and the unchanged flag.
    ScriptedPrompter().QueueButton(QMessageBox::Cancel);
    Card->RBLoadConstant->click();
    ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
    EXPECT_EQ(ScriptedPrompter().Asked()[0].Text,
              QStringLiteral("Die Lastdaten des Lastprofils \"Schule\" gehen verloren, wenn Sie zu "
                             "\"Konstante Leistung\" wechseln. Trotzdem wechseln?"));
    EXPECT_EQ(Load().LoadType(), ltYearProfile);
    EXPECT_EQ(Load().Count(), 5);
    EXPECT_TRUE(Card->RBLoadYearly->isChecked());
    EXPECT_FALSE(Card->RBLoadConstant->isChecked());
    EXPECT_FALSE(Card->EdtConstantLoad->isEnabled());
    EXPECT_EQ(Grid().item(5, 2)->data(Qt::EditRole).toDouble(), 60.0) << "the typed row stays";
    EXPECT_FALSE(W->IsChanged());

    // Ok performs the switch, drops the points and marks the project changed.
    ScriptedPrompter().QueueButton(QMessageBox::Ok);
    Card->RBLoadConstant->click();
    EXPECT_EQ(Load().LoadType(), ltConstant);
    EXPECT_EQ(Load().Count(), 0);
    EXPECT_TRUE(W->IsChanged());

    ScriptedPrompter().Reset();
    // From "constant" with no rows, the switch needs no question.
    Card->RBloadVariable->click();
    EXPECT_TRUE(ScriptedPrompter().Asked().empty());
    EXPECT_EQ(Load().LoadType(), ltFile);
}

// The yearly demand is shown for every kind that has one, and with a start
// date it is that of the run's first year with the profile, not of 2013,
// which lies before every real start; tick and date refresh it at once.
TEST_F(LoadPage, YearlyDemandIsTheRunsFirstYear)
{
    Kind(Card->RBLoadConstant);
    Card->EdtConstantLoad->setFocus();
    Card->EdtConstantLoad->selectAll();
    // 12 kW × 24 h × 365 d = 105120 kWh. A constant load counts as heat only, so the cooling
    // figure is 0.
    QTest::keyClicks(Card->EdtConstantLoad, QStringLiteral("12"));
    // 12 kW × 24 h × 365 d.
    EXPECT_TRUE(Card->LblHeatDemand->isVisibleTo(Card));
    EXPECT_EQ(Card->LblHeatDemand->text(), QStringLiteral("jährlicher Heizbedarf 105120 kWh"));
    EXPECT_EQ(Card->LblCoolDemand->text(), QStringLiteral("jährlicher Kühlbedarf 0 kWh"));

    Kind(Card->RBLoadYearly);
    Load().AddPoint(1, 1, 10.0);
    // The run start is set only where a model exists, and it is put in 2026. The figure stays 10 ×
    // 365 = 3650.
    if (W->Control().Model()) W->Control().SetStartDate(EncodeDate(2026, 1, 1));
    W->RefreshLoadPage();
    EXPECT_EQ(Card->LblHeatDemand->text(), QStringLiteral("jährlicher Heizbedarf 3650 kWh"));
    // From 1 March 2027 on: March to December are 306 days of 10 kWh.
    Card->DateTimeLoadStart->setDate(QDate(2027, 3, 1));
    Card->CBoxStartDate->click();
    EXPECT_EQ(Card->LblHeatDemand->text(), QStringLiteral("jährlicher Heizbedarf 3060 kWh"));
    TLoadChart& chart = *Card->ChartLoad;
    ASSERT_NE(chart.HeatSeries(), nullptr);
    ASSERT_EQ(chart.HeatSeries()->count(), 365);
    // Bars before the start date are 0: index 58 is 28 February and index 59 is 1 March.
    EXPECT_EQ(chart.HeatSeries()->at(58), 0) << "28 February";
    EXPECT_EQ(chart.HeatSeries()->at(59), 10) << "1 March";
    // Another page and "Daten übernehmen" keep the figures.
    W->SetActiveCard(mcProject);
    W->SetActiveCard(mcLoad);
    Card->BtnGetLoadData->click();
    EXPECT_EQ(Card->LblHeatDemand->text(), QStringLiteral("jährlicher Heizbedarf 3060 kWh"));
    EXPECT_EQ(chart.HeatSeries()->at(59), 10);
    // A later start date counts fewer days: 1 December to 31 December.
    Card->DateTimeLoadStart->setDate(QDate(2027, 12, 1));
    EXPECT_EQ(Card->LblHeatDemand->text(), QStringLiteral("jährlicher Heizbedarf 310 kWh"));
    // Unticking returns to the whole year.
    Card->CBoxStartDate->click();
    EXPECT_EQ(Card->LblHeatDemand->text(), QStringLiteral("jährlicher Heizbedarf 3650 kWh"));

    // A time series has no yearly demand.
    Kind(Card->RBloadVariable);
    EXPECT_FALSE(Card->LblHeatDemand->isVisibleTo(Card));
    EXPECT_FALSE(Card->LblCoolDemand->isVisibleTo(Card));
}
